#pragma once

#include <cstddef>
#include <string>

// What WriteInPlace returns, as the failure, for a file of several names (hard links) in a shared folder.
constexpr int LinkedInSharedFolder = -3;

// What became of a file written in place.
struct InPlaceOutcome {
    // 0 when the new contents are whole and synced, else the error number of the cause, or
    // LinkedInSharedFolder.
    int failure = 0;
    // The failure came once new bytes could have gone over the old ones.
    bool overwritten = false;
    // After such a failure, why the old contents could not be put back; 0 when they were.
    int putBackFailure = 0;
    // Why the copy of the old contents could not be removed; 0 when it is gone.
    int copyLeftFailure = 0;
    // Where the copy is, when it is left (a put-back or a removal failed).
    std::string copy;
    // Where the copy could be made neither beside the file (its folder takes no new file) nor in the
    // temporary folder: that folder as the user set it, and failure is its cause; ForeignLink or
    // ForeignFolder for refused, a link or folder another user made in a shared folder on the way to it.
    std::string temporaryFolder;
    std::string refused;
};

// Writes the contents over the file at name in the open folder, which stays the same file, with its owner,
// group, mode, access control list, extended attributes and links: where a new file renamed into place
// cannot keep them. A file of several names in a shared folder is not written (LinkedInSharedFolder): any
// user may have linked it there to a file of the saver's. The old contents are first copied aside whole and
// synced, through a small buffer whatever the file's size (so is a put-back, from the copy): beside the file,
// under a temporary name, where its folder takes a new file and is not append-only, else in the user's
// temporary folder (TMPDIR, else /tmp, opened with OpenFolder); no copy, no write. The copy is marked as
// such, with the extended attribute user.quillon.original holding the file's path (its folder's path as the
// system has it, and name). The set-user-ID, set-group-ID and sticky bits are cleared before the first new
// byte. The new contents then go over the old ones, the file is cut to their length and synced; on any
// failure there (a full disk, a quota, a file system without space taken ahead) the old contents and mode are
// put back. The copy is then removed: a put-back that fails leaves it, and so does a kill at any moment from
// the copy's completion to its removal, before the first new byte and after the last too: no later save
// could tell whether the kill tore the file. Once the file is written, the temporary files and partial
// copies that killed saves left in the copy's folder are removed (RemoveLeftovers).
InPlaceOutcome WriteInPlace(int folder, const std::string& name, const char* data, std::size_t size);
