/*
 * Routes every message box, file chooser and folder chooser through a replaceable handler. Each
 * has one function-local static std::function, and while it is non-empty it answers in place of
 * the wxWidgets dialog, which is then never shown and gets no parent. Each setter swaps in a new
 * handler and returns the old one, so a test can install its own and put the previous one back
 * afterwards.
 */
#include "platform/Prompts.h"

#include <utility>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace
{
MessageHandler& CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

FileChoiceHandler& CurrentFileHandler()
{
    static FileChoiceHandler handler;
    return handler;
}

FolderChoiceHandler& CurrentFolderHandler()
{
    static FolderChoiceHandler handler;
    return handler;
}
} // namespace

int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    if (CurrentHandler())
        return CurrentHandler()(message, caption, style);
    return wxMessageBox(message, caption, style, parent);
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

const long OpenExistingFileStyle = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
const long SaveFileStyle = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;

wxString ChooseFile(const wxString& message, const wxString& defaultDir, const wxString& defaultFile,
                    const wxString& wildcard, long style, wxWindow* parent)
{
    if (CurrentFileHandler())
        return CurrentFileHandler()(message, defaultDir, defaultFile, wildcard, style);
    wxFileDialog dialog(parent, message, defaultDir, defaultFile, wildcard, style);
    // Any result but wxID_OK, such as Cancel, gives an empty string.
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

wxString ChooseFolder(const wxString& message, const wxString& defaultPath, wxWindow* parent)
{
    if (CurrentFolderHandler())
        return CurrentFolderHandler()(message, defaultPath);
    wxDirDialog dialog(parent, message, defaultPath, wxDD_DEFAULT_STYLE);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

FileChoiceHandler SetFileChoiceHandler(FileChoiceHandler handler)
{
    return std::exchange(CurrentFileHandler(), std::move(handler));
}

FolderChoiceHandler SetFolderChoiceHandler(FolderChoiceHandler handler)
{
    return std::exchange(CurrentFolderHandler(), std::move(handler));
}
