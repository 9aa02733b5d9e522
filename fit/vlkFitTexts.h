#pragma once
// Texts of the data-fit program's reports and plots in the current language:
// values go into the translated text at its "%1", "%2", ... marks, so each
// language orders the words around them as it needs.
//
// Extraction keywords: TranslateWith, TranslateInContext:1c,2.

#include <initializer_list>
#include <string>

namespace quelvor {

// The English text translated, with "%1" replaced by the first value, "%2"
// by the second, and so on (every occurrence).
std::string TranslateWith(const char* english, std::initializer_list<std::string> values);

// A text some languages write differently by its use ("Fit" as the name of a
// curve, not the command): looked up under gettext's context, the English
// text when the catalogues do not know it there.
std::string TranslateInContext(const char* context, const char* english);

// Number of characters (not bytes) of a UTF-8 text, for lining up report columns.
std::size_t TextWidth(const std::string& utf8);

}  // namespace quelvor
