#pragma once
// How this program writes scenario data files, CSV exports and the settings, so a save never
// destroys the user's previous copy (PDF reports go through QSaveFile in print/qt, which follows
// links, keeps the mode and falls back to writing in place the same way):
//
// - The new bytes go into a temporary file with a unique name, created exclusively beside the
//   target; it is flushed to the disk and then renamed over the target, and the folder is
//   synced. A failure at any step removes the temporary file and leaves the old file as it was.
// - A symbolic link is followed: its target gets the data and the link stays a link.
// - The target keeps its permission bits, and its owner and group where they may be set.
// - A target the user may not write is refused ("Permission denied") and left untouched, even
//   where the folder would allow the rename.
// - A writable file in a folder where no new file can be created is written in place instead.
//
// Failures come back as a message that names the file (or the folder that refused a new file)
// and the system's reason.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korva {

struct FileWriteResult {
    std::string error; // empty when the file was written
    bool ok() const { return error.empty(); }
};

FileWriteResult WriteFileSafely(const std::string& path, std::span<const std::uint8_t> bytes);
FileWriteResult WriteFileSafely(const std::string& path, std::string_view bytes);

} // namespace korva
