#pragma once
// The main window of the desktop program: the fluid choosers (by category and
// by trade name), the properties page with its inputs, valid area, results and
// Notepad, the window's menus and its page structure. The rules of the
// properties page live in TPropertiesPage; the window shows its state and
// forwards the user's actions.
//
// Further pages join through MainPages() (beside "Properties") and
// PropertiesPages() (beside the properties tab); a tab bar appears once a
// second page is there.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/DPrintReport.h"
#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UFluidLinks.h"
#include "app/engine/UFluidLinksFile.h"
#include "app/engine/UNotepadPreferences.h"
#include "app/engine/UPipeGeometry.h"
#include "app/engine/UPropertiesPage.h"
#include "app/engine/UQuelvorCommon.h"
#include "app/engine/UQuelvorStartup.h"
#include "app/engine/USettingsSaver.h"
#include "app/engine/UUnitSelection.h"
#include "app/UReportPrint.h"
#include "app/widgets/UEditValues.h"
#include "app/widgets/UQuelvorDesktop.h"

class QBoxLayout;
class QComboBox;
class QDialog;
class QPrinter;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quelvor {

class TConcFromRhoDlg;
class TInformationPage;
class TLanguageDlg;
class TPreferencesDlg;
class TProgramLauncher;
class TUnitSystemDlg;
class TvlkMessageBoxes;
class TvlkNumInp;
class TvlkQuelvor;
class TPropertyViews;

class TDocumentCommands;
class TPressureDropPage;
struct TPipeDialogEnvironment;

class TFormQuelvor : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the window as the program starts it: data files copied into the
  // per-user folder when missing, the catalogues on the program's "Fluids"
  // folder, units and Notepad switches from "Quelvor.ini".
  explicit TFormQuelvor(const TQuelvorFolders& folders, QWidget* parent = nullptr);
  ~TFormQuelvor() override;

  // Where the Notepad's copy and save go, and its error boxes (not owned).
  void SetDesktop(TQuelvorDesktop& desktop) { desktop_ = &desktop; }
  void SetMessageBoxes(TvlkMessageBoxes& boxes);
  TvlkMessageBoxes& MessageBoxes() const { return *boxes_; }
  TQuelvorDesktop& Desktop() const { return *desktop_; }
  // The interface language's code, for the pipe catalogue's descriptions.
  void SetLanguageCode(std::string code) { languageCode_ = std::move(code); }

  // ---- Shared with the other pages.
  QTabWidget* MainPages() const { return pcMain_; }
  QTabWidget* PropertiesPages() const { return pcProperties_; }
  QMenu* FileMenu() const { return fileMenu_; }
  TPropertiesPage& PropertiesPage() { return *page_; }
  TvlkQuelvor& PropFluids() { return *propFluids_; }
  TvlkQuelvor& CompFluids() { return *compFluids_; }
  TUnitSelection& Units() { return units_; }
  TNotepadPreferences& NotepadPreferences() { return notepadPreferences_; }
  const TDataFiles& DataFiles() const { return dataFiles_; }
  // The pipe lines of the pipe page and of the compare table.
  TvlkPipeLine& PropPipeLine() { return propPipeLine_; }
  TvlkPipeLine& CompPipeLine() { return compPipeLine_; }
  // The pipe line the program started with (the default fittings, no pipe).
  const TvlkPipeLine& StartPipeLine() const { return startPipeLine_; }
  // The link groups of "FluidLinks.flk", written whenever they change (and
  // when the window goes, if still pending).
  TLinkGroups& FluidLinks() { return fluidLinks_; }
  QPlainTextEdit* NotePad() const { return notePad_; }
  TPressureDropPage* PressureDropPage() const { return pressureDropPage_; }
  // New, Open, Save and Save As of input documents.
  TDocumentCommands& Documents() const { return *documents_; }

  // ---- The pipe the pressure-drop page and the compare table share, held
  // once: a page that takes a diameter, roughness or length sets it, and
  // every page shows it (PipeGeometryChanged) in the window's units.
  const TPipeGeometry& PipeGeometry() const { return pipeGeometry_; }
  void SetPipeGeometry(const TPipeGeometry& geometry);
  // The pipe dialog on line (PropPipeLine or CompPipeLine) with the page's
  // pipe length, in the window's units; the line's pipe is highlighted only
  // while the shared diameter and roughness are its own. On OK the line
  // takes the choice, the other line a copy of it, and the shared pipe the
  // catalogue pipe's own diameter and roughness (PipeChosen) and the length
  // when it was changed; without a pipe highlighted (PipeKept) a typed
  // diameter stays. Cancel leaves both lines and the pipe as they were.
  enum class TPipeChoice { Cancelled, PipeKept, PipeChosen };
  TPipeChoice EditPipeLine(TvlkPipeLine& line, double length, QWidget* parent);
  // Where the pipe dialogs read and write.
  TPipeDialogEnvironment PipeDialogEnvironment() const;

  // ---- Hosting for the pressure-drop page: the input box and the Notepad go
  // into its layouts while it is in front, and back onto the properties tab
  // with null hosts.
  void HostInputAndNotepad(QBoxLayout* inputHost, QBoxLayout* notepadHost);
  // Appends lines to the Notepad, the first of them scrolled into view.
  void AppendToNotePad(const std::vector<std::string>& lines);
  TInformationPage& InformationPage() { return *information_; }

  // ---- Options, help and the report.
  // How the program switches its translation language (set by the program;
  // tests set their own): the code in use ("" for the built-in English) and
  // the selection of a code.
  std::function<std::string()> CurrentLanguage;
  std::function<void(const std::string& code)> SelectLanguage;
  // Programs the window starts (xdg-open, xdg-email); not owned.
  void SetLauncher(TProgramLauncher& launcher);
  void OptionsUnitsCmdExecute();
  void OptionsLanguageCmdExecute();
  void OptionsPreferencesCmdExecute();
  void HelpHelpCmdExecute();
  void HelpAboutCmdExecute();
  void RhoBtnClick();
  // Units changed by the dialog or a document: the pages show them, the
  // compare plots are cleared (their curves are in the old units) and the
  // fluid view follows.
  void UnitsChanged();
  // The report: the chosen parts printed in one document.
  void PrintReport();
  // The Notepad alone.
  void PrintNotepadOnly();
  // The plot and table pages a report prints, registered by those pages.
  void SetReportPages(TReportList list, TReportPages pages);
  void SetCompareTablePrint(TReportTablePrint print) { compareTablePrint_ = std::move(print); }
  TUnitSystemDlg& UnitSystemDialog() { return *unitSystemDlg_; }
  TLanguageDlg& LanguageDialog() { return *languageDlg_; }
  TPreferencesDlg& PreferencesDialog() { return *preferencesDlg_; }
  TPrintRepDlg& PrintReportDialog() { return *printRepDlg_; }
  TConcFromRhoDlg& ConcFromRhoDialog() { return *concFromRhoDlg_; }
  // The user manual the Help command opens.
  std::string UserManualPath() const;
  // The plots and tables of the properties fluid.
  TPropertyViews& PropertyViews() { return *propertyViews_; }

  // Both catalogues take the units and every unit caption shows them; every
  // edit and both pipe lines holding a quantity in a changed unit are
  // converted so that they hold the same physical value (UnitsApplied); the
  // fluid view follows.
  void ApplyUnits();
  // After a change of the properties fluid or of the units.
  void UpdateFluidView();
  // Both pipe lines from section "Fittings" of the fittings file; when it
  // cannot be read, the 14 standard fittings and the message naming the file.
  // Values the file holds that cannot be used take their defaults and are
  // listed in the message, after a line naming the file.
  std::optional<std::string> LoadFittings();
  // The files the window could not read when it started (it uses defaults
  // in their place), each named with the reason; shown in one error box
  // with what else the start has to tell (links past a limit).
  const std::vector<std::string>& StartupProblems() const { return startupProblems_; }
  void ShowStartupProblems();
  // Every text of the window again, in the current language.
  void RetranslateUi();
  // Makes a catalogue entry the properties fluid, selected in the lists.
  void SelectPropFluid(int catalogueIndex);
  // Switches the properties fluid between mass % (0) and volume % (1).
  void SelectConcUnit(int index);
  // Selects the properties fluid's entry in the name list and the tree.
  void SelectPropFluidInLists();
  void FillFluidLists();

  // The Notepad's buttons.
  void AddNote();
  void ClearNotePad();
  void CopyNotePad();
  void SaveNotePad();

 signals:
  // The properties fluid or the units changed: views built from them are stale.
  void FluidViewChanged();
  // The units changed: every page shows them in its captions and converts
  // its inputs from the units it showed them in.
  void UnitsApplied();
  void PipeGeometryChanged();
  // The language changed: pages retranslate their texts (after the window's
  // own texts and the fluid-type names).
  void LanguageChanged();

 protected:
  // Exit asks to save a changed document; Cancel keeps the window open.
  void closeEvent(QCloseEvent* event) override;

 private:
  void NoteStartupProblem(const std::optional<std::string>& problem);
  // Something read and used that the user should know of: no defaults.
  void NoteStartupNotice(std::string notice);
  // Saves changes the user made; what fails is named in a box offering to
  // try again. Nothing is saved in a per-user folder that cannot be written
  // (the user was told once, at start). Returns what was left unsaved.
  std::vector<std::string> SaveSettings(std::vector<TSettingsChange> changes, TSaveMoment moment,
                                        TSaveNotifier& notifier);
  std::vector<std::string> SaveSettings(std::vector<TSettingsChange> changes);
  // Changes not written yet: Notepad switches, links, and units or a
  // language whose save was given up.
  std::vector<TSettingsChange> PendingSettings();
  TSettingsChange NotepadPreferencesChange();
  TSettingsChange UnitsChange();
  TSettingsChange LanguageChange();
  QWidget* BuildPropertiesTab();
  QWidget* BuildFluidChooser();
  // The chooser as wide as its longest fluid name, never narrower than its tabs.
  int ChooserWidth() const;
  void FitChooser();
  QGroupBox* BuildInputBox();
  QGroupBox* BuildValidAreaBox();
  QGroupBox* BuildResultBox();
  QWidget* BuildNotepad();
  void BuildMenus();
  void BuildToolBar();
  void ConnectInputs();
  void ShowPage();
  void FluidNodeChosen(QTreeWidgetItem* item);
  void FluidNameChosen(int row);
  void ChooseFluid(int catalogueIndex);
  void BuildOptionsMenus();
  void RetranslateCommands();
  void ShowChooserLinks();

  TQuelvorFolders folders_;
  TDataFiles dataFiles_;
  TUnitSelection units_;
  TNotepadPreferences notepadPreferences_;
  TNotepadPreferences savedNotepadPreferences_;  // as the settings file holds them
  TvlkPipeLine propPipeLine_;
  TvlkPipeLine compPipeLine_;
  TvlkPipeLine startPipeLine_;
  TLinkGroups fluidLinks_;
  TFluidLinksFile fluidLinksFile_;
  std::vector<std::string> startupProblems_;
  std::vector<std::string> startupNotices_;
  // Units chosen but not saved yet: the settings file's units as this
  // window last knew them, and the ones chosen since.
  struct TUnitChange {
    TUnitSelection Before, After;
  };
  std::optional<TUnitChange> unsavedUnits_;
  std::optional<std::string> unsavedLanguage_;
  std::unique_ptr<TvlkQuelvor> propFluids_;
  std::unique_ptr<TvlkQuelvor> compFluids_;
  std::unique_ptr<TPropertiesPage> page_;
  std::unique_ptr<TQuelvorDesktop> ownDesktop_;
  TQuelvorDesktop* desktop_;
  TvlkMessageBoxes* boxes_;
  bool showingPage_ = false;
  // The close event made the one attempt at saving of the program's exit.
  bool exitSaveDone_ = false;
  TPipeGeometry pipeGeometry_;
  // The units the pipe lines hold; none before the first units.
  std::optional<TUnitSelection> appliedUnits_;
  std::string languageCode_;
  TPropertyViews* propertyViews_ = nullptr;  // a child of the window

  QSplitter* splitter_ = nullptr;
  QTabWidget* pcMain_ = nullptr;
  QTabWidget* pcQuelvor_ = nullptr;
  QTabWidget* pcProperties_ = nullptr;
  QWidget* tsMainProperties_ = nullptr;
  QWidget* tsProperties_ = nullptr;
  QBoxLayout* propInputHost_ = nullptr;
  QBoxLayout* propNotepadHost_ = nullptr;
  TPressureDropPage* pressureDropPage_ = nullptr;
  TDocumentCommands* documents_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* exitAction_ = nullptr;
  QTreeWidget* tvCategory_ = nullptr;
  QListWidget* lbNames_ = nullptr;
  QGroupBox* gbInput_ = nullptr;
  QGroupBox* gbValid_ = nullptr;
  QGroupBox* gbCalculated_ = nullptr;
  QGroupBox* gbNotepad_ = nullptr;
  QLabel* lblT_ = nullptr;
  std::array<TvlkNumInp*, 3> edits_{};
  QRadioButton* rbConc_ = nullptr;
  QRadioButton* rbTFreeze_ = nullptr;
  QComboBox* cbConcUnit_ = nullptr;
  std::array<QLabel*, ValidRowCount> validCaptions_{};
  std::array<QLabel*, ValidRowCount> validValues_{};
  std::array<QLabel*, ResultRowCount> resultCaptions_{};
  std::array<QLabel*, ResultRowCount> resultValues_{};
  QPushButton* addNoteBtn_ = nullptr;
  QPushButton* clearBtn_ = nullptr;
  QPushButton* copyBtn_ = nullptr;
  QPushButton* saveBtn_ = nullptr;
  QPlainTextEdit* notePad_ = nullptr;

  // Options, help, report and information.
  std::unique_ptr<TProgramLauncher> ownLauncher_;
  TProgramLauncher* launcher_ = nullptr;
  TInformationPage* information_ = nullptr;
  TUnitSystemDlg* unitSystemDlg_ = nullptr;
  TLanguageDlg* languageDlg_ = nullptr;
  TPreferencesDlg* preferencesDlg_ = nullptr;
  TPrintRepDlg* printRepDlg_ = nullptr;
  TConcFromRhoDlg* concFromRhoDlg_ = nullptr;
  std::array<TReportPages, 3> reportPages_;
  TReportTablePrint compareTablePrint_;
  QMenu* optionsMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* unitsAction_ = nullptr;
  QAction* languageAction_ = nullptr;
  QAction* preferencesAction_ = nullptr;
  QAction* helpAction_ = nullptr;
  QAction* aboutAction_ = nullptr;
  QPushButton* printNotepadBtn_ = nullptr;
  QPushButton* rhoBtn_ = nullptr;
};

}  // namespace quelvor
