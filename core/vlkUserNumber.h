#pragma once
// The one reading of a number a person types or pastes (an edit, a grid
// cell, a count, a pasted table), so that one text means one number
// everywhere.
//
// A minus sign U+2212 and the dashes U+2013 and U+2012, which keyboards and
// data sheets give for a minus, read as '-'. Any other character that is no
// part of a number (a letter O for a zero, an 'x', full-width or other-script
// digits, a unit) makes the text no number, so the caller names it as typed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvor {

// The text with the minus signs above replaced by '-'.
std::string WithPlainMinus(std::string_view text);

// Read with the decimal separator, else, where that is ',', with '.' unless
// the text could also be thousands grouped by '.' ("1.020", "12.500.000"),
// which is refused as ambiguous. Nothing for any other text ("0,5" where the
// separator is '.', "1.031,5", "1O", "0x10") and for a number a double
// cannot hold ("1e400", "1e-400"), which the caller names as typed.
std::optional<double> UserTextToFloat(std::string_view text, char decimalSeparator);

// A whole number: blanks around, a sign, decimal digits and nothing else (no
// separator, exponent or hexadecimal). One beyond 64 bits reads as the
// largest of its sign, which lies outside every field's range.
std::optional<std::int64_t> UserTextToWhole(std::string_view text);

}  // namespace quelvor
