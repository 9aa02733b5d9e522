#include "controls/CvlkSpinModel.h"

#include <algorithm>
#include <limits>

#include "core/vlkStrUtil.h"

namespace quelvor {

void TvlkSpinEditModel::SetText(std::string text) {
  text_ = std::move(text);
  const auto number = TextToInt(text_);
  textIsInteger_ = number.has_value();
  if (number) lastGood_ = *number;
}

int TvlkSpinEditModel::Limited(std::int64_t value) const {
  if (minValue_ != maxValue_) value = std::clamp<std::int64_t>(value, minValue_, maxValue_);
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TvlkSpinEditModel::SetValue(std::int64_t value) {
  entered_ = Limited(value);
  SetText(std::to_string(entered_));
}

bool TvlkSpinEditModel::Enter() {
  if (!textIsInteger_) return false;
  Leave();
  entered_ = lastGood_;
  return true;
}

bool TvlkSpinEditModel::StepUp() {
  if (readOnly_) return false;
  SetValue(static_cast<std::int64_t>(GetValue()) + increment_);
  return true;
}

bool TvlkSpinEditModel::StepDown() {
  if (readOnly_) return false;
  SetValue(static_cast<std::int64_t>(GetValue()) - increment_);
  return true;
}

bool TvlkSpinEditModel::AcceptsChar(char32_t key) const {
  // A point or comma goes in on every desktop, so that leaving the field
  // reports a fraction instead of a character being lost ("1,5" is no 15).
  const bool valid = key == '+' || key == '-' || (key >= '0' && key <= '9') || key == '.' || key == ',' ||
                     key == static_cast<unsigned char>(DecimalSeparator()) || (key < 32 && key != 13);
  if (!valid) return false;
  if (!editorEnabled_ && (key == 8 || key >= 32)) return false;
  return true;
}

bool TvlkSpinEditModel::Leave() {
  if (textIsInteger_ && WithinLimits(lastGood_)) return false;
  SetValue(lastGood_);
  return true;
}

int SpinEditMinimumHeight(int fontHeight, int systemFontHeight, int borderHeight) {
  return fontHeight + std::min(systemFontHeight, fontHeight) / 4 + 4 * borderHeight + 2;
}

TvlkSpinHalves SpinButtonHalves(int height, bool flat) {
  const int upHeight = height / 2;
  return {upHeight, flat ? upHeight + 1 : upHeight - 1, height - upHeight + 1};
}

}  // namespace quelvor
