#pragma once

#include <functional>
#include <wx/string.h>

class wxWindow;

// Every message box of the program goes through ShowMessage, so that tests can answer it. Returns the
// code of the button pressed (wxOK, wxYES, wxNO, wxCANCEL), as wxMessageBox does.
int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent = nullptr);

// Replaces the message box by the handler and returns the handler it replaces; an empty handler
// restores the real message box.
using MessageHandler = std::function<int(const wxString& message, const wxString& caption, long style)>;
MessageHandler SetMessageHandler(MessageHandler handler);

// The file and folder choosers go the same way. Each returns the chosen path, or an empty text when
// the user cancels. style takes wxFileDialog's flags (wxFD_OPEN, wxFD_SAVE, wxFD_OVERWRITE_PROMPT...).
// The styles of the two usual choices, for callers below the window layer that do not include the file
// dialog: a file that must exist, to open, and a file to save as, asking before one is replaced.
extern const long OpenExistingFileStyle;
extern const long SaveFileStyle;
wxString ChooseFile(const wxString& message, const wxString& defaultDir, const wxString& defaultFile,
                    const wxString& wildcard, long style, wxWindow* parent = nullptr);
wxString ChooseFolder(const wxString& message, const wxString& defaultPath, wxWindow* parent = nullptr);

using FileChoiceHandler =
    std::function<wxString(const wxString& message, const wxString& defaultDir, const wxString& defaultFile,
                           const wxString& wildcard, long style)>;
FileChoiceHandler SetFileChoiceHandler(FileChoiceHandler handler);

using FolderChoiceHandler = std::function<wxString(const wxString& message, const wxString& defaultPath)>;
FolderChoiceHandler SetFolderChoiceHandler(FolderChoiceHandler handler);
