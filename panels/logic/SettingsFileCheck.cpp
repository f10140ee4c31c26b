#include "panels/logic/SettingsFileCheck.h"

#include <algorithm>

#include <wx/ffile.h>

namespace
{

bool StartsAt(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Position just past the first `end` at or after `from`, or npos.
size_t PastNext(const std::string& text, size_t from, const char* end)
{
    const size_t at = text.find(end, from);
    return at == std::string::npos ? at : at + std::char_traits<char>::length(end);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the start tag opened at `from` up to its '>': sets `end` to the position of that '>' (npos when
// the text ends first) and `empty` when it closes itself. True when the tag holds its name alone, false
// when anything follows the name: an attribute, or something the parser would refuse anyway.
bool NameOnlyTag(const std::string& text, size_t from, size_t& end, bool& empty)
{
    size_t at = from;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '/' && text[at] != '>')
        ++at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    empty = at < text.size() && text[at] == '/';
    if (empty)
        ++at;
    end = at < text.size() ? at : std::string::npos;
    return at >= text.size() || text[at] == '>';
}

} // namespace

SettingsTextCheck CheckSettingsText(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return SettingsTextCheck::NotText;
    int depth = 0;
    size_t at = 0;
    while ((at = bytes.find('<', at)) != std::string::npos) {
        if (StartsAt(bytes, at, "<!--")) {
            at = PastNext(bytes, at + 4, "-->");
        } else if (StartsAt(bytes, at, "<![CDATA[")) {
            at = PastNext(bytes, at + 9, "]]>");
        } else if (StartsAt(bytes, at, "<!")) {
            return SettingsTextCheck::HasDeclaration;
        } else if (StartsAt(bytes, at, "<?")) {
            at = PastNext(bytes, at + 2, "?>");
        } else if (StartsAt(bytes, at, "</")) {
            depth = std::max(depth - 1, 0);
            at = PastNext(bytes, at + 2, ">");
        } else {
            size_t end = 0;
            bool empty = false;
            if (!NameOnlyTag(bytes, at + 1, end, empty))
                return SettingsTextCheck::HasAttributes;
            if (end == std::string::npos)
                break;
            if (!empty && ++depth > DeepestSettingsNesting)
                return SettingsTextCheck::TooDeep;
            at = end + 1;
        }
        if (at == std::string::npos)
            break;
    }
    return SettingsTextCheck::Usable;
}

bool ReadSettingsBytes(const wxString& path, std::string& bytes)
{
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened())
        return false;
    bytes.assign(LargestSettingsFile + 1, '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const size_t read = file.Read(&bytes[filled], bytes.size() - filled);
        if (read == 0)
            break;
        filled += read;
    }
    const bool failed = file.Error();
    bytes.resize(filled);
    return !failed;
}
