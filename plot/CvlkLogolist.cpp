/*
 * Stores title-block lines, each with its own copy of a font, and lets callers read them back one
 * at a time through a cursor. DrawRow measures every line first, then fills a rectangle beside the
 * chosen corner of the plot area and writes the lines left to right, separated by the widest
 * blank.
 */
#include "plot/CvlkLogolist.h"

#include <algorithm>
#include <iterator>

#include "plot/vlkComType.h"

namespace quelvor {

void TvlkLogoList::Clear() {
  lines_.clear();
  cursor_ = lines_.end();
}

void TvlkLogoList::AddLine(const LogoType& line) {
  lines_.push_back({line.Text, line.LineFont ? *line.LineFont : Font{"Times New Roman", 10, {}, 0}});
}

void TvlkLogoList::SetCursor(int index) {
  // The index is 1-based. Zero, a negative number or anything past Count parks the cursor at the
  // end, so Next then does nothing.
  cursor_ = index >= 1 && index <= Count() ? std::next(lines_.begin(), index - 1) : lines_.end();
}

void TvlkLogoList::Next(LogoType& line) {
  if (cursor_ == lines_.end()) return;
  line.Text = cursor_->Text;
  // The pointer refers to the list's own font, which stays put in the std::list until Clear
  // removes the line.
  line.LineFont = &cursor_->LineFont;
  ++cursor_;
}

Font TvlkLogoList::Drawn(const Font& font) const {
  Font drawn = font;
  if (Scaling) drawn.size = RoundToInt(font.size * ScaleFactor);
  return drawn;
}

void TvlkLogoList::DrawRow(const TvlkSurfaceView& surface, TvlkCanvas& canvas, ColorValue surfaceColor) const {
  if (!Visible || lines_.empty()) return;
  const Brush savedBrush = canvas.GetBrush();
  const Pen savedPen = canvas.GetPen();
  const Font savedFont = canvas.GetFont();

  // The canvas gives no outline metrics: the whole line height stands above
  // the baseline, nothing below it.
  int above = 0;
  int height = 0;
  int blank = 0;
  int width = 0;
  for (const TvlkStringData& line : lines_) {
    canvas.SetFont(Drawn(line.LineFont));
    const TTextExtent extent = canvas.TextExtent(line.Text);
    // above ends as the last line's height, while height keeps the tallest.
    above = extent.Height;
    height = std::max(height, extent.Height);
    blank = std::max(blank, canvas.TextWidth(" "));
    width += extent.Width;
  }
  // One blank goes between each pair of lines: widths 40, 30 and 20 with a blank of 4 give 98.
  width += (Count() - 1) * blank;
  constexpr int below = 0;

  const TPlotArea area = surface.PlotArea();
  const bool top = Corner == 1 || Corner == 3;
  const bool right = Corner == 2 || Corner == 3;
  const TPoint corner = surface.DataToPixel(right ? area.XMax : area.XMin, top ? area.YMax : area.YMin);
  const int baseline = top ? corner.Y - below - 2 : corner.Y + above + 2;
  const int rowY = top ? corner.Y - 1 : corner.Y + 1;
  const int farY = top ? rowY - height - above : rowY + height + above;
  const int farX = right ? corner.X - width : corner.X + width;

  canvas.SetBrush({BrushStyle, surfaceColor});
  canvas.SetPen({PenStyle::Clear, FrameColor, 1});
  canvas.Rectangle({std::min(corner.X, farX), std::min(rowY, farY), std::max(corner.X, farX), std::max(rowY, farY)});

  canvas.SetBrush({quelvor::BrushStyle::Clear, surfaceColor});
  // A right corner ends the row at the corner, so the first line starts width pixels to its left.
  int x = right ? corner.X - width : corner.X;
  for (const TvlkStringData& line : lines_) {
    canvas.SetFont(Drawn(line.LineFont));
    const TTextExtent extent = canvas.TextExtent(line.Text);
    canvas.TextOut({x, baseline - extent.Height}, line.Text);
    x += extent.Width + blank;
  }

  canvas.SetFont(savedFont);
  canvas.SetPen(savedPen);
  canvas.SetBrush(savedBrush);
}

}  // namespace quelvor
