// Image files of a drawn plot, read back by readers that are not ours: Qt's
// image readers for BMP, GIF, PNG and JPEG, ImageMagick's identify for PCX.

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>


#include "core/vlkFileUtil.h"
#include "plot/vlkBitmapFiles.h"
#include "plot/vlkImageExport.h"
#include "plot/vlkQPainterCanvas.h"
#include "tests/core/ScratchFolder.h"
#include "tests/plot/qt/CommandOutput.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

constexpr int kWidth = 41;  // odd: rows need padding in every format
constexpr int kHeight = 29;
// On the horizontal curve drawn along row 14.
constexpr QPoint kCurvePixel{20, 14};
// Away from both the curve (row 14) and the red block (x 30..38, y 2..8).
constexpr QPoint kBackgroundPixel{3, 25};

// A white picture with a blue horizontal curve through row 14 and a red block.
QImage DrawnPlot() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  QPainter painter(&image);
  TvlkQPainterCanvas canvas(painter);
  canvas.SetBrush({BrushStyle::Solid, 0xFFFFFF});
  canvas.FillRect({0, 0, kWidth, kHeight});
  canvas.SetPen({PenStyle::Solid, 0xFF0000, 1});  // blue as 0x00BBGGRR
  canvas.MoveTo({2, 14});
  canvas.LineTo({kWidth - 2, 14});
  canvas.SetBrush({BrushStyle::Solid, 0x0000FF});
  canvas.FillRect({30, 2, 38, 8});
  return image;
}

// The content decides the format, not the file name. A null result fails the test with the
// reader's error, and the image is still returned, null or not.
QImage ReadWithQt(const std::string& path, const char* format) {
  QImageReader reader(QString::fromStdString(path), format);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString().toStdString();
  return image;
}

// The thresholds leave room for palette reduction and lossy compression, which change colours
// slightly.
bool IsBluish(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60; }
bool IsWhite(QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240; }

// Byte 28 is the low byte of the bits-per-pixel field in the BMP info header, which follows the
// 14-byte file header. Automatic depth writes 24 bits. A palette file may hold at most 2, 16 or
// 256 colours for 1, 4 or 8 bits.
TEST(ImageFilesTest, BitmapAtEveryDepthReadsBackWithItsDepthAndCurve) {
  struct Case {
    std::uint8_t depth;
    int bmpBits;      // bits per pixel in the file's header
    bool curveBlack;  // monochrome turns the blue curve black
  };
  const Case cases[] = {{imagedepth::Monochrome, 1, true},
                        {imagedepth::Colors16, 4, false},
                        {imagedepth::Colors256, 8, false},
                        {imagedepth::TrueColor, 24, false},
                        {imagedepth::Automatic, 24, false}};
  ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    const std::string path = folder.File("plot.bmp");
    TvlkImageExportOptions options;
    options.ImageColorDepth = c.depth;
    WriteBitmapImageFile(DrawnPlot(), path, "BMP", options);
    const std::string bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), c.bmpBits);

    const QImage image = ReadWithQt(path, "bmp");
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    if (c.bmpBits <= 8) {
      EXPECT_LE(image.colorCount(), 1 << c.bmpBits);
    }
    const QRgb curve = image.pixel(kCurvePixel);
    EXPECT_TRUE(c.curveBlack ? curve == qRgb(0, 0, 0) : IsBluish(curve)) << std::hex << curve;
    EXPECT_TRUE(IsWhite(image.pixel(kBackgroundPixel)));
    // (34, 5) lies inside the red block; in one bit it loses its red.
    EXPECT_EQ(qRed(image.pixel(34, 5)) > 200, !c.curveBlack);  // the red block, gray-black in one bit
  }
}

// Each file must start with the GIF signature and read back at full size; only the monochrome file
// shows the curve black.
TEST(ImageFilesTest, GifHoldsThePaletteOrReducesTrueColour) {
  ScratchFolder folder;
  for (std::uint8_t depth : {imagedepth::Monochrome, imagedepth::Colors16, imagedepth::Automatic}) {
    SCOPED_TRACE(static_cast<int>(depth));
    const std::string path = folder.File("plot.gif");
    TvlkImageExportOptions options;
    options.ImageColorDepth = depth;
    WriteBitmapImageFile(DrawnPlot(), path, "gif", options);
    EXPECT_EQ(ReadAll(path).substr(0, 3), "GIF");
    const QImage image = ReadWithQt(path, "gif");
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(IsWhite(image.pixel(kBackgroundPixel)));
    const QRgb curve = image.pixel(kCurvePixel);
    EXPECT_TRUE(depth == imagedepth::Monochrome ? curve == qRgb(0, 0, 0) : IsBluish(curve)) << std::hex << curve;
  }
}

// Byte 28 is the interlace field, which closes the 13-byte IHDR data that starts at byte 16. The
// non-interlaced file at level 9 must come out smaller than the interlaced one at level 0.
TEST(ImageFilesTest, PngTakesInterlaceAndCompressionLevel) {
  ScratchFolder folder;
  TvlkImageExportOptions options;
  std::size_t sizes[2] = {};
  for (bool interlaced : {false, true}) {
    options.PngInterlaced = interlaced;
    options.PngCompressionLevel = interlaced ? 0 : 9;
    const std::string path = folder.File(interlaced ? "a.png" : "b.png");
    WriteBitmapImageFile(DrawnPlot(), path, "png", options);
    const std::string bytes = ReadAll(path);
    sizes[interlaced] = bytes.size();
    ASSERT_GT(bytes.size(), 29u);
    EXPECT_EQ(bytes[28], interlaced ? 1 : 0);  // IHDR interlace method: Adam7 or none

    const QImage image = ReadWithQt(path, "png");
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_TRUE(IsBluish(image.pixel(kCurvePixel)));
    EXPECT_TRUE(IsWhite(image.pixel(kBackgroundPixel)));
  }
  EXPECT_LT(sizes[false], sizes[true]);  // level 9 packs tighter than level 0

  // Back to default options before asking for 16 colours; byte 24 is the IHDR bit depth.
  options = {};
  options.ImageColorDepth = imagedepth::Colors16;
  WriteBitmapImageFile(DrawnPlot(), folder.File("c.png"), "png", options);
  EXPECT_EQ(ReadAll(folder.File("c.png"))[24], 4);  // IHDR bit depth of a 16-colour palette
  EXPECT_TRUE(IsBluish(ReadWithQt(folder.File("c.png"), "png").pixel(kCurvePixel)));
}

// sizeAt90 is taken from the first case, and the quality-5 case comes later in the table, so the
// comparison depends on that order. The trace value depth * 1000 + quality names each case.
TEST(ImageFilesTest, JpegFollowsGrayscaleProgressiveAndQuality) {
  ScratchFolder folder;
  struct Case {
    std::uint8_t depth;
    bool progressive;
    std::uint8_t quality;
    bool gray;
  };
  const Case cases[] = {{imagedepth::Automatic, false, 90, false},
                        {imagedepth::Colors256, true, 90, false},
                        {imagedepth::JpegGrayscale, false, 90, true},
                        {imagedepth::Automatic, false, 5, false}};
  std::size_t sizeAt90 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.depth) * 1000 + c.quality);
    const std::string path = folder.File("plot.jpeg");
    TvlkImageExportOptions options;
    options.ImageColorDepth = c.depth;
    options.JpegProgressive = c.progressive;
    options.JpegQuality = c.quality;
    WriteBitmapImageFile(DrawnPlot(), path, "jpeg", options);
    const std::string bytes = ReadAll(path);
    // Start of frame: baseline FFC0 or progressive FFC2.
    EXPECT_EQ(bytes.find("\xFF\xC2") != std::string::npos, c.progressive);
    if (c.quality == 90 && !c.progressive && !c.gray) sizeAt90 = bytes.size();
    if (c.quality == 5) {
      EXPECT_LT(bytes.size(), sizeAt90);
    }

    const QImage image = ReadWithQt(path, "jpeg");
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    EXPECT_EQ(image.format() == QImage::Format_Grayscale8, c.gray);
    EXPECT_TRUE(IsWhite(image.pixel(kBackgroundPixel)));
    const QRgb curve = image.pixel(kCurvePixel);
    // Only colour checks at quality 90 compare blue with red; at quality 5 the colours may drift
    // too far.
    if (c.gray) {
      EXPECT_LT(qGray(curve), 120);
    } else if (c.quality == 90) {
      EXPECT_GT(qBlue(curve), qRed(curve) + 60);
    }
  }
}

// ImageMagick's identify: size, depth, colour count and a pixel.
std::string Identify(const std::string& path, const std::string& format) {
  return CommandOutput("identify -format '" + format + "' '" + path + "' 2>&1");
}

// True only when identify runs and exits with status 0.
bool HaveIdentify() { return std::system("identify -version > /dev/null 2>&1") == 0; }

// Compares the format, the size, and the hex colours of the curve, background and red-block
// pixels. At the monochrome depth the red block reads black.
TEST(ImageFilesTest, PcxReadByIdentifyAtEveryDepth) {
  if (!HaveIdentify()) GTEST_SKIP() << "ImageMagick identify is not installed";
  ScratchFolder folder;
  struct Case {
    std::uint8_t depth;
    std::string curve;
  };
  const Case cases[] = {{imagedepth::Monochrome, "000000"},
                        {imagedepth::Colors16, "0000FF"},
                        {imagedepth::Colors256, "0000FF"},
                        {imagedepth::TrueColor, "0000FF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    const std::string path = folder.File("plot.pcx");
    TvlkImageExportOptions options;
    options.ImageColorDepth = c.depth;
    WriteBitmapImageFile(DrawnPlot(), path, "pcx", options);
    EXPECT_EQ(Identify(path, "%m %w %h|%[hex:p{20,14}]|%[hex:p{3,25}]|%[hex:p{34,5}]"),
              "PCX 41 29|" + c.curve + "|FFFFFF|" + (c.depth == imagedepth::Monochrome ? "000000" : "FF0000"));
  }
}

// Palette entries 200, 0xC1 and 0xC0 are blue, red and green; all others stay black. In PCX a byte
// with both top bits set is a run count, so pixel indices 0xC0 and up must be written as counted
// runs. 150 pixels of index 200 need runs of 63, 63 and 24. Unset pixels (150, 152, 154) and the
// whole second row read index 0, black.
TEST(ImageFilesTest, PcxRunsLongerThanARunAndBytesThatLookLikeCounts) {
  if (!HaveIdentify()) GTEST_SKIP() << "ImageMagick identify is not installed";
  // 150 pixels of index 200 (above 0xC0) split into runs of at most 63, then
  // single pixels of 0xC1 and 0xC0 between plain ones.
  std::vector<TRgb> palette(256);
  palette[200] = {0, 0, 255};
  palette[0xC1] = {255, 0, 0};
  palette[0xC0] = {0, 255, 0};
  TvlkRasterImage raster(155, 2, 8, palette);
  for (int x = 0; x < 150; ++x) raster.SetIndex(x, 0, 200);
  raster.SetIndex(151, 0, 0xC1);
  raster.SetIndex(153, 0, 0xC0);
  ScratchFolder folder;
  const std::string path = folder.File("runs.pcx");
  const auto bytes = EncodePcx(raster);
  WriteFileAtomically(path, bytes);
  EXPECT_EQ(Identify(path, "%w %h|%[hex:p{0,0}]|%[hex:p{149,0}]|%[hex:p{150,0}]|%[hex:p{151,0}]|"
                           "%[hex:p{152,0}]|%[hex:p{153,0}]|%[hex:p{154,1}]"),
            "155 2|0000FF|0000FF|000000|FF0000|000000|00FF00|000000");
}

// Unknown types throw invalid_argument and unreachable folders throw EvlkFileError, and the
// scratch folder stays empty after each failure.
TEST(ImageFilesTest, UnknownTypeOrUnwritableFolderLeavesNoFile) {
  ScratchFolder folder;
  const std::string path = folder.File("plot.tif");
  EXPECT_THROW(WriteBitmapImageFile(DrawnPlot(), path, "tif", {}), std::invalid_argument);
  EXPECT_THROW(WriteBitmapImageFile(DrawnPlot(), path, "emf", {}), std::invalid_argument);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  const std::string missing = folder.File("no such folder/plot.png");
  EXPECT_THROW(WriteBitmapImageFile(DrawnPlot(), missing, "png", {}), EvlkFileError);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // A save that fails keeps the old file whole.
  const std::string existing = folder.Write("old.png", "old");
  // One pixel wider than kMaxSide makes the save fail after the type is accepted. The old file
  // keeps its bytes, and the folder still holds exactly one entry, so nothing else is left behind.
  const QImage tooWide(TvlkRasterImage::kMaxSide + 1, 1, QImage::Format_RGB32);
  EXPECT_THROW(WriteBitmapImageFile(tooWide, existing, "png", {}), EvlkFileError);
  EXPECT_EQ(ReadAll(existing), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
}  // namespace quelvor
