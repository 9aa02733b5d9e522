// Files the user names anew (Save As, a print to a file, an export) go into
// the folder the name led to when it was chosen.

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controls/CvlkGrids.h"
#include "controls/CvlkOpenSaveHandler.h"
#include "controls/vlkFilePrint.h"
#include "controls/vlkGridUtil.h"
#include "controls/vlkQtText.h"
#include "controls/vlkSaveFileDialog.h"
#include "core/vlkFileUtil.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

// A save dialog that hands over a name chosen beforehand, with its place.
struct HandOver : TvlkFileDialogs {
  std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup&) override { return std::nullopt; }
  std::optional<TvlkFileDialogResult> Save(const TvlkFileDialogSetup&) override {
    return TvlkFileDialogResult{{chosen->name}, 1, std::move(chosen->place)};
  }
  TvlkSaveAnswer AskSave(const QString&) override { return TvlkSaveAnswer::Cancel; }
  bool AskReplace(const QString&) override { return false; }
  TvlkMovedAnswer AskMoved(const QString&) override { return TvlkMovedAnswer::Cancel; }
  void Tell(const QString& message) override { told = message; }
  TvlkChosenFile* chosen = nullptr;
  QString told;
};

// Writes the chosen file as one of the commands does; the name the user is
// told it went to.
using TWriter = std::function<QString(TvlkChosenFile& chosen)>;

QString SaveDocumentAs(TvlkChosenFile& chosen) {
  HandOver dialogs;
  dialogs.chosen = &chosen;
  TvlkOpenSaveHandler handler(dialogs);
  handler.OnSaveFile = [&](const QString& name) {
    WriteFileAtomically(ToUtf8(name), std::string_view("document"), false, TFileAccess::Inherit,
                        handler.PlaceOf(name));
  };
  if (!handler.SaveAs()) return {};
  // Told where it went when that was elsewhere than the name.
  return dialogs.told.isEmpty() ? handler.FileName() : dialogs.told;
}

QString PrintToFile(TvlkChosenFile& chosen) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(chosen.name);
  try {
    PrintThroughWriter(printer, chosen.place, [&] {
      QPainter painter(&printer);
      painter.drawText(100, 100, "the user's notes");
      return painter.end();
    });
  } catch (const EvlkWrittenElsewhere& moved) {
    return QString::fromUtf8(moved.what());
  }
  return chosen.name;
}

QString ExportTable(TvlkChosenFile& chosen) {
  TvlkStringGrid grid;
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.SetColCount(2);
  grid.SetRowCount(1);
  grid.SetCells(0, 0, "Density");
  grid.SetCells(1, 0, "1024.5");
  try {
    ExportToCSV(grid, ToUtf8(chosen.name), false, {}, &chosen.place);
  } catch (const EvlkWrittenElsewhere& moved) {
    return QString::fromUtf8(moved.what());
  }
  return chosen.name;
}

// A member of the team keeps swapping the user's private folder for one of
// his own while the files chosen in it are written: each lands in the
// user's folder, never in his, and each is reported where it went (the
// chosen name while it led there, else the user's folder where it was then).
TEST(ChosenFile, AFolderSwappedAfterTheNameWasChosenGetsNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  struct Case {
    const char* what;
    TWriter write;
    const char* extension;
  };
  const Case cases[] = {{"Save As", SaveDocumentAs, "quelvor"},
                        {"a print to a file", PrintToFile, "pdf"},
                        {"a CSV export", ExportTable, "csv"}};
  constexpr int kFiles = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TeamFolderSwap team;
    const std::string proj = team.Proj();
    const std::string away = proj.substr(0, proj.size() - 4) + "away";
    ASSERT_TRUE(testing::RunAsTeamUser([&] {
      std::vector<TvlkChosenFile> chosen;
      for (int i = 0; i < kFiles; ++i)
        chosen.push_back(TvlkChosenFile::Take(QString::fromStdString(proj + "/n" + std::to_string(i) + "." + c.extension)));
      team.Go();
      bool told = true;
      for (TvlkChosenFile& file : chosen) {
        const QString name = file.name, base = QString::fromStdString(std::filesystem::path(ToUtf8(name)).filename().string());
        const QString reported = c.write(file);
        // The name chosen, or the user's folder under the name it had then.
        const bool right = reported == name || reported.contains(QString::fromStdString(away) + "/" + base);
        if (!right) std::fprintf(stderr, "%s reported as %s\n", ToUtf8(name).c_str(), ToUtf8(reported).c_str());
        told = told && right;
      }
      return told;
    }));
    team.Stop();
    EXPECT_TRUE(team.InHisFolder().empty()) << team.InHisFolder().front();
    EXPECT_EQ(team.InUsersFolder().size(), static_cast<std::size_t>(kFiles));
  }
}

}  // namespace
}  // namespace quelvor
