/*
 * Draws a plot (background, page frame or watermark, axes, border, curves, labels, title block and
 * texts) on a canvas and turns mouse and key input into selection, drawing, measuring, zooming and
 * formatting. The layout path runs UpdateMetrics (device resolution, with a fallback), then
 * ComputeScale (pixels per data unit from the plot size minus the margins), then AdjustMargins,
 * which may widen margins and force a second ComputeScale. DataToPixel and PixelToData use these
 * scales, and every mouse handler converts through them. The plotted_ flag is set by the first
 * DrawPlot; until then modes and mouse input are ignored and a page-mode request waits. Only one
 * mouse mode is on at a time, through OthersOff. The dialogs and message sinks may be null: edits
 * and deletions are then refused, but a zoom is applied directly.
 */
#include "plot/CvlkPlotSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/vlkNumeric.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Axis ranges narrower than this count as empty, and log axes need both ends above it.
constexpr double kTiny = 1e-11;
// Pixels per millimetre when the device cannot tell.
constexpr double kFallbackPixelsPerMM = 20;

bool IsLog(const TvlkLogLinAxis& axis) { return axis.AxisType().Value == TAxisType::atLog; }

// The value as laid out along its axis.
double AxisValue(double value, bool log) { return log ? std::log10(value) : value; }

// A positive value down or up to a whole leading digit: 2.3 down is 2, up 3;
// 0.0096 up is 0.01. A value on such a digit stays.
double LogEndOutward(double value, bool up) {
  // Absorbs rounding from the division, so a digit that comes out as 2.9999999996 still counts as
  // 3 in both directions.
  constexpr double kDigitTolerance = 1e-9;
  // For 0.0096 the power is 0.001, so the digit is 9.6; rounded up this gives 10, which times p is
  // 0.01.
  const double p = Pow10(GetLeadDigit(value).Power);
  const double digit = value / p;
  return (up ? std::ceil(digit - kDigitTolerance) : std::floor(digit + kDigitTolerance)) * p;
}

// base + offset without overflow, for offsets of far-away points.
int Offset(int base, double distance) {
  // The sum is done in 64 bits and then clamped, so a point far off the plot lands on the int
  // limit and does not wrap.
  const long long sum = static_cast<long long>(base) + RoundToInt(distance);
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Settings get this surface as their owner, so key intervals clamp against its size. curves_ reads
// ownCurves_, which relies on ownCurves_ being declared before it.
TvlkPlotSurface::TvlkPlotSurface(TvlkCanvas& ownCanvas, const TvlkPrinterPageMetrics* printer,
                                 TvlkPlotMessages* messages)
    : ownCanvas_(&ownCanvas),
      printer_(printer),
      messages_(messages),
      settings_(this, printer),
      ownCurves_(std::make_unique<TvlkCurves>(messages)),
      curves_(ownCurves_.get()),
      texts_(*this, messages) {
  settings_.PlotColor = color_;
}

TvlkPlotSurface::~TvlkPlotSurface() = default;

// Repainting happens only through the owner's callback; with none set, this does nothing.
void TvlkPlotSurface::Repaint() {
  if (OnRepaint) OnRepaint();
}

void TvlkPlotSurface::Refresh() {
  if (OnRefresh) OnRefresh();
}

// ---- size and layout ----

void TvlkPlotSurface::SetMinimumSize(int width, int height) {
  // Negative minima count as 0.
  minWidth_ = std::max(width, 0);
  minHeight_ = std::max(height, 0);
}

void TvlkPlotSurface::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  UpdateSize();
}

void TvlkPlotSurface::UpdateSize() {
  // The minimum size wins over a smaller requested size.
  width_ = std::max(width_, minWidth_);
  height_ = std::max(height_, minHeight_);
  // SetPlotSize takes the height first.
  SetPlotSize(height_, width_);
  // Before the first plot only the size is stored; metrics, scale and text boxes wait for the
  // first paint.
  if (!plotted_) return;
  UpdateMetrics(*ownCanvas_);
  ComputeScale();
  UpdateTextPositions();
}

void TvlkPlotSurface::SetPlotSize(int height, int width) {
  settings_.PlotHeight = height;
  settings_.PlotWidth = width;
}

void TvlkPlotSurface::SetPixelsPerMM(double x, double y) {
  settings_.SetResolution(x, y);
  // Each axis gets both resolutions, not only the one along it.
  for (TvlkLogLinAxis* axis : {&xAxis_, &yAxis_}) {
    axis->PixelsPerMMX = x;
    axis->PixelsPerMMY = y;
  }
}

// Fans the factor out to every part that draws; settings also pass it on to the four margins.
void TvlkPlotSurface::SetScaleFactor(double factor) {
  xAxis_.SetScaleFactor(factor);
  yAxis_.SetScaleFactor(factor);
  logo_.ScaleFactor = factor;
  settings_.SetScaleFactor(factor);
  curves_->SetScaleFactor(factor);
  texts_.SetScaleFactor(factor);
}

// Switching either way resets the scale to 1, so a caller that wants to keep a zoom must set it
// again afterwards, as DrawPlot does.
void TvlkPlotSurface::ApplyPageMode(bool on) {
  xAxis_.SetScaling(on);
  yAxis_.SetScaling(on);
  curves_->SetScaling(on);
  logo_.Scaling = on;
  settings_.SetPageMode(on);
  SetScaleFactor(1);
  // Print margins are filled only when page mode comes on.
  if (on) settings_.SetPrintMargins(printSettings_);
  texts_.SetPageMode(on);
}

void TvlkPlotSurface::SetPageMode(bool on) {
  if (!plotted_) {
    // The parts cannot be laid out yet: page mode follows the first paint.
    pendingPageMode_ = on;
    ApplyPageMode(false);
    return;
  }
  // A request made after the first plot replaces any request still waiting.
  pendingPageMode_.reset();
  ApplyPageMode(on);
}

void TvlkPlotSurface::UpdateMetrics(TvlkCanvas& canvas) {
  // A device that reports no resolution gets 20 px/mm in both directions.
  const TPixelsPerMM ppmm = canvas.DevicePixelsPerMM().value_or(TPixelsPerMM{kFallbackPixelsPerMM, kFallbackPixelsPerMM});
  SetPixelsPerMM(ppmm.X, ppmm.Y);
  // Resets the plot size to the surface size, which undoes a printable size set by
  // SetPrintMargins.
  SetPlotSize(height_, width_);
}

// Returns pixels per data unit, or per decade on a log axis, and writes any new range back into
// the axis. Examples: 400 px over 0..100 gives 4; 400 px over 1..1000 on a log axis is 3 decades,
// about 133.3.
double TvlkPlotSurface::AxisScale(TvlkLogLinAxis& axis, bool vertical, int pixels) {
  double& max = axis.cMax.Value;
  double& min = axis.cMin.Value;
  // An empty range is taken from the curves, and tick spacing is then set to a tenth of it, so
  // curves from 0 to 50 give ticks every 5.
  if (std::fabs(max - min) < kTiny) {
    if (vertical)
      curves_->GetMaxMinY(this, max, min);
    else
      curves_->GetMaxMinX(this, max, min);
    // A range that is still empty is widened by kTiny so the division below has a non-zero
    // divisor.
    if (std::fabs(max - min) < kTiny) max = min + kTiny;
    axis.MajorTickSpace.Value = std::fabs(max - min) / 10;
    axis.MinorTickPrMajor.IntValue = 1;
  }
  // A log axis whose end is zero, negative or tiny turns linear, because log10 needs positive
  // values.
  if (IsLog(axis) && (max <= kTiny || min <= kTiny)) axis.SetAxisType(TAxisType::atLinear);
  const double range = IsLog(axis) ? std::log10(max) - std::log10(min) : max - min;
  return pixels / range;
}

void TvlkPlotSurface::ComputeScale() {
  const TMargins m = MarginPixels();
  // Available height is the plot height minus the top and bottom margins; width likewise with left
  // and right.
  yScale_ = AxisScale(yAxis_, true, settings_.PlotHeight - m.Bottom - m.Top);
  xScale_ = AxisScale(xAxis_, false, settings_.PlotWidth - m.Right - m.Left);
}

bool TvlkPlotSurface::AdjustMargins(TvlkCanvas& canvas) {
  // Both results are computed into locals first, so FitMargin runs for both axes; a plain x || y
  // would skip the y axis whenever x changed.
  const bool x = xAxis_.FitMargin(canvas, settings_);
  const bool y = yAxis_.FitMargin(canvas, settings_);
  return x || y;
}

void TvlkPlotSurface::PrepareCanvas(TvlkCanvas& canvas) {
  UpdateMetrics(canvas);
  // Print margins are set after UpdateMetrics, so the printable size and printer resolution they
  // set are not overwritten by the surface size.
  if (GetPageMode()) settings_.SetPrintMargins(printSettings_);
  ComputeScale();
  // Scale is computed a second time only when a margin actually changed.
  if (AdjustMargins(canvas)) ComputeScale();
  canvas.SetBrush({BrushStyle::Solid, color_});
}

void TvlkPlotSurface::UpdateTextPositions() { texts_.UpdateBoxes(); }

// Text anchored outside the plot is re-anchored against the new scale before the boxes are
// updated, and only then is the surface repainted.
void TvlkPlotSurface::Relayout() {
  UpdateMetrics(*ownCanvas_);
  ComputeScale();
  texts_.ReanchorOutside();
  UpdateTextPositions();
  Repaint();
}

void TvlkPlotSurface::AutoScale(TvlkLogLinAxis& axis, bool vertical) {
  UpdateMetrics(*ownCanvas_);
  double max = 0;
  double min = 0;
  if (vertical)
    curves_->GetMaxMinY(this, max, min);
  else
    curves_->GetMaxMinX(this, max, min);
  // Gives the axis the data range of the curves along it, then computes the scale and fits the
  // margins, as PrepareCanvas does but on the surface's own canvas.
  axis.SetAutoRange(min, max);
  ComputeScale();
  if (AdjustMargins(*ownCanvas_)) ComputeScale();
}

void TvlkPlotSurface::AutoScaleX() { AutoScale(xAxis_, false); }

void TvlkPlotSurface::AutoScaleY() { AutoScale(yAxis_, true); }

void TvlkPlotSurface::AutoScaleYAndRelayout() {
  AutoScaleY();
  Relayout();
}

void TvlkPlotSurface::LinkPlot(TvlkPlotSurface* other, bool on) { settings_.LinkPlots(other, on); }

// ---- coordinates ----

TPoint TvlkPlotSurface::DataToPixel(double x, double y) const {
  const bool xLog = IsLog(xAxis_);
  const bool yLog = IsLog(yAxis_);
  // x grows right from the left margin. Example: cMin 0, scale 4, margin 40 and x = 10 give 80. On
  // a log axis with cMin 1 and 133.3 px per decade, x = 100 gives 40 + 267.
  const int px =
      Offset(settings_.XLeft.ToPixels(), (AxisValue(x, xLog) - AxisValue(xAxis_.cMin.Value, xLog)) * xScale_);
  // y grows upward from the bottom margin, so the offset is rounded and then negated, measured
  // from the plot height minus the bottom margin.
  const int py = Offset(settings_.PlotHeight - settings_.YBottom.ToPixels(),
                        -static_cast<double>(RoundToInt((AxisValue(y, yLog) - AxisValue(yAxis_.cMin.Value, yLog)) * yScale_)));
  return {px, py};
}

TDataPoint TvlkPlotSurface::PixelToData(TPoint pixel) const {
  // Inverse of DataToPixel: on a log axis the pixel offset counts decades added to log10 of the
  // minimum. The result can be non-finite, which PlaceTextAt and EndTextDrag check with isfinite.
  const double dx = (pixel.X - settings_.XLeft.ToPixels()) / xScale_;
  const double dy = (settings_.PlotHeight - settings_.YBottom.ToPixels() - pixel.Y) / yScale_;
  const double xMin = xAxis_.cMin.Value;
  const double yMin = yAxis_.cMin.Value;
  return {IsLog(xAxis_) ? std::pow(10.0, std::log10(xMin) + dx) : xMin + dx,
          IsLog(yAxis_) ? std::pow(10.0, std::log10(yMin) + dy) : yMin + dy};
}

TMargins TvlkPlotSurface::MarginPixels() const {
  return {settings_.XLeft.ToPixels(), settings_.XRight.ToPixels(), settings_.YTop.ToPixels(),
          settings_.YBottom.ToPixels()};
}

TMargins TvlkPlotSurface::MarginMM() const {
  return {settings_.XLeft.ToMMValue(), settings_.XRight.ToMMValue(), settings_.YTop.ToMMValue(),
          settings_.YBottom.ToMMValue()};
}

TPlotLayout TvlkPlotSurface::GetLayout() const {
  const TMargins m = MarginPixels();
  return {m.Left,
          m.Right,
          m.Top,
          m.Bottom,
          settings_.PlotHeight,
          settings_.PlotWidth,
          xAxis_.cMin.Value,
          xAxis_.cMax.Value,
          yAxis_.cMin.Value,
          yAxis_.cMax.Value,
          IsLog(xAxis_),
          IsLog(yAxis_),
          settings_.PixelsPerMMX(),
          settings_.PixelsPerMMY()};
}

TPlotArea TvlkPlotSurface::PlotArea() const {
  const TMargins m = MarginPixels();
  // The pixel bounds are the inner plot edges: left margin, width minus right margin, top margin,
  // height minus bottom margin.
  return {xAxis_.cMin.Value,
          xAxis_.cMax.Value,
          yAxis_.cMin.Value,
          yAxis_.cMax.Value,
          IsLog(xAxis_),
          IsLog(yAxis_),
          m.Left,
          settings_.PlotWidth - m.Right,
          m.Top,
          settings_.PlotHeight - m.Bottom};
}

// ---- drawing services ----

void TvlkPlotSurface::DrawFocusMark(TDataPoint point) {
  const TPoint at = DataToPixel(point.X, point.Y);
  // The mark is a box of about 1 mm each way around the point.
  const int mx = RoundToInt(PixelsPerMMX());
  const int my = RoundToInt(PixelsPerMMY());
  SurfaceCanvas().DrawFocusRect({at.X - mx, at.Y - my, at.X + mx, at.Y + my});
  // Outside DrawPlot the owner is asked to refresh so the mark shows; FormatAxis draws the same
  // marks again when its dialog is cancelled.
  if (drawingCanvas_ == nullptr && OnRefresh) OnRefresh();
}

void TvlkPlotSurface::DrawZoomRect(TvlkCanvas& canvas, int x1, int y1, int x2, int y2) const {
  const Pen pen = canvas.GetPen();
  const TPenMode mode = canvas.GetPenMode();
  // With an XOR pen, drawing the same rectangle a second time removes it from the canvas.
  canvas.SetPenMode(TPenMode::Xor);
  canvas.SetPen({PenStyle::Dot, pen.color, pen.width});
  canvas.MoveTo({x1, y1});
  canvas.LineTo({x2, y1});
  canvas.LineTo({x2, y2});
  canvas.LineTo({x1, y2});
  canvas.LineTo({x1, y1});
  canvas.SetPen(pen);
  canvas.SetPenMode(mode);
}

int TvlkPlotSurface::PrinterMMToPixelsX(double mm) const {
  // Uses the x resolution of the current printer page, while MMToPixelsY uses the surface's own y
  // resolution.
  return RoundToInt(mm * GetPrinterPageInfoMM(printSettings_.PageOf(printer_)).PixelsPerMMX);
}

int TvlkPlotSurface::MMToPixelsY(double mm) const { return RoundToInt(mm * PixelsPerMMY()); }

TPoint TvlkPlotSurface::PointMarkRadii() const {
  // While printing, point marks have a radius of 1 mm in printer pixels.
  if (!printing_) return TvlkTextSurface::PointMarkRadii();
  return {PrinterMMToPixelsX(1), MMToPixelsY(1)};
}

// ---- drawing ----

void TvlkPlotSurface::DrawPlot(TvlkCanvas& canvas) {
  // The previous canvas is restored afterwards; while drawingCanvas_ is set, DrawFocusMark skips
  // the refresh.
  TvlkCanvas* const previous = drawingCanvas_;
  drawingCanvas_ = &canvas;
  PrepareCanvas(canvas);
  DrawSequence(canvas, TDrawTo::dtScreen, [this](TvlkCanvas& c) { DrawScreenFrame(c); }, true);
  drawingCanvas_ = previous;
  // Set only after the first full draw, which lets modes, mouse input and page mode take effect.
  plotted_ = true;
  // A waiting request for page mode off just clears; page mode was already forced off when the
  // request was made.
  if (pendingPageMode_) {
    const bool on = *pendingPageMode_;
    pendingPageMode_.reset();
    if (on) {
      // A zoom set while the request waited (fit to screen) stays.
      const double scale = GetScaleFactor();
      ApplyPageMode(true);
      SetScaleFactor(scale);
      Repaint();
    }
  }
}

void TvlkPlotSurface::DrawSequence(TvlkCanvas& canvas, TDrawTo drawTo, const TFrameStep& frameStep,
                                   bool drawSelection) {
  // Later steps paint over earlier ones: background, frame or watermark, axes, border, curves,
  // labels, names, title block, texts, and then the selection marks.
  if (OnBeforePlot) OnBeforePlot(*this, canvas, drawTo);
  settings_.PaintBackground(canvas);
  if (frameStep) frameStep(canvas);
  xAxis_.Draw(canvas, *this, settings_);
  yAxis_.Draw(canvas, *this, settings_);
  // Later fills use the plot colour, whatever the axes left on the brush.
  canvas.SetBrush({BrushStyle::Solid, settings_.PlotColor});
  if (settings_.DrawBorder.Value) DrawPlotBorder(canvas);
  const double scale = GetScaleFactor();
  curves_->Draw(*this, canvas, scale);
  curves_->DrawLabels(*this, canvas, settings_.TextInvisible.Value);
  if (settings_.DisplayCurveNames) curves_->DrawNames(*this, canvas);
  DrawTitleBlock(canvas);
  texts_.Draw(canvas, scale);
  if (drawSelection) {
    if (SelectedCurve != nullptr) SelectedCurve->DrawSelected(*this, canvas, true);
    if (SelectedText != nullptr) SelectedText->DrawFocusMarks();
  }
  if (OnAfterPlot) OnAfterPlot(*this, canvas, drawTo);
}

void TvlkPlotSurface::DrawScreenFrame(TvlkCanvas& canvas) {
  if (GetPageMode())
    DrawPageFrame(canvas, printSettings_.FramePlot.Value);
  else
    DrawWaterMark(canvas);
}

// The page margins of the print settings in millimetres are scaled and turned into pixels.
// Example: 20 mm at scale 0.5 and 4 px/mm is 40 px from the left edge. The watermark is fitted
// inside this frame at the same scale.
void TvlkPlotSurface::DrawPageFrame(TvlkCanvas& canvas, bool frame) {
  const double s = GetScaleFactor();
  const double px = PixelsPerMMX();
  const double py = PixelsPerMMY();
  const int left = RoundToInt(s * printSettings_.XLeft.IntValue * px);
  const int right = settings_.PlotWidth - RoundToInt(s * printSettings_.XRight.IntValue * px);
  const int top = RoundToInt(s * printSettings_.YTop.IntValue * py);
  const int bottom = settings_.PlotHeight - RoundToInt(s * printSettings_.YBottom.IntValue * py);
  if (waterMark_) {
    const TRect rect =
        GetWaterMarkRect(waterMarkPos_, left, top, right, bottom, waterMark_->Width * s, waterMark_->Height * s);
    canvas.StretchDraw(rect, *waterMark_);
  }
  // Without a frame only the watermark is drawn.
  if (!frame) return;
  const Pen pen = canvas.GetPen();
  const Brush brush = canvas.GetBrush();
  canvas.SetPen({PenStyle::Solid, plotcolor::Black, 1});
  // A clear brush draws only the frame's outline.
  canvas.SetBrush({BrushStyle::Clear, brush.color});
  canvas.Rectangle({left, top, right, bottom});
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void TvlkPlotSurface::DrawWaterMark(TvlkCanvas& canvas) {
  if (!waterMark_) return;
  canvas.StretchDraw(GetWaterMarkRect(waterMarkPos_, 0, 0, width_, height_, waterMark_->Width, waterMark_->Height),
                     *waterMark_);
}

TRect TvlkPlotSurface::GetWaterMarkRect(TWaterMarkPos position, int left, int top, int right, int bottom,
                                        double pictureWidth, double pictureHeight) {
  // The position's index gives a column (index % 3) and a row (index / 3), each 0 for the start, 1
  // for the centre and 2 for the end. Index 4 is column 1, row 1: with left 0, right 200 and width
  // 50, x is 75.
  const int column = static_cast<int>(position) % 3;
  const int row = static_cast<int>(position) / 3;
  const int x = column == 0 ? left
                : column == 1 ? RoundToInt((left + right - pictureWidth) / 2)
                              : RoundToInt(right - pictureWidth);
  const int y = row == 0 ? top
                : row == 1 ? RoundToInt((bottom + top - pictureHeight) / 2)
                           : RoundToInt(bottom - pictureHeight);
  return {x, y, RoundToInt(pictureWidth + x), RoundToInt(pictureHeight + y)};
}

void TvlkPlotSurface::DrawPlotBorder(TvlkCanvas& canvas) {
  const Pen pen = canvas.GetPen();
  canvas.SetPen({PenStyle::Solid, plotcolor::Black, 1});
  const TPlotArea a = PlotArea();
  // Draws two lines: the top edge from left to right, and the right edge from bottom to top.
  MoveToData(canvas, a.XMin, a.YMax);
  LineToData(canvas, a.XMax, a.YMax);
  MoveToData(canvas, a.XMax, a.YMin);
  LineToData(canvas, a.XMax, a.YMax);
  EndLine();
  canvas.SetPen(pen);
}

void TvlkPlotSurface::DrawTitleBlock(TvlkCanvas& canvas) {
  // The title block takes the current scale on each draw.
  logo_.ScaleFactor = GetScaleFactor();
  logo_.DrawRow(*this, canvas, color_);
}

void TvlkPlotSurface::DrawOverlay(TvlkCanvas& canvas) const {
  if (ZoomRect.Shown()) ZoomRect.DrawOverlay(*this, canvas);
  if (RubberLine.Shown()) RubberLine.DrawOverlay(*this, canvas);
  if (!draggingText_) return;
  const Pen pen = canvas.GetPen();
  canvas.SetPen({PenStyle::Dot, plotcolor::Black, 1});
  // Starting at the last corner closes the dragged outline.
  canvas.MoveTo(dragCorners_.back());
  for (const TPoint& corner : dragCorners_) canvas.LineTo(corner);
  canvas.SetPen(pen);
}

// ---- content ----

void TvlkPlotSurface::SetLogo(bool visible, TvlkLogoList& lines, std::uint8_t corner, ColorValue frameColor,
                              BrushStyle brushStyle) {
  logo_.Visible = visible;
  logo_.Corner = corner;
  logo_.FrameColor = frameColor;
  logo_.BrushStyle = brushStyle;
  // Corner, colour and brush are kept even when the block is hidden; hiding also drops its lines.
  if (!visible) {
    logo_.Clear();
    return;
  }
  // Passing the block's own list would read from and append to the same list.
  if (&lines == &logo_) return;  // the block's own lines are there already
  // Reading starts at position 1 and takes Count lines, which are appended after any lines already
  // in the block.
  lines.SetCursor(1);
  for (int i = 0; i < lines.Count(); ++i) {
    LogoType line;
    lines.Next(line);
    logo_.AddLine(line);
  }
}

void TvlkPlotSurface::ClearLogo() {
  logo_.Clear();
  logo_.Visible = false;
}

void TvlkPlotSurface::ClearPlot() {
  curves_->Clear();
  texts_.Clear();
  DrawnCurve.reset();
  // The selection pointed into the lists just emptied.
  SelectedCurve = nullptr;
  SelectedCurveIndex = 0;
  SelectedText = nullptr;
  SelectedTextIndex = 0;
  draggingText_ = false;
  // Mouse handling and modes stop until the next DrawPlot.
  plotted_ = false;
  Repaint();
}

void TvlkPlotSurface::SetCurves(TvlkCurves* list) {
  // A null list or the current list changes nothing. A list handed in replaces the owned one,
  // which is destroyed here.
  if (list == nullptr || list == curves_) return;
  ownCurves_.reset();
  curves_ = list;
  curvesHandedIn_ = true;
  SelectedCurve = nullptr;
  SelectedCurveIndex = 0;
}

std::unique_ptr<TvlkCurve> TvlkPlotSurface::NewCurve() { return std::make_unique<TvlkCurve>(this, messages_); }

void TvlkPlotSurface::SetShowCurveLabels(bool on) { curves_->SetLabelsOn(this, on); }

// ---- properties ----

void TvlkPlotSurface::SetColor(ColorValue color) {
  color_ = color;
  settings_.BackColor = color;
}

void TvlkPlotSurface::SetDisplayCurveNames(bool on) {
  settings_.DisplayCurveNames = on;
  Repaint();
}

void TvlkPlotSurface::SetWaterMark(std::optional<TvlkPicture> picture) {
  waterMark_ = std::move(picture);
  Repaint();
}

void TvlkPlotSurface::SetWaterMarkPos(TWaterMarkPos position) {
  waterMarkPos_ = position;
  Repaint();
}

void TvlkPlotSurface::SetHelp(std::string helpFile, int pageSetup, int plotFormat, int axis, int curve, int text) {
  HelpFile = std::move(helpFile);
  // Order of the indices used by Help: 0 page setup, 1 plot format, 2 axis, 3 curve, 4 text.
  HelpContexts = {pageSetup, plotFormat, axis, curve, text};
}

// ---- mouse modes, selection and editing ----

void TvlkPlotSurface::ShowError(const char* text) {
  // Without a message sink, errors are dropped.
  if (messages_ != nullptr) messages_->ShowMessage(TranslateText(text));
}

bool TvlkPlotSurface::Confirm(const char* text) {
  // Without dialogs nothing is confirmed, so the deletions that ask for confirmation do not
  // happen.
  return dialogs_ != nullptr && dialogs_->ConfirmWarning(TranslateText(text));
}

TDialogHelp TvlkPlotSurface::Help(int which) const { return {HelpFile, HelpContexts[static_cast<size_t>(which)]}; }

void TvlkPlotSurface::ModeOff(TMode mode) {
  switch (mode) {
    case TMode::SelectCurve:
      selectCurveMode_ = false;
      SelectedCurve = nullptr;
      SelectedCurveIndex = 0;
      break;
    case TMode::DrawPolyline:
      drawPolylineMode_ = false;
      // A polyline with points goes to the owner's callback if one is set, and to the curve list
      // otherwise; the curve is then emptied so it can be used again.
      if (DrawnCurve != nullptr && !DrawnCurve->IsEmpty()) {
        if (OnAddDrawnCurve)
          OnAddDrawnCurve(*this, *DrawnCurve);
        else
          curves_->AddCurve(this, *DrawnCurve);
        DrawnCurve->Clear();
      }
      break;
    case TMode::Measure:
      measureMode_ = false;
      measureCount_ = 0;
      break;
    case TMode::SelectText:
      selectTextMode_ = false;
      SelectedText = nullptr;
      SelectedTextIndex = 0;
      break;
    case TMode::DrawText:
      drawTextMode_ = false;
      break;
  }
}

void TvlkPlotSurface::OthersOff(TMode mode) {
  // Turning the other modes off can finish a drawn polyline as a side effect.
  for (TMode other : {TMode::SelectCurve, TMode::DrawPolyline, TMode::Measure, TMode::SelectText, TMode::DrawText})
    if (other != mode) ModeOff(other);
}

void TvlkPlotSurface::SetSelectCurveMode(bool on) {
  // Before the first plot, requests both on and off are ignored.
  if (!plotted_) return;
  if (!on) return ModeOff(TMode::SelectCurve);
  OthersOff(TMode::SelectCurve);
  selectCurveMode_ = true;
}

void TvlkPlotSurface::SetDrawPolylineMode(bool on) {
  if (!plotted_) return;
  if (!on) return ModeOff(TMode::DrawPolyline);
  // Clears the rubber line; noPointTaken_ keeps the first click free of the Shift and Ctrl line
  // rule.
  RubberLine.Reset();
  OthersOff(TMode::DrawPolyline);
  drawPolylineMode_ = true;
  noPointTaken_ = true;
}

void TvlkPlotSurface::SetMeasureMode(bool on) {
  if (!plotted_) return;
  if (!on) return ModeOff(TMode::Measure);
  measureCount_ = 0;
  RubberLine.Reset();
  OthersOff(TMode::Measure);
  measureMode_ = true;
  noPointTaken_ = true;
}

void TvlkPlotSurface::SetSelectTextMode(bool on) {
  // Without any text there is nothing to select, so the mode stays off.
  if (!plotted_ || texts_.IsEmpty()) return;
  if (!on) return ModeOff(TMode::SelectText);
  OthersOff(TMode::SelectText);
  selectTextMode_ = true;
}

void TvlkPlotSurface::SetDrawTextMode(bool on) {
  if (!plotted_) return;
  if (!on) return ModeOff(TMode::DrawText);
  OthersOff(TMode::DrawText);
  drawTextMode_ = true;
}

std::optional<TDataPoint> TvlkPlotSurface::DataInside(int x, int y) const {
  const TDataPoint data = PixelToData({x, y});
  if (!IsInsidePlot(data.X, data.Y)) return std::nullopt;
  return data;
}

void TvlkPlotSurface::ApplyLineRule(TShiftState shift, int& x, int& y) const {
  // Shift keeps the last click's x, so the segment is vertical; Ctrl keeps its y, so it is
  // horizontal. Example: last click (50, 80), Ctrl, mouse (90, 30) gives (90, 80).
  if (noPointTaken_) return;
  if (shift.Shift) x = lastClick_.X;  // vertical segment
  if (shift.Ctrl) y = lastClick_.Y;   // horizontal segment
}

void TvlkPlotSurface::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!plotted_) return;
  lastMouse_ = {x, y};
  // lastMouse_ was set just above, so GetMouseX reads this click; a click outside the plot repeats
  // the last point that was inside.
  if (LogCoordinates) {
    char line[80];
    std::snprintf(line, sizeof line, "\"%.15g\",\"%.15g\"", GetMouseX(), GetMouseY());
    ClickCoordinates.emplace_back(line);
  }
  // Right button: ends a polyline that has points; otherwise Alt with CursorAutoMaxMin autoscales
  // the axis clicked beside.
  if (button == TMouseButton::mbRight) {
    if (drawPolylineMode_ && RubberLine.PointCount > 0)
      EndPolyline();
    else if (PlotSettings().CursorAutoMaxMin && shift.Alt)
      AutoScaleAt(x, y);
    return;
  }
  if (button != TMouseButton::mbLeft) return;
  const TvlkPlotSettings& s = settings_;
  // Priority: placing text, then the line modes, then Shift or Ctrl formatting, then the selection
  // modes, then an Alt zoom.
  if (drawTextMode_) {
    PlaceTextAt(x, y);
  } else if (drawPolylineMode_ || measureMode_) {
    ApplyLineRule(shift, x, y);
    if (drawPolylineMode_)
      AddPolylinePoint(x, y);
    else
      AddMeasurePoint(x, y);
    // Recorded even when the point was refused as outside the plot.
    lastClick_ = {x, y};
  } else if (shift.Shift || shift.Ctrl) {
    SelectForFormat(shift, x, y);
  } else if (selectCurveMode_) {
    SelectCurveAt(x, y);
  } else if (selectTextMode_) {
    SelectTextAt(x, y);
  } else if (s.CursorMaxMin && shift.Alt) {
    BeginZoomRect(x, y);
  }
}

void TvlkPlotSurface::HandleMouseMove(TShiftState shift, int x, int y) {
  if (!plotted_) return;
  // Arrow cursor in selection, text and drag modes; otherwise a zoom cursor while a zoom waits,
  // else a cross-hair.
  if (selectCurveMode_ || selectTextMode_ || drawTextMode_ || draggingText_)
    cursor_ = TSurfaceCursor::Arrow;
  else
    cursor_ = ZoomPending ? TSurfaceCursor::Zoom : TSurfaceCursor::CrossHair;
  lastMouse_ = {x, y};
  if (draggingText_) {
    // The second corner (bottom-left) follows the mouse.
    const TPoint by{x - dragCorners_[1].X, y - dragCorners_[1].Y};
    // Each corner moves by how far the mouse is from corner 1, so corner 1 lands under the mouse
    // and the box keeps its shape.
    for (TPoint& corner : dragCorners_) corner = {corner.X + by.X, corner.Y + by.Y};
    Refresh();
  }
  if (ZoomRect.Active) {
    // The point is clamped to the surface, so dragging outside keeps the rectangle on the
    // surface's edge.
    const TDataPoint data = PixelToData({std::clamp(x, 0, width_), std::clamp(y, 0, height_)});
    ZoomRect.Move(data.X, data.Y);
    Refresh();
  }
  // The rubber line follows the same Shift and Ctrl rule as the next click.
  if ((drawPolylineMode_ || measureMode_) && RubberLine.Shown()) {
    ApplyLineRule(shift, x, y);
    const TDataPoint data = PixelToData({x, y});
    RubberLine.Track(data.X, data.Y);
    Refresh();
  }
}

void TvlkPlotSurface::HandleMouseUp(int x, int y) {
  if (!plotted_) return;
  if (draggingText_) EndTextDrag(x, y);
  if (ZoomRect.Active) EndZoomRect();
}

void TvlkPlotSurface::EndTextDrag(int x, int y) {
  draggingText_ = false;
  if (SelectedText != nullptr) {
    TvlkTextSettings& text = *SelectedText;
    const TDataPoint corner = PixelToData(dragCorners_[1]);
    // A text anchored to coordinates keeps that anchor when corner 1 converts to finite data;
    // otherwise it becomes anchored to the screen at the mouse pixel.
    const bool coordinates = text.Anchor.Value == TTextAnchor::taCoordinates;
    if (coordinates && std::isfinite(corner.X) && std::isfinite(corner.Y)) {
      text.SetLayout(GetLayout(), corner.X, corner.Y);
    } else {
      text.Anchor.Value = TTextAnchor::taScreen;
      text.SetLayout(GetLayout(), x, y);
    }
    text.UpdateBox();
  }
  // Text mode goes off and the selection is dropped after each drag.
  SetSelectTextMode(false);
  SelectedText = nullptr;
  Repaint();
}

void TvlkPlotSurface::AddPolylinePoint(int x, int y) {
  const auto data = DataInside(x, y);
  if (!data) return ShowError(N_("You can´t draw point outside plot!"));
  RubberLine.AddPoint(data->X, data->Y);
  // The curve is created at the first accepted point.
  if (DrawnCurve == nullptr) DrawnCurve = NewCurve();
  DrawnCurve->AddPoint(data->X, data->Y);
  noPointTaken_ = false;
  Repaint();
}

void TvlkPlotSurface::AddMeasurePoint(int x, int y) {
  const auto data = DataInside(x, y);
  if (!data) return ShowError(N_("You can´t draw point outside plot!"));
  RubberLine.AddPoint(data->X, data->Y);
  // The first point goes to slot 0 and any later one to slot 1.
  measured_[measureCount_ == 0 ? 0 : 1] = *data;
  ++measureCount_;
  noPointTaken_ = false;
  // After the first point only a refresh happens; the second finishes the line, turns the mode off
  // and reports both points.
  if (measureCount_ < 2) return Refresh();
  RubberLine.Finish();
  SetMeasureMode(false);
  Repaint();
  if (OnMeasure) OnMeasure(measured_[0].X, measured_[0].Y, measured_[1].X, measured_[1].Y);
}

void TvlkPlotSurface::EndPolyline() {
  RubberLine.Finish();
  SetDrawPolylineMode(false);
  Repaint();
}

void TvlkPlotSurface::CancelPolyline() {
  if (RubberLine.Shown()) EndPolyline();
}

void TvlkPlotSurface::PlaceTextAt(int x, int y) {
  TvlkTextSettings text(*this);
  const TDataPoint data = PixelToData({x, y});
  // A finite point anchors the text to data coordinates; otherwise it is anchored to the screen
  // pixel.
  if (std::isfinite(data.X) && std::isfinite(data.Y)) {
    text.SetLayout(GetLayout(), data.X, data.Y);
    text.Anchor.Value = TTextAnchor::taCoordinates;
  } else {
    text.SetLayout(GetLayout(), x, y);
    text.Anchor.Value = TTextAnchor::taScreen;
  }
  // Text is added only when the dialog is confirmed, and it takes the current page mode and scale;
  // the mode goes off either way.
  if (dialogs_ != nullptr && dialogs_->EditText(text, Help(4))) {
    text.SetPageMode(GetPageMode());
    text.SetScaleFactor(GetScaleFactor());
    text.UpdateBox();
    texts_.Add(text);
    Repaint();
  }
  SetDrawTextMode(false);
}

void TvlkPlotSurface::SelectForFormat(TShiftState shift, int x, int y) {
  // Shift+Ctrl with a selected text starts dragging its box.
  if (shift.Shift && shift.Ctrl && SelectedText != nullptr) {
    dragCorners_ = SelectedText->TextBox;
    draggingText_ = true;
    Refresh();
    return;
  }
  // Ctrl selects a curve and Shift a text, each only when its format switch is on.
  if (settings_.CurveChangeColor && shift.Ctrl) SelectCurveAt(x, y);
  if (settings_.TextChangeFormat && shift.Shift) SelectTextAt(x, y);
}

void TvlkPlotSurface::SelectCurveAt(int x, int y) {
  // Clicks outside the plot area select nothing.
  if (!DataInside(x, y)) return;
  int segment = 0;
  int index = 0;
  TvlkCurve* found = curves_->FindNearestCurve(*this, SurfaceCanvas(), segment, index, CurveSelectFilterMode,
                                               CurveSelectFilterType, x, y);
  if (found != nullptr && found == SelectedCurve) {
    // A second click on the selected curve unselects it.
    ModeOff(TMode::SelectCurve);
  } else {
    SelectedCurve = found;
    // segment and index are output parameters filled by the search.
    SelectedCurveIndex = found != nullptr ? index : 0;
    SelectedCurveDetail = segment;
  }
  Repaint();
}

void TvlkPlotSurface::SelectTextAt(int x, int y) {
  int index = 0;
  SelectedText = texts_.FindNearest(x, y, index);
  SelectedTextIndex = SelectedText != nullptr ? index : 0;
  Repaint();
}

void TvlkPlotSurface::BeginZoomRect(int x, int y) {
  const TDataPoint data = PixelToData({x, y});
  ZoomRect.Start(data.X, data.Y);
  const TPlotArea a = PlotArea();
  const bool withinX = data.X >= a.XMin && data.X <= a.XMax;
  const bool withinY = data.Y >= a.YMin && data.Y <= a.YMax;
  // Starting below the plot within its x range zooms x only, left of it within its y range zooms y
  // only, and anywhere else zooms both.
  if (withinX && data.Y < a.YMin)
    zoomAxes_ = TZoomAxes::zaX;
  else if (data.X < a.XMin && withinY)
    zoomAxes_ = TZoomAxes::zaY;
  else
    zoomAxes_ = TZoomAxes::zaBoth;
}

// Linear ends are rounded to the nearest multiple of the power of ten of the range width. Example:
// 12.3..47.8 is 35.5 wide, so p is 10, giving 10..50.
void TvlkPlotSurface::RoundZoomRange(double& lo, double& hi, char axis) const {
  if (hi < lo) std::swap(lo, hi);
  const TvlkLogLinAxis& a = axis == 'x' ? xAxis_ : yAxis_;
  if (IsLog(a) && lo > 0) {
    // Rounded by the width of the range, a range over decades would lose its
    // lower end: each end goes outward to a whole digit of its own decade.
    lo = LogEndOutward(lo, false);
    // Example on a log axis: 0.0023..340 becomes 0.002..400.
    hi = LogEndOutward(hi, true);
  } else {
    const double p = Pow10(GetLeadDigit(hi - lo).Power);
    hi = std::nearbyint(hi / p) * p;
    lo = std::nearbyint(lo / p) * p;
  }
  // Clamped to the axis's current range, so a zoom never reaches beyond what is shown.
  hi = std::min(hi, a.cMax.Value);
  lo = std::max(lo, a.cMin.Value);
  // A negative end rounded to zero is -0, which the dialog would show as "-0".
  hi += 0.0;
  lo += 0.0;
}

void TvlkPlotSurface::EndZoomRect() {
  // The refresh runs even for a rectangle without size, so its overlay is removed.
  const bool sized = ZoomRect.Finish();
  Refresh();
  if (!sized) return;
  TMouseSelectValues values;
  values.XMin = std::min(ZoomRect.X1, ZoomRect.X2);
  values.XMax = std::max(ZoomRect.X1, ZoomRect.X2);
  values.YMin = std::min(ZoomRect.Y1, ZoomRect.Y2);
  values.YMax = std::max(ZoomRect.Y1, ZoomRect.Y2);
  values.Axes = zoomAxes_;
  values.XTime = xAxis_.LabelType.Value == TLabelType::ltTimeAxis;
  values.YTime = yAxis_.LabelType.Value == TLabelType::ltTimeAxis;
  values.XTimeOptions = xAxis_.TimeOptions;
  values.YTimeOptions = yAxis_.TimeOptions;
  values.XLog = xAxis_.AxisType().Value == TAxisType::atLog;
  values.YLog = yAxis_.AxisType().Value == TAxisType::atLog;
  TAxisSteps steps;
  // Time axes get a nice time range instead; the steps computed here are not used.
  if (values.XTime)
    GetNiceTimeRange(values.XMin, values.XMax, false, steps, values.XTimeOptions);
  else
    RoundZoomRange(values.XMin, values.XMax, 'x');
  if (values.YTime)
    GetNiceTimeRange(values.YMin, values.YMax, false, steps, values.YTimeOptions);
  else
    RoundZoomRange(values.YMin, values.YMax, 'y');
  // Without dialogs the zoom is applied directly; with dialogs only when the user confirms.
  if (dialogs_ == nullptr || dialogs_->MouseSelect(values)) ApplyZoom(values);
}

void TvlkPlotSurface::ApplyZoom(const TMouseSelectValues& values) {
  const auto apply = [](TvlkLogLinAxis& axis, double min, double max, bool time, TTimeOptions options) {
    // Starts from the axis's current steps; each branch below replaces them.
    TAxisSteps steps{axis.MajorTickSpace.Value, 0, axis.MinorTickPrMajor.IntValue, axis.LabelNumDec.IntValue};
    if (IsLog(axis) && min > 0) {
      // Ticks by decades, as the axis ranged to data has them; decimals
      // enough for the lower end.
      steps = {(max - min) / 10, 0, 8, std::max(0, -GetLeadDigit(min).Power)};
    } else if (time) {
      // Example for a log range 0.002..400: step 39.9998, 8 minor ticks, and 3 decimals, since the
      // lead power of 0.002 is -3.
      GetTimeStepForRange(min, max, false, steps, options);
      axis.TimeOptions = options;
    } else {
      GetStepForRange(min, max, steps);
    }
    axis.MajorTickSpace.Value = steps.Step;
    axis.MinorTickPrMajor.IntValue = steps.MinorTicks;
    axis.LabelNumDec.IntValue = steps.NumDec;
    axis.cMin.Value = min;
    axis.cMax.Value = max;
  };
  // zaY leaves x alone, and zaX leaves y alone.
  if (values.Axes != TZoomAxes::zaY) apply(xAxis_, values.XMin, values.XMax, values.XTime, values.XTimeOptions);
  if (values.Axes != TZoomAxes::zaX) apply(yAxis_, values.YMin, values.YMax, values.YTime, values.YTimeOptions);
  Relayout();
}

void TvlkPlotSurface::AutoScaleAt(int x, int y) {
  const TDataPoint data = PixelToData({x, y});
  const TPlotArea a = PlotArea();
  double max = 0;
  double min = 0;
  // Below the plot within its x range, x is autoscaled; left of it within its y range, y is
  // autoscaled; any other click does nothing.
  if (data.X >= a.XMin && data.X <= a.XMax && data.Y < a.YMin) {
    curves_->GetMaxMinX(this, max, min);
    xAxis_.SetAutoRange(min, max);
  } else if (data.X < a.XMin && data.Y >= a.YMin && data.Y <= a.YMax) {
    curves_->GetMaxMinY(this, max, min);
    yAxis_.SetAutoRange(min, max);
  } else {
    return;
  }
  Relayout();
}

void TvlkPlotSurface::FormatAtCursor() {
  if (!plotted_) return;
  bool ran = false;
  // Formatting of a selected text and a selected curve can both run; the axis is formatted only
  // when neither does.
  if (settings_.TextChangeFormat && SelectedText != nullptr) {
    FormatSelectedText();
    ran = true;
  }
  if (settings_.CurveChangeColor && SelectedCurve != nullptr) {
    FormatSelectedCurve();
    ran = true;
  }
  if (ran) return;
  const TDataPoint data = PixelToData(lastMouse_);
  const TPlotArea a = PlotArea();
  // Comparisons are strict, so a mouse exactly on an axis line formats nothing.
  if (settings_.FormatXAxisMode && data.X > a.XMin && data.Y < a.YMin)
    FormatXAxis();
  else if (settings_.FormatYAxisMode && data.X < a.XMin && data.Y > a.YMin)
    FormatYAxis();
}

// Returns true when the key was handled; Delete while a zoom waits returns false.
bool TvlkPlotSurface::HandleKey(TPlotKey key, TShiftState shift) {
  TvlkPlotSettings& s = settings_;
  switch (key) {
    case TPlotKey::Delete:
      if (ZoomPending) return false;
      if (SelectedText != nullptr)
        DeleteSelectedText();
      else if (SelectedCurve != nullptr)
        DeleteSelectedCurve();
      return true;
    case TPlotKey::Return:
      if (!ZoomPending) FormatAtCursor();
      return true;
    case TPlotKey::Escape:
      if (!ZoomPending) CancelPolyline();
      return true;
    case TPlotKey::Space:
      // Space acts as a left click at the last mouse position.
      if (!ZoomPending) HandleMouseDown(TMouseButton::mbLeft, shift, lastMouse_.X, lastMouse_.Y);
      return true;
    case TPlotKey::Left:
    case TPlotKey::Right:
      // Arrow keys ask the owner to move by the key interval, with left and up negative.
      if (OnMoveCursor) OnMoveCursor(key == TPlotKey::Left ? -s.KeyIntX() : s.KeyIntX(), 0);
      return true;
    case TPlotKey::Up:
    case TPlotKey::Down:
      if (OnMoveCursor) OnMoveCursor(0, key == TPlotKey::Up ? -s.KeyIntY() : s.KeyIntY());
      return true;
    case TPlotKey::Add:
    case TPlotKey::Subtract: {
      const int step = key == TPlotKey::Add ? 1 : -1;
      // SetKeyIntX and SetKeyIntY keep the intervals at 1 or more, so Subtract stops at 1.
      s.SetKeyIntX(s.KeyIntX() + step);
      s.SetKeyIntY(s.KeyIntY() + step);
      return true;
    }
    case TPlotKey::Other:
      break;
  }
  return false;
}

double TvlkPlotSurface::GetMouseX() {
  if (!plotted_) return 0;
  const TDataPoint data = PixelToData(lastMouse_);
  // Outside the plot the last inside values are kept; before the first plot the answer is 0.
  if (IsInsidePlot(data.X, data.Y)) {
    mouseX_ = data.X;
    mouseY_ = data.Y;
  }
  return mouseX_;
}

double TvlkPlotSurface::GetMouseY() {
  if (!plotted_) return 0;
  // Called first so the y value comes from the same mouse position.
  GetMouseX();
  return mouseY_;
}

bool TvlkPlotSurface::FormatSelectedCurve() {
  if (SelectedCurve == nullptr) {
    ShowError(N_("First select a curve"));
    return false;
  }
  TvlkCurve& curve = *SelectedCurve;
  // A copy from before the edit goes to the callback along with the edited curve.
  TvlkCurve before(this, messages_);
  before.Assign(curve);
  const bool confirmed = dialogs_ != nullptr && dialogs_->EditCurve(curve, Help(3));
  if (confirmed && OnCurveFormat) {
    try {
      OnCurveFormat(*this, before, curve);
    } catch (...) {
      // The owner's reaction to the change must not undo the edit.
    }
  }
  // The selection ends whether the dialog was confirmed or not.
  ModeOff(TMode::SelectCurve);
  Repaint();
  return confirmed;
}

bool TvlkPlotSurface::FormatPlot(TTextExtent parentSize) {
  if (!plotted_) {
    ShowError(N_("No curves on plot"));
    return false;
  }
  settings_.BackColor = color_;
  // The dialog gets the visible part: the smaller of the surface and its parent in each direction.
  const TTextExtent visible{std::min(width_, parentSize.Width), std::min(height_, parentSize.Height)};
  if (dialogs_ == nullptr || !dialogs_->EditPlotSettings(settings_, visible, Help(1))) return false;
  color_ = settings_.BackColor;
  Repaint();
  return true;
}

bool TvlkPlotSurface::FormatAxis(TvlkLogLinAxis& axis, int which) {
  if (!plotted_) {
    ShowError(N_("No curves on plot"));
    return false;
  }
  const TPlotArea a = PlotArea();
  // Axis 0 is the x axis, from (XMin, YMin) to (XMax, YMin); axis 1 is the y axis, from (XMin,
  // YMin) to (XMin, YMax).
  const TDataPoint ends[] = {{a.XMin, a.YMin}, which == 0 ? TDataPoint{a.XMax, a.YMin} : TDataPoint{a.XMin, a.YMax}};
  for (const TDataPoint& end : ends) DrawFocusMark(end);
  const double oldMax = axis.cMax.Value;
  const double oldMin = axis.cMin.Value;
  if (dialogs_ == nullptr || !dialogs_->EditAxis(axis, Help(2))) {
    // A cancelled dialog draws the same marks a second time.
    for (const TDataPoint& end : ends) DrawFocusMark(end);
    return false;
  }
  // An axis set to automatic range is ranged to the data again after the edit.
  if (axis.AutoMaxMin.Value) {
    if (which == 0)
      AutoScaleX();
    else
      AutoScaleY();
  }
  Relayout();
  // The callback gets the range from before the edit.
  if (OnFormatAxis) OnFormatAxis(*this, which, oldMax, oldMin);
  return true;
}

bool TvlkPlotSurface::FormatXAxis() { return FormatAxis(xAxis_, 0); }

bool TvlkPlotSurface::FormatYAxis() { return FormatAxis(yAxis_, 1); }

bool TvlkPlotSurface::FormatSelectedText() {
  if (SelectedText == nullptr) {
    ShowError(N_("First select text"));
    return false;
  }
  const bool confirmed = dialogs_ != nullptr && dialogs_->EditText(*SelectedText, Help(4));
  if (confirmed) SelectedText->UpdateBox();
  ModeOff(TMode::SelectText);
  Repaint();
  return confirmed;
}

bool TvlkPlotSurface::SelectCurve(TvlkCurve* curve) {
  ModeOff(TMode::SelectCurve);
  SelectedCurve = curve;
  SelectedCurveIndex = 0;
  // One-based search; the last match wins, and the index stays 0 for a curve not in the list.
  for (int i = 1; curve != nullptr && i <= CurveCount(); ++i)
    if (curves_->GetCurve(i) == curve) SelectedCurveIndex = i;
  Repaint();
  return FormatSelectedCurve();
}

int TvlkPlotSurface::CurveCount() const {
  int count = 0;
  // Counts the curves of each chained list.
  for (const TvlkCurves* list = curves_; list != nullptr; list = list->ChainedList()) count += list->GetCount();
  return count;
}

void TvlkPlotSurface::RemoveCurve(int index, TvlkCurve& curve) {
  if (OnBeforeDelete) OnBeforeDelete(*this, curve);
  if (SelectedCurve == &curve) ModeOff(TMode::SelectCurve);
  curves_->DeleteCurve(index);
  // Deleting the last curve clears plotted_, which stops interaction until the next plot.
  if (CurveCount() == 0) plotted_ = false;
}

void TvlkPlotSurface::DeleteSelectedCurve() {
  if (SelectedCurve == nullptr) return ShowError(N_("First select a curve"));
  if (!SelectedCurve->Deletable) {
    ShowError(N_("This curve cannot be deleted"));
    return Repaint();
  }
  if (Confirm(N_("Are you sure you want to delete this curve?"))) {
    // The position is looked up again, falling back to the stored index when the curve is not
    // found.
    int index = SelectedCurveIndex;
    for (int i = 1; i <= CurveCount(); ++i)
      if (curves_->GetCurve(i) == SelectedCurve) index = i;
    RemoveCurve(index, *SelectedCurve);
  }
  Repaint();
}

void TvlkPlotSurface::DeleteCurveAt(int index) {
  if (index < 1 || index > CurveCount()) return;
  if (!Confirm(N_("Are you sure you want to delete this curve?"))) return;
  RemoveCurve(index, *curves_->GetCurve(index));
  Repaint();
}

void TvlkPlotSurface::DeleteSelectedText() {
  if (SelectedText == nullptr) return ShowError(N_("First select text"));
  if (Confirm(N_("Are you sure you want to delete text?"))) {
    // Saved before ModeOff clears SelectedTextIndex.
    const int index = SelectedTextIndex;
    ModeOff(TMode::SelectText);
    texts_.Delete(index);
  } else {
    SelectedText = nullptr;  // its marks go with the repaint
    SelectedTextIndex = 0;
  }
  Repaint();
}

}  // namespace quelvor
