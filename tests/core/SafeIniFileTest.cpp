/*
 * Tests three INI classes and the IniStore parser beneath them. TvlkSafeIniFile holds a parsed
 * store in memory and writes it back on UpdateFile or when it goes out of scope.
 * TvlkMiniSafeIniFile sends each write to the file at once. TvlkBinaryIniFile keeps a document
 * format that accepts any name. Each test writes its input into a ScratchFolder, opens it, then
 * compares the values read or the raw file text from ReadAll. The cases cover float parsing under
 * each decimal separator, case-insensitive first-match lookup, comments and odd lines kept with CR
 * LF ends, typed round trips, names refused when they would not read back, encoding, and bounds on
 * time and memory.
 */
#include "core/CvlkSafeIniFile.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/CvlkBinaryIniFile.h"
#include "core/CvlkMiniSafeIniFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "tests/core/AllocationMeter.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::AllocationMeter;
using testing::ReadAll;
using testing::ScratchFolder;

// Sets the process-wide decimal separator for one loop pass and restores the earlier one on
// destruction, so a case cannot leave its separator behind for later cases or tests.
class SeparatorGuard {
 public:
  explicit SeparatorGuard(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
  ~SeparatorGuard() { SetDecimalSeparator(saved_); }

 private:
  char saved_;
};

// No file in these tests holds this value, so getting it back shows the reader fell back to its
// default.
constexpr double kDefault = -99;

TEST(IniFloatReaders, MiniSafeSwapsOnlyTheFirstForeignSeparator) {
  ScratchFolder folder;
  const std::string file = folder.Write("f.ini", "[S]\nA=2,5\nB=1,234.5\nC=2.5\nD=\nE=abc\nF= -1.5E-3 \n");
  struct Case {
    char separator;
    const char* key;
    double value;
  };
  // With '.', "2,5" becomes 2.5. "1,234.5" becomes "1.234.5", which is invalid, so the default is
  // returned. With ',', "2.5" turns into "2,5" and reads as 2.5. The section is asked for as "s"
  // although the file has "[S]". Blanks around F are trimmed.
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
  // Any non-numeric character counts as the separator: a blank, comma, point or semicolon. So "2
  // 5" and "1;5" read as 2.5 and 1.5. Two such characters, as in "1 000,5" or "1,234.5", make the
  // value invalid.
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
    // Blanks around names and values are trimmed. Of the duplicate keys and the two case-variant
    // sections, only the first one counts.
    EXPECT_EQ(ini.ReadString("GENERAL", "NAME", "-"), "first");
    // Names that differ only in letter case are listed once, in their first spelling.
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"General"});
    EXPECT_EQ(ini.ReadSection("general"), std::vector<std::string>{"Name"});
    // Each line-break character becomes a blank, which gives the two blanks in "v  [Injected]", so
    // the value cannot open a section.
    ini.WriteString("General", "Added", "v\r\n[Injected]");
    ini.WriteInteger("New", "X", 7);
  }
  // The whole file is rewritten with CR LF ends and "Name = first " trimmed. The new key goes
  // after the last key of the first [General], before its blank line. Comments and the second
  // [general] stay in place, and the new section comes last.
  EXPECT_EQ(ReadAll(file),
            "; header comment\r\n[General]\r\nName=first\r\nname=second\r\nAdded=v  [Injected]\r\n\r\n"
            "[general]\r\nName=third\r\n; trailing\r\n[New]\r\nX=7\r\n");
}

TEST(IniStore, ReadsWindows1252FilesAndWritesUtf8) {
  ScratchFolder folder;
  // The lone high byte is not valid UTF-8, so the file is read as Windows-1252 and its value is
  // given back in UTF-8.
  const std::string file = folder.Write("old.ini", "[Units]\nT=\xB0" "C\n");
  TvlkSafeIniFile ini(file);
  EXPECT_EQ(ini.ReadString("Units", "T", ""), "\xC2\xB0" "C");
  ini.WriteString("Units", "U", "x");
  // The rewrite stores every value in UTF-8, including the one that was converted.
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(file), "[Units]\r\nT=\xC2\xB0" "C\r\nU=x\r\n");
}

TEST(SafeIniFile, TypedValuesRoundTripThroughAFile) {
  ScratchFolder folder;
  const std::string file = folder.File("typed.ini");
  // Every field differs from its default, some are negative, so a reader that returns defaults
  // fails.
  const Font font{"Liberation Serif", 14, {true, false, true, true}, 0x00FF8040};
  const Pen pen{PenStyle::DashDotDot, 0x0000FF, 3};
  const Brush brush{BrushStyle::DiagCross, -16777201};
  const FormPos position{12, -5, 800, 600, WindowState::Normal};
  // An empty item, and an item holding " = ", must come back exactly as written.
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
  // Preset to other values so that ReadFormPos has to overwrite every field.
  FormPos readPosition{1, 1, 1, 1, WindowState::Minimized};
  std::vector<std::string> readLines;
  // Section and key are given in lower case: lookups ignore case.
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
  // 0.1 comes back bit-exact, so WriteFloat writes enough digits for a round trip.
  EXPECT_EQ(ini.ReadFloat("Plot", "Scale", 0), 0.1);
  EXPECT_EQ(ini.ReadFontStyles("Plot", "Title", {}), font.styles);
  // Compound values are stored as several keys named key_Suffix: a flag as 1, a pen style and a
  // window state as integers.
  EXPECT_EQ(ini.ReadString("Plot", "Title_Underline", ""), "1");
  EXPECT_EQ(ini.ReadString("Plot", "Axis_PenStyle", ""), "4");
  EXPECT_EQ(ini.ReadString("Main", "Form_WindowState", ""), "0");
}

TEST(SafeIniFile, ReadersKeepCurrentValuesExceptFormPosDefaults) {
  ScratchFolder folder;
  // A pen style of 42 and a width that is not a number.
  const TvlkSafeIniFile ini(folder.Write("p.ini", "[S]\nP_PenStyle=42\nP_PenWidth=x\n"));
  Pen pen{PenStyle::Dot, 5, 2};
  ini.ReadPen("S", "P", pen);
  // The pen is left exactly as it was; with no F_ keys the font likewise stays as it was.
  EXPECT_EQ(pen, (Pen{PenStyle::Dot, 5, 2}));
  Font font{"Keep", 9, {true, true, false, false}, 3};
  ini.ReadFont("S", "F", font);
  EXPECT_EQ(font, (Font{"Keep", 9, {true, true, false, false}, 3}));
  FormPos position{5, 6, 7, 8, WindowState::Normal};
  ini.ReadFormPos("S", "Never", position);
  // Unlike the other readers, ReadFormPos of a missing key resets the position to 0, 0, 640, 480,
  // maximized.
  EXPECT_EQ(position, (FormPos{0, 0, 640, 480, WindowState::Maximized}));
}

TEST(SafeIniFile, StringListsShrinkByTheirCountAndKeepOldKeys) {
  ScratchFolder folder;
  const std::string file = folder.File("l.ini");
  {
    TvlkSafeIniFile ini(file);
    ini.WriteStrings("S", "L", {"1", "2", "3", "4", "5"});
    // The shorter list sets the count to 3 but leaves L4 and L5 in the file.
    ini.WriteStrings("S", "L", {"a", "b", "c"});
  }
  const TvlkSafeIniFile ini(file);
  EXPECT_EQ(ini.ReadString("S", "L5", ""), "5");
  std::vector<std::string> lines{"x"};
  // The list is replaced by the stored count of items, so the preset "x" is gone.
  ini.ReadStrings("S", "L", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));

  std::vector<std::string> kept{"keep1", "keep2"};
  // Without a NumMissing key the vector is left untouched.
  ini.ReadStrings("S", "Missing", kept);
  EXPECT_EQ(kept, (std::vector<std::string>{"keep1", "keep2"}));
}

TEST(SafeIniFile, StringListCountsAreBoundedByWhatTheFileHolds) {
  ScratchFolder folder;
  const TvlkSafeIniFile ini(folder.Write("l.ini", "[S]\nNumL=2000000000\nL1=a\n[T]\nNumL=4\nL1=a\n"));
  std::vector<std::string> lines;
  ini.ReadStrings("S", "L", lines);
  // A count far above the file's contents yields just two entries here. L2 is absent, so it reads
  // as empty.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", ""}));
  std::vector<std::string> padded{"x", "y", "z"};
  ini.ReadStrings("T", "L", padded);
  // With a count of 4, L1 overwrites the first entry. The missing L2 and L3 keep "y" and "z", and
  // the new fourth slot is empty.
  EXPECT_EQ(padded, (std::vector<std::string>{"a", "y", "z", ""}));
}

TEST(SafeIniFile, TwoStepConstructionAndExplicitUpdate) {
  ScratchFolder folder;
  const std::string file = folder.Write("t.ini", "[A]\nB=1\n");
  TvlkSafeIniFile ini;
  // A default-built object has no store until LoadFromFile.
  EXPECT_FALSE(ini.TextStoreInUse());
  ini.LoadFromFile(file);
  EXPECT_TRUE(ini.TextStoreInUse());
  EXPECT_TRUE(ini.ReadBool("A", "B", false));
  ini.WriteBool("A", "B", false);
  // Deleting a key that does not exist is not an error.
  ini.DeleteKey("A", "Gone");
  // Edits stay in memory until UpdateFile, which writes CR LF ends and the bool as 0.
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
  // The key the second object wrote survives, so each write starts from the file as it stands, not
  // from a copy taken at opening.
  first.WriteBool("General", "PureFluid", true);
  // Lists are stored as NumStatistics plus Statistics1..n, with values kept verbatim.
  first.WriteStrings("Rho", "Statistics", {"r2 = 0.99", "n = 12"});
  EXPECT_EQ(ReadAll(file),
            "[General]\r\nFluidName=Brine\r\nPureFluid=1\r\n[Rho]\r\nA_1=1050.25\r\nNumStatistics=2\r\n"
            "Statistics1=r2 = 0.99\r\nStatistics2=n = 12\r\n");
  const TvlkMiniSafeIniFile reader(file);
  EXPECT_EQ(reader.ReadFloat("rho", "a_1", 0), 1050.25);
  EXPECT_EQ(reader.ReadInteger("Rho", "NumStatistics", 0), 2);
  EXPECT_TRUE(reader.ReadBool("General", "PureFluid", false));
}

// Hashed look-ups must agree with the linear rules: letters fold as ASCII
// only, the first of equal names wins, and deletions leave the rest findable.
TEST(IniStore, LookUpsAfterEditsFollowFirstMatchAndCaseRules) {
  // Parse works on text directly, with no file involved.
  IniStore store = IniStore::Parse(
      "[S]\nKey=1\nKEY=2\n\xC3\x84=upper\n\xC3\xA4=lower\nOther=3\n; note\n[s]\nKey=4\n[T]\nA=5\n");
  EXPECT_EQ(store.ReadString("s", "key", "-"), "1");
  EXPECT_EQ(store.ReadString("S", "\xC3\x84", "-"), "upper");  // non-ASCII letters are not folded
  EXPECT_EQ(store.ReadString("S", "\xC3\xA4", "-"), "lower");
  // Key and KEY give one name. The two non-ASCII names are distinct because only ASCII letters
  // fold, which makes the count of 4.
  EXPECT_EQ(store.KeyNames("S"), (std::vector<std::string>{"Key", "\xC3\x84", "\xC3\xA4", "Other"}));
  EXPECT_EQ(store.KeyCount("S"), 4u);
  EXPECT_EQ(store.SectionNames(), (std::vector<std::string>{"S", "T"}));

  store.DeleteKey("S", "kEy");  // every line of the key goes
  EXPECT_FALSE(store.ValueExists("S", "Key"));
  // After a deletion the remaining keys are still found, so the index stays consistent with the
  // lines.
  EXPECT_EQ(store.ReadString("S", "other", "-"), "3");
  store.SetValue("S", "New", "6");
  // A different spelling updates the existing key in place instead of adding a second one.
  store.SetValue("S", "OTHER", "7");
  EXPECT_EQ(store.ReadString("S", "new", "-"), "6");
  EXPECT_EQ(store.ReadString("S", "Other", "-"), "7");

  store.EraseSection("S");  // both sections of that name
  EXPECT_FALSE(store.SectionExists("s"));
  EXPECT_EQ(store.ReadString("T", "a", "-"), "5");
  store.SetValue("s", "Key", "8");
  // After its sections are erased, a name is created anew at the end, spelled as given. The
  // comment inside the old [S] is gone with it.
  EXPECT_EQ(store.SectionNames(), (std::vector<std::string>{"T", "s"}));
  EXPECT_EQ(store.Serialize(), "[T]\r\nA=5\r\n[s]\r\nKey=8\r\n");
}

// Blank lines, comments and unknown lines come back as they were, each with a
// CR LF, whatever line ends the file had.
TEST(IniStore, OtherLinesSurviveWithTheirTextWhateverTheLineEnds) {
  // A lone CR, a lone LF and CR LF each end a line. The last line has no end, yet it still gets CR
  // LF.
  const IniStore store = IniStore::Parse("\r\n; top\r[A]\n\n  odd line \n\r\nx=1\n\n\n;c\r\n[B]\ny=2");
  EXPECT_EQ(store.Serialize(), "\r\n; top\r\n[A]\r\n\r\n  odd line \r\n\r\nx=1\r\n\r\n\r\n;c\r\n[B]\r\ny=2\r\n");
  // Three empty lines come back as exactly three CR LF.
  EXPECT_EQ(IniStore::Parse("\n\n\n").Serialize(), "\r\n\r\n\r\n");
}

// 100,000 keys in a section or 100,000 sections open, list and read back in
// linear time (quadratic look-ups took close to a minute here).
TEST(IniStore, ManyKeysAndManySectionsOpenQuickly) {
  constexpr int kCount = 100000;
  ScratchFolder folder;
  std::string keys = "[Big]\n", sections;
  for (int i = 0; i < kCount; ++i) {
    keys += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // One file holds kCount keys in one section. The other holds kCount one-key sections.
    sections += "[Section" + std::to_string(i) + "]\nK=" + std::to_string(i) + "\n";
  }
  const std::string keysFile = folder.Write("keys.ini", keys);
  const std::string sectionsFile = folder.Write("sections.ini", sections);
  const std::clock_t start = std::clock();  // processor time: a busy machine does not count
  {
    const TvlkSafeIniFile ini(keysFile);
    EXPECT_EQ(ini.ReadSection("big").size(), static_cast<std::size_t>(kCount));
    // The last line is read, so the whole section was listed.
    EXPECT_EQ(ini.ReadSectionValues("Big").back(), "Key99999=99999");
    EXPECT_EQ(ini.ReadInteger("BIG", "key99999", -1), 99999);
    std::vector<std::string> lines;
    ini.ReadStrings("Big", "Key", lines);  // no count: nothing to read
    EXPECT_TRUE(lines.empty());
  }
  {
    const TvlkSafeIniFile ini(sectionsFile);
    EXPECT_EQ(ini.ReadSections().size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(ini.ReadInteger("section99999", "k", -1), 99999);
  }
  // The mini reader and the binary reader open the same large text file.
  EXPECT_EQ(TvlkMiniSafeIniFile(keysFile).ReadInteger("Big", "Key5", -1), 5);
  {
    TvlkBinaryIniFile document(keysFile);  // a text file opened as a document
    EXPECT_EQ(document.ReadInteger("Big", "Key99999", -1), 99999);
  }
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(seconds, 15.0);  // about a second here, under the sanitizers too; quadratic look-ups took minutes
}

// Names are refused when the text format would give them back as something
// else; values only lose their line breaks. Nothing reaches the file.
TEST(IniStore, NamesThatWouldReadBackDifferentlyAreRefused) {
  struct Case {
    const char* section;
    const char* key;
  };
  ScratchFolder folder;
  const std::string file = folder.Write("n.ini", "[Keep]\nA=1\n");
  // The refused names: a key holding '=' or starting with '[' or ';', a section holding ']', an
  // empty key, names with a leading or trailing blank or tab, line breaks in either name, and
  // bytes that are not UTF-8 in either.
  for (const Case c : {Case{"S", "a=b"}, Case{"S", "[Injected]"}, Case{"S", ";hidden"}, Case{"Sec]tion", "k"},
                       Case{"S", ""}, Case{"S", " padded"}, Case{"S", "tab\t"}, Case{" S", "k"}, Case{"S", "two\nlines"},
                       Case{"two\rlines", "k"}, Case{"S", "\xFF"}, Case{"\xC3", "k"}}) {
    {
      TvlkSafeIniFile ini(file);
      EXPECT_THROW(ini.WriteString(c.section, c.key, "1"), EvlkFileError) << c.section << " / " << c.key;
      if (*c.key) {  // an empty key is a fine list name: "Num", "1", "2", ...
        EXPECT_THROW(ini.WriteStrings(c.section, c.key, {"x"}), EvlkFileError) << c.section << " / " << c.key;
      }
    }
    // The mini reader refuses the same names.
    EXPECT_THROW(TvlkMiniSafeIniFile(file).WriteString(c.section, c.key, "1"), EvlkFileError);
    // After each case the file is unchanged, including after the Safe object went out of scope.
    EXPECT_EQ(ReadAll(file), "[Keep]\nA=1\n") << c.section << " / " << c.key;
  }
  // Unusual names that do read back, and a value with breaks and a bracket.
  {
    TvlkSafeIniFile ini(file);
    // These characters are accepted where the format cannot misread them: '[' not starting a
    // section name, ']' inside a key, ';' not first in a key.
    ini.WriteString("[Odd", "k]ey;x", "v");
    ini.WriteString("a=b;c", "x[y", "line\n[Injected]");
    // An empty section name is accepted.
    ini.WriteString("", "\xC3\xA4", "empty section");
  }
  const TvlkSafeIniFile ini(file);
  EXPECT_EQ(ini.ReadString("[Odd", "k]ey;x", "-"), "v");
  EXPECT_EQ(ini.ReadString("a=b;c", "x[y", "-"), "line [Injected]");
  EXPECT_EQ(ini.ReadString("", "\xC3\xA4", "-"), "empty section");
  // The sections are listed in order of creation, with the empty name last.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Keep", "[Odd", "a=b;c", ""}));
  // The binary document stores any name.
  const std::string documentFile = folder.File("d.quelvor");
  {
    TvlkBinaryIniFile document(documentFile, true);
    // Names that the text format refuses are stored here unchanged.
    document.WriteString("Sec]tion", "a=b", "1");
    document.WriteString("S", ";hidden", "2");
  }
  TvlkBinaryIniFile document(documentFile);
  EXPECT_EQ(document.ReadString("Sec]tion", "a=b", "-"), "1");
  EXPECT_EQ(document.ReadString("S", ";hidden", "-"), "2");
}

// A value that is not UTF-8 would turn the whole file into Windows-1252 text
// on the next read and change every other non-ASCII value with it.
TEST(IniStore, AValueThatIsNotUtf8KeepsTheOtherValuesIntact) {
  ScratchFolder folder;
  const std::string file = folder.Write("u.ini", "[Units]\nT=\xC2\xB0" "C\n");
  {
    TvlkSafeIniFile ini(file);
    // The byte is converted as Windows-1252 when written, so the file stays UTF-8.
    ini.WriteString("Units", "Raw", "\xFF");
  }
  const TvlkSafeIniFile ini(file);
  // The earlier UTF-8 value comes back byte for byte, so the file was read as UTF-8 again.
  EXPECT_EQ(ini.ReadString("Units", "T", ""), "\xC2\xB0" "C");
  EXPECT_EQ(ini.ReadString("Units", "Raw", ""), "\xC3\xBF");  // the byte read as Windows-1252
}

// A file of line ends is held as one text: 10 MB open in about twice their
// size (it took 1.9 GB). Files of short entries stay within a small factor.
TEST(IniStore, MemoryFollowsTheFileSize) {
  constexpr std::size_t MB = 1 << 20;
  ScratchFolder folder;
  // Ten MB made of nothing but line ends.
  std::string text(10 * MB, '\n');
  const std::string lineEnds = folder.Write("ends.ini", text);
  text = "[S]\n";
  // About 2 MB of short lines of the form Kn=digit.
  for (int i = 0; text.size() < 2 * MB; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i % 10) + "\n";
  const std::string entries = folder.Write("entries.ini", text);
  text = std::string();
  struct Case {
    std::string file;
    std::size_t size;
    double factor;
  };
  // Peak memory while opening must stay below 2.5 × 10 MB for the line ends and below 12 × 2 MB
  // for the entries.
  for (const Case& c : {Case{lineEnds, 10 * MB, 2.5}, Case{entries, 2 * MB, 12}}) {
    {
      const AllocationMeter meter;
      const TvlkSafeIniFile ini(c.file);
      EXPECT_LT(meter.Peak(), c.factor * c.size) << c.file;
    }
    {
      const AllocationMeter meter;
      TvlkMiniSafeIniFile ini(c.file);
      EXPECT_LT(meter.Peak(), c.factor * c.size) << c.file;
    }
  }
  EXPECT_THROW(TvlkBinaryIniFile{lineEnds}, EvlkNotBinaryIniFile);  // no section: not a document
}

// A file that cannot be held gets the reader's error, whether the read or the
// parse runs out of memory, never an escaped std::bad_alloc.
TEST(IniStore, AFileThatCannotBeHeldIsAReaderError) {
  constexpr std::size_t MB = 1 << 20;
  ScratchFolder folder;
  // The file is over 4 MB, so either ceiling in the loop is too small to hold it.
  const std::string file = folder.Write("big.ini", "[S]\n" + std::string(4 * MB, '\n') + "K=1\n");
  for (const std::size_t ceiling : {2 * MB, 6 * MB}) {  // the read fails; the parse fails
    // The ceiling limits what allocations may take. Each reader must turn the failure into
    // EvlkFileError.
    const AllocationMeter meter(ceiling);
    EXPECT_THROW(TvlkSafeIniFile ini(file), EvlkFileError) << ceiling;
    EXPECT_THROW(TvlkMiniSafeIniFile ini(file), EvlkFileError) << ceiling;
    EXPECT_THROW(TvlkBinaryIniFile document(file), EvlkFileError) << ceiling;
  }
  // 12 MB is enough, so the same file then opens and reads.
  const AllocationMeter meter(12 * MB);
  EXPECT_EQ(TvlkSafeIniFile(file).ReadInteger("S", "K", 0), 1);
}

TEST(MiniSafeIniFile, UnreadableFileIsAnError) {
  ScratchFolder folder;
  // A folder named like an INI file cannot be read as one.
  std::filesystem::create_directory(folder.File("dir.ini"));
  EXPECT_THROW(TvlkMiniSafeIniFile(folder.File("dir.ini")), EvlkFileError);
  // A missing file is not an error.
  EXPECT_NO_THROW(TvlkMiniSafeIniFile(folder.File("missing.ini")));
}

}  // namespace
}  // namespace quelvor
