#include "core/CvlkSafeIniFile.h"

#include <gtest/gtest.h>

#include "core/CvlkMiniSafeIniFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

class SeparatorGuard {
 public:
  explicit SeparatorGuard(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
  ~SeparatorGuard() { SetDecimalSeparator(saved_); }

 private:
  char saved_;
};

constexpr double kDefault = -99;

TEST(IniFloatReaders, MiniSafeSwapsOnlyTheFirstForeignSeparator) {
  ScratchFolder folder;
  const std::string file = folder.Write("f.ini", "[S]\nA=2,5\nB=1,234.5\nC=2.5\nD=\nE=abc\nF= -1.5E-3 \n");
  struct Case {
    char separator;
    const char* key;
    double value;
  };
  for (const Case c : {Case{'.', "A", 2.5}, Case{'.', "B", kDefault}, Case{'.', "C", 2.5}, Case{'.', "D", kDefault},
                       Case{'.', "E", kDefault}, Case{'.', "F", -0.0015}, Case{',', "A", 2.5}, Case{',', "C", 2.5},
                       Case{',', "B", kDefault}, Case{'.', "Missing", kDefault}}) {
    SeparatorGuard guard(c.separator);
    EXPECT_EQ(TvlkMiniSafeIniFile(file).ReadFloat("s", c.key, kDefault), c.value) << c.separator << c.key;
  }
}

TEST(IniFloatReaders, SafeTurnsEveryOtherCharacterIntoTheSeparator) {
  ScratchFolder folder;
  const std::string file =
      folder.Write("f.ini", "[S]\nA=2.5\nB=2,5\nC=2 5\nD=-1.5E-3\nE=\nF=1 000,5\nG=1;5\nH=1,234.5\n");
  struct Case {
    char separator;
    const char* key;
    double value;
  };
  for (const Case c : {Case{',', "A", 2.5}, Case{',', "B", 2.5}, Case{',', "C", 2.5}, Case{',', "D", -0.0015},
                       Case{',', "E", kDefault}, Case{',', "F", kDefault}, Case{'.', "G", 1.5}, Case{'.', "B", 2.5},
                       Case{'.', "H", kDefault}}) {
    SeparatorGuard guard(c.separator);
    EXPECT_EQ(TvlkSafeIniFile(file).ReadFloat("S", c.key, kDefault), c.value) << c.separator << c.key;
  }
}

TEST(IniStore, NamesIgnoreCaseFirstMatchWinsAndCommentsSurvive) {
  ScratchFolder folder;
  const std::string file = folder.Write("s.ini",
                                        "; header comment\n[General]\nName = first \nname=second\n\n"
                                        "[general]\nName=third\n; trailing\n");
  {
    TvlkSafeIniFile ini(file);
    EXPECT_EQ(ini.ReadString("GENERAL", "NAME", "-"), "first");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"General"});
    EXPECT_EQ(ini.ReadSection("general"), std::vector<std::string>{"Name"});
    ini.WriteString("General", "Added", "v\r\n[Injected]");
    ini.WriteInteger("New", "X", 7);
  }
  EXPECT_EQ(ReadAll(file),
            "; header comment\r\n[General]\r\nName=first\r\nname=second\r\nAdded=v  [Injected]\r\n\r\n"
            "[general]\r\nName=third\r\n; trailing\r\n[New]\r\nX=7\r\n");
}

TEST(IniStore, ReadsWindows1252FilesAndWritesUtf8) {
  ScratchFolder folder;
  const std::string file = folder.Write("old.ini", "[Units]\nT=\xB0" "C\n");
  TvlkSafeIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Units", "T", ""), "\xC2\xB0" "C");
  ini.WriteString("Units", "U", "x");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(file), "[Units]\r\nT=\xC2\xB0" "C\r\nU=x\r\n");
}

TEST(SafeIniFile, TypedValuesRoundTripThroughAFile) {
  ScratchFolder folder;
  const std::string file = folder.File("typed.ini");
  const Font font{"Liberation Serif", 14, {true, false, true, true}, 0x00FF8040};
  const Pen pen{PenStyle::DashDotDot, 0x0000FF, 3};
  const Brush brush{BrushStyle::DiagCross, -16777201};
  const FormPos position{12, -5, 800, 600, WindowState::Normal};
  const std::vector<std::string> lines{"first", "", "third = x"};
  {
    TvlkSafeIniFile ini(file);
    ini.WriteFont("Plot", "Title", font);
    ini.WritePen("Plot", "Axis", pen);
    ini.WriteBrush("Plot", "Back", brush);
    ini.WriteFormPos("Main", "Form", position);
    ini.WriteStrings("Notes", "Line", lines);
    ini.WriteFloat("Plot", "Scale", 0.1);
  }
  const TvlkSafeIniFile ini(file);
  Font readFont;
  Pen readPen;
  Brush readBrush;
  FormPos readPosition{1, 1, 1, 1, WindowState::Minimized};
  std::vector<std::string> readLines;
  ini.ReadFont("plot", "title", readFont);
  ini.ReadPen("Plot", "Axis", readPen);
  ini.ReadBrush("Plot", "Back", readBrush);
  ini.ReadFormPos("Main", "Form", readPosition);
  ini.ReadStrings("Notes", "Line", readLines);
  EXPECT_EQ(readFont, font);
  EXPECT_EQ(readPen, pen);
  EXPECT_EQ(readBrush, brush);
  EXPECT_EQ(readPosition, position);
  EXPECT_EQ(readLines, lines);
  EXPECT_EQ(ini.ReadFloat("Plot", "Scale", 0), 0.1);
  EXPECT_EQ(ini.ReadFontStyles("Plot", "Title", {}), font.styles);
  EXPECT_EQ(ini.ReadString("Plot", "Title_Underline", ""), "1");
  EXPECT_EQ(ini.ReadString("Plot", "Axis_PenStyle", ""), "4");
  EXPECT_EQ(ini.ReadString("Main", "Form_WindowState", ""), "0");
}

TEST(SafeIniFile, ReadersKeepCurrentValuesExceptFormPosDefaults) {
  ScratchFolder folder;
  const TvlkSafeIniFile ini(folder.Write("p.ini", "[S]\nP_PenStyle=42\nP_PenWidth=x\n"));
  Pen pen{PenStyle::Dot, 5, 2};
  ini.ReadPen("S", "P", pen);
  EXPECT_EQ(pen, (Pen{PenStyle::Dot, 5, 2}));
  Font font{"Keep", 9, {true, true, false, false}, 3};
  ini.ReadFont("S", "F", font);
  EXPECT_EQ(font, (Font{"Keep", 9, {true, true, false, false}, 3}));
  FormPos position{5, 6, 7, 8, WindowState::Normal};
  ini.ReadFormPos("S", "Never", position);
  EXPECT_EQ(position, (FormPos{0, 0, 640, 480, WindowState::Maximized}));
}

TEST(SafeIniFile, StringListsShrinkByTheirCountAndKeepOldKeys) {
  ScratchFolder folder;
  const std::string file = folder.File("l.ini");
  {
    TvlkSafeIniFile ini(file);
    ini.WriteStrings("S", "L", {"1", "2", "3", "4", "5"});
    ini.WriteStrings("S", "L", {"a", "b", "c"});
  }
  const TvlkSafeIniFile ini(file);
  EXPECT_EQ(ini.ReadString("S", "L5", ""), "5");
  std::vector<std::string> lines{"x"};
  ini.ReadStrings("S", "L", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));

  std::vector<std::string> kept{"keep1", "keep2"};
  ini.ReadStrings("S", "Missing", kept);
  EXPECT_EQ(kept, (std::vector<std::string>{"keep1", "keep2"}));
}

TEST(SafeIniFile, StringListCountsAreBoundedByWhatTheFileHolds) {
  ScratchFolder folder;
  const TvlkSafeIniFile ini(folder.Write("l.ini", "[S]\nNumL=2000000000\nL1=a\n[T]\nNumL=4\nL1=a\n"));
  std::vector<std::string> lines;
  ini.ReadStrings("S", "L", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", ""}));
  std::vector<std::string> padded{"x", "y", "z"};
  ini.ReadStrings("T", "L", padded);
  EXPECT_EQ(padded, (std::vector<std::string>{"a", "y", "z", ""}));
}

TEST(SafeIniFile, TwoStepConstructionAndExplicitUpdate) {
  ScratchFolder folder;
  const std::string file = folder.Write("t.ini", "[A]\nB=1\n");
  TvlkSafeIniFile ini;
  EXPECT_FALSE(ini.TextStoreInUse());
  ini.LoadFromFile(file);
  EXPECT_TRUE(ini.TextStoreInUse());
  EXPECT_TRUE(ini.ReadBool("A", "B", false));
  ini.WriteBool("A", "B", false);
  ini.DeleteKey("A", "Gone");
  EXPECT_EQ(ReadAll(file), "[A]\nB=1\n");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(file), "[A]\r\nB=0\r\n");
}

TEST(MiniSafeIniFile, WritesReachTheFileAtOnceAndKeepOthersKeys) {
  ScratchFolder folder;
  const std::string file = folder.File("fluid.quelvorfit");
  TvlkMiniSafeIniFile first(file);
  first.WriteString("General", "FluidName", "Brine");
  TvlkMiniSafeIniFile second(file);
  second.WriteFloat("Rho", "A_1", 1050.25);
  first.WriteBool("General", "PureFluid", true);
  first.WriteStrings("Rho", "Statistics", {"r2 = 0.99", "n = 12"});
  EXPECT_EQ(ReadAll(file),
            "[General]\r\nFluidName=Brine\r\nPureFluid=1\r\n[Rho]\r\nA_1=1050.25\r\nNumStatistics=2\r\n"
            "Statistics1=r2 = 0.99\r\nStatistics2=n = 12\r\n");
  const TvlkMiniSafeIniFile reader(file);
  EXPECT_EQ(reader.ReadFloat("rho", "a_1", 0), 1050.25);
  EXPECT_EQ(reader.ReadInteger("Rho", "NumStatistics", 0), 2);
  EXPECT_TRUE(reader.ReadBool("General", "PureFluid", false));
}

TEST(MiniSafeIniFile, UnreadableFileIsAnError) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.File("dir.ini"));
  EXPECT_THROW(TvlkMiniSafeIniFile(folder.File("dir.ini")), EvlkFileError);
  EXPECT_NO_THROW(TvlkMiniSafeIniFile(folder.File("missing.ini")));
}

}  // namespace
}  // namespace quelvor
