#include "plot/CvlkCurve.h"

#include <algorithm>

namespace quelvor {

namespace {

// A length replaced by its larger millimetre value at the two resolutions.
void KeepSizeInMM(TvlkUnitValue& length, TvlkUnitValue& saved, double pixelsPerMMX, double pixelsPerMMY) {
  saved.AssignValue(length);
  length.UnitValue = std::max(length.ToMM(pixelsPerMMX), length.ToMM(pixelsPerMMY));
  length.UnitType = TUnitType::utmm;
}

void SetFontColor(TDvlkFont& font, ColorValue color) {
  Font value = font.Value();
  value.color = color;
  font.SetValue(value);
}

}  // namespace

TvlkCurve::TvlkCurve(TvlkSurfaceView* surface, TvlkPlotMessages* messages) : TvlkACurve(surface, messages) {}

void TvlkCurve::Assign(const TvlkCurve& source) {
  TvlkACurve::Assign(source);
  CurveLabel.Assign(source.CurveLabel);
  CurveType = source.CurveType;
  Name.AssignValue(source.Name);
  NameFont.AssignValue(source.NameFont);
}

void TvlkCurve::SetScaling(bool on) {
  LineStyle.SetScaling(on);
  CurveLabel.SetScaling(on);
  NameFont.Scaling = on;
}

void TvlkCurve::SetScaleFactor(double factor) {
  LineStyle.SetScaleFactor(factor);
  CurveLabel.SetScaleFactor(factor);
  NameFont.ScaleFactor = factor;
}

void TvlkCurve::PrepareForPrint(double pixelsPerMMX, double pixelsPerMMY, int addWidth, bool allBlack) {
  LineStyle.Width.IntValue = LineStyle.Width.ScaledValue() + addWidth;
  if (allBlack) {
    savedColor_ = LineStyle.Color.Value;
    savedLabelColor_ = CurveLabel.Font().Value().color;
    LineStyle.Color.Value = plotcolor::Black;
    SetFontColor(CurveLabel.Font(), plotcolor::Black);
  }
  KeepSizeInMM(LineStyle.SymSize, savedSymSize_, pixelsPerMMX, pixelsPerMMY);
  KeepSizeInMM(CurveLabel.TickLength(), savedTickLength_, pixelsPerMMX, pixelsPerMMY);
  KeepSizeInMM(CurveLabel.TickSpace(), savedTickSpace_, pixelsPerMMX, pixelsPerMMY);
}

void TvlkCurve::RestoreAfterPrint(int addWidth, bool allBlack) {
  LineStyle.Width.IntValue = LineStyle.Width.ScaledValue() - addWidth;
  if (allBlack) {
    LineStyle.Color.Value = savedColor_;
    SetFontColor(CurveLabel.Font(), savedLabelColor_);
  }
  LineStyle.SymSize.AssignValue(savedSymSize_);
  CurveLabel.TickLength().AssignValue(savedTickLength_);
  CurveLabel.TickSpace().AssignValue(savedTickSpace_);
}

void TvlkCurve::SetPenForLines(TvlkCanvas& canvas) const {
  if (LineStyle.LineBetweenPts.Value)
    LineStyle.SetPen(canvas, CurveLabel.LabelType().Value != TCurveLabelType::ltNone);
}

void TvlkCurve::DrawLastSegment(TvlkSurfaceView& surface, TvlkCanvas& canvas) {
  SetPenForLines(canvas);
  TvlkACurve::DrawLastSegment(surface, canvas);
}

void TvlkCurve::Draw(TvlkSurfaceView& surface, TvlkCanvas& canvas) {
  SetPenForLines(canvas);
  TvlkACurve::Draw(surface, canvas);
}

}  // namespace quelvor

namespace quelvor {

int TvlkCurve::NameWidth(TvlkCanvas& canvas) const {
  NameFont.ApplyTo(canvas);
  return canvas.TextWidth(Name.Value);
}

int TvlkCurve::NameHeight(TvlkCanvas& canvas) const {
  NameFont.ApplyTo(canvas);
  return canvas.TextHeight(Name.Value);
}

}  // namespace quelvor
