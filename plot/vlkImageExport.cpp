/*
 * Turns a plot drawn on a QImage into image file bytes and writes them, or writes a recorded
 * metafile pass as WMF or EMF. RasterAtDepth reduces the drawing to a palette or RGB raster with
 * Qt's conversions, EncodeBitmapFile chooses the codec by normalised extension, and
 * WriteFileAtomically receives the finished bytes. The file type is checked before any encoding,
 * so an unknown type or an encoding failure throws before the write starts.
 */
#include "plot/vlkImageExport.h"

#include <QColor>

#include <array>
#include <cmath>
#include <stdexcept>

#include "controls/vlkQtColor.h"
#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"
#include "plot/vlkBitmapFiles.h"
#include "plot/vlkImageCodecs.h"

namespace quelvor {

namespace {

constexpr double kInchesPerMetre = 1000.0 / 25.4;

// The sixteen colours of the desktop's 4-bit palette.
QList<QRgb> SixteenColors() {
  static constexpr std::array<QRgb, 16> colors{
      0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
      0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  return {colors.begin(), colors.end()};
}

// Plots are lines and areas: map each pixel to its nearest palette colour
// rather than scattering dither dots around thin lines.
constexpr Qt::ImageConversionFlags kNoDither = Qt::ThresholdDither | Qt::AvoidDither;

TvlkRasterImage RasterFromIndexed(const QImage& indexed, int bits) {
  std::vector<TRgb> palette;
  for (QRgb color : indexed.colorTable())
    palette.push_back({static_cast<std::uint8_t>(qRed(color)), static_cast<std::uint8_t>(qGreen(color)),
                       static_cast<std::uint8_t>(qBlue(color))});
  // An image without a colour table still gets one entry, so every pixel index written below has a
  // colour.
  if (palette.empty()) palette.push_back({});
  // The table is cut to what the depth can address: 2 entries for 1 bit, 16 for 4, 256 for 8. A
  // pixel whose index falls outside the kept entries becomes index 0.
  const int usable = std::min<int>(static_cast<int>(palette.size()), 1 << bits);
  palette.resize(static_cast<std::size_t>(usable));
  TvlkRasterImage raster(indexed.width(), indexed.height(), bits, std::move(palette));
  for (int y = 0; y < indexed.height(); ++y) {
    const uchar* source = indexed.constScanLine(y);
    auto row = raster.Row(y);
    for (int x = 0; x < indexed.width(); ++x)
      row[static_cast<std::size_t>(x)] = source[x] < usable ? source[x] : 0;
  }
  return raster;
}

TvlkRasterImage RasterFromRgb(const QImage& drawn) {
  const QImage rgb = drawn.convertToFormat(QImage::Format_RGB888);
  TvlkRasterImage raster(rgb.width(), rgb.height(), 24);
  // QImage pads each scan line to a 32-bit boundary, so only width * 3 bytes of each line are
  // copied and the raster rows stay packed.
  const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
  for (int y = 0; y < rgb.height(); ++y) {
    const uchar* source = rgb.constScanLine(y);
    std::copy(source, source + rowBytes, raster.Row(y).begin());
  }
  return raster;
}

int DotsPerInch(const QImage& image) {
  // Converts Qt's dots per metre back to inches: 3780 gives 96.01, rounded to 96. An image with no
  // resolution set falls back to 96.
  const int dpi = static_cast<int>(std::lround(image.dotsPerMeterX() / kInchesPerMetre));
  return dpi > 0 ? dpi : 96;
}

void CheckSize(const QImage& drawn) {
  if (drawn.isNull() || drawn.width() > TvlkRasterImage::kMaxSide || drawn.height() > TvlkRasterImage::kMaxSide)
    throw EvlkFileError(TranslateText(N_("The picture is empty or too large to be saved as an image")));
}

std::vector<std::uint8_t> EncodeBitmapFile(const QImage& drawn, const std::string& ext,
                                           const TvlkImageExportOptions& options) {
  const int dpi = DotsPerInch(drawn);
  const TvlkRasterImage raster = RasterAtDepth(drawn, options.ImageColorDepth);
  if (ext == "bmp") return EncodeBmp(raster, dpi);
  if (ext == "pcx") return EncodePcx(raster, dpi);
  // GIF takes palette images only, so a true-colour raster is made again from the drawing at 256
  // colours.
  if (ext == "gif") return EncodeGif(raster.IsIndexed() ? raster : RasterAtDepth(drawn, imagedepth::Colors256));
  if (ext == "png") return EncodePng(raster, {options.PngCompressionLevel, options.PngInterlaced, dpi});
  // Any other normalised type reaching here is JPEG ("jpg" or "jpeg"). Grayscale is an output
  // option; the raster itself is RGB.
  return EncodeJpeg(raster, {options.JpegQuality, options.JpegProgressive,
                             options.ImageColorDepth == imagedepth::JpegGrayscale, dpi});
}

}  // namespace

TvlkRasterImage RasterAtDepth(const QImage& drawn, std::uint8_t colorDepth) {
  CheckSize(drawn);
  switch (colorDepth) {
    case imagedepth::Monochrome:
      // Converting through the 1-bit format and then to 8 bits gives one byte per pixel, which
      // RasterFromIndexed expects.
      return RasterFromIndexed(drawn.convertToFormat(QImage::Format_Mono, kNoDither)
                                   .convertToFormat(QImage::Format_Indexed8), 1);
    case imagedepth::Colors16:
      return RasterFromIndexed(drawn.convertToFormat(QImage::Format_Indexed8, SixteenColors(), kNoDither), 4);
    case imagedepth::Colors256:
      return RasterFromIndexed(drawn.convertToFormat(QImage::Format_Indexed8, kNoDither), 8);
    // KeepFormat, TrueColor, JpegGrayscale, Automatic and any unknown code all end here as 24-bit
    // RGB.
    default:
      return RasterFromRgb(drawn);
  }
}

void WriteBitmapImageFile(const QImage& drawn, const std::string& path, std::string_view ext,
                          const TvlkImageExportOptions& options, TDocumentPlace* place) {
  const auto type = NormalizedImageExtension(ext);
  if (!type || IsMetafileExtension(*type))
    throw std::invalid_argument("Unknown image type \"" + std::string(ext) + "\"");
  // Encoding finishes before WriteFileAtomically is called, so an encoder exception never reaches
  // the file.
  WriteFileAtomically(path, EncodeBitmapFile(drawn, *type, options), true, TFileAccess::Inherit, place);
}

void WriteMetafileFile(const TvlkMetafileCanvas& canvas, const std::string& path, std::string_view ext,
                       TDocumentPlace* place) {
  const auto type = NormalizedImageExtension(ext);
  if (!type || !IsMetafileExtension(*type))
    throw std::invalid_argument("Unknown metafile type \"" + std::string(ext) + "\"");
  WriteFileAtomically(path, canvas.FileBytes(*type == "emf" ? TMetafileKind::Emf : TMetafileKind::Wmf), true,
                      TFileAccess::Inherit, place);
}

std::uint32_t ResolvePaletteColor(ColorValue color) {
  const QColor qColor = ToQColor(color);
  if (!qColor.isValid()) return 0;
  // Packs red into the lowest byte, then green, then blue: red 0x12, green 0x34 and blue 0x56 give
  // 0x00563412. A colour Qt cannot resolve gives 0.
  return static_cast<std::uint32_t>(qColor.red()) | static_cast<std::uint32_t>(qColor.green()) << 8 |
         static_cast<std::uint32_t>(qColor.blue()) << 16;
}

}  // namespace quelvor
