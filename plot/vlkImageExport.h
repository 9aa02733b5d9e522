#pragma once
// Writing a drawn plot to an image file: the picture drawn on a QImage is
// brought to the chosen colour depth and handed to the format's writer; a
// recorded metafile pass is written as WMF or EMF. Every file is written under
// a temporary name and renamed, so a failed save never leaves a partial file.

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/vlkImageFileTypes.h"
#include "plot/vlkMetafileCanvas.h"
#include "plot/vlkRasterImage.h"
#include "core/vlkFilePlace.h"

namespace quelvor {

// The picture at a colour depth code: 1, 2, 3 give 1-, 4- and 8-bit palette
// images (16 colours: the standard desktop ones), 4 an RGB image; any other
// code keeps the drawing's own format, which is true colour.
TvlkRasterImage RasterAtDepth(const QImage& drawn, std::uint8_t colorDepth);

// Writes "bmp", "gif", "pcx", "png", "jpg" or "jpeg" (any letter case). A GIF
// of a true-colour picture is reduced to 256 colours. Throws
// std::invalid_argument for any other type, before anything is written, and
// EvlkFileError when the file cannot be written.
void WriteBitmapImageFile(const QImage& drawn, const std::string& path, std::string_view ext,
                          const TvlkImageExportOptions& options, TDocumentPlace* place = nullptr);

// Writes the recorded pass as "wmf" or "emf" (any letter case); the same
// errors as above.
void WriteMetafileFile(const TvlkMetafileCanvas& canvas, const std::string& path, std::string_view ext,
                       TDocumentPlace* place = nullptr);

// Colour values resolved through the application palette for metafiles.
std::uint32_t ResolvePaletteColor(ColorValue color);

}  // namespace quelvor
