#pragma once

// GTK's and GLib's warnings and criticals, kept while a ToolkitMessages lives instead of printed: what
// the toolkit says of the way the program uses its widgets.

#include <string>
#include <vector>

class ToolkitMessages
{
  public:
    ToolkitMessages();
    ~ToolkitMessages();
    ToolkitMessages(const ToolkitMessages&) = delete;
    ToolkitMessages& operator=(const ToolkitMessages&) = delete;

    // "Gtk: gtk_widget_set_allocation: assertion ... failed", one for each message.
    const std::vector<std::string>& Messages() const { return m_messages; }

  private:
    friend struct ToolkitMessageSink;
    std::vector<std::string> m_messages;
};
