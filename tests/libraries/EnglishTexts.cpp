// The libraries name fluid types in the environment's language; the tests
// read the built-in English whatever the desktop's language (LANGUAGE names
// the language alone, the number format stays).

#include <cstdlib>

namespace {

#ifndef _WIN32
const bool englishTexts = ::setenv("LANGUAGE", "C", 1) == 0;
#endif

}  // namespace
