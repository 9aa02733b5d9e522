#pragma once
// What every reader and writer of files shares below them: the error they
// throw, the system's reasons as messages name them, and paths as UTF-8.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelvor {

// Failure to read or write a file; the message names the file and the cause.
class EvlkFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by the readers when nothing is at the name (or a link there leads to nothing).
class EvlkNoSuchFile : public EvlkFileError {
 public:
  using EvlkFileError::EvlkFileError;
};

// Thrown by the readers for a pipe, a socket or a device at the name.
class EvlkNotAFile : public EvlkFileError {
 public:
  using EvlkFileError::EvlkFileError;
};

// The cause of a failed file call (an errno value) as messages name it, in
// the program's language.
std::string ErrnoText(int error);

// Paths are UTF-8 strings inside; the file system may want another encoding
// (UTF-16 on Windows). Folders come back separated by '/'.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace quelvor
