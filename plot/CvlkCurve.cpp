/*
 * Adds to the plain curve a pen choice before each drawing, print-time changes that are saved and
 * later undone, the name's text extent, and the placement and drawing of the curve label.
 * DrawLabel is the entry point: DrawCurveLabel picks a crossing record (StartCrossing,
 * EndCrossing, or MiddleCrossing filled by FindMiddle) and sets the angle with ComputeLabelAngle.
 * It then either puts the label outside the border behind a tick, or inside with PlaceInsideLabel,
 * SlideLabel and AvoidPlacedLabels. These helpers share LabelX, LabelY and LabelAngle and change
 * them in place. The records, Drawn and NoInsidePoint come from the last drawing pass, so Draw has
 * to run before DrawLabel.
 */
#include "plot/CvlkCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "plot/vlkGrphUtil.h"

namespace quelvor {

namespace {

// A length replaced by its larger millimetre value at the two resolutions.
void KeepSizeInMM(TvlkUnitValue& length, TvlkUnitValue& saved, double pixelsPerMMX, double pixelsPerMMY) {
  // The original length goes into saved so that RestoreAfterPrint can assign it back unchanged.
  saved.AssignValue(length);
  // From here on the length is held in millimetres, so its pixel size follows whatever resolution
  // it is later converted at; of the two conversions the larger one is kept.
  length.UnitValue = std::max(length.ToMM(pixelsPerMMX), length.ToMM(pixelsPerMMY));
  length.UnitType = TUnitType::utmm;
}

void SetFontColor(TDvlkFont& font, ColorValue color) {
  // The font's value is read, changed and written back as a whole; only its colour changes.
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
  // Point labels keep their size relative to the page like every other text.
  for (TvlkCoordinate& point : *this) point.PointLabelFont.Scaling = on;
}

void TvlkCurve::SetScaleFactor(double factor) {
  LineStyle.SetScaleFactor(factor);
  CurveLabel.SetScaleFactor(factor);
  NameFont.ScaleFactor = factor;
  for (TvlkCoordinate& point : *this) point.PointLabelFont.ScaleFactor = factor;
}

void TvlkCurve::PrepareForPrint(double pixelsPerMMX, double pixelsPerMMY, int addWidth, bool allBlack) {
  // RestoreAfterPrint puts this raw width back.
  savedWidth_ = LineStyle.Width.IntValue;
  // The already scaled width plus addWidth becomes the raw width; for example, a width that scales
  // to 3 with addWidth 1 is stored as 4.
  LineStyle.Width.IntValue = LineStyle.Width.ScaledValue() + addWidth;
  // The colours are saved only here, so RestoreAfterPrint has to get the same allBlack value or it
  // would restore colours that were never saved.
  if (allBlack) {
    savedColor_ = LineStyle.Color.Value;
    savedLabelColor_ = CurveLabel.Font().Value().color;
    LineStyle.Color.Value = plotcolor::Black;
    SetFontColor(CurveLabel.Font(), plotcolor::Black);
  }
  // Symbol size, tick length and tick space are each saved before KeepSizeInMM replaces them.
  KeepSizeInMM(LineStyle.SymSize, savedSymSize_, pixelsPerMMX, pixelsPerMMY);
  KeepSizeInMM(CurveLabel.TickLength(), savedTickLength_, pixelsPerMMX, pixelsPerMMY);
  KeepSizeInMM(CurveLabel.TickSpace(), savedTickSpace_, pixelsPerMMX, pixelsPerMMY);
}

// Only valid after PrepareForPrint, whose saved values it assigns back.
void TvlkCurve::RestoreAfterPrint(bool allBlack) {
  // The width as it was: taking the print width back at another zoom would
  // change it with every print.
  LineStyle.Width.IntValue = savedWidth_;
  if (allBlack) {
    LineStyle.Color.Value = savedColor_;
    SetFontColor(CurveLabel.Font(), savedLabelColor_);
  }
  LineStyle.SymSize.AssignValue(savedSymSize_);
  CurveLabel.TickLength().AssignValue(savedTickLength_);
  CurveLabel.TickSpace().AssignValue(savedTickSpace_);
}

void TvlkCurve::SetPenForLines(TvlkCanvas& canvas) const {
  // Without lines between points the canvas pen is left as it is; the second argument is true
  // whenever the curve has a label type.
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

// The name font is applied to the canvas before measuring, and the canvas keeps that font
// afterwards.
int TvlkCurve::NameWidth(TvlkCanvas& canvas) const {
  NameFont.ApplyTo(canvas);
  return canvas.TextWidth(Name.Value);
}

int TvlkCurve::NameHeight(TvlkCanvas& canvas) const {
  NameFont.ApplyTo(canvas);
  return canvas.TextHeight(Name.Value);
}

}  // namespace quelvor

namespace quelvor {
namespace {

// Extent of a turned text relative to its bottom-left anchor.
struct TBoxBounds {
  double MinX = 0;
  double MaxX = 0;
  double MinY = 0;
  double MaxY = 0;
};

TBoxBounds RotatedBounds(TTextExtent extent, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double w = extent.Width;
  const double h = extent.Height;
  const double xs[] = {0, w * c, -h * s, w * c - h * s};
  const double ys[] = {0, -w * s, -h * c, -w * s - h * c};
  return {*std::min_element(std::begin(xs), std::end(xs)), *std::max_element(std::begin(xs), std::end(xs)),
          *std::min_element(std::begin(ys), std::end(ys)), *std::max_element(std::begin(ys), std::end(ys))};
}

// A value has a pixel only when it is finite and, on a logarithmic axis, greater than zero.
bool HasPixel(double value, bool logarithmic) { return std::isfinite(value) && (!logarithmic || value > 0); }

}  // namespace

std::optional<TPoint> TvlkCurve::PointPixel(const TvlkSurfaceView& surface, int index) const {
  TCoordinateSet point{};
  // The index is 1-based, and points whose coordinate is not available have no pixel.
  if (index < 1 || index > GetCount() || !GetCoordinate(index, point)) return std::nullopt;
  if (!HasPixel(point.X, Area().XLog) || !HasPixel(point.Y, Area().YLog)) return std::nullopt;
  return surface.DataToPixel(point.X, point.Y);
}

double TvlkCurve::TextAngle() const {
  switch (CurveLabel.Orientation().Value) {
    // Angles are in radians, counted against the clock on screen.
    case TLabelOrientation::loVert: return std::numbers::pi / 2;
    case TLabelOrientation::loHorz: return 0;
    case TLabelOrientation::loAngular: return LabelAngle;
  }
  // Reached only for an orientation value outside the three cases.
  return 0;
}

// The angle of the segment at the record's point in pixels; a segment cut by
// the border has the same direction as its chord through the plot.
bool TvlkCurve::ComputeLabelAngle(const TvlkSurfaceView& surface, int index, TLabelEnd end) {
  // By default this is the segment that ends at index. The last end (unless index is the last
  // point) and the first point use the segment that starts at index. For example, leLast at index
  // 5 of 10 gives points 5 and 6; at 10 of 10 it gives 9 and 10. The middle end at index 1 asks
  // for point 0, which has no pixel, so the result is false.
  int first = index - 1;
  if (end == TLabelEnd::leLast ? index < GetCount() : index == 1) first = index;
  auto p1 = PointPixel(surface, first);
  auto p2 = PointPixel(surface, first + 1);
  if (!p1 || !p2) return false;
  // A finely sampled curve moves a pixel or none from point to point, which
  // gives only flat or upright angles: the chord is widened over the
  // neighbouring points until its ends lie a few pixels apart.
  constexpr int kShortChord = 12;
  // Uses the Manhattan pixel length of the chord.
  const auto isShort = [&] { return std::abs(p2->X - p1->X) + std::abs(p2->Y - p1->Y) < kShortChord; };
  // Each pass moves each end one point further out. Points without a pixel keep the earlier end.
  // The loop ends once the chord is long enough or both sides have run out of points.
  for (int before = first - 1, after = first + 2; isShort() && (before >= 1 || after <= GetCount());
       --before, ++after) {
    if (const auto p = PointPixel(surface, before)) p1 = p;
    if (const auto p = PointPixel(surface, after)) p2 = p;
  }
  // A vertical chord is upright unless both ends share one pixel, which gives 0.
  if (p2->X == p1->X)
    LabelAngle = p1->Y != p2->Y ? std::numbers::pi / 2 : 0;
  else
    LabelAngle = std::atan(double(p1->Y - p2->Y) / (p2->X - p1->X));
  return true;
}

int TvlkCurve::CrossedBorder(TvlkCanvas& canvas, std::string_view text) const {
  const TBoxBounds b = RotatedBounds(canvas.TextExtent(text), TextAngle());
  const TPlotArea& a = Area();
  // Each border has a 2-pixel margin, and only the first crossing in the order right, top, left,
  // bottom is reported.
  if (LabelX + b.MaxX > a.PlotRight - 2) return 1;
  if (LabelY + b.MinY < a.PlotTop + 2) return 2;
  if (LabelX + b.MinX < a.PlotLeft + 2) return 3;
  if (LabelY + b.MaxY > a.PlotBottom - 2) return 4;
  return 0;
}

bool TvlkCurve::PlaceInsideLabel(const TvlkSurfaceView&, TvlkCanvas& canvas, TPoint anchor, bool middle,
                                 std::string_view text) {
  const int width = LineStyle.Width.ScaledValue();
  LabelX = anchor.X;
  // The anchor is raised past half the line width. Width 3 gives 1 + 2 = 3, width 4 gives 2 + 1 =
  // 3, and width 1 gives 2.
  LabelY = anchor.Y - (width / 2 + (width % 2 != 0 ? 2 : 1));
  if (middle) {
    // Centred along its direction only: the text's lower edge stays on the
    // raised anchor, so the curve runs under the label, not through it.
    const double half = canvas.TextExtent(text).Width / 2.0;
    const double angle = TextAngle();
    // For example, at angle pi/2 with a 40-pixel text, LabelX stays the same and LabelY moves 20
    // down, so the upward text is centred on the anchor.
    LabelX -= RoundToInt(half * std::cos(angle));
    LabelY += RoundToInt(half * std::sin(angle));
  }
  return true;
}

void TvlkCurve::SlideLabel(const TvlkSurfaceView& surface, TvlkCanvas& canvas, int index, TLabelEnd end,
                           std::string_view text) {
  const int border = CrossedBorder(canvas, text);
  if (border == 0) return;
  const int startX = LabelX;
  const int startY = LabelY;
  const double startAngle = LabelAngle;
  // Away from the crossed border: towards smaller x from the right, larger y
  // from the top, larger x from the left, smaller y from the bottom.
  const auto awayFrom = [border](TPoint from, TPoint to) {
    switch (border) {
      case 1: return to.X < from.X;
      case 2: return to.Y > from.Y;
      case 3: return to.X > from.X;
      default: return to.Y < from.Y;
    }
  };
  // Step is the neighbour, trying the previous point first, whose pixel lies away from the crossed
  // border. When neither neighbour does, step stays 0 and the walk below does not run.
  int step = 0;
  if (const auto here = PointPixel(surface, index)) {
    for (int candidate : {-1, 1}) {
      const auto there = PointPixel(surface, index + candidate);
      if (there && awayFrom(*here, *there)) {
        step = candidate;
        break;
      }
    }
  }
  int moved = 0;
  // Walks point by point and recomputes the angle at each point. It stops at a point outside the
  // ranges, at a missing pixel, at a failed angle, or once the box crosses no border.
  for (int current = index + step; step != 0; current += step) {
    TCoordinateSet point{};
    if (current < 1 || current > GetCount() || !GetCoordinate(current, point) || !IsInside(point)) break;
    const auto pixel = PointPixel(surface, current);
    if (!pixel || !ComputeLabelAngle(surface, current, end)) break;
    PlaceInsideLabel(surface, canvas, *pixel, false, text);
    ++moved;
    if (CrossedBorder(canvas, text) == 0) break;
  }
  // A walk of two or more points is kept as it ended; with zero or one point moved, the start is
  // restored and the label is pushed against the border instead.
  if (moved > 1) return;
  LabelX = startX;
  LabelY = startY;
  LabelAngle = startAngle;
  // The bounds are taken again with the restored angle.
  const TBoxBounds b = RotatedBounds(canvas.TextExtent(text), TextAngle());
  const TPlotArea& a = Area();
  switch (border) {
    // Only the axis of the crossed border moves, so the box edge lies 2 pixels inside. For
    // example, PlotRight 500 and MaxX 40 give LabelX 458.
    case 1: LabelX = a.PlotRight - 2 - RoundToInt(b.MaxX); break;
    case 2: LabelY = a.PlotTop + 2 - RoundToInt(b.MinY); break;
    case 3: LabelX = a.PlotLeft + 2 - RoundToInt(b.MinX); break;
    default: LabelY = a.PlotBottom - 2 - RoundToInt(b.MaxY); break;
  }
}

TRect TvlkCurve::LabelBox(TvlkCanvas& canvas, std::string_view text) const {
  const TBoxBounds b = RotatedBounds(canvas.TextExtent(text), TextAngle());
  // Floor and ceiling make the integer box cover the fractional extent.
  return {LabelX + static_cast<int>(std::floor(b.MinX)), LabelY + static_cast<int>(std::floor(b.MinY)),
          LabelX + static_cast<int>(std::ceil(b.MaxX)), LabelY + static_cast<int>(std::ceil(b.MaxY))};
}

// Close curves put their labels on top of each other at the same place:
// the nearest point of the curve, either way, whose label covers no other
// label and stays inside the plot takes it. Without one the label stays.
void TvlkCurve::AvoidPlacedLabels(const TvlkSurfaceView& surface, TvlkCanvas& canvas, int index, TLabelEnd end,
                                  std::string_view text, const std::vector<TRect>& placed) {
  // A little air between two labels, so that they read as two.
  constexpr int kAir = 3;
  // Boxes closer than kAir pixels on both axes count as covering each other.
  const auto isFree = [&] {
    const TRect box = LabelBox(canvas, text);
    return std::none_of(placed.begin(), placed.end(), [&](const TRect& other) {
      return box.Left < other.Right + kAir && other.Left < box.Right + kAir && box.Top < other.Bottom + kAir &&
             other.Top < box.Bottom + kAir;
    });
  };
  if (isFree()) return;
  const int startX = LabelX;
  const int startY = LabelY;
  const bool middle = end == TLabelEnd::leMiddle;
  // Searches outward one distance at a time, trying the earlier point first at each distance;
  // distances below the count reach every index.
  for (int distance = 1; distance < GetCount(); ++distance) {
    for (int current : {index - distance, index + distance}) {
      TCoordinateSet point{};
      if (current < 1 || current > GetCount() || !GetCoordinate(current, point) || !IsInside(point)) continue;
      // The label keeps its angle: the slope of one short segment can be anything.
      const auto pixel = PointPixel(surface, current);
      if (!pixel) continue;
      // The middle end is centred again at each candidate, and the angle stays unchanged.
      PlaceInsideLabel(surface, canvas, *pixel, middle, text);
      if (CrossedBorder(canvas, text) == 0 && isFree()) return;
    }
  }
  // Only the position is restored, because the angle was never changed.
  LabelX = startX;
  LabelY = startY;
}

void TvlkCurve::PlaceOutsideLabel(TvlkSurfaceView& surface, TvlkCanvas& canvas, const TCurveCrossing& record,
                                  std::string_view text) {
  const bool across = record.Side == 0 || record.Side == 2;
  // The left and right sides measure the tick in horizontal resolution; the top and bottom sides
  // use the vertical one.
  const double pixelsPerMM = across ? surface.PixelsPerMMX() : surface.PixelsPerMMY();
  const int tick = CurveLabel.TickLength().ToPixels(pixelsPerMM);
  const int space = CurveLabel.TickSpace().ToPixels(pixelsPerMM);
  // Outward unit direction: across the border, or along the curve when angular.
  double dx = record.Side == 0 ? -1 : record.Side == 2 ? 1 : 0;
  double dy = record.Side == 1 ? -1 : record.Side == 3 ? 1 : 0;
  if (CurveLabel.Orientation().Value == TLabelOrientation::loAngular) {
    double ax = std::cos(LabelAngle);
    double ay = -std::sin(LabelAngle);
    // The curve direction is flipped to point outward. If it runs along the border (dot product
    // close to zero), the tick stays perpendicular to the border. For example, on the right side
    // LabelAngle pi/4 gives (0.707, -0.707), which is kept.
    if (ax * dx + ay * dy < 0) {
      ax = -ax;
      ay = -ay;
    }
    if (ax * dx + ay * dy > 1e-9) {
      dx = ax;
      dy = ay;
    }
  }
  const TPoint cross{record.CrossX, record.CrossY};
  const TPoint tickEnd{cross.X + RoundToInt(tick * dx), cross.Y + RoundToInt(tick * dy)};
  canvas.MoveTo(cross);
  // The tick is drawn with the pen DrawCurveLabel set.
  canvas.LineTo(tickEnd);
  const double ex = tickEnd.X + space * dx;
  const double ey = tickEnd.Y + space * dy;
  const TBoxBounds b = RotatedBounds(canvas.TextExtent(text), TextAngle());
  const double midX = (b.MinX + b.MaxX) / 2;
  const double midY = (b.MinY + b.MaxY) / 2;
  // Puts the box edge nearest the border on the point beyond the tick and centres the box on the
  // other axis; on the left side, for example, the box's right edge is at ex.
  switch (record.Side) {
    case 0: LabelX = RoundToInt(ex - b.MaxX); LabelY = RoundToInt(ey - midY); break;
    case 2: LabelX = RoundToInt(ex - b.MinX); LabelY = RoundToInt(ey - midY); break;
    case 1: LabelX = RoundToInt(ex - midX); LabelY = RoundToInt(ey - b.MaxY); break;
    default: LabelX = RoundToInt(ex - midX); LabelY = RoundToInt(ey - b.MinY); break;
  }
}

bool TvlkCurve::FindMiddle(const TvlkSurfaceView& surface) {
  int startX = StartCrossing.CrossX;
  int endX = EndCrossing.CrossX;
  int startY = StartCrossing.CrossY;
  int endY = EndCrossing.CrossY;
  // With a visible point, the visible end points replace the border crossings. The start is
  // replaced only when the two records belong to different points.
  if (!NoInsidePoint) {
    if (!HasPixel(StartCrossing.X, Area().XLog) || !HasPixel(StartCrossing.Y, Area().YLog) ||
        !HasPixel(EndCrossing.X, Area().XLog) || !HasPixel(EndCrossing.Y, Area().YLog))
      return false;
    const TPoint start = surface.DataToPixel(StartCrossing.X, StartCrossing.Y);
    const TPoint end = surface.DataToPixel(EndCrossing.X, EndCrossing.Y);
    if (StartCrossing.Index != EndCrossing.Index) {
      startX = start.X;
      startY = start.Y;
    }
    endX = end.X;
    endY = end.Y;
  }
  const double middlePixel = (startX + endX) / 2.0;
  // Only the data x of the middle pixel is used; the pixel y of 0 has no effect.
  const double middle = surface.PixelToData({RoundToInt(middlePixel), 0}).X;
  if (!std::isfinite(middle)) return false;
  int nearest = 0;
  double best = 0;
  // Nearness counts in data x only, and on a tie the first point wins.
  for (int index = 1; index <= GetCount(); ++index) {
    TCoordinateSet point{};
    if (!GetCoordinate(index, point) || !std::isfinite(point.X)) continue;
    const double distance = std::fabs(point.X - middle);
    if (nearest == 0 || distance < best) {
      nearest = index;
      best = distance;
    }
  }
  if (nearest == 0) return false;
  TCoordinateSet next{};
  const bool nextPast = nearest < GetCount() && GetCoordinate(nearest + 1, next) && next.X > middle;
  // The next point is used when it lies past the middle or the nearest point is the first;
  // otherwise the previous point is used.
  const int neighbour = nextPast || nearest == 1 ? nearest + 1 : nearest - 1;
  const auto p = PointPixel(surface, nearest);
  const auto q = PointPixel(surface, neighbour);
  if (!p || !q) return false;
  MiddleCrossing = {};
  // On a vertical segment the label y is taken halfway between the two ends.
  if (p->X == q->X) {
    MiddleCrossing.LineKind = 1;
    MiddleCrossing.CrossX = p->X;
    MiddleCrossing.CrossY = RoundToInt((startY + endY) / 2.0);
  } else {
    MiddleCrossing.LineKind = p->Y == q->Y ? 2 : 0;
    // The line through both pixels is evaluated at the middle pixel. For example, p (100,50) and q
    // (110,40) give slope -1 and intercept 150, and middle 104 gives CrossY 46.
    MiddleCrossing.Slope = double(q->Y - p->Y) / (q->X - p->X);
    MiddleCrossing.Intercept = p->Y - MiddleCrossing.Slope * p->X;
    MiddleCrossing.CrossX = RoundToInt(middlePixel);
    MiddleCrossing.CrossY = MiddleCrossing.YAt(middlePixel);
  }
  TCoordinateSet point{};
  GetCoordinate(nearest, point);
  // The record belongs to the lower of the two points, except that the nearest point is used when
  // it is outside the ranges and the neighbour is the next point.
  MiddleCrossing.Index = std::min(nearest, neighbour);
  if (!IsInside(point) && MiddleCrossing.Index > 1 && neighbour > nearest) MiddleCrossing.Index = nearest;
  const TDataPoint data = surface.PixelToData({MiddleCrossing.CrossX, MiddleCrossing.CrossY});
  MiddleCrossing.X = data.X;
  MiddleCrossing.Y = data.Y;
  return true;
}

void TvlkCurve::DrawLabel(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool transparent,
                          std::vector<TRect>* placed) {
  // Drawn and HasPointLabels come from the last Draw, so no label appears before the curve has
  // been drawn once.
  if (CurveLabel.LabelType().Value != TCurveLabelType::ltNone && GetCount() >= 2 && Drawn)
    DrawCurveLabel(surface, canvas, transparent, placed);
  if (HasPointLabels) DrawPointLabels(surface, canvas);
}

void TvlkCurve::DrawPointLabels(TvlkSurfaceView& surface, TvlkCanvas& canvas) const {
  for (const TvlkCoordinate& point : *this)
    if (point.ShowPointLabel.Value && HasPixel(point.X, Area().XLog) && HasPixel(point.Y, Area().YLog))
      surface.DrawPointLabel(canvas, point, point.MarkPoint.Value);
}

void TvlkCurve::DrawCurveLabel(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool transparent,
                               std::vector<TRect>* placed) {
  // Cleared at each call, so it reports only this placement.
  LabelFailed = false;
  CurveLabel.Font().ApplyTo(canvas);
  // The plain pen, which draws the outside tick.
  LineStyle.SetPen(canvas, false);
  const std::string text = CurveLabel.GetText();
  const TLabelEnd end = CurveLabel.LabelEnd().Value;
  // A middle label is always placed inside.
  const bool outside = CurveLabel.LabelPos().Value == TLabelPos::lpOutside && end != TLabelEnd::leMiddle;

  if (end == TLabelEnd::leMiddle && !FindMiddle(surface)) {
    LabelFailed = true;
    return;
  }
  const TCurveCrossing& record =
      end == TLabelEnd::leFirst ? StartCrossing : end == TLabelEnd::leLast ? EndCrossing : MiddleCrossing;
  // Without a usable segment the label lies flat.
  if (!ComputeLabelAngle(surface, record.Index, end)) LabelAngle = 0;
  if (outside) {
    PlaceOutsideLabel(surface, canvas, record, text);
  } else {
    std::optional<TPoint> anchor;
    // The middle end, and a curve with no visible point, anchor at the crossing pixel; otherwise
    // the visible end point is used.
    if (end == TLabelEnd::leMiddle || NoInsidePoint)
      anchor = TPoint{record.CrossX, record.CrossY};
    else if (HasPixel(record.X, Area().XLog) && HasPixel(record.Y, Area().YLog))
      anchor = surface.DataToPixel(record.X, record.Y);
    if (!anchor) {
      LabelFailed = true;
      return;
    }
    PlaceInsideLabel(surface, canvas, *anchor, end == TLabelEnd::leMiddle, text);
    SlideLabel(surface, canvas, record.Index, end, text);
    if (placed != nullptr) AvoidPlacedLabels(surface, canvas, record.Index, end, text, *placed);
  }
  // Both inside and outside labels add their final box.
  if (placed != nullptr) placed->push_back(LabelBox(canvas, text));
  const Brush saved = canvas.GetBrush();
  // The clear brush keeps the saved colour, and the saved brush is set back after the text.
  if (transparent || CurveLabel.TextInvisible().Value || outside) canvas.SetBrush({BrushStyle::Clear, saved.color});
  RotatedTextOut(canvas, LabelX, LabelY, text, TextAngle());
  canvas.SetBrush(saved);
}

}  // namespace quelvor
