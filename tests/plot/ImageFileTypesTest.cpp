/*
 * Checks the image-format helpers and the raster image constructor. The extension list and the
 * file-dialog filter must agree entry by entry, extension lookups must ignore case and one leading
 * dot, and construction must reject the sizes, bit depths, palettes and indices that the expected
 * exceptions mark as unstorable.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "plot/vlkImageFileTypes.h"
#include "plot/vlkRasterImage.h"

namespace quelvor {
namespace {

TEST(ImageFileTypes, FilterEntriesMatchTheExtensionsInOrder) {
  const auto extensions = BuildImageExtensions();
  const auto filter = BuildImageFilter();
  EXPECT_EQ(extensions, (std::vector<std::string>{"bmp", "wmf", "emf", "jpg", "jpeg", "gif", "pcx", "png"}));
  ASSERT_EQ(filter.size(), extensions.size());
  // Filter entry i must end with "(*.ext)" for extension i, so the two lists stay parallel;
  // reordering either one breaks this check.
  for (std::size_t i = 0; i < filter.size(); ++i) EXPECT_TRUE(filter[i].ends_with("(*." + extensions[i] + ")"));
}

TEST(ImageFileTypes, ExtensionsCompareWithoutCaseOrDot) {
  struct Case {
    const char* ext;
    std::optional<std::string> normal;
    TImageKind kind;
    bool metafile;
  };
  // Unknown, empty and double extensions have no normal form and fall back to the plain kind;
  // among these cases only EMF counts as a metafile.
  const Case cases[] = {{"JPG", "jpg", TImageKind::Jpeg, false},  {".jpeg", "jpeg", TImageKind::Jpeg, false},
                        {"Png", "png", TImageKind::Png, false},   {"bmp", "bmp", TImageKind::Plain, false},
                        {"EMF", "emf", TImageKind::Plain, true},  {"ico", std::nullopt, TImageKind::Plain, false},
                        {"", std::nullopt, TImageKind::Plain, false}, {"png.bak", std::nullopt, TImageKind::Plain, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(NormalizedImageExtension(c.ext), c.normal);
    EXPECT_EQ(ImageKindOf(c.ext), c.kind);
    EXPECT_EQ(IsMetafileExtension(c.ext), c.metafile);
  }
}

TEST(RasterImage, RefusesWhatNoWriterCouldStore) {
  EXPECT_THROW(TvlkRasterImage(0, 5, 24), std::invalid_argument);
  EXPECT_THROW(TvlkRasterImage(TvlkRasterImage::kMaxSide + 1, 1, 24), std::invalid_argument);
  EXPECT_THROW(TvlkRasterImage(5, 5, 16), std::invalid_argument);
  EXPECT_THROW(TvlkRasterImage(5, 5, 1, std::vector<TRgb>(3)), std::invalid_argument);  // 3 colours in 1 bit
  EXPECT_THROW(TvlkRasterImage(5, 5, 8), std::invalid_argument);                        // no palette
  // Four bits with a two-colour palette is accepted. Index 2 lies past that palette, and x 5 lies
  // past the 5-pixel width.
  TvlkRasterImage image(5, 5, 4, std::vector<TRgb>(2));
  EXPECT_THROW(image.SetIndex(0, 0, 2), std::out_of_range);
  EXPECT_THROW(image.SetIndex(5, 0, 1), std::out_of_range);
}

}  // namespace
}  // namespace quelvor
