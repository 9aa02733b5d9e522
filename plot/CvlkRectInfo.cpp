/*
 * Updates the rubber zoom rectangle and rubber line in data coordinates and paints each one only
 * while it is shown. The rectangle stays hidden from Start until the first Move, so a plain click
 * draws nothing.
 */
#include "plot/CvlkRectInfo.h"

#include <algorithm>
#include <cmath>

namespace quelvor {

void TvlkRectInfo::Start(double x, double y) {
  Active = true;
  AnchorX = X1 = X2 = x;
  AnchorY = Y1 = Y2 = y;
  firstMovePending_ = true;
}

void TvlkRectInfo::Move(double x, double y) {
  if (!Active) return;
  // Corner one is reset to the anchor on every move, so the rectangle always spans from the anchor
  // to the mouse.
  X1 = AnchorX;
  Y1 = AnchorY;
  X2 = x;
  Y2 = y;
  firstMovePending_ = false;
}

bool TvlkRectInfo::Finish() {
  Active = false;
  // Both sides must exceed 1e-11 in data units; a drag along a single line returns false.
  return std::fabs(X1 - X2) > 1e-11 && std::fabs(Y1 - Y2) > 1e-11;
}

void TvlkRectInfo::DrawOverlay(const TvlkSurfaceView& surface, TvlkCanvas& canvas) const {
  if (!Shown()) return;
  const TPoint a = surface.DataToPixel(X1, Y1);
  const TPoint b = surface.DataToPixel(X2, Y2);
  const Pen savedPen = canvas.GetPen();
  const Brush savedBrush = canvas.GetBrush();
  canvas.SetPen({PenStyle::Dot, savedPen.color, 1});
  canvas.SetBrush({BrushStyle::Clear, savedBrush.color});
  // Corners are ordered with min and max so any drag direction works, and one pixel is added so
  // the outline covers both corner pixels.
  canvas.Rectangle({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1});
  canvas.SetPen(savedPen);
  canvas.SetBrush(savedBrush);
}

void TvlkDrawLine::AddPoint(double x, double y) {
  // Each click starts a new rubber segment at the clicked point.
  ++PointCount;
  StartX = EndX = x;
  StartY = EndY = y;
}

void TvlkDrawLine::MoveEnd(double x, double y) {
  EndX = x;
  EndY = y;
}

void TvlkDrawLine::Track(double x, double y) {
  if (PointCount > 0) MoveEnd(x, y);
}

void TvlkDrawLine::DrawOverlay(const TvlkSurfaceView& surface, TvlkCanvas& canvas) const {
  if (!Shown()) return;
  canvas.MoveTo(surface.DataToPixel(StartX, StartY));
  canvas.LineTo(surface.DataToPixel(EndX, EndY));
}

}  // namespace quelvor
