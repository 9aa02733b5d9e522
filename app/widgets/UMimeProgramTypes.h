#pragma once
// The shared MIME database's answer to what a file is: a program the desktop
// would start when asked to open it, or a document.

#include "app/engine/ULinkSafety.h"

namespace quelvor {

// A file is a program when its type by name, by content or by both is a
// desktop entry, an executable, a shared library or a shell script, or a type
// that inherits from one of them (a KDE link, a Python script, ...).
class TMimeProgramTypes final : public TProgramTypes {
 public:
  bool IsProgram(std::string_view name, std::string_view head) const override;
};

}  // namespace quelvor
