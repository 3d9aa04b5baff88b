#pragma once

#include <string>

// Replaces the file at `strPath` with `strContent` whole or not at all: the text goes to a new
// file beside it, is flushed to the disk, and only then renamed over the path, so a reader
// sees the old file or the new one, never a part. Returns empty on success, else what failed
// (naming the path); the scratch file is then removed and the path left as it was.
std::string writeFileAtomically(const std::string& strPath, const std::string& strContent);
