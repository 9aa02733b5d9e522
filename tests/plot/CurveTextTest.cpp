// A curve's points as a text file: number texts, separators, and the plot's
// command that saves the selected curve.

#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingMessages.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "plot/CvlkPlotSurface.h"
#include "plot/vlkCurveText.h"
#include "plot/vlkRecordingCanvas.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

TEST(CurveText, NumbersInFixedNotationWithAPoint) {
  struct Case {
    double value;
    int characters;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {3.14159, 10, 2, "3.14"},     {3.14159, 10, 5, "3.14159"}, {-0.5, 10, 0, "-0"},
      {2.5, 10, 0, "2"},            {1.23456789, 3, 5, "1.23000"}, {123456.789, 5, 2, "1.2346E+05"},
      {-1.7e308, 10, 2, "-1.700000000E+308"}, {0, 10, 3, "0.000"},
  };
  // The user's decimal separator does not change the files.
  SetDecimalSeparator(',');
  for (const Case& c : cases) EXPECT_EQ(FormatCurveValue(c.value, c.characters, c.decimals), c.text) << c.value;
  SetDecimalSeparator('.');
}

TEST(CurveText, OneLinePerPointWithTheSeparator) {
  TCurveBase curve;
  curve.AddPoint(3.14159, -2);
  curve.AddPoint(10, 1e-3);
  TCurveTextFormat format;
  format.Decimals = 2;
  EXPECT_EQ(CurveText(curve, format), "3.14 -2.00\r\n10.00 0.00\r\n");
  const std::pair<int, const char*> separators[] = {{csComma, ","}, {csSemicolon, ";"}, {csTab, "\t"}};
  for (const auto& [code, text] : separators) {
    format.SeparatorCode = code;
    EXPECT_EQ(CurveText(curve, format).substr(0, 10), std::string("3.14") + text + "-2.00");
  }
  format.SeparatorCode = csOther;
  format.OtherText = " | ";
  EXPECT_EQ(CurveText(curve, format), "3.14 | -2.00\r\n10.00 | 0.00\r\n");
  format.OtherText.clear();
  EXPECT_EQ(CurveText(curve, format), "3.14-2.00\r\n10.000.00\r\n");
}

struct SavePlot {
  SavePlot() {
    surface.Resize(400, 300);
    TvlkCurve curve(&surface);
    curve.AddPoint(1, 2);
    curve.AddPoint(3, 4);
    surface.GetCurves().AddCurve(&surface, curve);
    surface.DrawPlot(canvas);
    surface.SetSelectCurveMode(true);
    surface.SelectedCurve = surface.GetCurves().GetCurve(1);
  }
  TvlkRecordingCanvas canvas;
  RecordingMessages messages;
  TvlkPlotSurface surface{canvas, nullptr, &messages};
  testing::ScratchFolder scratch;
};

TEST(CurveText, SavingTheSelectedCurve) {
  SavePlot plot;
  const std::string file = plot.scratch.File("curve.dat");
  TCurveTextExport answer{file, {}};
  answer.Format.Decimals = 1;
  int asked = 0;
  EXPECT_TRUE(SaveCurveToFile(plot.surface, [&] {
    ++asked;
    return std::optional(answer);
  }));
  EXPECT_EQ(ReadFileBytes(file), "1.0 2.0\r\n3.0 4.0\r\n");
  EXPECT_EQ(plot.surface.SelectedCurve, nullptr);
  EXPECT_FALSE(plot.surface.SelectCurveMode());

  // Nothing selected: the message, no question.
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [&] {
    ++asked;
    return std::optional(answer);
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(plot.messages.shown, std::vector<std::string>{"First select a curve"});

  // A folder that does not exist: the file error, and select mode ends too.
  plot.surface.SetSelectCurveMode(true);
  plot.surface.SelectedCurve = plot.surface.GetCurves().GetCurve(1);
  answer.FileName = plot.scratch.File("missing/curve.dat");
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [&] { return std::optional(answer); }));
  EXPECT_EQ(plot.messages.shown.back(), "File error, could not open file!");
  EXPECT_FALSE(plot.surface.SelectCurveMode());

  // Cancelled: nothing written, nothing said.
  plot.surface.SetSelectCurveMode(true);
  plot.surface.SelectedCurve = plot.surface.GetCurves().GetCurve(1);
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [] { return std::optional<TCurveTextExport>(); }));
  EXPECT_EQ(plot.messages.shown.size(), 2u);
}

TEST(CurveText, EmptyCurveWritesAnEmptyFile) {
  const testing::ScratchFolder scratch;
  const std::string file = scratch.File("empty.dat");
  ASSERT_TRUE(SaveCurveToAsciiFile(TCurveBase{}, file, {}));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

}  // namespace
}  // namespace quelvor
