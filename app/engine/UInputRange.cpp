#include "app/engine/UInputRange.h"

#include <algorithm>
#include <cmath>

#include "controls/CvlkNumInpModel.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// A limit converted into another unit and a number converted the same way
// may differ in their last bits.
double Slack(double limit) { return 1e-9 * std::max(1.0, std::abs(limit)); }

// Less than a unit in the last shown decimal: a limit that is a number of
// the shown decimals stays that number.
constexpr double kShownSlack = 1e-6;

}  // namespace

void TInputRange::Set(double min, double max) {
  if (IsNA(min) || IsNA(max)) {
    range_.reset();
    return;
  }
  range_ = TEnds{std::min(min, max), std::max(min, max)};
}

double TInputRange::Min() const { return range_ ? range_->Min : NAValue; }
double TInputRange::Max() const { return range_ ? range_->Max : NAValue; }

bool TInputRange::Counts(double value) const {
  if (!range_) return true;
  return value >= range_->Min - Slack(range_->Min) && value <= range_->Max + Slack(range_->Max);
}

std::optional<double> TInputRange::Counted(std::optional<double> number) const {
  if (!number || !Counts(*number)) return std::nullopt;
  return number;
}

double TInputRange::Inward(double value) const {
  if (Counts(value)) return value;
  if (value < range_->Min) {
    const double whole = std::ceil(range_->Min);
    return whole <= range_->Max ? whole : range_->Min;
  }
  const double whole = std::floor(range_->Max);
  return whole >= range_->Min ? whole : range_->Max;
}

std::pair<double, double> TInputRange::ShownEnds(int decimals) const {
  if (!range_) return {NAValue, NAValue};
  const double scale = std::pow(10.0, decimals);
  const double min = std::ceil(range_->Min * scale - kShownSlack) / scale;
  const double max = std::floor(range_->Max * scale + kShownSlack) / scale;
  if (min > max) return {range_->Min, range_->Max};
  return {min, max};
}

std::string TInputRange::Hint(int decimals, const std::string& unit) const {
  if (!range_) return {};
  const auto shown = [&](double value) { return FormatFixed(value, 15, decimals, DecimalSeparator()); };
  const auto [min, max] = ShownEnds(decimals);
  std::string hint = TranslateTextWith(N_("Outside the valid range %1 to %2"), shown(min), shown(max));
  if (!unit.empty()) hint += " " + unit;
  return hint;
}

}  // namespace quelvor
