#pragma once
// Language codes of the translation catalogue folders and their English
// names, looked up both ways in one fixed table.

#include <string>
#include <string_view>

namespace quelvor {

// The code of the first entry whose name equals the text exactly; empty when none does.
std::string LanguageNameToCode(std::string_view name);
// The name of the first entry whose code equals the text exactly; empty when none does.
std::string LanguageCodeToName(std::string_view code);

}  // namespace quelvor
