#include "core/vlkFileError.h"

#include <cerrno>
#include <cstring>

#include "core/vlkTranslate.h"

namespace quelvor {

namespace fs = std::filesystem;

// The reasons a user meets most, from the catalogue (the C library speaks
// the environment's language, not the one chosen in the program); the same
// English words as the C library's.
std::string ErrnoText(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return TranslateText(N_("Permission denied"));
    case EISDIR: return TranslateText(N_("Is a directory"));
    case ENOENT: return TranslateText(N_("No such file or directory"));
    case ENOSPC: return TranslateText(N_("No space left on device"));
    case EROFS: return TranslateText(N_("Read-only file system"));
    case ENOTDIR: return TranslateText(N_("Not a directory"));
#ifdef EDQUOT
    case EDQUOT: return TranslateText(N_("Disk quota exceeded"));
#endif
    default: return std::strerror(error);
  }
}

fs::path PathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// '/' separates folders on every platform.
std::string Utf8FromPath(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace quelvor
