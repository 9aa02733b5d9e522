/*
 * Checks the printer metrics helpers and TvlkPrintObject. FakePrinters supplies the names,
 * default, page sizes and colour flags the helpers choose from, and throws for a printer it has no
 * page for. The print object draws onto a TvlkRecordingPageSurface, which keeps each text, line
 * and rectangle with its page and rectangle, so tests find a text and compare its place in pixels.
 * Each print test starts a document on the fallback page at 300 dpi with the recording surface's
 * 10 pt font, and MMToPixels turns millimetres into the pixels expected.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "controls/vlkPrnInfo.h"
#include "controls/vlkPrnObj.h"
#include "controls/vlkRecordingPageSurface.h"

namespace quelvor {
namespace {

// ---- printer metrics

class FakePrinters final : public TvlkPrinterList {
 public:
  std::vector<std::string> names;
  std::string defaultName;
  std::map<std::string, TPrinterPageInfo> pages;
  std::map<std::string, bool> colour;

  std::vector<std::string> PrinterNames() const override { return names; }
  std::string DefaultPrinterName() const override { return defaultName; }
  TPrinterPageInfo PageInfo(const std::string& name) const override {
    const auto found = pages.find(name);
    // Unknown names throw, which GetPrinterPageInfo must turn into the fallback page.
    if (found == pages.end()) throw std::runtime_error("cannot select " + name);
    return found->second;
  }
  // A printer missing from colour prints in black only; at() is reached only after count() found
  // it.
  bool PrintsInColor(const std::string& name) const override { return colour.count(name) > 0 && colour.at(name); }
};

TEST(PrinterPageInfo, FallbackPageInMillimetres) {
  const TPrinterPageInfoMM mm = GetPrinterPageInfoMM(DefaultPrinterPageInfo);
  // 2481 px at 11.811 px a millimetre (300 dpi / 25.4) gives 210.06 mm; 3507 px gives 296.93 mm.
  EXPECT_NEAR(mm.PhysicalWidth, 210.06, 0.005);
  EXPECT_NEAR(mm.PhysicalHeight, 296.93, 0.005);
  // 2358 is 2481 less the 65 px left strip and the 58 px right one.
  EXPECT_NEAR(mm.PrintableWidth, 2358 / 11.811, 1e-3);
  EXPECT_NEAR(mm.OffsetX, 65 / 11.811, 1e-4);
  EXPECT_NEAR(mm.RightMargin, 58 / 11.811, 1e-4);
  EXPECT_NEAR(mm.BottomMargin, 50 / 11.811, 1e-4);
  EXPECT_FLOAT_EQ(mm.PixelsPerMMY, 11.811F);
  const TPrinterPageInfo& page = DefaultPrinterPageInfo;
  // The right and bottom strips are whatever the printable area and its offset leave of the paper.
  EXPECT_EQ(page.PhysicalWidth - page.PrintableWidth - page.OffsetX, page.RightMargin);
  EXPECT_EQ(page.PhysicalHeight - page.PrintableHeight - page.OffsetY, page.BottomMargin);
}

TEST(PrinterPageInfo, ChoosesSelectedThenDefaultThenFirstPrinter) {
  FakePrinters printers;
  // With no printer at all, the fallback page and no colour.
  EXPECT_EQ(GetPrinterPageInfo(printers, "any"), DefaultPrinterPageInfo) << "no printer installed";
  EXPECT_FALSE(IsColorPrinter(printers, "any"));

  TPrinterPageInfo letter;
  letter.PhysicalWidth = 2550;
  TPrinterPageInfo office;
  office.PhysicalWidth = 1240;
  printers.names = {"letter", "office", "broken"};
  printers.pages = {{"letter", letter}, {"office", office}};
  printers.colour = {{"office", true}};
  struct Case {
    std::string defaultName, selected, chosen;
  };
  // The selected printer wins when it is listed; otherwise the default if listed; otherwise the
  // first listed.
  for (const Case& c : {Case{"office", "letter", "letter"}, Case{"office", "", "office"},
                        Case{"office", "gone", "office"}, Case{"", "", "letter"}, Case{"gone", "", "letter"}}) {
    printers.defaultName = c.defaultName;
    EXPECT_EQ(ChosenPrinter(printers, c.selected), c.chosen) << c.defaultName << "/" << c.selected;
    EXPECT_EQ(GetPrinterPageInfo(printers, c.selected), printers.pages.at(c.chosen));
    EXPECT_EQ(IsColorPrinter(printers, c.selected), c.chosen == "office");
  }
  // broken is chosen by name but its page can't be read, so the fallback page comes back.
  EXPECT_EQ(GetPrinterPageInfo(printers, "broken"), DefaultPrinterPageInfo) << "an error while selecting";
}

TEST(PrinterPageInfo, PaperSizeOnAnotherCanvas) {
  // At 96 dpi, 2481 × 96 / 300 = 793.9 rounds to 794, 3507 gives 1122 and the scale is 300 / 96 =
  // 3.125; at 150 dpi vertically, 3507 / 2 = 1753.5 rounds to 1754 and the scale is 2.
  EXPECT_EQ(GetPaperSizeOnCanvas(DefaultPrinterPageInfo, 96, 96), (TPaperSizeOnCanvas{794, 1122, 3.125}));
  EXPECT_EQ(GetPaperSizeOnCanvas(DefaultPrinterPageInfo, 300, 150), (TPaperSizeOnCanvas{2481, 1754, 2.0}));
  // A zero resolution on either side gives an empty size.
  EXPECT_EQ(GetPaperSizeOnCanvas(DefaultPrinterPageInfo, 0, 96), TPaperSizeOnCanvas{});
  TPrinterPageInfo noResolution;
  noResolution.DpiY = 0;
  EXPECT_EQ(GetPaperSizeOnCanvas(noResolution, 96, 96), TPaperSizeOnCanvas{});
}

// ---- print object on the fall-back page (300 dpi; strips 65, 58, 50, 50 px).
// The recording surface's 10 pt font: 20 px a character, 50 px a line.

constexpr int kLine = 50;

// Truncates to whole pixels; the 1e-6 keeps a product just under an integer from dropping a pixel.
// For 25 mm: 295.27 px, so 295.
int MMToPixels(double mm) { return static_cast<int>(std::trunc(mm / 25.4 * 300 + 1e-6)); }

class PrintObjectTest : public ::testing::Test {
 protected:
  // Every test starts inside a document on page 1 with 20 px characters and 50 px lines.
  PrintObjectTest() : job(surface) {
    job.BeginDoc();
    job.SetFont("Arial", 10, {}, 0);
  }
  // Throws when the text was not printed, so a missing text fails the test with its name instead
  // of a null dereference.
  const TRecordedPageOp& Text(const QString& text) {
    const TRecordedPageOp* op = surface.FindText(text);
    if (op == nullptr) throw std::runtime_error("not printed: " + text.toStdString());
    return *op;
  }
  TvlkRecordingPageSurface surface;
  TvlkPrintObject job;
};

TEST_F(PrintObjectTest, MarginsNeverInsideTheUnprintableStrips) {
  EXPECT_EQ(job.LeftMargin, 65) << "a new job's margins are the strips";
  // Zero margins are raised to the strips: 50, 50, 65, 58.
  job.SetMarginsMM(0, 0, 0, 0);
  EXPECT_EQ((std::array{job.TopMargin, job.BottomMargin, job.LeftMargin, job.RightMargin}),
            (std::array{50, 50, 65, 58}));
  job.SetMarginsMM(15, 15, 25, 15);
  EXPECT_EQ((std::array{job.TopMargin, job.BottomMargin, job.LeftMargin, job.RightMargin}),
            (std::array{MMToPixels(15), MMToPixels(15), MMToPixels(25), MMToPixels(15)}));
  // Left and right together, 250 mm, exceed the 210 mm paper, so both fall back to the strips
  // while the top keeps 10 mm, 118 px.
  job.SetMarginsMM(10, 10, 150, 100);
  EXPECT_EQ(job.LeftMargin, 65) << "left and right together wider than the paper";
  EXPECT_EQ(job.RightMargin, 58);
  EXPECT_EQ(job.TopMargin, MMToPixels(10));
  job.SetMarginsMM(2, 2, 2, 2);
  EXPECT_EQ(job.LeftMargin, 65) << "2 mm is narrower than the strip";
}

TEST_F(PrintObjectTest, LineCodesAndTheTextArea) {
  // The text area runs from 30 mm to 270 mm; kNextLine on an empty page puts the first line at its
  // top, 354 px from the paper edge, 304 on the canvas.
  job.SetTextAreaMM(30, 270);
  job.TextOutMM("first", -1, kNextLine);
  const TRecordedPageOp first = Text("first");
  EXPECT_EQ(first.rect.Top, MMToPixels(30) - 50) << "top of the first line at 30 mm (canvas origin: strips)";
  EXPECT_EQ(first.rect.Left, 0) << "negative x: the left margin";

  // Column 2 starts at 100 mm, 1181 px, so 1116 on the canvas.
  job.SetColumnMM(2, 100, 40);
  job.ColumnTextMM(2, "same line", kCurrentLine);
  job.ColumnTextMM(2, "next line", kNextLine);
  EXPECT_EQ(Text("same line").rect.Top, first.rect.Top);
  EXPECT_EQ(Text("same line").rect.Left, MMToPixels(100) - 65);
  EXPECT_EQ(Text("next line").rect.Top, first.rect.Top + kLine);

  job.TextOutMM("absolute", 50, 100);
  EXPECT_EQ(Text("absolute").rect.Top, MMToPixels(100) - 50);
  // CurrentY is in inches: 100 mm is 3.937.
  EXPECT_NEAR(job.CurrentY, 100 / 25.4, 1e-12) << "an absolute y becomes the current line";
}

TEST_F(PrintObjectTest, NextLineBelowTheTextAreaStartsAPage) {
  std::vector<int> counts;  // PageCount seen by the callback: it moves on afterwards
  job.PageCallback = [&counts](TvlkPrintObject& object) { counts.push_back(object.PageCount); };
  // 8 mm is 94 px, room for two 50 px lines, so the third must start page 2.
  job.SetTextAreaMM(30, 38);  // room for two 4.2 mm lines
  for (const char* text : {"a", "b", "c"}) job.TextOutMM(text, -1, kNextLine);
  EXPECT_EQ(Text("a").page, 1);
  EXPECT_EQ(Text("b").page, 1);
  EXPECT_EQ(Text("c").page, 2);
  EXPECT_EQ(Text("c").rect.Top, Text("a").rect.Top) << "a full page continues at the top of the next";
  // The callback ran once, before PageCount moved to 2.
  EXPECT_EQ(counts, std::vector<int>{1});
  EXPECT_EQ(job.PageCount, 2);

  job.AutoNewPage = false;
  for (const char* text : {"d", "e", "f"}) job.TextOutMM(text, -1, kNextLine);
  EXPECT_EQ(Text("f").page, 2) << "AutoNewPage off: no page break on y = -1";
  job.NextLine();
  EXPECT_EQ(surface.Pages(), 3) << "NextLine always breaks";
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

TEST_F(PrintObjectTest, LongTextWrapsOnlyWhenAsked) {
  const QString text(150, QLatin1Char('x'));  // 3000 px, wider than the page
  job.SetTextAreaMM(30, 270);
  job.TextOutMM(text, -1, kNextLine);
  ASSERT_EQ(surface.Texts().size(), 1U) << "without WordWrap the text runs past the margin";

  job.WordWrap = true;
  job.TextOutMM(text, -1, kNextLine);
  const std::vector<TRecordedPageOp> texts = surface.Texts();
  ASSERT_EQ(texts.size(), 3U) << "117 and 33 characters";
  QString joined;
  // 2481 - 58 - 65 - 20 = 2338 px is 116.9 characters of 20 px, hence pieces of 117 characters.
  const int room = 2481 - 58 - 65 - 20;  // right of the left margin, less a "W"
  for (std::size_t i = 1; i < texts.size(); ++i) {
    joined += texts[i].text;
    EXPECT_EQ(texts[i].rect.Top, texts[1].rect.Top + static_cast<int>(i - 1) * kLine);
    EXPECT_LE(texts[i].rect.Right - texts[i].rect.Left, room + 20) << "a piece passes room by one character at most";
  }
  EXPECT_EQ(joined, text);
}

TEST_F(PrintObjectTest, WrappedTextEndsAndBreaksPages) {
  job.WordWrap = true;
  // 3 mm is less than one 50 px line, so each piece fills a page.
  job.SetTextAreaMM(30, 33);  // one line a page
  const QString text(300, QLatin1Char('y'));  // 117 + 117 + 66 characters
  job.TextOutMM(text, -1, kNextLine);
  EXPECT_EQ(surface.Pages(), 3) << "pieces that leave the text area go on on new pages";
  QString joined;
  for (const TRecordedPageOp& op : surface.Texts()) {
    joined += op.text;
    EXPECT_EQ(op.rect.Top, MMToPixels(30) - 50) << op.page;
  }
  EXPECT_EQ(joined, text);

  // No room at all right of x: one character a line, and the text ends.
  job.SetTextAreaMM(30, 270);
  // 209 mm is 2468 px, past the right margin at 2423, so no piece holds more than one character.
  job.TextOutMM("abc", 209, kNextLine);
  ASSERT_NE(surface.FindText("c"), nullptr);
  EXPECT_EQ(Text("c").rect.Top - Text("a").rect.Top, 2 * kLine);
}

TEST_F(PrintObjectTest, HeadersFootersAndPageNumberOnEveryPage) {
  job.PageNumberOffset = 4;
  job.SetHeaderMM(1, "Header", 10, paLeft, "Arial", 8, {true, false, false, false}, 0);
  job.SetHeaderMM(2, "", 20, paLeft, "Arial", 8, {}, 0);
  job.SetHeaderMM(6, "ignored", 20, paLeft, "Arial", 8, {}, 0);
  job.SetFooterMM(1, "Centred", 280, paCenter, "Arial", 8, {}, 0);
  job.SetPageNumberMM("Page %d of %s", paRight, 285, "Arial", 12, {}, 0);
  // The header frame's bottom edge at 14 mm is drawn as a rule on each page.
  job.SetHeaderFrameMM(25, 12, 195, 14, 0, true, PenStyle::Solid);
  job.NewPage();
  job.EndDoc();

  const std::vector<TRecordedPageOp> texts = surface.Texts();
  ASSERT_EQ(texts.size(), 6U) << "three lines on each of two pages; empty and out-of-range lines print nothing";
  const TRecordedPageOp& header = texts[0];
  EXPECT_EQ(header.text, "Header");
  EXPECT_EQ(header.font.size, 8);
  EXPECT_TRUE(header.font.styles.bold);
  EXPECT_EQ(header.rect.Top, MMToPixels(10) - 50);
  EXPECT_EQ(header.rect.Left, 0) << "left margin";
  // Seven characters at 16 px each in the 8 pt font.
  const int centredWidth = 7 * 16;
  // Centred between the left margin 65 and the right 2423: 1244 - 56 = 1188.
  EXPECT_EQ(texts[1].rect.Left + 65, (65 + 2481 - 58) / 2 - centredWidth / 2);
  EXPECT_EQ(texts[2].text, "Page 5 of %s") << "offset 4 on the first page; only %d is filled";
  EXPECT_EQ(texts[2].rect.Right + 65, 2481 - 58) << "right-aligned at the right margin";
  EXPECT_EQ(texts[5].text, "Page 6 of %s");
  EXPECT_EQ(texts[5].page, 2);
  EXPECT_EQ(surface.CurrentFont().size, 10) << "the caller's font comes back";
  EXPECT_FALSE(surface.CurrentFont().styles.bold);

  int rules = 0;
  for (const TRecordedPageOp& op : surface.Ops())
    if (op.kind == TRecordedPageOp::Kind::Line) {
      ++rules;
      EXPECT_EQ(op.rect.Top, MMToPixels(14) - 50) << "along the header rectangle's bottom edge";
      EXPECT_EQ(op.rect.Top, op.rect.Bottom);
      EXPECT_EQ(op.rect.Left, MMToPixels(25) - 65);
    }
  // One rule for each of the two pages.
  EXPECT_EQ(rules, 2);
}

TEST_F(PrintObjectTest, ColumnTextsAlignInTheirColumns) {
  job.SetTextAreaMM(30, 270);
  job.GoToTop();
  job.SetColumnMM(1, 25, 50);
  job.SetColumnMM(2, 75, 50);
  // The 1 mm inset, 11 px, moves text in from a column's edges in the inset and right-aligned
  // calls.
  job.SetCellInsetMM(1);
  job.ColumnTextInsetMM(1, "inset", kCurrentLine);
  job.ColumnTextRightMM(1, "right", kCurrentLine);
  job.ColumnTextCenterMM(2, "mid", kCurrentLine);
  job.ColumnsTextCenterMM(1, 2, "both", kCurrentLine);
  job.SetColumnMM(41, 150, 20);
  job.ColumnTextMM(41, "col41", kCurrentLine);
  job.ColumnTextMM(0, "none", kCurrentLine);
  job.ColumnTextMM(42, "none", kCurrentLine);

  const int inset = MMToPixels(1);
  EXPECT_EQ(Text("inset").rect.Left, MMToPixels(26) - 65);
  EXPECT_NEAR(Text("right").rect.Right, MMToPixels(75) - inset - 65, 1) << "ends at start + width less the inset";
  // "mid" is 60 px wide, centred in column 2's 50 mm: 885 + 295 - 30 = 1150, then less the 65 px
  // strip.
  EXPECT_EQ(Text("mid").rect.Left, MMToPixels(75) + MMToPixels(50) / 2 - 30 - 65);
  // Spans columns 1 and 2 as two 50 mm widths from column 1's start; "both" is 80 px, so 40 off
  // the centre.
  EXPECT_EQ(Text("both").rect.Left, MMToPixels(25) + 2 * MMToPixels(50) / 2 - 40 - 65);
  EXPECT_EQ(Text("col41").rect.Left, MMToPixels(150) - 65) << "columns beyond 40 are kept";
  // Column 0 and the never-set column 42 print nothing.
  EXPECT_EQ(surface.FindText("none"), nullptr);
  EXPECT_EQ(job.MaxColumn, 41);
  job.ClearColumns();
  EXPECT_EQ(job.MaxColumn, 0);
  EXPECT_DOUBLE_EQ(job.GetColumnWidthMM(2), 50) << "clearing keeps starts and widths";
}

TEST_F(PrintObjectTest, CellsAreFilledAndFramedOnTheCurrentLine) {
  job.SetTextAreaMM(30, 270);
  job.GoToTop();
  job.SetColumnMM(1, 25, 50);
  job.SetColumnMM(2, 75, 50);
  // Columns 1 to 2 are filled as one rectangle from 25 mm to 125 mm, one line tall, with a clear
  // pen.
  job.FillCells(1, 2, PenStyle::Clear, 0, BrushStyle::Solid, 0x00FFFF);
  // Frames only column 2 with a grey pen and no fill.
  job.FrameCell(2, PenStyle::Solid, 0xC0C0C0);
  std::vector<TRecordedPageOp> boxes;
  for (const TRecordedPageOp& op : surface.Ops())
    if (op.kind == TRecordedPageOp::Kind::Rectangle) boxes.push_back(op);
  ASSERT_EQ(boxes.size(), 2U);
  const int top = MMToPixels(30) - 50;
  EXPECT_EQ(boxes[0].rect, (TPageRect{MMToPixels(25) - 65, top, MMToPixels(125) - 65, top + kLine}));
  EXPECT_EQ(boxes[0].brush, (Brush{BrushStyle::Solid, 0x00FFFF}));
  EXPECT_EQ(boxes[0].pen.width, 1);
  EXPECT_EQ(boxes[1].rect.Left, MMToPixels(75) - 65);
  EXPECT_EQ(boxes[1].brush.style, BrushStyle::Clear);
  EXPECT_EQ(boxes[1].pen.color, 0xC0C0C0);
}

TEST(PrintObject, BeginDocResetsTheJobButKeepsColumnsAndOffset) {
  TvlkRecordingPageSurface surface;
  TvlkPrintObject job(surface);
  // Not printing until BeginDoc.
  EXPECT_FALSE(job.Printing);
  job.PageNumberOffset = 3;
  job.BeginDoc();
  EXPECT_TRUE(job.Printing);
  job.SetColumnMM(3, 10, 20);
  job.SetHeaderMM(1, "Header", 10, paLeft, "Arial", 8, {}, 0);
  job.WordWrap = true;
  job.NewPage();
  job.EndDoc();
  EXPECT_FALSE(job.Printing);
  // A second document starts on page 1 without columns in use, word wrap or headers, yet keeps
  // column widths and the page number offset.
  job.BeginDoc();
  EXPECT_EQ(job.PageCount, 1);
  EXPECT_EQ(job.MaxColumn, 0);
  EXPECT_FALSE(job.WordWrap);
  EXPECT_TRUE(job.Header(1).Text.isEmpty());
  EXPECT_DOUBLE_EQ(job.GetColumnWidthMM(3), 20);
  EXPECT_EQ(job.PageNumberOffset, 3);
  // BeginDoc inside a running document throws.
  EXPECT_THROW(job.BeginDoc(), std::logic_error);
}

}  // namespace
}  // namespace quelvor
