#include "data/SqlTokens.h"

#include <wx/crt.h>

#include "data/DatabaseType.h"

SqlDialect DialectOf(int databaseType)
{
    switch (databaseType) {
    case DB_MYSQL:
    case DB_MYSQL_UID:
        return SqlDialect::MariaDb;
    case DB_POSTGRESQL:
        return SqlDialect::PostgreSql;
    case DB_SQLSERVER:
        return SqlDialect::SqlServer;
    default:
        return SqlDialect::Access;
    }
}

namespace
{
bool IsWordStart(wxUniChar c)
{
    return wxIsalpha(c) || c == '_' || c.GetValue() >= 0x80;
}

bool IsWordPart(wxUniChar c)
{
    return IsWordStart(c) || wxIsdigit(c) || c == '$';
}

// Reads a query's text into tokens; `at` moves along the text.
class Tokenizer
{
  public:
    Tokenizer(const wxString& text, SqlDialect dialect, Backslashes backslashes, DoubleQuotes doubleQuotes)
        : m_text(text), m_dialect(dialect), m_backslashes(backslashes), m_doubleQuotes(doubleQuotes)
    {
    }

    std::vector<SqlToken> Tokens()
    {
        std::vector<SqlToken> tokens;
        while (m_at < m_text.length()) {
            const wxUniChar c = m_text[m_at];
            if (wxIsspace(c)) {
                ++m_at;
            } else if (SkipComment()) {
            } else if (c == '\'' ||
                       (c == '"' && m_doubleQuotes == DoubleQuotes::Literal &&
                        m_dialect != SqlDialect::PostgreSql && m_dialect != SqlDialect::SqlServer)) {
                tokens.push_back({SqlToken::Literal, Quoted(c, m_backslashes == Backslashes::Escape)});
            } else if ((c == 'E' || c == 'e') && m_dialect == SqlDialect::PostgreSql && Next(1) == '\'') {
                ++m_at;
                tokens.push_back({SqlToken::Literal, Quoted('\'', true)});
            } else if (c == '"') {
                tokens.push_back({SqlToken::Name, Quoted('"', false)});
            } else if (c == '`' && m_dialect == SqlDialect::MariaDb) {
                tokens.push_back({SqlToken::Name, Quoted('`', false)});
            } else if (c == '[' && (m_dialect == SqlDialect::SqlServer || m_dialect == SqlDialect::Access)) {
                tokens.push_back({SqlToken::Name, Quoted(']', false)});
            } else if (c == '$' && m_dialect == SqlDialect::PostgreSql && DollarQuoted(tokens)) {
            } else if (IsWordStart(c)) {
                const size_t start = m_at;
                while (m_at < m_text.length() && IsWordPart(m_text[m_at]))
                    ++m_at;
                tokens.push_back({SqlToken::Word, m_text.Mid(start, m_at - start)});
            } else {
                ++m_at;
                tokens.push_back({c == ';' ? SqlToken::Separator : SqlToken::Other, wxString(c)});
            }
        }
        return tokens;
    }

  private:
    wxUniChar Next(size_t ahead) const
    {
        return m_at + ahead < m_text.length() ? m_text[m_at + ahead] : wxUniChar(0);
    }

    // The text after an opening quote up to the closing one, a doubled closing quote and (where they
    // escape) a backslash and its character standing for themselves.
    wxString Quoted(wxUniChar close, bool backslashEscapes)
    {
        wxString inside;
        for (++m_at; m_at < m_text.length(); ++m_at) {
            const wxUniChar c = m_text[m_at];
            if (backslashEscapes && c == '\\' && m_at + 1 < m_text.length()) {
                inside += m_text[++m_at];
            } else if (c == close) {
                if (Next(1) != close) {
                    ++m_at;
                    return inside;
                }
                inside += c;
                ++m_at;
            } else {
                inside += c;
            }
        }
        return inside;
    }

    // A PostgreSQL literal in dollar quotes ($$...$$, $tag$...$tag$); false, and nothing read, where the
    // "$" begins none (a parameter "$1", or a "$" inside a name).
    bool DollarQuoted(std::vector<SqlToken>& tokens)
    {
        size_t end = m_at + 1;
        while (end < m_text.length() &&
               (IsWordStart(m_text[end]) || (end > m_at + 1 && wxIsdigit(m_text[end]))))
            ++end;
        if (end >= m_text.length() || m_text[end] != '$')
            return false;
        const wxString tag = m_text.Mid(m_at, end + 1 - m_at);
        const size_t close = m_text.find(tag, end + 1);
        const size_t stop = close == wxString::npos ? m_text.length() : close;
        tokens.push_back({SqlToken::Literal, m_text.Mid(end + 1, stop - end - 1)});
        m_at = close == wxString::npos ? m_text.length() : close + tag.length();
        return true;
    }

    // Skips a comment at `m_at`; false where none begins. MariaDB runs what stands inside "/*!" and
    // "/*M!": only the marks are skipped, and its closing "*/" later.
    bool SkipComment()
    {
        const wxUniChar c = m_text[m_at];
        const bool maria = m_dialect == SqlDialect::MariaDb;
        if (c == '-' && Next(1) == '-' &&
            (!maria || Next(2) == 0 || wxIsspace(Next(2)) || wxIscntrl(Next(2)))) {
            SkipLine();
            return true;
        }
        if (c == '#' && maria) {
            SkipLine();
            return true;
        }
        if (c == '*' && Next(1) == '/' && maria && m_runComments > 0) {
            --m_runComments;
            m_at += 2;
            return true;
        }
        if (c != '/' || Next(1) != '*')
            return false;
        if (maria && (Next(2) == '!' || (Next(2) == 'M' && Next(3) == '!'))) {
            m_at += Next(2) == '!' ? 3 : 4;
            ++m_runComments;
            return true;
        }
        // PostgreSQL's and SQL Server's comments nest; MariaDB's end at the first "*/".
        int depth = 0;
        while (m_at < m_text.length()) {
            if (m_text[m_at] == '/' && Next(1) == '*' && (depth == 0 || !maria)) {
                ++depth;
                m_at += 2;
            } else if (m_text[m_at] == '*' && Next(1) == '/') {
                m_at += 2;
                if (--depth == 0)
                    return true;
            } else {
                ++m_at;
            }
        }
        return true;
    }

    void SkipLine()
    {
        while (m_at < m_text.length() && m_text[m_at] != '\n')
            ++m_at;
    }

    const wxString& m_text;
    SqlDialect m_dialect;
    Backslashes m_backslashes;
    DoubleQuotes m_doubleQuotes;
    size_t m_at = 0;
    int m_runComments = 0; // MariaDB's "/*!" comments open around the text being read
};

// Words that begin a statement of SQL Server's and never stand inside a SELECT: there, with no ";"
// needed between statements, each is the start of a second one.
bool BeginsAnotherSqlServerStatement(const wxString& word)
{
    static const wxChar* const words[] = {
        wxT("INSERT"),     wxT("UPDATE"),    wxT("DELETE"),   wxT("MERGE"),    wxT("DROP"),
        wxT("CREATE"),     wxT("ALTER"),     wxT("TRUNCATE"), wxT("EXEC"),     wxT("EXECUTE"),
        wxT("COMMIT"),     wxT("ROLLBACK"),  wxT("SAVE"),     wxT("BEGIN"),    wxT("DECLARE"),
        wxT("SET"),        wxT("USE"),       wxT("GRANT"),    wxT("DENY"),     wxT("REVOKE"),
        wxT("PRINT"),      wxT("RAISERROR"), wxT("THROW"),    wxT("WAITFOR"),  wxT("BACKUP"),
        wxT("RESTORE"),    wxT("DBCC"),      wxT("KILL"),     wxT("SHUTDOWN"), wxT("RECONFIGURE"),
        wxT("CHECKPOINT"), wxT("BULK"),      wxT("OPEN"),     wxT("CLOSE"),    wxT("DEALLOCATE"),
        wxT("GOTO"),       wxT("IF"),        wxT("WHILE"),    wxT("RETURN"),   wxT("WRITETEXT"),
        wxT("UPDATETEXT"), wxT("READTEXT"),  wxT("REVERT"),   wxT("SETUSER"),
    };
    for (const wxChar* w : words)
        if (word.IsSameAs(w, false))
            return true;
    return false;
}

wxString WhyNotOneSelectRead(const std::vector<SqlToken>& tokens, SqlDialect dialect)
{
    bool ended = false;
    for (const SqlToken& token : tokens) {
        if (token.kind == SqlToken::Separator) {
            ended = true;
            continue;
        }
        if (ended)
            return wxT("The query holds more than one statement; only one SELECT can be run.");
        if (token.kind != SqlToken::Word)
            continue;
        if (token.text.IsSameAs(wxT("INTO"), false))
            return wxT("The query writes its result somewhere (SELECT ... INTO); only a query that reads ")
                wxT("can be run.");
        if (dialect == SqlDialect::SqlServer && BeginsAnotherSqlServerStatement(token.text))
            return wxString::Format(wxT("The query holds a statement besides its SELECT (\"%s\"); only one ")
                                        wxT("SELECT can be run."),
                                    token.text);
    }
    return wxString();
}
} // namespace

std::vector<SqlToken> SqlTokensOf(const wxString& query, SqlDialect dialect, Backslashes backslashes,
                                  DoubleQuotes doubleQuotes)
{
    return Tokenizer(query, dialect, backslashes, doubleQuotes).Tokens();
}

wxString WhyNotOneSelect(const wxString& query, SqlDialect dialect)
{
    // Only MariaDB's and PostgreSQL's settings make a backslash escape in a plain literal, and only
    // MariaDB's make "..." a name; MariaDB's two settings are independent of each other.
    const bool settable = dialect == SqlDialect::MariaDb || dialect == SqlDialect::PostgreSql;
    for (const Backslashes backslashes : {Backslashes::Plain, Backslashes::Escape}) {
        for (const DoubleQuotes doubleQuotes : {DoubleQuotes::Literal, DoubleQuotes::Name}) {
            if ((backslashes == Backslashes::Escape && !settable) ||
                (doubleQuotes == DoubleQuotes::Name && dialect != SqlDialect::MariaDb))
                continue;
            const wxString why =
                WhyNotOneSelectRead(SqlTokensOf(query, dialect, backslashes, doubleQuotes), dialect);
            if (!why.empty())
                return why;
        }
    }
    return wxString();
}
