#include "plot/CvlkPlotSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelvor {

namespace {

constexpr double kTiny = 1e-11;
// Pixels per millimetre when the device cannot tell.
constexpr double kFallbackPixelsPerMM = 20;

bool IsLog(const TvlkLogLinAxis& axis) { return axis.AxisType().Value == TAxisType::atLog; }

// The value as laid out along its axis.
double AxisValue(double value, bool log) { return log ? std::log10(value) : value; }

// base + offset without overflow, for offsets of far-away points.
int Offset(int base, double distance) {
  const long long sum = static_cast<long long>(base) + RoundToInt(distance);
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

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

void TvlkPlotSurface::Repaint() {
  if (OnRepaint) OnRepaint();
}

// ---- size and layout ----

void TvlkPlotSurface::SetMinimumSize(int width, int height) {
  minWidth_ = std::max(width, 0);
  minHeight_ = std::max(height, 0);
}

void TvlkPlotSurface::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  UpdateSize();
}

void TvlkPlotSurface::UpdateSize() {
  width_ = std::max(width_, minWidth_);
  height_ = std::max(height_, minHeight_);
  SetPlotSize(height_, width_);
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
  for (TvlkLogLinAxis* axis : {&xAxis_, &yAxis_}) {
    axis->PixelsPerMMX = x;
    axis->PixelsPerMMY = y;
  }
}

void TvlkPlotSurface::SetScaleFactor(double factor) {
  xAxis_.SetScaleFactor(factor);
  yAxis_.SetScaleFactor(factor);
  logo_.ScaleFactor = factor;
  settings_.SetScaleFactor(factor);
  curves_->SetScaleFactor(factor);
  texts_.SetScaleFactor(factor);
}

void TvlkPlotSurface::ApplyPageMode(bool on) {
  xAxis_.SetScaling(on);
  yAxis_.SetScaling(on);
  curves_->SetScaling(on);
  logo_.Scaling = on;
  settings_.SetPageMode(on);
  SetScaleFactor(1);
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
  pendingPageMode_.reset();
  ApplyPageMode(on);
}

void TvlkPlotSurface::UpdateMetrics(TvlkCanvas& canvas) {
  const TPixelsPerMM ppmm = canvas.DevicePixelsPerMM().value_or(TPixelsPerMM{kFallbackPixelsPerMM, kFallbackPixelsPerMM});
  SetPixelsPerMM(ppmm.X, ppmm.Y);
  SetPlotSize(height_, width_);
}

double TvlkPlotSurface::AxisScale(TvlkLogLinAxis& axis, bool vertical, int pixels) {
  double& max = axis.cMax.Value;
  double& min = axis.cMin.Value;
  if (std::fabs(max - min) < kTiny) {
    if (vertical)
      curves_->GetMaxMinY(this, max, min);
    else
      curves_->GetMaxMinX(this, max, min);
    if (std::fabs(max - min) < kTiny) max = min + kTiny;
    axis.MajorTickSpace.Value = std::fabs(max - min) / 10;
    axis.MinorTickPrMajor.IntValue = 1;
  }
  if (IsLog(axis) && (max <= kTiny || min <= kTiny)) axis.SetAxisType(TAxisType::atLinear);
  const double range = IsLog(axis) ? std::log10(max) - std::log10(min) : max - min;
  return pixels / range;
}

void TvlkPlotSurface::ComputeScale() {
  const TMargins m = MarginPixels();
  yScale_ = AxisScale(yAxis_, true, settings_.PlotHeight - m.Bottom - m.Top);
  xScale_ = AxisScale(xAxis_, false, settings_.PlotWidth - m.Right - m.Left);
}

bool TvlkPlotSurface::AdjustMargins(TvlkCanvas& canvas) {
  const bool x = xAxis_.FitMargin(canvas, settings_);
  const bool y = yAxis_.FitMargin(canvas, settings_);
  return x || y;
}

void TvlkPlotSurface::PrepareCanvas(TvlkCanvas& canvas) {
  UpdateMetrics(canvas);
  if (GetPageMode()) settings_.SetPrintMargins(printSettings_);
  ComputeScale();
  if (AdjustMargins(canvas)) ComputeScale();
  canvas.SetBrush({BrushStyle::Solid, color_});
}

void TvlkPlotSurface::UpdateTextPositions() { texts_.UpdateBoxes(); }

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
  const int px =
      Offset(settings_.XLeft.ToPixels(), (AxisValue(x, xLog) - AxisValue(xAxis_.cMin.Value, xLog)) * xScale_);
  const int py = Offset(settings_.PlotHeight - settings_.YBottom.ToPixels(),
                        -static_cast<double>(RoundToInt((AxisValue(y, yLog) - AxisValue(yAxis_.cMin.Value, yLog)) * yScale_)));
  return {px, py};
}

TDataPoint TvlkPlotSurface::PixelToData(TPoint pixel) const {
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
  const int mx = RoundToInt(PixelsPerMMX());
  const int my = RoundToInt(PixelsPerMMY());
  SurfaceCanvas().DrawFocusRect({at.X - mx, at.Y - my, at.X + mx, at.Y + my});
  if (drawingCanvas_ == nullptr && OnRefresh) OnRefresh();
}

void TvlkPlotSurface::DrawZoomRect(TvlkCanvas& canvas, int x1, int y1, int x2, int y2) const {
  const Pen pen = canvas.GetPen();
  const TPenMode mode = canvas.GetPenMode();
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
  return RoundToInt(mm * PageInfoInMM(PageInfoOf(printer_)).PixelsPerMMX);
}

int TvlkPlotSurface::MMToPixelsY(double mm) const { return RoundToInt(mm * PixelsPerMMY()); }

TPoint TvlkPlotSurface::PointMarkRadii() const {
  if (!printing_) return TvlkTextSurface::PointMarkRadii();
  return {PrinterMMToPixelsX(1), MMToPixelsY(1)};
}

// ---- drawing ----

void TvlkPlotSurface::DrawPlot(TvlkCanvas& canvas) {
  TvlkCanvas* const previous = drawingCanvas_;
  drawingCanvas_ = &canvas;
  PrepareCanvas(canvas);
  DrawSequence(canvas, TDrawTo::dtScreen, [this](TvlkCanvas& c) { DrawScreenFrame(c); }, true);
  drawingCanvas_ = previous;
  plotted_ = true;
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
  if (OnBeforePlot) OnBeforePlot(*this, canvas, drawTo);
  settings_.PaintBackground(canvas);
  if (frameStep) frameStep(canvas);
  xAxis_.Draw(canvas, *this, settings_);
  yAxis_.Draw(canvas, *this, settings_);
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
  if (!frame) return;
  const Pen pen = canvas.GetPen();
  const Brush brush = canvas.GetBrush();
  canvas.SetPen({PenStyle::Solid, plotcolor::Black, 1});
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
  MoveToData(canvas, a.XMin, a.YMax);
  LineToData(canvas, a.XMax, a.YMax);
  MoveToData(canvas, a.XMax, a.YMin);
  LineToData(canvas, a.XMax, a.YMax);
  EndLine();
  canvas.SetPen(pen);
}

void TvlkPlotSurface::DrawTitleBlock(TvlkCanvas& canvas) {
  logo_.ScaleFactor = GetScaleFactor();
  logo_.DrawRow(*this, canvas, color_);
}

void TvlkPlotSurface::DrawOverlay(TvlkCanvas& canvas) const {
  if (ZoomRect.Shown()) ZoomRect.DrawOverlay(*this, canvas);
  if (RubberLine.Shown()) RubberLine.DrawOverlay(*this, canvas);
}

// ---- content ----

void TvlkPlotSurface::SetLogo(bool visible, TvlkLogoList& lines, std::uint8_t corner, ColorValue frameColor,
                              BrushStyle brushStyle) {
  logo_.Visible = visible;
  logo_.Corner = corner;
  logo_.FrameColor = frameColor;
  logo_.BrushStyle = brushStyle;
  if (!visible) {
    logo_.Clear();
    return;
  }
  if (&lines == &logo_) return;  // the block's own lines are there already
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
  plotted_ = false;
  Repaint();
}

void TvlkPlotSurface::SetCurves(TvlkCurves* list) {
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
  HelpContexts = {pageSetup, plotFormat, axis, curve, text};
}

}  // namespace quelvor
