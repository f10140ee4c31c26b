#include "data/odbc/DriverLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

void SetLocaleForDrivers()
{
    std::setlocale(LC_CTYPE, "");
    // The driver's text is read as UTF-8 only under a UTF-8 locale, wide otherwise (TextFormOf), which the
    // driver converts from the server's UTF-8 without the locale's character set: under another locale the
    // name given here reaches nothing the program reads.
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setenv("PGCLIENTENCODING", utf8 ? "UTF8" : "SQL_ASCII", 0);
}
