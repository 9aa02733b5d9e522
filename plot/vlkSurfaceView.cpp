#include "plot/vlkSurfaceView.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "plot/vlkGrphUtil.h"

namespace quelvor {

void TvlkSurfaceView::MoveToPixel(TvlkCanvas& canvas, TPoint pixel) {
  canvas.MoveTo(pixel);
  lineStarted_ = true;
}

void TvlkSurfaceView::LineToPixel(TvlkCanvas& canvas, TPoint pixel) { canvas.LineTo(pixel); }

void TvlkSurfaceView::MoveToData(TvlkCanvas& canvas, double x, double y) { MoveToPixel(canvas, DataToPixel(x, y)); }

void TvlkSurfaceView::LineToData(TvlkCanvas& canvas, double x, double y) {
  if (lineStarted_)
    canvas.LineTo(DataToPixel(x, y));
  else
    MoveToData(canvas, x, y);
}

void TvlkSurfaceView::SetDataPixel(TvlkCanvas& canvas, ColorValue color, double x, double y) {
  canvas.SetPixel(DataToPixel(x, y), color);
}

void TvlkSurfaceView::DrawSymbol(TvlkCanvas& canvas, ColorValue color, double x, double y, int size,
                                 int symbolType) {
  const TPoint at = DataToPixel(x, y);
  const int h = std::max(size / 2, 1);
  const Brush brush = canvas.GetBrush();
  const Pen pen = canvas.GetPen();
  canvas.SetPen(Pen{pen.style, color, pen.width});
  const bool filled = symbolType >= 4;
  canvas.SetBrush(Brush{filled ? BrushStyle::Solid : BrushStyle::Clear, color});
  const TRect box{at.X - h, at.Y - h, at.X + h, at.Y + h};
  switch (filled ? symbolType - 4 : symbolType) {
    case 0:
      canvas.Rectangle(box);
      break;
    case 1:
      canvas.Ellipse(box);
      break;
    case 2: {
      const TPoint corners[] = {{at.X, at.Y - h}, {at.X + h, at.Y + h}, {at.X - h, at.Y + h}};
      canvas.Polygon(corners);
      break;
    }
    default:
      break;
  }
  if (symbolType == 3) {
    const std::pair<TPoint, TPoint> strokes[] = {{{box.Left, box.Top}, {box.Right, box.Bottom}},
                                                 {{box.Left, box.Bottom}, {box.Right, box.Top}},
                                                 {{at.X, box.Top}, {at.X, box.Bottom}},
                                                 {{box.Left, at.Y}, {box.Right, at.Y}}};
    for (const auto& [from, to] : strokes) {
      canvas.MoveTo(from);
      canvas.LineTo(to);
    }
  }
  canvas.SetBrush(brush);
  canvas.SetPen(pen);
}

void TvlkSurfaceView::DrawVerticalText(TvlkCanvas& canvas, TPoint pixel, std::string_view text) {
  RotatedTextOut(canvas, pixel.X, pixel.Y, text, std::numbers::pi / 2);
}

void TvlkSurfaceView::DrawTextLeftMiddle(TvlkCanvas& canvas, TPoint pixel, std::string_view text) {
  TextOutLeftMiddle(canvas, pixel.X, pixel.Y, text);
}

void TvlkSurfaceView::DrawTextBottomCenter(TvlkCanvas& canvas, TPoint pixel, std::string_view text) {
  TextOutBottomCenter(canvas, pixel.X, pixel.Y, text);
}

}  // namespace quelvor
