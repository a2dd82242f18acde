#pragma once
// File helpers for state that must survive a crash: a file is replaced as a whole or not at all.

#include <string>
#include <string_view>
#include <sys/types.h>

namespace omb {

// Writes `data` to a temporary file in the same folder, fsyncs it, renames it over `path` and
// fsyncs the folder, so after a crash at any moment `path` holds either the old or the new
// content. The parent folder is created (mode 0700) when missing. On failure the old file is left
// untouched, the temporary file is removed and `error` says what went wrong.
bool WriteFileAtomically(const std::string& path, std::string_view data, mode_t mode, std::string& error);

enum class ReadStatus { Ok, Missing, Failed };

// Reads a whole file into `out`.
ReadStatus ReadWholeFile(const std::string& path, std::string& out, std::string& error);

// Reads everything from an open descriptor into `out`.
bool ReadAll(int fd, std::string& out, std::string& error);

// errno as text, with the call that failed: "open: Permission denied".
std::string ErrnoText(std::string_view call);

}  // namespace omb
