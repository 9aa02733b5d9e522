/*
 * Places one free text and keeps its box and centre for hit tests. A text is anchored either to
 * data coordinates, converted through the surface, or to screen pixels, converted through the
 * layout stored with it (pixel size, margins, axis limits and log flags). SetPageMode moves
 * positions between that stored layout and the surface's current one: margin texts keep their
 * distance from the plot edge, and texts inside scale with the plot area. PrepareForPrinter and
 * RestoreFromPrinter bracket printing, swapping margin positions for printer pixels and back.
 * UpdateBox recomputes the box after a position, font or scale change so DistanceTo and
 * DrawFocusMarks use current values.
 */
#include "plot/CvlkTextSettings.h"

#include <cmath>
#include <numbers>

#include "plot/vlkGrphUtil.h"

namespace quelvor {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The axis value as laid out: its decimal logarithm on a logarithmic axis.
std::optional<double> AxisValue(double value, bool logarithmic) {
  // Non-finite values have no place, and on a logarithmic axis neither do values at or below zero:
  // 100 gives 2, but 0 gives nothing.
  if (!std::isfinite(value)) return std::nullopt;
  if (!logarithmic) return value;
  if (value <= 0) return std::nullopt;
  return std::log10(value);
}

std::optional<double> Ratio(double numerator, double denominator) {
  // The division happens first; a zero denominator or a non-finite quotient is then rejected.
  const double ratio = numerator / denominator;
  if (denominator == 0 || !std::isfinite(ratio)) return std::nullopt;
  return ratio;
}

// Gives pixels per axis unit, or nothing when a limit has no place or both limits coincide.
// Example: 400 pixels over 0..100 gives 4.
std::optional<double> Scale(int pixels, double min, double max, bool logarithmic) {
  const auto low = AxisValue(min, logarithmic);
  const auto high = AxisValue(max, logarithmic);
  if (!low || !high) return std::nullopt;
  return Ratio(pixels, *high - *low);
}

// A position between margins measured from the nearer plot edge, or its
// distance from the plot area when it stands in a margin.
enum class TPlace { LowMargin, HighMargin, FromLow, FromHigh };

struct TClassified {
  TPlace Place;
  double Distance;
};

// Example with both margins 50 and size 500: v 30 is LowMargin 20, v 480 is HighMargin 30, v 150
// is FromLow 100, and v 400 is FromHigh 50.
TClassified Classify(double v, int low, int high, int size) {
  if (low >= v) return {TPlace::LowMargin, low - v};
  if (size - high <= v) return {TPlace::HighMargin, v - (size - high)};
  if (size / 2.0 >= v) return {TPlace::FromLow, v - low};
  return {TPlace::FromHigh, size - (high + v)};
}

double Place(TClassified c, int oldLow, int oldHigh, int oldSize, int low, int high, int size) {
  const double inner = size - low - high;
  const double oldInner = oldSize - oldLow - oldHigh;
  // Margin distances stay in pixels, while inner ones scale by the ratio of inner widths. Width
  // 500 to 1000 with margins 50 gives inner 400 to 900, so FromLow 100 becomes 225 and lands at
  // 275. With no old inner width the distance is kept.
  const double scaled = oldInner == 0 ? c.Distance : RoundToInt(inner * c.Distance / oldInner);
  switch (c.Place) {
    case TPlace::LowMargin: return low - c.Distance;
    case TPlace::HighMargin: return size - high + c.Distance;
    case TPlace::FromLow: return scaled + low;
    case TPlace::FromHigh: return size - high - scaled;
  }
  return c.Distance;
}

}  // namespace

bool TvlkTextSurface::IsInsidePlot(double x, double y) const {
  const TPlotArea area = PlotArea();
  return x >= area.XMin && x <= area.XMax && y >= area.YMin && y <= area.YMax;
}

std::optional<TPoint> TvlkTextSurface::TryDataToPixel(double x, double y) const {
  const TPlotArea area = PlotArea();
  // Rejects points a log axis cannot show, and axes whose limits coincide or have no place, before
  // DataToPixel is reached.
  if (!AxisValue(x, area.XLog) || !AxisValue(y, area.YLog)) return std::nullopt;
  if (!Scale(1, area.XMin, area.XMax, area.XLog) || !Scale(1, area.YMin, area.YMax, area.YLog)) return std::nullopt;
  return DataToPixel(x, y);
}

TvlkTextSettings::TvlkTextSettings(TvlkTextSurface& surface) : surface_(&surface) {
  Font.SetValue({"Times New Roman", 10, {}, 0});
}

void TvlkTextSettings::Assign(const TvlkTextSettings& source) {
  Text.AssignValue(source.Text);
  Font.AssignValue(source.Font);
  angle_.AssignValue(source.angle_);
  Placement = source.Placement;
  Anchor.AssignValue(source.Anchor);
  TextBox = source.TextBox;
  PosX = source.PosX;
  PosY = source.PosY;
  TextCenter = source.TextCenter;
  // The layout is copied too, so the copy converts positions as the source did; page mode and the
  // printer state are not copied.
  layout_ = source.layout_;
  TextInvisible.AssignValue(source.TextInvisible);
}

void TvlkTextSettings::SetAngle(double radians) {
  // Non-finite angles become 0, and others fold into 0..2π, so -π/2 becomes 3π/2. A tiny negative
  // angle can round to exactly 2π after the addition, which the last check maps to 0.
  if (!std::isfinite(radians)) radians = 0;
  double normal = std::fmod(radians, kTwoPi);
  if (normal < 0) normal += kTwoPi;
  if (normal >= kTwoPi) normal = 0;
  angle_.Value = normal;
}

void TvlkTextSettings::SetLayout(const TPlotLayout& layout, double x, double y) {
  layout_ = layout;
  PosX = x;
  PosY = y;
}

double TvlkTextSettings::ScaleX() const {
  // Pixels per unit across the inner area of the stored layout. The result is 0 when no scale
  // exists, which PosToPixel and PixelToPos treat as failure.
  return Scale(layout_.Width - layout_.Left - layout_.Right, layout_.XMin, layout_.XMax, layout_.XLog).value_or(0);
}

double TvlkTextSettings::ScaleY() const {
  return Scale(layout_.Height - layout_.Top - layout_.Bottom, layout_.YMin, layout_.YMax, layout_.YLog).value_or(0);
}

std::optional<TPoint> TvlkTextSettings::PosToPixel(double x, double y) const {
  const auto ax = AxisValue(x, layout_.XLog);
  const auto ay = AxisValue(y, layout_.YLog);
  const auto low = AxisValue(layout_.XMin, layout_.XLog);
  const auto bottom = AxisValue(layout_.YMin, layout_.YLog);
  const double sx = ScaleX();
  const double sy = ScaleY();
  if (!ax || !ay || !low || !bottom || sx == 0 || sy == 0) return std::nullopt;
  // Y counts up from the inner area's bottom edge. Example: width 500, margins 50 and X 0..100
  // give 4 pixels per unit, so x 25 lands at pixel 150.
  return TPoint{RoundToInt((*ax - *low) * sx) + layout_.Left,
                layout_.Height - layout_.Bottom - RoundToInt((*ay - *bottom) * sy)};
}

std::optional<TDataPoint> TvlkTextSettings::PixelToPos(double px, double py) const {
  const auto low = AxisValue(layout_.XMin, layout_.XLog);
  const auto bottom = AxisValue(layout_.YMin, layout_.YLog);
  const double sx = ScaleX();
  const double sy = ScaleY();
  if (!low || !bottom || sx == 0 || sy == 0) return std::nullopt;
  // The inverse of PosToPixel without rounding; log axes are raised back from their decimal
  // logarithm.
  double x = (px - layout_.Left) / sx + *low;
  double y = (layout_.Height - layout_.Bottom - py) / sy + *bottom;
  if (layout_.XLog) x = std::pow(10.0, x);
  if (layout_.YLog) y = std::pow(10.0, y);
  return TDataPoint{x, y};
}

std::optional<TPoint> TvlkTextSettings::ScreenToPixel() const {
  const TTextExtent size = surface_->PlotSize();
  // In page mode the position scales with the whole plot: x 100 in a stored width of 500 lands at
  // 200 on a plot 1000 wide.
  if (pageMode_) {
    const auto rx = Ratio(PosX * size.Width, layout_.Width);
    const auto ry = Ratio(PosY * size.Height, layout_.Height);
    if (!rx || !ry) return std::nullopt;
    return TPoint{RoundToInt(*rx), RoundToInt(*ry)};
  }
  // Otherwise the stored inner area maps onto the surface's inner area between its current
  // margins.
  const TMargins m = surface_->MarginPixels();
  const auto rx = Ratio((PosX - layout_.Left) * (size.Width - m.Left - m.Right),
                        layout_.Width - layout_.Left - layout_.Right);
  const auto ry = Ratio((PosY - layout_.Top) * (size.Height - m.Top - m.Bottom),
                        layout_.Height - layout_.Top - layout_.Bottom);
  if (!rx || !ry) return std::nullopt;
  return TPoint{m.Left + RoundToInt(*rx), m.Top + RoundToInt(*ry)};
}

std::optional<TPoint> TvlkTextSettings::CurrentPixel() const {
  if (Anchor.Value == TTextAnchor::taCoordinates) return surface_->TryDataToPixel(PosX, PosY);
  return ScreenToPixel();
}

void TvlkTextSettings::Draw(TvlkCanvas& canvas) const {
  Font.ApplyTo(canvas);
  auto pixel = CurrentPixel();
  if (!pixel) return;
  // While printing, a screen text that PrepareForPrinter moved into a margin is drawn at its
  // printer pixels as they stand.
  if (Anchor.Value == TTextAnchor::taScreen && surface_->Printing()) {
    if (XInMargin) pixel->X = RoundToInt(PosX);
    if (YInMargin) pixel->Y = RoundToInt(PosY);
  }
  const Brush saved = canvas.GetBrush();
  if (TextInvisible.Value) canvas.SetBrush({BrushStyle::Clear, saved.color});
  // Placement 0 draws upright text with its bottom-left corner at the pixel; any other value
  // rotates the text by the stored angle.
  if (Placement == 0)
    TextOutBottomLeft(canvas, pixel->X, pixel->Y, Text.Value);
  else
    RotatedTextOut(canvas, pixel->X, pixel->Y, Text.Value, angle_.Value);
  canvas.SetBrush(saved);
}

void TvlkTextSettings::UpdateBox() {
  const auto pixel = CurrentPixel();
  if (!pixel) return;
  TvlkCanvas& canvas = surface_->SurfaceCanvas();
  Font.ApplyTo(canvas);
  const TTextExtent extent = canvas.TextExtent(Text.Value);
  const int w = extent.Width;
  const int h = extent.Height;
  const int px = pixel->X;
  const int py = pixel->Y;
  if (Placement == 0) {
    TextBox = {TPoint{px, py - h}, TPoint{px, py}, TPoint{px + w, py}, TPoint{px + w, py - h}};
    TextCenter = {(px + px + w) / 2, (py - h + py) / 2};
    return;
  }
  // The rotated box starts from the pixel moved by the text height across the baseline, then runs
  // the width along the angle with screen Y pointing down. At angle 0 it equals the upright box.
  const double a = angle_.Value;
  const int hs = RoundToInt(h * std::sin(a));
  const int hc = RoundToInt(h * std::cos(a));
  const int wc = RoundToInt(w * std::cos(a));
  const int ws = RoundToInt(w * std::sin(a));
  const int gx = px - hs;
  const int gy = py - hc;
  TextBox = {TPoint{gx, gy}, TPoint{gx + hs, gy + hc}, TPoint{gx + wc + hs, gy - ws + hc}, TPoint{gx + wc, gy - ws}};
  TextCenter = {gx + RoundToInt(std::cos(a) * w / 2 + std::sin(a) * h / 2),
                gy - RoundToInt(w / 2.0 * std::sin(a) - h / 2.0 * std::cos(a))};
}

int TvlkTextSettings::DistanceTo(int x, int y) const {
  return RoundToInt(std::hypot(double(x) - TextCenter.X, double(y) - TextCenter.Y));
}

void TvlkTextSettings::DrawFocusMarks() {
  // Each corner is converted back to data for the surface's focus mark.
  for (const TPoint& corner : TextBox) surface_->DrawFocusMark(surface_->PixelToData(corner));
}

void TvlkTextSettings::SetScaleFactor(double factor) {
  Font.ScaleFactor = factor;
  // The font scale changes the text extent, so the box is recomputed.
  UpdateBox();
}

void TvlkTextSettings::SetPageMode(bool on) {
  // Calling with the current mode only resets the font scaling; positions move only on a real
  // change.
  if (on == pageMode_) {
    Font.Scaling = on;
    return;
  }
  pageMode_ = on;
  const bool coordinates = Anchor.Value == TTextAnchor::taCoordinates;
  const std::optional<TDataPoint> data =
      coordinates ? std::optional<TDataPoint>(TDataPoint{PosX, PosY}) : PixelToPos(PosX, PosY);
  bool inside = data && surface_->IsInsidePlot(data->X, data->Y);
  double x = PosX;
  double y = PosY;
  if (!inside && coordinates) {
    const auto pixel = PosToPixel(PosX, PosY);
    if (pixel) {
      x = pixel->X;
      y = pixel->Y;
    } else {
      // A coordinate-anchored text that has no pixel in the old layout counts as inside and keeps
      // its data position.
      inside = true;
    }
  }
  const TPlotLayout old = layout_;
  // The new layout takes the surface's margins and limits together with the control's full size.
  layout_ = surface_->GetLayout();
  const TTextExtent control = surface_->ControlSize();
  layout_.Height = control.Height;
  layout_.Width = control.Width;
  // Outside texts keep their margin or edge distance; coordinate-anchored ones then return to data
  // through the new layout. Inside screen texts take the pixel of their data point in the new
  // layout, and inside coordinate texts stay as they are.
  if (!inside) {
    const TClassified cx = Classify(x, old.Left, old.Right, old.Width);
    const TClassified cy = Classify(y, old.Top, old.Bottom, old.Height);
    PosX = Place(cx, old.Left, old.Right, old.Width, layout_.Left, layout_.Right, layout_.Width);
    PosY = Place(cy, old.Top, old.Bottom, old.Height, layout_.Top, layout_.Bottom, layout_.Height);
    if (coordinates) {
      if (const auto back = PixelToPos(PosX, PosY)) {
        PosX = back->X;
        PosY = back->Y;
      }
    }
  } else if (!coordinates) {
    if (const auto pixel = PosToPixel(data->X, data->Y)) {
      PosX = pixel->X;
      PosY = pixel->Y;
    }
  }
  Font.Scaling = on;
}

void TvlkTextSettings::ReanchorOutside() {
  // Only coordinate-anchored texts outside the current plot limits move. Their pixel in the stored
  // layout becomes data through the surface's current mapping, so they keep their place on screen.
  if (Anchor.Value != TTextAnchor::taCoordinates || surface_->IsInsidePlot(PosX, PosY)) return;
  const auto pixel = PosToPixel(PosX, PosY);
  if (!pixel) return;
  const TDataPoint data = surface_->PixelToData(*pixel);
  PosX = data.X;
  PosY = data.Y;
}

void TvlkTextSettings::PrepareForPrinter() {
  // Only screen-anchored texts change; the saved position is what RestoreFromPrinter puts back.
  if (Anchor.Value != TTextAnchor::taScreen) return;
  savedX_ = PosX;
  savedY_ = PosY;
  const TMargins mm = surface_->MarginMM();
  const TTextExtent size = surface_->PlotSize();
  const double ppmmX = surface_->PixelsPerMMX();
  const double ppmmY = surface_->PixelsPerMMY();
  const auto& l = layout_;
  if (l.PixelsPerMMX > 0 && ppmmX > 0) {
    if (PosX <= l.Left) {
      // Margin texts keep their distance from the plot edge in millimetres. Example: a stored left
      // margin of 60 at 4 pixels per mm puts a text at 20 10 mm out; with a 15 mm printer margin
      // at 10 pixels per mm it lands at 50.
      const double d = (l.Left - PosX) / l.PixelsPerMMX;
      PosX = (mm.Left - d) * ppmmX;
      XInMargin = true;
    } else if (PosX >= l.Width - l.Right) {
      // On the right, the distance counts from the printer's inner right edge, which is the page
      // width in mm less the right margin.
      const double d = (PosX - (l.Width - l.Right)) / l.PixelsPerMMX;
      PosX = (size.Width / ppmmX - mm.Right + d) * ppmmX;
      XInMargin = true;
    }
  }
  if (l.PixelsPerMMY > 0 && ppmmY > 0) {
    if (PosY <= l.Top) {
      const double d = (l.Top - PosY) / l.PixelsPerMMY;
      PosY = (mm.Top - d) * ppmmY;
      YInMargin = true;
    } else if (PosY >= l.Height - l.Bottom) {
      const double d = (PosY - (l.Height - l.Bottom)) / l.PixelsPerMMY;
      PosY = (size.Height / ppmmY - mm.Bottom + d) * ppmmY;
      YInMargin = true;
    }
  }
}

void TvlkTextSettings::RestoreFromPrinter() {
  // Positions were moved only if a margin flag was set; both flags clear together.
  if (!XInMargin && !YInMargin) return;
  PosX = savedX_;
  PosY = savedY_;
  XInMargin = false;
  YInMargin = false;
}

}  // namespace quelvor
