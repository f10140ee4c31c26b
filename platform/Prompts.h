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
