#include "plot/vlkSurfaceView.h"

#include <numbers>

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
