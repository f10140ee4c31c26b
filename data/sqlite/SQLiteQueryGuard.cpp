#include "data/sqlite/SQLiteQueryGuard.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace
{
// SQLite opcodes between two calls of the progress handler: a few microseconds of work, so that a
// cancel is heard at once, also while one slow row is computed.
constexpr int OpcodesBetweenProgress = 1000;
// Room beside the values for SQLite's own caches and statements while a row is computed.
constexpr sqlite3_int64 HeapSlackBytes = 32 * 1024 * 1024;
// The mark's name: no query of a user's is likely to call a function of this name.
const char* const MarkFunction = "quillon_column_reached";

// SQLite's heap limit is the process's, and runs on several sources' threads may overlap (a given-up
// one computes on until its step returns): each run under way adds a load's room to the bound, and the
// limit that was set before the first is put back when the last ends.
class SharedHeapBound
{
  public:
    void Enter()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nRuns++ == 0) {
            m_nPrevious = sqlite3_hard_heap_limit64(-1);
            m_nBase = sqlite3_memory_used() + HeapSlackBytes;
        }
        Apply();
    }
    void Leave()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_nRuns == 0)
            sqlite3_hard_heap_limit64(m_nPrevious);
        else
            Apply();
    }

  private:
    void Apply()
    {
        const sqlite3_int64 bound = m_nBase + m_nRuns * static_cast<sqlite3_int64>(MaxLoadBytes);
        if (m_nPrevious <= 0 || bound < m_nPrevious)
            sqlite3_hard_heap_limit64(bound);
    }

    std::mutex m_mutex;
    int m_nRuns = 0;
    sqlite3_int64 m_nPrevious = 0;
    sqlite3_int64 m_nBase = 0;
};

SharedHeapBound& HeapBound()
{
    static SharedHeapBound bound;
    return bound;
}
} // namespace

// Runs SQLite's own printf on a connection of its own, where a result past the length limit can be
// told from an empty one in one run. SQLite gives NULL for both; run with "%%" before the format, every
// result it does not give up on starts with "%", followed by what the format alone gives. The connection's
// limit is one byte longer for that "%": SQLite gives up where it would on the format alone.
struct SQLiteQueryGuard::PrintfRunner {
    ~PrintfRunner()
    {
        for (auto& entry : statements)
            sqlite3_finalize(entry.second);
        sqlite3_close(db);
    }

    // The prepared "SELECT printf(?1, ...)" for `arguments` arguments; with `marked`, its format begins
    // with "%%". Null when the connection or the statement cannot be had.
    sqlite3_stmt* Statement(int arguments, bool marked)
    {
        const auto key = std::make_pair(arguments, marked);
        const auto found = statements.find(key);
        if (found != statements.end())
            return found->second;
        if (!db) {
            if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK)
                return nullptr;
            sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(MaxValueBytes) + 1);
        }
        std::string sql = "SELECT printf(";
        for (int i = 1; i <= arguments; ++i)
            sql += std::string(i > 1 ? ", " : "") + (i == 1 && marked ? "'%%' || " : "") + "?" +
                   std::to_string(i);
        sql += ")";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        statements[key] = statement;
        return statement;
    }

    // Steps the statement with the arguments bound: SQLITE_ROW, or the error code.
    static int Run(sqlite3_stmt* statement, int argc, sqlite3_value** argv)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (int i = 0; i < argc; ++i)
            sqlite3_bind_value(statement, i + 1, argv[i]);
        return sqlite3_step(statement);
    }

    static void Destroy(void* runner) { delete static_cast<PrintfRunner*>(runner); }

    // Sets the printf of the arguments as the result of `context` from one run of the marked statement.
    // Only an empty result is asked of the plain one, for SQLite's own empty value (NULL or empty text).
    void Give(sqlite3_context* context, int argc, sqlite3_value** argv)
    {
        if (argc == 0 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        sqlite3_stmt* marked = Statement(argc, true);
        const int rc = marked ? Run(marked, argc, argv) : SQLITE_NOMEM;
        const char* text =
            rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(marked, 0)) : nullptr;
        const int bytes = text ? sqlite3_column_bytes(marked, 0) : 0;
        if (rc != SQLITE_ROW) {
            sqlite3_result_error_code(context, rc);
        } else if (bytes == 0) {
            sqlite3_result_error_toobig(context);
        } else if (bytes > 1) {
            sqlite3_result_text64(context, text + 1, static_cast<sqlite3_uint64>(bytes - 1), SQLITE_TRANSIENT,
                                  SQLITE_UTF8);
        } else {
            sqlite3_stmt* plain = Statement(argc, false);
            const int plainRc = plain ? Run(plain, argc, argv) : SQLITE_NOMEM;
            if (plainRc == SQLITE_ROW)
                sqlite3_result_value(context, sqlite3_column_value(plain, 0));
            else
                sqlite3_result_error_code(context, plainRc);
            if (plain) {
                sqlite3_reset(plain);
                sqlite3_clear_bindings(plain);
            }
        }
        if (marked) {
            sqlite3_reset(marked);
            sqlite3_clear_bindings(marked);
        }
    }

    static void Call(sqlite3_context* context, int argc, sqlite3_value** argv)
    {
        static_cast<PrintfRunner*>(sqlite3_user_data(context))->Give(context, argc, argv);
    }

    sqlite3* db = nullptr;
    std::map<std::pair<int, bool>, sqlite3_stmt*> statements;
};

SQLiteQueryGuard::SQLiteQueryGuard(sqlite3* db, RunControl& control) : m_db(db), m_control(control)
{
    // SQLite owns each runner and deletes it when the function is replaced or the connection closed:
    // taken away, the function would leave no printf at all, SQLite's own included.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const char* name : {"printf", "format"})
        sqlite3_create_function_v2(db, name, -1, flags, new PrintfRunner, &PrintfRunner::Call, nullptr,
                                   nullptr, &PrintfRunner::Destroy);
    // Not deterministic: SQLite must call it for every row, never once for the whole run.
    sqlite3_create_function_v2(db, MarkFunction, 1, SQLITE_UTF8, this, &SQLiteQueryGuard::OnMark, nullptr,
                               nullptr, nullptr);
    sqlite3_progress_handler(db, OpcodesBetweenProgress, &SQLiteQueryGuard::OnProgress, this);
    HeapBound().Enter();
    // The connection outlives the guard: the interrupt never meets a closed one.
    m_interrupt = std::make_unique<RunControl::Interruptible>(control, [db] { sqlite3_interrupt(db); });
}

SQLiteQueryGuard::~SQLiteQueryGuard()
{
    sqlite3_create_function_v2(m_db, MarkFunction, 1, SQLITE_UTF8, nullptr, &SQLiteQueryGuard::OnMark,
                               nullptr, nullptr, nullptr);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    m_interrupt.reset();
    HeapBound().Leave();
}

bool SQLiteQueryGuard::Cancelled() const
{
    return m_control.StopAsked();
}

wxString SQLiteQueryGuard::MarkedQuery(const wxString& compiledQuery, int columns)
{
    wxString names, marked;
    for (int j = 0; j < columns; ++j) {
        names += wxString::Format(j ? wxT(", c%d") : wxT("c%d"), j);
        marked += wxString::Format(j ? wxT(", %s(%d), c%d") : wxT("%s(%d), c%d"), MarkFunction, j, j);
    }
    // The query on lines of its own: a comment at its end ends with its line. A query that names a table
    // as the wrapper does refers to the wrapper itself, which SQLite refuses: it then runs unmarked.
    return wxT("WITH quillon_query(") + names + wxT(") AS (\n") + compiledQuery + wxT("\n) SELECT ") +
           marked + wxT(" FROM quillon_query");
}

void SQLiteQueryGuard::BeforeStep()
{
    m_nReachedColumn = -1;
}

int SQLiteQueryGuard::OnProgress(void* guard)
{
    return static_cast<SQLiteQueryGuard*>(guard)->m_control.StopAsked() ? 1 : 0;
}

void SQLiteQueryGuard::OnMark(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (auto* guard = static_cast<SQLiteQueryGuard*>(sqlite3_user_data(context)))
        guard->m_nReachedColumn = sqlite3_value_int(argv[0]);
    sqlite3_result_null(context);
}
