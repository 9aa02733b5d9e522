// Curves from column data files into the page plot control's hold list, a
// curve written as text and read back, and the check helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/CvlkDoubleCheckListBox.h"
#include "fit/UvlkCurveFiles.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/vlkCurveText.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

struct Files {
  Files() {
    fs::create_directories(folder);
    control.AddPlotPage();
    dialogs.SelectColumns = [this](const std::string&, int count, const TvlkColumns&) {
      asked.push_back("columns " + std::to_string(count));
      return columns;
    };
    dialogs.XValues = [this](const std::string&) {
      asked.push_back("x values");
      return xValues;
    };
    dialogs.ShowError = [this](const std::string& text) { errors.push_back(text); };
  }
  ~Files() { fs::remove_all(folder); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::vector<TCoordinateSet> Hold(int number) {
    std::vector<TCoordinateSet> points;
    for (const TvlkCoordinate& p : *control.HoldCurves().GetCurve(number)) points.push_back(p.GetCoordinate());
    return points;
  }

  fs::path folder = fs::temp_directory_path() / "quelvor-curve-files-test";
  TvlkPagePlotControl control;
  TCurveImportDialogs dialogs;
  std::pair<int, int> columns{1, 2};
  std::pair<double, double> xValues{0, 1};
  std::vector<std::string> asked;
  std::vector<std::string> errors;
};

TEST(CurveFiles, OneTwoAndMoreColumnsBecomeHoldCurves) {
  Files f;
  f.xValues = {10, 0.5};
  f.columns = {3, 1};
  const std::vector<std::string> files{f.Write("one.dat", "Cp\n4.2\n4.1\n4.0\n3.9\n"),
                                       f.Write("two.dat", "T;Rho\n-10;1040,5\n20;1030\n"),
                                       f.Write("three.txt", "1 2 3\n4 5 6\n")};
  LoadCurvesFromFiles(f.control, files, f.dialogs);
  ASSERT_EQ(f.control.HoldCurves().GetCount(), 3);
  EXPECT_EQ(f.Hold(1), (std::vector<TCoordinateSet>{{10, 4.2}, {10.5, 4.1}, {11, 4.0}, {11.5, 3.9}}));
  EXPECT_EQ(f.Hold(2), (std::vector<TCoordinateSet>{{-10, 1040.5}, {20, 1030}}));
  EXPECT_EQ(f.Hold(3), (std::vector<TCoordinateSet>{{3, 1}, {6, 4}}));
  // The two-column file asked nothing.
  EXPECT_EQ(f.asked, (std::vector<std::string>{"x values", "columns 3"}));
  const TvlkCurve& held = *f.control.HoldCurves().GetCurve(1);
  EXPECT_EQ(held.CurveType, 3);
  EXPECT_TRUE(held.Deletable);
  EXPECT_EQ(held.Name.Value.rfind("UserCurve", 0), 0u);
  EXPECT_TRUE(f.errors.empty());
}

TEST(CurveFiles, FilesThatAreNoColumnsAddNothing) {
  Files f;
  EXPECT_FALSE(LoadCurveFromFile(f.control, f.Write("sheet.XLS", "1;2\n"), f.dialogs));
  EXPECT_TRUE(f.errors.empty());
  const std::string bad = f.Write("bad.dat", "1;2\n3;x\n5;6\n");
  const std::string empty = f.Write("empty.dat", "");
  const std::string missing = (f.folder / "missing.dat").string();
  for (const std::string& file : {bad, empty, missing}) {
    EXPECT_FALSE(LoadCurveFromFile(f.control, file, f.dialogs));
    ASSERT_FALSE(f.errors.empty());
    EXPECT_EQ(f.errors.back(), "Wrong file type:\n" + file);
  }
  // Header lines only: fewer columns than counted, no curve.
  f.columns = {1, 2};
  EXPECT_FALSE(LoadCurveFromFile(f.control, f.Write("header.dat", "Temperature;Density\n"), f.dialogs));
  EXPECT_EQ(f.control.HoldCurves().GetCount(), 0);
}

TEST(CurveFiles, ColumnsOfDifferentLengthAndTheSameColumnTwice) {
  TvlkColumn x;
  TvlkColumn y;
  for (const double v : {1.0, 2.0, 3.0}) x.AddValue(v);
  for (const double v : {7.0, 8.0}) y.AddValue(v);
  TvlkCurve curve;
  AssignColumns(curve, x, y);
  EXPECT_EQ(curve.GetCount(), 2);
  AssignColumns(curve, x, x);
  std::vector<TCoordinateSet> points;
  for (const TvlkCoordinate& p : curve) points.push_back(p.GetCoordinate());
  EXPECT_EQ(points, (std::vector<TCoordinateSet>{{1, 1}, {2, 2}, {3, 3}}));
}

// Every separator of the export dialog reads back as the same curve.
TEST(CurveFiles, ACurveSavedAsTextReadsBack) {
  Files f;
  TCurveBase curve;
  const std::vector<TCoordinateSet> points{{-20, 1040.5}, {0, 1032.25}, {12.5, 1025}, {40, 1011.75}};
  for (const TCoordinateSet& p : points) curve.AddCoordinate(p);
  int n = 0;
  for (const int code : {csSpace, csComma, csSemicolon, csTab, csOther}) {
    TCurveTextFormat format;
    format.SeparatorCode = code;
    format.OtherText = " | ";
    const std::string file = (f.folder / ("curve" + std::to_string(code) + ".dat")).string();
    ASSERT_TRUE(SaveCurveToAsciiFile(curve, file, format));
    ASSERT_TRUE(LoadCurveFromFile(f.control, file, f.dialogs)) << code;
    EXPECT_EQ(f.Hold(++n), points) << "separator " << code;
  }
  EXPECT_TRUE(f.asked.empty());
}

TEST(CurveFiles, NamePatterns) {
  struct Case {
    const char* pattern;
    std::vector<bool> checked;  // Data, Data 2, Fit, DATA FIT, FIT AT DATA
  };
  const std::vector<std::string> names{"Data", "Data 2", "Fit", "DATA FIT", "FIT AT DATA"};
  const Case cases[] = {
      {"*fit", {false, false, true, true, false}},
      {"data", {true, true, false, true, false}},
      {"*", {true, true, true, true, true}},
      {"", {true, true, true, true, true}},
      {"*DATA", {true, false, false, false, true}},
  };
  for (const Case& c : cases)
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(CurveNameMatches(c.pattern, names[i]), c.checked[i]) << c.pattern << " / " << names[i];

  // On the control: the list's checks and the page's flags follow.
  TvlkPagePlotControl control;
  TvlkDoubleCheckListBox list;
  control.SetCurveListBox(&list);
  control.AddPlotPage();
  for (const std::string& name : names) {
    TvlkCurve curve;
    curve.Name.Value = name;
    curve.AddPoint(0, 0);
    curve.AddPoint(1, 1);
    control.AddCurve(curve);
  }
  CheckCurvesByName(control, "*fit");
  std::vector<bool> checks;
  for (int i = 0; i < list.count(); ++i) checks.push_back(list.GetChecked(i));
  EXPECT_EQ(checks, (std::vector<bool>{false, false, true, true, false}));
  EXPECT_TRUE(control.GetActiveSheet().Flags().CurveChecked.Get(2));
  UncheckAllCurves(control);
  for (int i = 0; i < list.count(); ++i) EXPECT_FALSE(list.GetChecked(i));
  EXPECT_FALSE(control.GetActiveSheet().Flags().CurveChecked.Get(2));
}

}  // namespace
}  // namespace quelvor
