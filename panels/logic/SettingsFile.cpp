#include "panels/logic/SettingsFile.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include "objects/LayoutSettings.h"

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
constexpr SettingName TotalRecordsName{L"TotalRecords", L"nTotalRecords"};
constexpr SettingName LabelWidthName{L"LabelWidth", L"dLabelWidth"};
constexpr SettingName LabelHeightName{L"LabelHeight", L"dLabelHeight"};
constexpr SettingName SheetWidthName{L"SheetWidth", L"dSheetWidth"};
constexpr SettingName SheetHeightName{L"SheetHeight", L"dSheetHeight"};
constexpr SettingName ColumnsName{L"LayoutColumns", L"nLayoutColumn"};
constexpr SettingName RowsName{L"LayoutRows", L"nLayoutRow"};
constexpr SettingName LeftMarginName{L"LeftMargin", L"dSheetLeftMargin"};
constexpr SettingName RightMarginName{L"RightMargin", L"dSheetRightMargin"};
constexpr SettingName TopMarginName{L"TopMargin", L"dSheetTopMargin"};
constexpr SettingName BottomMarginName{L"BottomMargin", L"dSheetBottomMargin"};
constexpr SettingName HorizontalSpaceName{L"HorizontalSpace", L"dSheetHorizontalSpace"};
constexpr SettingName VerticalSpaceName{L"VerticalSpace", L"dSheetVerticalSpace"};

// The fifteen settings as read from a file, applied together once all are usable.
struct Settings {
    int totalRecords;
    bool useMetric;
    wxString exportFolder;
    double labelWidth, labelHeight, sheetWidth, sheetHeight;
    int columns, rows;
    double left, right, top, bottom, horizontal, vertical;
};

wxString CountText(int value)
{
    return wxString(std::to_string(value));
}

// "%.2f" without the process locale's decimal comma.
wxString LengthText(double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return wxString(text, result.ptr - text);
}

// Skips leading white space and a plus sign that comes before a digit or point, as strtod does.
const char* NumberStart(const char* text)
{
    while (*text && std::strchr(" \t\n\v\f\r", *text))
        ++text;
    if (*text == '+' && (std::isdigit(static_cast<unsigned char>(text[1])) || text[1] == '.'))
        ++text;
    return text;
}

// A base-10 integer at the start of the text; characters after it are ignored.
bool ParseCount(const wxString& text, int& value)
{
    const std::string utf8 = text.utf8_string();
    const char* start = NumberStart(utf8.c_str());
    long long number = 0;
    const auto result = std::from_chars(start, utf8.c_str() + utf8.size(), number);
    if (result.ec != std::errc() || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// A finite decimal number at the start of the text, always with a point; characters after it are ignored.
bool ParseLength(const wxString& text, double& value)
{
    const std::string utf8 = text.utf8_string();
    const char* start = NumberStart(utf8.c_str());
    double number = 0.0;
    const auto result = std::from_chars(start, utf8.c_str() + utf8.size(), number);
    if (result.ec != std::errc() || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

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

// Reads the elements of one settings document; the first error found wins.
class SettingsReader
{
  public:
    explicit SettingsReader(const wxXmlNode* root) : m_root(root) {}

    const wxString& Error() const { return m_error; }

    void Count(const SettingName& name, int& value) { Read(name, value, ParseCount); }
    void Length(const SettingName& name, double& value) { Read(name, value, ParseLength); }
    void Flag(const SettingName& name, bool& value) { Read(name, value, ParseFlag); }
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

    template <typename T, typename Parse> void Read(const SettingName& name, T& value, Parse parse)
    {
        const wxXmlNode* element = Find(name);
        if (!element)
            return;
        const wxString text = element->GetNodeContent();
        if (!parse(text, value) && m_error.empty())
            m_error = wxString::Format(
                "The %s setting in the settings file has the unusable value \"%s\". Nothing was changed; "
                "correct the value or save the settings again.",
                name.name, text);
    }

    const wxXmlNode* m_root;
    wxString m_error;
};

bool ReadSettings(const wxXmlNode* root, Settings& s, wxString& error)
{
    SettingsReader reader(root);
    reader.Count(TotalRecordsName, s.totalRecords);
    reader.Flag(UseMetricName, s.useMetric);
    reader.Text(ExportFolderName, s.exportFolder);
    reader.Length(LabelWidthName, s.labelWidth);
    reader.Length(LabelHeightName, s.labelHeight);
    reader.Length(SheetWidthName, s.sheetWidth);
    reader.Length(SheetHeightName, s.sheetHeight);
    reader.Count(ColumnsName, s.columns);
    reader.Count(RowsName, s.rows);
    reader.Length(LeftMarginName, s.left);
    reader.Length(RightMarginName, s.right);
    reader.Length(TopMarginName, s.top);
    reader.Length(BottomMarginName, s.bottom);
    reader.Length(HorizontalSpaceName, s.horizontal);
    reader.Length(VerticalSpaceName, s.vertical);
    if (!reader.Error().empty()) {
        error = reader.Error();
        return false;
    }
    // Printing and the exports divide by columns x rows.
    if (s.columns < 1 || s.rows < 1 || static_cast<long long>(s.columns) * s.rows > INT_MAX) {
        error =
            wxString::Format("The settings file gives %d columns and %d rows; both must be at least 1 and "
                             "their product at most %d. Nothing was changed; correct them or save the "
                             "settings again.",
                             s.columns, s.rows, INT_MAX);
        return false;
    }
    return true;
}

} // namespace

void AddSettingElement(wxXmlNode* root, const wxString& name, const wxString& value)
{
    wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), value));
    root->AddChild(element);
}

bool SaveSettingsFile(const wxString& path, wxString& error)
{
    wxXmlNode* root = new wxXmlNode(wxXML_ELEMENT_NODE, RootName);
    wxXmlDocument document;
    document.SetRoot(root);
    AddSettingElement(root, UseMetricName.name, bUseMetric ? "1" : "0");
    AddSettingElement(root, ExportFolderName.name, ExportFolder);
    AddSettingElement(root, TotalRecordsName.name, CountText(nTotalRecords));
    AddSettingElement(root, LabelWidthName.name, LengthText(dLabelWidth));
    AddSettingElement(root, LabelHeightName.name, LengthText(dLabelHeight));
    AddSettingElement(root, SheetWidthName.name, LengthText(dSheetWidth));
    AddSettingElement(root, SheetHeightName.name, LengthText(dSheetHeight));
    AddSettingElement(root, ColumnsName.name, CountText(nLayoutColumn));
    AddSettingElement(root, RowsName.name, CountText(nLayoutRow));
    AddSettingElement(root, LeftMarginName.name, LengthText(dSheetLeftMargin));
    AddSettingElement(root, RightMarginName.name, LengthText(dSheetRightMargin));
    AddSettingElement(root, TopMarginName.name, LengthText(dSheetTopMargin));
    AddSettingElement(root, BottomMarginName.name, LengthText(dSheetBottomMargin));
    AddSettingElement(root, HorizontalSpaceName.name, LengthText(dSheetHorizontalSpace));
    AddSettingElement(root, VerticalSpaceName.name, LengthText(dSheetVerticalSpace));
    document.SetFileEncoding("UTF-8");

    // The message below replaces wxWidgets' own; a temporary file keeps a failed write from
    // destroying the settings already in the file.
    wxLogNull quiet;
    wxTempFileOutputStream out(path);
    if (out.IsOk() && document.Save(out, 4) && out.Commit())
        return true;
    out.Discard();
    error = wxString::Format("The settings couldn't be written to \"%s\". Choose a folder you can write to "
                             "and check that the disk isn't full.",
                             path);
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
    wxXmlDocument document;
    if (!document.Load(path, "UTF-8")) {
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

    Settings s{};
    if (!ReadSettings(root, s, error))
        return false;

    nTotalRecords = s.totalRecords;
    bUseMetric = s.useMetric;
    ExportFolder = s.exportFolder;
    dLabelWidth = s.labelWidth;
    dLabelHeight = s.labelHeight;
    dSheetWidth = s.sheetWidth;
    dSheetHeight = s.sheetHeight;
    nLayoutColumn = s.columns;
    nLayoutRow = s.rows;
    dSheetLeftMargin = s.left;
    dSheetRightMargin = s.right;
    dSheetTopMargin = s.top;
    dSheetBottomMargin = s.bottom;
    dSheetHorizontalSpace = s.horizontal;
    dSheetVerticalSpace = s.vertical;
    return true;
}
