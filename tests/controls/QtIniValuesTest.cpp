/*
 * Tests how Font, Pen, Brush and FormPos values convert to and from their Qt counterparts. It also
 * tests how TvlkSafeIniFile writes and reads them, with colours kept as the signed integer form of
 * ColorValue. Palette-based colours are resolved only on the way to Qt.
 */
#include "controls/vlkQtIniValues.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "controls/vlkQtColor.h"

namespace quelvor {
namespace {

TEST(QtIniValues, FontKeepsNameSizeEveryStyleAndColour) {
  // The four low bits of bits set the four style flags, so all 16 combinations make the round
  // trip.
  for (int bits = 0; bits < 16; ++bits) {
    SCOPED_TRACE(bits);
    const Font font{"Liberation Serif", 11, {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0},
                    clNavy};
    const QFont qt = ToQFont(font);
    EXPECT_EQ(qt.family(), QString("Liberation Serif"));
    EXPECT_EQ(qt.pointSize(), 11);
    EXPECT_EQ(qt.bold(), font.styles.bold);
    EXPECT_EQ(qt.strikeOut(), font.styles.strikeOut);
    // A QFont carries no colour, so FromQFont takes the colour as a separate argument.
    EXPECT_EQ(FromQFont(qt, font.color), font);
  }
  QFont fractional("Liberation Sans");
  fractional.setPointSizeF(8.5);
  // A fractional point size rounds half to even, so 8.5 becomes 8.
  EXPECT_EQ(FromQFont(fractional, clBlack).size, 8) << "half points round to even";
  // FontColor resolves a system colour through the palette, and clWindowText resolves to the Text
  // role.
  EXPECT_EQ(FontColor(Font{"", 9, {}, clWindowText}, QPalette()), QPalette().color(QPalette::Text));
}

TEST(QtIniValues, PenStylesMapBothWays) {
  struct Case {
    PenStyle style;
    Qt::PenStyle qt;
    PenStyle back;
  };
  // Inside-frame and user-style lines draw solid; they come back as solid.
  const Case cases[] = {{PenStyle::Solid, Qt::SolidLine, PenStyle::Solid},
                        {PenStyle::Dash, Qt::DashLine, PenStyle::Dash},
                        {PenStyle::Dot, Qt::DotLine, PenStyle::Dot},
                        {PenStyle::DashDot, Qt::DashDotLine, PenStyle::DashDot},
                        {PenStyle::DashDotDot, Qt::DashDotDotLine, PenStyle::DashDotDot},
                        {PenStyle::Clear, Qt::NoPen, PenStyle::Clear},
                        {PenStyle::InsideFrame, Qt::SolidLine, PenStyle::Solid},
                        {PenStyle::UserStyle, Qt::SolidLine, PenStyle::Solid},
                        {PenStyle::Alternate, Qt::CustomDashLine, PenStyle::Alternate}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    const QPen pen = ToQPen({c.style, clRed, 3}, QPalette());
    EXPECT_EQ(pen.style(), c.qt);
    EXPECT_EQ(pen.width(), 3);
    EXPECT_EQ(pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(FromQPen(pen), (Pen{c.back, clRed, 3}));
  }
  // Alternate becomes a custom dash pattern of one unit on and one unit off.
  EXPECT_EQ(ToQPen({PenStyle::Alternate, clBlack, 1}, QPalette()).dashPattern(), (QList<qreal>{1.0, 1.0}));
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(7, 8, 9));
  EXPECT_EQ(ToQPen({PenStyle::Solid, clBtnFace, 0}, palette).color(), QColor(7, 8, 9));
  EXPECT_EQ(ToQPen({PenStyle::Solid, clBtnFace, 0}, palette).width(), 0) << "cosmetic one-pixel line";
}

TEST(QtIniValues, BrushStylesMapBothWays) {
  // Position i holds the Qt style expected for the BrushStyle whose integer value is i.
  const Qt::BrushStyle expected[] = {Qt::SolidPattern, Qt::NoBrush,    Qt::HorPattern,   Qt::VerPattern,
                                     Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const Brush brush{static_cast<BrushStyle>(i), clOlive};
    const QBrush qt = ToQBrush(brush, QPalette());
    EXPECT_EQ(qt.style(), expected[i]);
    // clOlive is 128, 128, 0.
    EXPECT_EQ(qt.color(), QColor(128, 128, 0));
    EXPECT_EQ(FromQBrush(qt), brush);
  }
}

TEST(QtIniValues, FormPositionAppliesAndReadsBack) {
  QWidget window;
  ApplyFormPos({40, 30, 320, 210, WindowState::Normal}, window);
  EXPECT_EQ(FormPosOf(window), (FormPos{40, 30, 320, 210, WindowState::Normal}));
  ApplyFormPos(FormPos{}, window);  // the reader's defaults: 0, 0, 640 x 480, maximized
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(FormPosOf(window).state, WindowState::Maximized);
  // The minimized state is read back as well as the maximized one.
  ApplyFormPos({5, 6, 300, 200, WindowState::Minimized}, window);
  EXPECT_EQ(FormPosOf(window).state, WindowState::Minimized);
}

TEST(QtIniValues, SettingsFileKeepsTheIntegerColourValues) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("Settings.ini").toStdString();
  QFont axisFont("Liberation Sans", 12);
  axisFont.setItalic(true);
  {
    TvlkSafeIniFile ini(path);
    ini.WriteFont("Plot", "Axis", FromQFont(axisFont, clWindowText));
    ini.WritePen("Plot", "Grid", FromQPen(QPen(QColor(0, 0, 255), 2, Qt::DashLine)));
    // UpdateFile writes to disk, and the block's end closes the writer before the raw text is
    // read.
    ini.UpdateFile();
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  // clWindowText is stored as a signed integer, 0xFF000008 - 2^32 = -16777208.
  EXPECT_NE(text.str().find("Axis_Color=-16777208"), std::string::npos) << text.str();
  // Pure blue packs to 255 << 16 = 16711680.
  EXPECT_NE(text.str().find("Grid_PenColor=16711680"), std::string::npos) << text.str();
  // A Qt dash line is stored as PenStyle 1.
  EXPECT_NE(text.str().find("Grid_PenStyle=1"), std::string::npos) << text.str();

  TvlkSafeIniFile ini(path);
  Font font;
  ini.ReadFont("Plot", "Axis", font);
  // The font read back compares equal to the original, so the italic flag survives the file.
  EXPECT_EQ(ToQFont(font), axisFont);
  Pen pen;
  ini.ReadPen("Plot", "Grid", pen);
  EXPECT_EQ(ToQPen(pen, QPalette()), QPen(QColor(0, 0, 255), 2, Qt::DashLine));
}

}  // namespace
}  // namespace quelvor
