/*
 * Asks fontconfig for the font file of a face at the given weight and slant, then opens that file
 * with FreeType to read its underline and strike-out lines, scaled to ems. Anything the font does
 * not give keeps the value from CommonLines. Each call creates and frees its own fontconfig
 * patterns and FreeType library, so calls share no FreeType state.
 */
#include "platform/FontLineMetrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <string>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace
{

constexpr FontLineMetrics CommonLines{0.1, 0.05, -0.25, 0.05};

// The file and the face's index in it that fontconfig matches for the family, weight and slant.
bool MatchFontFile(const wxString& face, bool bold, bool italic, std::string* file, int* index)
{
    if (face.empty() || !FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(static_cast<const char*>(face.utf8_str())));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Configuration substitution and then default substitution complete the pattern before
    // FcFontMatch, as fontconfig's matching expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The match is a separate pattern, freed further down; the request is no longer needed once
    // matching is done.
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8* path = nullptr;
    if (match && result == FcResultMatch && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        path) {
        *file = reinterpret_cast<const char*>(path);
        // When no index is given, the file's first face, 0, is used.
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
        found = true;
    }
    if (match)
        FcPatternDestroy(match);
    return found;
}

// The lines the font file gives, the common ones where it gives none.
FontLineMetrics ReadLineMetrics(const std::string& file, int index)
{
    FontLineMetrics lines = CommonLines;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return lines;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) == 0) {
        const double em = face->units_per_EM;
        // A bitmap face, or one with 0 units per em, keeps the common values, which also avoids
        // dividing by 0.
        if (FT_IS_SCALABLE(face) && em > 0) {
            if (face->underline_thickness > 0) {
                // FreeType gives the centre of the underline above the baseline.
                lines.underlineCentre = -face->underline_position / em;
                lines.underlineThickness = face->underline_thickness / em;
            }
            // With no usable OS/2 values, the strike-through is as thick as the underline, the
            // font's or the common one, and keeps its common centre.
            lines.strikeThickness = lines.underlineThickness;
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
                // The OS/2 table gives the top of the stroke above the baseline.
                lines.strikeThickness = os2->yStrikeoutSize / em;
                // Example: a position of 300 and a size of 50 in 1000 units per em put the centre
                // 275 units up, giving -0.275.
                lines.strikeCentre = -(os2->yStrikeoutPosition - os2->yStrikeoutSize / 2.0) / em;
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return lines;
}

} // namespace

FontLineMetrics LineMetricsOfFace(const wxString& face, bool bold, bool italic)
{
    std::string file;
    int index = 0;
    // When no file matches, all four lines take the common values.
    return MatchFontFile(face, bold, italic, &file, &index) ? ReadLineMetrics(file, index) : CommonLines;
}
