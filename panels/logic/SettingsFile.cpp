#include "panels/logic/SettingsFile.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "objects/LayoutSettings.h"
#include "panels/logic/LayoutFields.h"
#include "panels/logic/LayoutValues.h"
#include "panels/logic/SettingsFileCheck.h"
#include "platform/NumberText.h"
#include "platform/SafeFileWrite.h"

const wchar_t* const SettingsFileName = L"quillonsettings.xml";

namespace
{

const wchar_t* const RootName = L"QuillonSettings";

// Element names: what Save writes, and the name older files used for the same setting.
struct SettingName {
    const wchar_t* name;
    const wchar_t* olderName;
};
constexpr SettingName UseMetricName{L"UseMetric", L"bUseMetric"};
constexpr SettingName ExportFolderName{L"ExportFolder", L"ExportFolder"};
// The elements of the LayoutFields, in their order.
constexpr std::array<SettingName, LayoutFieldCount> FieldNames{{
    {L"TotalRecords", L"nTotalRecords"},
    {L"LabelWidth", L"dLabelWidth"},
    {L"LabelHeight", L"dLabelHeight"},
    {L"SheetWidth", L"dSheetWidth"},
    {L"SheetHeight", L"dSheetHeight"},
    {L"LayoutColumns", L"nLayoutColumn"},
    {L"LayoutRows", L"nLayoutRow"},
    {L"LeftMargin", L"dSheetLeftMargin"},
    {L"RightMargin", L"dSheetRightMargin"},
    {L"TopMargin", L"dSheetTopMargin"},
    {L"BottomMargin", L"dSheetBottomMargin"},
    {L"HorizontalSpace", L"dSheetHorizontalSpace"},
    {L"VerticalSpace", L"dSheetVerticalSpace"},
}};

bool ParseFlag(const wxString& text, bool& value)
{
    if (text == "1" || text == "true")
        value = true;
    else if (text == "0" || text == "false")
        value = false;
    else
        return false;
    return true;
}

// What a number read from the file must be, as the settings dialog takes it (LayoutFields), in the
// words of the file's message.
struct Range {
    FieldRule rule;
    const wchar_t* says;
};
constexpr Range RecordCount{FieldRule::AtLeastOne, L"the number of records is at least 1"};
constexpr Range Size{FieldRule::AboveZero, L"a label or sheet size is above 0"};
constexpr Range Spacing{FieldRule::NotNegative, L"a margin or gap is 0 or more"};

// The range a field's value is held to as it is read; none for columns and rows, which are checked
// together once all is read (their product too).
const Range* RangeOf(const LayoutField& field)
{
    switch (field.rule) {
    case FieldRule::AboveZero:
        return &Size;
    case FieldRule::NotNegative:
        return &Spacing;
    case FieldRule::AtLeastOne:
        break;
    }
    return field.member.count == &LayoutValues::nTotalRecords ? &RecordCount : nullptr;
}

// Reads the elements of one settings document; the first missing or unusable setting wins. A value
// out of its range is kept apart, so that a value out of the layout's bounds is named first.
// Numbers are read as the program's number fields read them, in plain decimal and whole ("0x10" or
// "12abc" are refused, not read as 0 or 12).
class SettingsReader
{
  public:
    explicit SettingsReader(const wxXmlNode* root) : m_root(root) {}

    const wxString& Error() const { return m_error; }
    const wxString& RangeError() const { return m_rangeError; }

    // The LayoutFields entry of the index, into values.
    void Field(int index, LayoutValues& values)
    {
        const LayoutField& field = LayoutFields[index];
        if (field.member.length)
            Read(FieldNames[index], values.*field.member.length, ParseWholeLength, RangeOf(field));
        else
            Read(FieldNames[index], values.*field.member.count, ParseWholeCount, RangeOf(field));
    }
    void Flag(const SettingName& name, bool& value) { Read(name, value, ParseFlag, nullptr); }
    void Text(const SettingName& name, wxString& value)
    {
        const wxXmlNode* element = Find(name);
        if (element)
            value = element->GetNodeContent();
    }

  private:
    // The first element of the name, else the first of the older name.
    const wxXmlNode* Find(const SettingName& name)
    {
        for (const wchar_t* wanted : {name.name, name.olderName})
            for (const wxXmlNode* child = m_root->GetChildren(); child; child = child->GetNext())
                if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == wanted)
                    return child;
        if (m_error.empty())
            m_error = wxString::Format(
                "The settings file has no %s setting. Nothing was changed; save the settings again to "
                "replace the file.",
                name.name);
        return nullptr;
    }

    template <typename T, typename Parse>
    void Read(const SettingName& name, T& value, Parse parse, const Range* range)
    {
        const wxXmlNode* element = Find(name);
        if (!element || !m_error.empty())
            return;
        const wxString text = element->GetNodeContent();
        if (!parse(text, value))
            m_error = wxString::Format(
                "The %s setting in the settings file has the unusable value \"%s\". Nothing was changed; "
                "correct the value or save the settings again.",
                name.name, text);
        else if (range && !RuleHolds(range->rule, value) && m_rangeError.empty())
            m_rangeError = wxString::Format(
                "The %s setting in the settings file has the value \"%s\", out of range: %s. Nothing was "
                "changed; correct the value or save the settings again.",
                name.name, text, range->says);
    }

    const wxXmlNode* m_root;
    wxString m_error;
    wxString m_rangeError;
};

// Reads the numbers into s and the folder into folder; all fifteen must be present and usable.
bool ReadSettings(const wxXmlNode* root, LayoutValues& s, wxString& folder, wxString& error)
{
    SettingsReader reader(root);
    // The record count (the first field), the unit and the folder, then the other fields: the first
    // fault in this order is the one named.
    reader.Field(0, s);
    reader.Flag(UseMetricName, s.bUseMetric);
    reader.Text(ExportFolderName, folder);
    for (int field = 1; field < LayoutFieldCount; ++field)
        reader.Field(field, s);
    if (!reader.Error().empty()) {
        error = reader.Error();
        return false;
    }
    // Printing and the exports divide by columns x rows.
    if (!CountsUsable(s.nLayoutColumn, s.nLayoutRow)) {
        error =
            wxString::Format("The settings file gives %d columns and %d rows; both must be at least 1 and "
                             "their product at most %d. Nothing was changed; correct them or save the "
                             "settings again.",
                             s.nLayoutColumn, s.nLayoutRow, INT_MAX);
        return false;
    }
    const wxString problem = LayoutBoundsProblemOf(s);
    if (!problem.empty()) {
        error = wxString::Format("The settings file can't be used. %s Nothing was changed; correct the value "
                                 "or save the settings again.",
                                 problem);
        return false;
    }
    error = reader.RangeError();
    return error.empty();
}

// The elements whose text is a number or the unit flag, under both their names.
std::vector<std::string> NumberElementNames()
{
    std::vector<std::string> names;
    for (const wchar_t* name : {UseMetricName.name, UseMetricName.olderName})
        names.push_back(wxString(name).utf8_string());
    for (const SettingName& setting : FieldNames)
        for (const wchar_t* name : {setting.name, setting.olderName})
            names.push_back(wxString(name).utf8_string());
    return names;
}

// Where a fault of a text lies, for a message: "in its ExportFolder element".
wxString InElement(const std::string& element)
{
    return element.empty() ? wxString(wxT("outside its elements"))
                           : wxString::Format(wxT("in its %s element"), wxString::FromUTF8(element));
}

// The checks that come before the parser; the first one failed names the file's fault in error.
bool CheckSettingsFileText(const wxString& path, const std::string& bytes, wxString& error)
{
    wxString fault;
    if (bytes.size() > LargestSettingsFile) {
        fault = wxT("is larger than 1 MiB, far more than settings take");
    } else {
        std::string element;
        switch (CheckSettingsText(bytes, NumberElementNames(), &element)) {
        case SettingsTextCheck::Usable:
            return true;
        case SettingsTextCheck::TooDeep:
            fault = wxT("nests its elements deeper than settings do");
            break;
        case SettingsTextCheck::HasDeclaration:
            fault = wxT("holds a document type declaration, which settings never have");
            break;
        case SettingsTextCheck::HasAttributes:
            fault = wxT("gives its elements attributes, which settings never have");
            break;
        case SettingsTextCheck::NotText:
            fault = wxT("isn't valid XML");
            break;
        case SettingsTextCheck::TextTooLong:
            fault =
                wxString::Format(wxT("holds a text of more than %d characters %s, longer than the longest "
                                     "path this system allows"),
                                 static_cast<int>(LongestSettingText), InElement(element));
            break;
        case SettingsTextCheck::NumberTooLong:
            fault =
                wxString::Format(wxT("holds a text of more than %d characters %s, far longer than a number"),
                                 static_cast<int>(LongestNumberText), InElement(element));
            break;
        case SettingsTextCheck::TooManyReferences:
            fault = wxString::Format(wxT("holds more than %d references such as &amp;, more than settings "
                                         "ever need, the last of them %s"),
                                     static_cast<int>(MostSettingReferences), InElement(element));
            break;
        }
    }
    error = wxString::Format("The settings file \"%s\" %s. Nothing was changed; save the settings again to "
                             "replace it.",
                             path, fault);
    return false;
}

// Lengths as the file keeps them: to two decimals.
LayoutValues AsWritten(LayoutValues values)
{
    for (const LayoutField& field : LayoutFields)
        if (field.member.length)
            ParseWholeLength(LengthText(values.*field.member.length), values.*field.member.length);
    return values;
}

// The label sizes cut down to the hundredths the file keeps. A label is at least a millimetre, so it
// stays above 0.
LayoutValues LabelsCutToHundredths(LayoutValues values)
{
    // The small allowance keeps a size already in hundredths (2.1 held as 2.0999...) as it is.
    values.dLabelWidth = std::floor(values.dLabelWidth * 100 + 1e-6) / 100;
    values.dLabelHeight = std::floor(values.dLabelHeight * 100 + 1e-6) / 100;
    return values;
}

// Whether a and b are written alike.
bool SameTexts(const LayoutValues& a, const LayoutValues& b)
{
    for (const LayoutField& field : LayoutFields) {
        const double x = GetMember(a, field.member);
        const double y = GetMember(b, field.member);
        if (field.member.length ? LengthText(x) != LengthText(y) : x != y)
            return false;
    }
    return true;
}

// What Save writes. Opening a file puts its values through the sheet rule, which derives the gaps (and
// the margins of labels it centres) from lengths the file keeps to two decimals, and a gap derived from
// the full lengths can round to another hundredth than the one derived from the rounded ones (3.18
// against 3.19 mm). So a layout the rule has settled is written as the rule settles the lengths as
// written, and a file opened and saved again is written unchanged. A layout not yet settled (a value
// typed into the sheet panel, which its Confirm applies) is written as it stands.
LayoutValues ValuesToWrite()
{
    const LayoutValues current = ReadLayoutSettings();
    if (!SameTexts(RepairedLayout(current), current))
        return current;
    // The gaps follow from the other lengths. At 0 they let the rule keep the margins as written, unless
    // those no longer leave room for the labels.
    LayoutValues settled = current;
    settled.dSheetHorizontalSpace = settled.dSheetVerticalSpace = 0.0;
    LayoutValues written = RepairedLayout(AsWritten(settled));
    // Labels that fill their sheet exactly can overflow it once their sizes are rounded up to the
    // hundredth (53 mm is 2.0866 in, written 2.09): cut down instead, they keep every column and row.
    if (written.nLayoutColumn != current.nLayoutColumn || written.nLayoutRow != current.nLayoutRow)
        written = RepairedLayout(AsWritten(LabelsCutToHundredths(settled)));
    // What opening the file gives back, until that is the file itself: a pass or two.
    for (int pass = 0; pass < 4; ++pass) {
        const LayoutValues reopened = RepairedLayout(AsWritten(written));
        if (SameTexts(reopened, written))
            break;
        written = reopened;
    }
    return written;
}

} // namespace

void AddSettingElement(wxXmlNode* root, const wxString& name, const wxString& value)
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), value));
    root->AddChild(element);
}

bool SaveSettingsFile(const wxString& path, wxString& error, wxString* warning)
{
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, RootName);
    wxXmlDocument document;
    document.SetRoot(root);
    const LayoutValues v = ValuesToWrite();
    AddSettingElement(root, UseMetricName.name, v.bUseMetric ? "1" : "0");
    AddSettingElement(root, ExportFolderName.name, ExportFolder);
    for (int field = 0; field < LayoutFieldCount; ++field) {
        const LayoutMember& member = LayoutFields[field].member;
        AddSettingElement(root, FieldNames[field].name,
                          member.length ? LengthText(v.*member.length) : CountText(v.*member.count));
    }
    document.SetFileEncoding("UTF-8");

    // The message below replaces wxWidgets' own. The safe writer keeps a failed write from destroying the
    // settings already in the file, keeps the file's permissions (a private settings file stays private)
    // and writes through a symbolic link to the file it leads to.
    wxLogNull quiet;
    wxMemoryOutputStream out;
    wxString writeError;
    if (document.Save(out, 4) && WriteFileSafely(path, out.GetOutputStreamBuffer()->GetBufferStart(),
                                                 out.GetLength(), &writeError, warning))
        return true;
    // A settings file its user made read-only is kept, and the message says why.
    if (writeError == ReadOnlyFileMessage(path)) {
        error = writeError;
        return false;
    }
    // The writer's message names the file, the cause and what to do about it, as the exports show it.
    if (writeError.empty())
        writeError = CannotWriteMessage(path, wxT("The settings could not be put into XML."));
    error = wxT("The settings couldn't be written. ") + writeError;
    return false;
}

bool LoadSettingsFile(const wxString& path, wxString& error)
{
    wxLogNull quiet; // the messages below replace wxWidgets' own
    if (!wxFileName::IsFileReadable(path)) {
        error =
            wxString::Format("The settings file \"%s\" can't be opened. Save the settings first, or check "
                             "that the file exists and may be read.",
                             path);
        return false;
    }
    std::string bytes;
    if (!ReadSettingsBytes(path, bytes)) {
        error = wxString::Format("The settings file \"%s\" can't be read. Check that it may be read, or save "
                                 "the settings again.",
                                 path);
        return false;
    }
    if (!CheckSettingsFileText(path, bytes, error))
        return false;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxXmlDocument document;
    if (!document.Load(in, "UTF-8")) {
        error = wxString::Format("The settings file \"%s\" isn't valid XML. Nothing was changed; save the "
                                 "settings again to replace it.",
                                 path);
        return false;
    }
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != RootName) {
        error = wxString::Format("The file \"%s\" doesn't hold Quillon settings (its root element isn't %s). "
                                 "Nothing was changed; save the settings again to replace it.",
                                 path, RootName);
        return false;
    }

    LayoutValues s;
    wxString folder;
    if (!ReadSettings(root, s, folder, error))
        return false;
    StoreLayoutSettings(s);
    ExportFolder = folder;
    return true;
}
