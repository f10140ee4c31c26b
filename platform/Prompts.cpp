#include "platform/Prompts.h"

#include <utility>
#include <wx/msgdlg.h>

namespace
{
MessageHandler& CurrentHandler()
{
    static MessageHandler handler;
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
