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

// Reads the start tag opened at `from` up to its '>': sets `nameEnd` to the position just past its name,
// `end` to the position of that '>' (npos when the text ends first) and `empty` when it closes itself.
// True when the tag holds its name alone, false when anything follows the name: an attribute, or
// something the parser would refuse anyway.
bool NameOnlyTag(const std::string& text, size_t from, size_t& nameEnd, size_t& end, bool& empty)
{
    size_t at = from;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '/' && text[at] != '>')
        ++at;
    nameEnd = at;
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    empty = at < text.size() && text[at] == '/';
    if (empty)
        ++at;
    end = at < text.size() ? at : std::string::npos;
    return at >= text.size() || text[at] == '>';
}

// Bytes of an element's name kept for a message: more than any setting's name.
constexpr size_t KeptNameBytes = 64;

// Characters of the text bytes[from, to), each reference (from '&' to its ';') counted as the one
// character it stands for; adds the references to `references`.
size_t TextCharacters(const std::string& bytes, size_t from, size_t to, size_t& references)
{
    const char* const end = bytes.data() + to;
    size_t characters = to - from;
    for (const char* amp = std::find(bytes.data() + from, end, '&'); amp != end;
         amp = std::find(amp + 1, end, '&')) {
        ++references;
        const char* const semicolon = std::find(amp + 1, end, ';');
        if (semicolon == end)
            break; // no reference: the parser refuses it
        characters -= static_cast<size_t>(semicolon - amp);
        amp = semicolon;
    }
    return characters;
}

} // namespace

SettingsTextCheck CheckSettingsText(const std::string& bytes, const std::vector<std::string>& numberElements,
                                    std::string* element)
{
    if (bytes.find('\0') != std::string::npos)
        return SettingsTextCheck::NotText;
    std::string open[DeepestSettingsNesting]; // the names of the open elements, the root first
    int depth = 0;
    size_t text = 0; // characters of the text since the last element tag
    size_t references = 0;
    bool number = false; // the open element holds a number or a flag
    // The fault, if any, once the text has grown by characters.
    const auto grown = [&](size_t characters) {
        text += characters;
        if (references > MostSettingReferences)
            return SettingsTextCheck::TooManyReferences;
        if (number)
            return text > LongestNumberText ? SettingsTextCheck::NumberTooLong : SettingsTextCheck::Usable;
        return text > LongestSettingText ? SettingsTextCheck::TextTooLong : SettingsTextCheck::Usable;
    };
    const auto inText = [&](SettingsTextCheck fault) {
        if (element)
            *element = depth > 0 ? open[depth - 1] : std::string();
        return fault;
    };
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t tag = std::min(bytes.find('<', at), bytes.size());
        const SettingsTextCheck fault = grown(TextCharacters(bytes, at, tag, references));
        if (fault != SettingsTextCheck::Usable)
            return inText(fault);
        at = tag;
        if (at == bytes.size())
            break;
        if (StartsAt(bytes, at, "<!--")) {
            at = PastNext(bytes, at + 4, "-->");
        } else if (StartsAt(bytes, at, "<![CDATA[")) {
            const size_t end = std::min(bytes.find("]]>", at + 9), bytes.size());
            const SettingsTextCheck cdataFault = grown(end - (at + 9));
            if (cdataFault != SettingsTextCheck::Usable)
                return inText(cdataFault);
            at = PastNext(bytes, at + 9, "]]>");
        } else if (StartsAt(bytes, at, "<!")) {
            return SettingsTextCheck::HasDeclaration;
        } else if (StartsAt(bytes, at, "<?")) {
            at = PastNext(bytes, at + 2, "?>");
        } else if (StartsAt(bytes, at, "</")) {
            depth = std::max(depth - 1, 0);
            text = 0;
            number = false;
            at = PastNext(bytes, at + 2, ">");
        } else {
            size_t nameEnd = 0;
            size_t end = 0;
            bool empty = false;
            if (!NameOnlyTag(bytes, at + 1, nameEnd, end, empty))
                return SettingsTextCheck::HasAttributes;
            if (end == std::string::npos)
                break;
            text = 0;
            if (!empty) {
                if (++depth > DeepestSettingsNesting)
                    return SettingsTextCheck::TooDeep;
                open[depth - 1] = bytes.substr(at + 1, std::min(nameEnd - (at + 1), KeptNameBytes));
                number = depth == DeepestSettingsNesting &&
                         std::find(numberElements.begin(), numberElements.end(), open[depth - 1]) !=
                             numberElements.end();
            }
            at = end + 1;
        }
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
