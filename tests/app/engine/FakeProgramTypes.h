#pragma once
// The desktop's type database as the engine tests see it: a file is a
// program when its name ends in one of the given endings.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/ULinkSafety.h"

namespace quelvor::testing {

class FakeProgramTypes : public TProgramTypes {
 public:
  explicit FakeProgramTypes(std::vector<std::string> programEndings = {}) : endings_(std::move(programEndings)) {}
  bool IsProgram(std::string_view name, std::string_view) const override {
    return std::any_of(endings_.begin(), endings_.end(), [&](const std::string& end) { return name.ends_with(end); });
  }

 private:
  std::vector<std::string> endings_;
};

}  // namespace quelvor::testing
