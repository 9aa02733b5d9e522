#pragma once
// The rules of the page plot control without its widgets: the shared curve
// list with the hold list chained behind it, every page's curve flags, the
// colour cycle, curve naming and the curve list box's item records.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/CvlkCurves.h"
#include "plot/vlkPlotTabSheetModel.h"

namespace quelvor {

// Given to CreateCurve: take the next colour of the cycle.
inline constexpr ColorValue CycleColorRequest = 0x1FFFFFFF;
inline constexpr int CycleColorCount = 14;
// Colour n (1 to 14) of the cycle, blue in the high byte.
ColorValue CycleColor(int n);

// Kept with each curve list box item: the curve's type and its number in the
// curve list.
struct TCurveTypeInfo {
  std::uint8_t CurveType = 1;
  int Index = 0;
};

class TvlkPagePlotModel {
 public:
  explicit TvlkPagePlotModel(TvlkPlotMessages* messages = nullptr);
  TvlkPagePlotModel(const TvlkPagePlotModel&) = delete;
  TvlkPagePlotModel& operator=(const TvlkPagePlotModel&) = delete;

  TvlkCurves& Curves() { return *curves_; }
  TvlkCurves& HoldCurves() { return *holdCurves_; }

  // ---- pages ----
  // An empty caption becomes "Plot " and the page counter, which advances.
  std::string PageCaption(const std::string& caption);
  // Appends a page with flag arrays as long as the active page's, all false.
  int AddPage();
  void RemovePage(int index);
  void MovePage(int from, int to);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TvlkPageFlags& Page(int index) { return pages_.at(static_cast<std::size_t>(index)); }
  int ActivePage() const { return activePage_; }
  // Points both lists' visibility at the page's flags.
  void SetActivePage(int index);
  TvlkPageFlags& ActiveFlags() { return Page(activePage_); }

  // ---- curves ----
  // A new curve on surface, not yet added; the colour cycle advances on
  // every call.
  std::unique_ptr<TvlkCurve> CreateCurve(TvlkSurfaceView* surface, const std::string& name, bool visible,
                                         ColorValue color, std::uint8_t curveType);
  int ColorIndex() const { return colorIndex_; }
  // The cycle moves on past the colours given (while any of its colours is
  // not among them).
  void SkipUsedColors(const std::vector<ColorValue>& used);
  // A copy appended to the curve list; every page gets a flag, set on the
  // active page when the curve is visible. listed: a list box item record
  // is kept.
  TvlkCurve& AddCurve(TvlkSurfaceView* surface, const TvlkCurve& curve, bool listed);
  // A copy appended to the hold list, type 3 and deletable unless of type 3
  // or 4, its name made unique against the names isListed knows ("_" and the
  // first free n).
  TvlkCurve& AddHoldCurve(TvlkSurfaceView* surface, const TvlkCurve& curve,
                          const std::function<bool(const std::string&)>& isListed);
  // "UserCurve " and the counter, which advances.
  std::string NextUserCurveName();
  // Before a curve of either list is deleted: its flag goes on every page,
  // and for the curve list its item record (later numbers move down).
  // Returns the index of the removed item record, or -1.
  int ForgetCurve(const TvlkCurve& curve);
  // Counters back to their start, pages but the first removed, both lists,
  // the item records and the flags emptied. The page counter stays.
  void ClearCurves();

  std::vector<TCurveTypeInfo>& TypeInfos() { return typeInfos_; }

 private:
  static int NumberIn(TvlkCurves& list, const TvlkCurve& curve);

  std::unique_ptr<TvlkCurves> curves_;
  std::unique_ptr<TvlkCurves> holdCurves_;
  std::vector<TvlkPageFlags> pages_;
  std::vector<TCurveTypeInfo> typeInfos_;
  int activePage_ = 0;
  int pageCounter_ = 1;
  int colorIndex_ = 1;
  int userCurveCounter_ = 1;
};

}  // namespace quelvor
