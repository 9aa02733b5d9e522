// The per-user settings and data files as the window reads and writes them:
// a file that cannot be read gives defaults and a message, never an abort,
// and is never written over; a failed write at exit is said; two programs
// running at once keep each other's links and Notepad switches.

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "app/dialogs/DPreferences.h"
#include "app/engine/UFileLock.h"
#include "app/engine/UFluidLinks.h"
#include "app/engine/UNotepadPreferences.h"
#include "app/engine/UQuelvorCommon.h"
#include "app/engine/UUnitSelection.h"
#include "app/MQuelvor.h"
#include "app/UDocumentCommands.h"
#include "app/dialogs/DPipes.h"
#include "app/pages/UInformationPage.h"
#include "app/pages/UPressureDropPage.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkNumInp.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "controls/CvlkItemGrid.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "tests/app/ProgramFixture.h"
#include "tests/app/engine/StoppedSave.h"
#include "tests/controls/RecordingMessageBoxes.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

using RecordingBoxes = RecordingMessageBoxes;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string UserFile(std::string_view name) { return testing::ProgramFolders().User + std::string(name); }

// A folder in a file's place cannot be read, whoever runs the test (root
// reads files of any mode).
void PutFolderAt(const std::string& path) {
  fs::remove_all(path);
  fs::create_directory(path);
}

class SettingsFiles : public ::testing::Test {
 protected:
  ~SettingsFiles() override {
    for (std::string_view name : {SettingsFileName, FittingsFileName, FluidLinksFileName}) fs::remove_all(UserFile(name));
  }

  std::unique_ptr<TFormQuelvor> Window() {
    auto window = std::make_unique<TFormQuelvor>(testing::ProgramFolders());
    window->SetMessageBoxes(boxes);
    return window;
  }

  RecordingBoxes boxes;
};


// A fresh program starts at the same quantities whichever unit system the
// settings file holds, each shown in the unit chosen: the start values are
// those of the default units, converted.
TEST_F(SettingsFiles, AFreshProgramStartsAtTheSameQuantitiesInEveryUnitSystem) {
  struct Start {
    const char* edit;
    double value;  // in the default units
    ConvTypeNumber TUnitSelection::*unit;
  };
  const Start starts[] = {
      {"EditT", 0, &TUnitSelection::TemperatureUnit},
      {"EditVCap", 2, &TUnitSelection::VelocityUnit},
      {"EditDCap", 10, &TUnitSelection::DiameterUnit},
      {"EditEpsDp", 0, &TUnitSelection::RoughnessUnit},
      {"EditLDp", 10, &TUnitSelection::LengthUnit},
      {"EditTfCompTable", -20, &TUnitSelection::TemperatureUnit},
      {"EditTCompTable", -15, &TUnitSelection::TemperatureUnit},
      {"EditL", 10, &TUnitSelection::LengthUnit},
      {"EditDiameter", 10, &TUnitSelection::DiameterUnit},
      {"EditRefDiameter", 16, &TUnitSelection::DiameterUnit},
      {"EditV", 1, &TUnitSelection::VelocityUnit},
      {"EditQ", 5, &TUnitSelection::CapacityUnit},
      {"EditDT", 5, &TUnitSelection::TempDiffUnit},
      {"EditTfComp", -10, &TUnitSelection::TemperatureUnit},
  };
  for (const TUnitPreset preset : {TUnitPreset::Default, TUnitPreset::SI, TUnitPreset::IP}) {
    SCOPED_TRACE(static_cast<int>(preset));
    const TUnitSelection units = UnitPreset(preset);
    SaveUnitsToIni(UserFile(SettingsFileName), units);
    const auto window = Window();
    ASSERT_EQ(window->Units(), units);
    for (const Start& start : starts) {
      SCOPED_TRACE(start.edit);
      const auto* edit = window->findChild<TvlkNumInp*>(start.edit);
      ASSERT_NE(edit, nullptr);
      const double expected = ConvertValue(start.value, TUnitSelection{}.*start.unit, units.*start.unit);
      const std::optional<double> held = EditValue(*edit);
      ASSERT_TRUE(held);
      EXPECT_NEAR(*held, expected, 1e-9 * std::max(1.0, std::abs(expected)));
      const std::optional<double> shown = TextToFloat(ToUtf8(edit->text()), DecimalSeparator());
      ASSERT_TRUE(shown) << edit->text().toStdString();
      EXPECT_NEAR(*shown, expected, 0.006 * std::max(1.0, std::abs(expected)));
    }
    // The carbon dioxide the program starts on: a recirculation number has no unit.
    EXPECT_EQ(EditValue(*window->findChild<TvlkNumInp*>("EditCap")), 4);
  }
}

TEST_F(SettingsFiles, UnreadableFilesGiveDefaultsAndOneMessageAndAreNeverWrittenOver) {
  const std::string_view names[] = {SettingsFileName, FittingsFileName, FluidLinksFileName};
  for (std::string_view name : names) PutFolderAt(UserFile(name));
  auto window = Window();
  EXPECT_EQ(window->Units(), TUnitSelection{});
  for (const TLinkGroup& group : window->FluidLinks()) EXPECT_TRUE(group.Links.empty()) << group.Key;

  window->ShowStartupProblems();
  ASSERT_EQ(boxes.errors.size(), 1);
  for (std::string_view name : names)
    EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(UserFile(name)))) << name;
  EXPECT_TRUE(boxes.errors[0].contains("Is a directory")) << boxes.errors[0].toStdString();

  // The default fittings are the standard ones, on both pages.
  TvlkPipeLine standard = StandardPipeLine();
  standard.GivenIn(window->Units().DiameterUnit, window->Units().RoughnessUnit, window->Units().LengthUnit);
  EXPECT_EQ(window->PropPipeLine(), standard);
  EXPECT_EQ(window->CompPipeLine(), standard);
  struct PipeDialogReader : TQuelvorDesktop {
    int ExecDialog(QDialog& dialog) override {
      const TvlkItemGrid& grid = *dynamic_cast<TPipesDlg&>(dialog).FittingsGrid();
      for (int row = 1; row < grid.RowCount(); ++row) fittings << ToQString(grid.GetText(0, row));
      return QDialog::Rejected;
    }
    QStringList fittings;
  } desktop;
  window->SetDesktop(desktop);
  window->PropertiesPages()->setCurrentWidget(window->PressureDropPage());
  window->findChild<QPushButton*>("PipesBtn")->click();
  ASSERT_EQ(desktop.fittings.size(), StandardFittingCount);
  EXPECT_EQ(desktop.fittings.front(), "Globe valve, fully open");
  EXPECT_EQ(desktop.fittings.back(), "45° elbow, threaded");

  // Changed links and switches are not written over what could not be read.
  GetOrAddLinkGroup(window->FluidLinks(), "Propylene glycol - water").Links.push_back({"new", "https://a.example", true});
  window->NotepadPreferences().T = false;
  EXPECT_TRUE(window->close());
  ASSERT_EQ(boxes.errors.size(), 2);
  EXPECT_TRUE(boxes.errors[1].contains(QString::fromStdString(UserFile(FluidLinksFileName))));
  EXPECT_TRUE(boxes.errors[1].contains(QString::fromStdString(UserFile(SettingsFileName))));
  window.reset();
  for (std::string_view name : names) EXPECT_TRUE(fs::is_directory(UserFile(name))) << name;
}

// A link file holding more links for a group than are kept (written by an
// earlier build) is named at the start, and left as it is until the links
// change.
TEST_F(SettingsFiles, LinksPastAGroupsLimitAreNamedAtTheStart) {
  std::string text = "[Water]\r\nNumLinks=10003\r\n";
  for (int i = 0; i < MaxLinksPerGroup + 3; ++i)
    text += "Link_" + std::to_string(i) + "=https://e.com/" + std::to_string(i) + "\r\nIsWWW_" + std::to_string(i) + "=1\r\n";
  std::ofstream(UserFile(FluidLinksFileName), std::ios::binary) << text;
  // The links were read: the defaults are said of an unreadable file only.
  const QString defaults = "The program starts with its defaults in place of what could not be read.";
  for (const bool fittingsReadable : {true, false}) {
    SCOPED_TRACE(fittingsReadable ? "fittings read" : "fittings unreadable");
    boxes.errors.clear();
    if (!fittingsReadable) PutFolderAt(UserFile(FittingsFileName));
    auto window = Window();
    window->ShowStartupProblems();
    ASSERT_EQ(boxes.errors.size(), 1);
    const QString& message = boxes.errors[0];
    EXPECT_TRUE(message.contains("Links left out of \"Water\": 3")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("A fluid or fluid type keeps at most 10000 links.")) << message.toStdString();
    EXPECT_EQ(message.contains(defaults), !fittingsReadable) << message.toStdString();
    if (!fittingsReadable) {
      EXPECT_LT(message.indexOf(QString::fromStdString(UserFile(FittingsFileName))), message.indexOf(defaults));
      EXPECT_LT(message.indexOf(defaults), message.indexOf("holds more links than are kept"));
    }
    EXPECT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(testing::ReadAll(UserFile(FluidLinksFileName)), text);
  }
}

// Showing a fluid while the link file cannot be read changes nothing to save:
// closing names the file again only when links were added and not saved.
TEST_F(SettingsFiles, AnUnreadableLinkFileIsNamedAtExitOnlyWhenLinksWereNotSaved) {
  PutFolderAt(UserFile(FluidLinksFileName));
  for (const bool linkAdded : {false, true}) {
    SCOPED_TRACE(linkAdded ? "a link added" : "nothing added");
    boxes.errors.clear();
    auto window = Window();
    window->ShowStartupProblems();
    ASSERT_EQ(boxes.errors.size(), 1);
    if (linkAdded)
      GetOrAddLinkGroup(window->FluidLinks(), "Propylene glycol - water")
          .Links.push_back({"new", "https://a.example", true});
    EXPECT_TRUE(window->close());
    ASSERT_EQ(boxes.errors.size(), linkAdded ? 2 : 1);
    if (linkAdded) {
      EXPECT_TRUE(boxes.errors[1].contains(QString::fromStdString(UserFile(FluidLinksFileName))));
    }
  }
}

TEST_F(SettingsFiles, TwoProgramsClosingInEitherOrderKeepBothProgramsChanges) {
  for (const bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst ? "first closes first" : "second closes first");
    fs::remove(UserFile(FluidLinksFileName));
    fs::remove(UserFile(SettingsFileName));
    auto first = Window();
    auto second = Window();
    GetOrAddLinkGroup(first->FluidLinks(), "Propylene glycol - water").Links.push_back({"1st", "https://1.example", true});
    GetOrAddLinkGroup(second->FluidLinks(), "Ethylene glycol - water").Links.push_back({"2nd", "https://2.example", true});
    first->NotepadPreferences().T = false;
    second->NotepadPreferences().CD = false;
    if (firstGoesFirst) {
      first.reset();
      second.reset();
    } else {
      second.reset();
      first.reset();
    }
    const TLinkGroups links = LoadFluidLinks(UserFile(FluidLinksFileName));
    const TLinkGroup* firstGroup = FindLinkGroup(links, "Propylene glycol - water");
    const TLinkGroup* secondGroup = FindLinkGroup(links, "Ethylene glycol - water");
    ASSERT_TRUE(firstGroup != nullptr && secondGroup != nullptr);
    EXPECT_EQ(firstGroup->Links.back().LinkName, "1st");
    EXPECT_EQ(secondGroup->Links.back().LinkName, "2nd");
    const TNotepadPreferences switches = LoadNotepadPreferences(UserFile(SettingsFileName));
    EXPECT_FALSE(switches.T);
    EXPECT_FALSE(switches.CD);
  }
  EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
}

using quelvor::testing::FileSizeLimit;

TEST_F(SettingsFiles, FailedWritesAtExitAreShownAndKeepTheOldFiles) {
  auto window = Window();
  {
    std::ofstream(UserFile(SettingsFileName), std::ios::binary) << "[Quelvor]\nLangID=de\n";
  }
  const std::string links = FileBytes(UserFile(FluidLinksFileName));
  const std::string settings = FileBytes(UserFile(SettingsFileName));
  window->FluidLinks().push_back({"Big", {{"big", std::string(8192, 'x'), false}}});
  window->NotepadPreferences().T = false;
  {
    const FileSizeLimit limit(16);
    EXPECT_TRUE(window->close());
  }
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(UserFile(FluidLinksFileName))));
  EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(UserFile(SettingsFileName))));
  EXPECT_EQ(FileBytes(UserFile(FluidLinksFileName)), links);
  EXPECT_EQ(FileBytes(UserFile(SettingsFileName)), settings);
}

// Another program holds the settings file's lock (a second instance,
// stopped while saving): the window waits a moment only, names the change
// that was not saved, and Retry saves it once the lock is free.
TEST_F(SettingsFiles, AHeldLockIsToldAtOnceNamingTheChangeAndRetrySavesIt) {
  auto window = Window();
  std::optional<TFileLock> held(std::in_place, UserFile(SettingsFileName));
  struct LetGoOnRetry : RecordingMessageBoxes {
    bool RetryOrCancel(QWidget* parent, const QString& text) override {
      RecordingMessageBoxes::RetryOrCancel(parent, text);
      held->reset();
      return true;
    }
    std::optional<TFileLock>* held = nullptr;
  } letGo;
  letGo.held = &held;
  window->SetMessageBoxes(letGo);
  struct SwitchOff : TQuelvorDesktop {
    int ExecDialog(QDialog& dialog) override {
      dynamic_cast<TPreferencesDlg&>(dialog).SwitchBox("T")->setChecked(false);
      return QDialog::Accepted;
    }
  } desktop;
  window->SetDesktop(desktop);

  const auto start = std::chrono::steady_clock::now();
  window->OptionsPreferencesCmdExecute();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ASSERT_EQ(letGo.retryOffers, 1);
  EXPECT_TRUE(letGo.errors[0].contains("The Notepad preferences were not saved.")) << letGo.errors[0].toStdString();
  EXPECT_TRUE(letGo.errors[0].contains(QString::fromStdString(UserFile(SettingsFileName))));
  EXPECT_FALSE(LoadNotepadPreferences(UserFile(SettingsFileName)).T);
}

// At exit the changes are tried once: one message names both, and Cancel
// closes the program without them; nothing is saved behind the user's back
// afterwards, once the locks are free.
TEST_F(SettingsFiles, ExitWithHeldLocksAsksOnceAndCancelClosesWithoutSaving) {
  auto window = Window();
  const std::string linksBefore = FileBytes(UserFile(FluidLinksFileName));
  window->NotepadPreferences().T = false;
  GetOrAddLinkGroup(window->FluidLinks(), "Propylene glycol - water").Links.push_back({"new", "https://a.example", true});
  {
    const TFileLock settingsLock(UserFile(SettingsFileName)), linksLock(UserFile(FluidLinksFileName));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(window->close());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
  ASSERT_EQ(boxes.retryOffers, 1);
  ASSERT_EQ(boxes.errors.size(), 1);
  for (const char* text : {"The Notepad preferences were not saved.", "The links were not saved.",
                           "Cancel closes the program without saving them."})
    EXPECT_TRUE(boxes.errors[0].contains(text)) << text;
  window.reset();
  EXPECT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(LoadNotepadPreferences(UserFile(SettingsFileName)).T);
  EXPECT_EQ(FileBytes(UserFile(FluidLinksFileName)), linksBefore);
}

// Watches for the window's word that a save waits, as the user would see it,
// and presses its Cancel when asked to.
class SaveWaitWatcher {
 public:
  SaveWaitWatcher(QWidget& window, bool cancel) {
    timer_.setInterval(40);
    QObject::connect(&timer_, &QTimer::timeout, [this, &window, cancel] {
      auto* dialog = window.findChild<QProgressDialog*>();
      if (dialog == nullptr || !dialog->isVisible()) return;
      said = dialog->labelText();
      const QCursor* cursor = QApplication::overrideCursor();
      busy = cursor != nullptr && cursor->shape() == Qt::BusyCursor;
      modal = QApplication::activeModalWidget() == dialog;
      if (cancel) {
        if (QPushButton* button = dialog->findChild<QPushButton*>()) button->click();
      }
    });
    timer_.start();
  }

  QString said;
  bool busy = false, modal = false;

 private:
  QTimer timer_;
};

// Another program stopped inside its saves of both files: at exit the
// window waits for them once, saying so with a busy cursor and Cancel while
// it keeps handling events; Cancel ends the wait, and the changes are named.
TEST_F(SettingsFiles, ExitWaitsOnceForStoppedSavesSayingSoAndCancelNamesTheChanges) {
  auto window = Window();
  const std::string linksBefore = FileBytes(UserFile(FluidLinksFileName));
  window->NotepadPreferences().T = false;
  GetOrAddLinkGroup(window->FluidLinks(), "Propylene glycol - water").Links.push_back({"new", "https://a.example", true});
  {
    const testing::StoppedSave settingsHeld(UserFile(SettingsFileName)), linksHeld(UserFile(FluidLinksFileName));
    const SaveWaitWatcher watcher(*window, true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(window->close());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(watcher.said.contains("another program")) << watcher.said.toStdString();
    EXPECT_TRUE(watcher.said.contains(QString::fromStdString(UserFile(SettingsFileName)))) << watcher.said.toStdString();
    EXPECT_TRUE(watcher.busy);
    EXPECT_TRUE(watcher.modal);
    EXPECT_FALSE(watcher.said.contains("at Exit")) << "Exit is under way";
  }
  EXPECT_EQ(window->findChild<QProgressDialog*>(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(boxes.retryOffers, 1);
  for (const char* text : {"The Notepad preferences were not saved.", "The links were not saved.",
                           "the wait for another program's save was cancelled",
                           "Cancel closes the program without saving them."})
    EXPECT_TRUE(boxes.errors[0].contains(text)) << text;
  window.reset();
  EXPECT_TRUE(LoadNotepadPreferences(UserFile(SettingsFileName)).T);
  EXPECT_EQ(FileBytes(UserFile(FluidLinksFileName)), linksBefore);
}

// A units change not saved while another program held the settings file
// (given up in the box, or its wait cancelled, which asks nothing more) is
// kept and saved at exit, once the file is free.
TEST_F(SettingsFiles, AUnitsChangeGivenUpIsSavedAtExit) {
  struct ChooseIP : TQuelvorDesktop {
    int ExecDialog(QDialog& dialog) override {
      dialog.findChild<QPushButton*>("IPBtn")->click();
      return QDialog::Accepted;
    }
  } desktop;
  for (const bool stoppedSave : {false, true}) {
    SCOPED_TRACE(stoppedSave ? "the wait cancelled" : "Cancel in the box");
    boxes = RecordingBoxes();
    fs::remove(UserFile(SettingsFileName));
    auto window = Window();
    window->SetDesktop(desktop);
    {
      std::optional<TFileLock> idle;
      std::optional<testing::StoppedSave> stopped;
      if (stoppedSave) {
        stopped.emplace(UserFile(SettingsFileName));
      } else {
        idle.emplace(UserFile(SettingsFileName));
      }
      const SaveWaitWatcher watcher(*window, stoppedSave);
      window->OptionsUnitsCmdExecute();
      EXPECT_EQ(window->Units(), UnitPreset(TUnitPreset::IP));
      ASSERT_EQ(boxes.retryOffers, stoppedSave ? 0 : 1);
      if (!stoppedSave) {
        EXPECT_TRUE(boxes.errors[0].contains("The units were not saved.")) << boxes.errors[0].toStdString();
        EXPECT_TRUE(boxes.errors[0].contains("tries them again when the program closes"));
      } else {
        EXPECT_TRUE(watcher.said.contains("Cancel leaves the change unsaved until it is saved again or at Exit."))
            << watcher.said.toStdString();
      }
    }
    EXPECT_FALSE(fs::exists(UserFile(SettingsFileName)));
    // The inputs converted to the new units are no change to ask about here.
    window->Documents().MarkUnchanged();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(boxes.retryOffers, stoppedSave ? 0 : 1);
    TUnitSelection saved;
    LoadUnitsFromIni(UserFile(SettingsFileName), saved);
    EXPECT_EQ(saved, UnitPreset(TUnitPreset::IP));
  }
}

// Files the user made read-only keep that protection: the change is named as
// not saved, with the file and why, and the files stay as they were.
TEST_F(SettingsFiles, SettingsAndLinksTheUserMadeReadOnlyAreNamedAndKept) {
  {
    std::ofstream(UserFile(SettingsFileName), std::ios::binary) << "[Quelvor]\nLangID=vo\n";
  }
  auto window = Window();
  const std::string names[] = {UserFile(SettingsFileName), UserFile(FluidLinksFileName)};
  std::map<std::string, std::string> before;
  for (const std::string& name : names) {
    before[name] = FileBytes(name);
    fs::permissions(name, fs::perms::owner_read);
  }
  window->NotepadPreferences().T = false;
  GetOrAddLinkGroup(window->FluidLinks(), "Water").Links.push_back({"new", "https://a.example", true});
  EXPECT_TRUE(window->close());
  ASSERT_EQ(boxes.errors.size(), 1);
  for (const std::string& name : names) {
    EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString("\"" + name + "\": the file is read-only")))
        << boxes.errors[0].toStdString();
    EXPECT_EQ(FileBytes(name), before[name]) << name;
    EXPECT_EQ(fs::status(name).permissions() & fs::perms::all, fs::perms::owner_read) << name;
  }
  window.reset();
  for (const std::string& name : names) fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);
}

// Temporary files that saves killed half-way left beside the user's files
// are cleared at a start; one that a running save holds, and files of other
// names, are not.
TEST_F(SettingsFiles, AStartRemovesTheTemporaryFilesOfKilledSavesThatNoSaveHolds) {
  const std::string user = testing::ProgramFolders().User;
  const std::vector<std::string> abandoned = {".Quelvor.ini.tmp1f2e3d4c", ".FluidLinks.flk.tmpa0", ".Pipes.dat.tmp77",
                                              ".Fittings.dat.tmpffffffffffffffff"};
  const std::vector<std::string> kept = {".Quelvor.ini.tmpbeef", ".Quelvor.ini.tmpnothex", ".Notes.txt.tmp12",
                                         "Quelvor.ini.tmp12"};
  for (const std::string& name : abandoned) std::ofstream(user + name) << "half";
  for (const std::string& name : kept) std::ofstream(user + name) << "half";
  const int held = ::open((user + kept.front()).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  auto window = Window();
  ::close(held);
  for (const std::string& name : abandoned) EXPECT_FALSE(fs::exists(user + name)) << name;
  for (const std::string& name : kept) {
    EXPECT_TRUE(fs::exists(user + name)) << name;
    fs::remove(user + name);
  }
}

// A per-user folder that cannot be written: the user's units and links are
// read where they are, the user is told once that changes are not saved,
// links cannot be added to vanish, and nothing is written there.
TEST_F(SettingsFiles, AReadOnlyUserFolderIsReadAndToldOnceAndNeverWritten) {
  testing::ScratchFolder user;
  user.Write("Quelvor.ini", "[Units]\nTemperatureUnit=" + std::to_string(cuFahrenheit) + "\n");
  user.Write("FluidLinks.flk", "[Water]\nNumLinks=1\nLinkName_0=Sheet\nLink_0=https://example.org/w.pdf\nIsWWW_0=1\n");
  TQuelvorFolders folders = testing::ProgramFolders();
  folders.User = user.Path();
  folders.UserReadOnly = true;
  const auto listing = [&] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(user.Path()))
      files.emplace_back(entry.path().string(), entry.is_regular_file() ? FileBytes(entry.path().string()) : "");
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = listing();

  TFormQuelvor window(folders);
  window.SetMessageBoxes(boxes);
  EXPECT_EQ(window.Units().TemperatureUnit, cuFahrenheit);
  window.ShowStartupProblems();
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(user.Path()))) << boxes.errors[0].toStdString();
  EXPECT_TRUE(boxes.errors[0].contains("no change you make is saved")) << boxes.errors[0].toStdString();

  window.InformationPage().ShowSelection({"Water", {"Water"}});
  ASSERT_EQ(window.InformationPage().LinksView()->count(), 1);
  EXPECT_EQ(window.InformationPage().LinksView()->item(0)->text(), "Sheet");
  for (const char* button : {"AddLinkBtn", "InstallLinksBtn"})
    EXPECT_FALSE(window.InformationPage().findChild<QPushButton*>(button)->isEnabled()) << button;

  window.NotepadPreferences().T = false;
  GetOrAddLinkGroup(window.FluidLinks(), "Water").Links.push_back({"new", "https://a.example", true});
  EXPECT_TRUE(window.close());
  EXPECT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(listing(), before);
}

// A per-user folder that cannot be used at all (another user's): one notice
// names it and its cause, nothing is read from it (each file would give a
// message of its own), nothing is saved anywhere, and the link commands are
// off as for a read-only folder.
TEST_F(SettingsFiles, AnUnusableUserFolderIsToldOnceAndNothingIsReadOrSaved) {
  testing::ScratchFolder user;
  user.Write("Quelvor.ini", "[Units]\nTemperatureUnit=" + std::to_string(cuFahrenheit) + "\n");
  user.Write("FluidLinks.flk", "[Water]\nNumLinks=1\nLinkName_0=Sheet\nLink_0=https://example.org/w.pdf\nIsWWW_0=1\n");
  TQuelvorFolders folders = testing::ProgramFolders();
  folders.User = user.Path();
  folders.UserReadOnly = folders.UserUnusable = true;
  folders.UserError = EACCES;
  const std::string settings = FileBytes(user.Path() + "Quelvor.ini");

  TFormQuelvor window(folders);
  window.SetMessageBoxes(boxes);
  EXPECT_EQ(window.Units(), TUnitSelection{});
  window.ShowStartupProblems();
  ASSERT_EQ(boxes.errors.size(), 1);
  for (const std::string& part : {"The per-user folder \"" + user.Path() + "\" cannot be used: Permission denied",
                                  std::string("no change you make is saved")})
    EXPECT_TRUE(boxes.errors[0].contains(QString::fromStdString(part))) << boxes.errors[0].toStdString();

  window.InformationPage().ShowSelection({"Water", {"Water"}});
  EXPECT_EQ(window.InformationPage().LinksView()->count(), 0);
  // The hints say the folder cannot be used, not that it cannot be written.
  for (const char* button : {"AddLinkBtn", "InstallLinksBtn"}) {
    EXPECT_FALSE(window.InformationPage().findChild<QPushButton*>(button)->isEnabled()) << button;
    EXPECT_TRUE(window.InformationPage().findChild<QPushButton*>(button)->toolTip().contains(
        "the per-user folder cannot be used"))
        << button;
  }
  // The shipped pipes are shown; what would save the per-user files is off.
  {
    TPipesDlg pipes(window.PipeDialogEnvironment(), &window);
    pipes.SetPipeLine(window.PropPipeLine(), cuMillimeters, cuMillimeters, cuMeters, false);
    for (const char* button : {"SaveDefFittings", "EditPipeBtn"}) {
      EXPECT_FALSE(pipes.findChild<QPushButton*>(button)->isEnabled()) << button;
      EXPECT_TRUE(pipes.findChild<QPushButton*>(button)->toolTip().startsWith("The per-user folder cannot be used"))
          << button;
    }
  }
  EXPECT_EQ(boxes.errors.size(), 1);
  window.NotepadPreferences().T = false;
  EXPECT_TRUE(window.close());
  EXPECT_EQ(boxes.errors.size(), 1);
  EXPECT_EQ(FileBytes(user.Path() + "Quelvor.ini"), settings);
  EXPECT_FALSE(fs::exists(user.Path() + "Fittings.dat"));
}

}  // namespace
}  // namespace quelvor
