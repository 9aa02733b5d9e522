#pragma once
// The image file types a plot is saved as, the save dialog's filter, and the
// export options the surface keeps between saves (never stored on disk).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor {

// Colour depth codes of the bitmap-based formats.
namespace imagedepth {
inline constexpr std::uint8_t KeepFormat = 0;
inline constexpr std::uint8_t Monochrome = 1;  // 1 bit
inline constexpr std::uint8_t Colors16 = 2;    // 4 bits
inline constexpr std::uint8_t Colors256 = 3;   // 8 bits
inline constexpr std::uint8_t TrueColor = 4;   // 24 bits
inline constexpr std::uint8_t JpegGrayscale = 5;
inline constexpr std::uint8_t Automatic = 6;
}  // namespace imagedepth

struct TvlkImageExportOptions {
  std::uint8_t ImageColorDepth = imagedepth::Automatic;
  std::uint8_t JpegQuality = 90;  // 1..100
  bool JpegProgressive = false;
  std::uint8_t PngCompressionLevel = 7;  // 0..9
  bool PngInterlaced = false;
  friend bool operator==(const TvlkImageExportOptions&, const TvlkImageExportOptions&) = default;
};

// What the resolution dialog shows for a file type.
enum class TImageKind { Plain = 0, Jpeg = 1, Png = 2 };

struct TImageFileType {
  std::string_view Extension;    // lower case, no dot
  std::string_view Description;  // English; translated where shown
};

// The types in the order of the save dialog's filter: bitmap, the two
// metafiles, JPEG (under both extensions), GIF, PCX and PNG.
const std::vector<TImageFileType>& ImageFileTypes();

// The extensions of ImageFileTypes(), in their order.
std::vector<std::string> BuildImageExtensions();
// "Description (*.ext)" per type, translated, in the same order.
std::vector<std::string> BuildImageFilter();

// Lower case, without a leading dot; nothing for a type that is not written.
std::optional<std::string> NormalizedImageExtension(std::string_view ext);
bool IsMetafileExtension(std::string_view ext);
TImageKind ImageKindOf(std::string_view ext);

}  // namespace quelvor
