/*
 * Tests how SaveSettingsFile writes the layout globals to a flat XML document and how
 * LoadSettingsFile reads them back. A load must refuse unusable, out-of-range or hostile files
 * with a message naming the cause, and must leave every global as it was. Each fixture test starts
 * from the guard's start values in a fresh temporary folder and builds files by hand from the
 * elements Save writes for those values. It then compares snapshots of all the globals taken
 * before and after. Hostile files are loaded in a child process and must be refused within a
 * second. Save failures that depend on permission bits run through AsNormalUser, and the lambda
 * reports any problem as a non-empty string.
 */
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "panels/logic/SettingsFile.h"
#include "panels/logic/SettingsFileCheck.h"
#include "support/AsNormalUser.h"
#include "support/ChildRun.h"
#include "support/CommaLocale.h"
#include "support/FileSizeLimit.h"
#include "support/HostileLayouts.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

// Puts all fifteen setting globals, ExportFolder among them, into one tuple, so a single EXPECT_EQ
// shows whether a load wrote any of them, even one.
auto Snapshot()
{
    return std::make_tuple(nTotalRecords, bUseMetric, ExportFolder, dLabelWidth, dLabelHeight, dSheetWidth,
                           dSheetHeight, nLayoutColumn, nLayoutRow, dSheetLeftMargin, dSheetRightMargin,
                           dSheetTopMargin, dSheetBottomMargin, dSheetHorizontalSpace, dSheetVerticalSpace);
}

using Elements = std::vector<std::pair<std::string, std::string>>;

// The elements Save writes for the start values, as a base for hand-made files.
Elements StartElements()
{
    // The order here is the order WritesEverySettingInFileOrder requires of Save. Lengths carry
    // two decimals, so the sheet width 8.5 appears as "8.50", while counts and the unit flag are
    // whole numbers.
    return {{"UseMetric", "0"},       {"ExportFolder", ""},        {"TotalRecords", "12"},
            {"LabelWidth", "2.00"},   {"LabelHeight", "2.00"},     {"SheetWidth", "8.50"},
            {"SheetHeight", "11.00"}, {"LayoutColumns", "3"},      {"LayoutRows", "4"},
            {"LeftMargin", "1.00"},   {"RightMargin", "1.00"},     {"TopMargin", "1.00"},
            {"BottomMargin", "1.00"}, {"HorizontalSpace", "0.00"}, {"VerticalSpace", "0.00"}};
}

// Builds the text the way Save writes it: a declaration line, the root on its own line, one
// element per line indented four spaces, and a closing newline. Values are inserted unescaped, so
// callers can place markup, entities or CDATA inside an element, and the root can be renamed to
// make a wrongly rooted file.
std::string SettingsXml(const Elements& elements, const std::string& root = "QuillonSettings")
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">\n";
    for (const auto& [name, text] : elements)
        xml += "    <" + name + ">" + text + "</" + name + ">\n";
    return xml + "</" + root + ">\n";
}

// Takes the list by value and replaces the text of every element with that name, so StartElements
// stays untouched. A name not in the list adds nothing. Nesting two calls changes two elements, as
// in the 50000-columns case.
Elements With(Elements elements, const std::string& name, const std::string& text)
{
    for (auto& element : elements)
        if (element.first == name)
            element.second = text;
    return elements;
}

// Erase-remove drops every element of that name, for example to make a file without LayoutRows.
Elements Without(Elements elements, const std::string& name)
{
    elements.erase(
        std::remove_if(elements.begin(), elements.end(), [&](const auto& e) { return e.first == name; }),
        elements.end());
    return elements;
}

// Reserves the whole length first, because payloads here reach hundreds of thousands of pieces,
// such as 140000 copies of "<a>".
std::string Repeated(const std::string& text, size_t times)
{
    std::string result;
    result.reserve(text.size() * times);
    for (size_t k = 0; k < times; ++k)
        result += text;
    return result;
}

class SettingsFileTest : public ::testing::Test
{
  protected:
    // CreateTempFileName makes a file with a unique name. Removing it and making a directory under
    // that name gives each test its own empty folder.
    SettingsFileTest()
    {
        LayoutSettingsGuard::SetStartValues();
        m_folder = wxFileName::CreateTempFileName("settingstest");
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
        m_path = wxFileName(m_folder, SettingsFileName).GetFullPath();
    }
    // Recursive removal takes the settings file, links and test subfolders with the folder.
    ~SettingsFileTest() override { wxDir::Remove(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // Opening for writing truncates the file. The ASSERT inside this void helper returns only from
    // the helper, not from the test.
    void Write(const std::string& content)
    {
        wxFile file(m_path, wxFile::write);
        ASSERT_TRUE(file.Write(content.data(), content.size()));
    }
    // Reads the file as raw bytes, so comparisons with SettingsXml see every newline and space
    // exactly.
    std::string Read()
    {
        wxFile file(m_path);
        std::string content(file.Length(), '\0');
        file.Read(content.data(), content.size());
        return content;
    }
    // Requires the error text to be empty exactly when the save succeeds: every success comes
    // without a message, and every failure with one.
    bool Save()
    {
        wxString error;
        const bool ok = SaveSettingsFile(m_path, error);
        EXPECT_EQ(error.empty(), ok) << error;
        return ok;
    }
    bool Load(wxString& error) { return LoadSettingsFile(m_path, error); }

    LayoutSettingsGuard m_guard;
    wxString m_folder;
    wxString m_path;
};

// The saved text must match the start elements byte for byte. Reloading then resets ExportFolder
// from "elsewhere" to empty, so an empty element is read as an empty folder rather than skipped.
TEST_F(SettingsFileTest, WritesEverySettingInFileOrder)
{
    ASSERT_TRUE(Save());
    EXPECT_EQ(Read(), SettingsXml(StartElements()));

    ExportFolder = "elsewhere";
    wxString error;
    ASSERT_TRUE(Load(error)) << error;
    EXPECT_EQ(ExportFolder, "");
}

// 8.2677 is written as 8.27 and 0.004 as 0.00. Because the load parses "8.27", EXPECT_EQ can
// compare with the literal 8.27: both are the same nearest double.
TEST_F(SettingsFileTest, LengthsKeepTwoDecimals)
{
    dLabelWidth = 8.2677;
    dSheetHorizontalSpace = 0.004;
    ASSERT_TRUE(Save());
    const std::string xml = Read();
    EXPECT_NE(xml.find("<LabelWidth>8.27</LabelWidth>"), std::string::npos);
    EXPECT_NE(xml.find("<HorizontalSpace>0.00</HorizontalSpace>"), std::string::npos);
    LayoutSettingsGuard::SetStartValues();
    wxString error;
    ASSERT_TRUE(Load(error)) << error;
    EXPECT_EQ(dLabelWidth, 8.27);
}

// Runs once in inches and once in millimetres. In millimetres each length is scaled by 25.4, so
// 2.63 becomes 66.802, which the file keeps as 66.80.
TEST_F(SettingsFileTest, EverySettingSurvivesSaveAndOpen)
{
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        const double unit = metric ? 25.4 : 1.0;
        nTotalRecords = 1234;
        bUseMetric = metric;
        // The folder holds &, < and >, which the writer must escape, and non-ASCII UTF-8
        // characters, which must come back unchanged.
        ExportFolder = wxString::FromUTF8("/tmp/R&D <labels> \xC3\xA9t\xC3\xA9");
        dLabelWidth = 2.63 * unit;
        dLabelHeight = 1.25 * unit;
        dSheetWidth = 11.0 * unit;
        dSheetHeight = 8.5 * unit;
        nLayoutColumn = 4;
        nLayoutRow = 6;
        dSheetLeftMargin = 0.19 * unit;
        dSheetRightMargin = 0.21 * unit;
        dSheetTopMargin = 0.5 * unit;
        dSheetBottomMargin = 0.75 * unit;
        dSheetHorizontalSpace = 0.13 * unit;
        dSheetVerticalSpace = 0.06 * unit;
        // What two decimals keep of each length.
        for (double* length :
             {&dLabelWidth, &dLabelHeight, &dSheetWidth, &dSheetHeight, &dSheetLeftMargin, &dSheetRightMargin,
              &dSheetTopMargin, &dSheetBottomMargin, &dSheetHorizontalSpace, &dSheetVerticalSpace})
            *length = std::round(*length * 100.0) / 100.0;
        // Taken after rounding, so the snapshot holds the exact doubles the file can reproduce,
        // and EXPECT_EQ needs no tolerance.
        const auto saved = Snapshot();
        ASSERT_TRUE(Save());

        LayoutSettingsGuard::SetStartValues();
        wxString error;
        ASSERT_TRUE(Load(error)) << error;
        EXPECT_EQ(Snapshot(), saved);
    }
}

TEST_F(SettingsFileTest, UnusableFilesChangeNothing)
{
    // Each case pairs a fragment the error must contain with the file text. The first text is a
    // bare word and not XML at all. 3000000000 exceeds the int maximum 2147483647, and "1e999"
    // overflows a double. Hex, hex-float and trailing-unit forms are refused even where a C parser
    // would take a prefix of them.
    const std::pair<const char*, std::string> cases[] = {
        {"isn't valid XML", "QuillonSettings"},
        {"root element isn't QuillonSettings", SettingsXml(StartElements(), "OtherSettings")},
        {"no LayoutRows setting", SettingsXml(Without(StartElements(), "LayoutRows"))},
        {"no ExportFolder setting", SettingsXml(Without(StartElements(), "ExportFolder"))},
        {"LabelWidth setting in the settings file has the unusable value \"abc\"",
         SettingsXml(With(StartElements(), "LabelWidth", "abc"))},
        {"value \"cm\"", SettingsXml(With(StartElements(), "SheetWidth", "cm"))},
        {"value \"inf\"", SettingsXml(With(StartElements(), "SheetHeight", "inf"))},
        {"value \"nan\"", SettingsXml(With(StartElements(), "LeftMargin", "nan"))},
        {"value \"1e999\"", SettingsXml(With(StartElements(), "TopMargin", "1e999"))},
        {"value \"3000000000\"", SettingsXml(With(StartElements(), "TotalRecords", "3000000000"))},
        {"value \"\"", SettingsXml(With(StartElements(), "TotalRecords", ""))},
        {"value \"yes\"", SettingsXml(With(StartElements(), "UseMetric", "yes"))},
        // Numbers in plain decimal and whole, as the number fields take them
        {"TotalRecords setting in the settings file has the unusable value \"0x10\"",
         SettingsXml(With(StartElements(), "TotalRecords", "0x10"))},
        {"value \"12abc\"", SettingsXml(With(StartElements(), "TotalRecords", "12abc"))},
        {"value \"8.5cm\"", SettingsXml(With(StartElements(), "SheetWidth", "8.5cm"))},
        {"value \"0x1p3\"", SettingsXml(With(StartElements(), "LeftMargin", "0x1p3"))},
        // Values out of range
        {"TotalRecords setting in the settings file has the value \"-5\", out of range: the number of "
         "records is at least 1",
         SettingsXml(With(StartElements(), "TotalRecords", "-5"))},
        {"TotalRecords setting in the settings file has the value \"0\", out of range",
         SettingsXml(With(StartElements(), "TotalRecords", "0"))},
        {"LabelWidth setting in the settings file has the value \"-2\", out of range: a label or sheet "
         "size is above 0",
         SettingsXml(With(StartElements(), "LabelWidth", "-2"))},
        {"LabelHeight setting in the settings file has the value \"0\", out of range",
         SettingsXml(With(StartElements(), "LabelHeight", "0"))},
        {"SheetWidth setting in the settings file has the value \"-8.5\", out of range",
         SettingsXml(With(StartElements(), "SheetWidth", "-8.5"))},
        {"SheetHeight setting in the settings file has the value \"0.00\", out of range",
         SettingsXml(With(StartElements(), "SheetHeight", "0.00"))},
        {"LeftMargin setting in the settings file has the value \"-5\", out of range: a margin or gap is 0 "
         "or more",
         SettingsXml(With(StartElements(), "LeftMargin", "-5"))},
        {"BottomMargin setting in the settings file has the value \"-0.01\", out of range",
         SettingsXml(With(StartElements(), "BottomMargin", "-0.01"))},
        {"HorizontalSpace setting in the settings file has the value \"-1e300\", out of range",
         SettingsXml(With(StartElements(), "HorizontalSpace", "-1e300"))},
        {"VerticalSpace setting in the settings file has the value \"-0.5\", out of range",
         SettingsXml(With(StartElements(), "VerticalSpace", "-0.5"))},
        {"0 columns", SettingsXml(With(StartElements(), "LayoutColumns", "0"))},
        {"-3 rows", SettingsXml(With(StartElements(), "LayoutRows", "-3"))},
        {"50000 columns and 50000 rows",
         SettingsXml(With(With(StartElements(), "LayoutColumns", "50000"), "LayoutRows", "50000"))},
    };
    // Structured bindings take the expected fragment and the file text from each pair.
    for (const auto& [message, content] : cases) {
        SCOPED_TRACE(message);
        // Values no file of these could produce, so any write shows.
        nTotalRecords = 77;
        // Together with the other globals set around this line, these values differ from every
        // case's file, so any member a failed load wrote would break the snapshot comparison.
        bUseMetric = true;
        ExportFolder = "kept";
        dLabelWidth = 3.21;
        nLayoutColumn = 5;
        const auto before = Snapshot();
        Write(content);
        wxString error;
        EXPECT_FALSE(Load(error));
        // wxString::find returns wxNOT_FOUND when the fragment is absent, and the full error is
        // printed for diagnosis.
        EXPECT_NE(error.find(message), wxNOT_FOUND) << error;
        EXPECT_EQ(Snapshot(), before);
    }

    // With the file gone, the load must say the file can't be opened and still change nothing.
    wxRemoveFile(m_path);
    const auto before = Snapshot();
    wxString error;
    EXPECT_FALSE(Load(error));
    EXPECT_NE(error.find("can't be opened"), wxNOT_FOUND) << error;
    EXPECT_EQ(Snapshot(), before);
}

// Files that could take minutes to parse, crash the program or read other files are refused before the
// parser sees them, and change nothing: those under the size cap whose texts the parser would join piece
// by piece for seconds (a folder of 1,000,000 characters, 190,000 references in one value) among them.
// Each is loaded in a child process, within a second of its processor time: a few milliseconds when quiet.
TEST_F(SettingsFileTest, HostileFilesAreRefusedBeforeParsing)
{
    const wxString otherFile = m_folder + "/other.txt";
    {
        wxFile other(otherFile, wxFile::write);
        ASSERT_TRUE(other.Write(wxString("LEAKED")));
    }
    // Ten entities, each ten times the one before: a billion copies of the first if expanded.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE QuillonSettings [\n<!ENTITY e0 \"ha\">\n";
    for (int k = 1; k < 10; ++k)
        laughs += "<!ENTITY e" + std::to_string(k) + " \"" +
                  Repeated("&e" + std::to_string(k - 1) + ";", 10) + "\">\n";
    laughs += "]>\n";
    // Cuts the generated text from the root element on, dropping its XML declaration so a DOCTYPE
    // can sit between a new declaration and the root.
    const auto body = [](const std::string& folder) {
        const std::string xml = SettingsXml(With(StartElements(), "ExportFolder", folder));
        return xml.substr(xml.find("<QuillonSettings>"));
    };
    laughs += body("&e9;");
    // Declares an entity whose system identifier is the file URL of other.txt and uses it as the
    // export folder.
    const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE QuillonSettings [\n<!ENTITY other "
                                 "SYSTEM \"file://" +
                                 otherFile.ToStdString() + "\">\n]>\n" + body("&other;");
    // 140000 nested elements holding no settings. They must be refused with the same nesting
    // message as a value that contains one child element.
    const std::string deep =
        "<QuillonSettings>" + Repeated("<a>", 140000) + Repeated("</a>", 140000) + "</QuillonSettings>";
    // Fifty thousand attributes on the root: about half a megabyte, two levels deep.
    std::string attributeFlood = SettingsXml(StartElements());
    std::string attributes;
    for (int k = 0; k < 50000; ++k)
        attributes += " a" + std::to_string(k) + "=\"1\"";
    // 16 is the length of "<QuillonSettings", so the attributes go straight after the root's name.
    attributeFlood.insert(attributeFlood.find("<QuillonSettings") + 16, attributes);
    std::string settingAttribute = SettingsXml(StartElements());
    // 11 is the length of "<LabelWidth", so a single attribute lands on one setting element.
    settingAttribute.insert(settingAttribute.find("<LabelWidth") + 11, " unit=\"in\"");
    // References spread over elements the reader passes by, each text short.
    std::string spreadReferences = SettingsXml(StartElements());
    // 190 Note elements of 1000 references each, 190000 in all, no single text being long. The
    // refusal must name Note as the element holding the last counted reference.
    spreadReferences.insert(spreadReferences.find("</QuillonSettings>"),
                            Repeated("<Note>" + Repeated("&lt;", 1000) + "</Note>\n", 190));
    // Size, nesting, declarations, attributes, text length and reference count are each covered.
    // The NUL-laden case is built with an explicit length of 8, since a plain char pointer would
    // stop at the first NUL. The 1,000,000-character folder and the 900000-character CDATA both
    // fit under the size cap but exceed 4096 characters.
    const std::pair<const char*, std::string> cases[] = {
        {"is larger than 1 MiB",
         SettingsXml(With(StartElements(), "ExportFolder", std::string(LargestSettingsFile, 'x')))},
        {"nests its elements deeper than settings do", deep},
        {"nests its elements deeper than settings do",
         SettingsXml(With(StartElements(), "LabelWidth", "<b>2.00</b>"))},
        {"holds a document type declaration", laughs},
        {"holds a document type declaration", external},
        {"gives its elements attributes", attributeFlood},
        {"gives its elements attributes", settingAttribute},
        {"isn't valid XML", std::string("<\0Q\0u\0i\0", 8)},
        {"holds a text of more than 4096 characters in its ExportFolder element, longer than the longest "
         "path "
         "this system allows",
         SettingsXml(With(StartElements(), "ExportFolder", std::string(1000000, 'x')))},
        {"holds a text of more than 4096 characters in its ExportFolder element",
         SettingsXml(With(StartElements(), "ExportFolder", "<![CDATA[" + Repeated("x\n", 450000) + "]]>"))},
        {"holds more than 4096 references such as &amp;, more than settings ever need, the last of them in "
         "its "
         "ExportFolder element",
         SettingsXml(With(StartElements(), "ExportFolder", Repeated("&amp;", 190000)))},
        {"the last of them in its Note element", spreadReferences},
        {"holds a text of more than 64 characters in its LabelWidth element, far longer than a number",
         SettingsXml(With(StartElements(), "LabelWidth", "2." + std::string(100, '0')))},
    };
    // Each case resets two globals and writes the file before the child runs, so the child starts
    // from known values.
    for (const auto& [message, content] : cases) {
        SCOPED_TRACE(message);
        ExportFolder = "kept";
        nLayoutColumn = 2;
        Write(content);
        // Load runs in a child process, so a hang or crash fails only this case. The lambda sends
        // back text that starts with "refused" only when Load returned false, and it gains " and
        // changed" if the snapshot moved.
        const ChildRun run = RunInChild([this] {
            const auto before = Snapshot();
            wxString error;
            const bool loaded = Load(error);
            return std::string(loaded ? "loaded" : "refused") + (Snapshot() == before ? "" : " and changed") +
                   ": " + error.utf8_string();
        });
        // Prints each case's time for inspection, on top of the one-second limit checked below.
        std::printf("%s: %ld ms\n", message, run.milliseconds);
        ASSERT_TRUE(run.finished) << run.report;
        EXPECT_LT(run.milliseconds, 1000);
        // rfind with position 0 is a starts-with test. The report must begin with exactly
        // "refused: ", so a load that changed a global fails here.
        EXPECT_EQ(run.report.rfind("refused: ", 0), 0u) << run.report;
        EXPECT_NE(run.report.find(message), std::string::npos) << run.report;
        EXPECT_EQ(run.report.find("LEAKED"), std::string::npos);
    }

    // A file without end is no settings file, and reading it must not take forever.
    const ChildRun run = RunInChild([this] {
        const auto before = Snapshot();
        wxString error;
        // /dev/zero never ends. The load must return false with a non-empty error, leave the
        // snapshot as it was, and finish in the child within a second.
        const bool loaded = LoadSettingsFile("/dev/zero", error);
        return std::string(loaded || error.empty() || Snapshot() != before ? "not refused" : "refused");
    });
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.report, "refused");
    EXPECT_LT(run.milliseconds, 1000);
}

// Comments, CDATA, processing instructions and empty elements don't count as nesting; the XML
// declaration's version and encoding are no element's attributes, but anything after an element's name is.
TEST(SettingsFileCheckTest, CountsOnlyElementNestingAndRefusesAttributes)
{
    // Markup inside comments and CDATA and empty elements written <E/> or <F /> add no depth, and
    // blanks after a name or in an end tag are not attributes. A '>' inside a quoted value still
    // counts as an attribute, and so does xmlns. A third level, as in Q, L, b, is too deep.
    // Repeated siblings add no depth, and an unclosed element passes this check, leaving its
    // refusal to the parser.
    const std::pair<const char*, SettingsTextCheck> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<Q><!-- <a x=\"1\"><b><c> --><L><![CDATA[<a><b>]]></L><E/><F /></Q>",
         SettingsTextCheck::Usable},
        {"<Q\n><L\t>1</L ><b/></Q>", SettingsTextCheck::Usable},
        {"<Q><L a='>'><b/></L></Q>", SettingsTextCheck::HasAttributes},
        {"<Q><F x=\"<a>\"/></Q>", SettingsTextCheck::HasAttributes},
        {"<Q xmlns=\"urn:q\"><L>1</L></Q>", SettingsTextCheck::HasAttributes},
        {"<Q><L><b></b></L></Q>", SettingsTextCheck::TooDeep},
        {"<Q><L></L><L></L><L></L></Q>", SettingsTextCheck::Usable},
        {"<!DOCTYPE Q><Q/>", SettingsTextCheck::HasDeclaration},
        {"<Q><L>unclosed", SettingsTextCheck::Usable}, // the parser refuses it
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CheckSettingsText(text), expected) << text;
}

// Each hostile layout in a file is refused, naming its value, and nothing changes.
TEST_F(SettingsFileTest, LayoutsOutOfBoundsAreRefused)
{
    // HostileLayouts supplies each layout with a description and the text its refusal must
    // contain. SettingsFileOf turns the layout into a file.
    for (const HostileLayout& layout : HostileLayouts()) {
        SCOPED_TRACE(layout.what);
        LayoutSettingsGuard::SetStartValues();
        Write(SettingsFileOf(layout));
        const auto before = Snapshot();
        wxString error;
        EXPECT_FALSE(Load(error));
        EXPECT_NE(error.find(layout.says), wxNOT_FOUND) << error;
        EXPECT_EQ(Snapshot(), before);
    }
}

// Numbers are read as the number fields read them: whole, in plain decimal, blanks around them allowed.
TEST_F(SettingsFileTest, NumbersAreReadInPlainDecimal)
{
    // Exactly one of count and length points at the global the case checks; the other is null.
    struct Case {
        const char* element;
        const char* text;
        int* count;
        double* length;
        double expected;
    };
    // Blanks on either side and a leading plus are accepted, and the int maximum 2147483647 loads
    // while 3000000000 was refused above. "-0.00" loads as 0.
    const Case cases[] = {
        {"TotalRecords", " 7", &nTotalRecords, nullptr, 7},
        {"TotalRecords", "7 ", &nTotalRecords, nullptr, 7},
        {"TotalRecords", "2147483647", &nTotalRecords, nullptr, 2147483647},
        {"LayoutColumns", "+2", &nLayoutColumn, nullptr, 2},
        {"SheetWidth", " +9.25", nullptr, &dSheetWidth, 9.25},
        {"LabelWidth", "1.5", nullptr, &dLabelWidth, 1.5},
        {"LeftMargin", "0.5", nullptr, &dSheetLeftMargin, 0.5},
        {"HorizontalSpace", "-0.00", nullptr, &dSheetHorizontalSpace, 0}, // as older versions wrote 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.text);
        LayoutSettingsGuard::SetStartValues();
        Write(SettingsXml(With(StartElements(), c.element, c.text)));
        wxString error;
        ASSERT_TRUE(Load(error)) << error;
        if (c.count)
            EXPECT_EQ(*c.count, c.expected);
        else
            EXPECT_EQ(*c.length, c.expected);
    }
}

TEST_F(SettingsFileTest, ReadsOlderNamesFirstElementsAndAnyOrder)
{
    // Uses the older prefixed names, starting with the last setting, and writes the flag as
    // "true". nLayoutRow appears twice, and the first value, 10, is the one kept. The unknown
    // Comment element is passed over.
    const Elements older = {
        {"dSheetVerticalSpace", "0.5"}, {"bUseMetric", "true"},       {"ExportFolder", "out"},
        {"nTotalRecords", "30"},        {"dLabelWidth", "50.8"},      {"dLabelHeight", "25.4"},
        {"dSheetWidth", "215.9"},       {"dSheetHeight", "279.4"},    {"nLayoutColumn", "3"},
        {"nLayoutRow", "10"},           {"dSheetLeftMargin", "5"},    {"dSheetRightMargin", "5"},
        {"dSheetTopMargin", "12"},      {"dSheetBottomMargin", "12"}, {"dSheetHorizontalSpace", "3"},
        {"nLayoutRow", "99"},           {"Comment", "ignored"},
    };
    Write(SettingsXml(older));
    wxString error;
    ASSERT_TRUE(Load(error)) << error;
    EXPECT_TRUE(bUseMetric);
    EXPECT_EQ(ExportFolder, "out");
    EXPECT_EQ(nTotalRecords, 30);
    EXPECT_EQ(nLayoutRow, 10);
    EXPECT_EQ(dSheetWidth, 215.9);
    EXPECT_EQ(dSheetVerticalSpace, 0.5);

    // Save's own name wins over an older one.
    Elements both = StartElements();
    // The older nLayoutRow 7 comes before every other element, yet the load yields 4 from
    // LayoutRows, so the current name wins whatever the order.
    both.insert(both.begin(), {"nLayoutRow", "7"});
    Write(SettingsXml(both));
    ASSERT_TRUE(Load(error)) << error;
    EXPECT_EQ(nLayoutRow, 4);
}

TEST_F(SettingsFileTest, NumbersUseAPointUnderACommaLocale)
{
    bool saved = false;
    bool loaded = false;
    wxString error;
    {
        // Save and load both run while the comma-decimal locale is active. Their results are
        // checked after the block, once CommaLocale has gone out of scope.
        CommaLocale comma;
        ASSERT_TRUE(comma.Active()) << "the comma-decimal test locale could not be made";
        dLabelWidth = 2.5;
        saved = Save();
        LayoutSettingsGuard::SetStartValues();
        loaded = Load(error);
    }
    ASSERT_TRUE(saved && loaded) << error;
    EXPECT_NE(Read().find("<LabelWidth>2.50</LabelWidth>"), std::string::npos);
    EXPECT_EQ(dLabelWidth, 2.5);
}

TEST_F(SettingsFileTest, SaveIntoAMissingFolderFailsWithAMessage)
{
    wxString error;
    // The parent folder doesn't exist, so the write fails and the message must say the settings
    // couldn't be written.
    EXPECT_FALSE(SaveSettingsFile(wxFileName(m_folder + "/missing", SettingsFileName).GetFullPath(), error));
    EXPECT_NE(error.find("couldn't be written"), wxNOT_FOUND) << error;
}

// A settings file its user made read-only is kept as it was, and the message says why.
TEST_F(SettingsFileTest, SaveOverAReadOnlyFileKeepsItAndSaysSo)
{
    const std::filesystem::path folder = std::filesystem::path(m_folder.ToStdString()) / "user";
    std::filesystem::create_directory(folder);
    m_path = wxString::FromUTF8((folder / "settings.xml").string());
    const std::string found = AsNormalUser(folder, [this]() -> std::string {
        wxString error;
        if (!SaveSettingsFile(m_path, error))
            return "the first save failed: " + error.ToStdString();
        ::chmod(m_path.fn_str(), 0444);
        const std::string before = Read();
        // Changes a length, so a save that replaced the file would leave different contents.
        dLabelWidth += 1.0;
        if (SaveSettingsFile(m_path, error))
            return "a read-only settings file was replaced";
        // The message must match exactly: the file's name, the read-only cause and the remedy.
        if (error != "Cannot write the file '" + m_path +
                         "': it is read-only. Allow writing it, or choose another name.")
            return "message: " + error.ToStdString();
        return Read() == before ? std::string() : "the file changed";
    });
    EXPECT_EQ(found, "");
}

// A save that cannot write names the file once, the cause and what to do about that cause, as the exports
// do: a file over the size limit the program runs under, a folder its user may only read, a folder the user
// may not enter, a named pipe where the file would be.
TEST_F(SettingsFileTest, SaveThatCannotWriteNamesTheCause)
{
    const std::filesystem::path folder = std::filesystem::path(m_folder.ToStdString()) / "user";
    std::filesystem::create_directory(folder);
    const std::string found = AsNormalUser(folder, [&folder]() -> std::string {
        struct Case {
            const char* folder;
            mode_t mode;
            // The size limit is in bytes, and a limit of 1 makes writing the settings exceed it.
            size_t fileSizeLimit; // 0: none
            bool pipe;            // a named pipe at the settings file's name
            const char* cause;
        };
        for (const Case c :
             {Case{"too large", 0755, 1, false,
                   "File too large for the size limit the program runs under (ulimit -f). Start the program "
                   "under a higher limit."},
              Case{"read-only", 0555, 0, false, "Permission denied. Choose a folder you can write to."},
              Case{"no permission", 0, 0, false, "Permission denied. Choose a folder you can write to."},
              Case{"pipe", 0755, 0, true, "it is not a regular file. Choose another name."}}) {
            const std::filesystem::path inner = folder / c.folder;
            std::filesystem::create_directory(inner);
            // The pipe is made before chmod, while the folder can still be written.
            if (c.pipe && ::mkfifo((inner / "settings.xml").c_str(), 0600) != 0)
                return std::string("no named pipe could be made");
            ::chmod(inner.c_str(), c.mode);
            const wxString path = wxString::FromUTF8((inner / "settings.xml").string());
            wxString error;
            bool saved = false;
            {
                // The size limit is optional, hence the pointer. It lives only for this save and
                // is lifted when the braces close, before the next case.
                std::unique_ptr<FileSizeLimit> full;
                if (c.fileSizeLimit)
                    full = std::make_unique<FileSizeLimit>(c.fileSizeLimit);
                saved = SaveSettingsFile(path, error);
            }
            // The message must name the file once, after the common prefix, and end with the
            // case's cause and remedy.
            const wxString expected = wxT("The settings couldn't be written. Cannot write the file '") +
                                      path + wxT("': ") + c.cause;
            if (saved || error != expected)
                return std::string(c.folder) + ": " + error.ToStdString();
        }
        return std::string();
    });
    EXPECT_EQ(found, "");
}

// Saving again keeps what the user set up: a settings file readable by its owner alone stays so, and a
// settings file that is a link to a file kept elsewhere stays a link, the file it leads to written.
TEST_F(SettingsFileTest, SaveKeepsThePermissionsAndTheLink)
{
    const wxString kept = m_folder + "/kept.xml";
    // Writes old content, moves it to kept.xml with owner-only mode 0600, then puts a relative
    // link to kept.xml at the settings name.
    Write("old");
    ASSERT_TRUE(wxRenameFile(m_path, kept));
    ASSERT_EQ(::chmod(kept.fn_str(), 0600), 0);
    ASSERT_EQ(::symlink("kept.xml", m_path.fn_str()), 0);

    ASSERT_TRUE(Save());
    struct stat status;
    // lstat looks at the link itself, so it must still be a link after the save.
    ASSERT_EQ(::lstat(m_path.fn_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat(kept.fn_str(), &status), 0);
    // The mask 07777 keeps the permission, set-id and sticky bits, which must still read 0600 on
    // the file the link leads to.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Reading through the link shows that the save wrote the start values into kept.xml.
    EXPECT_EQ(Read(), SettingsXml(StartElements()));
}

} // namespace
