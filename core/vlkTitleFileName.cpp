/*
 * Replaces '/', '\' and NUL in a title with '_' to give a file name.
 */
#include "core/vlkTitleFileName.h"

namespace quelvor {

std::string FileNameFromTitle(std::string_view title) {
  std::string name(title);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  return name;
}

}  // namespace quelvor
