#include "data/odbc/OdbcValues.h"

#include <algorithm>
#include <cstring>
#include <langinfo.h>
#include <sqlext.h>
#include <string>

#include "data/DatabaseType.h"
#include "data/LoadBounds.h"
#include "data/odbc/OdbcText.h"
#include "data/stores/CMemoryPool.h"
#include "platform/NumberText.h"

OdbcReadRules ServerReadRules(int databaseType)
{
    const SqlDialect dialect = DialectOf(databaseType);
    const DriverRows rows = dialect == SqlDialect::PostgreSql ? DriverRows::Batches
                            : dialect == SqlDialect::MariaDb  ? DriverRows::WholeResult
                                                              : DriverRows::AsRead;
    return OdbcReadRules{false, dialect, 0, rows};
}

// MDBTools converts a text into a buffer of 16,384 bytes, its zero included, and says nothing of what
// did not fit.
const OdbcReadRules AccessReadRules{true, SqlDialect::Access, 16383, DriverRows::AsRead};

namespace
{
// One value on its way into its stores, with what it costs the load.
class ValueParts
{
  public:
    ValueParts(const std::vector<CMemoryPool*>& stores, std::uint64_t room) : m_stores(stores), m_room(room)
    {
    }

    // Adds bytes to the value; false once it is too long or passes the room (nothing more is added).
    bool Put(const void* bytes, size_t count)
    {
        if (m_verdict != ValueRead::Whole)
            return false;
        m_bytes += count;
        if (m_bytes > MaxValueBytes)
            m_verdict = ValueRead::TooLong;
        else if (Cost() > m_room)
            m_verdict = ValueRead::OverLoad;
        if (m_verdict != ValueRead::Whole)
            return false;
        for (CMemoryPool* store : m_stores)
            store->AppendPart(bytes, count);
        return true;
    }
    // Ends a text with its zero byte, which the value's length leaves out.
    void PutZero()
    {
        if (m_verdict != ValueRead::Whole)
            return;
        m_zero = true;
        if (Cost() > m_room) {
            m_verdict = ValueRead::OverLoad;
            return;
        }
        const char zero = 0;
        for (CMemoryPool* store : m_stores)
            store->AppendPart(&zero, 1);
    }
    // Makes the value each store's next record.
    void End()
    {
        for (CMemoryPool* store : m_stores)
            store->EndValue();
    }

    std::uint64_t Bytes() const { return m_bytes; }
    std::uint64_t Cost() const
    {
        return StoreCost(m_bytes + (m_zero ? 1 : 0)) * static_cast<std::uint64_t>(m_stores.size());
    }
    ValueRead Verdict() const { return m_verdict; }
    void Fail(ValueRead verdict)
    {
        if (m_verdict == ValueRead::Whole)
            m_verdict = verdict;
    }

  private:
    const std::vector<CMemoryPool*>& m_stores;
    std::uint64_t m_room;
    std::uint64_t m_bytes = 0;
    bool m_zero = false;
    ValueRead m_verdict = ValueRead::Whole;
};

// A short text value (a number written out) with its zero byte.
void PutText(ValueParts& parts, const std::string& text)
{
    parts.Put(text.data(), text.size());
    parts.PutZero();
}

// Whether SQLGetData gave a part of the value to take: not at its end (no data after a first part, as
// when the last part ended exactly at the buffer's end), at a NULL, or where the driver cannot give it;
// a part it fails to give after the first leaves the value incomplete.
bool PartGiven(SQLRETURN rc, SQLLEN indicator, bool first, ValueParts& parts)
{
    if (rc == SQL_NO_DATA && !first)
        return false;
    if (!SQL_SUCCEEDED(rc)) {
        if (!first)
            parts.Fail(ValueRead::Incomplete);
        return false;
    }
    return indicator != SQL_NULL_DATA;
}

// Whether the length the driver reported with a part can be believed: not negative (but SQL_NO_TOTAL),
// and below the one reported with the part before, as what is left shrinks (a driver that gave the same
// part again would never come to the end). The value is incomplete otherwise.
bool LengthBelievable(SQLLEN indicator, SQLLEN& left, ValueParts& parts)
{
    if ((indicator < 0 && indicator != SQL_NO_TOTAL) ||
        (left != SQL_NO_TOTAL && indicator != SQL_NO_TOTAL && indicator >= left)) {
        parts.Fail(ValueRead::Incomplete);
        return false;
    }
    left = indicator;
    return true;
}

// Every byte of a binary value, in parts. A part the driver says more follows (SQL_SUCCESS_WITH_INFO with
// no length, or one past the part) is taken whole; any other is the last, taken to the length reported
// with it, within the part. A NULL, or a value the driver cannot give at all, is empty; a later part it
// fails to give, or a length it reports that LengthBelievable refuses, leaves the value incomplete. A
// value the driver says is longer than MaxValueBytes is not read.
void ReadBinary(SQLHSTMT statement, SQLUSMALLINT column, ValueParts& parts)
{
    char chunk[4096];
    SQLLEN left = SQL_NO_TOTAL;
    for (bool first = true;; first = false) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
        if (!PartGiven(rc, indicator, first, parts) || !LengthBelievable(indicator, left, parts))
            return;
        if (indicator != SQL_NO_TOTAL && static_cast<std::uint64_t>(indicator) > MaxValueBytes) {
            parts.Fail(ValueRead::TooLong);
            return;
        }
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof chunk));
        const size_t got = more ? sizeof chunk : std::min(sizeof chunk, static_cast<size_t>(indicator));
        if (!parts.Put(chunk, got) || !more)
            return;
    }
}

// Text units asked of the driver at a time; a longer value comes in several parts.
constexpr size_t TextPartUnits = 65536;

// Every unit of a text value (SQLWCHAR for SQL_C_WCHAR, char for SQL_C_CHAR), read in parts and handed to
// `take` (false from it ends the read). A part the driver says more follows (SQL_SUCCESS_WITH_INFO with
// no length, or one the part cannot hold) must be full: all but its last unit, which holds the driver's
// zero; one whose last unit the driver left unwritten leaves the value incomplete. Any other part is the
// last, taken up to its zero, looked for within the length reported with it (which a driver may count too
// long). A NULL, or a value the driver cannot give at all, is empty; a later part it fails to give, or a
// length it reports that LengthBelievable refuses, leaves the value incomplete. Every unit is at least one
// byte of UTF-8: a driver that says there are more than MaxValueBytes units tells a value too long before
// it is read.
template <typename Unit, typename Take>
void ReadTextUnits(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, ValueParts& parts, Take take)
{
    Unit part[TextPartUnits];
    const size_t room = TextPartUnits - 1;
    SQLLEN left = SQL_NO_TOTAL; // what the driver said was left before the last part
    for (bool first = true;; first = false) {
        part[room] = Unit(1); // the driver's zero replaces it in a full part
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement, column, cType, part, static_cast<SQLLEN>(sizeof part), &indicator);
        if (!PartGiven(rc, indicator, first, parts) || !LengthBelievable(indicator, left, parts))
            return;
        if (indicator != SQL_NO_TOTAL &&
            static_cast<std::uint64_t>(indicator) / sizeof(Unit) > MaxValueBytes) {
            parts.Fail(ValueRead::TooLong);
            return;
        }
        const size_t reported =
            indicator == SQL_NO_TOTAL ? room : std::min(room, static_cast<size_t>(indicator) / sizeof(Unit));
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          (indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / sizeof(Unit) > room);
        if (more && part[room] != Unit(0)) {
            parts.Fail(ValueRead::Incomplete);
            return;
        }
        const size_t taken =
            more ? room : static_cast<size_t>(std::find(part, part + reported, Unit(0)) - part);
        if (!take(part, taken) || !more)
            return;
    }
}

// UTF-16 turned into UTF-8 part by part: a surrogate pair may fall across two parts. A half pair
// without its other half (a value cut by a buffer) is dropped.
class Utf16ToUtf8
{
  public:
    const std::string& Convert(const SQLWCHAR* units, size_t count)
    {
        m_out.clear();
        for (size_t i = 0; i < count; ++i) {
            const std::uint32_t unit = units[i];
            if (unit >= 0xD800 && unit < 0xDC00) {
                m_high = unit;
                continue;
            }
            if (unit >= 0xDC00 && unit < 0xE000) {
                if (m_high)
                    Encode(0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00));
            } else {
                Encode(unit);
            }
            m_high = 0;
        }
        return m_out;
    }

  private:
    void Encode(std::uint32_t c)
    {
        if (c < 0x80) {
            m_out += static_cast<char>(c);
        } else if (c < 0x800) {
            m_out += static_cast<char>(0xC0 | (c >> 6));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            m_out += static_cast<char>(0xE0 | (c >> 12));
            m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            m_out += static_cast<char>(0xF0 | (c >> 18));
            m_out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::uint32_t m_high = 0;
    std::string m_out;
};

// Whether bytes that come part by part are UTF-8 as a strict decoder reads it: no overlong form, no
// surrogate, nothing past U+10FFFF, no sequence left open at the end.
class Utf8Check
{
  public:
    void Feed(const char* bytes, size_t count)
    {
        for (size_t i = 0; i < count && !m_bad; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (m_need == 0) {
                m_low = 0x80;
                m_high = 0xBF;
                if (b < 0x80)
                    continue;
                if (b >= 0xC2 && b <= 0xDF)
                    m_need = 1;
                else if (b >= 0xE0 && b <= 0xEF)
                    m_need = 2, m_low = b == 0xE0 ? 0xA0 : 0x80, m_high = b == 0xED ? 0x9F : 0xBF;
                else if (b >= 0xF0 && b <= 0xF4)
                    m_need = 3, m_low = b == 0xF0 ? 0x90 : 0x80, m_high = b == 0xF4 ? 0x8F : 0xBF;
                else
                    m_bad = true;
                continue;
            }
            m_bad = b < m_low || b > m_high;
            m_low = 0x80;
            m_high = 0xBF;
            --m_need;
        }
    }
    bool Whole() const { return !m_bad && m_need == 0; }

  private:
    int m_need = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
    bool m_bad = false;
};

void ReadText(SQLHSTMT statement, SQLUSMALLINT column, TextForm form, ValueParts& parts)
{
    if (form == TextForm::Utf8) {
        Utf8Check check;
        ReadTextUnits<char>(statement, column, SQL_C_CHAR, parts, [&](const char* bytes, size_t count) {
            check.Feed(bytes, count);
            return parts.Put(bytes, count);
        });
        // Text in another character set (a connection string that asked for one) would be taken apart by
        // the decoding: it is no complete value.
        if (!check.Whole())
            parts.Fail(ValueRead::Incomplete);
    } else {
        Utf16ToUtf8 utf8;
        ReadTextUnits<SQLWCHAR>(statement, column, SQL_C_WCHAR, parts,
                                [&](const SQLWCHAR* units, size_t count) {
                                    const std::string& bytes = utf8.Convert(units, count);
                                    return parts.Put(bytes.data(), bytes.size());
                                });
    }
    parts.PutZero();
}

// An integer column's value in decimal, read as unsigned where the column is: both 64-bit ranges whole.
// A NULL or an unreadable number is empty.
std::string ReadInteger(SQLHSTMT statement, SQLUSMALLINT column, bool isUnsigned)
{
    SQLLEN indicator = 0;
    if (isUnsigned) {
        SQLUBIGINT value = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_UBIGINT, &value, sizeof value, &indicator);
        return SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA
                   ? std::to_string(static_cast<unsigned long long>(value))
                   : std::string();
    }
    SQLBIGINT value = 0;
    const SQLRETURN rc = SQLGetData(statement, column, SQL_C_SBIGINT, &value, sizeof value, &indicator);
    return SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA ? std::to_string(static_cast<long long>(value))
                                                           : std::string();
}

bool IsNumber(const ColumnDescription& description)
{
    return description.sqlType == SQL_INTEGER || description.sqlType == SQL_SMALLINT ||
           description.sqlType == SQL_TINYINT || description.sqlType == SQL_BIGINT ||
           description.sqlType == SQL_FLOAT || description.sqlType == SQL_REAL ||
           description.sqlType == SQL_DOUBLE || description.sqlType == SQL_BIT;
}

bool IsDouble(const ColumnDescription& description)
{
    return description.sqlType == SQL_FLOAT || description.sqlType == SQL_REAL ||
           description.sqlType == SQL_DOUBLE;
}

// The value of a column that is not binary and not text, written out; empty for a NULL or a value the
// driver cannot give.
std::string ReadNumber(SQLHSTMT statement, SQLUSMALLINT column, const ColumnDescription& description)
{
    SQLLEN indicator = 0;
    switch (description.sqlType) {
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE: {
        double value = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_DOUBLE, &value, sizeof value, &indicator);
        // C locale whatever the process locale: the decimal point is always a point.
        return SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA ? LengthText(value).utf8_string()
                                                               : std::string();
    }
    case SQL_BIT: {
        unsigned char value = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_BIT, &value, sizeof value, &indicator);
        return SQL_SUCCEEDED(rc) && indicator != SQL_NULL_DATA ? std::string(value ? "1" : "0")
                                                               : std::string();
    }
    default:
        return ReadInteger(statement, column, description.isUnsigned);
    }
}
} // namespace

bool IsBinary(const ColumnDescription& description)
{
    return description.sqlType == SQL_BINARY || description.sqlType == SQL_VARBINARY ||
           description.sqlType == SQL_LONGVARBINARY;
}

bool DescribeOdbcColumn(SQLHSTMT statement, SQLUSMALLINT column, ColumnDescription& description)
{
    SQLWCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    // The last unit stays zero; the name is read within the buffer, whatever length the driver reports.
    if (!SQL_SUCCEEDED(
            SQLDescribeColW(statement, column, name, 255, &nameLength, &sqlType, &size, &digits, &nullable)))
        return false;
    description.name = FromOdbcText(name, 255);
    description.sqlType = sqlType;
    SQLLEN isUnsigned = SQL_FALSE;
    description.isUnsigned = SQL_SUCCEEDED(SQLColAttributeW(statement, column, SQL_DESC_UNSIGNED, nullptr, 0,
                                                            nullptr, &isUnsigned)) &&
                             isUnsigned == SQL_TRUE;
    return true;
}

// MariaDB's driver (libmaodbc, 3.1) counts a UTF-16 unit whose low byte is D8 to DB as half of a
// surrogate pair: it reports wide text too short and, where that short length fits the buffer, copies
// only that much. Its UTF-8 text is whole, in the connection's character set, utf8mb4 for a connection
// made through the wide calls. PostgreSQL's Unicode driver (psqlodbcw) gives the server's UTF-8 as it
// came, where its wide text is a converted copy of the whole value, twice its size; but only under a
// UTF-8 locale: under another it converts to the locale's character set, and under "C" gives no text at
// all.
TextForm TextFormOf(SQLHDBC dbc)
{
    SQLWCHAR name[256] = {0};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DRIVER_NAME, name, sizeof name - sizeof name[0], &length)))
        return TextForm::Wide;
    const wxString driver = FromOdbcText(name, 255).Lower();
    if (driver.StartsWith(wxT("libmaodbc")))
        return TextForm::Utf8;
    if (driver.StartsWith(wxT("psqlodbcw")) && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return TextForm::Utf8;
    return TextForm::Wide;
}

ValueRead ReadValueInto(SQLHSTMT statement, SQLUSMALLINT column, const ColumnDescription& description,
                        const OdbcReadRules& rules, TextForm form, const std::vector<CMemoryPool*>& stores,
                        std::uint64_t room, std::uint64_t& cost)
{
    ValueParts parts(stores, room);
    const bool binary = IsBinary(description);
    const bool number = IsNumber(description);
    if (rules.allAsText || (!binary && !number))
        ReadText(statement, column, form, parts);
    else if (binary)
        ReadBinary(statement, column, parts);
    else
        PutText(parts, ReadNumber(statement, column, description));
    // The driver says nothing of a text it cut: one that reaches its limit, within the last character's
    // bytes, may be cut.
    if (rules.driverCutsTextAt > 0 && parts.Bytes() + 3 >= rules.driverCutsTextAt)
        parts.Fail(ValueRead::DriverCut);
    cost = parts.Cost();
    if (parts.Verdict() == ValueRead::Whole)
        parts.End();
    return parts.Verdict();
}

// A bound column's places, one a row, and their length indicators, in the C type its values are asked in.
struct OdbcBoundValues::Buffer {
    SQLSMALLINT cType = SQL_C_CHAR;
    size_t width = 0;
    std::vector<char> bytes;
    std::vector<SQLLEN> indicators;
};

OdbcBoundValues::OdbcBoundValues() = default;
OdbcBoundValues::~OdbcBoundValues() = default;

SQLULEN OdbcBoundValues::Bind(SQLHSTMT statement, const std::vector<ColumnDescription>& columns,
                              const std::vector<size_t>& stores, std::uint64_t widestValue, SQLULEN rows,
                              std::uint64_t mostBytes)
{
    // A text's place holds its zero too; a number's is its C type, which a driver takes as the step
    // from one row's to the next whatever length it is given.
    const std::uint64_t width = widestValue + 1;
    std::uint64_t rowBytes = 0;
    for (size_t i = 0; i < stores.size() && i < columns.size(); ++i) {
        if (stores[i] == 0)
            continue;
        // Bound, a BIT of 0 came from MariaDB's driver as an empty value: it is asked for with SQLGetData.
        if (columns[i].sqlType == SQL_BIT)
            return 0;
        rowBytes += std::max<std::uint64_t>(width, sizeof(double)) + sizeof(SQLLEN);
    }
    if (rowBytes == 0 || rowBytes > mostBytes)
        return 0;
    rows = static_cast<SQLULEN>(std::min<std::uint64_t>(rows, mostBytes / rowBytes));
    m_buffers.resize(columns.size());
    for (size_t i = 0; i < stores.size() && i < columns.size(); ++i) {
        if (stores[i] == 0)
            continue;
        auto buffer = std::make_unique<Buffer>();
        const ColumnDescription& column = columns[i];
        buffer->cType = IsBinary(column)   ? SQL_C_BINARY
                        : IsDouble(column) ? SQL_C_DOUBLE
                        : IsNumber(column) ? (column.isUnsigned ? SQL_C_UBIGINT : SQL_C_SBIGINT)
                                           : SQL_C_CHAR;
        buffer->width = buffer->cType == SQL_C_CHAR || buffer->cType == SQL_C_BINARY
                            ? static_cast<size_t>(width)
                            : sizeof(double);
        static_assert(sizeof(double) == sizeof(SQLBIGINT) && sizeof(double) == sizeof(SQLUBIGINT));
        buffer->bytes.assign(buffer->width * rows, 0);
        buffer->indicators.assign(rows, 0);
        if (!SQL_SUCCEEDED(SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), buffer->cType,
                                      buffer->bytes.data(), static_cast<SQLLEN>(buffer->width),
                                      buffer->indicators.data()))) {
            SQLFreeStmt(statement, SQL_UNBIND);
            m_buffers.clear();
            return 0;
        }
        m_buffers[i] = std::move(buffer);
    }
    return rows;
}

bool OdbcBoundValues::IsBound(SQLUSMALLINT column) const
{
    return column >= 1 && column <= m_buffers.size() && m_buffers[column - 1];
}

ValueRead OdbcBoundValues::ReadInto(SQLUSMALLINT column, SQLULEN row, const std::vector<CMemoryPool*>& stores,
                                    std::uint64_t room, std::uint64_t& cost) const
{
    const Buffer& buffer = *m_buffers[column - 1];
    ValueParts parts(stores, room);
    const SQLLEN indicator = buffer.indicators[row];
    const bool null = indicator == SQL_NULL_DATA;
    const char* bytes = buffer.bytes.data() + row * buffer.width;
    if (buffer.cType == SQL_C_BINARY || buffer.cType == SQL_C_CHAR) {
        const size_t held = buffer.width - (buffer.cType == SQL_C_CHAR ? 1 : 0);
        if (!null && indicator != SQL_NO_TOTAL && indicator < 0) {
            parts.Fail(ValueRead::Incomplete);
        } else if (!null && (indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) > held)) {
            parts.Fail(ValueRead::Grown);
        } else if (!null) {
            Utf8Check check;
            if (buffer.cType == SQL_C_CHAR)
                check.Feed(bytes, static_cast<size_t>(indicator));
            parts.Put(bytes, static_cast<size_t>(indicator));
            if (!check.Whole())
                parts.Fail(ValueRead::Incomplete);
        }
        if (buffer.cType == SQL_C_CHAR)
            parts.PutZero();
    } else {
        std::string text;
        if (!null && buffer.cType == SQL_C_DOUBLE) {
            double value = 0;
            std::memcpy(&value, bytes, sizeof value);
            text = LengthText(value).utf8_string();
        } else if (!null && buffer.cType == SQL_C_UBIGINT) {
            SQLUBIGINT value = 0;
            std::memcpy(&value, bytes, sizeof value);
            text = std::to_string(static_cast<unsigned long long>(value));
        } else if (!null) {
            SQLBIGINT value = 0;
            std::memcpy(&value, bytes, sizeof value);
            text = std::to_string(static_cast<long long>(value));
        }
        PutText(parts, text);
    }
    cost = parts.Cost();
    if (parts.Verdict() == ValueRead::Whole)
        parts.End();
    return parts.Verdict();
}
