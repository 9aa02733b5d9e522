// Curves from column data files into the page plot control's hold list
// through the data-fit program's reader, and a curve written as text read
// back.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "controls/CvlkNumericLblEdit.h"
#include "controls/vlkMessageBoxes.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"
#include "fit/DvlkDataColSelect.h"
#include "fit/DvlkDataXCol.h"
#include "fit/UvlkCurveFiles.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/vlkCurveText.h"

namespace quelvor {
namespace {

// Error boxes recorded, never shown.
struct RecordedBoxes : TvlkMessageBoxes {
  // Each error box's text is recorded instead of shown, so a test can compare the exact messages
  // and how many there were. The parent widget is ignored.
  void Error(QWidget*, const QString& text) override { errors.push_back(text.toStdString()); }
  std::vector<std::string> errors;
};

struct Files {
  Files() {
    control.CurveImport.Messages = &boxes;
    control.CurveImport.ReadColumns = ReadImportColumns;
    // The column dialog logs how many columns the file offered (for example "columns 3" for a
    // three-column file) and answers with selected as the (x, y) column pair.
    control.CurveImport.SelectColumns = [this](const std::string&, const std::vector<TImportColumn>& columns) {
      asked.push_back("columns " + std::to_string(columns.size()));
      return selected;
    };
    // The x-values dialog is asked for a one-column file. It logs the question and answers with
    // xValues, used as a start and a step.
    control.CurveImport.SpecifyXValues = [this](const std::string&) {
      asked.push_back("x values");
      return xValues;
    };
  }
  std::string Write(const std::string& name, const std::string& text) { return scratch.Write(name, text); }
  // Copies hold curve number (counted from 1) into a plain vector, so whole curves compare with
  // EXPECT_EQ. The number must name an existing curve, because GetCurve's result is dereferenced
  // directly.
  std::vector<TCoordinateSet> Hold(int number) {
    std::vector<TCoordinateSet> points;
    for (const TvlkCoordinate& p : *control.HoldCurves().GetCurve(number)) points.push_back(p.GetCoordinate());
    return points;
  }

  testing::ScratchFolder scratch;
  RecordedBoxes boxes;
  TvlkPagePlotControl control;
  // The defaults are column 1 as x and column 2 as y, with x starting at 0 in steps of 1.
  std::pair<int, int> selected{1, 2};
  std::pair<double, double> xValues{0, 1};
  std::vector<std::string> asked;
};

TEST(CurveFiles, OneTwoAndMoreColumnsBecomeHoldCurves) {
  Files f;
  // For the one-column file, x starts at 10 and steps by 0.5, so its four values sit at 10, 10.5,
  // 11 and 11.5.
  f.xValues = {10, 0.5};
  // For the three-column file, column 3 is x and column 1 is y, so the rows 1 2 3 and 4 5 6 give
  // the points (3, 1) and (6, 4).
  f.selected = {3, 1};
  f.control.LoadCurvesFromFiles({f.Write("one.dat", "\"Cp\"\n4.2\n4.1\n4.0\n3.9\n"),
                                 f.Write("two.dat", "T;Rho\n-10;1040,5\n20;1030\n"),
                                 f.Write("three.txt", "1 2 3\n4 5 6\n")});
  ASSERT_EQ(f.control.HoldCurves().GetCount(), 3);
  EXPECT_EQ(f.Hold(1), (std::vector<TCoordinateSet>{{10, 4.2}, {10.5, 4.1}, {11, 4.0}, {11.5, 3.9}}));
  // The semicolon file writes a decimal comma, so 1040,5 reads as 1040.5. Its header line T;Rho
  // gives no point.
  EXPECT_EQ(f.Hold(2), (std::vector<TCoordinateSet>{{-10, 1040.5}, {20, 1030}}));
  EXPECT_EQ(f.Hold(3), (std::vector<TCoordinateSet>{{3, 1}, {6, 4}}));
  // The two-column file asked nothing.
  EXPECT_EQ(f.asked, (std::vector<std::string>{"x values", "columns 3"}));
  EXPECT_EQ(f.control.HoldCurves().GetCurve(1)->CurveType, 3);
  EXPECT_TRUE(f.boxes.errors.empty());
}

// A file of words only is no curve: it is reported and adds nothing, like a
// file whose numbers stop at a line of words.
TEST(CurveFiles, FilesWithoutNumbersAreReportedAndAddNothing) {
  Files f;
  const std::string words = f.Write("words.txt", "Density\nmeasured\nlater\n");
  // A file with one numeric row followed by a line of words is refused whole, not loaded up to the
  // words.
  const std::string broken = f.Write("broken.dat", "T Rho\n1 2\nsee notebook\n");
  f.control.LoadCurvesFromFiles({words, broken});
  EXPECT_EQ(f.control.HoldCurves().GetCount(), 0);
  // Each refused file gets its own box: the prefix, a newline and a carriage return, then the full
  // path, in the order the files were given.
  EXPECT_EQ(f.boxes.errors, (std::vector<std::string>{"Wrong file type:\n\r" + words, "Wrong file type:\n\r" + broken}));
  // Neither file reached a dialog, so the refusal comes before any column or x-value question.
  EXPECT_TRUE(f.asked.empty());
}

// The dialogs show the file's path as it is: in another case it would be
// another file.
TEST(CurveFiles, ImportDialogsShowThePathAsItIs) {
  const std::string path = "/data/Lab/Brine CP.DAT";
  // True when some QLabel anywhere under the dialog shows exactly the path; findChildren searches
  // all descendants.
  const auto shows = [&](const QDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
      if (label->text() == QString::fromStdString(path)) return true;
    return false;
  };
  TvlkDataXColDlg xValues;
  xValues.SetFileName(path);
  EXPECT_TRUE(shows(xValues));
  TvlkDataColSelectDlg columns;
  // Three unnamed columns of one value each.
  columns.SetColumns(path, {{{}, {1}}, {{}, {2}}, {{}, {3}}});
  EXPECT_TRUE(shows(columns));
}

TEST(CurveFiles, ReaderGivesNamedColumnsOrNothing) {
  Files f;
  // Semicolon-separated with a decimal comma. The second header name keeps its space and percent
  // sign as one name.
  const auto columns = ReadImportColumns(f.Write("named.dat", "T;Mass %\n-10;1,5\n0;2,5\n"));
  ASSERT_TRUE(columns);
  ASSERT_EQ(columns->size(), 2u);
  EXPECT_EQ((*columns)[1].Names, std::vector<std::string>{"Mass %"});
  EXPECT_EQ((*columns)[1].Values, (std::vector<double>{1.5, 2.5}));
  // None of these gives columns: a word in a data row, an empty file, a header with no data rows,
  // and a path never written.
  for (const std::string& file : {f.Write("bad.dat", "1;2\n3;x\n5;6\n"), f.Write("empty.dat", ""),
                                  f.Write("header.dat", "Temperature;Density\n"), f.scratch.File("missing.dat")})
    EXPECT_FALSE(ReadImportColumns(file)) << file;

  // The selection dialog lists the header names, else the column numbers.
  TvlkDataColSelectDlg dialog;
  // The middle column has no name, so the x list shows its number "2" at index 1.
  dialog.SetColumns("/data/Named.DAT", {{{"T"}, {}}, {{}, {}}, {{"Cp"}, {}}});
  EXPECT_EQ(dialog.XColumn().itemText(1), "2");
  // Before any choice, the dialog answers x = 1 and y = 2.
  EXPECT_EQ(dialog.GetColumns(), (std::pair{1, 2}));
  dialog.YColumn().setCurrentText("Cp");
  // Choosing y by its header name gives its column number: Cp is column 3.
  EXPECT_EQ(dialog.GetColumns(), (std::pair{1, 3}));
  dialog.YColumn().setCurrentText("no such column");
  // Text that matches no item makes y fall back to column 1.
  EXPECT_EQ(dialog.GetColumns(), (std::pair{1, 1}));
}

TEST(CurveFiles, AHostileDataFileIsPlottedOrRefusedInBoundedTimeAndMemory) {
  Files f;
  // Text of count lines made by line(i).
  const auto lines = [](int count, const auto& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line(i);
    return text;
  };
  const auto oneValue = [](int) { return std::string("1\n"); };
  const auto twoValues = [](int i) { return std::to_string(i) + " 2.5\n"; };
  const std::string fifo = f.scratch.File("pipe.dat");
  // A named pipe, readable and writable only by its owner. Opening a pipe for reading waits for a
  // writer, so this case must be refused by the file's type, not by reading it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = f.Write("huge.dat", "");
  // 3 << 30 bytes is 3 GiB, far above the 16 MiB the refusal names.
  std::filesystem::resize_file(huge, 3ull << 30);  // sparse: takes no disk
  // Ten lines of 65535 semicolons each hold 65536 empty fields, under which comes one line of
  // 65536 values of 1.
  std::string wide = lines(10, [](int) { return std::string(65535, ';') + "\n"; });
  wide += lines(65536, [](int) { return std::string("1;"); }) + "\n";
  struct Case {
    const char* what;
    std::string path;
    const char* refusal;  // part of the message; empty when the curve is loaded
  };
  // 500000 lines of "1\n" make 1 MB of one-column data. 100001 two-value lines pass the point
  // limit by one, while 100000 lines load.
  const std::vector<Case> cases = {
      {"1 MB of single values", f.Write("one.dat", lines(500000, oneValue)), "holds more data than a plot takes"},
      {"just too many points", f.Write("many.dat", lines(100001, twoValues)), "at most 100000 points"},
      {"the most points", f.Write("most.dat", lines(100000, twoValues)), ""},
      {"65536 columns under empty names", f.Write("wide.dat", wide), ""},
      {"3 GB", huge, "larger than 16 MiB"},
      {"pipe", fifo, "Wrong file type"},
  };
  // Each case starts with no recorded errors, so exactly one box can be counted for it.
  for (const Case& c : cases) {
    f.boxes.errors.clear();
    bool loaded = false;
    // Runs the single load through the shared reader budget check, labelled with the case's
    // description.
    testing::ExpectWithinReaderBudget(c.what, [&] { loaded = f.control.LoadCurveFromFile(c.path); });
    // An empty refusal means the file must load. Its first error, if there is one, goes into the
    // failure message.
    if (*c.refusal == '\0') {
      EXPECT_TRUE(loaded) << c.what << ": " << (f.boxes.errors.empty() ? "" : f.boxes.errors[0]);
    } else {
      EXPECT_FALSE(loaded) << c.what;
      ASSERT_EQ(f.boxes.errors.size(), 1u) << c.what;
      // A refusal must name both its reason and the path of the file.
      EXPECT_NE(f.boxes.errors[0].find(c.refusal), std::string::npos) << c.what << ": " << f.boxes.errors[0];
      EXPECT_NE(f.boxes.errors[0].find(c.path), std::string::npos) << c.what << ": " << f.boxes.errors[0];
    }
  }
}

// A step of 0 would put every value at the start: OK refuses it until a
// step is typed.
TEST(CurveFiles, XValuesRefuseAStepOfZero) {
  TvlkDataXColDlg dialog;
  // Only the start is set; the step keeps the value the dialog opened with.
  dialog.StartEdit().SetValue(-10);
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  // A refused OK leaves the result Rejected and shows the step error label.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.StepError().isHidden());
  dialog.StepEdit().SetValue(2.5);
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  // With a step typed, OK accepts, and the start and step read back exactly.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(std::pair(dialog.GetStart(), dialog.GetStep()), std::pair(-10.0, 2.5));
}

// Every separator of the export dialog reads back as the same curve.
TEST(CurveFiles, ACurveSavedAsTextReadsBack) {
  Files f;
  TCurveBase curve;
  const std::vector<TCoordinateSet> points{{-20, 1040.5}, {0, 1032.25}, {12.5, 1025}, {40, 1011.75}};
  // The fractions .5, .25 and .75 are exact in binary, so each point can compare equal after a
  // round trip through text.
  for (const TCoordinateSet& p : points) curve.AddCoordinate(p);
  int n = 0;
  // Each separator code writes its own file, named by the code. csOther writes " | " between the
  // values.
  for (const int code : {csSpace, csComma, csSemicolon, csTab, csOther}) {
    TCurveTextFormat format;
    format.SeparatorCode = code;
    format.OtherText = " | ";
    const std::string file = f.scratch.File("curve" + std::to_string(code) + ".dat");
    ASSERT_TRUE(SaveCurveToAsciiFile(curve, file, format));
    // Each loaded file adds one hold curve, so the n-th file is hold curve n.
    ASSERT_TRUE(f.control.LoadCurveFromFile(file)) << code;
    EXPECT_EQ(f.Hold(++n), points) << "separator " << code;
  }
  // No separator made a two-column file ask a dialog.
  EXPECT_TRUE(f.asked.empty());
}

}  // namespace
}  // namespace quelvor
