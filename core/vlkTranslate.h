#pragma once
// Every user-visible text of the programs is looked up here by its English
// literal, so the language can change while the program runs. The lookup is
// the identity until a program installs its catalogue reader.
//
// Extraction keywords: TranslateText, TranslateTextIn:2, N_ (and Tr, QTr in
// the Qt units).

#include <functional>
#include <string>
#include <string_view>

namespace quelvor {

// Domain of the programs' own texts and of the unit and conversion texts.
inline constexpr std::string_view kMainTextDomain = "Quelvor";
inline constexpr std::string_view kUnitsTextDomain = "VLKUnits";

using TextTranslator = std::function<std::string(std::string_view domain, std::string_view text)>;

// An empty function restores the identity.
void SetTextTranslator(TextTranslator translator);

// The text in the current language, from the default domain; the text itself
// when no translation exists.
std::string TranslateText(std::string_view text);
std::string TranslateTextIn(std::string_view domain, std::string_view text);

// TranslateText with "%1" of the looked-up text replaced by argument (a file
// name, a link): the translation decides where it stands.
std::string TranslateTextWith(std::string_view text, std::string_view argument);
// The same with "%1" and "%2"; an argument's own "%2" stays as it is.
std::string TranslateTextWith(std::string_view text, std::string_view argument, std::string_view second);

// "what: cause" as the language writes it (French puts a space before the
// colon): for a failure and its reason.
std::string WithCause(std::string_view what, std::string_view cause);

// Marks a literal for extraction where it is stored untranslated (tables,
// default values) and translated where it is shown.
constexpr const char* N_(const char* text) { return text; }

}  // namespace quelvor
