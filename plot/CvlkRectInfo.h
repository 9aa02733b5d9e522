#pragma once
// The rubber shapes of the mouse modes, kept as state in data coordinates:
// the zoom rectangle and the rubber line of polyline drawing. The surface
// paints them over the plot (DrawOverlay) on every repaint while they are
// shown, so moving one needs only a repaint and nothing is drawn twice to
// erase it.

#include "plot/vlkSurfaceView.h"

namespace quelvor {

class TvlkRectInfo {
 public:
  // Active; corner one (the anchor) at (x, y); nothing shown before the first move.
  void Start(double x, double y);
  // Corner two follows the mouse.
  void Move(double x, double y);
  // Inactive; false for a rectangle without width or height (no zoom).
  bool Finish();
  // Dotted outline between the two corners while active and moved.
  void DrawOverlay(const TvlkSurfaceView& surface, TvlkCanvas& canvas) const;
  bool Shown() const { return Active && !firstMovePending_; }

  bool Active = false;
  double AnchorX = 0;
  double AnchorY = 0;
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;

 private:
  bool firstMovePending_ = false;
};

class TvlkDrawLine {
 public:
  void Reset() { PointCount = 0; }
  // A new start point; the rubber line starts there.
  void AddPoint(double x, double y);
  void MoveEnd(double x, double y);
  // The end follows the mouse once a point was added.
  void Track(double x, double y);
  void Finish() { PointCount = 0; }
  bool Shown() const { return PointCount > 0; }
  // The line from start to end in the pen of the canvas while shown.
  void DrawOverlay(const TvlkSurfaceView& surface, TvlkCanvas& canvas) const;

  int PointCount = 0;
  double StartX = 0;
  double StartY = 0;
  double EndX = 0;
  double EndY = 0;
};

}  // namespace quelvor
