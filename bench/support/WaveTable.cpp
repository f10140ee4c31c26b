/*
 * Builds an outline table for the benchmarks. While a TablePatternFolder lives, the working folder
 * is the source tree and pattern failures go into one file-level string that a mutex guards.
 */
#include "WaveTable.h"

#include <mutex>
#include <wx/filefn.h>

#include "render/TableDraw.h"

namespace
{
std::mutex failureMutex;
wxString failure;
} // namespace

std::unique_ptr<CTable> OutlineTable(double labelWidth, double labelHeight, double inset)
{
    auto table = MakeDefaultTable();
    const double left = inset, top = inset, right = labelWidth - inset, bottom = labelHeight - inset;
    // The top and bottom edges go to m_lines2 and the right and left edges to m_lines1, running
    // clockwise from the top-left corner.
    table->m_lines2.push_back(std::make_unique<CLine>(LabelPoint(left, top), LabelPoint(right, top)));
    table->m_lines1.push_back(std::make_unique<CLine>(LabelPoint(right, top), LabelPoint(right, bottom)));
    table->m_lines2.push_back(std::make_unique<CLine>(LabelPoint(right, bottom), LabelPoint(left, bottom)));
    table->m_lines1.push_back(std::make_unique<CLine>(LabelPoint(left, bottom), LabelPoint(left, top)));
    return table;
}

TablePatternFolder::TablePatternFolder() : m_oldFolder(wxGetCwd())
{
    wxSetWorkingDirectory(wxString::FromUTF8(QUILLON_SOURCE_DIR));
    // The prompt and Failure share the string under the mutex; a later failure overwrites an
    // earlier one.
    InstallTablePrompt([](const wxString& message) {
        std::lock_guard<std::mutex> lock(failureMutex);
        failure = message;
    });
}

TablePatternFolder::~TablePatternFolder()
{
    // Teardown reverses construction: the prompt is removed first, then the folder is restored.
    InstallTablePrompt(nullptr);
    wxSetWorkingDirectory(m_oldFolder);
}

wxString TablePatternFolder::Failure() const
{
    std::lock_guard<std::mutex> lock(failureMutex);
    return failure;
}
