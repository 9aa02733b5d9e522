#pragma once
// The interface language kept in [Quelvor] "LangID" of "Quelvor.ini", and the
// language code the program reports as its current one.

#include <functional>
#include <string>
#include <string_view>

namespace quelvor {

// The code stored for the built-in English texts.
inline constexpr std::string_view BuiltInEnglishCode = "vo";

// A language code names a catalogue folder, so only letters, digits and
// "_", "-", "@", "." (not two in a row) are allowed, at most 32 characters;
// an empty code means "not chosen".
bool IsSafeLanguageCode(std::string_view code);

// The stored code; empty when missing or when it is no safe code.
std::string ReadLanguageID(const std::string& settingsPath);
// The file is left readable by the user alone. Throws std::invalid_argument
// for a code that is not safe and EvlkFileError when the file cannot be
// written (the old file is kept then).
void WriteLanguageID(const std::string& settingsPath, std::string_view code);

using LanguageNameLookup = std::function<bool(std::string_view code)>;

// The code as the language list names it: the whole code when hasName knows
// it, else its first two characters; empty for the built-in English.
std::string CurrentLanguageCode(std::string_view platformCode, const LanguageNameLookup& hasName);

}  // namespace quelvor
