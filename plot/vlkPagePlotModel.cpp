/*
 * Keeps the per-page visibility of two curve lists, ordinary and hold, that all pages share. It
 * also keeps a colour cycle and naming counters for new curves. Each page holds one flag array per
 * list, indexed by curve number minus one. Adding a curve grows every page's array, and forgetting
 * one deletes that entry from each. SetActivePage points both lists' visibility handlers at the
 * active page's flags, so every change to page count or order ends by calling it again.
 */
#include "plot/vlkPagePlotModel.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace quelvor {

namespace {

// Fourteen colours, taken in order by CycleColor with 1-based numbers.
constexpr std::array<ColorValue, CycleColorCount> kCycle{0x000000, 0xFF0000, 0x0000FF, 0x008000, 0x800080,
                                                        0xFF00FF, 0xFFFF00, 0x808080, 0x00FF00, 0xC0C0C0,
                                                        0x000080, 0x800000, 0x008080, 0x808000};

// Types 3 and 4 are hold curves; curves of these types are made deletable.
bool IsHoldType(int curveType) { return curveType == 3 || curveType == 4; }

}  // namespace

// n runs from 1 to CycleColorCount; at() throws std::out_of_range outside that range.
ColorValue CycleColor(int n) { return kCycle.at(static_cast<std::size_t>(n - 1)); }

TvlkPagePlotModel::TvlkPagePlotModel(TvlkPlotMessages* messages)
    : curves_(std::make_unique<TvlkCurves>(messages)), holdCurves_(std::make_unique<TvlkCurves>(messages)) {
  // Chains the ordinary list to the hold list, which is why NumberIn looks only at one list's own
  // numbers.
  curves_->ChainList(holdCurves_.get());
}

std::string TvlkPagePlotModel::PageCaption(const std::string& caption) {
  if (!caption.empty()) return caption;
  // The counter grows only when a default caption is made.
  return "Plot " + std::to_string(pageCounter_++);
}

int TvlkPagePlotModel::AddPage() {
  TvlkPageFlags flags;
  if (!pages_.empty()) {
    // A new page's arrays take the active page's sizes, so its indices line up with the shared
    // lists.
    flags.CurveChecked.SetCount(ActiveFlags().CurveChecked.Count());
    flags.HoldChecked.SetCount(ActiveFlags().HoldChecked.Count());
  }
  pages_.push_back(std::move(flags));
  if (pages_.size() == 1) SetActivePage(0);
  return PageCount() - 1;
}

void TvlkPagePlotModel::RemovePage(int index) {
  // The last page is never removed. Example: with three pages and page 2 active, removing page 0
  // or page 2 makes page 1 active.
  if (index < 0 || index >= PageCount() || PageCount() == 1) return;
  pages_.erase(pages_.begin() + index);
  if (activePage_ > index || activePage_ >= PageCount()) --activePage_;
  SetActivePage(activePage_);
}

// Example: moving page 0 to 2 while page 1 is active makes page 0 active, since the active page
// slid down by one.
void TvlkPagePlotModel::MovePage(int from, int to) {
  if (from < 0 || to < 0 || from >= PageCount() || to >= PageCount() || from == to) return;
  TvlkPageFlags moved = std::move(pages_[static_cast<std::size_t>(from)]);
  pages_.erase(pages_.begin() + from);
  pages_.insert(pages_.begin() + to, std::move(moved));
  if (activePage_ == from) {
    activePage_ = to;
  } else if (from < activePage_ && to >= activePage_) {
    --activePage_;
  } else if (from > activePage_ && to <= activePage_) {
    ++activePage_;
  }
  SetActivePage(activePage_);
}

void TvlkPagePlotModel::SetActivePage(int index) {
  if (index < 0 || index >= PageCount()) return;
  activePage_ = index;
  // The lists outlive every page, so the handlers look the page up by index.
  curves_->OnIsVisible = [this](const TvlkCurves&, TvlkSurfaceView*, int number) {
    return ActiveFlags().CurveChecked.IsVisible(number);
  };
  holdCurves_->OnIsVisible = [this](const TvlkCurves&, TvlkSurfaceView*, int number) {
    return ActiveFlags().HoldChecked.IsVisible(number);
  };
}

std::unique_ptr<TvlkCurve> TvlkPagePlotModel::CreateCurve(TvlkSurfaceView* surface, const std::string& name,
                                                          bool visible, ColorValue color, std::uint8_t curveType) {
  auto curve = std::make_unique<TvlkCurve>(surface);
  curve->SetColor(color == CycleColorRequest ? CycleColor(colorIndex_) : color);
  // The cycle index advances even when an explicit colour is given, wrapping from 14 back to 1.
  colorIndex_ = colorIndex_ % CycleColorCount + 1;
  curve->SetName(TvlkString(name));
  curve->CurveType = curveType;
  curve->SetVisible(visible);
  curve->Deletable = IsHoldType(curveType);
  return curve;
}

void TvlkPagePlotModel::SkipUsedColors(const std::vector<ColorValue>& used) {
  // Skips colours already in use for at most one full cycle; if all are in use, the index ends
  // where it began.
  for (int tried = 0; tried < CycleColorCount; ++tried) {
    if (std::find(used.begin(), used.end(), CycleColor(colorIndex_)) == used.end()) return;
    colorIndex_ = colorIndex_ % CycleColorCount + 1;
  }
}

TvlkCurve& TvlkPagePlotModel::AddCurve(TvlkSurfaceView* surface, const TvlkCurve& curve, bool listed) {
  TvlkCurve& copy = curves_->AddCurve(surface, curve);
  // Index is the curve's 1-based number in the ordinary list.
  if (listed) typeInfos_.push_back({static_cast<std::uint8_t>(curve.CurveType), curves_->GetCount()});
  for (int i = 0; i < PageCount(); ++i) {
    TSelectedArray& flags = Page(i).CurveChecked;
    flags.SetCount(curves_->GetCount());
    // Only the active page shows the new curve, and only if the curve is visible.
    flags.Set(curves_->GetCount() - 1, i == activePage_ && curve.GetVisible());
  }
  return copy;
}

TvlkCurve& TvlkPagePlotModel::AddHoldCurve(TvlkSurfaceView* surface, const TvlkCurve& curve,
                                           const std::function<bool(const std::string&)>& isListed) {
  TvlkCurve held(surface);
  held.Assign(curve);
  // Any other type is stored as type 3 and made deletable.
  if (!IsHoldType(held.CurveType)) {
    held.CurveType = 3;
    held.Deletable = true;
  }
  const std::string name = curve.Name.Value;
  if (isListed && isListed(name)) {
    // A taken name gets the first free suffix, trying _1, then _2 and so on.
    int n = 1;
    while (isListed(name + "_" + std::to_string(n))) ++n;
    held.SetName(TvlkString(name + "_" + std::to_string(n)));
  }
  TvlkCurve& copy = holdCurves_->AddCurve(surface, held);
  for (int i = 0; i < PageCount(); ++i) {
    TSelectedArray& flags = Page(i).HoldChecked;
    flags.SetCount(holdCurves_->GetCount());
    flags.Set(holdCurves_->GetCount() - 1, i == activePage_ && held.GetVisible());
  }
  return copy;
}

std::string TvlkPagePlotModel::NextUserCurveName() { return "UserCurve " + std::to_string(userCurveCounter_++); }

int TvlkPagePlotModel::NumberIn(TvlkCurves& list, const TvlkCurve& curve) {
  // Only this list's own numbers count, not the chained list's.
  for (int number = 1; number <= list.GetCount(); ++number) {
    if (list.GetCurve(number) == &curve) return number;
  }
  return 0;
}

// A hold curve only drops its flags and gives -1. An ordinary curve also loses its type entry,
// later numbers shift down, and the entry's former position is returned, or -1 if it had none.
// Example: with entries numbered 1, 3 and 5, forgetting curve 3 returns 1 and leaves 1 and 4.
int TvlkPagePlotModel::ForgetCurve(const TvlkCurve& curve) {
  if (const int number = NumberIn(*holdCurves_, curve); number > 0) {
    for (TvlkPageFlags& page : pages_) page.HoldChecked.Delete(number - 1);
    return -1;
  }
  const int number = NumberIn(*curves_, curve);
  if (number == 0) return -1;
  for (TvlkPageFlags& page : pages_) page.CurveChecked.Delete(number - 1);
  int removed = -1;
  for (int i = 0; i < static_cast<int>(typeInfos_.size()); ++i) {
    if (typeInfos_[static_cast<std::size_t>(i)].Index == number) removed = i;
  }
  if (removed >= 0) typeInfos_.erase(typeInfos_.begin() + removed);
  for (TCurveTypeInfo& info : typeInfos_) {
    if (info.Index > number) --info.Index;
  }
  return removed;
}

void TvlkPagePlotModel::ClearCurves() {
  // The counters reset even when there are no pages.
  userCurveCounter_ = 1;
  colorIndex_ = 1;
  if (pages_.empty()) return;
  pages_.resize(1);
  SetActivePage(0);
  typeInfos_.clear();
  curves_->Clear();
  holdCurves_->Clear();
  // The kept page gets fresh flags after the lists are emptied; the handlers find it by index, so
  // SetActivePage need not run again.
  pages_[0] = TvlkPageFlags{};
}

}  // namespace quelvor
