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

// Position of the '>' that closes the tag opened at `from`, skipping quoted attribute values, or npos.
size_t TagEnd(const std::string& text, size_t from)
{
    char quote = 0;
    for (size_t at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return std::string::npos;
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
            const size_t end = TagEnd(bytes, at + 1);
            if (end == std::string::npos)
                break;
            if (bytes[end - 1] != '/' && ++depth > DeepestSettingsNesting)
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
