#pragma once
// The title block: lines of text in their own fonts, written in one row
// beside a corner of the plot area, outside it.

#include <cstdint>
#include <list>
#include <string>

#include "plot/vlkSurfaceView.h"

namespace quelvor {

// A line handed in or out; the font stays its owner's and may be none.
struct LogoType {
  std::string Text;
  const Font* LineFont = nullptr;
};

struct TvlkStringData {
  std::string Text;
  Font LineFont;
};

class TvlkLogoList {
 public:
  void Clear();
  // A line without a font is written in Times New Roman 10.
  void AddLine(const LogoType& line);
  void SetCursor(int index);
  // The line at the cursor, which then advances; unchanged at the end.
  void Next(LogoType& line);
  int Count() const { return static_cast<int>(lines_.size()); }

  // Corner 0 bottom-left, 1 top-left, 2 bottom-right, 3 top-right; the row
  // stands below the bottom or above the top edge and starts (0, 1) or ends
  // (2, 3) at the corner. surfaceColor fills the background.
  void DrawRow(const TvlkSurfaceView& surface, TvlkCanvas& canvas, ColorValue surfaceColor) const;

  bool Scaling = false;
  double ScaleFactor = 1.0;
  std::uint8_t Corner = 0;
  ColorValue FrameColor = 0;
  quelvor::BrushStyle BrushStyle = quelvor::BrushStyle::Solid;
  bool Visible = false;

 private:
  Font Drawn(const Font& font) const;

  std::list<TvlkStringData> lines_;
  std::list<TvlkStringData>::const_iterator cursor_ = lines_.end();
};

}  // namespace quelvor
