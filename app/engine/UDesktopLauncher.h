#pragma once
// Starting the desktop's helper programs (the mail composer, the document and
// web-page opener) with an argument list: no shell ever reads the arguments.

#include <string>
#include <vector>

namespace quelvor {

// Runs a program and reports how it ended. Tests give a recording fake.
class TProgramLauncher {
 public:
  virtual ~TProgramLauncher() = default;
  // Runs argv[0] (looked up in PATH) with the arguments and waits for it.
  // Returns its exit status, or -1 when it could not be started or did not
  // exit normally.
  virtual int Run(const std::vector<std::string>& argv) = 0;
};

// posix_spawnp and waitpid.
class TSpawnLauncher : public TProgramLauncher {
 public:
  int Run(const std::vector<std::string>& argv) override;
};

}  // namespace quelvor
