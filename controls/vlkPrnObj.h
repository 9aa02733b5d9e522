#pragma once
// One print job on a page surface. Positions are lengths in inches (or, in
// the ...MM twins, millimetres) from the top-left corner of the paper; a
// negative x means the left margin, y = -1 the next line (with a page break
// at the bottom of the text area) and y = -2 the current line. The job keeps
// margins, a text area with its current line, tab columns, five header and
// five footer lines, a page-number line and a rule under the header and over
// the footer, all printed when a page is finished.

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "controls/vlkPageSurface.h"
#include "core/CvlkSafeIniFile.h"

namespace quelvor {

class TvlkPrintObject;

// Called at every new page, after the page has begun.
using TvlkPageCallback = std::function<void(TvlkPrintObject&)>;

enum TvlkPrintAlign : int { paLeft = 0, paCenter = 1, paRight = 2 };

inline constexpr double kNextLine = -1;
inline constexpr double kCurrentLine = -2;

struct TvlkPrintLine {
  QString Text;  // not printed when empty
  double Y = 0;  // inches
  int Align = paLeft;
  std::string FontName;
  int FontSize = 0;
  FontStyles FontStyle;
  ColorValue FontColor = 0;
};

struct TvlkPrintRule {
  double Left = 0;  // inches
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  int PenWidth = 0;
  bool LineOn = false;
  PenStyle LineStyle = PenStyle::Solid;
};

struct TvlkPrintColumn {
  double Start = 0;  // inches
  double Width = 0;
};

class TvlkPrintObject {
 public:
  static constexpr int kHeaderLines = 5;
  static constexpr int kTextLength = 240;
  static constexpr int kFontNameLength = 80;

  // The surface must outlive the object.
  explicit TvlkPrintObject(TvlkPageSurface& surface);

  static double MMToInch(double mm) { return mm / 25.4; }

  void BeginDoc();
  void EndDoc();
  void NewPage();
  void NextLine();
  void GoToTop() { CurrentY = TextTop; }

  void SetMarginsInch(double top, double bottom, double left, double right);
  void SetMarginsMM(double top, double bottom, double left, double right);
  void SetTextAreaInch(double top, double bottom);
  void SetTextAreaMM(double top, double bottom);
  // An empty name or a size of 0 keeps the current one, clDefault the colour.
  void SetFont(const std::string& name, int size, FontStyles style, ColorValue color);

  void TextOutInch(const QString& text, double x, double y);
  void TextOutMM(const QString& text, double x, double y);
  // Right-aligned at the right margin; centred on the printable area.
  void TextOutRightInch(const QString& text, double y);
  void TextOutCenterInch(const QString& text, double y);
  void LineInch(int penWidth, PenStyle penStyle, double x1, double y1, double x2, double y2, ColorValue color);

  // Columns are counted from 1; a column beyond the last one set grows the
  // list. Text of a column that was never set is not printed.
  void SetColumnInch(int column, double start, double width);
  void SetColumnMM(int column, double start, double width);
  void ClearColumns() { MaxColumn = 0; }
  double GetColumnWidthInch(int column) const;
  double GetColumnWidthMM(int column) const { return GetColumnWidthInch(column) * 25.4; }
  void ColumnTextInch(int column, const QString& text, double y);
  void ColumnTextMM(int column, const QString& text, double y);
  void ColumnTextInsetInch(int column, const QString& text, double y);
  void ColumnTextInsetMM(int column, const QString& text, double y);
  void ColumnTextRightInch(int column, const QString& text, double y);
  void ColumnTextRightMM(int column, const QString& text, double y);
  void ColumnTextCenterInch(int column, const QString& text, double y);
  void ColumnTextCenterMM(int column, const QString& text, double y);
  void ColumnsTextCenterInch(int first, int last, const QString& text, double y);
  void ColumnsTextCenterMM(int first, int last, const QString& text, double y);
  // The columns' extent on the current line, drawn with a one-pixel pen.
  void FillCell(int column, PenStyle penStyle, ColorValue penColor, BrushStyle brushStyle, ColorValue brushColor);
  void FillCells(int first, int last, PenStyle penStyle, ColorValue penColor, BrushStyle brushStyle,
                 ColorValue brushColor);
  void FrameCell(int column, PenStyle penStyle, ColorValue penColor);
  void FrameCells(int first, int last, PenStyle penStyle, ColorValue penColor);

  // Lines 1 to 5; other numbers are ignored.
  void SetHeaderInch(int line, const QString& text, double y, int align, const std::string& fontName, int fontSize,
                     FontStyles fontStyle, ColorValue fontColor);
  void SetHeaderMM(int line, const QString& text, double y, int align, const std::string& fontName, int fontSize,
                   FontStyles fontStyle, ColorValue fontColor);
  void SetFooterInch(int line, const QString& text, double y, int align, const std::string& fontName, int fontSize,
                     FontStyles fontStyle, ColorValue fontColor);
  void SetFooterMM(int line, const QString& text, double y, int align, const std::string& fontName, int fontSize,
                   FontStyles fontStyle, ColorValue fontColor);
  // The format's first "%d" becomes the page number; it is never used as a
  // printf format.
  void SetPageNumberInch(const QString& format, int align, double y, const std::string& fontName, int fontSize,
                         FontStyles fontStyle, ColorValue fontColor);
  void SetPageNumberMM(const QString& format, int align, double y, const std::string& fontName, int fontSize,
                       FontStyles fontStyle, ColorValue fontColor);
  void SetHeaderFrameInch(double left, double top, double right, double bottom, int penWidth, bool lineOn,
                          PenStyle lineStyle);
  void SetHeaderFrameMM(double left, double top, double right, double bottom, int penWidth, bool lineOn,
                        PenStyle lineStyle);
  void SetFooterFrameInch(double left, double top, double right, double bottom, int penWidth, bool lineOn,
                          PenStyle lineStyle);
  void SetFooterFrameMM(double left, double top, double right, double bottom, int penWidth, bool lineOn,
                        PenStyle lineStyle);
  void SetCellInsetMM(double inset) { CellInset = MMToInch(inset); }
  void SetTransparent(bool transparent) { Transparent = transparent; }
  void SetTitle(const QString& title);

  double TextWidthInch(const QString& text) const { return XToInch(surface_.TextWidth(text)); }
  double TextWidthMM(const QString& text) const { return TextWidthInch(text) * 25.4; }
  double LineHeightInch() const { return YToInch(surface_.LineHeight()); }
  double LineHeightMM() const { return LineHeightInch() * 25.4; }

  int InchToX(double inches) const;
  int InchToY(double inches) const;
  double XToInch(int pixels) const { return static_cast<double>(pixels) / DpiX; }
  double YToInch(int pixels) const { return static_cast<double>(pixels) / DpiY; }

  const TvlkPrintLine& Header(int line) const { return headers_.at(line - 1); }
  const TvlkPrintLine& Footer(int line) const { return footers_.at(line - 1); }
  const TvlkPrintLine& PageNumberLine() const { return pageNumber_; }
  const TvlkPrintRule& HeaderRule() const { return headerRule_; }
  const TvlkPrintRule& FooterRule() const { return footerRule_; }
  const TvlkPrintColumn& Column(int column) const { return columns_.at(column - 1); }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TvlkPageSurface& Surface() const { return surface_; }

  // Job.
  bool Printing = false;
  QString Title;
  int PageCount = 0;
  int PageNumberOffset = 0;
  // Page metrics, in pixels unless named ...Inch.
  int DpiX = 300;
  int DpiY = 300;
  int PageWidth = 0;
  int PageHeight = 0;
  double PageWidthInch = 0;
  double PageHeightInch = 0;
  int LeftOffset = 0;
  int RightOffset = 0;
  int TopOffset = 0;
  int BottomOffset = 0;
  int TopMargin = 0;
  int BottomMargin = 0;
  int LeftMargin = 0;
  int RightMargin = 0;
  // Text area and current line, inches.
  double TextTop = 0;
  double TextBottom = 0;
  double CurrentY = 0;
  bool AutoNewPage = true;
  bool WordWrap = false;
  int MaxColumn = 0;
  double CellInset = 0;  // inches
  bool Transparent = false;
  TvlkPageCallback PageCallback;

 private:
  void ComputePageMetrics();
  void ResetPageState();
  void FinishPage();
  void PrintLine(const TvlkPrintLine& line, const QString& text);
  void PrintLines(const std::array<TvlkPrintLine, kHeaderLines>& lines);
  void PrintRule(const TvlkPrintRule& rule, bool atBottom);
  int XPos(double x) const;
  int YPos(double y);
  // The text at pixel x of the paper (wrapped when WordWrap asks for it).
  void TextOutAt(const QString& text, int px, int py);
  void DrawText(const QString& text, int px, int py);
  bool HasColumn(int column) const { return column >= 1 && column <= ColumnCount(); }
  int RoomRightOf(int px) const;
  void FillRange(int first, int last, PenStyle penStyle, ColorValue penColor, BrushStyle brushStyle,
                 ColorValue brushColor);
  static void StoreLine(std::array<TvlkPrintLine, kHeaderLines>& lines, int line, const QString& text, double y,
                        int align, const std::string& fontName, int fontSize, FontStyles fontStyle,
                        ColorValue fontColor);
  static TvlkPrintLine MakeLine(const QString& text, double y, int align, const std::string& fontName, int fontSize,
                                FontStyles fontStyle, ColorValue fontColor);
  static double YFromMM(double y);

  TvlkPageSurface& surface_;
  std::vector<TvlkPrintColumn> columns_;
  std::array<TvlkPrintLine, kHeaderLines> headers_;
  std::array<TvlkPrintLine, kHeaderLines> footers_;
  TvlkPrintLine pageNumber_;
  TvlkPrintRule headerRule_;
  TvlkPrintRule footerRule_;
};

}  // namespace quelvor
