#pragma once
// Printer page metrics: paper size, printable area and resolution of the
// current printer, and the A4 300-dpi page taken when there is no printer.
//
// The records, their conversion to millimetres and the metrics interface are
// plain code without Qt, so the plot library (which links no Qt) shares them;
// only the functions over the system's printers and Qt paint devices need Qt
// and live in the source file.

#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;

namespace quelvor {

// Device pixels, and the resolution in pixels per millimetre and per inch.
struct TPrinterPageInfo {
  int PhysicalWidth = 2481;
  int PhysicalHeight = 3507;
  int PrintableWidth = 2358;
  int PrintableHeight = 3407;
  int OffsetX = 65;      // unprintable strip at the left
  int RightMargin = 58;  // PhysicalWidth - PrintableWidth - OffsetX
  int OffsetY = 50;      // unprintable strip at the top
  int BottomMargin = 50; // PhysicalHeight - PrintableHeight - OffsetY
  float PixelsPerMMX = 11.811F;
  float PixelsPerMMY = 11.811F;
  float DpiX = 300;
  float DpiY = 300;
  friend bool operator==(const TPrinterPageInfo&, const TPrinterPageInfo&) = default;
};

// The same first eight lengths in millimetres, then the resolution.
struct TPrinterPageInfoMM {
  float PhysicalWidth = 0;
  float PhysicalHeight = 0;
  float PrintableWidth = 0;
  float PrintableHeight = 0;
  float OffsetX = 0;
  float RightMargin = 0;
  float OffsetY = 0;
  float BottomMargin = 0;
  float PixelsPerMMX = 0;
  float PixelsPerMMY = 0;
};

// The page taken when there is no printer: A4 at 300 dpi.
inline constexpr TPrinterPageInfo DefaultPrinterPageInfo{};

// Horizontal lengths over the x resolution, vertical ones over the y one. A
// record without a resolution is measured at the fall-back page's.
inline TPrinterPageInfoMM GetPrinterPageInfoMM(const TPrinterPageInfo& info) {
  const float x = info.PixelsPerMMX > 0 ? info.PixelsPerMMX : DefaultPrinterPageInfo.PixelsPerMMX;
  const float y = info.PixelsPerMMY > 0 ? info.PixelsPerMMY : DefaultPrinterPageInfo.PixelsPerMMY;
  return {info.PhysicalWidth / x,  info.PhysicalHeight / y, info.PrintableWidth / x, info.PrintableHeight / y,
          info.OffsetX / x,        info.RightMargin / x,    info.OffsetY / y,        info.BottomMargin / y,
          x,                       y};
}

// What a user of the page metrics asks of "the printer"; the caller owns it,
// tests hand in a fake.
class TvlkPrinterPageMetrics {
 public:
  virtual ~TvlkPrinterPageMetrics() = default;
  virtual TPrinterPageInfo GetPrinterPageInfo() const = 0;
};

// The printer's metrics, or the fall-back page without a printer.
inline TPrinterPageInfo PageInfoOf(const TvlkPrinterPageMetrics* printer) {
  return printer != nullptr ? printer->GetPrinterPageInfo() : DefaultPrinterPageInfo;
}

// The page turned to landscape (wider than high) or portrait; a page already
// so stays. Turned to landscape, the portrait's top strip comes to the left,
// its right strip to the top (and back).
inline TPrinterPageInfo TurnedPageInfo(const TPrinterPageInfo& info, bool landscape) {
  if ((info.PhysicalWidth > info.PhysicalHeight) == landscape) return info;
  TPrinterPageInfo turned = info;
  turned.PhysicalWidth = info.PhysicalHeight;
  turned.PhysicalHeight = info.PhysicalWidth;
  turned.PrintableWidth = info.PrintableHeight;
  turned.PrintableHeight = info.PrintableWidth;
  turned.PixelsPerMMX = info.PixelsPerMMY;
  turned.PixelsPerMMY = info.PixelsPerMMX;
  turned.DpiX = info.DpiY;
  turned.DpiY = info.DpiX;
  if (landscape) {
    turned.OffsetX = info.OffsetY;
    turned.OffsetY = info.RightMargin;
    turned.RightMargin = info.BottomMargin;
    turned.BottomMargin = info.OffsetX;
  } else {
    turned.OffsetY = info.OffsetX;
    turned.RightMargin = info.OffsetY;
    turned.BottomMargin = info.RightMargin;
    turned.OffsetX = info.BottomMargin;
  }
  return turned;
}

// The printers the system offers, as far as the metric functions need them.
class TvlkPrinterList {
 public:
  virtual ~TvlkPrinterList() = default;
  virtual std::vector<std::string> PrinterNames() const = 0;
  // Empty when the system names no default printer.
  virtual std::string DefaultPrinterName() const = 0;
  // Throws when the printer cannot be selected or read.
  virtual TPrinterPageInfo PageInfo(const std::string& name) const = 0;
  virtual bool PrintsInColor(const std::string& name) const = 0;
};

// The printers of the platform's print system (CUPS).
std::unique_ptr<TvlkPrinterList> SystemPrinterList();

// The page a print job gets by default: that of the system's default printer
// (else its first), or the PDF printer's page on a machine without printers;
// read once, in portrait.
std::unique_ptr<TvlkPrinterPageMetrics> SystemPrinterPage();

// The printer a job would use: the selected one when the system has it, else
// the default printer, else the first; empty without printers.
std::string ChosenPrinter(const TvlkPrinterList& printers, const std::string& selected);

// The chosen printer's metrics; the fall-back page without printers or when
// the printer cannot be read.
TPrinterPageInfo GetPrinterPageInfo(const TvlkPrinterList& printers, const std::string& selected = {});
TPrinterPageInfoMM GetPrinterPageInfoMM(const TvlkPrinterList& printers, const std::string& selected = {});

// False without printers; else whether the chosen printer prints colours.
bool IsColorPrinter(const TvlkPrinterList& printers, const std::string& selected = {});

// The metrics of a paged device (a QPrinter or a QPdfWriter): the paper, the
// area its painter draws in (whose corner is the painter's origin) and the
// device's resolution.
TPrinterPageInfo PageInfoOf(const QPagedPaintDevice& device);

struct TPaperSizeOnCanvas {
  int Width = 0;
  int Height = 0;
  double Ratio = 0;  // printer pixels per canvas pixel, vertically
  friend bool operator==(const TPaperSizeOnCanvas&, const TPaperSizeOnCanvas&) = default;
};

// The paper's physical size in the pixels of another canvas (a screen or a
// bitmap) of the given resolution; all zero when a resolution is not positive.
TPaperSizeOnCanvas GetPaperSizeOnCanvas(const TPrinterPageInfo& printer, double canvasDpiX, double canvasDpiY);
TPaperSizeOnCanvas GetPaperSizeOnCanvas(const TPrinterPageInfo& printer, const QPaintDevice& canvas);

}  // namespace quelvor
