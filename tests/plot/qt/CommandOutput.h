#pragma once
// What a shell command prints, for the outside readers the image tests ask.

#include <cstdio>
#include <memory>
#include <string>

namespace quelvor {

inline std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  return out;
}

}  // namespace quelvor
