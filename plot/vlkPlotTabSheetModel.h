#pragma once
// The rules of one plot page without its widgets: which curves of the shared
// curve and hold lists the page shows, and the sliding X window of the
// data-window bar.

#include <string_view>
#include <vector>

namespace quelvor {

// One flag per curve of a list; element i belongs to curve i + 1.
class TSelectedArray {
 public:
  // Beyond the array: false.
  bool Get(int index) const;
  // Beyond the array nothing happens.
  void Set(int index, bool value);
  // Grows with false elements or cuts to the first count.
  void SetCount(int count);
  int Count() const { return static_cast<int>(flags_.size()); }
  // Removes element index and moves the later ones down.
  void Delete(int index);
  void SetAll(bool value);
  // The lists' visibility answer for curve number (1-based).
  bool IsVisible(int number) const { return Get(number - 1); }

 private:
  std::vector<bool> flags_;
};

struct TvlkPageFlags {
  TSelectedArray CurveChecked;
  TSelectedArray HoldChecked;
};

enum class TDataWindow {
  dwAuto, dw1Min, dw2Min, dw3Min, dw4Min, dw5Min, dw10Min, dw15Min, dw30Min, dw1Hour,
  dw2Hour, dw3Hour, dw4Hour, dw5Hour, dw6Hour, dw12Hour, dw24Hour, dw2Days, dw1Week, dw4Weeks
};
inline constexpr int DataWindowCount = 20;

// Window and step in X axis units (seconds on a time axis); the major tick
// space and minor ticks per major the X axis takes.
struct TDataWindowEntry {
  std::string_view Text;
  double Window;
  double Step;
  double MajorTick;
  int MinorTicks;
};
const TDataWindowEntry& DataWindowEntry(TDataWindow window);

// What choosing a data window does to the page: the scroll bar and the X axis.
struct TDataWindowView {
  bool AutoScaleX = true;
  bool ScrollVisible = false;
  int ScrollMin = 0;
  int ScrollMax = 0;
  int ScrollPosition = 0;
  bool SetXRange = false;
  double XMin = 0;
  double XMax = 0;
  double MajorTick = 0;
  int MinorTicks = 0;
};

// The data window state of a page.
class TvlkDataWindowModel {
 public:
  // shownMin/shownMax: the X range before the choice; dataMin/dataMax: the
  // range auto-ranging X gives.
  TDataWindowView Choose(TDataWindow window, double shownMin, double shownMax, double dataMin, double dataMax);
  // The X range a scroll bar position shows (the position is the window's
  // end divided by the step).
  void ScrolledRange(int position, double& xMin, double& xMax) const;

  TDataWindow DataWindow() const { return dataWindow_; }
  double WindowLength() const { return windowLength_; }
  double ScrollStep() const { return scrollStep_; }

 private:
  TDataWindow dataWindow_ = TDataWindow::dwAuto;
  double windowLength_ = 0;
  double scrollStep_ = 0;
};

}  // namespace quelvor
