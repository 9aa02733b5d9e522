/*
 * Holds a plot's margins, colours, switches, size and resolution, and converts each margin to
 * pixels or millimetres. TvlkPlotSettings owns four TvlkMarginValue objects and pushes resolution,
 * scale factor and page mode into all of them, so they must be changed through its setters. In
 * page mode a margin adds its print margin to its page value and multiplies the sum by the scale
 * factor. SetPrintMargins fills those print margins from the printer page. SaveMarginsForPrint and
 * RestoreMargins go around a print: the first stores copies and turns each margin into
 * millimetres, the second puts the copies back.
 */
#include "plot/CvlkPlotSettings.h"

#include <algorithm>

namespace quelvor {

namespace {

// Values of zero or less become 1 and values above the limit become the limit, so 0 gives 1 and
// 500 with a limit of 300 gives 300.
int KeyInterval(int value, int limit) {
  if (value <= 0) return 1;
  return value > limit ? limit : value;
}

// The page margin beyond the printer's border: measured from the paper edge
// on screen, from the printable area when printing.
int AddedPrintMargin(int pageMargin, double printerBorder, bool printPage) {
  // Example with a border of 4.3 mm: a 15 mm page margin gives 11 when printing and 15 on screen.
  // A 3 mm margin, inside the border, gives 0 when printing and 4 on screen.
  if (pageMargin > printerBorder) return printPage ? pageMargin - RoundToInt(printerBorder) : pageMargin;
  return printPage ? 0 : RoundToInt(printerBorder);
}

}  // namespace

void TvlkMarginValue::AssignValue(const TvlkDialogValue& source) {
  // Throws std::bad_cast when the source is not a TvlkMarginValue.
  const auto& typed = dynamic_cast<const TvlkMarginValue&>(source);
  TvlkDialogValue::AssignValue(source);
  PixelsPerMM = typed.PixelsPerMM;
  PrintMargin.AssignValue(typed.PrintMargin);
  // Scaling is set before the margin value. With scaling on, SetMarginValue then also sets the
  // page value, so the source's own page value is not copied.
  SetScaling(typed.scaling_);
  SetScaleFactor(typed.scaleFactor_);
  SetMarginValue(typed.marginValue_);
  UnitType = typed.UnitType;
}

void TvlkMarginValue::SetMarginValue(int value) {
  marginValue_ = value;
  // In page mode this drops any page value stored earlier by SetPixels.
  if (scaling_) pageValue_ = value;
}

void TvlkMarginValue::SetScaling(bool on) {
  // The early return keeps a second switch-on from resetting a page value that has since changed.
  if (on == scaling_) return;
  scaling_ = on;
  PrintMargin.Scaling = on;
  if (on) pageValue_ = marginValue_;
}

void TvlkMarginValue::SetScaleFactor(double factor) {
  scaleFactor_ = factor;
  PrintMargin.ScaleFactor = factor;
}

void TvlkMarginValue::ResetPageValue() {
  if (scaling_) pageValue_ = marginValue_;
}

void TvlkMarginValue::SetPixels(int pixels) {
  int value = pixels;
  // Millimetre margins store pixels divided by the resolution, so 40 px at 4 px/mm stores 10.
  // Pixel margins store the count as it is.
  if (UnitType == TUnitType::utmm) value = HasResolution() ? RoundToInt(pixels / PixelsPerMM) : 0;
  (scaling_ ? pageValue_ : marginValue_) = value;
}

int TvlkMarginValue::ToPixels() const {
  // Without a resolution PixelsPerMM is below 1e-20, so the product rounds to 0 for any ordinary
  // value.
  if (!HasResolution()) return RoundToInt(PixelsPerMM * (scaling_ ? pageValue_ : marginValue_));
  double millimetres = 0;
  // Example at 4 px/mm, in page mode, with a page value of 40 px, a print margin of 5 mm and a
  // scale of 2: 2 * (10 + 5) = 30 mm, which is 120 px. Outside page mode a 10 mm margin gives 40
  // px.
  if (!scaling_)
    millimetres = UnitType == TUnitType::utPix ? marginValue_ / PixelsPerMM : marginValue_;
  else if (UnitType == TUnitType::utPix)
    millimetres = scaleFactor_ * (pageValue_ / PixelsPerMM + PrintMargin.UnitValue);
  else
    millimetres = (PrintMargin.UnitValue + pageValue_) * scaleFactor_;
  return RoundToInt(PixelsPerMM * millimetres);
}

int TvlkMarginValue::ToMMValue() const {
  // Millimetre margins in page mode return the print margin plus the page value, with no scale
  // factor.
  if (UnitType == TUnitType::utmm) return scaling_ ? PrintMargin.UnitValue + pageValue_ : marginValue_;
  if (!HasResolution()) return 0;
  if (!scaling_) return RoundToInt(marginValue_ / PixelsPerMM);
  return RoundToInt((PrintMargin.ToPixels(PixelsPerMM) + pageValue_) / PixelsPerMM);
}

int TvlkMarginValue::ScaledPixels() const {
  // Scales the margin value, not the page value. 10 mm at factor 0.5 and 4 px/mm gives 20 px.
  const double value = scaling_ ? marginValue_ * scaleFactor_ : marginValue_;
  return RoundToInt(UnitType == TUnitType::utPix ? value : value * PixelsPerMM);
}

int TvlkMarginValue::MarginMM() const {
  if (UnitType != TUnitType::utPix) return marginValue_;
  return HasResolution() ? RoundToInt(marginValue_ / PixelsPerMM) : 0;
}

TvlkPlotSettings::TvlkPlotSettings(TvlkPlotSettingsOwner* control, const TvlkPrinterPageMetrics* printer)
    : control_(control), printer_(printer) {
  // Without an owner, colour and plot size keep their defaults.
  if (control_ != nullptr) {
    BackColor = control_->ControlColor();
    PlotHeight = control_->ControlHeight();
    PlotWidth = control_->ControlWidth();
  }
  // Called after control_ is set, so the intervals are clamped against the owner's size.
  SetKeyIntX(1);
  SetKeyIntY(1);
  // These calls push scaling off and factor 1 into all four margins, which the plain member
  // defaults would not do.
  SetPageMode(false);
  SetScaleFactor(1.0);
}

void TvlkPlotSettings::Assign(const TvlkPlotSettings& source) {
  control_ = source.control_;
  XLeft.AssignValue(source.XLeft);
  XRight.AssignValue(source.XRight);
  YTop.AssignValue(source.YTop);
  YBottom.AssignValue(source.YBottom);
  EditBackgroundColor = source.EditBackgroundColor;
  BackColor = source.BackColor;
  DrawBorder.AssignValue(source.DrawBorder);
  TextInvisible.AssignValue(source.TextInvisible);
  PlotHeight = source.PlotHeight;
  PlotWidth = source.PlotWidth;
  FormatXAxisMode = source.FormatXAxisMode;
  FormatYAxisMode = source.FormatYAxisMode;
  // Goes through SetResolution so the margins take the new resolution as well.
  SetResolution(source.pixelsPerMMX_, source.pixelsPerMMY_);
  pageMode_ = source.pageMode_;
  scaleFactor_ = source.scaleFactor_;
  CurveSelectColor = source.CurveSelectColor;
  // Clamped again against this object's control, which was copied from the source above.
  SetKeyIntX(source.keyIntX_);
  SetKeyIntY(source.keyIntY_);
  DisplayCurveNames = source.DisplayCurveNames;
  CoordinateMode = source.CoordinateMode;
  CurveChangeColor = source.CurveChangeColor;
  CursorMaxMin = source.CursorMaxMin;
  CursorAutoMaxMin = source.CursorAutoMaxMin;
  TextChangeFormat = source.TextChangeFormat;
}

void TvlkPlotSettings::SetResolution(double x, double y) {
  pixelsPerMMX_ = x;
  pixelsPerMMY_ = y;
  XLeft.PixelsPerMM = XRight.PixelsPerMM = x;
  YTop.PixelsPerMM = YBottom.PixelsPerMM = y;
}

void TvlkPlotSettings::SetKeyIntX(int value) {
  // Without a control the value is its own limit, so only the lower bound of 1 applies.
  keyIntX_ = KeyInterval(value, control_ != nullptr ? control_->ControlWidth() : value);
}

void TvlkPlotSettings::SetKeyIntY(int value) {
  keyIntY_ = KeyInterval(value, control_ != nullptr ? control_->ControlHeight() : value);
}

void TvlkPlotSettings::SetScaleFactor(double factor) {
  scaleFactor_ = factor;
  for (TvlkMarginValue* margin : {&XLeft, &XRight, &YTop, &YBottom}) margin->SetScaleFactor(factor);
}

void TvlkPlotSettings::SetPageMode(bool on) {
  pageMode_ = on;
  for (TvlkMarginValue* margin : {&XLeft, &XRight, &YTop, &YBottom}) margin->SetScaling(on);
}

void TvlkPlotSettings::PaintBackground(TvlkCanvas& canvas) const {
  // The window colour means the background is left unpainted.
  if (PlotColor == plotcolor::Window) return;
  const Pen pen = canvas.GetPen();
  const Brush brush = canvas.GetBrush();
  canvas.SetBrush(Brush{BrushStyle::Solid, PlotColor});
  // A clear pen fills the plot rectangle without an outline.
  canvas.SetPen(Pen{PenStyle::Clear, pen.color, pen.width});
  // Spans from the left and top margins to the plot size minus the right and bottom margins, plus
  // one pixel in each direction.
  canvas.Rectangle({XLeft.ToPixels(), YTop.ToPixels(), PlotWidth - XRight.ToPixels() + 1,
                    PlotHeight - YBottom.ToPixels() + 1});
  canvas.SetPen(Pen{PenStyle::Solid, pen.color, pen.width});
  canvas.SetBrush(brush);
}

void TvlkPlotSettings::SetPrintMargins(const TvlkPrintSettings& printSettings) {
  const TPrinterPageInfo info = printSettings.PageOf(printer_);
  const TPrinterPageInfoMM borders = GetPrinterPageInfoMM(info);
  // For printing, the plot takes the printable size and the printer's resolution, so margins
  // convert to printer pixels.
  if (PrintPage) {
    PlotHeight = info.PrintableHeight;
    PlotWidth = info.PrintableWidth;
    SetResolution(borders.PixelsPerMMX, borders.PixelsPerMMY);
  }
  // Left and top use the printer's offsets; right and bottom use its margins.
  XLeft.PrintMargin.UnitValue = AddedPrintMargin(printSettings.XLeft.IntValue, borders.OffsetX, PrintPage);
  XRight.PrintMargin.UnitValue = AddedPrintMargin(printSettings.XRight.IntValue, borders.RightMargin, PrintPage);
  YTop.PrintMargin.UnitValue = AddedPrintMargin(printSettings.YTop.IntValue, borders.OffsetY, PrintPage);
  YBottom.PrintMargin.UnitValue = AddedPrintMargin(printSettings.YBottom.IntValue, borders.BottomMargin, PrintPage);
}

// MarginMM divides by the current PixelsPerMM, so this has to run while the screen resolution is
// still set. Example: 40 px at 4 px/mm becomes a 10 mm margin.
void TvlkPlotSettings::SaveMarginsForPrint() {
  const std::pair<TvlkMarginValue*, TvlkMarginValue*> margins[] = {
      {&XLeft, &savedXLeft_}, {&XRight, &savedXRight_}, {&YTop, &savedYTop_}, {&YBottom, &savedYBottom_}};
  for (auto [margin, saved] : margins) {
    saved->AssignValue(*margin);
    margin->SetMarginValue(margin->MarginMM());
    margin->UnitType = TUnitType::utmm;
  }
}

// Brings back the stored unit, resolution, scaling and value. Before any SaveMarginsForPrint the
// copies are default margins.
void TvlkPlotSettings::RestoreMargins() {
  XLeft.AssignValue(savedXLeft_);
  XRight.AssignValue(savedXRight_);
  YTop.AssignValue(savedYTop_);
  YBottom.AssignValue(savedYBottom_);
}

void TvlkPlotSettings::LinkPlots(TvlkPlotSettingsOwner* other, bool on) {
  Linked = on;
  LinkedSurface = other;
  // Points the other surface back at this owner. Its Linked flag is left as it is, and this
  // happens even when on is false.
  if (other != nullptr) other->PlotSettings().LinkedSurface = control_;
}

}  // namespace quelvor
