/*
 * Encodes a raster image into BMP or PCX bytes. Each encoder writes its header into a
 * TvlkLittleEndianBuffer and then the pixel rows, which are built by per-row helpers. Indexed
 * images use a palette padded to the depth's size, and other images are handled as three bytes per
 * pixel in red, green, blue order.
 */
#include "plot/vlkBitmapFiles.h"

#include <cmath>

#include "plot/vlkBinaryWriter.h"

namespace quelvor {

namespace {

// About 39.37. At 96 dpi this gives 3779.5 pixels per metre, which lround makes 3780.
constexpr double kInchesPerMetre = 1000.0 / 25.4;

// The palette with every entry the depth can address; unused ones black, so a
// reader never meets an index without a colour.
std::vector<TRgb> FullPalette(const TvlkRasterImage& image) {
  // Resized to exactly 2^bits entries, so a longer palette is cut off and a shorter one gets
  // default entries.
  std::vector<TRgb> palette = image.Palette();
  palette.resize(std::size_t{1} << image.BitsPerPixel());
  return palette;
}

// Indices packed most significant bits first, as both formats store them.
std::vector<std::uint8_t> PackIndices(std::span<const std::uint8_t> indices, int bits, std::size_t rowBytes) {
  std::vector<std::uint8_t> packed(rowBytes, 0);
  // bits must divide 8. With 4 bits, even x shifts by 4 and odd x by 0. With 1 bit, x = 0 lands in
  // bit 7. The mask drops index bits the depth cannot hold.
  const int perByte = 8 / bits;
  const int mask = (1 << bits) - 1;
  for (std::size_t x = 0; x < indices.size(); ++x) {
    const int shift = 8 - bits * (static_cast<int>(x % perByte) + 1);
    packed[x / perByte] |= static_cast<std::uint8_t>((indices[x] & mask) << shift);
  }
  return packed;
}

// Rows are rounded up to whole 32-bit words. Width 10 at 4 bits is 40 bits, which gives 8 bytes.
// At 24 bits it is 240 bits, which gives 32 bytes: 30 bytes of pixels and 2 of padding.
std::size_t BmpRowBytes(const TvlkRasterImage& image) {
  const std::size_t bits = static_cast<std::size_t>(image.Width()) * image.BitsPerPixel();
  return (bits + 31) / 32 * 4;
}

std::vector<std::uint8_t> BmpRow(const TvlkRasterImage& image, int y) {
  const std::size_t rowBytes = BmpRowBytes(image);
  if (image.IsIndexed()) return PackIndices(image.Row(y), image.BitsPerPixel(), rowBytes);
  std::vector<std::uint8_t> row(rowBytes, 0);
  const auto rgb = image.Row(y);
  for (std::size_t x = 0; x < static_cast<std::size_t>(image.Width()); ++x) {
    row[3 * x] = rgb[3 * x + 2];  // stored blue, green, red
    row[3 * x + 1] = rgb[3 * x + 1];
    row[3 * x + 2] = rgb[3 * x];
  }
  return row;
}

// PCX lines: runs of up to 63 equal bytes within one plane line; a single
// byte with both top bits set needs a run of one, since it would read as a count.
void EncodePcxLine(std::span<const std::uint8_t> line, TvlkLittleEndianBuffer& out) {
  // Five bytes of 0x10 become 0xC5 0x10. A single 0xC3 becomes 0xC1 0xC3, and a single 0x10 stays
  // as it is. Runs stop at 63 because the count uses the low six bits.
  std::size_t at = 0;
  while (at < line.size()) {
    const std::uint8_t value = line[at];
    std::size_t run = 1;
    while (at + run < line.size() && run < 63 && line[at + run] == value) ++run;
    if (run > 1 || value >= 0xC0) out.U8(static_cast<std::uint8_t>(0xC0 | run));
    out.U8(value);
    at += run;
  }
}

struct PcxLayout {
  int bitsPerPlane;
  int planes;
};

// Any depth other than 1, 4 or 8 is written as three 8-bit planes.
PcxLayout PcxLayoutOf(const TvlkRasterImage& image) {
  switch (image.BitsPerPixel()) {
    case 1:
      return {1, 1};
    case 4:
      return {1, 4};
    case 8:
      return {8, 1};
    default:
      return {8, 3};
  }
}

// The plane lines of one image row, each bytesPerLine long.
std::vector<std::vector<std::uint8_t>> PcxPlaneLines(const TvlkRasterImage& image, int y, std::size_t bytesPerLine) {
  const auto row = image.Row(y);
  const std::size_t width = static_cast<std::size_t>(image.Width());
  std::vector<std::vector<std::uint8_t>> lines;
  switch (image.BitsPerPixel()) {
    case 1:
      lines.push_back(PackIndices(row, 1, bytesPerLine));
      break;
    case 4:
      for (int plane = 0; plane < 4; ++plane) {
        std::vector<std::uint8_t> bits(width);
        // Plane p takes bit p of each index, so the index 0b1010 sets a bit in planes 1 and 3.
        for (std::size_t x = 0; x < width; ++x) bits[x] = (row[x] >> plane) & 1;
        lines.push_back(PackIndices(bits, 1, bytesPerLine));
      }
      break;
    case 8:
      // The index row is copied and zero-padded to the even line length.
      lines.emplace_back(row.begin(), row.end()).resize(bytesPerLine, 0);
      break;
    default:
      for (int channel = 0; channel < 3; ++channel) {
        std::vector<std::uint8_t> line(bytesPerLine, 0);
        for (std::size_t x = 0; x < width; ++x) line[x] = row[3 * x + channel];
        lines.push_back(std::move(line));
      }
  }
  return lines;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const TvlkRasterImage& image, int dotsPerInch) {
  const std::vector<TRgb> palette = image.IsIndexed() ? FullPalette(image) : std::vector<TRgb>{};
  // 14 bytes of file header, 40 of info header and 4 per palette entry, so an 8-bit image has 14 +
  // 40 + 1024 = 1078 header bytes.
  const std::uint32_t headerBytes = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(BmpRowBytes(image) * image.Height());
  const auto pixelsPerMetre = static_cast<int>(std::lround(dotsPerInch * kInchesPerMetre));

  TvlkLittleEndianBuffer out;
  out.Text("BM");
  // File size, two reserved words written as one zero, offset of the pixels, and the info header
  // size.
  out.U32(headerBytes + imageBytes);
  out.U32(0);
  out.U32(headerBytes);
  out.U32(40);
  out.I32(image.Width());
  out.I32(image.Height());  // positive: rows bottom-up
  out.U16(1);
  out.U16(static_cast<std::uint16_t>(image.BitsPerPixel()));
  out.U32(0);  // no compression
  out.U32(imageBytes);
  out.I32(pixelsPerMetre);
  out.I32(pixelsPerMetre);
  // Colours used equals the palette size, and important colours is 0.
  out.U32(static_cast<std::uint32_t>(palette.size()));
  out.U32(0);
  for (const TRgb& color : palette) {
    out.U8(color.B);
    out.U8(color.G);
    out.U8(color.R);
    out.U8(0);
  }
  for (int y = image.Height() - 1; y >= 0; --y) out.Bytes(BmpRow(image, y));
  return out.Take();
}

std::vector<std::uint8_t> EncodePcx(const TvlkRasterImage& image, int dotsPerInch) {
  const PcxLayout layout = PcxLayoutOf(image);
  const std::size_t lineBits = static_cast<std::size_t>(image.Width()) * layout.bitsPerPlane;
  // Width 10 at 1 bit gives 2 bytes, and width 101 at 8 bits (808 bits) gives 102.
  const std::size_t bytesPerLine = (lineBits + 15) / 16 * 2;  // even, as readers expect
  const std::vector<TRgb> palette = image.IsIndexed() ? FullPalette(image) : std::vector<TRgb>{};

  TvlkLittleEndianBuffer out;
  out.U8(10);  // ZSoft
  out.U8(5);   // version 3.0 with palette
  out.U8(1);   // run-length encoding
  out.U8(static_cast<std::uint8_t>(layout.bitsPerPlane));
  // Window corners are inclusive, hence width - 1 and height - 1, followed by the horizontal and
  // vertical resolution.
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<std::uint16_t>(image.Width() - 1));
  out.U16(static_cast<std::uint16_t>(image.Height() - 1));
  out.U16(static_cast<std::uint16_t>(dotsPerInch));
  out.U16(static_cast<std::uint16_t>(dotsPerInch));
  // The 16-colour header palette is filled only for depths up to 4 bits, and is black otherwise.
  for (std::size_t entry = 0; entry < 16; ++entry) {
    const TRgb color = entry < palette.size() && image.BitsPerPixel() <= 4 ? palette[entry] : TRgb{};
    out.U8(color.R);
    out.U8(color.G);
    out.U8(color.B);
  }
  out.U8(0);
  out.U8(static_cast<std::uint8_t>(layout.planes));
  out.U16(static_cast<std::uint16_t>(bytesPerLine));
  out.U16(1);  // colour palette
  // With these zeros the header comes to the 128 bytes that come before the pixel data.
  out.U16(0);
  out.U16(0);
  out.Zeros(54);

  for (int y = 0; y < image.Height(); ++y)
    for (const auto& line : PcxPlaneLines(image, y, bytesPerLine)) EncodePcxLine(line, out);

  // 0x0C marks the 256-colour palette after the pixels. FullPalette supplies exactly 256 entries
  // at 8 bits.
  if (image.BitsPerPixel() == 8) {
    out.U8(0x0C);
    for (const TRgb& color : palette) {
      out.U8(color.R);
      out.U8(color.G);
      out.U8(color.B);
    }
  }
  return out.Take();
}

}  // namespace quelvor
