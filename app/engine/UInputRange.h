#pragma once
// The valid range of a number the user types. The range never changes a
// typed number: one outside stays as typed, counts as no input and shows the
// range it must lie in, until a new range takes it in again. So the order in
// which inputs are typed does not decide what they are. Only a number the
// program proposed is moved inside.

#include <optional>
#include <string>
#include <utility>

namespace quelvor {

class TInputRange {
 public:
  // No range: every number counts.
  TInputRange() = default;
  TInputRange(double min, double max) { Set(min, max); }

  // The ends in either order; a not-available end leaves no range.
  void Set(double min, double max);
  void Clear() { range_.reset(); }
  bool HasRange() const { return range_.has_value(); }
  // The not-available value without a range.
  double Min() const;
  double Max() const;

  // True within the range (its ends, and what a unit conversion's rounding
  // puts beside them, included) or without one.
  bool Counts(double value) const;
  // The number when it counts; nothing for no number or one outside.
  std::optional<double> Counted(std::optional<double> number) const;
  // Where a number the program proposed goes when the range leaves it out
  // (one the user typed stays where it is): the nearest whole number
  // inside, or the nearer end when no whole number lies inside.
  double Inward(double value) const;

  // The ends as they are shown with the given decimals: rounded inwards, so
  // that an end typed as shown counts. A range narrower than the decimals
  // keeps its ends. Not available without a range.
  std::pair<double, double> ShownEnds(int decimals) const;
  // What an edit whose number lies outside says: the shown ends and the unit
  // after them when there is one. Empty without a range.
  std::string Hint(int decimals, const std::string& unit) const;

  friend bool operator==(const TInputRange&, const TInputRange&) = default;

 private:
  struct TEnds {
    double Min;
    double Max;
    friend bool operator==(const TEnds&, const TEnds&) = default;
  };
  std::optional<TEnds> range_;
};

}  // namespace quelvor
