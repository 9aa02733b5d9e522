/*
 * Holds one plot's curves as owned pointers. Any number past this list's count goes to the chained
 * list next_, lowered by that count: a list of 3 with a chained list of 2 answers numbers 1 to 5.
 * Visibility comes from OnIsVisible when it is set, else from each curve's flag. Drawing, range
 * finding and hit testing cover this list's visible curves and then the chained list's. Range and
 * hit results carry their state through the chain by reference. ChainList refuses a loop, so
 * recursion through next_ ends.
 */
#include "plot/CvlkCurves.h"

#include <algorithm>
#include <string>

#include "core/vlkTranslate.h"
#include "plot/vlkGrphUtil.h"

namespace quelvor {

namespace {

// Mode 0 keeps types up to typeValue, mode 1 only equal types, and any other mode types from
// typeValue up.
bool TypeMatches(int mode, int curveType, int typeValue) {
  if (mode == 0) return curveType <= typeValue;
  if (mode == 1) return curveType == typeValue;
  return curveType >= typeValue;
}

}  // namespace

template <typename Action>
void TvlkCurves::ForEachVisible(TvlkSurfaceView* surface, Action action) {
  // Numbering from 1 matches IsCurveVisible and OnIsVisible. Only this list is walked; callers
  // recurse into next_ themselves.
  for (int index = 1; index <= GetCount(); ++index)
    if (IsCurveVisible(surface, index)) action(*curves_[index - 1]);
}

void TvlkCurves::Report(const char* text, int number) const {
  if (messages_ != nullptr) messages_->ShowMessage(TranslateText(text) + std::to_string(number));
}

TvlkCurve& TvlkCurves::AddCurve(TvlkSurfaceView* surface, const TvlkCurve& source) {
  auto curve = std::make_unique<TvlkCurve>(surface, messages_);
  curve->Assign(source);
  curves_.push_back(std::move(curve));
  return *curves_.back();
}

TvlkCurve* TvlkCurves::GetCurve(int number) {
  if (number >= 1 && number <= GetCount()) return curves_[number - 1].get();
  // Example: with 3 curves here, number 5 asks the chained list for its curve 2. A failure there
  // is reported by the chained list, with number 2.
  if (number > GetCount() && next_ != nullptr) return next_->GetCurve(number - GetCount());
  Report(N_("Error in getting curve: "), number);
  return nullptr;
}

bool TvlkCurves::DeleteCurve(int number) {
  if (number >= 1 && number <= GetCount()) {
    // Erasing destroys the curve, and every later curve moves down one number.
    curves_.erase(curves_.begin() + (number - 1));
    return true;
  }
  if (number > GetCount() && next_ != nullptr) return next_->DeleteCurve(number - GetCount());
  Report(N_("Error in removing data from array: "), number);
  return false;
}

bool TvlkCurves::GetCurveCoordinate(int number, int index, TCoordinateSet& point) {
  if (number >= 1 && number <= GetCount()) return curves_[number - 1]->GetCoordinate(index, point);
  if (number > GetCount() && next_ != nullptr) return next_->GetCurveCoordinate(number - GetCount(), index, point);
  Report(N_("Error in getting data from array: "), number);
  return false;
}

void TvlkCurves::SetCurveCoordinate(TvlkSurfaceView* surface, int number, TCoordinateSet point, int index) {
  if (number < 1 || index < 1) return;
  if (number <= GetCount()) {
    curves_[number - 1]->SetCoordinate(index, point);
    return;
  }
  if (next_ != nullptr) {
    next_->SetCurveCoordinate(surface, number - GetCount(), point, index);
    return;
  }
  // Reached only beyond all curves when no list is chained. Each appended curve copies model: with
  // 2 curves and number 4, curves 3 and 4 both get point at index.
  TvlkCurve model(surface, messages_);
  model.SetCoordinate(index, point);
  while (GetCount() < number) AddCurve(surface, model);
}

bool TvlkCurves::IsCurveVisible(TvlkSurfaceView* surface, int index) const {
  if (index < 1 || index > GetCount()) return false;
  // When the handler is set it decides alone, and the curve's flag is not read. The range check
  // above means it never sees an invalid index.
  if (OnIsVisible) return OnIsVisible(*this, surface, index);
  return curves_[index - 1]->GetVisible();
}

void TvlkCurves::Draw(TvlkSurfaceView& surface, TvlkCanvas& canvas, double scaleFactor) {
  ForEachVisible(&surface, [&](TvlkCurve& curve) {
    curve.SetScaleFactor(scaleFactor);
    curve.Draw(surface, canvas);
  });
  if (next_ != nullptr) next_->Draw(surface, canvas, scaleFactor);
}

void TvlkCurves::SetLabelsOn(TvlkSurfaceView* surface, bool on) {
  ForEachVisible(surface, [on](TvlkCurve& curve) {
    // Turning labels on keeps any type other than none; only none becomes text only.
    TCurveLabelType& type = curve.CurveLabel.LabelType().Value;
    if (!on)
      type = TCurveLabelType::ltNone;
    else if (type == TCurveLabelType::ltNone)
      type = TCurveLabelType::ltOnlyText;
  });
  if (next_ != nullptr) next_->SetLabelsOn(surface, on);
}

void TvlkCurves::CollectRange(TvlkSurfaceView* surface, char axis, bool& found, double& max, double& min) const {
  for (int index = 1; index <= GetCount(); ++index) {
    if (!IsCurveVisible(surface, index)) continue;
    double curveMax = 0;
    double curveMin = 0;
    // Curves without valid values on this axis do not count. The first curve that has them seeds
    // max and min, so the values passed in are overwritten, not compared.
    if (!curves_[index - 1]->GetMaxMin(curveMax, axis, curveMin)) continue;
    max = found ? std::max(max, curveMax) : curveMax;
    min = found ? std::min(min, curveMin) : curveMin;
    found = true;
  }
  if (next_ != nullptr) next_->CollectRange(surface, axis, found, max, min);
}

void TvlkCurves::GetMaxMinX(TvlkSurfaceView* surface, double& max, double& min) const {
  bool found = false;
  CollectRange(surface, 'x', found, max, min);
  if (!found) {
    max = 10;
    min = 0;
  }
}

void TvlkCurves::GetMaxMinY(TvlkSurfaceView* surface, double& max, double& min) const {
  bool found = false;
  CollectRange(surface, 'y', found, max, min);
  if (!found) {
    max = 10;
    min = 0;
  }
}

void TvlkCurves::FindCandidate(TvlkSurfaceView& surface, int mode, int typeValue, int mouseX, int mouseY, int offset,
                               Candidate& best) {
  for (int index = 1; index <= GetCount(); ++index) {
    TvlkCurve& curve = *curves_[index - 1];
    if (!IsCurveVisible(&surface, index) || !TypeMatches(mode, curve.CurveType, typeValue)) continue;
    int segment = 0;
    const double distance = curve.DistanceToCurve(surface, mouseX, mouseY, segment);
    // Strict < keeps the earlier curve on a tie. offset plus the list-relative index gives the
    // joint number: behind 3 curves, the chained list's curve 2 is number 5.
    if (best.curve == nullptr || distance < best.distance) best = {&curve, distance, segment, offset + index};
  }
  if (next_ != nullptr) next_->FindCandidate(surface, mode, typeValue, mouseX, mouseY, offset + GetCount(), best);
}

TvlkCurve* TvlkCurves::FindNearestCurve(TvlkSurfaceView& surface, TvlkCanvas& canvas, int& segmentIndex,
                                        int& curveIndex, int mode, int typeValue, int mouseX, int mouseY) {
  Candidate best;
  FindCandidate(surface, mode, typeValue, mouseX, mouseY, 0, best);
  // The type test applies to the nearest match only. If its type is 0 or less, nothing is
  // returned, even when a farther match has a positive type.
  if (best.curve == nullptr || best.curve->CurveType <= 0) return nullptr;
  segmentIndex = best.segment;
  curveIndex = best.index;
  best.curve->DrawSelected(surface, canvas, true);
  return best.curve;
}

void TvlkCurves::PrepareForPrint(double pixelsPerMMX, double pixelsPerMMY, int addWidth, bool allBlack) {
  // A null surface reaches OnIsVisible as nullptr. RestoreAfterPrint walks the same visible
  // curves, so visibility must not change between the two calls.
  ForEachVisible(nullptr, [&](TvlkCurve& curve) { curve.PrepareForPrint(pixelsPerMMX, pixelsPerMMY, addWidth, allBlack); });
  if (next_ != nullptr) next_->PrepareForPrint(pixelsPerMMX, pixelsPerMMY, addWidth, allBlack);
}

void TvlkCurves::RestoreAfterPrint(bool allBlack) {
  ForEachVisible(nullptr, [&](TvlkCurve& curve) { curve.RestoreAfterPrint(allBlack); });
  if (next_ != nullptr) next_->RestoreAfterPrint(allBlack);
}

void TvlkCurves::SetScaling(bool on) {
  for (auto& curve : curves_) curve->SetScaling(on);
  if (next_ != nullptr) next_->SetScaling(on);
}

void TvlkCurves::SetScaleFactor(double factor) {
  for (auto& curve : curves_) curve->SetScaleFactor(factor);
  if (next_ != nullptr) next_->SetScaleFactor(factor);
}

bool TvlkCurves::ChainList(TvlkCurves* other) {
  // Walks from other along next_; reaching this means the chain would loop. ChainList(this) is
  // refused, and nullptr unchains.
  for (const TvlkCurves* list = other; list != nullptr; list = list->next_)
    if (list == this) return false;
  next_ = other;
  return true;
}

}  // namespace quelvor

namespace quelvor {

std::vector<TvlkCurve*> TvlkCurves::VisibleCurves(TvlkSurfaceView* surface) {
  std::vector<TvlkCurve*> visible;
  for (TvlkCurves* list = this; list != nullptr; list = list->next_)
    list->ForEachVisible(surface, [&](TvlkCurve& curve) { visible.push_back(&curve); });
  return visible;
}

void TvlkCurves::DrawNames(TvlkSurfaceView& surface, TvlkCanvas& canvas) {
  const std::vector<TvlkCurve*> curves = VisibleCurves(&surface);
  int width = 0;
  int height = 0;
  for (const TvlkCurve* curve : curves) {
    width = std::max(width, curve->NameWidth(canvas));
    height = std::max(height, curve->NameHeight(canvas));
  }
  // When every measured height is 0, rows are as high as "MM" in the canvas font.
  if (height == 0) height = canvas.TextHeight("MM");

  const TPlotArea area = surface.PlotArea();
  const double pixelsPerMM = surface.PixelsPerMMX();
  // sample is 10 mm in pixels: the space before each name, half of which holds the line sample.
  const int sample = RoundToInt(10 * pixelsPerMM);
  // Example: a widest name of 90 pixels and a sample of 40 make columns 130 wide, so a plot 600
  // pixels wide holds 4 per row.
  const int columnWidth = width + sample;
  // Names wider than the plot still get a column each, one per row.
  const int columns = columnWidth > 0 ? std::max(1, (area.PlotRight - area.PlotLeft) / columnWidth) : 1;
  const int x0 = area.PlotLeft + sample;
  int y = area.PlotTop + height;
  int column = 0;
  for (const TvlkCurve* curve : curves) {
    // Unnamed curves take no column, though their names were measured above.
    if (curve->Name.Value.empty()) continue;
    if (column == columns) {
      column = 0;
      y += height;
    }
    const int x = column * columnWidth + x0;
    curve->LineStyle.SetPen(canvas, false);
    // Rows y and y + 1 make the sample line two pixels thick. It runs left from x - 2 to x -
    // sample / 2.
    for (int line : {y, y + 1}) {
      canvas.MoveTo({x - 2, line});
      canvas.LineTo({x - sample / 2, line});
    }
    if (curve->LineStyle.Symbols.Value) {
      // DrawSymbol takes data coordinates, so the middle of the sample line is converted back from
      // pixels.
      const TDataPoint middle = surface.PixelToData({(x - 2 + x - sample / 2) / 2, y});
      const TvlkUnitValue size{2, curve->LineStyle.SymSize.UnitType};
      surface.DrawSymbol(canvas, curve->LineStyle.Color.Value, middle.X, middle.Y, size.ToPixels(pixelsPerMM),
                         curve->LineStyle.SymbolType);
    }
    curve->NameFont.ApplyTo(canvas);
    TextOutLeftMiddle(canvas, x, y, curve->Name.Value);
    ++column;
  }
}

}  // namespace quelvor

namespace quelvor {

void TvlkCurves::DrawLabels(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool transparent) {
  // Curves of few points have few places for a label: theirs go first.
  std::vector<TvlkCurve*> curves = VisibleCurves(&surface);
  // stable_sort keeps list order among curves with the same point count.
  std::stable_sort(curves.begin(), curves.end(),
                   [](const TvlkCurve* a, const TvlkCurve* b) { return a->GetCount() < b->GetCount(); });
  std::vector<TRect> placed;
  // One placed list is handed to every curve in turn, so later curves see the labels of earlier
  // ones.
  for (TvlkCurve* curve : curves) curve->DrawLabel(surface, canvas, transparent, &placed);
}

}  // namespace quelvor
