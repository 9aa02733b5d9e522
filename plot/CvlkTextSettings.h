#pragma once
// One free text of a plot: content, font, rotation, background switch and a
// position that follows the data (taCoordinates) or keeps its place relative
// to the plot area (taScreen) when the plot is resized, switched to page mode
// or printed.

#include <array>
#include <optional>

#include "plot/vlkComType.h"
#include "plot/vlkSurfaceView.h"

namespace quelvor {

// The plot geometry a stored position refers to.
struct TPlotLayout {
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
  int Height = 0;
  int Width = 0;
  double XMin = 0;
  double XMax = 0;
  double YMin = 0;
  double YMax = 0;
  bool XLog = false;
  bool YLog = false;
  double PixelsPerMMX = 0;
  double PixelsPerMMY = 0;
};

struct TMargins {
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
};

// What a free text needs of the plot surface beyond the drawing view.
class TvlkTextSurface : public TvlkSurfaceView {
 public:
  virtual TPlotLayout GetLayout() const = 0;
  virtual TMargins MarginPixels() const = 0;
  virtual TMargins MarginMM() const = 0;
  // Current plot size in pixels (width, height) and the control's size.
  virtual TTextExtent PlotSize() const = 0;
  virtual TTextExtent ControlSize() const = 0;
  virtual bool Printing() const = 0;
  virtual TvlkCanvas& SurfaceCanvas() = 0;
  // Xor mark at a data point; a second call removes it.
  virtual void DrawFocusMark(TDataPoint point) = 0;

  bool IsInsidePlot(double x, double y) const;
  // The pixel of a data point; nothing where the mapping has none (a value
  // at or below zero on a logarithmic axis, an empty range, not finite).
  std::optional<TPoint> TryDataToPixel(double x, double y) const;
};

class TvlkTextSettings {
 public:
  explicit TvlkTextSettings(TvlkTextSurface& surface);

  void Assign(const TvlkTextSettings& source);

  const TvlkDouble& Angle() const { return angle_; }
  // Stored within 0 to 2 pi (0 to 360 degrees).
  void SetAngle(double radians);

  void SetLayout(const TPlotLayout& layout, double x, double y);
  const TPlotLayout& Layout() const { return layout_; }
  // The surface the text stands on.
  TvlkTextSurface& Surface() const { return *surface_; }

  double ScaleX() const;
  double ScaleY() const;
  std::optional<TPoint> PosToPixel(double x, double y) const;
  std::optional<TDataPoint> PixelToPos(double px, double py) const;
  std::optional<TPoint> ScreenToPixel() const;
  // Where the text stands in the current drawing.
  std::optional<TPoint> CurrentPixel() const;

  void Draw(TvlkCanvas& canvas) const;
  void UpdateBox();
  int DistanceTo(int x, int y) const;
  void DrawFocusMarks();
  void SetScaleFactor(double factor);
  void SetPageMode(bool on);
  bool PageMode() const { return pageMode_; }
  void ReanchorOutside();
  void PrepareForPrinter();
  void RestoreFromPrinter();

  TvlkString Text;
  TDvlkFont Font;
  // 0: bottom-left corner at the position; 1: turned by Angle.
  std::uint8_t Placement = 0;
  TDvlkTextAnchor Anchor{TTextAnchor::taCoordinates};
  TvlkBoolean TextInvisible{false};
  double PosX = 0;
  double PosY = 0;
  // Top-left, bottom-left, bottom-right, top-right of the text as written.
  std::array<TPoint, 4> TextBox{};
  TPoint TextCenter;
  bool XInMargin = false;
  bool YInMargin = false;

 private:
  TvlkTextSurface* surface_;
  TvlkDouble angle_{0.0};
  TPlotLayout layout_;
  bool pageMode_ = false;
  double savedX_ = 0;
  double savedY_ = 0;
};

}  // namespace quelvor
