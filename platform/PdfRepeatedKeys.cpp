#include "platform/PdfRepeatedKeys.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>
#include <string>

namespace
{

bool IsWhite(unsigned char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool IsDelimiter(unsigned char c)
{
    return std::strchr("()<>[]{}/%", c) != nullptr && c != 0;
}

bool IsRegular(unsigned char c)
{
    return !IsWhite(c) && !IsDelimiter(c);
}

// Reads PDF objects from a position of the file: the syntax of the file's body (ISO 32000-1, 7.2 and 7.3),
// enough to walk over any value and find the keys of its dictionaries. Every read is bounded by the file's
// end; a read that cannot go on returns false.
class ObjectReader
{
  public:
    ObjectReader(std::vector<unsigned char>& bytes, size_t at) : m_bytes(bytes), m_at(at) {}

    size_t At() const { return m_at; }

    void SkipWhite()
    {
        while (m_at < m_bytes.size()) {
            if (IsWhite(m_bytes[m_at]))
                ++m_at;
            else if (m_bytes[m_at] == '%')
                while (m_at < m_bytes.size() && m_bytes[m_at] != '\n' && m_bytes[m_at] != '\r')
                    ++m_at;
            else
                break;
        }
    }

    // After white space, a run of regular characters (a number or a keyword such as R, obj, true), or
    // the empty text.
    std::string Token()
    {
        SkipWhite();
        return Regular();
    }

    // One value: a dictionary (its repeated entries blanked), array, string, name, number, keyword or
    // reference "n g R". Nesting deeper than cairo ever writes counts as unreadable.
    bool Value(int depth = 0)
    {
        if (depth > 32)
            return false;
        SkipWhite();
        if (m_at >= m_bytes.size())
            return false;
        const unsigned char c = m_bytes[m_at];
        if (c == '<' && Next(1) == '<')
            return Dictionary(depth);
        if (c == '<')
            return Until('>');
        if (c == '(')
            return LiteralString();
        if (c == '[')
            return Array(depth);
        if (c == '/') {
            ++m_at;
            Regular();
            return true;
        }
        if (!IsRegular(c))
            return false;
        const std::string first = Token();
        if (IsInteger(first)) {
            // Perhaps a reference: two integers and R.
            const size_t after = m_at;
            const std::string generation = Token();
            if (IsInteger(generation) && Token() == "R")
                return true;
            m_at = after;
        }
        return true;
    }

  private:
    static bool IsInteger(const std::string& token)
    {
        return !token.empty() &&
               std::all_of(token.begin(), token.end(), [](char d) { return d >= '0' && d <= '9'; });
    }

    // The run of regular characters from here: a name's characters after its slash, or a token.
    std::string Regular()
    {
        const size_t start = m_at;
        while (m_at < m_bytes.size() && IsRegular(m_bytes[m_at]))
            ++m_at;
        return std::string(m_bytes.begin() + start, m_bytes.begin() + m_at);
    }

    int Next(size_t ahead) const { return m_at + ahead < m_bytes.size() ? m_bytes[m_at + ahead] : -1; }

    // Moves past the next `close`.
    bool Until(unsigned char close)
    {
        const auto end = std::find(m_bytes.begin() + m_at, m_bytes.end(), close);
        if (end == m_bytes.end())
            return false;
        m_at = static_cast<size_t>(end - m_bytes.begin()) + 1;
        return true;
    }

    // "(...)" with balanced parentheses inside and backslash escapes.
    bool LiteralString()
    {
        int open = 0;
        for (; m_at < m_bytes.size(); ++m_at) {
            const unsigned char c = m_bytes[m_at];
            if (c == '\\')
                ++m_at;
            else if (c == '(')
                ++open;
            else if (c == ')' && --open == 0) {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    bool Array(int depth)
    {
        ++m_at;
        for (;;) {
            SkipWhite();
            if (m_at >= m_bytes.size())
                return false;
            if (m_bytes[m_at] == ']') {
                ++m_at;
                return true;
            }
            if (!Value(depth + 1))
                return false;
        }
    }

    bool Dictionary(int depth)
    {
        m_at += 2;
        std::set<std::string> keys;
        for (;;) {
            SkipWhite();
            if (m_at >= m_bytes.size())
                return false;
            if (m_bytes[m_at] == '>')
                return Next(1) == '>' ? (m_at += 2, true) : false;
            if (m_bytes[m_at] != '/')
                return false;
            const size_t entry = m_at;
            ++m_at;
            const std::string key = Regular();
            if (!Value(depth + 1))
                return false;
            if (!keys.insert(key).second)
                std::fill(m_bytes.begin() + entry, m_bytes.begin() + m_at, ' ');
        }
    }

    std::vector<unsigned char>& m_bytes;
    size_t m_at;
};

// Offsets of the objects in use that the classic cross-reference table at the end of the file lists.
std::vector<size_t> ObjectOffsets(std::vector<unsigned char>& bytes)
{
    static const std::string keyword = "startxref";
    const auto from = bytes.size() > 1024 ? bytes.end() - 1024 : bytes.begin();
    const auto found = std::find_end(from, bytes.end(), keyword.begin(), keyword.end());
    if (found == bytes.end())
        return {};
    ObjectReader reader(bytes, static_cast<size_t>(found - bytes.begin()) + keyword.size());
    const std::string table = reader.Token();
    if (table.empty() || table.size() > 15)
        return {};
    const size_t tableAt = std::stoull(table);
    if (tableAt >= bytes.size())
        return {};
    ObjectReader entries(bytes, tableAt);
    if (entries.Token() != "xref")
        return {};
    std::vector<size_t> offsets;
    for (;;) {
        const std::string first = entries.Token();
        const std::string count = entries.Token();
        if (first.empty() || count.empty() || count.size() > 9 || first == "trailer")
            break;
        for (unsigned long k = std::stoul(count); k > 0; --k) {
            const std::string offset = entries.Token();
            entries.Token(); // generation
            const std::string use = entries.Token();
            if (offset.empty() || offset.size() > 15 || (use != "n" && use != "f"))
                return offsets;
            if (use == "n")
                offsets.push_back(std::stoull(offset));
        }
    }
    return offsets;
}

} // namespace

void BlankRepeatedDictionaryKeys(std::vector<unsigned char>& bytes)
{
    try {
        for (const size_t offset : ObjectOffsets(bytes)) {
            if (offset >= bytes.size())
                continue;
            // "n g obj" and the object's value; a stream's data follows the value and is not read.
            ObjectReader object(bytes, offset);
            object.Token();
            object.Token();
            if (object.Token() == "obj")
                object.Value();
        }
    } catch (const std::exception&) {
        // A number too long for its type, or no memory for the keys: the entries blanked so far were
        // repeated keys all the same, and the rest stays as cairo wrote it.
    }
}
