/*
 * Routes GLib's structured log through one writer that, while a ToolkitMessages object is active,
 * keeps errors, criticals and warnings in it as "domain: message" strings and passes everything
 * else to GLib's default writer. Only the most recently built object receives, and destroying any
 * object stops the keeping.
 */
#include "support/ToolkitMessages.h"

#include <cstring>
#include <glib.h>

namespace
{
ToolkitMessages* active = nullptr;
} // namespace

struct ToolkitMessageSink {
    static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        constexpr int kept = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING;
        if (!active || !(level & kept))
            return g_log_writer_default(level, fields, count, data);
        std::string domain, message;
        for (gsize k = 0; k < count; ++k) {
            // A length of -1 marks a nul-terminated string; fields with any other length are
            // skipped.
            if (fields[k].length >= 0)
                continue; // not a text
            if (std::strcmp(fields[k].key, "GLIB_DOMAIN") == 0)
                domain = static_cast<const char*>(fields[k].value);
            else if (std::strcmp(fields[k].key, "MESSAGE") == 0)
                message = static_cast<const char*>(fields[k].value);
        }
        // A missing field leaves its part empty, giving for example ": text".
        active->m_messages.push_back(domain + ": " + message);
        return G_LOG_WRITER_HANDLED;
    }
};

ToolkitMessages::ToolkitMessages()
{
    // GLib takes one writer for the life of the process; it passes everything on while none is kept.
    static const bool installed = [] {
        g_log_set_writer_func(&ToolkitMessageSink::Write, nullptr, nullptr);
        return true;
    }();
    (void)installed;
    active = this;
}

ToolkitMessages::~ToolkitMessages()
{
    active = nullptr;
}
