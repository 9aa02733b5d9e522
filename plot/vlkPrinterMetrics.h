#pragma once
// What the plot needs of the printer: its page metrics. The printing layer
// implements the interface on the real printer; without one (no printer, or
// headless use) the plot takes the A4 300-dpi fall-back page.

namespace quelvor {

// Printer pixels.
struct TPrinterPageInfo {
  int PhysicalWidth = 2481;
  int PhysicalHeight = 3507;
  int PrintableWidth = 2358;
  int PrintableHeight = 3407;
  int LeftOffset = 65;  // unprintable border at each side
  int RightOffset = 58;
  int TopOffset = 50;
  int BottomOffset = 50;
  double PixelsPerMMX = 11.811;
  double PixelsPerMMY = 11.811;
  int DpiX = 300;
  int DpiY = 300;
};

inline constexpr TPrinterPageInfo DefaultPrinterPageInfo{};

// The same metrics in millimetres.
struct TPrinterPageInfoMM {
  float PhysicalWidth = 0;
  float PhysicalHeight = 0;
  float PrintableWidth = 0;
  float PrintableHeight = 0;
  float LeftOffset = 0;
  float RightOffset = 0;
  float TopOffset = 0;
  float BottomOffset = 0;
  double PixelsPerMMX = 0;
  double PixelsPerMMY = 0;
};

class TvlkPrinterPageMetrics {
 public:
  virtual ~TvlkPrinterPageMetrics() = default;
  virtual TPrinterPageInfo GetPrinterPageInfo() const = 0;
};

// Horizontal metrics over the x resolution, vertical ones over the y one.
inline TPrinterPageInfoMM PageInfoInMM(const TPrinterPageInfo& info) {
  const double x = info.PixelsPerMMX > 0 ? info.PixelsPerMMX : DefaultPrinterPageInfo.PixelsPerMMX;
  const double y = info.PixelsPerMMY > 0 ? info.PixelsPerMMY : DefaultPrinterPageInfo.PixelsPerMMY;
  return {static_cast<float>(info.PhysicalWidth / x),  static_cast<float>(info.PhysicalHeight / y),
          static_cast<float>(info.PrintableWidth / x), static_cast<float>(info.PrintableHeight / y),
          static_cast<float>(info.LeftOffset / x),     static_cast<float>(info.RightOffset / x),
          static_cast<float>(info.TopOffset / y),      static_cast<float>(info.BottomOffset / y),
          x,                                           y};
}

// The printer's metrics, or the fall-back page without a printer.
inline TPrinterPageInfo PageInfoOf(const TvlkPrinterPageMetrics* printer) {
  return printer != nullptr ? printer->GetPrinterPageInfo() : DefaultPrinterPageInfo;
}

}  // namespace quelvor
