#pragma once

#include <vector>
#include <wx/string.h>

// A typed query read by its words, where the server cannot be asked what the text is: far enough to
// tell its statements apart, the words it runs from those it only quotes, and the names it reads.
// Literals, quoted names and comments are recognised as each dialect writes them; the rest is split
// into words, separators and other characters. Spaces, letters and digits are ASCII, whatever the
// locale: any other character is part of a name, as the servers read it.

// The SQL dialects of the ODBC sources.
enum class SqlDialect {
    Access,     // MDBTools: '...' and "..." literals, [...] names
    MariaDb,    // never read by words: the server prepares the whole text, and refuses more than one
                // statement itself
    PostgreSql, // '...', E'...', $tag$...$tag$, "..." and U&"..." names; nested comments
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

// How a server setting may read a literal: with a backslash escaping the next character (PostgreSQL
// where standard_conforming_strings is off), or without.
enum class Backslashes { Escape, Plain };

// The query's tokens, white space and comments left out: a "--" comment ends at a line feed or a
// carriage return, "/* */" comments nest. A literal, name or comment left open takes the rest of the
// text. Not for MariaDB's dialect, which is not read by words.
std::vector<SqlToken> SqlTokensOf(const wxString& query, SqlDialect dialect, Backslashes backslashes);

// Why the query cannot be run as a source's one reading statement, as far as its words tell; empty when
// they tell nothing against it. Refused: a second statement after a ";" (PostgreSQL's driver would send
// the statements its own reading finds, the server asked about none of them); in PostgreSQL's dialect a
// call of a function that writes where a read-only transaction does not reach (large objects, adminpack's
// files, logical decoding's messages, dblink; one a view or another function calls is not seen: the
// server's plan would show more, but computes the query's constant expressions once more and gives them
// whole), and of one that runs a query given to it as text (query_to_xml, ts_stat, crosstab), whose
// calls no reading of the words sees; a name in Unicode escapes (U&"...") is read decoded; in Access's and
// SQL Server's a SELECT ... INTO (it writes a table); in SQL Server's, which needs no ";" between statements,
// a word that begins a statement of another kind, and OPENQUERY, OPENROWSET and OPENDATASOURCE, which
// reach another server or a file. A PostgreSQL query is read in both ways its settings may read a
// backslash: one that either reading refuses is refused. A MariaDB query is never refused here.
wxString WhyNotOneSelect(const wxString& query, SqlDialect dialect);
