#pragma once
// Blank trimming, the number-to-text rule every shown value goes through, and
// the locale-independent number conversions the ini readers build on.

#include <optional>
#include <string>
#include <string_view>

namespace quelvor {

// The user's decimal separator ('.' or ','). A setting of the program, not the
// process locale, so C library formatting never depends on setlocale().
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Remove blanks (' ' only) in place and return the result.
std::string& TrimLeadingSpaces(std::string& text);
std::string& TrimTrailingSpaces(std::string& text);
std::string& RemoveSpaces(std::string& text);
// Nothing but blanks, tabs and line ends (or nothing at all).
bool IsBlank(std::string_view text);

// Equality with ASCII letter case ignored (section and key names).
bool SameText(std::string_view a, std::string_view b);

// "NA" below -1e30 (and for non-finite values); fixed notation with decimals
// by magnitude; exponent form with 3 significant digits below 0.001.
std::string FormatNumberNA(double value);
std::string FormatNumberNA(double value, char decimalSeparator);

// The text that states value where a report names it as an input: shown
// (as the field or the report's number rule writes it) while that reads back
// as value, else value in the same form with the decimals it takes to read
// back, up to ten significant digits, so that the input stated is the input
// used ("2.07" of 2.067 becomes "2.067"). A shown text that is no number
// ("NA") stays.
std::string ExactNumberText(double value, std::string_view shown, char decimalSeparator);

// Converts text the way the platform's locale float conversion does: blanks
// around, optional sign, digits with at most one decimalSeparator, optional
// exponent (E or e, optional sign, digits). No thousands separators, no
// "inf"/"nan"; an out-of-range value fails.
std::optional<double> TextToFloat(std::string_view text, char decimalSeparator);

// Decimal integer with optional sign, or hexadecimal with "0x" or "$" prefix;
// blanks around allowed; fails outside the 32-bit range.
std::optional<int> TextToInt(std::string_view text);

// Shortest text that reads back to the same double, with '.' and an "E"
// exponent ("2.5", "1E-5", "-1.7E308"); "NAN", "INF", "-INF" for non-finite.
std::string FloatToText(double value);

// A number as messages quote it: FloatToText with the user's decimal separator.
std::string ShownNumber(double value);

// "%XX" with two hexadecimal digits becomes that byte; a '%' without them stays.
std::string PercentDecoded(std::string_view text);

}  // namespace quelvor
