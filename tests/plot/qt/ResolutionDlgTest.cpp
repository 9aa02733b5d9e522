/*
 * Tests for TvlkResolutionDlg, the dialog for image export options. Image kind 1 shows the JPEG
 * group, kind 2 the PNG group and kind 0 neither, and each kind enables a different set of
 * colour-depth radios. Further tests check that depth codes round trip even through disabled
 * radios, that the quality label follows its scroll bar, and that closing the window keeps the
 * shown choices.
 */
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "plot/DvlkResulution.h"
#include "plot/vlkImageFileTypes.h"

namespace quelvor {
namespace {

TEST(ResolutionDlg, EachImageKindShowsItsOptionsAndEnablesItsDepths) {
  struct Case {
    int kind;
    bool jpegShown, pngShown, grayscaleEnabled, fewColorsEnabled;
  };
  // Per kind: JPEG shown, PNG shown, grayscale radio enabled, 16-colour and monochrome radios
  // enabled.
  const Case cases[] = {{0, false, false, false, true}, {1, true, false, true, false}, {2, false, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TvlkResolutionDlg dialog;
    dialog.show();
    const int plainHeight = dialog.height();
    dialog.SetImageKind(c.kind);
    dialog.SetImageKind(7);  // no such kind: nothing changes
    // Lets the shown dialog apply the visibility and layout changes before they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.JpegGroup().isVisible(), c.jpegShown);
    EXPECT_EQ(dialog.PngGroup().isVisible(), c.pngShown);
    EXPECT_EQ(dialog.ColorDepthRadio(imagedepth::JpegGrayscale).isEnabled(), c.grayscaleEnabled);
    EXPECT_EQ(dialog.ColorDepthRadio(imagedepth::Colors16).isEnabled(), c.fewColorsEnabled);
    EXPECT_EQ(dialog.ColorDepthRadio(imagedepth::Monochrome).isEnabled(), c.fewColorsEnabled);
    EXPECT_TRUE(dialog.ColorDepthRadio(imagedepth::Colors256).isEnabled());
    // The dialog grows by the group it shows.
    const QGroupBox* shown = c.jpegShown ? &dialog.JpegGroup() : c.pngShown ? &dialog.PngGroup() : nullptr;
    // Height grows by at least the shown group's height; kind 0 shows none.
    EXPECT_GE(dialog.height(), plainHeight + (shown != nullptr ? shown->height() : 0));
  }
}

TEST(ResolutionDlg, DepthCodesComeBackAlsoFromDisabledRadios) {
  struct Case {
    int kind;
    std::uint8_t set, got;
  };
  // Codes 0 and 7 have no radio, so Automatic stays checked; the 0x80 bit is masked away, so 0x80
  // | Colors16 selects Colors16.
  const Case cases[] = {
      {1, imagedepth::Monochrome, imagedepth::Monochrome},  // disabled in the JPEG form, still returned
      {0, imagedepth::JpegGrayscale, imagedepth::JpegGrayscale},
      {2, 0x80 | imagedepth::Colors16, imagedepth::Colors16},  // the high bit is ignored
      {0, 0, imagedepth::Automatic},                             // no radio: the design choice stays
      {0, 7, imagedepth::Automatic},
      {2, imagedepth::TrueColor, imagedepth::TrueColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.set));
    TvlkResolutionDlg dialog;
    dialog.SetImageKind(c.kind);
    dialog.SetColorDepth(c.set);
    EXPECT_TRUE(dialog.ColorDepthRadio(c.got).isChecked());
    EXPECT_EQ(dialog.GetColorDepth(), c.got);
  }
}

TEST(ResolutionDlg, QualityLabelFollowsTheBarAndOptionsRoundTrip) {
  TvlkResolutionDlg dialog;
  dialog.SetImageKind(1);
  dialog.SetQuality(90);
  EXPECT_EQ(dialog.QualityBar().value(), 90);
  EXPECT_EQ(dialog.QualityLabel().text(), "90");
  // The accessor is const; setValue emits the same change signal a drag would.
  const_cast<QScrollBar&>(dialog.QualityBar()).setValue(35);  // as the user drags it
  EXPECT_EQ(dialog.QualityLabel().text(), "35");
  EXPECT_EQ(dialog.GetQuality(), 35);

  dialog.SetProgressive(true);
  EXPECT_TRUE(dialog.GetProgressive());
  dialog.SetInterlaced(1);
  EXPECT_TRUE(dialog.GetInterlaced());
  dialog.SetInterlaced(2);  // only 1 checks the box
  EXPECT_FALSE(dialog.GetInterlaced());
  // The 0x80 bit is masked off, so 0x83 comes back as 3.
  dialog.SetCompressionLevel(0x80 | 3);
  EXPECT_EQ(dialog.GetCompressionLevel(), 3);
}

TEST(ResolutionDlg, ClosingTheWindowKeepsTheChoicesShown) {
  TvlkResolutionDlg dialog;
  dialog.SetImageKind(2);
  dialog.SetColorDepth(imagedepth::Colors256);
  dialog.SetCompressionLevel(9);
  // The zero timer closes the dialog once exec's event loop runs, as a window close would.
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
  dialog.exec();
  EXPECT_EQ(dialog.GetColorDepth(), imagedepth::Colors256);
  EXPECT_EQ(dialog.GetCompressionLevel(), 9);
}

}  // namespace
}  // namespace quelvor
