#pragma once

#include <vector>
#include <wx/string.h>

// A typed query read as its server's SQL reads it, far enough to tell its statements apart, the words it
// runs from those it only quotes, and the names it reads: literals, quoted names and comments are
// recognised as each dialect writes them; the rest is split into words, separators and other characters.

// The SQL dialects of the ODBC sources.
enum class SqlDialect {
    Access,     // MDBTools: '...' and "..." literals, [...] names
    MariaDb,    // '...', "..." and `...`; comments "-- ", "#", "/* */", and "/*! */" whose inside runs
    PostgreSql, // '...', E'...', $tag$...$tag$, "..." names; nested comments
    SqlServer,  // '...', "..." and [...] names; nested comments
};

// The dialect of a server or file type (DatabaseType).
SqlDialect DialectOf(int databaseType);

struct SqlToken {
    enum Kind {
        Word,      // a keyword or bare name, as written
        Name,      // a quoted name, its quotes taken off and its doubled quotes undone
        Literal,   // a string or quoted literal
        Separator, // ";"
        Other,     // any other character: operators, digits, brackets
    };
    Kind kind;
    wxString text;
};

// How a server setting may read a literal: with a backslash escaping the next character (MariaDB by
// default, PostgreSQL where standard_conforming_strings is off), or without.
enum class Backslashes { Escape, Plain };

// How a MariaDB setting may read "...": as a literal (by default) or as a name (ANSI_QUOTES), which never
// escapes with a backslash. The other dialects read "..." one way only.
enum class DoubleQuotes { Literal, Name };

// The query's tokens, white space and comments left out. A literal, name or comment left open takes the
// rest of the text.
std::vector<SqlToken> SqlTokensOf(const wxString& query, SqlDialect dialect, Backslashes backslashes,
                                  DoubleQuotes doubleQuotes = DoubleQuotes::Literal);

// Why the query cannot be run as a source's one reading statement; empty when it can. Refused: a second
// statement after a ";", a SELECT ... INTO (it writes a table, a file or variables) and, in SQL Server's
// dialect, which needs no ";" between statements, any word that begins a statement of another kind. The
// query is read in each way a server setting may read it: one that any of them would read otherwise is
// refused.
wxString WhyNotOneSelect(const wxString& query, SqlDialect dialect);
