// The plot surface's output: image files read back by outside readers,
// the clipboard bitmap, the save dialog's type choice, the print pass with a
// recording printer (frame, restored state, failures) and a real PDF print.

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "InkBox.h"
#include "plot/CvlkPlotSurface.h"
#include "plot/vlkPlotOutput.h"
#include "plot/vlkPlotOutputQt.h"
#include "plot/vlkQPainterCanvas.h"
#include "plot/vlkRecordingCanvas.h"
#include "tests/core/ScratchFolder.h"
#include "tests/plot/qt/CommandOutput.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

constexpr ColorValue kRed = 0x0000FF;

class RecordedMessages : public TvlkPlotMessages {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// A printer that records the pass: 10 pixels per millimetre, a page of
// 200 x 280 mm with the unprintable borders given.
class RecordingPrinter : public TvlkPrinterPageMetrics, public TvlkPrintJob {
 public:
  explicit RecordingPrinter(int leftOffsetPixels = 42) {
    info.PixelsPerMMX = info.PixelsPerMMY = 10;
    info.DpiX = info.DpiY = 254;
    info.PhysicalWidth = 2000;
    info.PhysicalHeight = 2800;
    info.OffsetX = leftOffsetPixels;
    info.RightMargin = info.OffsetY = info.BottomMargin = 40;
    info.PrintableWidth = 2000 - leftOffsetPixels - 40;
    info.PrintableHeight = 2800 - 80;
  }
  // Turned as a real printer's page is.
  TPrinterPageInfo GetPrinterPageInfo() const override {
    return TurnedPageInfo(info, orientation == TPrinterOrientation::poLandscape);
  }
  bool HasPrinter() const override { return present; }
  TPrinterOrientation PageOrientation() const override { return orientation; }
  void SetPageOrientation(TPrinterOrientation o) override {
    orientation = o;
    orientations.push_back(o);
  }
  TvlkCanvas& BeginDoc() override {
    if (failBegin) throw std::runtime_error("paper jam");
    ++begun;
    return canvas;
  }
  void EndDoc() override {
    if (failEnd) throw std::runtime_error("out of toner");
    ++ended;
  }
  void AbortDoc() override { ++aborted; }
  TPixelsPerMM ScreenPixelsPerMM() const override { return {4, 4}; }

  TPrinterPageInfo info;
  TPrinterOrientation orientation = TPrinterOrientation::poPortrait;
  std::vector<TPrinterOrientation> orientations;  // as set, in order
  TvlkRecordingCanvas canvas{TPixelsPerMM{10, 10}};
  bool present = true;
  bool failBegin = false;
  bool failEnd = false;
  int begun = 0, ended = 0, aborted = 0;
};

// A plot of 600 x 400 screen pixels at 4 pixels per millimetre, axes 0..10,
// a red curve along y = 2.
class PlotOutputTest : public ::testing::Test {
 protected:
  explicit PlotOutputTest(const TvlkPrinterPageMetrics* printer = nullptr)
      : screen_(600, 400, QImage::Format_RGB32), painter_(&Prepared(screen_)), canvas_(painter_),
        surface_(canvas_, printer, &messages_) {
    surface_.Resize(600, 400);
    for (TvlkLogLinAxis* axis : {&surface_.XAxis(), &surface_.YAxis()}) {
      axis->cMin.Value = 0;
      axis->cMax.Value = 10;
      axis->MajorTickSpace.Value = 2;
      axis->MinorTickPrMajor.IntValue = 1;
    }
    TvlkCurve curve(&surface_);
    curve.AddCoordinate({0, 2});
    curve.AddCoordinate({10, 2});
    curve.SetColor(kRed);
    surface_.GetCurves().AddCurve(&surface_, curve);
    surface_.OnRepaint = [this] { ++repaints_; };
  }

  static QImage& Prepared(QImage& image) {
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(4000);
    image.fill(Qt::white);
    return image;
  }

  void Draw() { surface_.DrawPlot(canvas_); }

  // What the screen layout looks like, to compare after an output pass.
  struct Layout {
    TPlotArea area;
    TPixelsPerMM pixelsPerMM;
    TTextExtent plotSize;
    bool pageMode;
    double scale;
    bool printing;
    bool operator==(const Layout& o) const {
      return area.PlotLeft == o.area.PlotLeft && area.PlotRight == o.area.PlotRight &&
             area.PlotTop == o.area.PlotTop && area.PlotBottom == o.area.PlotBottom &&
             pixelsPerMM.X == o.pixelsPerMM.X && pixelsPerMM.Y == o.pixelsPerMM.Y && plotSize == o.plotSize &&
             pageMode == o.pageMode && scale == o.scale && printing == o.printing;
    }
  };
  friend std::ostream& operator<<(std::ostream& out, const Layout& l) {
    return out << "area " << l.area.PlotLeft << "," << l.area.PlotTop << "-" << l.area.PlotRight << ","
               << l.area.PlotBottom << " ppmm " << l.pixelsPerMM.X << " size " << l.plotSize.Width << "x"
               << l.plotSize.Height << " page " << l.pageMode << " scale " << l.scale << " printing " << l.printing;
  }
  Layout Current() {
    return {surface_.PlotArea(), surface_.GetPixelsPerMM(), surface_.GetPlotSize(), surface_.GetPageMode(),
            surface_.GetScaleFactor(), surface_.Printing()};
  }

  QImage screen_;
  QPainter painter_;
  TvlkQPainterCanvas canvas_;
  RecordedMessages messages_;
  TvlkPlotSurface surface_;
  int repaints_ = 0;
};

const TImageOptionsAsk kKeepOptions = [](TImageKind, TvlkImageExportOptions&) {};

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; }
bool IsWhite(QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240; }

TEST_F(PlotOutputTest, EveryImageTypeReadsBackWithTheCurveWhereItBelongs) {
  Draw();
  const Layout before = Current();
  const TPoint curve = surface_.DataToPixel(5, 2);
  ScratchFolder folder;
  for (const char* ext : {"bmp", "gif", "png", "jpg", "JPEG"}) {
    SCOPED_TRACE(ext);
    const std::string path = folder.File(std::string("plot.") + ext);
    ASSERT_TRUE(SavePlotToFile(surface_, path, ext, kKeepOptions));
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(600, 400));
    // JPEG smears a line of one pixel: there it needs only to be reddish.
    const bool jpeg = ImageKindOf(ext) == TImageKind::Jpeg;
    const QRgb pixel = image.pixel(curve.X, curve.Y);
    EXPECT_TRUE(jpeg ? qRed(pixel) > qGreen(pixel) + 60 : IsRed(pixel)) << std::hex << pixel;
    EXPECT_TRUE(IsWhite(image.pixel(curve.X, curve.Y - 10)));
  }
  if (std::system("identify -version > /dev/null 2>&1") == 0) {
    const std::string path = folder.File("plot.pcx");
    ASSERT_TRUE(SavePlotToFile(surface_, path, "pcx", kKeepOptions));
    EXPECT_EQ(CommandOutput("identify -format '%w %h %[hex:p{" + std::to_string(curve.X) + "," +
                            std::to_string(curve.Y) + "}]' '" + path + "'"),
              "600 400 FF0000");
  }
  for (const char* ext : {"wmf", "emf"}) {
    const std::string path = folder.File(std::string("plot.") + ext);
    ASSERT_TRUE(SavePlotToFile(surface_, path, ext, kKeepOptions));
    EXPECT_NE(CommandOutput("file -b '" + path + "'").find("etafile"), std::string::npos);
  }
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_EQ(Current(), before);  // every pass hands the screen layout back
  EXPECT_GE(repaints_, 8);
}

TEST_F(PlotOutputTest, ChosenDepthAndOptionsAreKeptInTheSurface) {
  Draw();
  int asked = 0;
  TImageKind kindAsked = TImageKind::Plain;
  const TImageOptionsAsk ask = [&](TImageKind kind, TvlkImageExportOptions& options) {
    ++asked;
    kindAsked = kind;
    EXPECT_EQ(options.ImageColorDepth, imagedepth::Automatic);  // the surface's start values
    EXPECT_EQ(options.JpegQuality, 90);
    options.ImageColorDepth = imagedepth::Colors256;
    options.PngInterlaced = true;
  };
  ScratchFolder folder;
  ASSERT_TRUE(SavePlotToFile(surface_, folder.File("plot.png"), "png", ask));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(kindAsked, TImageKind::Png);
  EXPECT_EQ(surface_.ImageColorDepth, imagedepth::Colors256);
  EXPECT_TRUE(surface_.PngInterlaced);
  const std::string png = ReadAll(folder.File("plot.png"));
  EXPECT_EQ(png[25], 3);  // IHDR colour type: palette
  EXPECT_EQ(png[28], 1);  // Adam7

  ASSERT_TRUE(SavePlotToFile(surface_, folder.File("plot.emf"), "emf", ask));
  EXPECT_EQ(asked, 1);  // metafiles ask nothing
}

TEST_F(PlotOutputTest, UnknownTypeIsReportedAndWritesNothing) {
  Draw();
  ScratchFolder folder;
  EXPECT_FALSE(SavePlotToFile(surface_, folder.File("plot.tif"), "tif", kKeepOptions));
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].find("tif"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  // A folder that does not exist: reported, nothing left behind.
  EXPECT_FALSE(SavePlotToFile(surface_, folder.File("gone/plot.png"), "png", kKeepOptions));
  EXPECT_EQ(messages_.shown.size(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// The filter entry gives the type of a name typed without an image type's
// extension; a name typed with one ("visc.png") is written as that type,
// whatever entry the filter showed: a PNG named .png, never a bitmap.
TEST_F(PlotOutputTest, SaveDialogTypeFollowsTheTypedExtensionElseTheFilterEntry) {
  Draw();
  ScratchFolder folder;
  const struct {
    const char* typed;
    std::size_t entry;  // 0 bitmap, 5 GIF, 7 PNG
    const char* magic;
    const char* last;
  } cases[] = {
      {"visc.png", 0, "\x89PNG", "png"},  {"visc.PNG", 0, "\x89PNG", "png"}, {"visc.bmp", 7, "BM", "bmp"},
      {"visc.gif", 7, "GIF8", "gif"},      {"visc.jpeg", 0, "\xFF\xD8", "jpeg"}, {"visc", 0, "BM", "bmp"},
      {"visc.data", 5, "GIF8", "gif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    surface_.LastImageExt = "png";
    std::size_t offered = 99;
    std::string defaultExt;
    const TSavePictureAsk choose = [&](const std::vector<std::string>& filter, std::size_t selected,
                                       const std::string& ext) {
      offered = selected;
      defaultExt = ext;
      EXPECT_EQ(filter.size(), 8u);
      return std::optional<TSavePictureChoice>({folder.File(c.typed), c.entry});
    };
    ASSERT_TRUE(SavePlotPicture(surface_, choose, kKeepOptions));
    EXPECT_EQ(offered, 7u);  // png is the last entry
    EXPECT_EQ(defaultExt, "png");
    const std::string magic = c.magic;
    EXPECT_EQ(ReadAll(folder.File(c.typed)).substr(0, magic.size()), magic);
    EXPECT_EQ(surface_.LastImageExt, c.last);
  }

  const TSavePictureAsk cancel = [](const auto&, std::size_t, const std::string&) {
    return std::optional<TSavePictureChoice>();
  };
  EXPECT_FALSE(SavePlotPicture(surface_, cancel, kKeepOptions));
  EXPECT_EQ(surface_.LastImageExt, "gif") << "the last type saved";
}

TEST_F(PlotOutputTest, ClipboardGetsTheDrawnPlotOnlyOnceDrawnAndWithCurves) {
  int copies = 0;
  QImage copied;
  const auto clipboard = [&](const QImage& image) {
    ++copies;
    copied = image;
  };
  CopyPlotToClipboard(surface_, clipboard);  // not drawn yet
  EXPECT_EQ(copies, 0);
  EXPECT_EQ(messages_.shown, std::vector<std::string>{"No curves on plot"});

  Draw();
  CopyPlotToClipboard(surface_, clipboard);
  ASSERT_EQ(copies, 1);
  EXPECT_EQ(copied.size(), QSize(600, 400));
  const TPoint curve = surface_.DataToPixel(5, 2);
  EXPECT_TRUE(IsRed(copied.pixel(curve.X, curve.Y)));

  surface_.GetCurves().Clear();
  CopyPlotToClipboard(surface_, clipboard);  // drawn, but without curves: silent
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(messages_.shown.size(), 1u);
}

class PrintTest : public PlotOutputTest {
 protected:
  PrintTest() : PlotOutputTest(&printer_) {}
  // Constructed before the base that keeps a pointer to it.
  static RecordingPrinter printer_;
};
RecordingPrinter PrintTest::printer_;

// The frame's four sides as the recording printer saw them.
std::vector<TPoint> FrameCorners(const TvlkRecordingCanvas& canvas) {
  std::vector<TPoint> corners;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOp::Kind::Line))
    if (op.pen.color == plotcolor::Black && corners.size() < 4) corners.push_back(op.points[0]);
  return corners;
}

TEST_F(PrintTest, FrameLiesInsideTheUnprintableBorderAndStateComesBack) {
  printer_ = RecordingPrinter(42);  // 4.2 mm unprintable on the left
  surface_.PrintSettings().XLeft.IntValue = 10;
  Draw();
  const Layout before = Current();
  ASSERT_TRUE(PrintPlot(surface_, printer_));
  EXPECT_EQ(printer_.begun, 1);
  EXPECT_EQ(printer_.ended, 1);
  const std::vector<TPoint> corners = FrameCorners(printer_.canvas);
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_EQ(corners[0], (TPoint{58, 60}));  // Round(5.8 * 10), Round((10 - 4) * 10)
  EXPECT_EQ(corners[1], (TPoint{printer_.info.PrintableWidth - 60, 60}));
  // The curve was drawn in printer pixels.
  bool curveOnPaper = false;
  for (const TCanvasOp& op : printer_.canvas.OpsOf(TCanvasOp::Kind::Line))
    curveOnPaper |= op.pen.color == kRed && op.points[1].X - op.points[0].X > 1000;
  EXPECT_TRUE(curveOnPaper);
  EXPECT_EQ(Current(), before);
  EXPECT_TRUE(messages_.shown.empty());

  printer_ = RecordingPrinter(120);  // 12 mm: the frame starts at the printable edge
  ASSERT_TRUE(PrintPlot(surface_, printer_));
  ASSERT_EQ(FrameCorners(printer_.canvas).size(), 4u);
  EXPECT_EQ(FrameCorners(printer_.canvas)[0].X, 0);
}

TEST_F(PrintTest, PageModeKeepsItsZoomAndFailuresRestoreEverything) {
  Draw();
  surface_.SetPageMode(true);
  surface_.SetScaleFactor(1.5);
  Draw();
  const Layout zoomed = Current();
  printer_ = RecordingPrinter();
  ASSERT_TRUE(PrintPlot(surface_, printer_));
  // The page margins are applied again, so the label margins are fitted anew
  // by the next repaint; everything else is as before.
  Layout after = Current();
  after.area = zoomed.area;
  EXPECT_EQ(after, zoomed);

  surface_.SetPageMode(false);
  Draw();
  const Layout plain = Current();
  printer_ = RecordingPrinter();
  printer_.failBegin = true;
  EXPECT_FALSE(PrintPlot(surface_, printer_));
  EXPECT_EQ(Current(), plain);
  printer_ = RecordingPrinter();
  printer_.failEnd = true;
  EXPECT_FALSE(PrintPlot(surface_, printer_));
  EXPECT_EQ(printer_.aborted, 1);
  EXPECT_EQ(Current(), plain);
  EXPECT_EQ(messages_.shown.size(), 2u);

  printer_ = RecordingPrinter();
  printer_.present = false;
  EXPECT_FALSE(PrintPlot(surface_, printer_));
  EXPECT_EQ(messages_.shown.back(), "There are no printers on this computer!");
  EXPECT_EQ(printer_.begun, 0);
}

// The job prints in the plot's orientation, on the page turned so, and the
// printer gets its own orientation back afterwards.
TEST_F(PrintTest, TheOrientationOfThePrintSettingsGoesToThePrinter) {
  printer_ = RecordingPrinter(42);
  surface_.PrintSettings().PaperOrientation.SetValue(TPrinterOrientation::poLandscape);
  Draw();
  ASSERT_TRUE(PrintPlot(surface_, printer_));
  EXPECT_EQ(printer_.orientations,
            (std::vector<TPrinterOrientation>{TPrinterOrientation::poLandscape, TPrinterOrientation::poPortrait}));
  const std::vector<TPoint> corners = FrameCorners(printer_.canvas);
  ASSERT_EQ(corners.size(), 4u);
  // Printable 2720 x 1918; the portrait's 4.2 mm left strip is now at the bottom.
  EXPECT_EQ(corners[2], (TPoint{2720 - 60, 1918 - 58}));
}

// Printed from page mode at any zoom, a curve is as wide as its width plus
// AddWidth on paper and keeps its own width however often it is printed.
TEST_F(PrintTest, LineWidthsStayTheSameAfterEveryPrint) {
  struct Case {
    double zoom;
    int width, addWidth;
  };
  for (const Case c : {Case{1, 1, 3}, Case{0.5, 1, 3}, Case{2, 2, 3}, Case{0.38, 2, 3}, Case{1.5, 3, 0}}) {
    SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " width " << c.width << " add " << c.addWidth);
    TvlkCurve& curve = *surface_.GetCurves().GetCurve(1);
    curve.LineStyle.Width.IntValue = c.width;
    surface_.PrintSettings().AddWidth.IntValue = c.addWidth;
    Draw();
    surface_.SetPageMode(true);
    surface_.SetScaleFactor(c.zoom);
    Draw();
    for (int print = 1; print <= 3; ++print) {
      printer_ = RecordingPrinter();
      ASSERT_TRUE(PrintPlot(surface_, printer_));
      EXPECT_EQ(curve.LineStyle.Width.IntValue, c.width) << "after print " << print;
      EXPECT_EQ(surface_.XAxis().GridStyle.Width.IntValue, 1);
      for (const TCanvasOp& op : printer_.canvas.OpsOf(TCanvasOp::Kind::Line))
        if (op.pen.color == kRed) {
          EXPECT_EQ(op.pen.width, c.width + c.addWidth) << "print " << print;
        }
    }
    surface_.SetPageMode(false);
  }
}

// The data-fit program's print command: the dialog only for a drawn plot on
// a machine with a printer, the print only when the dialog is confirmed.
TEST_F(PrintTest, PrintWithDialogAsksFirst) {
  int asked = 0;
  bool confirm = false;
  const auto ask = [&] {
    ++asked;
    return confirm;
  };
  printer_ = RecordingPrinter();
  EXPECT_FALSE(PrintPlotWithDialog(surface_, printer_, ask));
  EXPECT_EQ(messages_.shown.back(), "No curves on plot");
  Draw();
  printer_.present = false;
  EXPECT_FALSE(PrintPlotWithDialog(surface_, printer_, ask));
  EXPECT_EQ(messages_.shown.back(), "There are no printers on this computer!");
  EXPECT_EQ(asked, 0);
  printer_.present = true;
  EXPECT_FALSE(PrintPlotWithDialog(surface_, printer_, ask));
  EXPECT_EQ(printer_.begun, 0);
  confirm = true;
  EXPECT_TRUE(PrintPlotWithDialog(surface_, printer_, ask));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(printer_.ended, 1);
}

// The plot printed on a PDF printer, read back at 25.4 dpi (a page pixel is
// a millimetre). The surface is laid out for the printer, or for no printer
// at all (the fall-back page) as the plots of the program's windows are.
struct PdfPrintedPlot {
  QImage page;
  std::string info;

  PdfPrintedPlot(QPrinter& printer, bool surfaceKnowsPrinter, int leftMM, int topMM, bool landscape = false) {
    ScratchFolder folder;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.File("plot.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    TvlkQtPrinter qtPrinter(printer);

    QImage screen(600, 400, QImage::Format_RGB32);
    screen.setDotsPerMeterX(4000);
    screen.setDotsPerMeterY(4000);
    QPainter painter(&screen);
    TvlkQPainterCanvas canvas(painter);
    TvlkPlotSurface surface(canvas, surfaceKnowsPrinter ? &qtPrinter : nullptr);
    surface.Resize(600, 400);
    TvlkCurve curve(&surface);
    curve.AddCoordinate({0, 0});
    curve.AddCoordinate({10, 10});
    curve.SetColor(kRed);
    surface.GetCurves().AddCurve(&surface, curve);
    surface.PrintSettings().XLeft.IntValue = leftMM;
    surface.PrintSettings().YTop.IntValue = topMM;
    if (landscape) surface.PrintSettings().PaperOrientation.SetValue(TPrinterOrientation::poLandscape);
    surface.DrawPlot(canvas);
    EXPECT_TRUE(PrintPlot(surface, qtPrinter));
    EXPECT_EQ(surface.Printer(), surfaceKnowsPrinter ? &qtPrinter : nullptr) << "the screen's metrics come back";

    info = CommandOutput("pdfinfo '" + folder.File("plot.pdf") + "'");
    CommandOutput("pdftoppm -r 25.4 -png -singlefile '" + folder.File("plot.pdf") + "' '" + folder.File("page") +
                  "'");
    page = QImage(QString::fromStdString(folder.File("page.png")));
  }
};

TEST(PlotPdfPrint, OnePageWithThePlotWhereThePageSetUpPutsIt) {
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(300);
  const PdfPrintedPlot printed(printer, true, 30, 20);  // the frame 30 mm from the paper's left edge
  EXPECT_NE(printed.info.find("Pages:           1"), std::string::npos);
  ASSERT_FALSE(printed.page.isNull());
  EXPECT_NEAR(printed.page.width(), 210, 1);
  const QRect ink = InkBox(printed.page);
  EXPECT_NEAR(ink.left(), 30, 1);
  EXPECT_NEAR(ink.top(), 20, 1);
  EXPECT_NEAR(ink.right(), 200, 1);  // the right margin of 10 mm
}

// A plot that shows on the fall-back page (300 dpi) fills the sheet of a
// printer of another resolution, not a corner of it, in the plot's own
// orientation whatever the printer was set to.
TEST(PlotPdfPrint, PlotFillsThePrintersSheetWhateverPageItShowsOn) {
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
  QPrinter printer(QPrinter::HighResolution);
  printer.setResolution(1200);
  const PdfPrintedPlot printed(printer, false, 10, 10, true);
  ASSERT_FALSE(printed.page.isNull());
  EXPECT_NEAR(printed.page.width(), 297, 1);
  const QRect ink = InkBox(printed.page);
  EXPECT_NEAR(ink.left(), 10, 1);
  EXPECT_NEAR(ink.top(), 10, 1);
  EXPECT_NEAR(ink.right(), 287, 1);
  EXPECT_NEAR(ink.bottom(), 200, 1);
}

}  // namespace
}  // namespace quelvor
