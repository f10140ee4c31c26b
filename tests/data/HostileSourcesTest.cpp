#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DataTestSupport.h"
#include "ServerTestSupport.h"
#include "data/DatabaseType.h"
#include "data/access/CAccessDB.h"
#include "data/odbc/CRelationalDB.h"
#include "data/odbc/CSQLServer.h"
#include "data/sqlite/CSQLiteDB.h"
#include "data/stores/CStringMemoryPool.h"
#include "support/ChildRun.h"
#include "support/PdfRender.h"

namespace
{
// A hostile source, what the source answers about it, a part of that answer, and the processor time the
// answer may take: a source that waits spends little (under 0.1 s on a quiet machine), one that spins for
// its whole wait spends it all.
struct HostileCase {
    const char* name;
    std::function<wxString()> answer;
    const char* expected;
    long cpuMilliseconds = 3000;
};

template <typename Source> wxString ServerAnswer(const std::function<std::unique_ptr<Source>()>& make)
{
    LogCollector log;
    const std::unique_ptr<Source> source = make();
    return source->m_hDbc ? wxString(wxT("connected")) : source->m_strFailure;
}

// What listing the tables of an SQLite file answers: its tables, or why it refused the file.
wxString SQLiteAnswer(const wxString& path)
{
    LogCollector log;
    CSQLiteDB source(path);
    wxArrayString tables;
    return source.GetTables(tables) ? wxT("listed ") + wxJoin(tables, ',') : source.LastFailure();
}

// What reading a table of an Access file as the wizard does answers: its rows, or why it refused the file.
wxString AccessAnswer(const std::string& path, const wxString& query)
{
    LogCollector log;
    CAccessDB source(wxString::FromUTF8(path));
    if (!source.Connect())
        return source.LastFailure();
    wxArrayString tables, names;
    source.GetTableNames(tables);
    if (!source.LastFailure().empty())
        return source.LastFailure();
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    if (!source.GetColumnNames(query, names, bindings, rows))
        return source.LastFailure();
    for (ColumnBinding& b : bindings) {
        b.bSelected = true;
        b.pPool = std::make_unique<CStringMemoryPool>(1 << 20, rows, UINT64_MAX);
    }
    if (!source.GetDBData(query, bindings))
        return source.LastFailure();
    return wxString::Format(wxT("loaded %llu rows"),
                            static_cast<unsigned long long>(bindings.at(0).pPool->GetValueCount()));
}

// A copy of the Access fixture, its first `keep` bytes, with `damaged` 4,096-byte pages from page
// `firstDamaged` on overwritten by `fill` bytes (by default bytes no page holds), and its first `random`
// bytes after the header replaced by noise.
bool CopyAccessFixture(const std::string& path, size_t keep, size_t firstDamaged = 0, size_t damaged = 0,
                       size_t random = 0, char fill = '\xa5')
{
    std::ifstream in(QUILLON_FIXTURES_DIR "/access/assets.accdb", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < keep)
        return false;
    bytes.resize(keep);
    for (size_t i = firstDamaged * 4096; i < (firstDamaged + damaged) * 4096 && i < bytes.size(); ++i)
        bytes[i] = fill;
    unsigned state = 12345;
    for (size_t i = 32; i < 32 + random && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// Reads the fixture whole.
std::string AccessFixture(const char* name)
{
    std::ifstream in(std::string(QUILLON_FIXTURES_DIR "/access/") + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// A copy of the Access fixture with the record count of the data page `page` (its bytes 12 and 13)
// zeroed: the driver skips that page's records without a word.
bool CopyAccessFixtureCountZeroed(const std::string& path, size_t page)
{
    std::string bytes = AccessFixture("assets.accdb");
    if (bytes.size() < (page + 1) * 4096)
        return false;
    bytes[page * 4096 + 12] = bytes[page * 4096 + 13] = '\0';
    return WriteFile(path, bytes);
}

// A copy of the Access 2003 fixture whose first memo of table "test" (held inline at byte 118,754, "some
// data") holds `length` letters "x" instead, kept on pages of long values added at the end of the file,
// chained one to the next, as Access keeps a memo longer than a page.
bool CopyAccessFixtureWithLongMemo(const std::string& path, size_t length)
{
    std::string bytes = AccessFixture("numeric-2003.mdb");
    constexpr size_t MemoField = 118754, PageSize = 4096, RowRoom = PageSize - 32 - 4;
    if (bytes.size() % PageSize != 0 || bytes.compare(MemoField + 12, 5, "\xff\xfesom") != 0)
        return false;
    const std::string memo = "\xff\xfe" + std::string(length, 'x'); // the mark of compressed text first
    const size_t firstPage = bytes.size() / PageSize;
    const auto put = [&bytes](size_t at, std::uint32_t value, int count) {
        for (int k = 0; k < count; ++k)
            bytes[at + k] = static_cast<char>(value >> (8 * k));
    };
    // The field: the memo's length with no flag (kept on chained pages), then its first row and page.
    put(MemoField, static_cast<std::uint32_t>(memo.size()), 4);
    put(MemoField + 4, static_cast<std::uint32_t>(firstPage) << 8, 4);
    for (size_t done = 0, page = firstPage; done < memo.size(); done += RowRoom, ++page) {
        const size_t part = std::min(RowRoom, memo.size() - done);
        std::string added(PageSize, '\0');
        added.replace(0, 8, "\x01\x01\0\0LVAL");
        added[12] = 1; // one row, at the end of the page
        const size_t row = PageSize - 4 - part;
        added[14] = static_cast<char>(row & 0xff);
        added[15] = static_cast<char>(row >> 8);
        const bool last = done + part == memo.size();
        const std::uint32_t next = last ? 0 : static_cast<std::uint32_t>(page + 1) << 8;
        for (int k = 0; k < 4; ++k)
            added[row + k] = static_cast<char>(next >> (8 * k));
        added.replace(row + 4, part, memo, done, part);
        bytes += added;
    }
    return WriteFile(path, bytes);
}

// Runs the query on the SQLite source as the wizard does, answering what it loads or why it refused.
wxString SQLiteQueryAnswer(CSQLiteDB& source, const wxString& query)
{
    LogCollector log;
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    if (!source.GetSQLiteColumnNames(query, names, bindings, rows))
        return source.LastFailure();
    for (ColumnBinding& b : bindings) {
        b.bSelected = true;
        b.pPool = std::make_unique<CStringMemoryPool>(1 << 10, rows, UINT64_MAX);
    }
    if (!source.GetSQLiteData(query, bindings))
        return source.LastFailure();
    return wxString::Format(wxT("loaded %d rows"), rows);
}

bool Execute(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// A small SQLite file whose journal a writer left behind when it stopped in the middle of a change:
// the writer, a child process, ends without committing or rolling back.
bool MakeHotJournal(const std::string& path)
{
    if (!Execute(path, "PRAGMA journal_mode=DELETE; CREATE TABLE T (v TEXT); WITH RECURSIVE n(i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO T SELECT "
                       "hex(randomblob(100)) FROM n;"))
        return false;
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // A cache of a few pages makes the change spill into the file, the journal synced before it.
        sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE T SET v = v || 'x';", nullptr, nullptr,
                     nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    return std::filesystem::file_size(path + "-journal") > 0;
}

// A folder of its own for the files of one test, removed after it.
class HostileSourcesTest : public testing::Test
{
  protected:
    void SetUp() override { std::filesystem::create_directory(m_folder); }
    void TearDown() override
    {
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.is_directory())
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add);
        std::filesystem::remove_all(m_folder);
    }
    std::string File(const char* name) const { return m_folder + "/" + name; }

    const std::string m_folder = TemporaryPath("");
};
} // namespace

// Each source meets what it must refuse: a server that never answers, files that would block, mislead or
// load in part. Each is answered with its cause within a bounded processor time; a server that never
// answers is given up when the login timeout has passed, as the answer says.
TEST_F(HostileSourcesTest, EachIsAnsweredWithItsCauseInBoundedTime)
{
    const std::string fifoJournal = File("fifo.sqlite");
    ASSERT_TRUE(Execute(fifoJournal, "CREATE TABLE T (v TEXT);"));
    ASSERT_EQ(mkfifo((fifoJournal + "-journal").c_str(), 0600), 0);
    // The same behind a symbolic link: SQLite opens the journal beside the file the link leads to.
    const std::string linkedFolder = File("linked");
    ASSERT_TRUE(std::filesystem::create_directory(linkedFolder));
    ASSERT_TRUE(Execute(linkedFolder + "/real.sqlite", "CREATE TABLE T (v TEXT);"));
    ASSERT_EQ(mkfifo((linkedFolder + "/real.sqlite-journal").c_str(), 0600), 0);
    const std::string link = File("link.sqlite");
    std::filesystem::create_symlink("linked/real.sqlite", link);
    // A file in write-ahead-log mode whose shared memory beside it is a link to a file elsewhere.
    const std::string linkedMemory = File("linked-shm.sqlite");
    ASSERT_TRUE(Execute(linkedMemory, "PRAGMA journal_mode=WAL; CREATE TABLE T (v TEXT);"));
    ASSERT_TRUE(Execute(linkedFolder + "/memory", "CREATE TABLE M (v TEXT);"));
    std::filesystem::create_symlink("linked/memory", linkedMemory + "-shm");
    const std::string hotJournal = File("hot.sqlite");
    ASSERT_TRUE(MakeHotJournal(hotJournal));
    // The fixture's table "Asset Items" holds 65 rows; cut after 45 pages the driver finds 29 of them.
    const std::string cutAccess = File("cut.accdb");
    ASSERT_TRUE(CopyAccessFixture(cutAccess, 45 * 4096));
    const std::string damagedAccess = File("damaged.accdb");
    ASSERT_TRUE(CopyAccessFixture(damagedAccess, 133 * 4096, 40, 7));
    // Cut after page 106, or with page 107 zeroed, the fixture makes the driver loop for ever reading its
    // catalogue, writing a warning over and over.
    const std::string loopingCutAccess = File("cut-at-107.accdb");
    ASSERT_TRUE(CopyAccessFixture(loopingCutAccess, 107 * 4096));
    const std::string loopingZeroedAccess = File("zeroed-107.accdb");
    ASSERT_TRUE(CopyAccessFixture(loopingZeroedAccess, 133 * 4096, 107, 1, 0, '\0'));
    // Page 44 keeps 29 of the table's records; with its count zeroed the driver reads 36.
    const std::string skippedAccess = File("skipped.accdb");
    ASSERT_TRUE(CopyAccessFixtureCountZeroed(skippedAccess, 44));
    // A memo of 39,958 letters, which the driver gives cut at 16,383.
    const std::string longMemoAccess = File("long-memo.mdb");
    ASSERT_TRUE(CopyAccessFixtureWithLongMemo(longMemoAccess, 39958));
    // A full-text table, which calls its tokenizer through a pointer a query could set.
    const std::string fullText = File("fts3.sqlite");
    ASSERT_TRUE(Execute(fullText, "CREATE VIRTUAL TABLE F USING fts3(v); INSERT INTO F VALUES ('a word');"));
    const std::string noiseAccess = File("noise.accdb");
    ASSERT_TRUE(CopyAccessFixture(noiseAccess, 32 * 4096, 0, 0, 32 * 4096));
    // A file in write-ahead-log mode in a folder its reader may not write: SQLite cannot make its shared
    // memory there. Root writes anywhere, so the reader is then the unprivileged user.
    const std::string readOnlyFolder = File("read-only");
    const std::string walInReadOnlyFolder = readOnlyFolder + "/wal.sqlite";
    ASSERT_TRUE(std::filesystem::create_directory(readOnlyFolder));
    ASSERT_TRUE(Execute(walInReadOnlyFolder, "PRAGMA journal_mode=WAL; CREATE TABLE T (v TEXT);"));
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(readOnlyFolder.c_str(), 0555), 0);
    const std::string fifoAccess = File("fifo.accdb");
    ASSERT_EQ(mkfifo(fifoAccess.c_str(), 0600), 0);
    const wxString assets = wxT("SELECT * FROM [Asset Items]");

    SilentListener silent;
    ASSERT_TRUE(silent.Ready());
    const wxString port = silent.Port();
    const auto relational = [port](int type) {
        return [port, type] {
            return ServerAnswer<CRelationalDB>([&] {
                return std::make_unique<CRelationalDB>(wxT("127.0.0.1"), port, wxT("labels"), wxT("me"),
                                                       wxT("pw"), type);
            });
        };
    };
    const char* const NoAnswer = "The server did not answer within 5 seconds";
    const HostileCase cases[] = {
        {"silent PostgreSQL", relational(DB_POSTGRESQL), NoAnswer},
        {"silent MariaDB", relational(DB_MYSQL), NoAnswer},
        {"silent MariaDB (UID and PWD)", relational(DB_MYSQL_UID), NoAnswer},
        {"silent SQL Server",
         [port] {
             return ServerAnswer<CSQLServer>([&] {
                 return std::make_unique<CSQLServer>(wxT("127.0.0.1"), port, wxT("master"), wxT("sa"),
                                                     wxT("pw"));
             });
         },
         NoAnswer},
        {"SQL Server password that FreeTDS would read as more keys",
         [port] {
             return ServerAnswer<CSQLServer>([&] {
                 return std::make_unique<CSQLServer>(wxT("127.0.0.1"), wxT("1"), wxT("master"), wxT("sa"),
                                                     wxT("p}};PORT=") + port + wxT(";x={"));
             });
         },
         "The FreeTDS driver cannot take"},
        {"FIFO as an SQLite journal", [fifoJournal] { return SQLiteAnswer(wxString::FromUTF8(fifoJournal)); },
         "fifo.sqlite-journal\" beside it is not a regular file"},
        {"FIFO as the journal of the file a link leads to",
         [link] { return SQLiteAnswer(wxString::FromUTF8(link)); },
         "real.sqlite-journal\" beside it is not a regular file"},
        {"SQLite shared memory behind a link",
         [linkedMemory] {
             const wxString answer = SQLiteAnswer(wxString::FromUTF8(linkedMemory));
             return answer +
                    (std::filesystem::exists(linkedMemory + "-wal") ? wxT(" | a log left") : wxT(""));
         },
         "linked-shm.sqlite-shm\" beside it is a symbolic link, which SQLite does not follow to the "
         "database's shared memory. Remove or rename it, then try again."},
        {"hot SQLite journal", [hotJournal] { return SQLiteAnswer(wxString::FromUTF8(hotJournal)); },
         "hot.sqlite-journal\" holds a change that a program did not finish"},
        {"SQLite file in write-ahead-log mode in a read-only folder",
         [walInReadOnlyFolder] {
             if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                 return wxString(wxT("still root"));
             return SQLiteAnswer(wxString::FromUTF8(walInReadOnlyFolder));
         },
         "wal.sqlite\": it is in write-ahead-log mode, in which SQLite reads it through a shared-memory "
         "file"},
        {"cut Access file", [=] { return AccessAnswer(cutAccess, assets); },
         "cut.accdb\": the file is cut short"},
        {"damaged Access file", [=] { return AccessAnswer(damagedAccess, assets); },
         "damaged.accdb\": the file is damaged"},
        {"Access file cut where the driver loops", [=] { return AccessAnswer(loopingCutAccess, assets); },
         "cut-at-107.accdb\": the MDBTools driver writes warnings without end reading it (the first: "
         "\"offset "
         "536576 is beyond EOF\"): the file is cut short"},
        {"Access file with a zeroed page on which the driver loops",
         [=] { return AccessAnswer(loopingZeroedAccess, assets); },
         "zeroed-107.accdb\": the MDBTools driver writes warnings without end reading it"},
        {"Access table with a page whose record count was zeroed",
         [=] { return AccessAnswer(skippedAccess, assets); },
         "skipped.accdb\": the table \"Asset Items\" holds 65 records by its own definition, but the "
         "MDBTools driver reads 36 of them: the file is damaged."},
        {"Access memo longer than the driver reads",
         [=] { return AccessAnswer(longMemoAccess, wxT("SELECT * FROM [test]")); },
         "The value of the field \"col1\" in row 1 is as long as the driver reads a text (16383 bytes)"},
        {"SQLite tokenizer pointer set by a query, then a full-text query",
         [=] {
             CSQLiteDB source(wxString::FromUTF8(fullText));
             const wxString set =
                 SQLiteQueryAnswer(source, wxT("SELECT fts3_tokenizer('simple', x'4141414141414141') AS t"));
             return set + wxT(" | ") + SQLiteQueryAnswer(source, wxT("SELECT v FROM F WHERE F MATCH 'word'"));
         },
         " | loaded 1 rows"},
        // Four values of 60 MB that SQLite computes apart from any table: they take 240 MB, within what a
        // load may hold. Describing the query takes about 3 s of processor time on a quiet machine, nearly
        // all of it SQLite filling the values; the bound is five times that.
        {"row of expression values within the bound",
         [=] {
             LogCollector log;
             CSQLiteDB source(wxString::FromUTF8(fullText));
             wxArrayString names;
             std::vector<ColumnBinding> bindings;
             int rows = 0;
             const wxString sixtyMegabytes = wxT("printf('%*s', 60000000, '')");
             return source.GetSQLiteColumnNames(wxT("SELECT ") + sixtyMegabytes + wxT(" AS a, ") +
                                                    sixtyMegabytes + wxT(" AS b, ") + sixtyMegabytes +
                                                    wxT(" AS c, ") + sixtyMegabytes + wxT(" AS d"),
                                                names, bindings, rows)
                        ? wxString::Format(wxT("listed %d rows"), rows)
                        : source.LastFailure();
         },
         "listed 1 rows", 15000},
        {"noise behind an Access header", [=] { return AccessAnswer(noiseAccess, assets); },
         "noise.accdb\": it is not an Access database"},
        {"FIFO as an Access file", [=] { return AccessAnswer(fifoAccess, assets); },
         "fifo.accdb\": it is not a regular file (a FIFO"},
        {"folder as an Access file", [=] { return AccessAnswer(m_folder, assets); },
         "\": it is a folder, not a database file"},
    };
    // The alarm only ends a wait that the login timeout did not end: at six times the timeout, a wait on a
    // timer that no busy machine stretches, with milliseconds of work beside it; a case of seconds of work
    // gets ten times its bound of processor time besides, for a machine whose cores are shared.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned alarmSeconds =
            6 * OdbcServerSource::LoginTimeoutSeconds + 10 * c.cpuMilliseconds / 1000;
        const ChildRun run = RunInChild([&c] { return std::string(c.answer().utf8_str()); }, alarmSeconds);
        EXPECT_TRUE(run.finished) << run.report;
        EXPECT_NE(run.report.find(c.expected), std::string::npos) << run.report;
        EXPECT_LT(run.milliseconds, c.cpuMilliseconds) << run.report;
        std::printf("%s: %ld ms of processor time\n", c.name, run.milliseconds);
    }
}
