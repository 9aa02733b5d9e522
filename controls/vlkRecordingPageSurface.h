#pragma once
// A page surface that prints nothing and records every page, text, line and
// rectangle, for tests of what a print job puts where. Fonts are measured with
// fixed metrics at the page's resolution: a character of a font of s points
// is trunc(s * DpiX / 144) pixels wide and a line trunc(1.2 * s * DpiY / 72)
// pixels high (10 pt at 300 dpi: 20 and 50 pixels).

#include <QString>

#include <vector>

#include "controls/vlkPageSurface.h"

namespace quelvor {

struct TRecordedPageOp {
  enum class Kind { Text, Line, Rectangle };
  Kind kind = Kind::Text;
  int page = 0;  // 1 for the first page
  TPageRect rect;  // Text: top-left corner; Line: from (Left, Top) to (Right, Bottom)
  QString text;
  bool opaque = false;
  Font font;
  Pen pen;
  Brush brush;
};

class TvlkRecordingPageSurface final : public TvlkPageSurface {
 public:
  explicit TvlkRecordingPageSurface(const TPrinterPageInfo& info = DefaultPrinterPageInfo) : info_(info) {}

  TPrinterPageInfo PageInfo() const override { return info_; }
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  int PageNumber() const override { return pageNumber_; }
  void SetTitle(const QString& title) override { title_ = title; }

  void SetFont(const Font& font) override { font_ = font; }
  Font CurrentFont() const override { return font_; }
  int TextWidth(const QString& text) const override;
  int LineHeight() const override;

  void TextOut(int x, int y, const QString& text, bool opaque) override;
  void Line(int x1, int y1, int x2, int y2, const Pen& pen) override;
  void Rectangle(const TPageRect& rect, const Pen& pen, const Brush& brush) override;

  const std::vector<TRecordedPageOp>& Ops() const { return ops_; }
  // The texts in drawing order, optionally of one page only (0: every page).
  std::vector<TRecordedPageOp> Texts(int page = 0) const;
  // The first text equal to the given one; nullptr when none.
  const TRecordedPageOp* FindText(const QString& text) const;
  int Pages() const { return pages_; }
  int Jobs() const { return jobs_; }
  bool Printing() const { return pageNumber_ > 0; }
  const QString& Title() const { return title_; }

 private:
  void Record(TRecordedPageOp op);

  TPrinterPageInfo info_;
  Font font_{"Arial", 10, {}, 0};
  std::vector<TRecordedPageOp> ops_;
  QString title_;
  int pageNumber_ = 0;
  int pages_ = 0;
  int jobs_ = 0;
};

}  // namespace quelvor
