#pragma once

// For tests of the interface pictures: runs a test in a chosen working folder (by default the
// repository, whose image folder holds the program's pictures) with a private temporary folder, so a
// check for left-over temporary files sees only that test's files. Both are restored afterwards.

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

class ImageFolders
{
  public:
    // The repository is found from the build's settings, not from __FILE__, which is relative to the build
    // folder when ccache shares its cache between checkouts (its base_dir).
    ImageFolders() : m_oldDirectory(wxGetCwd())
    {
        wxSetWorkingDirectory(wxString::FromUTF8(QUILLON_SOURCE_DIR));
        m_hadTemp = wxGetEnv(wxT("TMPDIR"), &m_oldTemp);
        m_temp = wxFileName::CreateTempFileName(wxT("imagetest"));
        wxRemoveFile(m_temp);
        wxMkdir(m_temp);
        wxSetEnv(wxT("TMPDIR"), m_temp);
    }
    ~ImageFolders()
    {
        wxSetWorkingDirectory(m_oldDirectory);
        if (m_hadTemp)
            wxSetEnv(wxT("TMPDIR"), m_oldTemp);
        else
            wxUnsetEnv(wxT("TMPDIR"));
        wxFileName::Rmdir(m_temp, wxPATH_RMDIR_RECURSIVE);
    }
    ImageFolders(const ImageFolders&) = delete;
    ImageFolders& operator=(const ImageFolders&) = delete;

    const wxString& Temp() const { return m_temp; }
    // Files in the private temporary folder whose names start with "pdfimg".
    size_t TemporaryPictures() const
    {
        wxArrayString files;
        return wxDir::GetAllFiles(m_temp, &files, wxT("pdfimg*"), wxDIR_FILES);
    }

  private:
    wxString m_oldDirectory, m_oldTemp, m_temp;
    bool m_hadTemp;
};
