#pragma once
// Unpacking a zip archive into a folder without letting any entry out of it.

#include <string>

namespace vydl {

// Unpacks every entry of the archive into folder and answers the number of files put in
// place. Raises std::runtime_error with the reason; an archive with an unsafe entry, an
// unreadable entry or no file at all changes no file.
int unpack(const std::string& zipFile, const std::string& folder);

}  // namespace vydl
