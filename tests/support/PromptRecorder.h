#pragma once

// Answers the program's message boxes and file and folder choosers for a test and records what they
// were asked; the real prompts come back when it goes.

#include <vector>

#include "platform/Prompts.h"

class PromptRecorder
{
  public:
    struct FileRequest {
        wxString message, defaultDir, defaultFile, wildcard;
        long style;
    };
    struct Message {
        wxString message, caption;
        long style;
    };

    PromptRecorder()
    {
        m_messages = SetMessageHandler([this](const wxString& message, const wxString& caption, long style) {
            messages.push_back({message, caption, style});
            return wxOK;
        });
        m_files = SetFileChoiceHandler([this](const wxString& message, const wxString& dir,
                                              const wxString& file, const wxString& wildcard, long style) {
            fileRequests.push_back({message, dir, file, wildcard, style});
            return fileAnswer;
        });
        m_folders = SetFolderChoiceHandler([this](const wxString& message, const wxString& path) {
            folderRequests.push_back({message, path, wxString(), wxString(), 0});
            return folderAnswer;
        });
    }
    ~PromptRecorder()
    {
        SetMessageHandler(m_messages);
        SetFileChoiceHandler(m_files);
        SetFolderChoiceHandler(m_folders);
    }
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    wxString fileAnswer;   // the chosen file; empty: the chooser is cancelled
    wxString folderAnswer; // the chosen folder; empty: cancelled
    std::vector<FileRequest> fileRequests;
    std::vector<FileRequest> folderRequests; // message and starting folder (in defaultDir)
    std::vector<Message> messages;

  private:
    MessageHandler m_messages;
    FileChoiceHandler m_files;
    FolderChoiceHandler m_folders;
};
