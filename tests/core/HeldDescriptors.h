#pragma once
// What the process holds open: the descriptors that lead into a folder, as
// the system names them in /proc/self/fd.

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace quelvor::testing {

// The paths of the process's descriptors at or below folder (the folder
// itself, files in it, folders under it).
inline std::vector<std::string> DescriptorsInto(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string base = fs::weakly_canonical(folder, ec).lexically_normal().string();
  std::vector<std::string> held;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", ec)) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(entry.path().c_str(), target.data(), target.size());
    if (length <= 0) continue;
    target.resize(static_cast<std::size_t>(length));
    if (target == base || target.starts_with(base + "/")) held.push_back(target);
  }
  return held;
}

}  // namespace quelvor::testing
