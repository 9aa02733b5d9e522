// The report printed into one PDF file: the parts in their order, each on new
// sheets, with page numbers running on across them; read back with pdftotext.

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/DPrintReport.h"
#include "app/engine/UInputDocument.h"
#include "app/UDocumentCommands.h"
#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/pages/UPlotModule.h"
#include "app/UPropertyViews.h"
#include "controls/vlkPageSurface.h"
#include "controls/vlkQtPageSurface.h"
#include "controls/vlkTablePrint.h"
#include "core/CvlkQuelvor.h"
#include "core/vlkFileUtil.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/vlkPlotOutputQt.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/FailingPrinter.h"
#include "tests/controls/RecordingMessageBoxes.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/Unprivileged.h"
#include "tests/plot/qt/InkBox.h"

namespace quelvor {
namespace {

std::string PdfText(const std::string& file) {
  std::string text;
  const std::string command = "pdftotext -layout '" + file + "' -";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    ::pclose(pipe);
  }
  return text;
}

// The print dialogs answered: the report dialog as the test sets it, the
// printer a PDF file.
class PrintingDesktop : public TQuelvorDesktop {
 public:
  int ExecDialog(QDialog& dialog) override {
    ++dialogs;
    if (setUp) setUp(dynamic_cast<TPrintRepDlg&>(dialog));
    return QDialog::Accepted;
  }
  std::unique_ptr<QPrinter> ChoosePrinter(QWidget*, TDocumentPlace&) override {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    return printer;
  }
  std::function<void(TPrintRepDlg&)> setUp;
  std::string pdf;
  int dialogs = 0;
};

// Stand-in pages of a part: each flagged page prints a sheet naming itself.
TReportPages FakePages(const QStringList& captions, QStringList& printed, int& prepared) {
  TReportPages pages;
  pages.Prepare = [&prepared] { ++prepared; };
  pages.Captions = [captions] { return captions; };
  pages.Print = [captions, &printed](const std::vector<bool>& flags, int& page, TReportDocument& document) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (!flags[i]) continue;
      printed << captions[static_cast<int>(i)];
      const std::unique_ptr<TvlkPageSurface> surface = document.NewSurface();
      PrintStrings(*surface, {captions[static_cast<int>(i)]}, "Part", "", true, "Page:", page, "", "Arial", 10, 8);
    }
  };
  return pages;
}

class ReportPrint : public ::testing::Test {
 protected:
  ReportPrint() : window(testing::ProgramFolders()) {
    window.SetDesktop(desktop);
    desktop.pdf = folder.path().toStdString() + "/report.pdf";
    window.SetReportPages(rlPropPlots, FakePages({"Density plot", "Viscosity plot"}, printed, prepared));
    window.SetReportPages(rlPropTables, FakePages({"Density table"}, printed, prepared));
    window.SetReportPages(rlCompPlots, FakePages({"Compare plot"}, printed, prepared));
    window.SetCompareTablePrint([this](int& page, TReportDocument& document) {
      printed << "Compare table";
      const std::unique_ptr<TvlkPageSurface> surface = document.NewSurface();
      PrintStrings(*surface, {"Compare table"}, "Part", "", true, "Page:", page, "", "Arial", 10, 8);
    });
  }

  QTemporaryDir folder;
  PrintingDesktop desktop;
  TFormQuelvor window;
  QStringList printed;
  int prepared = 0;
};

TEST_F(ReportPrint, PageNumbersRunOnAcrossTheNotepadAndTheChosenParts) {
  window.NotePad()->setPlainText("First page of notes\n\\P\nSecond page of notes");
  window.PropertiesPages()->setCurrentIndex(1);
  desktop.setUp = [](TPrintRepDlg& dialog) {
    EXPECT_EQ(dialog.List(rlPropPlots)->count(), 2);
    dialog.List(rlPropPlots)->item(0)->setCheckState(Qt::Unchecked);
    dialog.CBCompTable()->setChecked(true);
  };
  window.PrintReport();
  EXPECT_EQ(prepared, 3) << "stale pages are built before the dialog lists them";
  EXPECT_EQ(window.PropertiesPages()->currentIndex(), 1) << "the visible page stays";
  EXPECT_EQ(printed, QStringList({"Viscosity plot", "Density table", "Compare plot", "Compare table"}));

  const std::string text = PdfText(desktop.pdf);
  ASSERT_FALSE(text.empty()) << "pdftotext read nothing from " << desktop.pdf;
  // Sheets are separated by form feeds; each carries its own number.
  const std::vector<std::pair<const char*, const char*>> sheets = {
      {"First page of notes", "Page: 1"}, {"Second page of notes", "Page: 2"}, {"Viscosity plot", "Page: 3"},
      {"Density table", "Page: 4"},       {"Compare plot", "Page: 5"},         {"Compare table", "Page: 6"}};
  std::size_t start = 0;
  for (const auto& [content, number] : sheets) {
    const std::size_t end = text.find('\f', start);
    ASSERT_NE(end, std::string::npos) << content;
    const std::string sheet = text.substr(start, end - start);
    EXPECT_NE(sheet.find(content), std::string::npos) << sheet;
    EXPECT_NE(sheet.find(number), std::string::npos) << sheet;
    start = end + 1;
  }
  EXPECT_EQ(text.find_first_not_of("\f\n ", start), std::string::npos) << "no further sheets";
  EXPECT_NE(text.find("Quelvor"), std::string::npos);
  EXPECT_NE(text.find("Printed:"), std::string::npos);
}

// The Notepad's sheets are dated as the report's tables are: one date
// format in one report.
TEST_F(ReportPrint, TheNotepadIsDatedAsTheTables) {
  window.NotePad()->setPlainText("Notes");
  desktop.setUp = [](TPrintRepDlg& dialog) {
    for (TReportList list : {rlPropPlots, rlPropTables, rlCompPlots})
      dialog.findChild<QPushButton*>(dialog.List(list)->objectName() + "Minus")->click();
  };
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  window.PrintReport();
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);
  const std::string text = PdfText(desktop.pdf);
  ASSERT_NE(text.find("Notes"), std::string::npos) << text;
  bool dated = false;
  for (QDateTime moment = before; moment <= after && !dated; moment = moment.addSecs(1))
    dated = text.find(("Printed: " + PrintedDateTime(moment)).toStdString()) != std::string::npos;
  EXPECT_TRUE(dated) << text;
}

TEST_F(ReportPrint, NothingCheckedPrintsNothing) {
  desktop.setUp = [](TPrintRepDlg& dialog) {
    dialog.CBNotepad()->setChecked(false);
    for (TReportList list : {rlPropPlots, rlPropTables, rlCompPlots}) {
      dialog.findChild<QPushButton*>(dialog.List(list)->objectName() + "Minus")->click();
    }
  };
  window.PrintReport();
  EXPECT_EQ(desktop.dialogs, 1);
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(desktop.pdf));
}

// Another user's link at the file name must not lead the report onto the
// user's own file: the print is refused naming where the link leads.
TEST_F(ReportPrint, AnotherUsersLinkAtThePrintFileIsRefusedNamingWhereItLeads) {
  for (const bool sticky : {true, false}) {
    SCOPED_TRACE(sticky ? "a sticky folder anyone may write" : "a folder his group may write");
    const testing::AnotherUsersLink planted("report.pdf", sticky);
    if (!planted.planted) GTEST_SKIP() << "another user's link needs root";
    RecordingMessageBoxes boxes;
    window.SetMessageBoxes(boxes);
    desktop.pdf = planted.link;
    window.NotePad()->setPlainText("Notes");
    window.PrintReport();
    EXPECT_EQ(testing::ReadAll(planted.notes), "the user's notes");
    EXPECT_TRUE(std::filesystem::is_symlink(planted.link));
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(planted.link)) &&
                boxes.errors[0].contains(QString::fromStdString(planted.notes)))
        << boxes.errors[0].toStdString();
  }
}

// The temporary folder fills up while the report prints (here: a file-size
// limit): one message names the file and the cause, and the old file stays.
TEST_F(ReportPrint, AFullTemporaryFolderNamesTheCauseAndKeepsTheOldFile) {
  RecordingMessageBoxes boxes;
  window.SetMessageBoxes(boxes);
  window.NotePad()->setPlainText("First page\n\\p\nSecond page\n\\p\nThird page");
  const testing::ScratchFolder chosen;
  desktop.pdf = chosen.Write("report.pdf", "%PDF- the good old report");
  desktop.setUp = [](TPrintRepDlg& dialog) { dialog.CBCompTable()->setChecked(true); };
  for (const rlim_t room : {rlim_t{0}, rlim_t{4 * 1024}}) {
    SCOPED_TRACE(room);
    boxes.errors.clear();
    {
      const testing::FileSizeLimit limit(room);
      window.PrintReport();
    }
    EXPECT_EQ(testing::ReadAll(desktop.pdf), "%PDF- the good old report");
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(desktop.pdf)) &&
                boxes.errors[0].contains(QString::fromStdString(ErrnoText(EFBIG))))
        << boxes.errors[0].toStdString();
  }
}

// A printer whose painter cannot end the document: every print job of the
// programs fails, as its print then does, where none may count as printed.
TEST(PrintJobs, APainterThatCannotEndFailsEveryJob) {
  struct Case {
    const char* what;
    std::function<void(QPrinter&)> print;
  };
  QPlainTextEdit notepad("Notes");
  const Case cases[] = {
      {"a table, the compare table, the Notepad alone, QuelvorFit's report",
       [&](QPrinter& printer) {
         TvlkQtPageSurface surface(printer);
         int page = 1;
         PrintMemo(surface, notepad, "Title", "", true, "Page:", page, "\\p", "Arial", 10, 8);
       }},
      {"the report",
       [&](QPrinter& printer) {
         TReportDocument document(printer);
         int page = 1;
         PrintNotepad(document, notepad, page);
         document.Finish();
       }},
      {"plot pages",
       [](QPrinter& printer) {
         TvlkPagesPrintJob job(printer);
         job.BeginDoc();
         job.EndDoc();
         job.Finish();
       }},
      {"a plot",
       [](QPrinter& printer) {
         TvlkQtPrinter job(printer);
         job.BeginDoc();
         job.EndDoc();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FailingPrinter printer;
    EXPECT_THROW(c.print(printer), std::runtime_error);
  }
}

// The window's own plot and table pages on a shown window, the properties of
// a glycol solution in front.
class ReportPrintOfThePages : public ::testing::Test {
 protected:
  ReportPrintOfThePages() : window(testing::ProgramFolders()) {
    desktop.pdf = folder.path().toStdString() + "/report.pdf";
    window.SetDesktop(desktop);
    window.SetMessageBoxes(boxes);
    window.show();
    window.SelectPropFluid(FluidIndexByName("Propylene glycol - water"));
  }

  QTemporaryDir folder;
  PrintingDesktop desktop;
  RecordingMessageBoxes boxes;
  TFormQuelvor window;
};

TEST_F(ReportPrintOfThePages, PrintsThePropertyPlotsAndTablesEvenWhenTheirPagesWereNeverShown) {
  window.AddNote();
  int plots = 0;
  int tables = 0;
  desktop.setUp = [&](TPrintRepDlg& dialog) {
    plots = dialog.List(rlPropPlots)->count();
    tables = dialog.List(rlPropTables)->count();
  };
  window.PrintReport();
  ASSERT_GT(plots, 0);
  ASSERT_GT(tables, 0);
  const std::string text = PdfText(desktop.pdf);
  const auto sheets = std::count(text.begin(), text.end(), '\f');
  EXPECT_EQ(sheets, 1 + plots + tables) << "the Notepad, every plot and every table on sheets of their own";
  // The first table follows the plots in the page count.
  EXPECT_NE(text.find("Page: " + std::to_string(2 + plots)), std::string::npos);
}

// The window's own parts with every tick cleared: no sheet at all.
TEST_F(ReportPrintOfThePages, NothingTickedPrintsNoBlankSheet) {
  window.AddNote();
  desktop.setUp = [](TPrintRepDlg& dialog) {
    dialog.CBNotepad()->setChecked(false);
    dialog.CBCompTable()->setChecked(false);
    for (TReportList list : {rlPropPlots, rlPropTables, rlCompPlots}) dialog.CheckAllItems(list, false);
  };
  window.PrintReport();
  EXPECT_FALSE(std::filesystem::exists(desktop.pdf));
}

// A compare plot page ticked while no compare fluid was added has nothing to
// print: it is left out and the report names it; the rest prints. With a
// compare fluid added the same pages print without a word.
TEST_F(ReportPrintOfThePages, AComparePlotPageWithoutCurvesIsLeftOutAndNamed) {
  window.AddNote();
  QStringList ticked;
  desktop.setUp = [&ticked](TPrintRepDlg& dialog) {
    for (TReportList list : {rlPropPlots, rlPropTables, rlCompPlots}) dialog.CheckAllItems(list, false);
    for (const int page : {0, 2}) {
      ASSERT_GT(dialog.List(rlCompPlots)->count(), page);
      dialog.List(rlCompPlots)->item(page)->setCheckState(Qt::Checked);
      ticked << dialog.List(rlCompPlots)->item(page)->text();
    }
  };
  window.PrintReport();
  ASSERT_EQ(ticked.size(), 2);
  std::string text = PdfText(desktop.pdf);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "the Notepad alone";
  // The report was printed: what it lacks is news, no error.
  EXPECT_EQ(boxes.informations, QStringList{"These pages have no curves and were left out of the report:\n\rCompare "
                                            "plots: " + ticked.join(", ")});
  EXPECT_EQ(boxes.errors, QStringList{});

  TComparePage& compare = window.PropertyViews().ComparePage();
  compare.Messages = &boxes;
  window.MainPages()->setCurrentWidget(&compare);
  compare.SelectCompFluid(FluidIndexByName("Propylene glycol - water"));
  ASSERT_TRUE(compare.AddCompBtnClick()) << boxes.errors.join('\n').toStdString();
  boxes.errors.clear();
  ticked.clear();
  window.PrintReport();
  text = PdfText(desktop.pdf);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << "the Notepad and both compare plots";
  EXPECT_EQ(boxes.errors, QStringList{});
  EXPECT_EQ(boxes.informations.size(), 1) << "none more";
}

// Compare plots a document added while the properties were in front print
// as their tab shows them: with the legend naming each curve, whether or not
// the tab was shown since.
TEST_F(ReportPrintOfThePages, ComparePlotsPrintedRightAfterAnOpenCarryTheirLegend) {
  if (std::system("pdftotext -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
  const std::string document = folder.path().toStdString() + "/compare.quelvor";
  TInputDocument saved;
  for (const char* name : {"Propylene glycol - water", "Ethylene glycol - water"})
    saved.Memory.AddCompPlot(TCompPlotInfo{name, true, 0, 30, -10, -10, 20, {}});
  SaveInputFile(document, saved);
  desktop.setUp = [](TPrintRepDlg& dialog) {
    dialog.CBNotepad()->setChecked(false);
    dialog.CBCompTable()->setChecked(false);
    for (TReportList list : {rlPropPlots, rlPropTables, rlCompPlots}) dialog.CheckAllItems(list, false);
    dialog.List(rlCompPlots)->item(2)->setCheckState(Qt::Checked);
  };
  for (const bool shownFirst : {false, true}) {
    SCOPED_TRACE(shownFirst ? "the compare tab shown before" : "right after the Open");
    window.Documents().LoadInputFile(QString::fromStdString(document));
    ASSERT_EQ(window.MainPages()->currentIndex(), 0) << "the properties stay in front";
    if (shownFirst) {
      window.MainPages()->setCurrentIndex(1);
      window.MainPages()->setCurrentIndex(0);
    }
    window.PrintReport();
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    const std::string text = PdfText(desktop.pdf);
    EXPECT_NE(text.find("Propylene glycol - water"), std::string::npos) << text;
    EXPECT_NE(text.find("Ethylene glycol - water"), std::string::npos) << text;
  }
}

TEST(PrintReportDialog, PlusAndMinusTickAndClearWholeLists) {
  TPrintRepDlg dialog;
  EXPECT_TRUE(dialog.CBNotepad()->isChecked());
  dialog.CheckAllItems(rlPropTables, true);  // an empty list stays empty
  EXPECT_TRUE(dialog.Checked(rlPropTables).empty());
  dialog.FillList(rlPropTables, {"Density", "Specific heat", "Conductivity"});
  dialog.List(rlPropTables)->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(dialog.Checked(rlPropTables), (std::vector<bool>{true, false, true}));
  dialog.CheckAllItems(rlPropTables, false);
  EXPECT_EQ(dialog.Checked(rlPropTables), (std::vector<bool>{false, false, false}));
  dialog.CheckAllItems(rlPropTables, true);
  EXPECT_EQ(dialog.Checked(rlPropTables), (std::vector<bool>{true, true, true}));
}

// A property plot printed through the report fills its sheet (A4 less the
// print margins), and preparing the report leaves the plot actions on
// the plots of the tab in front.
TEST_F(ReportPrintOfThePages, PlotFillsItsSheetAndThePlotActionsStayWithTheTabInFront) {
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils are not installed";
  TPropertyViews& views = window.PropertyViews();
  desktop.setUp = [](TPrintRepDlg& dialog) {
    dialog.CBNotepad()->setChecked(false);
    for (TReportList list : {rlPropPlots, rlPropTables, rlCompPlots})
      dialog.findChild<QPushButton*>(dialog.List(list)->objectName() + "Minus")->click();
    dialog.List(rlPropPlots)->item(0)->setCheckState(Qt::Checked);
  };
  window.PrintReport();
  EXPECT_EQ(views.PlotModule().PlotControl, &views.PlotsTab().PlotControl()) << "the properties are in front";

  const std::string png = folder.path().toStdString() + "/sheet";
  ASSERT_EQ(std::system(("pdftoppm -r 25.4 -png -singlefile '" + desktop.pdf + "' '" + png + "'").c_str()), 0);
  const QImage sheet(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(sheet.isNull());
  const QRect ink = InkBox(sheet);
  // The plot pages' print margins: 15 mm, 25 mm at the top.
  EXPECT_NEAR(ink.left(), 15, 2);
  EXPECT_NEAR(ink.top(), 25, 2);
  EXPECT_NEAR(ink.right(), sheet.width() - 15, 2);
  EXPECT_NEAR(ink.bottom(), sheet.height() - 15, 2);

  // The property plots go stale behind the compare tab and are built by the report.
  window.MainPages()->setCurrentWidget(&views.ComparePage());
  window.SelectPropFluid(FluidIndexByName("ASHRAE, Carbon dioxide"));
  ASSERT_TRUE(views.PlotsStale());
  window.PrintReport();
  EXPECT_FALSE(views.PlotsStale());
  EXPECT_EQ(views.PlotModule().PlotControl, &views.ComparePage().PlotsTab().PlotControl());
}

}  // namespace
}  // namespace quelvor
