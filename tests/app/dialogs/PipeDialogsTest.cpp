// The pipe dialogs on a copy of the shipped catalogue: what the user edits
// reaches "Pipes.dat" on OK and only then, and the default fittings are
// saved without counts or geometry.

#include "app/dialogs/DPipes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/dialogs/DAddPipeCat.h"
#include "app/dialogs/DAddPipeType.h"
#include "app/dialogs/DEditPipe.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkMessageBoxes.h"
#include "core/UvlkStdConvs.h"
#include "tests/app/ProgramFixture.h"
#include "tests/core/ReaderBudget.h"

namespace quelvor {
namespace {

// Only Error is overridden: each error text is appended to the list instead of shown, and the list
// grows across calls until a test clears it.
class RecordingBoxes : public TvlkMessageBoxes {
 public:
  void Error(QWidget*, const QString& text) override { errors << text; }
  QStringList errors;
};

// Reads the file in binary mode, so no line ending is translated and two snapshots of the same
// bytes compare equal.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Answers the next modal dialog the code under test opens.
template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
  // A zero-delay timer runs only when the event loop spins, which happens inside the modal dialog
  // that the next call opens, so the answer must be queued before that call. ASSERT_NE in this
  // lambda returns only from the lambda: a missing dialog fails the test but is not answered.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

// Each test gets a fresh temporary folder holding a copy of the shipped Pipes.dat as the user
// catalogue, and error and confirm hooks that record what the dialogs ask and say.
class PipeDialogs : public ::testing::Test {
 protected:
  PipeDialogs() {
    environment.ProgramPipes = testing::ProgramFolders().Program + "Pipes.dat";
    environment.UserPipes = folder.filePath("Pipes.dat").toStdString();
    environment.Fittings = folder.filePath("Fittings.dat").toStdString();
    environment.LanguageCode = "en";
    environment.Boxes = &boxes;
    // The lambda reads `confirm` when the question is asked, not when it is built, so a test can
    // change the answer between two clicks; every question is logged whatever the answer.
    environment.Confirm = [this](QWidget*, const QString& question) {
      questions << question;
      return confirm;
    };
    // copy_file throws if the target exists; the folder is new for each fixture, so the first copy
    // always succeeds.
    std::filesystem::copy_file(environment.ProgramPipes, environment.UserPipes);
  }

  // Reloads from disk on each call, so it shows what the dialogs wrote, not what they hold in
  // memory.
  TPipes UserCatalogue() const {
    TPipes pipes;
    pipes.LoadFromFile(environment.UserPipes, "en");
    return pipes;
  }

  // Declared before `environment`, so it is destroyed after it; its destructor removes the folder
  // with the user catalogue and the fittings file.
  QTemporaryDir folder;
  RecordingBoxes boxes;
  QStringList questions;
  bool confirm = true;
  TPipeDialogEnvironment environment;
};

TEST_F(PipeDialogs, CategoryWithTypesAddedThroughApplyIsWrittenOnOK) {
  // The new category is expected to be appended, so it is read back below at index `shipped`.
  const int shipped = UserCatalogue().Count();
  TEditPipeDlg dialog(environment, cuMillimeters, cuMillimeters);
  AnswerNextDialog<TAddPipeCatDlg>([](TAddPipeCatDlg& add) {
    add.SetName("ASTM A53");
    add.SetDescription("Schedule 40");
    add.SetUnit(cuInches);
    add.accept();
  });
  // Opens the modal add dialog; the answer queued just above fills it in and accepts it, which
  // ends the modal loop and returns here.
  dialog.AddCatBtnClick();
  AnswerNextDialog<TAddPipeTypeDlg>([](TAddPipeTypeDlg& add) {
    add.SetTypeName("NPS 1");
    add.SetDin(1.049);
    add.SetDout(1.315);
    add.SetEps(0.0018);
    // Apply adds NPS 1 and leaves the dialog open for NPS 2, which accept adds, so the category is
    // expected to hold two types.
    add.ApplyBtnClick();
    add.SetTypeName("NPS 2");
    add.SetDin(2.07);  // two decimals, as the edits show them
    add.SetDout(2.38);
    add.SetEps(0.0018);
    add.accept();
  });
  dialog.AddTypeBtnClick();
  // The list shows the inch values in millimetres.
  auto* types = dialog.findChild<QTreeWidget*>("LVTypes");
  ASSERT_EQ(types->topLevelItemCount(), 2);
  // The inch diameter is shown in millimetres: 2.07 × 25.4 = 52.578, within 0.01 of the list's
  // text.
  EXPECT_NEAR(types->topLevelItem(1)->text(1).toDouble(), 2.07 * 25.4, 0.01);
  EXPECT_TRUE(types->currentItem() == types->topLevelItem(1));
  EXPECT_EQ(UserCatalogue().Count(), shipped);  // nothing written before OK

  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const TPipes written = UserCatalogue();
  ASSERT_EQ(written.Count(), shipped + 1);
  const TPipeTypes& added = written.GetCategory(shipped);
  EXPECT_EQ(added.SectionName, "ASTM A53");
  EXPECT_EQ(added.Units, cuInches);
  ASSERT_EQ(added.Count(), 2);
  EXPECT_EQ(added.TypeName(0), "NPS 1");
  // The wall thickness is derived as (Dout − Din) / 2 = (2.38 − 2.07) / 2 = 0.155, in the
  // category's inch unit.
  EXPECT_NEAR(added.GetTypeInfo(1).t, (2.38 - 2.07) / 2, 1e-12);
  EXPECT_TRUE(boxes.errors.isEmpty());
}

// A pipe type's roughness (and an inch diameter) shows rounded to two
// decimals; editing the type without touching a field keeps its value whole,
// a typed text is taken as typed.
TEST_F(PipeDialogs, EditingATypeKeepsTheValuesOfFieldsNotTyped) {
  const struct {
    const char* typedEps;  // nullptr: the field is left alone
    double din;
    double eps;
  } cases[] = {{nullptr, 2.067, 0.0018}, {"0.0025", 2.067, 0.0025}};
  for (const auto& c : cases) {
    // Labels any failure in this pass with the case, since both cases run in one test.
    SCOPED_TRACE(c.typedEps != nullptr ? c.typedEps : "untouched");
    TEditPipeDlg dialog(environment, cuMillimeters, cuMillimeters);
    AnswerNextDialog<TAddPipeCatDlg>([](TAddPipeCatDlg& add) {
      add.SetName("Steel");
      add.SetUnit(cuInches);
      add.accept();
    });
    dialog.AddCatBtnClick();
    AnswerNextDialog<TAddPipeTypeDlg>([](TAddPipeTypeDlg& add) {
      add.SetTypeName("NPS 2");
      add.SetDin(2.067);
      add.SetDout(2.375);
      add.SetEps(0.0018);
      add.accept();
    });
    dialog.AddTypeBtnClick();
    AnswerNextDialog<TAddPipeTypeDlg>([&c](TAddPipeTypeDlg& edit) {
      // The edit dialog must show the full stored roughness, not the two-decimal 0.00.
      EXPECT_EQ(edit.findChild<QLineEdit*>("EditEps")->text(), "0.0018") << "the number held, not 0.00";
      if (c.typedEps != nullptr) {
        // Typed, then the field left: it shows the number typed.
        auto* eps = edit.findChild<QLineEdit*>("EditEps");
        eps->selectAll();
        QTest::keyClicks(eps, c.typedEps);
        // Sending a focus-out event by hand triggers whatever the field does when it is left,
        // without showing the window.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(eps, &leave);
        EXPECT_EQ(eps->text(), c.typedEps);
      }
      edit.accept();
    });
    dialog.EditTypeBtnClick();
    dialog.OKBtnClick();
    const TPipes written = UserCatalogue();
    // The category added by this case is the last one, and its only type is at index 0.
    const TPipeTypeInfo& info = written.GetCategory(written.Count() - 1).GetTypeInfo(0);
    EXPECT_DOUBLE_EQ(info.Din, c.din);
    EXPECT_DOUBLE_EQ(info.Eps, c.eps);
    // Puts the shipped catalogue back so the next case starts from the same file;
    // overwrite_existing is needed because the file now exists.
    std::filesystem::copy_file(environment.ProgramPipes, environment.UserPipes,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(PipeDialogs, DeletionsAndDefaultPipesTouchTheFileOnlyOnOK) {
  // Byte snapshot, compared after the rejected dialog to show that nothing was written.
  const std::string before = FileText(environment.UserPipes);
  {
    TEditPipeDlg dialog(environment, cuMillimeters, cuMillimeters);
    // The first delete is declined, so the in-memory catalogue must still have as many categories
    // as the file.
    confirm = false;
    dialog.DeleteCatBtnClick();
    EXPECT_EQ(dialog.Catalogue().Count(), UserCatalogue().Count());
    confirm = true;
    dialog.DeleteCatBtnClick();
    dialog.DeleteTypeBtnClick();
    dialog.LoadDefBtnClick();
    // Cancelling discards the confirmed deletions and the reload of the defaults.
    dialog.reject();
  }
  // Four questions: the declined category delete, the confirmed one, the type delete and the load
  // of the default pipes.
  ASSERT_EQ(questions.size(), 4);
  // The question names the first category by its caption, read back from the unchanged file.
  EXPECT_TRUE(questions[0].startsWith("Are you sure you want to delete\n\r" + QString::fromStdString(UserCatalogue().GetCategory(0).Caption())));
  EXPECT_TRUE(questions[3].startsWith("Are you sure you want to load default pipes?\n\r"));
  EXPECT_EQ(FileText(environment.UserPipes), before);

  // Deleted and confirmed: the file loses the category.
  TEditPipeDlg dialog(environment, cuMillimeters, cuMillimeters);
  // Deleting the first category moves the second to index 0, which is checked in the file after
  // OK.
  const std::string second = dialog.Catalogue().GetCategory(1).SectionName;
  dialog.DeleteCatBtnClick();
  dialog.OKBtnClick();
  EXPECT_EQ(UserCatalogue().GetCategory(0).SectionName, second);
}

TEST_F(PipeDialogs, AnUnreadableCatalogueShowsTheShippedOneAndIsNeverWrittenOver) {
  // A folder in the file's place cannot be read, whoever runs the test.
  std::filesystem::remove(environment.UserPipes);
  // A directory at the file's path makes the read fail without depending on file permissions.
  std::filesystem::create_directory(environment.UserPipes);
  TPipes shipped;
  shipped.LoadFromFile(environment.ProgramPipes, "en");
  {
    TPipesDlg dialog(environment);
    dialog.SetPipeLine(TvlkPipeLine(), cuMillimeters, cuMillimeters, cuMeters, false);
    // Exactly one error, and it names the unreadable path.
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(environment.UserPipes))) << boxes.errors[0].toStdString();
    // One tab per category of the shipped catalogue, which is shown in place of the user's.
    EXPECT_EQ(dialog.findChild<QTabWidget*>("PCPipeTypes")->count(), shipped.Count());
  }
  boxes.errors.clear();
  TEditPipeDlg dialog(environment, cuMillimeters, cuMillimeters);
  EXPECT_EQ(dialog.Catalogue(), shipped);
  // OK must be refused with a second error naming the path, and the directory must remain in
  // place.
  dialog.OKBtnClick();  // refused: the file's own pipes are unknown
  ASSERT_EQ(boxes.errors.size(), 2);
  EXPECT_TRUE(boxes.errors[1].contains(QString::fromStdString(environment.UserPipes)));
  EXPECT_TRUE(std::filesystem::is_directory(environment.UserPipes));
}

TEST_F(PipeDialogs, DefaultFittingsAreSavedWithoutCountsOrGeometry) {
  TPipesDlg dialog(environment);
  TvlkPipeLine line;
  LoadDefaultFittings(testing::ProgramFolders().Program + "Fittings.dat", line);
  // A count on fitting 3 and a diameter are set so the test can check that neither reaches the
  // saved defaults.
  line.SetNumber(3, 2);
  line.Diameter = {25, cuMillimeters};
  dialog.SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters, true);
  TvlkItemGrid* grid = dialog.FittingsGrid();
  dialog.AddFittingBtnClick();
  // Padded with spaces; the saved name is expected trimmed to "Strainer".
  grid->SetText(0, grid->RowCount() - 1, "  Strainer ");
  grid->SetFloat(1, grid->RowCount() - 1, 1.8);
  // A count is typed for the new fitting as well, and the save is still expected to store 0.
  grid->SetInt(2, grid->RowCount() - 1, 3);
  dialog.SaveDefFittingsClick();

  TvlkPipeLine saved;
  LoadDefaultFittings(environment.Fittings, saved);
  // The saved defaults hold the shipped fittings plus the one added in the grid.
  ASSERT_EQ(saved.Count(), line.Count() + 1);
  EXPECT_EQ(saved.GetFitting(line.Count()).Name, "Strainer");
  EXPECT_DOUBLE_EQ(saved.GetFitting(line.Count()).KValue, 1.8);
  for (const TFitting& fitting : saved.Fittings()) EXPECT_EQ(fitting.Number, 0) << fitting.Name;
  EXPECT_EQ(saved.Diameter.Value, 0);
  EXPECT_TRUE(saved.KindName.empty());
}

TEST_F(PipeDialogs, AHostileCatalogueOpensInBoundedTimeAndMemory) {
  struct Case {
    const char* what;
    std::function<std::string(int)> entry;
    int tabs;  // expected
  };
  // Case 1 repeats small valid categories; case 2 has headers claiming 2 000 000 000 types but
  // lists none; case 3 has one header claiming 1 000 000 types, followed by type entries only.
  const std::vector<Case> cases = {
      {"many one-type categories",
       [](int i) { return "[C" + std::to_string(i) + "]\nunits=[mm]\nNTypes=1\nType_1=t\nDin_1=1\nDout_1=2\n"; },
       MaxPipeCategoryTabs},
      {"categories claiming many types",
       [](int i) { return "[C" + std::to_string(i) + "]\nNTypes=2000000000\n"; }, MaxPipeCategoryTabs},
      {"one category of many types",
       [](int i) {
         const std::string n = std::to_string(i + 1);
         // Only entry 0 carries the header, so every later entry adds one more type to the same
         // category.
         return (i == 0 ? std::string("[C]\nunits=[mm]\nNTypes=1000000\n") : std::string()) + "Type_" + n + "=t" + n +
                "\nDin_" + n + "=1\nDout_" + n + "=2\n";
       },
       1},
  };
  for (const Case& c : cases) {
    std::string text;
    // Appends whole entries until the text reaches HostileFileBytes, so the file is at least that
    // long and at most one entry longer.
    for (int i = 0; text.size() < testing::HostileFileBytes; ++i) text += c.entry(i);
    // The temporary stream is flushed and closed at the end of the statement; trunc replaces the
    // previous case's file.
    std::ofstream(environment.UserPipes, std::ios::binary | std::ios::trunc) << text;
    boxes.errors.clear();
    TPipesDlg dialog(environment);
    // Loading the hostile file through the pipe dialog must stay within the budget that this
    // helper checks for the case.
    testing::ExpectWithinReaderBudget(c.what, [&] {
      dialog.SetPipeLine(TvlkPipeLine{}, cuMillimeters, cuMillimeters, cuMeters, false);
    });
    EXPECT_EQ(dialog.PipeTabs()->count(), c.tabs) << c.what;
    // The edit dialog lists every category.
    testing::ExpectWithinReaderBudget(c.what, [&] { TEditPipeDlg edit(environment, cuMillimeters, cuMillimeters); });
    // More categories than tabs: the user is told how many are shown.
    const bool cut = c.tabs == MaxPipeCategoryTabs;
    EXPECT_EQ(boxes.errors.join("|").contains(QString("the first %1 are shown").arg(MaxPipeCategoryTabs)), cut)
        << c.what << ": " << boxes.errors.join("|").left(300).toStdString();
  }
}

TEST_F(PipeDialogs, ANegativeLossCoefficientIsRefusedOnOKAndOnSave) {
  // -1e-9 checks that a loss coefficient only just below zero is also refused.
  for (const long double k : {-1.0L, -1e-9L}) {
    TPipesDlg dialog(environment);
    TvlkPipeLine line;
    LoadDefaultFittings(testing::ProgramFolders().Program + "Fittings.dat", line);
    dialog.SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters, true);
    TvlkItemGrid* grid = dialog.FittingsGrid();
    // Column 1 holds the loss coefficient; row 2 is fitting 1.
    grid->SetFloat(1, 2, k);
    boxes.errors.clear();
    dialog.OKBtnClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << static_cast<double>(k);
    dialog.SaveDefFittingsClick();
    // The refused save must not create the fittings file.
    EXPECT_FALSE(std::filesystem::exists(environment.Fittings));
    // One error from OK and one from the save.
    ASSERT_EQ(boxes.errors.size(), 2);
    EXPECT_TRUE(boxes.errors[0].contains("loss coefficient")) << boxes.errors[0].toStdString();

    // A positive coefficient in the same cell lets OK accept, so the refusal came from the value
    // alone.
    grid->SetFloat(1, 2, 0.5L);
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

// A pipe length below zero (typed on a page, shown by the dialog) is named
// at OK and the dialog stays: a line holding it would be saved into a
// document whose reader names it as damaged. Zero is a length.
TEST_F(PipeDialogs, APipeLengthBelowZeroIsRefusedOnOK) {
  // Both negative lengths must be refused; 0.0 must be accepted with no error.
  for (const auto& [length, accepted] : {std::pair{-12.5, false}, std::pair{-1e-9, false}, std::pair{0.0, true}}) {
    SCOPED_TRACE(length);
    TPipesDlg dialog(environment);
    TvlkPipeLine line = StandardPipeLine();
    line.Length = {length, cuMeters};
    dialog.SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters, true);
    boxes.errors.clear();
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted);
    ASSERT_EQ(boxes.errors.size(), accepted ? 0 : 1);
    if (!accepted) {
      EXPECT_TRUE(boxes.errors[0].contains("length")) << boxes.errors[0].toStdString();
    }
  }
}

// A count outside 0 .. 9999 is refused with the range named, at OK (a grid
// filled by the program) and when its cell is left; never taken as 0 or
// taken whole. Both ends of the range are counts.
TEST_F(PipeDialogs, ACountOutsideItsRangeIsRefusedWithTheRange) {
  TPipesDlg dialog(environment);
  TvlkPipeLine line;
  LoadDefaultFittings(testing::ProgramFolders().Program + "Fittings.dat", line);
  dialog.SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters, true);
  TvlkItemGrid* grid = dialog.FittingsGrid();
  // The fitting's name as quoted in the expected error message.
  const std::string name = grid->GetText(0, 2);
  // -1 lies below the range, and 70000 and 10000 above it; 10000 is one past the upper end.
  for (const int count : {-1, 70000, 10000}) {
    grid->SetInt(2, 2, count);
    boxes.errors.clear();
    dialog.OKBtnClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << count;
    EXPECT_EQ(boxes.errors, QStringList{QString::fromStdString("\"" + name + "\": the number " + std::to_string(count) +
                                                               " lies outside its range of 0 to 9999")});
  }

  // The window must be shown and active before a mouse click reaches the grid's viewport and opens
  // a cell editor.
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  grid->SetInt(2, 2, 3);
  const TvlkGridRect cell = grid->Grid().CellBounds(2, 2);
  // Clicks the centre of the count cell, taken from its bounds.
  QTest::mouseClick(grid->Grid().viewport(), Qt::LeftButton, {},
                    QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  ASSERT_EQ(grid->OpenEditor(), static_cast<QWidget*>(grid->IntEditor()));
  QLineEdit* editor = qobject_cast<QLineEdit*>(grid->OpenEditor());
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "-1");
  boxes.errors.clear();
  // Return commits the typed -1; it is refused and the editor is reset to the earlier count.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(boxes.errors, QStringList{"Value= \n\r-1\n\rValue must be between 0 and 9999"});
  EXPECT_EQ(editor->text(), "3");  // the count of before, to be typed over
  EXPECT_EQ(grid->GetInt(2, 2), 3);
  // OK with the text still in the open cell: named, not taken.
  editor->selectAll();
  QTest::keyClicks(editor, "70000");
  boxes.errors.clear();
  // OK is pressed while 70000 is still in the open editor: it must be refused, and the grid must
  // keep 3.
  dialog.OKBtnClick();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(boxes.errors, QStringList{"Value= \n\r70000\n\rValue must be between 0 and 9999"});
  EXPECT_EQ(grid->GetInt(2, 2), 3);

  for (const int count : {0, 9999}) {
    grid->SetInt(2, 2, count);
    dialog.OKBtnClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << count;
    TvlkPipeLine chosen;
    dialog.GetPipeLine(chosen);
    // Grid row r holds fitting r − 1, so row 2 is fitting 1, just as row 5 is fitting 4 below.
    EXPECT_EQ(chosen.GetFitting(1).Number, count);
    // Resets the result so the next pass sees only its own OK accept.
    dialog.setResult(QDialog::Rejected);
  }
}

// Escape in a fitting's cell ends that edit; the dialog stays open with the
// pipe, its length and its fittings as chosen.
TEST_F(PipeDialogs, EscapeInAFittingsCellKeepsTheDialogAndEveryChoice) {
  TPipesDlg dialog(environment);
  TvlkPipeLine line;
  LoadDefaultFittings(testing::ProgramFolders().Program + "Fittings.dat", line);
  // Fitting 4 gets a count of 2; it is expected unchanged after the cancelled edit.
  line.SetNumber(4, 2);
  line.Length = {60, cuMeters};
  line.PipeKind = 1;
  line.PipeType = 3;
  dialog.SetPipeLine(line, cuMillimeters, cuMillimeters, cuMeters, true);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  TvlkItemGrid* grid = dialog.FittingsGrid();
  const int row = 5;  // fitting 4
  ASSERT_EQ(grid->GetText(0, row), "Gate valve, 1/2 closed");
  const TvlkGridRect cell = grid->Grid().CellBounds(0, row);
  QTest::mouseClick(grid->Grid().viewport(), Qt::LeftButton, {},
                    QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  ASSERT_EQ(grid->OpenEditor(), grid->TextEditor());
  // The typed "x" is cancelled by Escape; the fitting's name is expected unchanged at OK.
  QTest::keyClicks(grid->TextEditor(), "x");
  QTest::keyClick(grid->TextEditor(), Qt::Key_Escape);
  // Lets any queued close or editor teardown run before visibility is checked.
  QApplication::processEvents();
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(grid->OpenEditor(), nullptr);

  dialog.OKBtnClick();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  TvlkPipeLine chosen;
  dialog.GetPipeLine(chosen);
  EXPECT_EQ(chosen.Length, (TLineDimension{60, cuMeters}));
  EXPECT_EQ(chosen.PipeKind, 1);
  EXPECT_EQ(chosen.PipeType, 3);
  EXPECT_EQ(chosen.GetFitting(4).Name, "Gate valve, 1/2 closed");
  EXPECT_EQ(chosen.GetFitting(4).Number, 2);
}

// Tab follows the reading order: the pipe lists at the top before the length,
// and Apply, which stands right of OK and Cancel, after them.
TEST_F(PipeDialogs, TabFollowsTheReadingOrder) {
  const auto tabStops = [](QWidget& dialog) {
    std::vector<QString> names;
    // Walks the focus chain from the dialog round to itself and keeps only widgets that take Tab
    // focus, in tab order.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
      if (w->focusPolicy() & Qt::TabFocus) names.push_back(w->objectName());
    return names;
  };
  const auto before = [](const std::vector<QString>& stops, const char* first, const char* second) {
    const auto a = std::find(stops.begin(), stops.end(), first), b = std::find(stops.begin(), stops.end(), second);
    // True only if both names are present and the first comes earlier in the chain.
    return a != stops.end() && b != stops.end() && a < b;
  };
  TPipesDlg pipes(environment);
  pipes.SetPipeLine(TvlkPipeLine{}, cuMillimeters, cuMillimeters, cuMeters, false);
  const std::vector<QString> pipeStops = tabStops(pipes);
  EXPECT_TRUE(before(pipeStops, "LVPipeTypes", "EditLength"));
  EXPECT_TRUE(before(pipeStops, "LVPipeTypes", "OKBtn"));

  // Built directly with a title and an empty callback, since only its focus chain is inspected.
  TAddPipeTypeDlg add(QStringLiteral("Add Pipe Type"), [] {});
  const std::vector<QString> addStops = tabStops(add);
  EXPECT_TRUE(before(addStops, "OKBtn", "CancelBtn"));
  EXPECT_TRUE(before(addStops, "CancelBtn", "ApplyBtn"));
}

}  // namespace
}  // namespace quelvor
