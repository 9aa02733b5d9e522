/*
 * Tests conversion between the program's integer ColorValue and QColor. Plain values keep red in
 * the low byte, green in the next and blue in the third. System colours are codes in the
 * 0xFF000000 range that ToQColor resolves through the QPalette it is given. clNone converts to a
 * transparent colour and clDefault to an invalid one, and FromQColor maps each back to the same
 * value.
 */
#include "controls/vlkQtColor.h"

#include <gtest/gtest.h>

namespace quelvor {
namespace {

TEST(QtColor, PlainValuesHoldRedInTheLowByte) {
  struct Case {
    ColorValue value;
    QColor qt;
  };
  const Case cases[] = {
      {clBlack, QColor(0, 0, 0)},         {clRed, QColor(255, 0, 0)},        {clLime, QColor(0, 255, 0)},
      {clBlue, QColor(0, 0, 255)},        {clMaroon, QColor(128, 0, 0)},     {clNavy, QColor(0, 0, 128)},
      {clWhite, QColor(255, 255, 255)},   {0x563412, QColor(0x12, 0x34, 0x56)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToQColor(c.value, QPalette()), c.qt);
    EXPECT_EQ(FromQColor(c.qt), c.value);
  }
  // RGBColor packs red lowest: 0x12 | 0x34 << 8 | 0x56 << 16 gives 0x563412, which is the last
  // plain case above.
  EXPECT_EQ(RGBColor(0x12, 0x34, 0x56), 0x563412);
  // FromQColor drops the alpha, so a half-transparent colour maps to the same value as the opaque
  // one.
  EXPECT_EQ(FromQColor(QColor(10, 20, 30, 128)), RGBColor(10, 20, 30)) << "alpha is not part of a value";
}

TEST(QtColor, SystemColoursAreCodesThatFollowThePalette) {
  EXPECT_EQ(clWindow, static_cast<ColorValue>(0xFF000005u));
  // 0xFF00000F read as a signed 32-bit integer is -16777216 + 15 = -16777201, which is the form a
  // settings file stores.
  EXPECT_EQ(clBtnFace, -16777201) << "the integer a settings file holds";
  EXPECT_TRUE(IsSystemColor(clInfoBk));
  EXPECT_FALSE(IsSystemColor(clWhite));
  EXPECT_FALSE(IsSystemColor(clNone));

  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Text, QColor(4, 5, 6));
  palette.setColor(QPalette::Button, QColor(7, 8, 9));
  palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
  palette.setColor(QPalette::HighlightedText, QColor(13, 14, 15));
  // clGrayText reads Text from the Disabled group, so only that group's Text is set to a distinct
  // colour.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
  palette.setColor(QPalette::ToolTipBase, QColor(19, 20, 21));
  struct Case {
    ColorValue value;
    QColor qt;
  };
  const Case cases[] = {{clWindow, QColor(1, 2, 3)},        {clWindowText, QColor(4, 5, 6)},
                        {clBtnFace, QColor(7, 8, 9)},       {clHighlight, QColor(10, 11, 12)},
                        {clHighlightText, QColor(13, 14, 15)}, {clGrayText, QColor(16, 17, 18)},
                        {clInfoBk, QColor(19, 20, 21)},     {clActiveCaption, QColor(10, 11, 12)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToQColor(c.value, palette), c.qt);
  }
  EXPECT_EQ(ResolveColor(clWindow, palette), RGBColor(1, 2, 3));
  // ResolveColor replaces a system code with the palette's RGB value and returns a plain value
  // unchanged.
  EXPECT_EQ(ResolveColor(clTeal, palette), clTeal);
}

TEST(QtColor, EveryDefinedSystemIndexHasASlotAndTheOthersNone) {
  for (int index = 0; index <= 30; ++index) {
    SCOPED_TRACE(index);
    // Every index from 0 to 30 has a palette slot except 25.
    EXPECT_EQ(SystemColorSlot(SystemColor(index)).has_value(), index != 25);
  }
  EXPECT_FALSE(SystemColorSlot(SystemColor(31)).has_value());
  // A code whose second byte is not zero has no slot, even though its low byte is 0xFF.
  EXPECT_FALSE(SystemColorSlot(static_cast<ColorValue>(0xFF0100FFu)).has_value());
  // A system code without a slot converts to an invalid QColor.
  EXPECT_FALSE(ToQColor(SystemColor(25), QPalette()).isValid());
}

TEST(QtColor, NoneIsTransparentAndDefaultLeavesTheChoiceToTheCaller) {
  const QColor none = ToQColor(clNone, QPalette());
  EXPECT_TRUE(none.isValid());
  EXPECT_EQ(none.alpha(), 0);
  EXPECT_EQ(FromQColor(QColor(Qt::transparent)), clNone);
  // An invalid QColor leaves the caller to choose its own colour, and FromQColor maps an invalid
  // QColor back to clDefault.
  EXPECT_FALSE(ToQColor(clDefault, QPalette()).isValid());
  EXPECT_EQ(FromQColor(QColor()), clDefault);
}

}  // namespace
}  // namespace quelvor
