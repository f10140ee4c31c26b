#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <wx/filename.h>

namespace
{
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

wxString StringProperty(FcPattern* font, const char* property)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, property, 0, &value) != FcResultMatch || !value)
        return wxString();
    return wxString::FromUTF8(reinterpret_cast<const char*>(value));
}

// The full name where the font has one; otherwise family and style, the regular style left out.
wxString FaceKey(FcPattern* font)
{
    wxString key = StringProperty(font, FC_FULLNAME);
    if (key.empty()) {
        key = StringProperty(font, FC_FAMILY);
        const wxString style = StringProperty(font, FC_STYLE);
        if (!style.empty() && style != wxT("Regular") && style != wxT("Book") && style != wxT("Normal"))
            key += wxT(" ") + style;
    }
    return key.Trim(true);
}
} // namespace

std::map<wxString, wxString> GetInstalledFontFiles()
{
    std::map<wxString, wxString> fonts;
    if (!FcInit())
        return fonts;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> properties(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, static_cast<char*>(nullptr)));
    std::unique_ptr<FcFontSet, FontSetDeleter> list(FcFontList(nullptr, pattern.get(), properties.get()));
    if (!list)
        return fonts;
    for (int i = 0; i < list->nfont; ++i) {
        const wxString key = FaceKey(list->fonts[i]);
        const wxString file = StringProperty(list->fonts[i], FC_FILE);
        if (!key.empty() && !file.empty())
            fonts[key] = file;
    }
    return fonts;
}

namespace
{
// A pattern asking for the face name as its family, with fontconfig's configuration applied to it.
std::unique_ptr<FcPattern, PatternDeleter> SubstitutedPattern(const wxString& faceName)
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(static_cast<const char*>(faceName.utf8_str())));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    return pattern;
}

// The existing file of the font fontconfig matches for the substituted pattern, or empty.
wxString MatchedFile(FcPattern* pattern)
{
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, pattern, &result));
    if (!match || result != FcResultMatch)
        return wxString();
    const wxString file = StringProperty(match.get(), FC_FILE);
    return wxFileName::FileExists(file) ? file : wxString();
}

// True when the pattern still asks for the name before any other family (behind it come the families
// fontconfig adds as fallbacks, the generic ones among them).
bool AsksFirstForFamily(FcPattern* pattern, const wxString& faceName)
{
    FcChar8* first = nullptr;
    return FcPatternGetString(pattern, FC_FAMILY, 0, &first) == FcResultMatch && first &&
           FcStrCmpIgnoreCase(
               first, reinterpret_cast<const FcChar8*>(static_cast<const char*>(faceName.utf8_str()))) == 0;
}
} // namespace

wxString FindFontFile(const std::map<wxString, wxString>& fonts, const wxString& faceName)
{
    const auto found = fonts.find(faceName);
    if (found != fonts.end())
        return found->second;
    if (!FcInit())
        return wxString();
    return MatchedFile(SubstitutedPattern(faceName).get());
}

wxString GenericFamilyFontFile(const wxString& faceName)
{
    if (faceName.empty() || !FcInit())
        return wxString();
    // fontconfig's configuration replaces a generic family or an alias of one by the families it stands
    // for, while the name of a face, installed or not, stays first in line.
    std::unique_ptr<FcPattern, PatternDeleter> pattern = SubstitutedPattern(faceName);
    if (AsksFirstForFamily(pattern.get(), faceName))
        return wxString();
    return MatchedFile(pattern.get());
}
