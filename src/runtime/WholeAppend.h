#pragma once

#include <string>

// Appends a text to a file as one whole, or not at all: the failure of any step (open, write,
// flush to the disk, close) is found when it happens, and a text that went only in part is cut
// off again, so that a full disk never leaves half a line in a file that others read line by
// line. With bStartAnew the file is emptied first (created when missing in either case).
//
// Returns an empty text on success, else what failed and why ("write: No space left on
// device"). Pure of any state of its own; safe from any thread for different files.
std::string appendWholeText(const std::string& strPath, const std::string& strText,
                            bool bStartAnew = false);
