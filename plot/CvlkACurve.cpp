/*
 * Draws a curve of data points on a plot surface, clipped to the plot area, and measures the
 * distance from the mouse to the curve for picking. Draw walks the points in order and tracks
 * whether each lies inside the data ranges. Entering and leaving draw lines to the border point
 * computed by LineThrough and BorderCrossing, and the first entry and last exit are recorded in
 * StartCrossing and EndCrossing. Segments with both ends outside are clipped in pixel space.
 * Coordinates map through area_, which Draw, DrawLastSegment and DistanceToCurve refresh from the
 * surface. canvas_ is set only by Draw, so the drawing helpers rely on a preceding Draw.
 */
#include "plot/CvlkACurve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "core/vlkNumeric.h"

namespace quelvor {

namespace {

// SegmentDistance returns this for a segment with no visible part, so a visible segment that lies
// closer wins the comparison.
constexpr double kOutsideDistance = 10000;

// Offset and span of a value on an axis, logarithmic when asked; nothing for
// a value the axis cannot show.
std::optional<std::pair<double, double>> AxisOffset(double value, double min, double max, bool log) {
  // On a log axis the offset is in decades. For example, value 100 on a 1..1000 axis gives (2, 3):
  // two thirds of the way along.
  if (log) {
    if (!(value > 0 && min > 0 && max > 0)) return std::nullopt;
    return std::pair{std::log10(value) - std::log10(min), std::log10(max) - std::log10(min)};
  }
  return std::pair{value - min, max - min};
}

bool ValidValue(double value) { return std::isfinite(value) && !IsNA(value); }

}  // namespace

TvlkACurve::TvlkACurve(TvlkSurfaceView* surface, TvlkPlotMessages* messages) : TCurveBase(messages) {
  // Without a surface the area keeps its defaults until Draw or another caller reads PlotArea.
  if (surface != nullptr) area_ = surface->PlotArea();
}

void TvlkACurve::Assign(const TvlkACurve& source) {
  CopyFrom(source);
  Deletable = source.Deletable;
  AssignLineStyle(source.LineStyle);
}

bool TvlkACurve::IsInside(TCoordinateSet point) const {
  // Borders are inclusive and tested in data units, so a point exactly on a border counts as
  // inside.
  return area_.XMin <= point.X && point.X <= area_.XMax && area_.YMin <= point.Y && point.Y <= area_.YMax;
}

std::optional<TvlkACurve::PixelPoint> TvlkACurve::PixelOf(TCoordinateSet point) const {
  const auto x = AxisOffset(point.X, area_.XMin, area_.XMax, area_.XLog);
  const auto y = AxisOffset(point.Y, area_.YMin, area_.YMax, area_.YLog);
  // A zero span would divide by zero below, so such an axis yields no pixel.
  if (!x || !y || x->second == 0 || y->second == 0) return std::nullopt;
  // Pixel y grows downward, so the y offset is subtracted from PlotBottom. For example, on a
  // linear 0..10 x axis with PlotLeft 50 and PlotRight 250, X = 5 maps to 150.
  const PixelPoint pixel{area_.PlotLeft + x->first * (area_.PlotRight - area_.PlotLeft) / x->second,
                         area_.PlotBottom - y->first * (area_.PlotBottom - area_.PlotTop) / y->second};
  if (!std::isfinite(pixel.X) || !std::isfinite(pixel.Y)) return std::nullopt;
  return pixel;
}

void TvlkACurve::LineThrough(TCoordinateSet p1, TCoordinateSet p2, TCurveCrossing& crossing) const {
  const auto a = PixelOf(p1);
  const auto b = PixelOf(p2);
  // If an end cannot be mapped, the line is treated as vertical (kind 1) through a's x, or through
  // PlotLeft when a is unmapped too.
  if (!a || !b) {
    crossing.LineKind = 1;
    crossing.Intercept = a ? a->X : area_.PlotLeft;
    return;
  }
  const double dx = b->X - a->X;
  // A pixel run this small is taken as vertical; Intercept then holds x, not a y intercept.
  if (std::fabs(dx) <= 1e-100) {
    crossing.LineKind = 1;
    crossing.Intercept = a->X;
    return;
  }
  crossing.Slope = (b->Y - a->Y) / dx;
  crossing.Intercept = a->Y - a->X * crossing.Slope;
  crossing.LineKind = 0;
  // A nearly flat line is kind 2, and Intercept becomes the y of the horizontal line.
  if (std::fabs(crossing.Slope) < 1e-100) {
    crossing.LineKind = 2;
    crossing.Intercept = a->Y;
  }
}

void TvlkACurve::BorderCrossing(TCoordinateSet from, TCoordinateSet towards, TCurveCrossing& crossing) const {
  // Side codes as used below: 0 left, 1 top, 2 right, 3 bottom. The crossing is where the line
  // meets the border when travelling from `from` towards `towards`.
  const auto set = [&crossing](std::uint8_t side, int x, int y) {
    crossing.Side = side;
    crossing.CrossX = x;
    crossing.CrossY = y;
  };
  const TPlotArea& a = area_;
  if (crossing.LineKind == 1) {
    const int x = RoundToInt(crossing.Intercept);
    // Moving toward larger data y on a vertical line leads to PlotTop, since PixelOf measures y up
    // from PlotBottom.
    if (from.Y < towards.Y)
      set(1, x, a.PlotTop);
    else
      set(3, x, a.PlotBottom);
    return;
  }
  if (crossing.LineKind == 2) {
    const int y = RoundToInt(crossing.Intercept);
    if (from.X <= towards.X)
      set(2, a.PlotRight, y);
    else
      set(0, a.PlotLeft, y);
    return;
  }
  const bool rising = crossing.Slope >= 0;  // pixel y grows with x
  if (from.X <= towards.X) {
    const int y = crossing.YAt(a.PlotRight);
    // Heading right, the right border is hit first if the line is still between top and bottom
    // there. Otherwise a rising (screen-downward) line meets the bottom and a falling one meets
    // the top.
    if (rising ? y < a.PlotBottom : y > a.PlotTop)
      set(2, a.PlotRight, y);
    else if (rising)
      set(3, crossing.XAt(a.PlotBottom), a.PlotBottom);
    else
      set(1, crossing.XAt(a.PlotTop), a.PlotTop);
  } else {
    const int y = crossing.YAt(a.PlotLeft);
    if (rising ? y > a.PlotTop : y < a.PlotBottom)
      set(0, a.PlotLeft, y);
    else if (rising)
      set(1, crossing.XAt(a.PlotTop), a.PlotTop);
    else
      set(3, crossing.XAt(a.PlotBottom), a.PlotBottom);
  }
}

void TvlkACurve::CrossingPointToData(TvlkSurfaceView& surface, TCurveCrossing& crossing) const {
  // The crossing's border pixel is converted back to data coordinates for whoever reads the
  // record.
  const TDataPoint point = surface.PixelToData({crossing.CrossX, crossing.CrossY});
  crossing.X = point.X;
  crossing.Y = point.Y;
}

std::optional<std::pair<TvlkACurve::PixelPoint, TvlkACurve::PixelPoint>> TvlkACurve::ClipToPlot(
    TCoordinateSet p, TCoordinateSet q) const {
  const auto a = PixelOf(p);
  const auto b = PixelOf(q);
  if (!a || !b) return std::nullopt;
  // Liang-Barsky: the parameter range of the segment inside each border pair.
  const double dx = b->X - a->X;
  const double dy = b->Y - a->Y;
  double enter = 0;
  double leave = 1;
  const auto clip = [&](double direction, double distance) {
    // A segment parallel to a border survives only if its start lies on the inner side of that
    // border.
    if (direction == 0) return distance >= 0;
    const double t = distance / direction;
    // A negative direction crosses this border inward, so it raises enter. For example, a.X = 0,
    // b.X = 100 and PlotLeft = 20 give t = 0.2. The segment is rejected when enter would pass
    // leave.
    if (direction < 0) {
      if (t > leave) return false;
      enter = std::max(enter, t);
    } else {
      if (t < enter) return false;
      leave = std::min(leave, t);
    }
    return true;
  };
  // The tests cover left, right, top and bottom in pixel terms, with PlotTop above PlotBottom on
  // screen.
  if (!clip(-dx, a->X - area_.PlotLeft) || !clip(dx, area_.PlotRight - a->X) || !clip(-dy, a->Y - area_.PlotTop) ||
      !clip(dy, area_.PlotBottom - a->Y))
    return std::nullopt;
  return std::pair{PixelPoint{a->X + enter * dx, a->Y + enter * dy}, PixelPoint{a->X + leave * dx, a->Y + leave * dy}};
}

bool TvlkACurve::DrawCrossingSegment(TvlkSurfaceView& surface, TCoordinateSet p, TCoordinateSet q) {
  const auto chord = ClipToPlot(p, q);
  if (!chord) return false;
  surface.MoveToPixel(*canvas_, {RoundToInt(chord->first.X), RoundToInt(chord->first.Y)});
  surface.LineToPixel(*canvas_, {RoundToInt(chord->second.X), RoundToInt(chord->second.Y)});
  return true;
}

void TvlkACurve::DrawMark(TvlkSurfaceView& surface, const TvlkCoordinate& point, bool symbol) {
  if (symbol)
    surface.DrawSymbol(*canvas_, LineStyle.Color.Value, point.X, point.Y,
                       LineStyle.SymSize.ToPixels(surface.PixelsPerMMX()), LineStyle.SymbolType);
  else
    surface.SetDataPixel(*canvas_, LineStyle.Color.Value, point.X, point.Y);
}

void TvlkACurve::DrawEntry(TvlkSurfaceView& surface, TCurveCrossing& record, Points::const_iterator point,
                           int index) {
  const bool lines = LineStyle.LineBetweenPts.Value;
  record.X = point->X;
  record.Y = point->Y;
  record.Index = index;
  // At the curve's first point nothing comes in, so the crossing is found by extending the line to
  // the next point backwards past this point. A later entry instead draws from the border crossing
  // toward the previous outside point, into this point.
  if (index == 1) {
    const auto next = std::next(point);
    LineThrough(point->GetCoordinate(), next->GetCoordinate(), record);
    BorderCrossing(next->GetCoordinate(), point->GetCoordinate(), record);
    if (lines) surface.MoveToData(*canvas_, point->X, point->Y);
  } else {
    const auto prev = std::prev(point);
    LineThrough(prev->GetCoordinate(), point->GetCoordinate(), record);
    BorderCrossing(point->GetCoordinate(), prev->GetCoordinate(), record);
    if (lines) {
      surface.MoveToPixel(*canvas_, {record.CrossX, record.CrossY});
      surface.LineToData(*canvas_, point->X, point->Y);
    }
  }
  // Without lines, each point still appears: as a symbol when symbols are on, otherwise as a
  // single pixel.
  if (LineStyle.Symbols.Value || !lines) DrawMark(surface, *point, LineStyle.Symbols.Value);
  if (point->ShowPointLabel.Value) HasPointLabels = true;
}

void TvlkACurve::DrawExit(TvlkSurfaceView& surface, TCurveCrossing& record, Points::const_iterator point,
                          bool leaving) {
  const bool lines = LineStyle.LineBetweenPts.Value;
  const auto prev = std::prev(point);
  LineThrough(prev->GetCoordinate(), point->GetCoordinate(), record);
  BorderCrossing(prev->GetCoordinate(), point->GetCoordinate(), record);
  // When leaving, the record keeps the last inside point and the pen runs only to the border. For
  // the final inside point, the line ends at the point itself, which also gets a mark.
  if (leaving) {
    record.X = prev->X;
    record.Y = prev->Y;
    if (lines) surface.LineToPixel(*canvas_, {record.CrossX, record.CrossY});
    return;
  }
  record.X = point->X;
  record.Y = point->Y;
  if (lines) surface.LineToData(*canvas_, point->X, point->Y);
  if (LineStyle.Symbols.Value || !lines) DrawMark(surface, *point, LineStyle.Symbols.Value);
  if (point->ShowPointLabel.Value) HasPointLabels = true;
}

void TvlkACurve::Draw(TvlkSurfaceView& surface, TvlkCanvas& canvas) {
  canvas_ = &canvas;
  area_ = surface.PlotArea();
  HasPointLabels = false;
  // A single point cannot form a segment, so nothing is drawn and Drawn reports it.
  if (GetCount() < 2) {
    Drawn = false;
    return;
  }
  const bool lines = LineStyle.LineBetweenPts.Value;
  const bool symbols = LineStyle.Symbols.Value;
  // Symbols at the first inside point and every SymFreq-th point after it.
  const int frequency = std::max(LineStyle.SymFreq.IntValue, 1);
  int firstInside = 0;
  bool prevInside = false;
  int crossingAt = 0;  // first point of the first drawn segment between two outside points
  int index = 0;
  for (auto point = begin(); point != end(); ++point) {
    ++index;
    const bool inside = IsInside(point->GetCoordinate());
    // Indices count from 1, so firstInside == 0 means no inside point has been seen yet.
    if (inside && firstInside == 0) {
      DrawEntry(surface, StartCrossing, point, index);
      firstInside = index;
    } else if (inside && prevInside) {
      const bool due = symbols && (index - firstInside) % frequency == 0;
      if (lines) surface.LineToData(canvas, point->X, point->Y);
      if (due || !lines) DrawMark(surface, *point, due);
      if (point->ShowPointLabel.Value) HasPointLabels = true;
    } else if (inside) {
      // A re-entry uses a throwaway record, so StartCrossing keeps the first entry.
      TCurveCrossing reentry;
      DrawEntry(surface, reentry, point, index);
    } else if (prevInside) {
      DrawExit(surface, EndCrossing, point, true);
      // Each exit overwrites EndCrossing, so it ends up holding the last exit. The data conversion
      // runs only when the exit's index equals StartCrossing's index.
      EndCrossing.Index = index - 1;
      if (EndCrossing.Index == StartCrossing.Index) CrossingPointToData(surface, EndCrossing);
    } else if (index > 1) {
      // Both ends are outside, but the chord may still cut across the plot; crossingAt remembers
      // the first such segment.
      const auto prev = std::prev(point);
      if (DrawCrossingSegment(surface, prev->GetCoordinate(), point->GetCoordinate()) && crossingAt == 0)
        crossingAt = index - 1;
    }
    prevInside = inside;
  }
  Drawn = true;
  NoInsidePoint = false;
  // If the last point is inside, the end crossing is taken beyond it along the final segment.
  if (prevInside) {
    DrawExit(surface, EndCrossing, std::prev(end()), false);
    EndCrossing.Index = GetCount();
    if (EndCrossing.Index == StartCrossing.Index) CrossingPointToData(surface, EndCrossing);
  }
  // With no inside point, the first crossing chord supplies both crossings, found travelling in
  // opposite directions along it. Without such a chord the curve counts as not drawn.
  if (firstInside == 0) {
    NoInsidePoint = true;
    if (crossingAt == 0) {
      Drawn = false;
    } else {
      const auto p = std::next(begin(), crossingAt - 1);
      const auto q = std::next(p);
      LineThrough(p->GetCoordinate(), q->GetCoordinate(), StartCrossing);
      BorderCrossing(q->GetCoordinate(), p->GetCoordinate(), StartCrossing);
      StartCrossing.Index = crossingAt;
      CrossingPointToData(surface, StartCrossing);
      LineThrough(p->GetCoordinate(), q->GetCoordinate(), EndCrossing);
      BorderCrossing(p->GetCoordinate(), q->GetCoordinate(), EndCrossing);
      EndCrossing.Index = crossingAt + 1;
      CrossingPointToData(surface, EndCrossing);
    }
  }
  surface.EndLine();
}

void TvlkACurve::DrawLastSegment(TvlkSurfaceView& surface, TvlkCanvas& canvas) {
  if (GetCount() < 2) return;
  area_ = surface.PlotArea();
  const TvlkCoordinate& last = Last();
  // Only the y range is tested here. If the new point lies outside it, the surface rescales y and
  // lays out again instead of drawing.
  if (area_.YMin <= last.Y && last.Y <= area_.YMax) {
    const TvlkCoordinate& before = *std::prev(end(), 2);
    surface.MoveToData(canvas, before.X, before.Y);
    surface.LineToData(canvas, last.X, last.Y);
    surface.EndLine();
  } else {
    surface.AutoScaleYAndRelayout();
  }
}

bool TvlkACurve::GetMaxMin(double& max, char axis, double& min) const {
  // Fewer than two points give the default range 0..10 and false. With no valid value, the
  // sentinels stay and false is returned.
  if (GetCount() < 2) {
    max = 10;
    min = 0;
    return false;
  }
  max = -1.7e308;
  min = 1.7e308;
  bool found = false;
  for (const TvlkCoordinate& point : *this) {
    const double value = axis == 'x' ? point.X : point.Y;
    if (!ValidValue(value)) continue;
    max = std::max(max, value);
    min = std::min(min, value);
    found = true;
  }
  return found;
}

double TvlkACurve::SegmentDistance(TvlkSurfaceView& surface, TCoordinateSet p1, TCoordinateSet p2, int mouseX,
                                   int mouseY) const {
  (void)surface;
  const auto chord = ClipToPlot(p1, p2);
  if (!chord) return kOutsideDistance;
  // The ends are rounded to pixels before measuring, just as DrawCrossingSegment draws them.
  const double x1 = RoundToInt(chord->first.X);
  const double y1 = RoundToInt(chord->first.Y);
  const double x2 = RoundToInt(chord->second.X);
  const double y2 = RoundToInt(chord->second.Y);
  const auto between = [](double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); };
  // For a vertical chord the distance is horizontal, but only when the mouse's y lies strictly
  // between the ends. Otherwise the nearer end decides.
  if (x1 == x2) {
    if (between(mouseY, y1, y2)) return std::fabs(mouseX - x1);
  } else if (y1 == y2) {
    if (between(mouseX, x1, x2)) return std::fabs(mouseY - y1);
  } else {
    const double slope = (y2 - y1) / (x2 - x1);
    const double intercept = y1 - x1 * slope;
    // This is the foot of the perpendicular onto y = slope·x + intercept. For example, slope 1,
    // intercept 0 and mouse (2, 0) give footX 1 and distance √2.
    const double footX = (mouseX + slope * (mouseY - intercept)) / (slope * slope + 1);
    if (std::min(x1, x2) <= footX && footX <= std::max(x1, x2))
      return std::hypot(mouseX - footX, mouseY - (slope * footX + intercept));
  }
  return std::min(std::hypot(mouseX - x1, mouseY - y1), std::hypot(mouseX - x2, mouseY - y2));
}

double TvlkACurve::DistanceToCurve(TvlkSurfaceView& surface, int mouseX, int mouseY, int& segmentIndex) {
  // segmentIndex is the 1-based index of the nearest segment's first point, and ties keep the
  // earlier segment. It is left unchanged when fewer than two points exist.
  if (GetCount() < 2) return INT_MAX;
  area_ = surface.PlotArea();
  double best = 0;
  int segment = 0;
  for (auto point = begin(); std::next(point) != end(); ++point) {
    ++segment;
    const double distance =
        SegmentDistance(surface, point->GetCoordinate(), std::next(point)->GetCoordinate(), mouseX, mouseY);
    if (segment == 1 || distance < best) {
      best = distance;
      segmentIndex = segment;
    }
  }
  return best;
}

void TvlkACurve::DrawSelected(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool selected) {
  if (!selected) {
    Draw(surface, canvas);
    return;
  }
  const ColorValue color = LineStyle.Color.Value;
  // The selection colour replaces the curve's colour for a single Draw and is restored afterwards.
  LineStyle.Color.Value = surface.CurveSelectColor();
  Draw(surface, canvas);
  LineStyle.Color.Value = color;
}

}  // namespace quelvor
