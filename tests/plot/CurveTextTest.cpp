// A curve's points as a text file: number texts, separators, and the plot's
// command that saves the selected curve.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "RecordingMessages.h"
#include "core/vlkFileUtil.h"
#include "core/vlkStrUtil.h"
#include "plot/CvlkPlotSurface.h"
#include "plot/vlkCurveText.h"
#include "plot/vlkRecordingCanvas.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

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
      {3.14159, 10, 2, "3.14159"},  {3.14159, 10, 5, "3.14159"}, {-0.5, 10, 0, "-0.5"},
      {2.5, 10, 0, "2.5"},          {1.23456789, 3, 5, "1.23000"}, {123456.789, 5, 2, "1.2346E+05"},
      {-1.7e308, 10, 2, "-1.700000000E+308"}, {0, 10, 3, "0.000"}, {3.25, 10, 2, "3.25"}, {2, 10, 2, "2.00"},
      // Decimals never cut a value to another one.
      {0.000123, 10, 5, "0.000123"}, {-3e-7, 10, 5, "-3e-07"}, {0.1 + 0.2, 10, 5, "0.30000"},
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
  EXPECT_EQ(CurveText(curve, format), "3.14159 -2.00\r\n10.00 0.001\r\n");
  const std::pair<int, const char*> separators[] = {{csComma, ","}, {csSemicolon, ";"}, {csTab, "\t"}};
  for (const auto& [code, text] : separators) {
    format.SeparatorCode = code;
    EXPECT_EQ(CurveText(curve, format).substr(0, 13), std::string("3.14159") + text + "-2.00");
  }
  format.SeparatorCode = csOther;
  format.OtherText = " | ";
  EXPECT_EQ(CurveText(curve, format), "3.14159 | -2.00\r\n10.00 | 0.001\r\n");
}

// A separator made of number characters would read back as other numbers.
TEST(CurveText, SeparatorsThatArePartOfANumberAreRefused) {
  for (const char* bad : {"", ".", "-", "+", "e", "E", "1", " x1 "}) EXPECT_FALSE(IsUsableCurveSeparator(bad)) << bad;
  for (const char* good : {" ", ",", ";", "\t", " | "}) EXPECT_TRUE(IsUsableCurveSeparator(good)) << good;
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

// The dialog's answer: the file and the format, its place taken at the write.
std::optional<TCurveTextExport> Asked(const TCurveTextExport& answer) {
  return TCurveTextExport{answer.FileName, answer.Format};
}

TEST(CurveText, SavingTheSelectedCurve) {
  SavePlot plot;
  const std::string file = plot.scratch.File("curve.dat");
  TCurveTextExport answer{file, {}};
  answer.Format.Decimals = 1;
  int asked = 0;
  EXPECT_TRUE(SaveCurveToFile(plot.surface, [&] {
    ++asked;
    return Asked(answer);
  }));
  EXPECT_EQ(ReadFileBytes(file), "1.0 2.0\r\n3.0 4.0\r\n");
  EXPECT_EQ(plot.surface.SelectedCurve, nullptr);
  EXPECT_FALSE(plot.surface.SelectCurveMode());

  // Nothing selected: the message, no question.
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [&] {
    ++asked;
    return Asked(answer);
  }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(plot.messages.shown, std::vector<std::string>{"First select a curve"});

  // A folder that does not exist: the file error, and select mode ends too.
  plot.surface.SetSelectCurveMode(true);
  plot.surface.SelectedCurve = plot.surface.GetCurves().GetCurve(1);
  answer.FileName = plot.scratch.File("missing/curve.dat");
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [&] { return Asked(answer); }));
  EXPECT_EQ(plot.messages.shown.back(), "File error, could not open file!");
  EXPECT_FALSE(plot.surface.SelectCurveMode());

  // A separator that is part of a number: refused, nothing written.
  plot.surface.SetSelectCurveMode(true);
  plot.surface.SelectedCurve = plot.surface.GetCurves().GetCurve(1);
  answer.FileName = plot.scratch.File("minus.dat");
  answer.Format.SeparatorCode = csOther;
  answer.Format.OtherText = "-";
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [&] { return Asked(answer); }));
  EXPECT_TRUE(plot.messages.shown.back().starts_with("The separator must not"));
  EXPECT_FALSE(std::filesystem::exists(answer.FileName));

  // Cancelled: nothing written, nothing said.
  plot.surface.SetSelectCurveMode(true);
  plot.surface.SelectedCurve = plot.surface.GetCurves().GetCurve(1);
  EXPECT_FALSE(SaveCurveToFile(plot.surface, [] { return std::optional<TCurveTextExport>(); }));
  EXPECT_EQ(plot.messages.shown.size(), 3u);
}

TEST(CurveText, EmptyCurveWritesAnEmptyFile) {
  const testing::ScratchFolder scratch;
  const std::string file = scratch.File("empty.dat");
  ASSERT_TRUE(SaveCurveToAsciiFile(TCurveBase{}, file, {}));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// The curve goes into the folder its name led to when it was chosen: that
// folder renamed meanwhile and another put at its name, with a link to the
// user's private file at the curve's name, the curve is written where the
// folder went and the message says so; the link and the file stay.
TEST(CurveText, ACurveGoesIntoTheFolderItsNameLedToWhenChosen) {
  namespace fs = std::filesystem;
  SavePlot plot;
  const std::string secret = plot.scratch.Write("secret.txt", "the user's notes");
  const std::string folder = plot.scratch.File("curves"), away = plot.scratch.File("away");
  fs::create_directory(folder);
  EXPECT_TRUE(SaveCurveToFile(plot.surface, [&] {
    TCurveTextExport answer{folder + "/curve.dat", {}};
    answer.Place.Choose(answer.FileName);
    fs::rename(folder, away);
    fs::create_directory(folder);
    fs::create_symlink(secret, folder + "/curve.dat");
    return std::optional<TCurveTextExport>(std::move(answer));
  }));
  ASSERT_FALSE(plot.messages.shown.empty());
  EXPECT_NE(plot.messages.shown.back().find("\"" + away + "/curve.dat\", not to \"" + folder + "/curve.dat\""),
            std::string::npos)
      << plot.messages.shown.back();
  EXPECT_EQ(ReadFileBytes(away + "/curve.dat"), "1.00000 2.00000\r\n3.00000 4.00000\r\n");
  EXPECT_TRUE(fs::is_symlink(folder + "/curve.dat"));
  EXPECT_EQ(ReadFileBytes(secret), "the user's notes");
}

// A member of the team keeps swapping the user's private folder for one of
// his own while curves whose names were chosen in it are saved: each lands
// in the user's folder, none in his, and a curve that went where the
// folder was at that moment is said to be there.
TEST(CurveText, AFolderSwappedAfterTheNameWasChosenGetsNoCurve) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  constexpr std::size_t kCurves = 24;
  testing::TeamFolderSwap team;
  const std::string proj = team.Proj();
  const std::string away = proj.substr(0, proj.size() - 4) + "away/";
  ASSERT_TRUE(testing::RunAsTeamUser([&] {
    std::vector<TCurveTextExport> chosen;
    for (std::size_t i = 0; i < kCurves; ++i) {
      TCurveTextExport answer{proj + "/c" + std::to_string(i) + ".dat", {}};
      answer.Place.Choose(answer.FileName);
      chosen.push_back(std::move(answer));
    }
    team.Go();
    bool right = true;
    for (TCurveTextExport& answer : chosen) {
      const std::string name = answer.FileName.substr(proj.size() + 1);
      SavePlot plot;
      right = SaveCurveToFile(plot.surface, [&] { return std::optional<TCurveTextExport>(std::move(answer)); }) && right;
      for (const std::string& said : plot.messages.shown) {
        if (said.find("\"" + away + name + "\"") != std::string::npos) continue;
        std::fprintf(stderr, "%s: %s\n", name.c_str(), said.c_str());
        right = false;
      }
    }
    return right;
  }));
  team.Stop();
  EXPECT_TRUE(team.InHisFolder().empty()) << team.InHisFolder().front();
  EXPECT_EQ(team.InUsersFolder().size(), kCurves);
}

}  // namespace
}  // namespace quelvor
