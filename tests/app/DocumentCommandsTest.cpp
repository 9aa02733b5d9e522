// New, Open, Save and Save As from the File menu, with the file dialogs
// answered by the test: a document saved and opened again shows what was
// shown when it was saved.

#include "app/UDocumentCommands.h"

#include <QAction>
#include <QDir>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <tuple>
#include <utility>

#include "app/MQuelvor.h"
#include "app/dialogs/DConcFromRho.h"
#include "app/dialogs/DLanguage.h"
#include "app/dialogs/DPipes.h"
#include "app/engine/UInputDocument.h"
#include "app/engine/ULanguageSetting.h"
#include "app/pages/UComparePage.h"
#include "app/pages/UPressureDropPage.h"
#include "app/UPropertyViews.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "core/CvlkBinaryIniFile.h"
#include "core/UvlkConvUtils.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkStdConvs.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "tests/app/ProgramFixture.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

class ScriptedFileDialogs : public TvlkFileDialogs {
 public:
  std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup&) override {
    ++opens;
    if (openFile.isEmpty()) return std::nullopt;
    return TvlkFileDialogResult{{openFile}, 1};
  }
  std::optional<TvlkFileDialogResult> Save(const TvlkFileDialogSetup& setup) override {
    ++saves;
    filter = setup.filter;
    if (saveFile.isEmpty()) return std::nullopt;
    return TvlkFileDialogResult{{saveFile}, 1};
  }
  TvlkSaveAnswer AskSave(const QString& text) override {
    ++questions;
    question = text;
    return answer;
  }
  bool AskReplace(const QString& text) override { return AskSave(text) == TvlkSaveAnswer::Yes; }
  TvlkMovedAnswer AskMoved(const QString& text) override {
    ++questions;
    question = text;
    return moved;
  }
  void Tell(const QString& message) override { told << message; }
  QString openFile, saveFile, filter, question;
  QStringList told;
  TvlkSaveAnswer answer = TvlkSaveAnswer::No;
  TvlkMovedAnswer moved = TvlkMovedAnswer::Cancel;
  int opens = 0, saves = 0, questions = 0;
};

class RecordingBoxes : public TvlkMessageBoxes {
 public:
  void Error(QWidget*, const QString& text) override {
    errors << text;
    if (shown) shown();
  }
  QStringList errors;
  // Looks at the window while the message is up.
  std::function<void()> shown;
};

std::string ReadAll(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class DocumentCommands : public ::testing::Test {
 protected:
  DocumentCommands() : window(testing::ProgramFolders()) {
    window.SetMessageBoxes(boxes);
    window.Documents().SetFileDialogs(dialogs);
    window.show();
  }

  void Trigger(const char* actionName) {
    auto* action = window.findChild<QAction*>(actionName);
    ASSERT_NE(action, nullptr) << actionName;
    ASSERT_TRUE(window.FileMenu()->actions().contains(action)) << actionName;
    action->trigger();
  }
  TvlkNumInp* Edit(const char* name) { return window.findChild<TvlkNumInp*>(name); }
  QString Label(const char* name) { return window.findChild<QLabel*>(name)->text(); }
  // The document saved last, opened in a program of its own (as a colleague would).
  std::unique_ptr<TFormQuelvor> OpenedElsewhere() {
    auto other = std::make_unique<TFormQuelvor>(testing::ProgramFolders());
    other->SetMessageBoxes(boxes);
    other->Documents().SetFileDialogs(dialogs);
    other->PropertyViews().ComparePage().Messages = &boxes;
    dialogs.openFile = dialogs.saveFile;
    other->findChild<QAction*>("FileOpenCmd")->trigger();
    return other;
  }
  // The window's inputs saved in the units of preset, then opened elsewhere
  // and shown there in the default units.
  std::unique_ptr<TFormQuelvor> SavedInAndOpenedInTheDefaultUnits(TUnitPreset preset, const char* name) {
    window.Units() = UnitPreset(preset);
    window.UnitsChanged();
    dialogs.saveFile = folder.filePath(name);
    Trigger("FileSaveAsCmd");
    std::unique_ptr<TFormQuelvor> other = OpenedElsewhere();
    other->Units() = UnitPreset(TUnitPreset::Default);
    other->UnitsChanged();
    return other;
  }

  QTemporaryDir folder;
  ScriptedFileDialogs dialogs;
  RecordingBoxes boxes;
  TFormQuelvor window;
};

// A freezing point typed for a solution, saved while a fixed product is
// shown and opened again, is the user's for the next solution: through a
// unit switch and back it reads as typed, not as a computed "-7.000".
TEST_F(DocumentCommands, AFreezingPointTypedStaysTheUsersThroughAnOpenOnAFixedProduct) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.findChild<QRadioButton*>("RBTFreeze")->click();
  Edit("EditTFreeze")->selectAll();
  QTest::keyClicks(Edit("EditTFreeze"), "-7");
  window.SelectPropFluid(testing::FluidIndex("Aspen Temper -20"));
  dialogs.saveFile = folder.filePath("fixed.quelvor");
  Trigger("FileSaveAsCmd");
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  window.SelectPropFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  for (const TUnitPreset preset : {TUnitPreset::SI, TUnitPreset::Default}) {
    window.Units() = UnitPreset(preset);
    window.UnitsChanged();
  }
  EXPECT_EQ(Edit("EditTFreeze")->text(), "-7");
  EXPECT_TRUE(Edit("EditTFreeze")->ShowsTyped());
}

// Save from the menu or Ctrl+S leaves the focus in the field typed into: a
// text there that is no number is named and nothing is saved, neither a
// prefix of it ("-3" of "-3O") nor the value of before.
TEST_F(DocumentCommands, SavingWithTheFocusInAFieldThatHoldsNoNumberNamesIt) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  dialogs.saveFile = folder.filePath("field.quelvor");
  struct Case {
    const char* name;
    const char* typed;
    const char* place;
  };
  for (const auto& [name, typed, place] :
       {Case{"EditTFrom", "-3O", "Compare > Plots > From"},
        Case{"EditT", "1.031,5", "Properties > Properties > Temperature [\u00b0C]"},
        Case{"EditDCap", "1e400", "Properties > Calculate dP & Q > Diameter [mm]"}}) {
    SCOPED_TRACE(name);
    TvlkNumInp* edit = Edit(name);
    for (QWidget* w = edit; w->parentWidget() != nullptr; w = w->parentWidget())
      if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    for (const char* command : {"FileSaveCmd", "FileSaveAsCmd"}) {
      boxes.errors.clear();
      Trigger(command);
      EXPECT_EQ(boxes.errors.join('|').toStdString(),
                QString("%1: '%2' is not a valid numeric input.").arg(place, typed).toStdString())
          << command;
      EXPECT_EQ(dialogs.saves, 0) << command;
      EXPECT_FALSE(QFile::exists(dialogs.saveFile)) << command;
      EXPECT_TRUE(edit->hasFocus());
    }
    edit->selectAll();
    QTest::keyClicks(edit, "3");
  }
}

// A field nobody sees is none of the document: the fields of a closed
// dialog, and a field hidden or disabled by a choice, which keeps its last
// good number. None of them stops Save, New, Open or Exit.
TEST_F(DocumentCommands, AFieldNobodySeesNeverStopsTheDocumentCommands) {
  TPropertiesPage& page = window.PropertiesPage();
  TComparePage& compare = window.PropertyViews().ComparePage();
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  page.TypeText(TPropEdit::Concentration, "30");
  page.Edit(TPropEdit::Concentration).Model.CheckOnLeaving();  // as the user leaves it
  window.findChild<QRadioButton*>("RBCapacity")->setChecked(true);
  compare.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
  window.findChild<QRadioButton*>("RBConcComp")->setChecked(true);

  struct Case {
    const char* field;
    std::function<void()> choose;  // what takes the field out of sight
    QString kept;                  // its last good number
  };
  const Case cases[] = {
      {"EditDensity", [] {}, {}},
      {"EditConcComp", [&] { compare.SelectCompFluid(testing::FluidIndex("Aspen Temper -20")); }, "30.00"},
      {"EditQ", [&] { window.findChild<QRadioButton*>("RBV")->setChecked(true); }, "5.00"},
      {"EditConc", [&] { window.SelectPropFluid(testing::FluidIndex("Aspen Temper -20")); }, "30.00"},
  };
  dialogs.saveFile = folder.filePath("unseen.quelvor");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TvlkNumInp* edit = Edit(c.field);
    ASSERT_NE(edit, nullptr);
    if (std::string_view(c.field) == "EditConc") {
      page.TypeText(TPropEdit::Concentration, "3O");  // the page's edit takes the page's way
    } else {
      edit->selectAll();
      QTest::keyClicks(edit, "3O");  // "3" is read on the way: no number to keep
    }
    c.choose();
    if (!c.kept.isEmpty()) {
      EXPECT_EQ(edit->text(), c.kept);
    }
    boxes.errors.clear();
    Trigger("FileSaveAsCmd");
    Trigger("FileNewCmd");
    Trigger("FileOpenCmd");
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(dialogs.saveFile));
    QFile::remove(dialogs.saveFile);
  }
  EXPECT_EQ(window.findChild<TConcFromRhoDlg*>()->EditDensity()->text(), "3O") << "the dialog's own, unseen";
  EXPECT_EQ(dialogs.questions, 0);
  EXPECT_TRUE(window.close());
}

// A field that counts and holds no number is named with its page, which is
// brought forward in its tab bar; leaving the document can still discard it.
TEST_F(DocumentCommands, AFieldThatHoldsNoNumberIsNamedWithItsPageAndLeavingCanDiscardIt) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Edit("EditTTo")->setText("2x");
  QTabWidget* main = window.MainPages();
  main->setCurrentIndex(0);
  Trigger("FileSaveCmd");
  EXPECT_EQ(boxes.errors.join('|').toStdString(), "Compare > Plots > To: '2x' is not a valid numeric input.");
  EXPECT_EQ(dialogs.saves, 0);
  EXPECT_TRUE(Edit("EditTTo")->isVisible());
  EXPECT_TRUE(Edit("EditTTo")->hasFocus());
  EXPECT_EQ(main->tabBar()->currentIndex(), main->currentIndex());
  Edit("EditTTo")->setText("25");
  QTest::mouseClick(main->tabBar(), Qt::LeftButton, {}, main->tabBar()->tabRect(0).center());
  EXPECT_EQ(main->currentIndex(), 0) << "the other tab answers a click once the field holds a number";
  boxes.errors.clear();
  dialogs.saveFile = folder.filePath("named.quelvor");
  Trigger("FileSaveAsCmd");
  EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('|').toStdString();
  EXPECT_TRUE(QFile::exists(dialogs.saveFile));
  Edit("EditTTo")->setText("2x");

  struct Step {
    TvlkSaveAnswer answer;
    bool leaves;
    int errors;
  };
  for (const Step& step : {Step{TvlkSaveAnswer::Cancel, false, 0}, Step{TvlkSaveAnswer::Yes, false, 1},
                           Step{TvlkSaveAnswer::No, true, 0}}) {
    SCOPED_TRACE(static_cast<int>(step.answer));
    boxes.errors.clear();
    dialogs.answer = step.answer;
    EXPECT_EQ(window.close(), step.leaves);
    EXPECT_EQ(boxes.errors.size(), step.errors);
    EXPECT_EQ(dialogs.saves, 1);
  }
}

// A page control does not take the focus, so choosing a tab is leaving the
// field only when its page goes: the field is checked first, and one that
// holds no number stays in front with the tab bar marking its page.
TEST_F(DocumentCommands, ATabChosenWhileTheFieldHoldsNoNumberIsNotChosen) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTabWidget* main = window.MainPages();
  QTabWidget* properties = window.PropertiesPages();
  const auto toOtherTab = [](QTabWidget* tabs) {
    return std::function<void()>([tabs] {
      QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    });
  };
  struct Way {
    const char* name;
    QTabWidget* tabs;
    std::function<void()> choose;
  };
  const Way ways[] = {
      {"click on a main tab", main, toOtherTab(main)},
      {"click on a properties tab", properties, toOtherTab(properties)},
      {"wheel over the main tabs", main,
       [main] {
         const QPointF at = main->tabBar()->tabRect(0).center();
         QWheelEvent wheel(at, main->tabBar()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(main->tabBar(), &wheel);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    main->setCurrentIndex(0);
    properties->setCurrentIndex(0);
    QApplication::processEvents();  // the input panel moves back with its page
    TvlkNumInp* field = Edit("EditT");
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    field->setText("1e");
    boxes.errors.clear();
    way.choose();
    EXPECT_EQ(boxes.errors.join('|').toStdString(), "'1e' is not a valid numeric input.");
    EXPECT_EQ(way.tabs->currentIndex(), 0);
    EXPECT_EQ(way.tabs->tabBar()->currentIndex(), 0);
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());

    field->setText("5");
    boxes.errors.clear();
    way.choose();
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('|').toStdString();
    EXPECT_EQ(way.tabs->currentIndex(), 1) << "a number lets the tab be chosen";
  }
}

// The state that ended the program (I-P, "Massflow", then other units) no
// longer stops an Open: the document is taken whole, in its own units, and
// Calculate reads its numbers in those.
TEST_F(DocumentCommands, OpenAfterAFlowOfAnotherKindTakesTheDocumentWhole) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPage().TypeText(TPropEdit::Concentration, "30");
  const char* fields[] = {"EditVCap", "EditDCap", "EditLDp", "EditEpsDp", "EditT"};
  dialogs.saveFile = folder.filePath("default.quelvor");
  Trigger("FileSaveAsCmd");
  std::vector<QString> saved;
  for (const char* field : fields) saved.push_back(Edit(field)->text());

  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  window.findChild<QRadioButton*>("RBMCap")->click();
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  EXPECT_EQ(window.Units(), UnitPreset(TUnitPreset::Default));
  EXPECT_TRUE(window.findChild<QRadioButton*>("RBVCap")->isChecked());
  for (std::size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(Edit(fields[i])->text(), saved[i]) << fields[i];
  window.PressureDropPage()->CalcPressureDropAndCapacity();
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  const QString report = window.NotePad()->toPlainText();
  EXPECT_TRUE(report.contains(QRegularExpression("Length \\[m\\] \\.*= " + QRegularExpression::escape(saved[2]))))
      << report.toStdString();
}

// The compare pages of the window, failing once where a document's table is
// replayed.
class FailingComparePages : public TCompareDocumentPages {
 public:
  explicit FailingComparePages(TCompareDocumentPages& pages) : pages_(pages) {}
  TInputMemory& InputMemory() override { return pages_.InputMemory(); }
  TCompPlotInfo GetCompPlotInputs() const override { return pages_.GetCompPlotInputs(); }
  bool SetCompPlotInputs(const TCompPlotInfo& info) override { return pages_.SetCompPlotInputs(info); }
  TCompTableInfo GetCompTableInputs() const override { return pages_.GetCompTableInputs(); }
  void SetCompTableInputs(const TCompTableInfo& info) override { pages_.SetCompTableInputs(info); }
  std::vector<std::string> ReplayComparePlots(TInputMemory& memory) override { return pages_.ReplayComparePlots(memory); }
  std::vector<std::string> ReplayCompareTable(TInputMemory& memory) override {
    if (std::exchange(fail, false)) throw std::runtime_error("replay failed");
    return pages_.ReplayCompareTable(memory);
  }
  void ClearComparePlots() override { pages_.ClearComparePlots(); }
  void StartInputs() override { pages_.StartInputs(); }
  bool fail = true;

 private:
  TCompareDocumentPages& pages_;
};

// Open is all or nothing: a document whose inputs fail part way in leaves
// every field, the units, the Notepad and the caption as they were, names
// why, and Save writes what the window shows.
TEST_F(DocumentCommands, AnOpenThatFailsPartWayLeavesTheWindowAsItWas) {
  dialogs.saveFile = folder.filePath("other.quelvor");
  Trigger("FileSaveAsCmd");  // in the default units
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPage().TypeText(TPropEdit::Concentration, "30");
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  window.findChild<QRadioButton*>("RBMCap")->click();
  for (const auto& [field, text] : {std::pair{"EditLDp", "41.5"}, std::pair{"EditVCap", "900"}}) {
    Edit(field)->selectAll();
    QTest::keyClicks(Edit(field), text);
  }
  window.NotePad()->setPlainText("my note");
  const auto fieldTexts = [this] {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const TvlkNumInp* edit : window.findChildren<TvlkNumInp*>())
      texts.emplace_back(edit->objectName().toStdString(), edit->text().toStdString());
    return texts;
  };
  const auto before = fieldTexts();
  const QString caption = window.windowTitle();

  FailingComparePages failing(window.PropertyViews().ComparePage());
  window.Documents().SetComparePages(&failing);
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].contains("other.quelvor")) << boxes.errors[0].toStdString();
  EXPECT_TRUE(boxes.errors[0].contains("replay failed")) << boxes.errors[0].toStdString();
  EXPECT_EQ(window.Units(), UnitPreset(TUnitPreset::IP));
  EXPECT_EQ(fieldTexts(), before);
  EXPECT_TRUE(window.findChild<QRadioButton*>("RBMCap")->isChecked());
  EXPECT_EQ(window.NotePad()->toPlainText(), "my note");
  EXPECT_EQ(window.windowTitle(), caption);
  // The numbers under the texts too: the report states them in I-P.
  boxes.errors.clear();
  window.PressureDropPage()->CalcPressureDropAndCapacity();
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  EXPECT_TRUE(window.NotePad()->toPlainText().contains(QRegularExpression("Length \\[ft\\] \\.*= 41\\.5\n")))
      << window.NotePad()->toPlainText().toStdString();

  dialogs.saveFile = folder.filePath("kept.quelvor");
  Trigger("FileSaveAsCmd");
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  TInputDocument kept;
  kept.Units = UnitPreset(TUnitPreset::Default);
  LoadInputFile(ToUtf8(dialogs.saveFile), kept);
  EXPECT_EQ(kept.Units, UnitPreset(TUnitPreset::IP));
  EXPECT_EQ(kept.PropInputs.LDp, 41.5);
  EXPECT_EQ(kept.PropInputs.VCap, 900);
  EXPECT_EQ(kept.PropInputs.VCapSpec, 0);
  window.Documents().SetComparePages(&window.PropertyViews().ComparePage());
}

TEST_F(DocumentCommands, SavedDocumentOpensWithTheVisibleStateAndItsOwnUnits) {
  TPropertiesPage& page = window.PropertiesPage();
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  page.TypeText(TPropEdit::Concentration, "35");
  page.TypeText(TPropEdit::Temperature, "-7");
  page.Edit(TPropEdit::Temperature).Model.CheckOnLeaving();  // as the user leaves it
  window.Units().TemperatureUnit = cuFahrenheit;
  window.ApplyUnits();
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  Edit("EditDCap")->setText("27.5");
  Edit("EditVCap")->setText("1.25");
  window.findChild<QComboBox*>("CBCap")->setCurrentIndex(1);
  window.AddNote();
  const QString notepad = window.NotePad()->toPlainText();
  const QString temperature = Edit("EditT")->text();
  const QString density = Label("EditRho");
  const TPropInputInfo saved = window.Documents().GetPropInputs();

  dialogs.saveFile = folder.filePath("inputs.quelvor");
  Trigger("FileSaveCmd");  // untitled: asks for a name
  EXPECT_EQ(dialogs.saves, 1);
  EXPECT_EQ(dialogs.filter, "Input files (*.quelvor)|*.quelvor");
  EXPECT_EQ(window.windowTitle(), "Secondary Refrigerants [" + dialogs.saveFile + "]");
  Trigger("FileSaveCmd");  // named: writes without asking
  EXPECT_EQ(dialogs.saves, 1);

  // Another window in the settings' units opens it.
  TFormQuelvor other(testing::ProgramFolders());
  other.SetMessageBoxes(boxes);
  other.Documents().SetFileDialogs(dialogs);
  other.show();
  dialogs.openFile = dialogs.saveFile;
  other.findChild<QAction*>("FileOpenCmd")->trigger();
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  EXPECT_EQ(dialogs.questions, 0);
  EXPECT_EQ(other.Units().TemperatureUnit, cuFahrenheit);
  EXPECT_EQ(other.PropertiesPage().Fluid().TradeName, "Propylene glycol - water");
  EXPECT_EQ(other.findChild<TvlkNumInp*>("EditT")->text(), temperature);
  EXPECT_EQ(other.findChild<QLabel*>("EditRho")->text(), density);
  EXPECT_EQ(other.PropertiesPages()->currentWidget(), other.PressureDropPage());
  EXPECT_EQ(other.findChild<TvlkNumInp*>("EditDCap")->text().toDouble(), 27.5);
  EXPECT_EQ(other.findChild<TvlkNumInp*>("EditVCap")->text().toDouble(), 1.25);
  EXPECT_EQ(other.findChild<QComboBox*>("CBCap")->currentIndex(), 1);
  EXPECT_EQ(other.NotePad()->toPlainText(), notepad);
  EXPECT_EQ(other.Documents().GetPropInputs(), saved);
  EXPECT_EQ(other.windowTitle(), "Secondary Refrigerants [" + dialogs.openFile + "]");
}

// Ctrl+S over a document that a member of its group folder replaced by his
// own file asks first, naming him, with No keeping his file; Yes saves the
// document with the mode the user's own file has now (made private after it
// was opened), not his file's.
TEST_F(DocumentCommands, SavingOverADocumentAMemberReplacedAsksAndKeepsItsMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  const std::string shared = folder.path().toStdString();
  ASSERT_EQ(::chown(shared.c_str(), 0, testing::kUnprivilegedUser), 0);
  ::chmod(shared.c_str(), 02775);
  const mode_t oldMask = ::umask(022);
  dialogs.saveFile = folder.filePath("team.quelvor");
  Trigger("FileSaveCmd");
  const std::string path = dialogs.saveFile.toStdString();
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(testing::RunUnprivileged([&] {
    ::umask(002);
    if (::unlink(path.c_str()) != 0) return false;
    std::ofstream(path) << "his";
    return true;
  }));

  dialogs.answer = TvlkSaveAnswer::No;
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.questions, 1);
  EXPECT_TRUE(dialogs.question.contains("belongs to the user nobody") &&
              dialogs.question.contains("replace " + dialogs.saveFile + "?"))
      << dialogs.question.toStdString();
  EXPECT_EQ(ReadAll(dialogs.saveFile), "his");
  dialogs.answer = TvlkSaveAnswer::Yes;
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.questions, 2);
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_NE(ReadAll(dialogs.saveFile), "his");
  ::umask(oldMask);
}

// A field left empty, and the "-" of a counterpart the page has none for, open
// empty again: never as a 0 the user did not give, over the numbers the
// opening window showed.
TEST_F(DocumentCommands, AnEmptyInputOpensEmpty) {
  struct Case {
    bool conc;
    TPropEdit emptied;
    const char* conc_text;
    const char* freeze_text;
  };
  const Case cases[] = {
      {true, TPropEdit::Concentration, "", "-"},
      {false, TPropEdit::FreezingPoint, "-", ""},
      {true, TPropEdit::Temperature, "30", "-12.59"},  // as the field showed it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.emptied));
    TPropertiesPage& page = window.PropertiesPage();
    window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    page.SelectConcInput(true);
    page.TypeText(TPropEdit::Concentration, "30");
    page.TypeText(TPropEdit::Temperature, "5");
    page.SelectConcInput(c.conc);
    page.TypeText(c.emptied, "");
    dialogs.saveFile = folder.filePath("empty.quelvor");
    Trigger("FileSaveAsCmd");

    TFormQuelvor other(testing::ProgramFolders());
    other.SetMessageBoxes(boxes);
    other.Documents().SetFileDialogs(dialogs);
    other.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    other.PropertiesPage().TypeText(TPropEdit::Concentration, "40");
    other.PropertiesPage().TypeText(TPropEdit::Temperature, "8");
    dialogs.openFile = dialogs.saveFile;
    other.findChild<QAction*>("FileOpenCmd")->trigger();
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    EXPECT_EQ(other.findChild<TvlkNumInp*>("EditConc")->text(), c.conc_text);
    EXPECT_EQ(other.findChild<TvlkNumInp*>("EditTFreeze")->text(), c.freeze_text);
    EXPECT_EQ(other.findChild<TvlkNumInp*>("EditT")->text(), c.emptied == TPropEdit::Temperature ? "" : "5");
    for (const char* name : {"EditConc", "EditTFreeze", "EditT"})
      EXPECT_TRUE(other.findChild<TvlkNumInp*>(name)->toolTip().isEmpty()) << name;
  }
}

// A capacity field without a value of its meaning (an ice slurry after a
// liquid's temperature difference) is saved without its key and opens empty,
// never as a 0 the user did not give.
TEST_F(DocumentCommands, AnEmptyCapacityFieldOpensEmpty) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Edit("EditCap")->setText("6");
  window.SelectPropFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  ASSERT_EQ(Edit("EditCap")->text(), "");
  dialogs.saveFile = folder.filePath("slurry.quelvor");
  Trigger("FileSaveAsCmd");

  const std::unique_ptr<TFormQuelvor> opened = OpenedElsewhere();
  TFormQuelvor& other = *opened;
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  EXPECT_EQ(other.findChild<TvlkNumInp*>("EditCap")->text(), "");
  EXPECT_EQ(other.Documents().GetPropInputs().CapValue, std::nullopt);
}

// Every number a document holds comes back as it was saved, never as the
// text a field shows rounded to its decimals: the results stand on the same
// inputs (a temperature just above the freezing point stays above it), and a
// Save right after Open writes the same file.
TEST_F(DocumentCommands, EveryNumberOfADocumentComesBackAsSaved) {
  struct Case {
    const char* fluid;
    const char* conc;
    const char* temperature;
  };
  for (const Case& c : {Case{"ASHRAE, Carbon dioxide", "0.125", "-12.345"},
                        Case{"Propylene glycol - water", "30", "-12.587"}}) {
    SCOPED_TRACE(c.fluid);
    window.SelectPropFluid(testing::FluidIndex(c.fluid));
    window.PropertiesPage().SelectConcInput(true);
    window.PropertiesPage().TypeText(TPropEdit::Concentration, c.conc);
    window.PropertiesPage().TypeText(TPropEdit::Temperature, c.temperature);
    ASSERT_NE(Label("EditRho"), "-");
    for (const auto& [name, text] : {std::pair{"EditVCap", "1.23456"}, std::pair{"EditDCap", "27.123"},
                                     std::pair{"EditLDp", "12.3456"}, std::pair{"EditEpsDp", "0.0456"},
                                     std::pair{"EditCap", "6.125"},
                                     std::pair{"EditTFrom", "-12.345"}, std::pair{"EditTTo", "25.125"},
                                     std::pair{"EditTCompTable", "-3.125"}, std::pair{"EditTfCompTable", "-20.125"},
                                     std::pair{"EditV", "1.0625"}, std::pair{"EditQ", "5.125"},
                                     std::pair{"EditDT", "4.125"}, std::pair{"EditDiameter", "16.125"},
                                     std::pair{"EditRefDiameter", "20.125"}}) {
      Edit(name)->setText(text);
      emit Edit(name)->textEdited(text);  // as typed
    }
    TComparePage& compare = window.PropertyViews().ComparePage();
    compare.Messages = &boxes;
    compare.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
    window.findChild<QRadioButton*>("RBConcComp")->setChecked(true);
    Edit("EditConcComp")->setText("30.125");
    emit Edit("EditConcComp")->textEdited("30.125");
    ASSERT_TRUE(compare.AddCompBtnClick()) << boxes.errors.join('|').toStdString();
    ASSERT_TRUE(compare.CalcCompBtnClick());
    const QString density = Label("EditRho");
    dialogs.saveFile = folder.filePath("saved.quelvor");
    Trigger("FileSaveAsCmd");

    const std::unique_ptr<TFormQuelvor> opened = OpenedElsewhere();
    TFormQuelvor& other = *opened;
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    EXPECT_EQ(other.findChild<TvlkNumInp*>("EditT")->text(), c.temperature);
    EXPECT_EQ(other.findChild<QLabel*>("EditRho")->text(), density);
    for (const char* name : {"EditVCap", "EditLDp", "EditConcComp", "EditTFrom", "EditTCompTable", "EditDT"})
      EXPECT_EQ(other.findChild<TvlkNumInp*>(name)->text(), Edit(name)->text()) << name;
    dialogs.saveFile = folder.filePath("saved-again.quelvor");
    other.findChild<QAction*>("FileSaveAsCmd")->trigger();
    EXPECT_TRUE(ReadAll(dialogs.saveFile) == ReadAll(dialogs.openFile)) << "saved again, the same file";
  }
}

// A number typed or pasted with 15, 16 or 17 significant digits (as
// scripts, calculators and spreadsheets print a double) into any field of
// any page, on either desktop, is the double it reads: shown as typed once
// left (never cut to the field's decimals), stated so in the reports, saved
// in full and shown as typed again when the document is opened elsewhere.
TEST_F(DocumentCommands, EveryDigitTypedIsHeldShownSavedAndReopened) {
  struct Field {
    const char* name;
    const char* typed;  // with '.'
  };
  // The pipe both pages share is typed on either of them, once.
  const Field fields[] = {
      {"EditVCap", "1.23456789012345"},       {"EditDCap", "27.30000000000001"},
      {"EditEpsDp", "0.045000000000000005"},  {"EditCap", "4.000000000000001"},
      {"EditConcComp", "30.000000000000004"}, {"EditTFrom", "-10.000000000000002"},
      {"EditTTo", "35.00000000000001"},       {"EditTfCompTable", "-20.000000000000004"},
      {"EditTCompTable", "-15.000000000000002"}, {"EditL", "65.61679790026247"},
      {"EditV", "1.0000000000000002"},        {"EditQ", "5.00000000000001"},
      {"EditDT", "4.99999999999999"},         {"EditRefDiameter", "20.000000000000004"},
  };
  // The properties page's inputs: a freezing point given (the issue's
  // -12.587062938200189, valid at 30 %) and a temperature pasted just above
  // it, whose 17 digits are no double's shortest text.
  const Field freezingPoint{"EditTFreeze", "-12.587062938200189"};
  const Field temperature{"EditT", "-12.587062938182014"};
  const char initial = DecimalSeparator();
  for (const char separator : {',', '.'}) {
    SCOPED_TRACE(separator);
    SetDecimalSeparator(separator);
    const auto local = [separator](const char* text) {
      std::string shown = text;
      std::replace(shown.begin(), shown.end(), '.', separator);
      return QString::fromStdString(shown);
    };
    TFormQuelvor saving(testing::ProgramFolders());
    saving.SetMessageBoxes(boxes);
    saving.Documents().SetFileDialogs(dialogs);
    const auto edit = [&saving](const char* name) { return saving.findChild<TvlkNumInp*>(name); };
    saving.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    TPropertiesPage& page = saving.PropertiesPage();
    page.SelectConcInput(false);
    page.TypeText(TPropEdit::FreezingPoint, ToUtf8(local(freezingPoint.typed)));
    page.Edit(TPropEdit::FreezingPoint).Model.CheckOnLeaving();
    QGuiApplication::clipboard()->setText(local(temperature.typed));
    edit("EditT")->selectAll();
    QTest::keyClick(edit("EditT"), Qt::Key_V, Qt::ControlModifier);
    page.Edit(TPropEdit::Temperature).Model.CheckOnLeaving();
    TComparePage& compare = saving.PropertyViews().ComparePage();
    compare.Messages = &boxes;
    compare.SelectCompFluid(testing::FluidIndex("Propylene glycol - water"));
    saving.findChild<QRadioButton*>("RBConcComp")->setChecked(true);
    for (const Field& field : fields) {
      edit(field.name)->setText(local(field.typed));
      emit edit(field.name)->textEdited(local(field.typed));  // as typed
      edit(field.name)->CheckInput();                        // and left
    }
    std::vector<Field> all(std::begin(fields), std::end(fields));
    all.push_back(freezingPoint);
    all.push_back(temperature);
    all.push_back({"EditDiameter", "27.30000000000001"});  // the pipe the pages share
    all.push_back({"EditEps", "0.045000000000000005"});
    all.push_back({"EditLDp", "65.61679790026247"});
    for (const Field& field : all) {
      EXPECT_EQ(edit(field.name)->text(), local(field.typed)) << field.name;
      EXPECT_EQ(EditValue(*edit(field.name)), std::strtod(field.typed, nullptr)) << field.name;
    }
    // Every use takes the number typed: the report states it as typed.
    saving.PropertiesPages()->setCurrentWidget(saving.PressureDropPage());
    saving.ClearNotePad();
    saving.findChild<QPushButton*>("CalcCapBtn")->click();
    const QString report = saving.NotePad()->toPlainText();
    for (const char* typed : {temperature.typed, "27.30000000000001", "1.23456789012345"})
      EXPECT_TRUE(report.contains("= " + local(typed) + "\n")) << typed << "\n" << report.toStdString();
    ASSERT_TRUE(compare.CalcCompBtnClick()) << boxes.errors.join('|').toStdString();
    EXPECT_EQ(compare.InputMemory().CompTable().L, 65.61679790026247);
    const std::vector<std::string> notes = compare.ReportLines();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "  Length [m] = " + ToUtf8(local("65.61679790026247"))), notes.end());

    dialogs.saveFile = folder.filePath(QString("digits-%1.quelvor").arg(separator));
    saving.findChild<QAction*>("FileSaveAsCmd")->trigger();
    const std::unique_ptr<TFormQuelvor> opened = OpenedElsewhere();
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    for (const Field& field : all) {
      auto* reopened = opened->findChild<TvlkNumInp*>(field.name);
      EXPECT_EQ(reopened->text(), local(field.typed)) << field.name << " reopened";
      EXPECT_EQ(EditValue(*reopened), std::strtod(field.typed, nullptr)) << field.name << " reopened";
    }
  }
  SetDecimalSeparator(initial);
}

// A number converted into the unit shown is saved with the text its field
// showed it with and opens, in a program of its own, shown so again (by the
// field's rule, not with the conversion's digits), held in full.
TEST_F(DocumentCommands, AConvertedNumberReopensAsItsFieldShowedIt) {
  struct Case {
    const char* typed;
    TUnitPreset preset;
    const char* shown;
    double held;
  };
  for (const Case& c : {Case{"22.625", TUnitPreset::IP, "0.8907", 22.625 / 25.4},
                        Case{"63.5", TUnitPreset::SI, "0.06350", 0.0635}}) {
    SCOPED_TRACE(c.shown);
    window.Units() = TUnitSelection{};
    window.UnitsChanged();
    window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    window.PropertiesPage().SelectConcInput(true);
    window.PropertiesPage().TypeText(TPropEdit::Concentration, "30");
    Edit("EditDCap")->setText(c.typed);
    emit Edit("EditDCap")->textEdited(c.typed);
    Edit("EditDCap")->CheckInput();
    window.Units() = UnitPreset(c.preset);
    window.UnitsChanged();
    ASSERT_EQ(Edit("EditDCap")->text(), c.shown);
    dialogs.saveFile = folder.filePath("converted.quelvor");
    Trigger("FileSaveAsCmd");

    const std::unique_ptr<TFormQuelvor> opened = OpenedElsewhere();
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    for (const char* name : {"EditDCap", "EditDiameter"}) {
      auto* diameter = opened->findChild<TvlkNumInp*>(name);
      EXPECT_EQ(diameter->text(), c.shown) << name;
      EXPECT_NEAR(EditValue(*diameter).value_or(0), c.held, c.held * 1e-15) << name;
    }
    opened->PropertiesPages()->setCurrentWidget(opened->PressureDropPage());
    opened->findChild<QPushButton*>("CalcCapBtn")->click();
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    EXPECT_TRUE(opened->NotePad()->toPlainText().contains(QString("= %1\n").arg(c.shown)))
        << opened->NotePad()->toPlainText().toStdString();
  }
}

// A document holds each quantity in full in its units: saved in one unit
// system it opens and shows in any other the same quantities and results,
// never a rounded text read back (a temperature just above the freezing
// point stays valid).
TEST_F(DocumentCommands, ADocumentSavedInOneUnitSystemOpensInAnyOtherWithTheSameQuantities) {
  TPropertiesPage& page = window.PropertiesPage();
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  page.SelectConcInput(true);
  page.TypeText(TPropEdit::Concentration, "30");
  page.TypeText(TPropEdit::Temperature, "-12.587");  // 30 % freezes at -12.58706 °C
  const struct {
    const char* name;
    const char* typed;
    // In the default units: converted back by the computed rule, or (SI's
    // m/s) as the field showed it typed.
    const char* reopenedFromIP;
    const char* reopenedFromSI;
    double quantity;
  } fields[] = {{"EditDCap", "26", "26.00", "26.00", 26},
                {"EditEpsDp", "0.0457", "0.0457", "0.0457", 0.0457},
                {"EditV", "1", "1.000", "1.00", 1}};
  for (const auto& field : fields) {
    Edit(field.name)->setText(field.typed);
    emit Edit(field.name)->textEdited(field.typed);
    Edit(field.name)->CheckInput();  // as the user leaves it
  }
  const QString density = Label("EditRho");
  ASSERT_NE(density, "-");
  for (const TUnitPreset preset : {TUnitPreset::IP, TUnitPreset::SI}) {
    SCOPED_TRACE(static_cast<int>(preset));
    const std::unique_ptr<TFormQuelvor> opened = SavedInAndOpenedInTheDefaultUnits(preset, "units.quelvor");
    TFormQuelvor& other = *opened;
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    EXPECT_TRUE(Edit("EditT")->toolTip().isEmpty()) << Edit("EditT")->toolTip().toStdString();
    EXPECT_NE(Label("EditRho"), "-");
    auto* temperature = other.findChild<TvlkNumInp*>("EditT");
    EXPECT_EQ(temperature->text(), "-12.587");
    EXPECT_TRUE(temperature->toolTip().isEmpty()) << temperature->toolTip().toStdString();
    EXPECT_EQ(other.findChild<QLabel*>("EditRho")->text(), density);
    EXPECT_NEAR(other.Documents().GetPropInputs().T.value_or(0), -12.587, 1e-12);
    for (const auto& field : fields) {
      auto* edit = other.findChild<TvlkNumInp*>(field.name);
      EXPECT_EQ(edit->text(), preset == TUnitPreset::IP ? field.reopenedFromIP : field.reopenedFromSI) << field.name;
      EXPECT_NEAR(static_cast<double>(edit->StoredValue()), field.quantity, field.quantity * 1e-15) << field.name;
    }
  }
}

// The compare table's greyed flow under the capacity flow is of the kind
// chosen before: a document keeps that kind, so that a unit switch converts
// it as such and choosing the kind again computes with the quantity typed.
TEST_F(DocumentCommands, TheGreyedFlowOfTheCapacityModeKeepsItsKindThroughADocument) {
  window.findChild<QRadioButton*>("RBM")->setChecked(true);
  Edit("EditV")->setText("2500");  // kg/h
  emit Edit("EditV")->textEdited("2500");
  window.findChild<QRadioButton*>("RBCapacity")->setChecked(true);
  for (const TUnitPreset preset : {TUnitPreset::SI, TUnitPreset::IP}) {
    SCOPED_TRACE(static_cast<int>(preset));
    const std::unique_ptr<TFormQuelvor> opened = SavedInAndOpenedInTheDefaultUnits(preset, "capacity.quelvor");
    TFormQuelvor& other = *opened;
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    auto* flow = other.findChild<TvlkNumInp*>("EditV");
    EXPECT_FALSE(flow->isEnabled());
    EXPECT_NEAR(static_cast<double>(flow->StoredValue()), 2500, 1e-9);
    other.findChild<QRadioButton*>("RBM")->setChecked(true);
    TComparePage& compare = other.PropertyViews().ComparePage();
    compare.Messages = &boxes;
    ASSERT_TRUE(compare.CalcCompBtnClick()) << boxes.errors.join('\n').toStdString();
    EXPECT_EQ(compare.InputMemory().CompTable().VelSpec, 1);
    EXPECT_NEAR(compare.InputMemory().CompTable().VValue, 2500, 1e-9);
  }
}

TEST_F(DocumentCommands, ADocumentSavedUnderOneDecimalSeparatorOpensTheSameUnderTheOther) {
  const char initial = DecimalSeparator();
  for (const auto& [savedWith, openedWith] : {std::pair{',', '.'}, std::pair{'.', ','}}) {
    // Each program takes its separator once, at start-up.
    SetDecimalSeparator(savedWith);
    TFormQuelvor saving(testing::ProgramFolders());
    saving.SetMessageBoxes(boxes);
    saving.Documents().SetFileDialogs(dialogs);
    TPropertiesPage& page = saving.PropertiesPage();
    saving.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    page.TypeText(TPropEdit::Concentration, "35");
    page.TypeText(TPropEdit::Temperature, std::string("-7") + savedWith + "5");
    const TPropInputInfo saved = saving.Documents().GetPropInputs();
    dialogs.saveFile = folder.filePath(QString("saved-with-%1.quelvor").arg(savedWith));
    saving.findChild<QAction*>("FileSaveAsCmd")->trigger();

    SetDecimalSeparator(openedWith);
    const std::unique_ptr<TFormQuelvor> opened = OpenedElsewhere();
    TFormQuelvor& other = *opened;
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    EXPECT_EQ(other.Documents().GetPropInputs(), saved) << savedWith;
    EXPECT_EQ(other.findChild<TvlkNumInp*>("EditT")->GetValue(), -7.5) << savedWith;
    // As its field showed it, with the separator of the desktop opening it.
    EXPECT_EQ(other.findChild<TvlkNumInp*>("EditT")->text(), QString("-7") + openedWith + "5") << savedWith;
  }
  SetDecimalSeparator(initial);
}

TEST_F(DocumentCommands, NewEmptiesTheNotepadKeepsInputsAndSaveAsksForANameAgain) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPage().TypeText(TPropEdit::Temperature, "3");
  window.AddNote();
  dialogs.saveFile = folder.filePath("first.quelvor");
  Trigger("FileSaveAsCmd");
  ASSERT_EQ(dialogs.saves, 1);

  Trigger("FileNewCmd");
  EXPECT_EQ(dialogs.questions, 0);
  EXPECT_TRUE(window.NotePad()->toPlainText().isEmpty());
  EXPECT_EQ(Edit("EditT")->text(), "3");
  EXPECT_EQ(window.windowTitle(), "Secondary Refrigerants [Untitled.quelvor]");
  dialogs.saveFile.clear();  // the user cancels the dialog
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.saves, 2);
}

TEST_F(DocumentCommands, UnreadableOrForeignDocumentsOpenWithoutHarm) {
  // Not a document at all.
  const QString junk = folder.filePath("junk.quelvor");
  std::ofstream(junk.toStdString(), std::ios::binary) << std::string("\xff\xff\xff\x7f garbage", 12);
  dialogs.openFile = junk;
  Trigger("FileOpenCmd");
  EXPECT_EQ(boxes.errors.size(), 1);

  // A document naming a fluid the catalogue does not hold: the page shows
  // the program's first fluid (none of the document before), the rest is
  // taken, and the fluid is named.
  boxes.errors.clear();
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  Edit("EditLDp")->setText("77");
  TInputDocument document;
  document.PropInputs = window.Documents().GetPropInputs();
  document.PropInputs.TradeName = "No such fluid";
  document.NotePad = {"kept line"};
  const QString foreign = folder.filePath("foreign.quelvor");
  SaveInputFile(foreign.toStdString(), document);
  Edit("EditLDp")->setText("12");
  dialogs.openFile = foreign;
  Trigger("FileOpenCmd");
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors.first().startsWith("Properties: the fluid \"No such fluid\" is not installed"));
  EXPECT_EQ(window.PropertiesPage().Fluid().TradeName, "ASHRAE, Carbon dioxide");
  EXPECT_EQ(Edit("EditLDp")->GetValue(), 77);
  EXPECT_EQ(window.NotePad()->toPlainText(), "kept line");
}

// A document whose stored length is not a number (damaged, or written by
// hand) opens with the start value in its place and says so: the page never
// keeps showing the number of before as if it were the document's.
TEST_F(DocumentCommands, ANumberThatIsNotOneOpensAsTheDefaultWithAMessage) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  Edit("EditLDp")->setText("25");
  Edit("EditDCap")->setText("40");
  TInputDocument document;
  document.PropInputs = window.Documents().GetPropInputs();
  document.PropInputs.LDp = std::numeric_limits<double>::quiet_NaN();
  const QString damaged = folder.filePath("damaged.quelvor");
  SaveInputFile(damaged.toStdString(), document);
  Edit("EditLDp")->setText("39");
  Edit("EditDCap")->setText("12");
  dialogs.openFile = damaged;
  Trigger("FileOpenCmd");
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors.first().startsWith("[PropInfo] LDp: must be a number; 10 is taken"))
      << boxes.errors.first().toStdString();
  const auto shown = [&](const char* name) { return TextToFloat(ToUtf8(Edit(name)->text()), DecimalSeparator()); };
  EXPECT_EQ(shown("EditLDp"), 10.0) << Edit("EditLDp")->text().toStdString();
  EXPECT_EQ(shown("EditDCap"), 40.0) << "the rest is the document's";
  EXPECT_EQ(window.Documents().GetPropInputs().LDp, 10);
}

// A damaged number is named with what its field then shows: the program's
// start value, whether the document names a fluid (installed or not: the
// pipe is no fluid's) or none; never the field's number of before.
TEST_F(DocumentCommands, ADamagedNumberIsNamedWithTheValueItsFieldThenHolds) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  const struct {
    const char* tradeName;
    double vCap, dCap, lDp;
    QStringList before;  // the messages before the damaged numbers'
  } cases[] = {
      {"TradeName=No such fluid\r\n", 2, 10, 10,
       {"Properties: the fluid \"No such fluid\" is not installed; the page shows \"ASHRAE, Carbon dioxide\", and "
        "Save keeps the document's inputs of the fluid"}},
      {"", 2, 10, 10, {}},
      {"TradeName=Propylene glycol - water\r\n", 2, 10, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tradeName);
    Edit("EditVCap")->setText("3");
    Edit("EditDCap")->setText("40");
    Edit("EditLDp")->setText(QString("25") + QChar(DecimalSeparator()) + "5");
    const QString damaged = folder.filePath("damaged.quelvor");
    std::ofstream(damaged.toStdString()) << "[PropInfo]\r\n" << c.tradeName << "VCap=abc\r\nDCap=\r\nLDp=nan\r\n";
    boxes.errors.clear();
    dialogs.openFile = damaged;
    Trigger("FileOpenCmd");
    const auto named = [](const char* key, double value) {
      return QString("[PropInfo] %1: must be a number; %2 is taken").arg(key, ToQString(ShownNumber(value)));
    };
    ASSERT_EQ(boxes.errors.size(), 1);
    EXPECT_EQ(boxes.errors.first().split("\n\r"),
              (c.before + QStringList{named("VCap=abc", c.vCap), named("DCap=", c.dCap), named("LDp=nan", c.lDp)}));
    const TPropInputInfo shown = window.Documents().GetPropInputs();
    EXPECT_EQ(std::tuple(shown.VCap, shown.DCap, shown.LDp), std::tuple(c.vCap, c.dCap, c.lDp));
  }
}

// A document from a computer with other fluids (fit fluids of its own) opens
// naming each fluid not installed, while the pages show what they can: the
// pipe is the document's, the fluid the program's first. Save writes the
// document's inputs of those fluids back unchanged; inputs the user gives
// in their place replace them only when he says so.
TEST_F(DocumentCommands, AFluidNotInstalledIsNamedAndItsInputsAreSavedBackUnchanged) {
  TPropertiesPage& page = window.PropertiesPage();
  TComparePage& compare = window.PropertyViews().ComparePage();
  compare.Messages = &boxes;
  auto* reference = window.findChild<QComboBox*>("CBFluids");
  window.SelectPropFluid(testing::FluidIndex("Ethylene glycol - water"));
  page.TypeText(TPropEdit::Concentration, "35");
  page.TypeText(TPropEdit::Temperature, "-5");
  Edit("EditDCap")->setText("40");
  compare.SelectCompFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  reference->setCurrentIndex(reference->findText("Propylene glycol - water"));
  dialogs.saveFile = folder.filePath("here.quelvor");
  Trigger("FileSaveAsCmd");
  // The same document where the three fluids are others of the same names' lengths.
  std::string bytes = ReadAll(dialogs.saveFile);
  for (const auto& [installed, other] :
       {std::pair<std::string, std::string>{"Ethylene glycol - water", "Ethylene glycol - wxter"},
        {"Ice slurry, Propylene Glycol", "Ice slurry, Propylene Glycxl"},
        {"Propylene glycol - water", "Propylene glycol - wxter"}})
    for (std::size_t at = bytes.find(installed); at != std::string::npos; at = bytes.find(installed, at))
      bytes.replace(at, installed.size(), other);
  const QString colleagues = folder.filePath("colleagues.quelvor");
  std::ofstream(colleagues.toStdString(), std::ios::binary) << bytes;

  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  page.TypeText(TPropEdit::Concentration, "20");
  Edit("EditDCap")->setText("25");
  compare.SelectCompFluid(testing::FluidIndex("ASHRAE, Carbon dioxide"));
  reference->setCurrentIndex(reference->findText("Ethylene glycol - water"));
  dialogs.openFile = colleagues;
  Trigger("FileOpenCmd");  // the changes of before discarded
  dialogs.questions = 0;
  const QString shownReference = reference->currentText();
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(boxes.errors.first().split("\n\r"),
            (QStringList{"Compare: the fluid \"Ice slurry, Propylene Glycxl\" is not installed; the page shows "
                         "\"ASHRAE, Carbon dioxide\", and Save keeps the document's inputs of the fluid",
                         "Properties: the fluid \"Ethylene glycol - wxter\" is not installed; the page shows "
                         "\"ASHRAE, Carbon dioxide\", and Save keeps the document's inputs of the fluid",
                         "Compare table: the reference fluid \"Propylene glycol - wxter\" is not installed; the "
                         "table shows \"" + shownReference + "\", and Save keeps the document's reference fluid"}));
  EXPECT_NE(shownReference, "Ethylene glycol - water") << "not the reference of before";
  EXPECT_EQ(Edit("EditDCap")->GetValue(), 40) << "the document's pipe";
  EXPECT_FALSE(window.Documents().Changed());

  dialogs.saveFile = colleagues;
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.questions, 0) << dialogs.question.toStdString();
  EXPECT_TRUE(ReadAll(colleagues) == bytes) << "the document's inputs, unchanged";

  // A temperature typed for the fluid shown: the user says which inputs stay.
  page.TypeText(TPropEdit::Temperature, "7");
  EXPECT_TRUE(window.Documents().Changed());
  dialogs.answer = TvlkSaveAnswer::No;
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.questions, 1);
  EXPECT_EQ(dialogs.question.toStdString(),
            "The fluid \"Ethylene glycol - wxter\" of this document is not installed. Replace its inputs in the "
            "document by those shown for \"ASHRAE, Carbon dioxide\"?");
  EXPECT_TRUE(ReadAll(colleagues) == bytes) << "kept as the user said";
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.questions, 1) << "asked once";
  page.TypeText(TPropEdit::Temperature, "8");
  dialogs.answer = TvlkSaveAnswer::Yes;
  Trigger("FileSaveCmd");
  EXPECT_EQ(dialogs.questions, 2);
  TInputDocument saved;
  LoadInputFile(colleagues.toStdString(), saved);
  EXPECT_EQ(saved.PropInputs.TradeName, "ASHRAE, Carbon dioxide");
  EXPECT_EQ(saved.PropInputs.T, 8);
  EXPECT_EQ(saved.CurrentCompPlot->TradeName, "Ice slurry, Propylene Glycxl") << "untouched on its page";
}

// Open sets every field the document holds, those its fluid hides too: a
// Save right after Open writes the very file opened, whatever the window
// showed before, and no number of before comes back when the page shows the
// field again.
TEST_F(DocumentCommands, OpenSetsTheHiddenFieldsTooSoThatSaveWritesTheSameFile) {
  TPropertiesPage& page = window.PropertiesPage();
  const int glycol = testing::FluidIndex("Propylene glycol - water");
  const struct {
    const char* fluid;
    bool conc;
    int unit;
  } cases[] = {{"Propylene glycol - water", true, 0}, {"Propylene glycol - water", false, 1},
               {"ASHRAE, Carbon dioxide", true, 0},   {"Aspen Temper -20", false, 0},
               {"Aspen Temper -20", true, 1},         {"Ice slurry, Propylene Glycol", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fluid) + (c.conc ? " conc " : " freezing point ") + std::to_string(c.unit));
    // The document: the glycol at 30 % left for the fluid.
    window.SelectPropFluid(glycol);
    page.SelectConcInput(true);
    page.SelectConcUnit(c.unit);
    page.TypeText(TPropEdit::Concentration, "30");
    page.TypeText(TPropEdit::Temperature, "5");
    page.SelectConcInput(c.conc);
    window.SelectPropFluid(testing::FluidIndex(c.fluid));
    if (page.Fluid().FluidKind == fkRefrigerant) page.TypeText(TPropEdit::Concentration, "0.25");
    const double glycolConc = *page.Edit(TPropEdit::Concentration).Model.Number();
    dialogs.saveFile = folder.filePath("document.quelvor");
    Trigger("FileSaveAsCmd");
    // The window goes on: the glycol at 40 % by its freezing point, in the other unit.
    window.SelectPropFluid(glycol);
    page.SelectConcInput(true);
    page.SelectConcUnit(1 - c.unit);
    page.TypeText(TPropEdit::Concentration, "40");
    page.SelectConcInput(!c.conc);
    page.TypeText(TPropEdit::Temperature, "9");

    dialogs.openFile = dialogs.saveFile;
    Trigger("FileOpenCmd");
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    dialogs.saveFile = folder.filePath("saved-again.quelvor");
    Trigger("FileSaveAsCmd");
    EXPECT_TRUE(ReadAll(dialogs.saveFile) == ReadAll(dialogs.openFile)) << "saved again, the same file";
    if (page.Fluid().FluidKind == fkPure) {
      // The glycol shown again has the document's concentration, not the 40 % of before.
      window.SelectPropFluid(glycol);
      EXPECT_EQ(page.Edit(TPropEdit::Concentration).Model.Number(), glycolConc);
    }
  }
}

// A number typed before an Open is gone with the document opened: a typo
// the user leaves in a field that a ready-mixed product then hides gives way
// to the document's number, never to the one of before.
TEST_F(DocumentCommands, ANumberTypedBeforeAnOpenNeverComesBack) {
  TPropertiesPage& page = window.PropertiesPage();
  const struct {
    TPropEdit edit;
    const char* document;
    const char* before;
  } cases[] = {{TPropEdit::Concentration, "30", "40"}, {TPropEdit::FreezingPoint, "-10", "-20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    page.SelectConcInput(c.edit == TPropEdit::Concentration);
    page.TypeText(c.edit, c.document);
    page.TypeText(TPropEdit::Temperature, "5");
    dialogs.saveFile = folder.filePath("document.quelvor");
    Trigger("FileSaveAsCmd");
    page.TypeText(c.edit, c.before);
    page.Edit(c.edit).Model.CheckOnLeaving();  // as the user leaves it

    dialogs.openFile = dialogs.saveFile;
    Trigger("FileOpenCmd");
    ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    page.TypeText(c.edit, "3O");
    window.SelectPropFluid(testing::FluidIndex("Aspen Temper -20"));
    EXPECT_EQ(page.Edit(c.edit).Model.Number(), std::stod(c.document));
  }
  // A recirculation number typed before opening a liquid's document: the
  // field's first value with carbon dioxide again.
  window.SelectPropFluid(testing::FluidIndex("ASHRAE, Carbon dioxide"));
  Edit("EditCap")->setText("7");
  emit Edit("EditCap")->textEdited("7");
  Trigger("FileOpenCmd");
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  window.SelectPropFluid(testing::FluidIndex("ASHRAE, Carbon dioxide"));
  EXPECT_EQ(Edit("EditCap")->text(), "4.00");
}

// A text that is no number, named once when its field was left and still
// there, is named again by the command that reads it ("Calculate ->",
// "Calculate", "Add ->") as Save names it: with its page and field, the page
// brought to the front and the focus in the field. So is one typed without
// leaving the field before a unit switch (the units dialog took the focus,
// which then went elsewhere in the window).
TEST_F(DocumentCommands, ACalculationNamesAFieldThatHoldsNoNumberWithItsPage) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPage().TypeText(TPropEdit::Concentration, "30");
  window.PropertyViews().ComparePage().Messages = &boxes;
  struct Case {
    const char* field;
    const char* command;
    const char* place;
  };
  const Case cases[] = {
      {"EditDCap", "CalcCapBtn", "Properties > Calculate dP & Q > Diameter [mm]"},
      {"EditL", "CalcCompBtn", "Compare > Table > Length [m]"},
      {"EditTFrom", "AddCompBtn", "Compare > Plots > From"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TvlkNumInp* field = Edit(c.field);
    BringFieldForward(*field, window);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "7y");
    boxes.errors.clear();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(boxes.errors.size(), 1) << "named once on leaving";
    // The user goes elsewhere and comes back to the command.
    window.MainPages()->setCurrentIndex(0);
    window.PropertiesPages()->setCurrentIndex(0);
    window.NotePad()->setFocus();
    boxes.errors.clear();
    window.findChild<QPushButton*>(c.command)->click();
    EXPECT_EQ(boxes.errors.join('|').toStdString(),
              std::string(c.place) + ": '7y' is not a valid numeric input.");
    EXPECT_TRUE(field->isVisible()) << "its page in front";
    EXPECT_TRUE(field->hasFocus());
    field->setText("7");
  }

  // Typed, not left, and the units switched from the menu's dialog.
  TvlkNumInp* diameter = Edit("EditDCap");
  BringFieldForward(*diameter, window);
  diameter->setFocus();
  diameter->selectAll();
  QTest::keyClicks(diameter, "7y");
  QWidget dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  dialog.hide();
  boxes.errors.clear();
  Edit("EditLDp")->setFocus(Qt::MouseFocusReason);
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_EQ(boxes.errors.join('|').toStdString(),
            "Properties > Calculate dP & Q > Diameter [in]: '7y' is not a valid numeric input.");
  EXPECT_TRUE(diameter->hasFocus());
}

// A field named at Save or Calculate, or when it is left, is brought into
// view, out of the collapsed box it sits in, before its message is read.
TEST_F(DocumentCommands, AFieldNamedAtSaveOrCalculateIsBroughtOutOfACollapsedBox) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.PropertiesPage().TypeText(TPropEdit::Concentration, "30");
  window.PropertiesPage().TypeText(TPropEdit::Temperature, "5");
  auto* box = window.findChild<TvlkCheckGroupBox*>("GBCap");
  box->SetChecked(true);
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  dialogs.saveFile = folder.filePath("capacity.quelvor");
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Save", [&] { Trigger("FileSaveAsCmd"); }},
      {"Calculate", [&] { window.findChild<QPushButton*>("CalcCapBtn")->click(); }},
      {"leaving the field", [&] {
         window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
         Edit("EditCap")->setFocus();
         box->SetExpanded(false);
         Edit("EditLDp")->setFocus();
       }}};
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    Edit("EditCap")->setText("4");
    window.NotePad()->setFocus();
    Edit("EditCap")->setText("3O");
    box->SetExpanded(false);
    window.PropertiesPages()->setCurrentIndex(0);
    QApplication::processEvents();
    boxes.errors.clear();
    bool expandedWhenNamed = false;
    boxes.shown = [&] { expandedWhenNamed = box->Expanded(); };
    command();
    boxes.shown = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(boxes.errors.size(), 1);
    EXPECT_TRUE(expandedWhenNamed) << "in sight while named";
    EXPECT_EQ(window.PropertiesPages()->currentWidget(), window.PressureDropPage());
    EXPECT_TRUE(box->Expanded());
    EXPECT_FALSE(Edit("EditCap")->visibleRegion().isEmpty()) << "in sight";
  }
  EXPECT_FALSE(QFile::exists(dialogs.saveFile));
}

TEST_F(DocumentCommands, AFailedOpenChangesNothingAndNamesTheFile) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  window.AddNote();
  TCompPlotInfo plot;
  plot.TradeName = "Ethylene glycol - water";
  window.Documents().InputMemory().AddCompPlot(plot);
  dialogs.saveFile = folder.filePath("good.quelvor");
  Trigger("FileSaveAsCmd");
  const std::string good = ReadAll(dialogs.saveFile);
  ASSERT_FALSE(good.empty());
  const QString notepad = window.NotePad()->toPlainText();
  const QString title = window.windowTitle();
  const std::vector<TCompPlotInfo> memory = window.Documents().InputMemory().CompPlots();

  std::string fewerSections = good;
  --fewerSections[0];  // the section count, little-endian
  const std::pair<const char*, std::string> files[] = {
      {"empty.quelvor", ""},
      {"text.quelvor", "some notes, not a document\n"},
      {"zeros.quelvor", std::string(good.size(), '\0')},
      {"four-zeros.quelvor", std::string(4, '\0')},  // a container of no sections
      {"bracketed.quelvor", "[foo]\nsome notes\n"},  // a text ini of another kind
      {"cut.quelvor", good.substr(0, good.size() / 2)},
      {"fewer.quelvor", fewerSections},
  };
  QStringList bad;
  for (const auto& [name, bytes] : files) {
    std::ofstream(folder.filePath(name).toStdString(), std::ios::binary) << bytes;
    bad << folder.filePath(name);
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir("folder.quelvor"));
  bad << folder.filePath("folder.quelvor");
  // Names that lead to no file: no such file, not a damaged one.
  const QStringList nothing{folder.filePath("missing.quelvor"), folder.filePath("no-folder/missing.quelvor"),
                            folder.filePath("dangling.quelvor")};
  ASSERT_TRUE(QFile::link(folder.filePath("gone.quelvor"), folder.filePath("dangling.quelvor")));
  bad << nothing;

  for (const QString& file : bad) {
    boxes.errors.clear();
    dialogs.openFile = file;
    Trigger("FileOpenCmd");
    ASSERT_EQ(boxes.errors.size(), 1) << file.toStdString();
    EXPECT_TRUE(boxes.errors.first().contains(file)) << boxes.errors.first().toStdString();
    if (nothing.contains(file)) {
      EXPECT_TRUE(boxes.errors.first().contains("No such file or directory") &&
                  !boxes.errors.first().contains("damaged"))
          << boxes.errors.first().toStdString();
    } else if (!file.endsWith("folder.quelvor")) {
      EXPECT_TRUE(boxes.errors.first().contains("the file is damaged or not an input file"))
          << boxes.errors.first().toStdString();
    }
    EXPECT_EQ(window.NotePad()->toPlainText(), notepad) << file.toStdString();
    EXPECT_EQ(window.windowTitle(), title) << file.toStdString();
    EXPECT_EQ(window.Documents().InputMemory().CompPlots(), memory) << file.toStdString();
  }
  // Save still writes the document that was open, to its own file.
  boxes.errors.clear();
  Trigger("FileSaveCmd");
  EXPECT_TRUE(boxes.errors.isEmpty());
  EXPECT_EQ(ReadAll(folder.filePath("good.quelvor")), good);
}

TEST_F(DocumentCommands, NewOpenAndExitAskOnlyAboutAChangedDocument) {
  // Looking at every page changes nothing.
  for (QTabWidget* pages : window.findChildren<QTabWidget*>())
    for (int i = 0; i < pages->count(); ++i) pages->setCurrentIndex(i);
  Trigger("FileNewCmd");
  EXPECT_EQ(dialogs.questions, 0);

  // A typed input or a note is a change: Cancel keeps everything.
  window.PropertiesPage().TypeText(TPropEdit::Temperature, "4");
  window.AddNote();
  const QString notepad = window.NotePad()->toPlainText();
  dialogs.answer = TvlkSaveAnswer::Cancel;
  Trigger("FileNewCmd");
  EXPECT_EQ(dialogs.questions, 1);
  EXPECT_EQ(dialogs.question, "Save changes to Untitled.quelvor?");
  dialogs.openFile = folder.filePath("none.quelvor");
  Trigger("FileOpenCmd");
  EXPECT_EQ(dialogs.questions, 2);
  EXPECT_EQ(dialogs.opens, 0);
  EXPECT_FALSE(window.close());
  EXPECT_EQ(dialogs.questions, 3);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.NotePad()->toPlainText(), notepad);

  // Yes saves before the window goes; a saved document is not asked about.
  dialogs.answer = TvlkSaveAnswer::Yes;
  dialogs.saveFile = folder.filePath("asked.quelvor");
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.saves, 1);
  EXPECT_FALSE(ReadAll(dialogs.saveFile).empty());
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.questions, 4);

  // No goes on without saving, also after an opened document was edited.
  dialogs.answer = TvlkSaveAnswer::No;
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  EXPECT_EQ(dialogs.questions, 4);
  window.ClearNotePad();
  Trigger("FileNewCmd");
  EXPECT_EQ(dialogs.questions, 5);
  EXPECT_EQ(dialogs.question, "Save changes to " + dialogs.openFile + "?");
  EXPECT_EQ(dialogs.saves, 1);
}

// The language dialog answered with a language; the pipe dialog answered
// with OK or Cancel after its fittings were read off the grid.
class OptionsDesktop : public TQuelvorDesktop {
 public:
  int ExecDialog(QDialog& dialog) override {
    if (auto* languages = dynamic_cast<TLanguageDlg*>(&dialog)) {
      // The built-in English first, under its translated name.
      QListWidget* list = languages->List();
      const QList<QListWidgetItem*> found =
          language.isEmpty() ? QList<QListWidgetItem*>{list->item(0)} : list->findItems(language, Qt::MatchExactly);
      EXPECT_EQ(found.size(), 1) << language.toStdString();
      if (found.isEmpty()) return QDialog::Rejected;
      list->setCurrentItem(found.first());
      return QDialog::Accepted;
    }
    auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
    fittings.clear();
    for (int row = 1; row < pipes.FittingsGrid()->RowCount(); ++row)
      fittings << ToQString(pipes.FittingsGrid()->GetText(0, row));
    if (!pipeOK) return QDialog::Rejected;
    pipes.OKBtnClick();
    return pipes.result();
  }
  QString language;
  bool pipeOK = false;
  QStringList fittings;
};

TEST_F(DocumentCommands, ALanguageSwitchChangesNoDocumentAndFittingsReadBackInAnyLanguage) {
  OptionsDesktop desktop;
  window.SetDesktop(desktop);
  window.SelectLanguage = [](const std::string& code) { testing::Program().SelectLanguage(code); };
  window.CurrentLanguage = [] { return testing::Program().LanguageCode(); };
  // The tests after this one run in English whatever fails here.
  struct EnglishAgain {
    ~EnglishAgain() {
      testing::Program().SelectLanguage(std::string(BuiltInEnglishCode));
      ReregisterStdConversions();
    }
  } englishAgain;
  const auto switchTo = [&](const char* language) {
    desktop.language = language;
    window.OptionsLanguageCmdExecute();
  };
  const auto listedFittings = [&] {
    window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
    window.findChild<QPushButton*>("PipesBtn")->click();
    return desktop.fittings;
  };
  desktop.pipeOK = true;  // a pipe of the catalogue
  listedFittings();
  desktop.pipeOK = false;
  window.PropPipeLine().SetNumber(0, 2);  // two globe valves
  window.CompPipeLine().SetNumber(0, 2);
  dialogs.saveFile = folder.filePath("english.quelvor");
  Trigger("FileSaveAsCmd");

  switchTo("German");
  EXPECT_EQ(listedFittings().value(0), "Ventil (Geradsitz), voll geöffnet");
  EXPECT_EQ(window.PropPipeLine().GetFitting(0).Number, 2);
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  EXPECT_EQ(dialogs.questions, 0);
  // OK on the document's own pipe and fittings, now shown in German, is no change.
  desktop.pipeOK = true;
  listedFittings();
  desktop.pipeOK = false;
  EXPECT_FALSE(window.Documents().Changed());
  dialogs.saveFile = folder.filePath("german.quelvor");
  Trigger("FileSaveAsCmd");

  switchTo("");
  Trigger("FileNewCmd");
  EXPECT_EQ(dialogs.questions, 0);
  dialogs.openFile = dialogs.saveFile;
  Trigger("FileOpenCmd");
  EXPECT_EQ(listedFittings().value(0), "Globe valve, fully open");
  EXPECT_EQ(window.PropPipeLine().GetFitting(0).Number, 2);

  // Earlier builds stored the names of the language they ran in.
  TInputDocument earlier;
  earlier.PropPipeLine.AddFitting(TFitting{"Ventil (Geradsitz), voll geöffnet", 10, 1, false});
  earlier.PropPipeLine.AddFitting(TFitting{"Coude à 45°, fileté", 0.4, 3, false});
  dialogs.openFile = folder.filePath("earlier.quelvor");
  SaveInputFile(dialogs.openFile.toStdString(), earlier);
  Trigger("FileOpenCmd");
  EXPECT_EQ(listedFittings(), (QStringList{"Globe valve, fully open", "45° elbow, threaded"}));
  ASSERT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
}

TEST_F(DocumentCommands, ThePipeDialogsChangeTheDocumentOnlyOnOKWithAChange) {
  OptionsDesktop desktop;
  window.SetDesktop(desktop);
  const auto choosePipe = [&](const char* button, bool ok) {
    desktop.pipeOK = ok;
    window.findChild<QPushButton*>(button)->click();
  };
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  for (const char* button : {"PipesBtn", "PipesCompareBtn"}) choosePipe(button, false);
  Trigger("FileNewCmd");
  EXPECT_EQ(dialogs.questions, 0);

  // A pipe chosen is a change; OK again on the same choice is none. The
  // length keeps the digits the dialog does not show.
  window.findChild<TvlkNumInp*>("EditLDp")->setText("12.345");
  choosePipe("PipesBtn", true);
  EXPECT_TRUE(window.Documents().Changed());
  EXPECT_EQ(window.findChild<TvlkNumInp*>("EditLDp")->text(), "12.345");
  for (TvlkPipeLine* line : {&window.PropPipeLine(), &window.CompPipeLine()}) {
    TvlkPipeLine flagged = *line;  // a flag the dialog has no column for
    flagged.AddFitting(TFitting{"Strainer", 1.25, 1, true});
    line->Assign(flagged);
  }
  dialogs.saveFile = folder.filePath("chosen.quelvor");
  Trigger("FileSaveAsCmd");
  for (const char* button : {"PipesBtn", "PipesCompareBtn"}) {
    choosePipe(button, true);
    EXPECT_FALSE(window.Documents().Changed()) << button;
    EXPECT_EQ(window.findChild<TvlkNumInp*>("EditLDp")->text(), "12.345") << button;
    choosePipe(button, false);
  }
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.questions, 0);
}

// Compare pages as the document sees them: what they were given back and
// what they replayed.
class RecordingComparePages : public TCompareDocumentPages {
 public:
  TInputMemory& InputMemory() override { return memory; }
  TCompPlotInfo GetCompPlotInputs() const override { return currentPlot; }
  bool SetCompPlotInputs(const TCompPlotInfo& info) override {
    currentPlot = info;
    return true;
  }
  TCompTableInfo GetCompTableInputs() const override { return currentTable; }
  void SetCompTableInputs(const TCompTableInfo& info) override { currentTable = info; }
  std::vector<std::string> ReplayComparePlots(TInputMemory& replayed) override {
    for (const TCompPlotInfo& info : replayed.CompPlots()) {
      replayedNames.push_back(info.TradeName);
      replayed.AddCompPlot(info);  // the page records every addition
    }
    replayingSeen = replayed.Replaying();
    return plotErrors;
  }
  std::vector<std::string> ReplayCompareTable(TInputMemory& replayed) override {
    tableReplayed = replayed.HasCompTable();
    return tableErrors;
  }
  void ClearComparePlots() override { ++clears; }
  void StartInputs() override {
    currentPlot = {};
    currentTable = {};
  }

  TInputMemory memory;
  TCompPlotInfo currentPlot;
  TCompTableInfo currentTable;
  std::vector<std::string> replayedNames;
  std::vector<std::string> plotErrors;
  std::vector<std::string> tableErrors;
  bool replayingSeen = false;
  bool tableReplayed = false;
  int clears = 0;
};

TEST_F(DocumentCommands, ComparePagesGetTheirInputsBackAndReplayWithoutRecordingThemselves) {
  RecordingComparePages pages;
  window.Documents().SetComparePages(&pages);
  TCompPlotInfo plot;
  for (const char* name : {"Propylene glycol - water", "Ethylene glycol - water"}) {
    plot.TradeName = name;
    pages.memory.AddCompPlot(plot);
  }
  TCompTableInfo table;
  table.DRef = 25;
  pages.memory.SetCompTable(table);
  pages.currentPlot.TradeName = "current";
  pages.currentTable.DRef = 33;
  const QString file = folder.filePath("compare.quelvor");
  window.Documents().SaveInputFile(file);

  RecordingComparePages opened;
  TFormQuelvor other(testing::ProgramFolders());
  other.SetMessageBoxes(boxes);
  other.Documents().SetFileDialogs(dialogs);
  other.Documents().SetComparePages(&opened);
  other.Documents().LoadInputFile(file);
  EXPECT_GE(opened.clears, 1);
  EXPECT_EQ(opened.replayedNames, (std::vector<std::string>{"Propylene glycol - water", "Ethylene glycol - water"}));
  EXPECT_TRUE(opened.replayingSeen);
  EXPECT_FALSE(opened.memory.Replaying());
  EXPECT_EQ(opened.memory.CompPlots(), pages.memory.CompPlots());  // not recorded twice
  EXPECT_TRUE(opened.tableReplayed);
  EXPECT_EQ(opened.memory.CompTable(), table);
  EXPECT_EQ(opened.currentPlot.TradeName, "current");
  EXPECT_EQ(opened.currentTable.DRef, 33);

  // New forgets the compare fluids but keeps the table.
  other.findChild<QAction*>("FileNewCmd")->trigger();
  EXPECT_TRUE(opened.memory.CompPlots().empty());
  EXPECT_TRUE(opened.memory.HasCompTable());
  window.Documents().SetComparePages(nullptr);
  other.Documents().SetComparePages(nullptr);
}

// A document written with every section but one, as a hand-made or older
// document may be.
void WriteDocumentWithout(const QString& path, const TInputDocument& document, std::string_view left) {
  QFile::remove(path);
  TvlkBinaryIniFile file(path.toStdString());
  if (left != CmpInputSection) document.Memory.SaveToFile(file, CmpInputSection);
  if (left != FittingsSection) document.PropPipeLine.SaveToBinaryIni(file, std::string(FittingsSection));
  if (left != CompFittingsSection) document.CompPipeLine.SaveToBinaryIni(file, std::string(CompFittingsSection));
  if (left != CmpCurrentSection) {
    TInputMemory current;
    if (document.CurrentCompPlot) current.AddCompPlot(*document.CurrentCompPlot);
    current.SetCompTable(document.CurrentCompTable);
    current.SaveToFile(file, CmpCurrentSection);
  }
  if (left != PropInfoSection) WritePropInputs(file, PropInfoSection, document.PropInputs);
  if (left != NotePadSection) file.WriteStrings(NotePadSection, NotePadLinesKey, document.NotePad);
  if (left != UnitsSection) SaveUnitsToBinaryIni(file, document.Units);
  file.SaveToFile();
}

// A document with every input away from the program's start.
TInputDocument DocumentOf(const char* fluid, const char* compareFluid, double t, double x, TUnitPreset units) {
  TInputDocument document;
  document.Units = UnitPreset(units);
  document.PropInputs = {0, 1, 0, 0, 0, fluid, t, std::nullopt, true, 0, x, 8, 0, 40, 1, 50, 120, 0.05, {}};
  TCompTableInfo table;
  table.T = t + 3;
  table.Tf = t - 5;
  table.VelSpec = table.VValueSpec = 1;
  table.VValue = 900;
  table.DComp = 40;
  table.L = 120;
  table.Eps = 0.05;
  table.DRef = 25;
  document.Memory.AddCompPlot({compareFluid, true, 0, x, t, t - 10, t + 20, {}});
  document.Memory.SetCompTable(table);
  document.CurrentCompPlot = TCompPlotInfo{compareFluid, true, 0, x, t, t - 10, t + 20, {}};
  document.CurrentCompTable = table;
  for (TvlkPipeLine* line : {&document.PropPipeLine, &document.CompPipeLine}) {
    *line = StandardPipeLine();
    line->Diameter = {40, document.Units.DiameterUnit};
    line->Length = {120, document.Units.LengthUnit};
    line->Roughness = {0.05, document.Units.RoughnessUnit};
    line->KindName = "EN 10220 N Steel tube";
    line->TypeName = "DN 40";
    line->AddFitting(TFitting{"Strainer", 1.25, 2, false});
  }
  document.NotePad = {std::string(fluid), "noted before"};
  return document;
}

// Open sets what the document holds and gives every other input the
// program's start value: a document lacking a section opens the same after
// any other document as in a fresh program, and Save right after the Open
// writes nothing of the document before.
TEST_F(DocumentCommands, ADocumentWithoutASectionOpensAtTheStartValuesNotThoseOfBefore) {
  const QString before = folder.filePath("before.quelvor");
  SaveInputFile(before.toStdString(), DocumentOf("Ethylene glycol - water", "Methanol - water", -5, 40, TUnitPreset::Default));
  const TInputDocument document = DocumentOf("Propylene glycol - water", "Ethanol - water", 20, 35, TUnitPreset::IP);
  const auto pagesLeftOut = [](const QString& path) {
    TInputDocument read;
    quelvor::LoadInputFile(path.toStdString(), read);
    TPropInputInfo& pages = read.PropInputs;
    pages.MainPage = pages.PropPage = pages.CompPage = pages.PropCat = pages.CompCat = 0;
    return InputFileImage(read);
  };
  for (const std::string_view section : {CmpInputSection, FittingsSection, CompFittingsSection, CmpCurrentSection,
                                         PropInfoSection, NotePadSection}) {
    SCOPED_TRACE(section);
    const QString path = folder.filePath("without.quelvor");
    WriteDocumentWithout(path, document, section);
    // After the other document, and in a program of its own.
    window.Documents().LoadInputFile(before);
    window.Documents().LoadInputFile(path);
    const QString afterBefore = folder.filePath("after before.quelvor");
    window.Documents().SaveInputFile(afterBefore);
    TFormQuelvor fresh(testing::ProgramFolders());
    fresh.SetMessageBoxes(boxes);
    fresh.Documents().LoadInputFile(path);
    const QString alone = folder.filePath("alone.quelvor");
    fresh.Documents().SaveInputFile(alone);
    EXPECT_EQ(pagesLeftOut(afterBefore), pagesLeftOut(alone));
    EXPECT_EQ(ReadAll(afterBefore).find("Ethylene glycol - water"), std::string::npos);
    EXPECT_EQ(ReadAll(afterBefore).find("Methanol - water"), std::string::npos);
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();

    // The start values, in the document's units.
    const TUnitSelection& units = window.Units();
    ASSERT_EQ(units, UnitPreset(TUnitPreset::IP));
    const auto held = [this](const char* name) { return EditValue(*Edit(name)).value_or(-1e300); };
    const auto start = [&units](double value, ConvTypeNumber TUnitSelection::*unit) {
      return ConvertValue(value, TUnitSelection{}.*unit, units.*unit);
    };
    if (section == PropInfoSection) {
      EXPECT_EQ(window.PropFluids().FluidIndex(), FluidIndexByName("ASHRAE, Carbon dioxide"));
      EXPECT_NEAR(held("EditT"), start(0, &TUnitSelection::TemperatureUnit), 1e-9);
      EXPECT_NEAR(held("EditVCap"), start(2, &TUnitSelection::VelocityUnit), 1e-9);
      EXPECT_TRUE(window.findChild<QRadioButton*>("RBVCap")->isChecked());
      EXPECT_EQ(held("EditCap"), 4) << "the first item of carbon dioxide: the recirculation number";
      // The pipe both pages show is the compare table's.
      EXPECT_NEAR(held("EditDCap"), 40, 1e-9);
      EXPECT_NEAR(held("EditLDp"), 120, 1e-9);
    }
    if (section == CmpCurrentSection) {
      EXPECT_NEAR(held("EditTfCompTable"), start(-20, &TUnitSelection::TemperatureUnit), 1e-9);
      EXPECT_NEAR(held("EditTCompTable"), start(-15, &TUnitSelection::TemperatureUnit), 1e-9);
      EXPECT_NEAR(held("EditV"), start(1, &TUnitSelection::VelocityUnit), 1e-9);
      EXPECT_NEAR(held("EditRefDiameter"), start(16, &TUnitSelection::DiameterUnit), 1e-9);
      EXPECT_NEAR(held("EditDiameter"), 40, 1e-9) << "the pressure-drop page's pipe";
    }
    if (section == NotePadSection) {
      EXPECT_TRUE(window.NotePad()->toPlainText().isEmpty());
    }
    if (section == FittingsSection) {
      EXPECT_EQ(window.PropPipeLine(), window.StartPipeLine());
    }
  }
}

// A document's number outside the limits of its field (hand-edited, or saved
// before the field was left) opens as saved, never put onto a limit: the
// table it gives is refused at Open and at Calculate naming the field and
// the number, and Save writes the number as it was; a number typed outside
// them is saved as typed.
TEST_F(DocumentCommands, ANumberOutsideItsFieldsLimitsOpensAsSavedAndIsNamed) {
  using TShown = TCompTableInfo::TShown;
  struct Case {
    const char* field;
    double TCompTableInfo::*number;
    TShownText TShown::*shown;
    double value;
    const char* saved;  // the text its field showed
    const char* reopened;
  };
  const Case cases[] = {
      {"EditDT", &TCompTableInfo::DT, &TShown::DT, -5, "-5", "-5"},
      {"EditQ", &TCompTableInfo::Q, &TShown::Q, -1.23456, "-1.23", "-1.23456"},  // shown rounded
      {"EditDT", &TCompTableInfo::DT, &TShown::DT, 0, "", "0.00"},               // an earlier document's
      {"EditTCompTable", &TCompTableInfo::T, &TShown::T, 2e300, "2E300", "2E300"},  // above the highest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.saved);
    TInputDocument document = DocumentOf("Propylene glycol - water", "Ethanol - water", 20, 35, TUnitPreset::Default);
    TCompTableInfo table = document.CurrentCompTable;
    table.VelSpec = 3;  // capacity and ΔT
    table.Q = 10;
    table.DT = 5;
    table.*c.number = c.value;
    (table.Shown.*c.shown).Text = c.saved;
    document.CurrentCompTable = table;
    document.Memory.SetCompTable(table);
    dialogs.saveFile = folder.filePath("outside.quelvor");
    SaveInputFile(ToUtf8(dialogs.saveFile), document);
    boxes.errors.clear();

    const std::unique_ptr<TFormQuelvor> opened = OpenedElsewhere();
    auto* field = opened->findChild<TvlkNumInp*>(c.field);
    EXPECT_EQ(field->text(), c.reopened);
    EXPECT_EQ(EditValue(*field), c.value);
    const QString named = NamedOutOfRangeMessage(*field, *opened, c.value);
    EXPECT_TRUE(named.contains(FieldPlace(*field, *opened)) && !FieldPlace(*field, *opened).isEmpty());
    ASSERT_EQ(boxes.errors.size(), 1) << boxes.errors.join('|').toStdString();
    EXPECT_TRUE(boxes.errors[0].contains(named)) << boxes.errors[0].toStdString();

    dialogs.saveFile = folder.filePath("again.quelvor");
    opened->findChild<QAction*>("FileSaveAsCmd")->trigger();
    TInputDocument again;
    LoadInputFile(ToUtf8(dialogs.saveFile), again);
    EXPECT_EQ(again.CurrentCompTable.*c.number, c.value);
    EXPECT_EQ(again.Memory.CompTable().*c.number, c.value);

    boxes.errors.clear();
    EXPECT_FALSE(opened->PropertyViews().ComparePage().CalcCompBtnClick());
    EXPECT_EQ(boxes.errors, QStringList{named});
  }

  // Typed and saved without leaving the field.
  TComparePage& compare = window.PropertyViews().ComparePage();
  compare.Messages = &boxes;
  window.findChild<QRadioButton*>("RBCapacity")->setChecked(true);
  TvlkNumInp& dt = *window.findChild<TvlkNumInp*>("EditDT");
  dt.setText("-5");
  emit dt.textEdited("-5");
  dialogs.saveFile = folder.filePath("typed.quelvor");
  Trigger("FileSaveAsCmd");
  TInputDocument typed;
  LoadInputFile(ToUtf8(dialogs.saveFile), typed);
  EXPECT_EQ(typed.CurrentCompTable.DT, -5);
  EXPECT_EQ(typed.CurrentCompTable.Shown.DT.Text, "-5");
}


}  // namespace
}  // namespace quelvor
