#pragma once
// The main window of the data-fit program: the fluid's header, one data page
// per property, the fits with their summaries and reports, and the document
// commands. The rules live in TFitDocument; the window shows the document
// and forwards the user's edits to it. Questions, file dialogs and error
// boxes go through TFitDocumentPrompts, printing, text-file names and the
// manual through TFitDesktop, so tests replace both.

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/vlkSaveFileDialog.h"
#include "fit/vlkFitDocument.h"

class QAction;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace quelvor {

class TPlotResDlg;

class TFitCurvePage;
class TFitPageBase;
class TFitPropertyPage;
class TFitReportPage;
class TFitResultPanel;
class TFluidNamesDlg;
class TvlkItemGrid;
class TvlkMessageBoxes;
class TvlkPageSurface;

// The desktop services of the window.
class TFitDesktop {
 public:
  virtual ~TFitDesktop() = default;
  // The file a report is saved to, with its place taken when it was chosen;
  // nothing when the user cancels.
  virtual std::optional<TvlkChosenFile> SaveTextFileName(QWidget* parent, const QString& proposedName);
  // The print dialog; when confirmed, the job prints on the chosen printer.
  // Throws when what was printed to a file cannot be put at its name.
  virtual void Print(QWidget* parent, const QString& jobTitle, const std::function<void(TvlkPageSurface&)>& job);
  // The printer Print prints on, as the user chose it; false when cancelled.
  virtual bool ChoosePrinter(QPrinter& printer, QWidget* parent, TDocumentPlace& place);
  // Opens a document with the desktop's program for it; false when it failed.
  virtual bool OpenDocument(const QString& path);
};

// The name the save dialog proposes: a full path in the start folder, or in
// the home folder when the start folder does not exist.
QString ProposedSavePath(const std::string& startFolder, const std::string& proposedName);

// Message boxes and file dialogs of the document.
class TFitQtPrompts : public TFitDocumentPrompts {
 public:
  explicit TFitQtPrompts(QWidget* parent) : parent_(parent) {}
  TSaveAnswer AskSaveChanges(const std::string& documentName) override;
  std::string AskOpenFileName(const std::string& startFolder) override;
  TChosenFileName AskSaveFileName(const std::string& startFolder, const std::string& proposedName) override;
  void ShowError(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  bool Confirm(const std::string& question) override;
  TSaveAnswer AskReplaceFluidFile(const std::string& question) override;
  TMovedAnswer AskMovedDocument(const std::string& question) override;

 private:
  QWidget* parent_;
};

// Report pages in fit order, with what Print and Save use.
struct TFitReportInfo {
  const char* Caption;    // page caption
  const char* PrintTitle;
  const char* FileName;   // proposed by Save
};
extern const std::array<TFitReportInfo, NumFitFluidFits> FitReports;

// "Quelvor Fitvane Users Manual.pdf" in the program folder.
extern const char* const FitManualFileName;

class TFormQuelvorFit : public QMainWindow {
  Q_OBJECT

 public:
  // prompts and desktop are not owned; null takes the desktop's own.
  TFormQuelvorFit(TFitFolders folders, std::string passPhrase, TFitDocumentPrompts* prompts = nullptr,
                  TFitDesktop* desktop = nullptr, QWidget* parent = nullptr);
  ~TFormQuelvorFit() override;

  TFitDocument& Document() { return *document_; }

  // ---- commands
  void NewFluid();
  void OpenFluid();
  bool OpenFile(const std::string& path);
  void SaveFluid();
  void SaveFluidAs();
  void FitAll();
  void PasteData(TFitPage page);
  void Fit(TFitPage page);
  void SameTAndX();
  void Plot(TFitIndex k);
  void PrintReport(TFitIndex k);
  void SaveReport(TFitIndex k);
  void CopyReport(TFitIndex k);
  void ChooseFluidType();
  void ShowHelp();
  void ShowAbout();

  // Shows the Results dialog (ShowResultsDialog); tests replace it.
  std::function<void(const TFitPlotRequest&)> ShowResults;
  // The Results dialog of one fit, run through RunDialog; it is made once
  // and built anew at every showing.
  void ShowResultsDialog(const TFitPlotRequest& request);
  // Shows a dialog modally: true on OK; tests replace it.
  std::function<bool(QDialog&)> RunDialog;

  // Every text again, in the current language.
  void RetranslateUi();

  // ---- widgets, for the tests and the gallery
  QTabWidget* MainPages() const { return pcMain_; }
  QTabWidget* DataPages() const { return pcData_; }
  QTabWidget* ReportPages() const { return pcReports_; }
  TFitPropertyPage* PropertyPage(TFitPage page) const { return propertyPages_.at(page); }
  TFitCurvePage* FreezingPage() const { return freezingPage_; }
  TFitCurvePage* ConversionPage() const { return conversionPage_; }
  TvlkItemGrid* Grid(TFitPage page) const;
  TFitResultPanel* ResultPanel(TFitIndex k) const;
  TFitReportPage* ReportPage(TFitIndex k) const { return reportPages_.at(k); }
  QLineEdit* FluidTypeEdit() const { return edits_[0]; }
  QLineEdit* CASNrEdit() const { return edits_[1]; }
  QLineEdit* TradeNameEdit() const { return edits_[2]; }
  QLineEdit* ReferenceEdit() const { return edits_[3]; }
  QLineEdit* FormulaEdit() const { return edits_[4]; }
  QToolButton* FluidTypeButton() const { return fluidTypeBtn_; }
  QRadioButton* PureFluidButton() const { return rbPure_; }
  QRadioButton* SolutionButton() const { return rbSolution_; }
  QComboBox* TempUnitBox() const { return cbTempUnit_; }
  QComboBox* ConcUnitBox() const { return cbConcUnit_; }
  QAction* Action(const char* objectName) const;
  TFluidNamesDlg& FluidNamesDialog() const { return *fluidNames_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class Showing;

  QWidget* BuildHeader();
  QWidget* BuildDataPages();
  QWidget* BuildReportPages();
  void BuildActions();
  void ConnectHeader();
  void ConnectPropertyPage(TFitPage page);
  void ConnectCurvePage(TFitPage page);
  void ConnectGrid(TFitPage page);
  void ConnectResultPanel(TFitIndex k);
  void ConnectSplitters();

  // Showing the document.
  void ShowDocument();
  void ShowHeader();
  void ShowMode();
  void ShowUnits();
  void ShowDegrees();
  void ShowGrid(TFitPage page);
  void ShowCell(TFitPage page, int col, int row);
  std::optional<std::string> HeaderText(TFitPage page, int col, int row) const;
  void ShowCounts(TFitPage page);
  void ShowFit(TFitIndex k);
  // The summary and report of fit k, headed by a note when out of date.
  void ShowFitTexts(TFitIndex k);
  // Shows anew the fits whose note came or went.
  void ShowOutOfDateNotes();
  void ShowCaption();
  void ShowSaved();
  void ShowPageCaptions();

  // Edits.
  // Before a command acts on the document, input the user has not completed
  // is completed as leaving it would: a count or a degree still being typed
  // (the toolbar and shortcuts take no focus), then an open cell editor.
  void CompletePendingInput();
  // Ends every grid's open editor before a grid changes: into its own cell
  // of the document it was opened on.
  void EndCellEditing();
  // Runs a handler's work; a failure is shown, never passed to the event loop.
  void Guarded(const std::function<void()>& work);
  void CellEdited(TFitPage page, int col, int row, long double value);
  void ClearSelectedCells(TFitPage page);
  void PasteIntoCells(TFitPage page, int col, int row);
  bool CanEditCell(TFitPage page, int col, int row) const;
  void CountChanged(TFitPage page, bool columns, int count);
  void RunFit(TFitPage page);
  void ShowMessage(const std::string& text, bool information = false);

  TFitPageBase* DataPage(TFitPage page) const;

  std::unique_ptr<TFitDocumentPrompts> ownPrompts_;
  TFitDocumentPrompts* prompts_;
  std::unique_ptr<TFitDesktop> ownDesktop_;
  TFitDesktop* desktop_;
  std::unique_ptr<TFitDocument> document_;
  std::unique_ptr<TvlkMessageBoxes> cellBoxes_;
  TPlotResDlg* resultsDlg_ = nullptr;  // owned by the window
  int showing_ = 0;
  bool typedInCell_ = false;
  std::array<std::string, NumFitFluidFits> notedOutOfDate_{};  // the notes as the memos show them
  bool fluidTypesRead_ = false;

  QTabWidget* pcMain_ = nullptr;
  QWidget* tsData_ = nullptr;
  QWidget* tsReports_ = nullptr;
  QTabWidget* pcData_ = nullptr;
  QTabWidget* pcReports_ = nullptr;
  std::array<TFitPropertyPage*, 4> propertyPages_{};
  TFitCurvePage* freezingPage_ = nullptr;
  TFitCurvePage* conversionPage_ = nullptr;
  std::array<TFitReportPage*, NumFitFluidFits> reportPages_{};
  std::array<QLineEdit*, 5> edits_{};
  std::array<QLabel*, 7> headerLabels_{};
  QToolButton* fluidTypeBtn_ = nullptr;
  QGroupBox* gbFluidType_ = nullptr;
  QRadioButton* rbPure_ = nullptr;
  QRadioButton* rbSolution_ = nullptr;
  QComboBox* cbTempUnit_ = nullptr;
  QComboBox* cbConcUnit_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* fitMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  TFluidNamesDlg* fluidNames_ = nullptr;
};

}  // namespace quelvor
