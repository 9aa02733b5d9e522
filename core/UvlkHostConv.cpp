#include "core/UvlkHostConv.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace quelvor {
namespace {

// One step of a rule as the registry evaluates it.
struct TStep {
  enum class TOp { Add, Times, Per } op;
  double value;
};

// The steps that change a value: adding -0.0, or multiplying or dividing by
// 1.0, changes none.
void AppendSteps(std::vector<TStep>& steps, const TLinearRule& rule) {
  if (!IsNeutralShift(rule.Before)) steps.push_back({TStep::TOp::Add, rule.Before});
  if (rule.Times != 1.0) steps.push_back({TStep::TOp::Times, rule.Times});
  if (rule.Per != 1.0) steps.push_back({TStep::TOp::Per, rule.Per});
  if (!IsNeutralShift(rule.After)) steps.push_back({TStep::TOp::Add, rule.After});
}

// a + b when the sum is exact: the registry's shifts in turn then give the
// bits of the one shift.
bool AddExactly(double& a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  if (!std::isfinite(sum) || (a - (sum - bPart)) + (b - bPart) != 0.0) return false;
  a = sum;
  return true;
}

}  // namespace

THostConversion THostConversion::Between(ConvTypeNumber from, ConvTypeNumber to) {
  THostConversion conversion;
  if (from == to) return conversion;
  conversion.affine_ = false;
  const auto fromRecord = GetConvTypeInfo(from);
  const auto toRecord = GetConvTypeInfo(to);
  if (!fromRecord || !toRecord || fromRecord->ConvFamily() != toRecord->ConvFamily()) return conversion;
  const auto fromRules = fromRecord->LinearRules();
  const auto toRules = toRecord->LinearRules();
  if (!fromRules || !toRules) return conversion;
  std::vector<TStep> steps;
  AppendSteps(steps, fromRules->ToBase);
  AppendSteps(steps, toRules->FromBase);

  double offset = -0.0;
  // The factor as one rounding of the exact quotient: the products above and
  // below the line are exact for the units' factors (else a second rounding).
  double above = 1.0, below = 1.0;
  bool scaled = false;
  for (const TStep& step : steps) {
    if (step.op == TStep::TOp::Add) {
      if (scaled || !AddExactly(offset, step.value)) return conversion;
      continue;
    }
    scaled = true;
    (step.op == TStep::TOp::Times ? above : below) *= step.value;
  }
  const double factor = above / below;
  if (!std::isfinite(factor) || factor == 0.0) return conversion;
  conversion.affine_ = true;
  conversion.offset_ = offset;
  conversion.scale_ = factor;
  if (steps.size() == 1 && steps[0].op == TStep::TOp::Per) conversion.divisor_ = steps[0].value;
  return conversion;
}

}  // namespace quelvor
