// The table's pattern pictures: decoded once, scaled once per size, and the failures to load them.

#include "render/TablePatterns.h"

#include <map>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <wx/log.h>
#include <wx/thread.h>

#include "objects/InterfaceImages.h"
#include "objects/StatusLine.h"
#include "objects/pictures/KeptPictures.h"
#include "platform/FileStamp.h"
#include "platform/Prompts.h"

namespace
{
std::mutex promptMutex;
TablePrompt installedPrompt;
wxString lastMessage; // the last failure reported, so a repainting canvas does not repeat it

void ReportTableFailure(const wxString& message)
{
    TablePrompt prompt;
    {
        std::lock_guard<std::mutex> lock(promptMutex);
        if (message == lastMessage)
            return;
        lastMessage = message;
        prompt = installedPrompt;
    }
    if (prompt)
        prompt(message);
    else if (wxThread::IsMain())
        ShowMessage(message, wxT("Message"), wxOK | wxCENTRE);
    else
        ShowStatusText(message);
}

void PatternLoaded()
{
    std::lock_guard<std::mutex> lock(promptMutex);
    lastMessage.clear();
}

// What is kept of one pattern file: the stamp it had when it was decoded, the picture (null when it could
// not be decoded) and the sizes made of it, by width and height.
struct PatternFile {
    FileStamp stamp;
    std::string key;
    std::shared_ptr<const wxImage> decoded;
    std::map<std::pair<int, int>, std::shared_ptr<const wxImage>> sizes;
};

// A table draws its bands at one or two thicknesses a device; past this many sizes of one file (zooming
// through many scales) the file's sizes start afresh.
constexpr size_t MaxSizesPerFile = 32;

std::mutex patternMutex;

std::map<wxString, PatternFile>& PatternFiles()
{
    static std::map<wxString, PatternFile> files;
    return files;
}

// Where the pattern file is read (InterfaceFilePath), found once for each working folder: finding it
// costs a table on the canvas more than drawing its lines. `again` finds it anew, for a file that is not
// where it was found.
wxString PatternFilePath(const wxString& relativePath, bool again)
{
    static std::mutex pathMutex;
    static std::string foundIn; // the working folder the paths were found from
    static std::map<wxString, wxString> found;
    char folder[4096];
    const bool known = getcwd(folder, sizeof folder) != nullptr;
    std::lock_guard<std::mutex> lock(pathMutex);
    if (!known || foundIn != folder) {
        found.clear();
        foundIn = known ? folder : "";
    }
    const auto path = found.find(relativePath);
    if (known && path != found.end() && !again)
        return path->second;
    return found[relativePath] = InterfaceFilePath(relativePath);
}

// The file's entry, decoded again when the file changed since. The caller holds patternMutex.
PatternFile& DecodedFile(const wxString& path, const FileStamp& stamp)
{
    PatternFile& file = PatternFiles()[path];
    if (file.key.empty() || file.stamp != stamp) {
        file = PatternFile{stamp, PictureFileKey(path, stamp), nullptr, {}};
        auto image = std::make_shared<wxImage>();
        wxLogNull quiet;
        if (image->LoadFile(path, wxBITMAP_TYPE_PNG))
            file.decoded = std::move(image);
    }
    return file;
}
} // namespace

void InstallTablePrompt(TablePrompt prompt)
{
    std::lock_guard<std::mutex> lock(promptMutex);
    installedPrompt = std::move(prompt);
    lastMessage.clear();
}

ScaledPattern LoadScaledImage(const wxString& relativePath, double height, int factor)
{
    wxString path = PatternFilePath(relativePath, false);
    FileStamp stamp;
    if (!ReadFileStamp(path, &stamp) && !ReadFileStamp(path = PatternFilePath(relativePath, true), &stamp)) {
        ReportTableFailure(wxString::Format(wxT("Image file does not exist at path: %s"), path));
        return ScaledPattern();
    }
    ScaledPattern scaled;
    wxString failure = wxT("Failed to load image.");
    {
        std::lock_guard<std::mutex> lock(patternMutex);
        PatternFile& file = DecodedFile(path, stamp);
        if (file.decoded) {
            const wxImage& picture = *file.decoded;
            // Sizes below one pixel cannot be made either, so they count as an invalid height too.
            const double scaledHeight = factor * height;
            const int h = static_cast<int>(scaledHeight);
            const int w = picture.GetHeight() > 0
                              ? static_cast<int>(picture.GetWidth() * scaledHeight / picture.GetHeight())
                              : 0;
            failure = wxT("Invalid height specified for scaling.");
            if (height > 0 && h >= 1 && w >= 1) {
                const std::pair<int, int> size(w, h);
                auto kept = file.sizes.find(size);
                if (kept == file.sizes.end()) {
                    if (file.sizes.size() >= MaxSizesPerFile)
                        file.sizes.clear();
                    kept = file.sizes
                               .emplace(size, std::make_shared<const wxImage>(
                                                  picture.Scale(w, h, wxIMAGE_QUALITY_HIGH)))
                               .first;
                }
                scaled.image = kept->second;
                scaled.key = file.key + ' ' + std::to_string(w) + 'x' + std::to_string(h);
            }
        }
    }
    if (scaled.image)
        PatternLoaded();
    else
        ReportTableFailure(failure);
    return scaled;
}
