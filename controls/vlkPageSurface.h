#pragma once
// What the print object needs of a printer: one print job of pages, the
// page's metrics, fonts measured on the device, and texts, lines and
// rectangles drawn on it. Coordinates are device pixels from the corner of the
// printable area (the painter's origin on a printer), y growing downwards.
// Production code prints on a QPrinter or a QPdfWriter (vlkQtPageSurface.h),
// tests on the recording surface (vlkRecordingPageSurface.h).

#include <QString>

#include "controls/vlkPrnInfo.h"
#include "core/CvlkSafeIniFile.h"

namespace quelvor {

struct TPageRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TPageRect&, const TPageRect&) = default;
};

class TvlkPageSurface {
 public:
  virtual ~TvlkPageSurface() = default;

  virtual TPrinterPageInfo PageInfo() const = 0;

  // The job: begun once, pages added, ended once. Throws when the job cannot
  // start or a page cannot be added.
  virtual void BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  // 1 on the first page of the job.
  virtual int PageNumber() const = 0;
  virtual void SetTitle(const QString& title) = 0;

  // The font texts are measured and drawn with; its colour is the text colour.
  virtual void SetFont(const Font& font) = 0;
  virtual Font CurrentFont() const = 0;
  virtual int TextWidth(const QString& text) const = 0;
  // Text height plus external leading of the current font.
  virtual int LineHeight() const = 0;

  // The text's top-left corner at (x, y); an opaque text paints its box white
  // behind it first.
  virtual void TextOut(int x, int y, const QString& text, bool opaque) = 0;
  virtual void Line(int x1, int y1, int x2, int y2, const Pen& pen) = 0;
  // Filled with the brush, outlined with the pen; right and bottom exclusive.
  virtual void Rectangle(const TPageRect& rect, const Pen& pen, const Brush& brush) = 0;
};

}  // namespace quelvor
