/*
 * Keeps per-curve flags with bounds-checked access, and turns a data-window choice into a scroll
 * bar range and an X range read from a fixed table. Choose stores the table's window length and
 * step, and ScrolledRange, called as the scroll bar moves, uses them to map a position back to an
 * X range. A position counts steps up to the window's end.
 */
#include "plot/vlkPlotTabSheetModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/vlkTranslate.h"

namespace quelvor {

// A negative or too-large index gives false.
bool TSelectedArray::Get(int index) const { return index >= 0 && index < Count() && flags_[index]; }

void TSelectedArray::Set(int index, bool value) {
  if (index >= 0 && index < Count()) flags_[index] = value;
}

// A negative count empties the array.
void TSelectedArray::SetCount(int count) { flags_.resize(std::max(count, 0), false); }

void TSelectedArray::Delete(int index) {
  if (index >= 0 && index < Count()) flags_.erase(flags_.begin() + index);
}

void TSelectedArray::SetAll(bool value) { std::fill(flags_.begin(), flags_.end(), value); }

namespace {

// Indexed by TDataWindow's order, so entry i must match enum value i; e.g. "30 minutes" has a
// window of 1800, a step of 600, a major tick of 300 and 4 minor ticks.
constexpr std::array<TDataWindowEntry, DataWindowCount> kDataWindows{{
    {N_("Automatic"), 0, 0, 0, 0},
    {N_("1 minute"), 60, 10, 10, 3},
    {N_("2 minutes"), 120, 20, 20, 3},
    {N_("3 minutes"), 180, 20, 20, 3},
    {N_("4 minutes"), 240, 30, 30, 2},
    {N_("5 minutes"), 300, 60, 60, 4},
    {N_("10 minutes"), 600, 60, 60, 4},
    {N_("15 minutes"), 900, 300, 300, 4},
    {N_("30 minutes"), 1800, 600, 300, 4},
    {N_("1 hour"), 3600, 600, 600, 1},
    {N_("2 hours"), 7200, 900, 900, 2},
    {N_("3 hours"), 10800, 900, 900, 2},
    {N_("4 hours"), 14400, 1200, 1200, 3},
    {N_("5 hours"), 18000, 1800, 1800, 2},
    {N_("6 hours"), 21600, 1800, 1800, 2},
    {N_("12 hours"), 43200, 7200, 3600, 5},
    {N_("24 hours"), 86400, 14400, 7200, 3},
    {N_("2 days"), 172800, 21600, 21600, 2},
    {N_("1 week"), 604800, 86400, 86400, 3},
    {N_("4 weeks"), 2419200, 172800, 172800, 3},
}};

// Rounds to the nearest whole number of steps, e.g. 5000 / 600 = 8.33 gives 8.
int RoundSteps(double value, double step) { return static_cast<int>(std::lround(value / step)); }

}  // namespace

const TDataWindowEntry& DataWindowEntry(TDataWindow window) {
  // A value outside the enum clamps to the first or last entry.
  const int index = std::clamp(static_cast<int>(window), 0, DataWindowCount - 1);
  return kDataWindows[static_cast<std::size_t>(index)];
}

TDataWindowView TvlkDataWindowModel::Choose(TDataWindow window, double shownMin, double shownMax, double dataMin,
                                            double dataMax) {
  const TDataWindow previous = dataWindow_;
  dataWindow_ = window;
  const TDataWindowEntry& entry = DataWindowEntry(window);
  TDataWindowView view;
  view.MajorTick = entry.MajorTick;
  view.MinorTicks = entry.MinorTicks;
  // Automatic keeps AutoScaleX true and the scroll bar hidden, and leaves the stored length and
  // step as they were.
  if (window == TDataWindow::dwAuto) return view;  // auto range, no scroll bar

  windowLength_ = entry.Window;
  scrollStep_ = entry.Step;
  view.AutoScaleX = false;
  view.ScrollVisible = true;
  view.SetXRange = true;
  // E.g. "1 hour" with dataMax 5000: p = 3600 / 600 = 6 and q = 8, so the scroll range is 6 to 8.
  const int p = RoundSteps(windowLength_, scrollStep_);
  const int q = RoundSteps(dataMax, scrollStep_);
  // E.g. dataMax 3000 gives q = 5 <= 6, so the range is fixed at 6 and X runs from 0 to 3600.
  if (p >= q) {
    // The data fit into one window.
    view.ScrollMin = view.ScrollMax = view.ScrollPosition = p;
    view.XMin = 0;
    view.XMax = windowLength_;
    return view;
  }
  view.ScrollMin = p;
  view.ScrollMax = q;
  // Choosing the same window again keeps the X range already shown.
  if (window == previous) {
    view.XMin = shownMin;
    view.XMax = shownMax;
  } else {
    // Step from the data's start towards the start shown before, one step
    // back when it overshoots, and keep the window inside the data.
    double start = dataMin;
    // E.g. dataMin 0, shownMin 1700, step 600: floor(2.83) = 2 gives a start of 1200; the cap is 8
    // * 600 - 3600 = 1200, so X runs from 1200 to 4800.
    if (shownMin > dataMin) start += std::floor((shownMin - dataMin) / scrollStep_) * scrollStep_;
    start = std::max(dataMin, std::min(start, q * scrollStep_ - windowLength_));
    view.XMin = start;
    view.XMax = start + windowLength_;
  }
  // E.g. 4800 / 600 gives position 8, clamped into p to q.
  view.ScrollPosition = std::clamp(RoundSteps(view.XMax, scrollStep_), p, q);
  return view;
}

void TvlkDataWindowModel::ScrolledRange(int position, double& xMin, double& xMax) const {
  // Inverts the position: 7 with step 600 and window 3600 gives X from 600 to 4200.
  xMax = position * scrollStep_;
  xMin = xMax - windowLength_;
}

}  // namespace quelvor
