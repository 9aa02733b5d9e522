// Gallery pages of the plot's output dialogs.

#include <memory>

#include "plot/DvlkResulution.h"
#include "plot/vlkImageFileTypes.h"
#include "tests/gallery/GalleryRegistry.h"

namespace quelvor {
namespace {

// The resolution dialog as a save of the given kind opens it.
std::unique_ptr<QWidget> MakeResolutionPage(int kind, std::uint8_t depth) {
  // Only the kind and the colour depth differ between the three pages; quality 90 and compression
  // level 7 are the same for each.
  auto dialog = std::make_unique<TvlkResolutionDlg>();
  dialog->SetImageKind(kind);
  dialog->SetColorDepth(depth);
  dialog->SetQuality(90);
  dialog->SetCompressionLevel(7);
  return dialog;
}

// The titles pair kind 0 with bitmap, 1 with JPEG and 2 with PNG; each lambda builds a new dialog
// on every call.
const bool kResolutionPlainPage = gallery::RegisterPage("plot-resolution-dialog-bmp", "Image resolution: bitmap",
                                                        [] { return MakeResolutionPage(0, imagedepth::Colors256); });
const bool kResolutionJpegPage = gallery::RegisterPage("plot-resolution-dialog-jpeg", "Image resolution: JPEG",
                                                       [] { return MakeResolutionPage(1, imagedepth::Automatic); });
const bool kResolutionPngPage = gallery::RegisterPage("plot-resolution-dialog-png", "Image resolution: PNG",
                                                      [] { return MakeResolutionPage(2, imagedepth::TrueColor); });

}  // namespace
}  // namespace quelvor
