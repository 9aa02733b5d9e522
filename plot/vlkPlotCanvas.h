#pragma once
// The one drawing interface of the plot: axes, curves and texts draw through
// it, so the same drawing sequence serves the screen, the printer, the
// clipboard, every image format and the recording canvas of the tests.
// Coordinates are device pixels, y growing downwards; angles of text are
// counter-clockwise. Pens, brushes and fonts are the core's plain values.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/CvlkSafeIniFile.h"
#include "plot/vlkPicture.h"

namespace quelvor {

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive, as on the platform's canvases.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TTextExtent {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TTextExtent&, const TTextExtent&) = default;
};

struct TPixelsPerMM {
  double X = 0;
  double Y = 0;
};

// Xor draws rubber bands and focus marks that a second drawing removes.
enum class TPenMode { Copy, Xor };

// The colours the plot names itself. A value with the high byte 0xFF is a
// system colour whose low byte indexes the desktop's colours.
namespace plotcolor {
inline constexpr ColorValue Black = 0x000000;
inline constexpr ColorValue White = 0xFFFFFF;
inline constexpr ColorValue Silver = 0xC0C0C0;
inline constexpr ColorValue ActiveCaption = static_cast<ColorValue>(0xFF000002u);
inline constexpr ColorValue Window = static_cast<ColorValue>(0xFF000005u);
}  // namespace plotcolor

// The canvas keeps the pen, brush, font and current position; a device
// implements the drawing calls with them.
class TvlkCanvas {
 public:
  virtual ~TvlkCanvas() = default;

  void SetPen(const Pen& pen) { pen_ = pen; }
  const Pen& GetPen() const { return pen_; }
  void SetPenMode(TPenMode mode) { penMode_ = mode; }
  TPenMode GetPenMode() const { return penMode_; }
  void SetBrush(const Brush& brush) { brush_ = brush; }
  const Brush& GetBrush() const { return brush_; }
  // The font colour is the colour of text.
  void SetFont(const Font& font) { font_ = font; }
  const Font& GetFont() const { return font_; }
  void MoveTo(TPoint point) { position_ = point; }
  TPoint Position() const { return position_; }

  // A line from the current position to point, which becomes the current one.
  void LineTo(TPoint point) {
    DrawLine(position_, point);
    position_ = point;
  }
  // Outline with the pen, inside filled with the brush (nothing for a clear brush).
  virtual void Rectangle(const TRect& rect) = 0;
  virtual void Ellipse(const TRect& rect) = 0;
  virtual void Polygon(std::span<const TPoint> points) = 0;
  // The brush alone, no outline.
  virtual void FillRect(const TRect& rect) = 0;
  virtual void SetPixel(TPoint point, ColorValue color) = 0;
  // Dotted Xor outline; drawing it twice removes it.
  virtual void DrawFocusRect(const TRect& rect) = 0;
  // The picture stretched onto the rectangle. Devices with an image call of
  // their own override this pixel-by-pixel transfer.
  virtual void StretchDraw(const TRect& rect, const TvlkPicture& picture);

  // Text in the current font with the top-left corner of its unrotated box at
  // topLeft, turned about that corner by angleDegrees. A solid brush paints the
  // text's background, a clear brush leaves it.
  virtual void DrawText(TPoint topLeft, std::string_view text, double angleDegrees) = 0;
  // Width and height of the text in the current font (height of one line).
  virtual TTextExtent TextExtent(std::string_view text) const = 0;

  // The device's resolution; nothing when it cannot be read.
  virtual std::optional<TPixelsPerMM> DevicePixelsPerMM() const = 0;

  void TextOut(TPoint topLeft, std::string_view text) { DrawText(topLeft, text, 0.0); }
  int TextWidth(std::string_view text) const { return TextExtent(text).Width; }
  int TextHeight(std::string_view text) const { return TextExtent(text).Height; }

 protected:
  TvlkCanvas() = default;
  virtual void DrawLine(TPoint from, TPoint to) = 0;

 private:
  Pen pen_;
  TPenMode penMode_ = TPenMode::Copy;
  Brush brush_;
  Font font_{"Times New Roman", 10, {}, 0};
  TPoint position_;
};

}  // namespace quelvor
