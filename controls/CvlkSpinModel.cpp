/*
 * Holds the spin edit's rules. SetText parses the text and keeps the last value that fits an int.
 * SetValue limits a value and makes it both the entered value and the text. CheckText, Enter and
 * RefusalMessage judge the parsed text against the limits. Steps start from GetValue, so under a
 * text that is no integer they start from the last good value.
 */
#include "controls/CvlkSpinModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "controls/CvlkNumInpModel.h"
#include "core/vlkUserNumber.h"

namespace quelvor {

void TvlkSpinEditModel::SetText(std::string text) {
  text_ = std::move(text);
  typed_ = UserTextToWhole(text_);
  // A number too big for int, like 3000000000, is kept in typed_ but not in lastGood_, so it
  // checks as OutOfRange rather than NotWhole.
  if (typed_ && std::in_range<int>(*typed_)) lastGood_ = static_cast<int>(*typed_);
}

int TvlkSpinEditModel::Limited(std::int64_t value) const {
  // When min equals max, only the int clamp applies; with limits 1..10, 15 becomes 10.
  if (minValue_ != maxValue_) value = std::clamp<std::int64_t>(value, minValue_, maxValue_);
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TvlkSpinEditModel::SetValue(std::int64_t value) {
  entered_ = Limited(value);
  SetText(std::to_string(entered_));
}

TvlkSpinEditModel::TextCheck TvlkSpinEditModel::CheckText() const {
  if (!typed_) return TextCheck::NotWhole;
  return WithinLimits(*typed_) ? TextCheck::Accepted : TextCheck::OutOfRange;
}

TvlkSpinEditModel::TextCheck TvlkSpinEditModel::Enter() {
  const TextCheck check = CheckText();
  if (check == TextCheck::Accepted) SetValue(lastGood_);  // "+07" or "\u22127" shown as "7" or "-7"
  return check;
}

std::string TvlkSpinEditModel::RefusalMessage() const {
  switch (CheckText()) {
    case TextCheck::Accepted: return {};
    case TextCheck::NotWhole: return TvlkNumInpModel::NotNumericMessage(text_);
    case TextCheck::OutOfRange: break;
  }
  std::string_view shown = text_;
  while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
  while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
  return OutOfRangeText(shown, std::to_string(Limited(std::numeric_limits<std::int64_t>::min())),
                        std::to_string(Limited(std::numeric_limits<std::int64_t>::max())));
}

bool TvlkSpinEditModel::StepUp() {
  if (readOnly_) return false;
  // The sum is taken in 64 bits, so INT_MAX plus 1 is clamped by Limited instead of overflowing.
  SetValue(static_cast<std::int64_t>(GetValue()) + increment_);
  return true;
}

bool TvlkSpinEditModel::StepDown() {
  if (readOnly_) return false;
  SetValue(static_cast<std::int64_t>(GetValue()) - increment_);
  return true;
}

bool TvlkSpinEditModel::AcceptsChar(char32_t key) const {
  // Every character goes in, a letter O for a zero or a '.' alike, so that
  // leaving the field names the text instead of a character being lost ("1O"
  // is no 1, "1,5" no 15). Return is no text.
  if (key == 13) return false;
  if (!editorEnabled_ && (key == 8 || key >= 32)) return false;
  return true;
}

int SpinEditMinimumHeight(int fontHeight, int systemFontHeight, int borderHeight) {
  // E.g. font 16, system font 13, border 1: 16 + 13/4 (3) + 4 + 2 = 25.
  return fontHeight + std::min(systemFontHeight, fontHeight) / 4 + 4 * borderHeight + 2;
}

TvlkSpinHalves SpinButtonHalves(int height, bool flat) {
  const int upHeight = height / 2;
  // E.g. height 21: up half 10, down half top 9 (11 when flat), down half height 21 - 10 + 1 = 12.
  return {upHeight, flat ? upHeight + 1 : upHeight - 1, height - upHeight + 1};
}

}  // namespace quelvor
