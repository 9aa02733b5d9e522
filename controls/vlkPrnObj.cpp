/*
 * Lays out text, lines and cell fills on a TvlkPageSurface in inches or millimetres. Positions are
 * converted to device pixels at the page's resolution and shifted by the unprintable offsets,
 * because the surface's origin is the printable corner. BeginDoc starts the surface's job and
 * resets the page state. NewPage and EndDoc first call FinishPage, which draws the stored header
 * lines, rules, footer lines and page number on the page being left. CurrentY, in inches, tracks
 * the running text line: YPos sets it for absolute positions and advances it, possibly breaking
 * the page, for kNextLine.
 */
#include "controls/vlkPrnObj.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "controls/vlkQtColor.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// Lengths that are whole pixels in inches (XToInch of a pixel count) must
// come back as the same pixel count despite the rounding of the division.
int TruncPixels(double pixels) {
  constexpr double kSlack = 1e-6;
  // Example: 65 pixels at 300 dpi is 0.21666… inch, which times 300 can come out as 64.9999999;
  // the slack lifts that to 65 before truncation.
  return static_cast<int>(std::trunc(pixels + (pixels >= 0 ? kSlack : -kSlack)));
}

// The end of the character that starts at index (a surrogate pair is one).
qsizetype NextCharEnd(const QString& text, qsizetype index) {
  // A high surrogate without a following low one counts as a single unit, so the index always
  // advances.
  if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
    return index + 2;
  return index + 1;
}

QString PageNumberText(const QString& format, int number) {
  QString text = format;
  const qsizetype at = text.indexOf(QLatin1String("%d"));
  // Only the first "%d" is replaced: "Page %d" with 3 gives "Page 3", and a format without "%d"
  // prints unchanged.
  if (at >= 0) text.replace(at, 2, QString::number(number));
  return text;
}

std::string CutFontName(const std::string& name) {
  // Cut to kFontNameLength UTF-16 units of the converted name.
  return ToUtf8(ToQString(name).left(TvlkPrintObject::kFontNameLength));
}

}  // namespace

TvlkPrintObject::TvlkPrintObject(TvlkPageSurface& surface) : surface_(surface) {}

int TvlkPrintObject::InchToX(double inches) const { return TruncPixels(DpiX * inches); }
int TvlkPrintObject::InchToY(double inches) const { return TruncPixels(DpiY * inches); }

// Values at or above -0.01 are lengths converted from millimetres. Lower values are the position
// markers YPos recognises, and they must reach it unconverted.
double TvlkPrintObject::YFromMM(double y) { return y > -0.01 ? MMToInch(y) : y; }

// Rereads the page from the surface on each call; margins set earlier are only raised to the
// unprintable strips, never lowered.
void TvlkPrintObject::ComputePageMetrics() {
  TPrinterPageInfo info = surface_.PageInfo();
  // The negated test catches a zero, negative or NaN resolution and uses the A4 300-dpi page
  // instead.
  if (!(info.DpiX >= 1 && info.DpiY >= 1)) info = DefaultPrinterPageInfo;
  PageWidth = info.PhysicalWidth;
  PageHeight = info.PhysicalHeight;
  LeftOffset = info.OffsetX;
  RightOffset = info.RightMargin;
  TopOffset = info.OffsetY;
  BottomOffset = info.BottomMargin;
  DpiX = static_cast<int>(std::nearbyint(info.DpiX));
  DpiY = static_cast<int>(std::nearbyint(info.DpiY));
  PageWidthInch = PageWidth / static_cast<double>(info.DpiX);
  PageHeightInch = PageHeight / static_cast<double>(info.DpiY);
  TopMargin = std::max(TopMargin, TopOffset);
  BottomMargin = std::max(BottomMargin, BottomOffset);
  LeftMargin = std::max(LeftMargin, LeftOffset);
  RightMargin = std::max(RightMargin, RightOffset);
}

void TvlkPrintObject::ResetPageState() {
  AutoNewPage = true;
  WordWrap = false;
  ComputePageMetrics();
  // ComputePageMetrics keeps margins from an earlier job if they are larger; this call brings
  // every margin back to its unprintable strip. TruncPixels makes each strip return as the same
  // pixel count.
  SetMarginsInch(YToInch(TopOffset), YToInch(BottomOffset), XToInch(LeftOffset), XToInch(RightOffset));
  headers_ = {};
  footers_ = {};
  pageNumber_ = {};
  headerRule_.LineOn = false;
  footerRule_.LineOn = false;
  CurrentY = 0;
  PageCount = 1;
}

void TvlkPrintObject::BeginDoc() {
  // Thrown before the surface is touched, so a second BeginDoc leaves the running job as it was.
  if (Printing) throw std::logic_error("A print job is already running");
  MaxColumn = 0;
  surface_.BeginDoc();
  // Set only after the surface has begun; if surface_.BeginDoc throws, the object stays idle.
  Printing = true;
  ResetPageState();
}

void TvlkPrintObject::EndDoc() {
  if (!Printing) throw std::logic_error("Printing has not begun");
  FinishPage();
  // Cleared before the surface ends, so a throwing surface_.EndDoc does not leave the object
  // marked as printing.
  Printing = false;
  surface_.EndDoc();
}

void TvlkPrintObject::NewPage() {
  FinishPage();
  // One line above TextTop, so the next kNextLine puts the first line of the new page at TextTop.
  CurrentY = TextTop - LineHeightInch();
  surface_.NewPage();
  // The callback may replace itself; the copy keeps the running one alive.
  const TvlkPageCallback callback = PageCallback;
  if (callback) callback(*this);
  // The callback runs on the new page while PageCount still holds the number of the page just
  // left.
  ++PageCount;
}

void TvlkPrintObject::NextLine() {
  const double lineHeight = LineHeightInch();
  // Unlike YPos, this breaks the page even when AutoNewPage is off. Example: line height 0.2,
  // CurrentY 10.7 and TextBottom 10.8 give 10.9 > 10.8, so a new page starts.
  if (CurrentY + lineHeight > TextBottom) {
    NewPage();
  } else {
    CurrentY += lineHeight;
  }
}

void TvlkPrintObject::SetMarginsInch(double top, double bottom, double left, double right) {
  // A pair that leaves no width resets both sides to the strips. On the A4 page (8.27 in wide),
  // left 5 and right 4 become 65/300 and 58/300 inch.
  if (left + right >= PageWidthInch) {
    left = XToInch(LeftOffset);
    right = XToInch(RightOffset);
  }
  if (left <= 0) left = XToInch(LeftOffset);
  if (right <= 0) right = XToInch(RightOffset);
  if (top + bottom >= PageHeightInch) {
    top = YToInch(TopOffset);
    bottom = YToInch(BottomOffset);
  }
  if (top <= 0) top = YToInch(TopOffset);
  if (bottom <= 0) bottom = YToInch(BottomOffset);
  // After the fallbacks, no margin ends up smaller than its unprintable strip.
  LeftMargin = std::max(InchToX(left), LeftOffset);
  RightMargin = std::max(InchToX(right), RightOffset);
  TopMargin = std::max(InchToY(top), TopOffset);
  BottomMargin = std::max(InchToY(bottom), BottomOffset);
}

void TvlkPrintObject::SetMarginsMM(double top, double bottom, double left, double right) {
  SetMarginsInch(MMToInch(top), MMToInch(bottom), MMToInch(left), MMToInch(right));
}

void TvlkPrintObject::SetTextAreaInch(double top, double bottom) {
  TextTop = top;
  TextBottom = bottom;
  // Same one-line-above rule as NewPage; it uses the current font's line height, so set the font
  // first.
  CurrentY = top - LineHeightInch();
}

void TvlkPrintObject::SetTextAreaMM(double top, double bottom) { SetTextAreaInch(MMToInch(top), MMToInch(bottom)); }

void TvlkPrintObject::SetFont(const std::string& name, int size, FontStyles style, ColorValue color) {
  // Starts from the current font, so an empty name, a zero size or clDefault keeps the current
  // value; the style is always replaced.
  Font font = surface_.CurrentFont();
  if (!name.empty()) font.name = name;
  if (size != 0) font.size = size;
  font.styles = style;
  if (color != clDefault) font.color = color;
  surface_.SetFont(font);
  ComputePageMetrics();
}

// A negative x means the left margin; the result is never left of the printable area.
int TvlkPrintObject::XPos(double x) const { return std::max(x >= 0 ? InchToX(x) : LeftMargin, LeftOffset); }

int TvlkPrintObject::YPos(double y) {
  // Absolute positions, including tiny negative ones (clamped to TopOffset), move CurrentY there.
  // Any pixel beyond the paper height is put at the top of the bottom strip.
  if (y > -0.01) {
    int pixels = std::max(InchToY(y), TopOffset);
    if (pixels > PageHeight) pixels = PageHeight - BottomOffset;
    CurrentY = y;
    return pixels;
  }
  if (y == kNextLine) {
    const double lineHeight = LineHeightInch();
    // FinishPage clears AutoNewPage while footers print, so a footer placed with kNextLine below
    // TextBottom stays on its page.
    if (AutoNewPage && CurrentY + lineHeight > TextBottom) NewPage();
    const int pixels = InchToY(CurrentY + lineHeight);
    CurrentY += lineHeight;
    return pixels;
  }
  if (y == kCurrentLine) return InchToY(CurrentY);
  // Any other negative value gives pixel 0 and leaves CurrentY unchanged.
  return 0;
}

int TvlkPrintObject::RoomRightOf(int px) const {
  // One "W" width is kept free before the right margin as slack for the last character.
  return PageWidth - std::max(RightMargin, RightOffset) - px - surface_.TextWidth(QStringLiteral("W"));
}

void TvlkPrintObject::DrawText(const QString& text, int px, int py) {
  // The surface's origin is the printable corner, hence the offsets are subtracted. The text's box
  // is painted white unless Transparent is set.
  surface_.TextOut(px - LeftOffset, py - TopOffset, text, !Transparent);
}

void TvlkPrintObject::TextOutAt(const QString& text, int px, int py) {
  px = std::max(px, LeftOffset);
  const int room = RoomRightOf(px);
  // Without WordWrap, a text wider than the room is drawn in one piece past the margin.
  if (!WordWrap || room >= surface_.TextWidth(text)) {
    DrawText(text, px, py);
    return;
  }
  // Every piece holds at least one character, so a text always ends, and a
  // piece that would start below the text area starts a new page.
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = NextCharEnd(text, start);
    while (end < text.size() && surface_.TextWidth(text.mid(start, end - start)) < room) end = NextCharEnd(text, end);
    DrawText(text.mid(start, end - start), px, py);
    start = end;
    // Each further piece goes on the next line through YPos, which may start a new page when
    // AutoNewPage is set.
    if (start < text.size()) py = YPos(kNextLine);
  }
}

void TvlkPrintObject::TextOutInch(const QString& text, double x, double y) {
  const int px = XPos(x);
  const int py = YPos(y);
  TextOutAt(text, px, py);
}

void TvlkPrintObject::TextOutMM(const QString& text, double x, double y) {
  TextOutInch(text, MMToInch(x), YFromMM(y));
}

void TvlkPrintObject::TextOutRightInch(const QString& text, double y) {
  const int py = YPos(y);
  // The text's right edge lands on the right margin, or on the right strip if that is wider.
  TextOutAt(text, PageWidth - std::max(RightMargin, RightOffset) - surface_.TextWidth(text), py);
}

void TvlkPrintObject::TextOutCenterInch(const QString& text, double y) {
  const int py = YPos(y);
  // Centred on the printable area, not between the margins: on the A4 page the middle is (65 +
  // 2481 - 58) / 2 = 1244.
  TextOutAt(text, (LeftOffset + PageWidth - RightOffset) / 2 - surface_.TextWidth(text) / 2, py);
}

void TvlkPrintObject::LineInch(int penWidth, PenStyle penStyle, double x1, double y1, double x2, double y2,
                               ColorValue color) {
  // The inch positions are measured from the paper corner and are not clamped to the margins or
  // strips.
  surface_.Line(InchToX(x1) - LeftOffset, InchToY(y1) - TopOffset, InchToX(x2) - LeftOffset,
                InchToY(y2) - TopOffset, Pen{penStyle, color, penWidth});
}

void TvlkPrintObject::SetColumnInch(int column, double start, double width) {
  if (column < 1) return;
  // Columns are numbered from 1; setting column 5 on a shorter list grows it to 5 entries, and the
  // new ones are default-constructed. MaxColumn only grows, until BeginDoc resets it.
  if (column > ColumnCount()) columns_.resize(static_cast<std::size_t>(column));
  columns_[static_cast<std::size_t>(column - 1)] = {start, width};
  MaxColumn = std::max(MaxColumn, column);
}

void TvlkPrintObject::SetColumnMM(int column, double start, double width) {
  SetColumnInch(column, MMToInch(start), MMToInch(width));
}

double TvlkPrintObject::GetColumnWidthInch(int column) const { return HasColumn(column) ? Column(column).Width : 0; }

void TvlkPrintObject::ColumnTextInch(int column, const QString& text, double y) {
  if (HasColumn(column)) TextOutInch(text, Column(column).Start, y);
}

void TvlkPrintObject::ColumnTextMM(int column, const QString& text, double y) {
  ColumnTextInch(column, text, YFromMM(y));
}

void TvlkPrintObject::ColumnTextInsetInch(int column, const QString& text, double y) {
  if (HasColumn(column)) TextOutInch(text, Column(column).Start + CellInset, y);
}

void TvlkPrintObject::ColumnTextInsetMM(int column, const QString& text, double y) {
  ColumnTextInsetInch(column, text, YFromMM(y));
}

void TvlkPrintObject::ColumnTextRightInch(int column, const QString& text, double y) {
  if (!HasColumn(column)) return;
  const TvlkPrintColumn& tab = Column(column);
  // The text's right edge sits CellInset left of the column's end. Start 1 in and Width 2 in at
  // 300 dpi put the end at 900 px, so a 150 px text starts at 750 px before CellInset is
  // subtracted.
  TextOutInch(text, XToInch(InchToX(tab.Start + tab.Width) - surface_.TextWidth(text)) - CellInset, y);
}

void TvlkPrintObject::ColumnTextRightMM(int column, const QString& text, double y) {
  ColumnTextRightInch(column, text, YFromMM(y));
}

void TvlkPrintObject::ColumnTextCenterInch(int column, const QString& text, double y) {
  ColumnsTextCenterInch(column, column, text, y);
}

void TvlkPrintObject::ColumnTextCenterMM(int column, const QString& text, double y) {
  ColumnTextCenterInch(column, text, YFromMM(y));
}

void TvlkPrintObject::ColumnsTextCenterInch(int first, int last, const QString& text, double y) {
  if (!HasColumn(first) || !HasColumn(last) || first > last) return;
  int width = 0;
  // Widths are rounded to pixels column by column, and gaps between columns are not counted.
  // Columns starting at 1 in with widths of 1 in and 0.5 in give 450 px, centred at 300 + 225 =
  // 525 px.
  for (int column = first; column <= last; ++column) width += InchToX(Column(column).Width);
  TextOutInch(text, XToInch(InchToX(Column(first).Start) + width / 2 - surface_.TextWidth(text) / 2), y);
}

void TvlkPrintObject::ColumnsTextCenterMM(int first, int last, const QString& text, double y) {
  ColumnsTextCenterInch(first, last, text, YFromMM(y));
}

void TvlkPrintObject::FillRange(int first, int last, PenStyle penStyle, ColorValue penColor, BrushStyle brushStyle,
                                ColorValue brushColor) {
  if (!HasColumn(first) || !HasColumn(last) || first > last) return;
  // The cell spans the current line, from CurrentY down one line height, relative to the printable
  // corner.
  const TPageRect rect{InchToX(Column(first).Start) - LeftOffset, InchToY(CurrentY) - TopOffset,
                       InchToX(Column(last).Start + Column(last).Width) - LeftOffset,
                       InchToY(CurrentY + LineHeightInch()) - TopOffset};
  surface_.Rectangle(rect, Pen{penStyle, penColor, 1}, Brush{brushStyle, brushColor});
}

void TvlkPrintObject::FillCell(int column, PenStyle penStyle, ColorValue penColor, BrushStyle brushStyle,
                               ColorValue brushColor) {
  FillRange(column, column, penStyle, penColor, brushStyle, brushColor);
}

void TvlkPrintObject::FillCells(int first, int last, PenStyle penStyle, ColorValue penColor, BrushStyle brushStyle,
                                ColorValue brushColor) {
  FillRange(first, last, penStyle, penColor, brushStyle, brushColor);
}

void TvlkPrintObject::FrameCell(int column, PenStyle penStyle, ColorValue penColor) {
  // A Clear brush leaves only the outline, drawn with the given pen.
  FillRange(column, column, penStyle, penColor, BrushStyle::Clear, clWhite);
}

void TvlkPrintObject::FrameCells(int first, int last, PenStyle penStyle, ColorValue penColor) {
  FillRange(first, last, penStyle, penColor, BrushStyle::Clear, clWhite);
}

TvlkPrintLine TvlkPrintObject::MakeLine(const QString& text, double y, int align, const std::string& fontName,
                                        int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  // The text is cut to kTextLength characters and the font name to kFontNameLength.
  return {text.left(kTextLength), y, align, CutFontName(fontName), fontSize, fontStyle, fontColor};
}

void TvlkPrintObject::StoreLine(std::array<TvlkPrintLine, kHeaderLines>& lines, int line, const QString& text,
                                double y, int align, const std::string& fontName, int fontSize, FontStyles fontStyle,
                                ColorValue fontColor) {
  // Line numbers outside 1..kHeaderLines are ignored.
  if (line >= 1 && line <= kHeaderLines)
    lines[static_cast<std::size_t>(line - 1)] = MakeLine(text, y, align, fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetHeaderInch(int line, const QString& text, double y, int align, const std::string& fontName,
                                    int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  StoreLine(headers_, line, text, y, align, fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetHeaderMM(int line, const QString& text, double y, int align, const std::string& fontName,
                                  int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  SetHeaderInch(line, text, YFromMM(y), align, fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetFooterInch(int line, const QString& text, double y, int align, const std::string& fontName,
                                    int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  StoreLine(footers_, line, text, y, align, fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetFooterMM(int line, const QString& text, double y, int align, const std::string& fontName,
                                  int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  SetFooterInch(line, text, YFromMM(y), align, fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetPageNumberInch(const QString& format, int align, double y, const std::string& fontName,
                                        int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  pageNumber_ = MakeLine(format, y, align, fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetPageNumberMM(const QString& format, int align, double y, const std::string& fontName,
                                      int fontSize, FontStyles fontStyle, ColorValue fontColor) {
  SetPageNumberInch(format, align, YFromMM(y), fontName, fontSize, fontStyle, fontColor);
}

void TvlkPrintObject::SetHeaderFrameInch(double left, double top, double right, double bottom, int penWidth,
                                         bool lineOn, PenStyle lineStyle) {
  // PrintRule draws the header rule at its Bottom and the footer rule at its Top.
  headerRule_ = {left, top, right, bottom, penWidth, lineOn, lineStyle};
}

void TvlkPrintObject::SetHeaderFrameMM(double left, double top, double right, double bottom, int penWidth,
                                       bool lineOn, PenStyle lineStyle) {
  SetHeaderFrameInch(MMToInch(left), MMToInch(top), MMToInch(right), MMToInch(bottom), penWidth, lineOn, lineStyle);
}

void TvlkPrintObject::SetFooterFrameInch(double left, double top, double right, double bottom, int penWidth,
                                         bool lineOn, PenStyle lineStyle) {
  footerRule_ = {left, top, right, bottom, penWidth, lineOn, lineStyle};
}

void TvlkPrintObject::SetFooterFrameMM(double left, double top, double right, double bottom, int penWidth,
                                       bool lineOn, PenStyle lineStyle) {
  SetFooterFrameInch(MMToInch(left), MMToInch(top), MMToInch(right), MMToInch(bottom), penWidth, lineOn, lineStyle);
}

void TvlkPrintObject::SetTitle(const QString& title) {
  Title = title;
  surface_.SetTitle(title);
}

void TvlkPrintObject::PrintLine(const TvlkPrintLine& line, const QString& text) {
  SetFont(line.FontName, line.FontSize, line.FontStyle, line.FontColor);
  switch (line.Align) {
    case paCenter: TextOutCenterInch(text, line.Y); break;
    case paRight: TextOutRightInch(text, line.Y); break;
    // Any alignment other than paCenter or paRight starts at the left margin.
    default: TextOutInch(text, XToInch(LeftMargin), line.Y); break;
  }
}

void TvlkPrintObject::PrintLines(const std::array<TvlkPrintLine, kHeaderLines>& lines) {
  const Font saved = surface_.CurrentFont();
  for (const TvlkPrintLine& line : lines) {
    if (!line.Text.isEmpty()) PrintLine(line, line.Text);
    // The font is restored and the metrics reread after every slot, empty ones too, so a line's
    // font reaches neither the next line nor the body text.
    surface_.SetFont(saved);
    ComputePageMetrics();
  }
}

void TvlkPrintObject::PrintRule(const TvlkPrintRule& rule, bool atBottom) {
  if (!rule.LineOn) return;
  const double y = atBottom ? rule.Bottom : rule.Top;
  LineInch(rule.PenWidth, rule.LineStyle, rule.Left, y, rule.Right, y, clBlack);
}

void TvlkPrintObject::FinishPage() {
  // WordWrap is off for headers, footers and the page number, so each prints as one line.
  // AutoNewPage goes off only from the footers on. Both are restored at the end.
  const bool wordWrap = WordWrap;
  const bool autoNewPage = AutoNewPage;
  WordWrap = false;
  PrintLines(headers_);
  PrintRule(headerRule_, true);
  AutoNewPage = false;
  PrintLines(footers_);
  PrintRule(footerRule_, false);
  if (!pageNumber_.Text.isEmpty()) {
    const Font saved = surface_.CurrentFont();
    // The number shown is the surface's page number (1 on the first page) plus PageNumberOffset.
    PrintLine(pageNumber_, PageNumberText(pageNumber_.Text, surface_.PageNumber() + PageNumberOffset));
    surface_.SetFont(saved);
    ComputePageMetrics();
  }
  WordWrap = wordWrap;
  AutoNewPage = autoNewPage;
}

}  // namespace quelvor
