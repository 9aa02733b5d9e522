// Column data files: the format guessed from the last line, header lines,
// and the values read per column.

#include <gtest/gtest.h>

#include "fit/CvlkDatafile.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

// One line for DetectDataFormat and the format expected from it.
struct FormatCase {
  const char* line;
  char decimal;  // 0: none detected
  char column;   // 0: one column
  // Expected ColumnCount.
  int count;
};

// The last line alone decides; a line that reads both ways is read with
// '.' or ',' decimals, never with a point between columns.
TEST(DataFileFormat, LastLineGivesSeparatorsAndCount) {
  // Whole numbers do not choose the decimal mark ("1;2;3.5"). Blanks around ';' are dropped.
  // "10,20" with no point reads the comma as the column separator. A leading label still counts as
  // a column.
  const FormatCase cases[] = {
      {"1.5;2.5;3.5", '.', ';', 3},
      {"1,5;2,5", ',', ';', 2},
      {"10 20 30", 0, ' ', 3},
      {"-2.5", 0, 0, 1},
      {"1.5;2.5;3", '.', ';', 3},
      {"1,5;2,5;3", ',', ';', 3},
      {"1;2;3.5", '.', ';', 3},
      {"1.5 2.5 3", '.', ' ', 3},
      {"1.5; 2.5", '.', ';', 2},
      {"1.5 ;2.5", '.', ';', 2},
      {"1,5\t2,5", ',', '\t', 2},
      {"  1.5e-3\t-2.5E+4", '.', '\t', 2},
      {"10 20", 0, ' ', 2},
      {"10,20", 0, ',', 2},
      {"1.50000 | 2.50000", '.', '|', 2},
      {"1.5    2.5    3.5   ", '.', ' ', 3},
      {"Run;1.5;2.5", '.', ';', 3},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.line);
    const TDataFormat format = DetectDataFormat(c.line);
    EXPECT_TRUE(format.Found);
    // The decimal separator is compared only when one was found; otherwise the expected value is
    // 0.
    EXPECT_EQ(format.DecimalFound ? format.DecimalSeparator : 0, c.decimal);
    EXPECT_EQ(format.ColumnSeparator, c.column);
    EXPECT_EQ(format.ColumnCount, c.count);
  }
}

// Columns are numbered from 1; a null column (past the count) gives an empty list.
std::vector<double> ValuesOf(const TvlkDataFile& file, int column) {
  const TvlkColumn* c = file.Columns().GetColumn(column);
  return c != nullptr ? c->Values() : std::vector<double>{};
}

TEST(DataFile, HeaderLinesNameTheColumnsAndDataFollow) {
  TvlkDataFile file;
  // CRLF endings and a trailing empty line are accepted; the title line gives no column name, only
  // the ';' line does.
  ASSERT_TRUE(file.LoadFromText("Glycol data, measured 2024\r\nT;Mass %\r\n-10;1,5\r\n0;2,5\r\n\r\n"));
  EXPECT_EQ(file.Status(), TvlkDataFile::dsRead);
  EXPECT_EQ(file.GetColumnCount(), 2);
  EXPECT_EQ(file.HeaderSeparator(), ';');
  EXPECT_EQ(file.Columns().GetColumn(1)->HeaderNames(), std::vector<std::string>{"T"});
  EXPECT_EQ(file.Columns().GetColumn(2)->HeaderNames(), std::vector<std::string>{"Mass %"});
  EXPECT_EQ(ValuesOf(file, 1), (std::vector<double>{-10, 0}));
  EXPECT_EQ(ValuesOf(file, 2), (std::vector<double>{1.5, 2.5}));
}

TEST(DataFile, QuotedHeaderNames) {
  TvlkDataFile file;
  // Each quoted header line adds one name per column, so two lines give two names each.
  ASSERT_TRUE(file.LoadFromText("\"T\" \"X\"\n\"deg C\"  \"%\"\n1 2\n"));
  EXPECT_EQ(file.HeaderSeparator(), '"');
  EXPECT_EQ(file.Columns().GetColumn(1)->HeaderNames(), (std::vector<std::string>{"T", "deg C"}));
  EXPECT_EQ(file.Columns().GetColumn(2)->HeaderNames(), (std::vector<std::string>{"X", "%"}));
  // One column gets its name from a quoted line only.
  ASSERT_TRUE(file.LoadFromText("\"Cp\"\nTemperature\n4.2\n4.1\n"));
  EXPECT_EQ(file.Columns().GetColumn(1)->HeaderNames(), std::vector<std::string>{"Cp"});
  EXPECT_EQ(ValuesOf(file, 1), (std::vector<double>{4.2, 4.1}));
}

TEST(DataFile, LabelBeforeTheNumbersIsSkipped) {
  TvlkDataFile file;
  // The label's column is filled with the first number, so columns 1 and 2 both read 1.5.
  ASSERT_TRUE(file.LoadFromText("Run;1.5;2.5\n"));
  EXPECT_EQ(ValuesOf(file, 1), std::vector<double>{1.5});
  EXPECT_EQ(ValuesOf(file, 2), std::vector<double>{1.5});
  EXPECT_EQ(ValuesOf(file, 3), std::vector<double>{2.5});
}

TEST(DataFile, ValuesInTheFilesOwnSyntax) {
  TvlkDataFile file;
  // In this ';' file a blank groups thousands, and a leading '+' is read.
  ASSERT_TRUE(file.LoadFromText("1 234,5;2,5\n-1,5E2;+3\n"));
  EXPECT_EQ(ValuesOf(file, 1), (std::vector<double>{1234.5, -150}));
  EXPECT_EQ(ValuesOf(file, 2), (std::vector<double>{2.5, 3}));
  // Aligned columns with runs of blanks, and a file of one data line.
  ASSERT_TRUE(file.LoadFromText("   1.5     -2.5\n  10.25    3e-2   \n"));
  EXPECT_EQ(ValuesOf(file, 1), (std::vector<double>{1.5, 10.25}));
  EXPECT_EQ(ValuesOf(file, 2), (std::vector<double>{-2.5, 0.03}));
  // A single value with no line end is a whole file.
  ASSERT_TRUE(file.LoadFromText("7"));
  EXPECT_EQ(ValuesOf(file, 1), std::vector<double>{7});
}

TEST(DataFile, FailuresKeepWhatWasRead) {
  TvlkDataFile file;
  // Empty or blank-only text gives dsNoFormat.
  EXPECT_FALSE(file.LoadFromText(""));
  EXPECT_EQ(file.Status(), TvlkDataFile::dsNoFormat);
  EXPECT_FALSE(file.LoadFromText(" \n\t\n"));
  EXPECT_EQ(file.Status(), TvlkDataFile::dsNoFormat);
  // A line that is no data after the first data line stops the reading.
  for (const char* bad : {"1;2\n3;x\n5;6\n", "1;2\n3;inf\n5;6\n", "1;2\n3;0x10\n5;6\n", "1;2\n3;+-4\n5;6\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(file.LoadFromText(bad));
    EXPECT_EQ(file.Status(), TvlkDataFile::dsBadDataLine);
    EXPECT_EQ(ValuesOf(file, 1), (std::vector<double>{1, 3}));
    EXPECT_EQ(ValuesOf(file, 2), std::vector<double>{2});
  }
  // Header lines only: read, but fewer columns than counted.
  EXPECT_TRUE(file.LoadFromText("Temperature;Density\n"));
  EXPECT_LT(file.Columns().GetCount(), file.GetColumnCount());
}

TEST(DataFile, MissingFileIsFalseAndColumnsPastTheCountSayWhy) {
  std::vector<std::string> messages;
  // Messages go to the callback; the missing file adds none, while the column past the count adds
  // one.
  TvlkDataFile file([&](const std::string& text) { messages.push_back(text); });
  const testing::ScratchFolder scratch;
  EXPECT_FALSE(file.LoadFromFile(scratch.File("missing.dat")));
  ASSERT_TRUE(file.LoadFromFile(scratch.Write("columns.dat", "1\t2\n3\t4\n")));
  EXPECT_EQ(file.Columns().GetColumn(3), nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{"Error in removing data from array: 3"});
}

TEST(DataColumn, WalkAndCopy) {
  TvlkColumn column;
  column.AddValue(1);
  column.AddValue(2);
  column.AddHeaderName("T");
  TvlkColumn copy;
  copy.AddValue(9);
  // Assign replaces the 9 already in copy, leaving two values and the header name.
  copy.Assign(column);
  // Seek is one-based here: 2 positions at the second value.
  copy.Seek(2);
  EXPECT_EQ(copy.NextValue(), 2);
  EXPECT_EQ(copy.NextValue(), 0);  // past the end
  EXPECT_EQ(copy.HeaderNames(), std::vector<std::string>{"T"});
  EXPECT_EQ(copy.GetCount(), 2);
}

}  // namespace
}  // namespace quelvor
