#include "data/query/SqlTokens.h"

#include <initializer_list>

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
// Letters, digits and spaces as the servers' SQL reads them: ASCII only, whatever the locale says of
// other characters. Any character beyond ASCII is part of a name (PostgreSQL and MariaDB read it so),
// never a space: under a UTF-8 locale U+3000 would be a space to the C library and a name to the server.
bool IsAsciiLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsSqlSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The value of an ASCII hexadecimal digit; -1 for any other character.
int HexDigit(wxUniChar c)
{
    if (IsAsciiDigit(c))
        return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c.GetValue() - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c.GetValue() - 'A' + 10);
    return -1;
}

bool IsWordStart(wxUniChar c)
{
    return IsAsciiLetter(c) || c == '_' || c.GetValue() >= 0x80;
}

bool IsWordPart(wxUniChar c)
{
    return IsWordStart(c) || IsAsciiDigit(c) || c == '$';
}

// Reads a query's text into tokens; `at` moves along the text.
class Tokenizer
{
  public:
    Tokenizer(const wxString& text, SqlDialect dialect, Backslashes backslashes)
        : m_text(text), m_dialect(dialect), m_backslashes(backslashes)
    {
    }

    std::vector<SqlToken> Tokens()
    {
        std::vector<SqlToken> tokens;
        while (m_at < m_text.length()) {
            const wxUniChar c = m_text[m_at];
            if (IsSqlSpace(c)) {
                ++m_at;
            } else if (SkipComment()) {
            } else if (c == '\'' || (c == '"' && m_dialect == SqlDialect::Access)) {
                tokens.push_back({SqlToken::Literal, Quoted(c, m_backslashes == Backslashes::Escape)});
            } else if ((c == 'U' || c == 'u') && m_dialect == SqlDialect::PostgreSql && Next(1) == '&' &&
                       Next(2) == '"') {
                m_at += 2;
                tokens.push_back({SqlToken::Name, UnicodeEscapedName()});
            } else if ((c == 'E' || c == 'e') && m_dialect == SqlDialect::PostgreSql && Next(1) == '\'') {
                ++m_at;
                tokens.push_back({SqlToken::Literal, Quoted('\'', true)});
            } else if (c == '"') {
                tokens.push_back({SqlToken::Name, Quoted('"', false)});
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

    // A PostgreSQL name in Unicode escapes at `m_at` (U&"..." after its "U&"), with the escape character
    // a UESCAPE '.' after it names in place of the backslash, decoded as the server decodes it:
    // U&"lo\005ffrom_bytea" names lo_from_bytea. An escape it cannot decode stays as written (the server
    // refuses the name).
    wxString UnicodeEscapedName()
    {
        const wxString written = Quoted('"', false);
        const wxUniChar escape = UescapeCharacter();
        wxString name;
        for (size_t i = 0; i < written.length(); ++i) {
            if (written[i] != escape || i + 1 >= written.length()) {
                name += written[i];
            } else if (written[i + 1] == escape) {
                name += escape;
                ++i;
            } else {
                const bool wide = written[i + 1] == '+';
                const size_t first = i + (wide ? 2 : 1);
                const size_t last = first + (wide ? 6 : 4);
                wxUint32 code = 0;
                size_t at = first;
                for (; at < last && at < written.length() && HexDigit(written[at]) >= 0; ++at)
                    code = code * 16 + HexDigit(written[at]);
                if (at < last || code == 0 || code > 0x10FFFF) {
                    name += written[i];
                } else {
                    name += wxUniChar(code);
                    i = last - 1;
                }
            }
        }
        return name;
    }

    // The escape character of the Unicode name just read: the one a UESCAPE '.' after it names (and
    // reads past), otherwise the backslash.
    wxUniChar UescapeCharacter()
    {
        const size_t after = m_at;
        SkipSpacesAndComments();
        if (m_text.Mid(m_at, 7).IsSameAs(wxT("UESCAPE"), false) &&
            (m_at + 7 >= m_text.length() || !IsWordPart(m_text[m_at + 7]))) {
            m_at += 7;
            SkipSpacesAndComments();
            if (m_at + 2 < m_text.length() && m_text[m_at] == '\'' && m_text[m_at + 2] == '\'') {
                const wxUniChar escape = m_text[m_at + 1];
                m_at += 3;
                return escape;
            }
        }
        m_at = after;
        return '\\';
    }

    void SkipSpacesAndComments()
    {
        while (m_at < m_text.length()) {
            if (IsSqlSpace(m_text[m_at]))
                ++m_at;
            else if (!SkipComment())
                return;
        }
    }

    // A PostgreSQL literal in dollar quotes ($$...$$, $tag$...$tag$); false, and nothing read, where the
    // "$" begins none (a parameter "$1", or a "$" inside a name).
    bool DollarQuoted(std::vector<SqlToken>& tokens)
    {
        size_t end = m_at + 1;
        while (end < m_text.length() &&
               (IsWordStart(m_text[end]) || (end > m_at + 1 && IsAsciiDigit(m_text[end]))))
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

    // Skips a comment at `m_at`; false where none begins. A "--" comment runs to the end of its line;
    // "/* */" comments nest.
    bool SkipComment()
    {
        if (m_text[m_at] == '-' && Next(1) == '-') {
            SkipLine();
            return true;
        }
        if (m_text[m_at] != '/' || Next(1) != '*')
            return false;
        int depth = 0;
        while (m_at < m_text.length()) {
            if (m_text[m_at] == '/' && Next(1) == '*') {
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

    // A line ends at a line feed or a carriage return, as PostgreSQL and SQL Server read a "--" comment:
    // a pasted query may carry a lone carriage return.
    void SkipLine()
    {
        while (m_at < m_text.length() && m_text[m_at] != '\n' && m_text[m_at] != '\r')
            ++m_at;
    }

    const wxString& m_text;
    SqlDialect m_dialect;
    Backslashes m_backslashes;
    size_t m_at = 0;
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
        wxT("UPDATETEXT"), wxT("READTEXT"),  wxT("REVERT"),   wxT("SETUSER"),  wxT("RECEIVE"),
    };
    for (const wxChar* w : words)
        if (word.IsSameAs(w, false))
            return true;
    return false;
}

// SQL Server's statements whose first word may also stand in a SELECT (a column named "send", CASE ...
// END): the two words together begin a statement.
bool BeginsAnotherSqlServerStatement(const wxString& word, const wxString& next)
{
    static const struct {
        const wxChar* first;
        const wxChar* second;
    } pairs[] = {
        {wxT("ENABLE"), wxT("TRIGGER")},    {wxT("DISABLE"), wxT("TRIGGER")},
        {wxT("SEND"), wxT("ON")},           {wxT("END"), wxT("CONVERSATION")},
        {wxT("MOVE"), wxT("CONVERSATION")}, {wxT("GET"), wxT("CONVERSATION")},
    };
    for (const auto& pair : pairs)
        if (word.IsSameAs(pair.first, false) && next.IsSameAs(pair.second, false))
            return true;
    return false;
}

// SQL Server's functions that reach another server or a file from inside a SELECT, where what they run
// there is no read of this database.
bool ReachesBeyondSqlServer(const wxString& word)
{
    for (const wxChar* w : {wxT("OPENQUERY"), wxT("OPENROWSET"), wxT("OPENDATASOURCE")})
        if (word.IsSameAs(w, false))
            return true;
    return false;
}

// Whether the token names one of the functions: a bare name folded to lower case, a quoted one as written.
bool NamesOneOf(const SqlToken& token, std::initializer_list<const wxChar*> functions)
{
    for (const wxChar* f : functions)
        if (token.kind == SqlToken::Word ? token.text.IsSameAs(f, false) : token.text == f)
            return true;
    return false;
}

// The functions of PostgreSQL and of its contributed extensions that write where a read-only transaction
// does not reach: large objects, files of the server (adminpack), messages for logical decoding,
// statements on another connection (dblink).
bool WritesPastPostgreSqlTransaction(const SqlToken& token)
{
    return NamesOneOf(token, {wxT("lo_from_bytea"), wxT("lo_create"), wxT("lo_creat"), wxT("lo_import"),
                              wxT("lo_export"), wxT("lo_put"), wxT("lowrite"), wxT("lo_truncate"),
                              wxT("lo_truncate64"), wxT("lo_unlink"), wxT("pg_logical_emit_message"),
                              wxT("dblink"), wxT("dblink_exec"), wxT("dblink_open"), wxT("dblink_send_query"),
                              wxT("pg_file_write"), wxT("pg_file_rename"), wxT("pg_file_unlink")});
}

// The functions of PostgreSQL and of its contributed extensions that run a query given to them as text,
// which the words of the query that calls them do not show.
bool RunsPostgreSqlText(const SqlToken& token)
{
    return NamesOneOf(token, {wxT("query_to_xml"), wxT("query_to_xmlschema"),
                              wxT("query_to_xml_and_xmlschema"), wxT("ts_stat"), wxT("crosstab"),
                              wxT("crosstab2"), wxT("crosstab3"), wxT("crosstab4"), wxT("xpath_table")});
}

wxString WhyNotOneSelectRead(const std::vector<SqlToken>& tokens, SqlDialect dialect)
{
    bool ended = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (token.kind == SqlToken::Separator) {
            ended = true;
            continue;
        }
        if (ended)
            return wxT("The query holds more than one statement; only one SELECT can be run.");
        const bool called =
            i + 1 < tokens.size() && tokens[i + 1].kind == SqlToken::Other && tokens[i + 1].text == wxT("(");
        if (dialect == SqlDialect::PostgreSql && called &&
            (token.kind == SqlToken::Word || token.kind == SqlToken::Name) &&
            WritesPastPostgreSqlTransaction(token))
            return wxString::Format(
                wxT("The query calls %s(), which writes where a read-only transaction ")
                    wxT("does not reach (a large object, a file of the server, a message for ")
                        wxT("logical decoding or another connection); only a query that reads can be run."),
                token.text);
        if (dialect == SqlDialect::PostgreSql && called &&
            (token.kind == SqlToken::Word || token.kind == SqlToken::Name) && RunsPostgreSqlText(token))
            return wxString::Format(
                wxT("The query calls %s(), which runs another query given to it as text; ")
                    wxT("only a query that reads, by its own words, can be run."),
                token.text);
        if (token.kind != SqlToken::Word || dialect == SqlDialect::PostgreSql)
            continue;
        if (token.text.IsSameAs(wxT("INTO"), false))
            return wxT("The query writes its result somewhere (SELECT ... INTO); only a query that reads ")
                wxT("can be run.");
        if (dialect != SqlDialect::SqlServer)
            continue;
        const wxString next =
            i + 1 < tokens.size() && tokens[i + 1].kind == SqlToken::Word ? tokens[i + 1].text : wxString();
        if (BeginsAnotherSqlServerStatement(token.text) || BeginsAnotherSqlServerStatement(token.text, next))
            return wxString::Format(wxT("The query holds a statement besides its SELECT (\"%s\"); only one ")
                                        wxT("SELECT can be run."),
                                    token.text);
        if (ReachesBeyondSqlServer(token.text))
            return wxString::Format(wxT("The query reaches another server or a file (\"%s\"); only a query ")
                                        wxT("that reads the database can be run."),
                                    token.text);
    }
    return wxString();
}
} // namespace

std::vector<SqlToken> SqlTokensOf(const wxString& query, SqlDialect dialect, Backslashes backslashes)
{
    return Tokenizer(query, dialect, backslashes).Tokens();
}

wxString WhyNotOneSelect(const wxString& query, SqlDialect dialect)
{
    if (dialect == SqlDialect::MariaDb)
        return wxString();
    // Only PostgreSQL's settings make a backslash escape in a plain literal: both readings are taken.
    for (const Backslashes backslashes : {Backslashes::Plain, Backslashes::Escape}) {
        if (backslashes == Backslashes::Escape && dialect != SqlDialect::PostgreSql)
            continue;
        const wxString why = WhyNotOneSelectRead(SqlTokensOf(query, dialect, backslashes), dialect);
        if (!why.empty())
            return why;
    }
    return wxString();
}
