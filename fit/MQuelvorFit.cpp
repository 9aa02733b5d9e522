/*
 * Runs the fit program's main window. It builds the header, the data pages, the report pages and
 * the menus, then ties each widget's signals to a TFitDocument, which holds every value, count,
 * degree and fit. Most commands follow one path: finish the input still being typed, ask the
 * document to change, then reshow only the controls affected. While the window writes the document
 * into its controls, the Showing counter stays raised, so the change handlers do not write back
 * into the document. Most commands run inside Guarded, which turns a thrown std::exception into an
 * error box through the prompts.
 */
#include "fit/MQuelvorFit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "app/dialogs/DAboutQuelvor.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkFilePrint.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtLayout.h"
#include "controls/vlkQtPageSurface.h"
#include "controls/vlkQtText.h"
#include "controls/vlkSaveFileDialog.h"
#include "controls/vlkTablePrint.h"
#include "core/vlkFileUtil.h"
#include "core/vlkTitleFileName.h"
#include "fit/DAddFluid.h"
#include "fit/DFluidNames.h"
#include "fit/DPlotRes.h"
#include "fit/FPolyFrame.h"
#include "fit/MQuelvorFitPages.h"
#include "plot/CvlkPlot.h"

namespace quelvor {

// One entry per fit index from 0 to 7, in index order. Each holds the report tab's caption, the
// print title and the file name proposed when the report is saved. The tab index k and the
// result-panel index k both use this same position.
const std::array<TFitReportInfo, NumFitFluidFits> FitReports{{
    {N_("Density [kg/m^3]"), N_("Density [kg/m^3]"), "Rho.txt"},
    {N_("Specific heat [J/kg-K]"), N_("Specific heat [J/kg-K]"), "Cp.txt"},
    {N_("Conductivity [W/m-K]"), N_("Conductivity [W/m-K]"), "Cond.txt"},
    {N_("Dynamic viscosity [mPa*s]"), N_("Dynamic viscosity [mPa*s]"), "Mu.txt"},
    {N_("Freezing point [°C]"), N_("Freezing point [°C]"), "TFreeze.txt"},
    {N_("Freezing conc [%]"), N_("Freezing concentration [%]"), "XFreeze.txt"},
    {N_("Mass% to Vol%"), N_("Mass% to Vol%"), "Mass2Vol.txt"},
    {N_("Vol% to Mass%"), N_("Vol% to Mass%"), "Vol2Mass.txt"},
}};

// ShowHelp appends this name to the program folder's text exactly as that text stands, with no
// separator added.
const char* const FitManualFileName = "Quelvor Fitvane Users Manual.pdf";

namespace {

// The window's least size, 889 x 589, less its menu and tool bar.
constexpr QSize kMinimumClientSize(889, 530);
// The window's first size wish. The constructor enlarges it to the layout's size hint, then bounds
// it by the screen.
constexpr QSize kDesignSize(1000, 700);
// The header cell of column 1 on a pure fluid's property page, indexed by the page value fpRho to
// fpMu.
constexpr std::array<const char*, 4> kPropertyNames{"Rho", "Cp", "Cond", "Mu"};
// Captions of the first four data tabs, indexed by page value in ShowPageCaptions.
constexpr std::array<const char*, 4> kPropertyPageCaptions{N_("Density"), N_("Specific heat"), N_("Conductivity"),
                                                           N_("Dynamic viscosity")};

// Joins the lines with no trailing newline, so an empty vector gives an empty text.
QString Lines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << ToQString(line);
  return list.join('\n');
}

void ShowLines(QPlainTextEdit& memo, const std::vector<std::string>& lines) {
  memo.setPlainText(Lines(lines));
  // A new text starts scrolled to its first line, not at the scroll position of the text it
  // replaced.
  memo.verticalScrollBar()->setValue(0);
}

// "Name (*.ext)|*.ext|..." as the file dialog's filter list.
QString DialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split('|');
  QStringList filters;
  // Keeps only the even-indexed parts, which are the descriptions. For example, "Text files
  // (*.txt)|*.txt|All files (*.*)|*.*" becomes "Text files (*.txt);;All files (*.*)". An unpaired
  // last part is dropped because of the i + 1 < size test.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  return filters.join(";;");
}

QString DocumentFilter() { return DialogFilter(Tr("Quelvor fluid-files (*.quelvorfld)|*.quelvorfld")); }

// Refills a combo and keeps its selection where it can. It clamps the old index to the new list:
// index 2 refilled with two items becomes 1, and index -1 from an empty box becomes 0.
void SetComboItems(QComboBox& box, const QStringList& items) {
  const int index = box.currentIndex();
  box.clear();
  box.addItems(items);
  box.setCurrentIndex(std::max(0, std::min(index, static_cast<int>(items.size()) - 1)));
}

}  // namespace

// ---- desktop and prompts ----------------------------------------------------

std::optional<TvlkChosenFile> TFitDesktop::SaveTextFileName(QWidget* parent, const QString& proposedName) {
  // Returns an empty optional when the user cancels. The proposed name is preselected, and "txt"
  // is appended when the typed name has no suffix.
  TvlkSaveFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(DialogFilter(Tr("Text files (*.txt)|*.txt|All files (*.*)|*.*")));
  dialog.setDefaultSuffix("txt");
  dialog.selectFile(proposedName);
  return ChooseFileToSave(dialog);
}

void TFitDesktop::Print(QWidget* parent, const QString& jobTitle, const std::function<void(TvlkPageSurface&)>& job) {
  // The document name also becomes the job's title, reduced to a file name by FileNameFromTitle.
  QPrinter printer(QPrinter::HighResolution);
  // The print dialog proposes the document name as the PDF file's name.
  printer.setDocName(ToQString(FileNameFromTitle(ToUtf8(jobTitle))));
  TDocumentPlace place;
  // If the user cancels the printer dialog, nothing is printed. The place the dialog chose is
  // handed to the writer so the output goes where it was chosen.
  if (!ChoosePrinter(printer, parent, place)) return;
  // The job runs on a page surface over the chosen printer. The lambda captures by reference,
  // which holds because PrintThroughWriter runs it before Print returns.
  PrintThroughWriter(printer, place, [&] {
    TvlkQtPageSurface surface(printer);
    job(surface);
    return true;
  });
}

bool TFitDesktop::ChoosePrinter(QPrinter& printer, QWidget* parent, TDocumentPlace& place) {
  return ChoosePrinterWithDialog(printer, parent, place);
}

// Returns false when the system opened nothing for the file.
bool TFitDesktop::OpenDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

namespace {

// Any result other than Yes or No counts as Cancel, including closing the box with Escape.
TSaveAnswer SaveAnswerOf(QMessageBox& box) {
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TSaveAnswer::Yes;
    case QMessageBox::No:
      return TSaveAnswer::No;
    default:
      return TSaveAnswer::Cancel;
  }
}

}  // namespace

TSaveAnswer TFitQtPrompts::AskSaveChanges(const std::string& documentName) {
  // The document name stands on its own indented line below the question.
  QMessageBox box(QMessageBox::Question, Tr("Quelvor Fitvane"),
                  Tr("Save changes to:") + "\n    " + ToQString(documentName),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  return SaveAnswerOf(box);
}

std::string TFitQtPrompts::AskOpenFileName(const std::string& startFolder) {
  // An empty result means the dialog was cancelled. Only an existing file can be picked.
  QFileDialog dialog(parent_, QString(), ToQString(startFolder), DocumentFilter());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("quelvorfld");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return ToUtf8(dialog.selectedFiles().first());
}

// The start folder is used only if it names an existing folder; otherwise the home folder is used.
// QDir::absoluteFilePath returns an already absolute proposed name unchanged.
QString ProposedSavePath(const std::string& startFolder, const std::string& proposedName) {
  const QFileInfo start(ToQString(startFolder));
  const QDir folder(start.isDir() ? start.absoluteFilePath() : QDir::homePath());
  return folder.absoluteFilePath(ToQString(proposedName));
}

TChosenFileName TFitQtPrompts::AskSaveFileName(const std::string& startFolder, const std::string& proposedName) {
  const QString proposed = ProposedSavePath(startFolder, proposedName);
  // The dialog opens in the folder of the proposed path, with that file preselected.
  TvlkSaveFileDialog dialog(parent_, QString(), QFileInfo(proposed).absolutePath(), DocumentFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("quelvorfld");
  dialog.selectFile(proposed);
  // The place is taken when the name is chosen, in the dialog.
  std::optional<TvlkChosenFile> chosen = ChooseFileToSave(dialog);
  // An empty name tells the caller that saving was cancelled.
  if (!chosen) return {};
  return {ToUtf8(chosen->name), std::move(chosen->place)};
}

// Both custom buttons share the accept role, so exec's return value cannot tell them apart. The
// clicked button decides instead, and anything else, Cancel included, maps to Cancel.
TMovedAnswer TFitQtPrompts::AskMovedDocument(const std::string& question) {
  QMessageBox box(QMessageBox::Warning, Tr("Quelvor Fitvane"), ToQString(question), QMessageBox::NoButton, parent_);
  QAbstractButton* const atName = box.addButton(Tr("Save at the old name"), QMessageBox::AcceptRole);
  QAbstractButton* const whereItIs = box.addButton(Tr("Keep it where it is"), QMessageBox::AcceptRole);
  box.setDefaultButton(box.addButton(QMessageBox::Cancel));
  box.exec();
  if (box.clickedButton() == atName) return TMovedAnswer::SaveAtName;
  if (box.clickedButton() == whereItIs) return TMovedAnswer::KeepWhereItIs;
  return TMovedAnswer::Cancel;
}

TSaveAnswer TFitQtPrompts::AskReplaceFluidFile(const std::string& question) {
  QMessageBox box(QMessageBox::Question, Tr("Quelvor Fitvane"), ToQString(question),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  // Yes and No are only relabelled, so the caller reads Yes as "replace the fluid file" and No as
  // "save the document only".
  box.button(QMessageBox::Yes)->setText(Tr("Replace"));
  box.button(QMessageBox::No)->setText(Tr("Document only"));
  // Cancel is the default, so pressing Enter changes no file.
  box.setDefaultButton(QMessageBox::Cancel);
  return SaveAnswerOf(box);
}

// Errors go through the platform message boxes, while information uses a plain Qt box with the
// program's title.
void TFitQtPrompts::ShowError(const std::string& text) { PlatformMessageBoxes().Error(parent_, ToQString(text)); }

void TFitQtPrompts::ShowInformation(const std::string& text) {
  QMessageBox::information(parent_, Tr("Quelvor Fitvane"), ToQString(text));
}

bool TFitQtPrompts::Confirm(const std::string& question) {
  QMessageBox box(QMessageBox::Question, Tr("Quelvor Fitvane"), ToQString(question),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  // No is the default, so pressing Enter declines.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// Errors of the grids' cell editors: a cell typed empty is no error, it is
// cleared; the others go to the window's error boxes.
class TCellEditorBoxes : public TvlkMessageBoxes {
 public:
  explicit TCellEditorBoxes(TFitDocumentPrompts& prompts) : prompts_(prompts) {}
  void Error(QWidget* parent, const QString& text) override {
    // Only a QLineEdit editor whose text is blank is treated as emptied. Any other parent, or a
    // null one, has its error reported.
    const auto* edit = qobject_cast<const QLineEdit*>(parent);
    if (edit && edit->text().trimmed().isEmpty()) return;
    prompts_.ShowError(ToUtf8(text));
  }

 private:
  // Held by reference, so the prompts object must outlive these boxes.
  TFitDocumentPrompts& prompts_;
};

// ---- window -----------------------------------------------------------------

// Set while the window writes the document into its controls: their change
// handlers then leave the document alone.
class TFormQuelvorFit::Showing {
 public:
  // Showing is a counter rather than a flag, so nested scopes work. For example, ShowDocument
  // wraps ShowHeader, which opens its own Showing, and showing_ stays above zero until the
  // outermost scope ends.
  explicit Showing(TFormQuelvorFit& window) : window_(window) { ++window_.showing_; }
  ~Showing() { --window_.showing_; }
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  TFormQuelvorFit& window_;
};

TFormQuelvorFit::TFormQuelvorFit(TFitFolders folders, std::string passPhrase, TFitDocumentPrompts* prompts,
                                 TFitDesktop* desktop, QWidget* parent)
    : QMainWindow(parent) {
  setObjectName("FormQuelvorFit");
  // When the caller supplies no prompts or desktop, the window makes its own and owns them. A
  // supplied object must outlive the window.
  if (!prompts) {
    ownPrompts_ = std::make_unique<TFitQtPrompts>(this);
    prompts = ownPrompts_.get();
  }
  if (!desktop) {
    ownDesktop_ = std::make_unique<TFitDesktop>();
    desktop = ownDesktop_.get();
  }
  prompts_ = prompts;
  desktop_ = desktop;
  // The document is made after prompts_ is set, because it keeps the prompts by reference.
  document_ = std::make_unique<TFitDocument>(std::move(folders), *prompts_, std::move(passPhrase));
  document_->SetMarksOpenDocument(true);
  cellBoxes_ = std::make_unique<TCellEditorBoxes>(*prompts_);
  // RunDialog and ShowResults are replaceable. By default they run a dialog modally and open the
  // results dialog, and every dialog in this window goes through them.
  RunDialog = [](QDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  ShowResults = [this](const TFitPlotRequest& request) { ShowResultsDialog(request); };

  pcMain_ = new QTabWidget;
  pcMain_->setObjectName("PCMain");
  tsData_ = new QWidget;
  auto* dataLayout = new QVBoxLayout(tsData_);
  dataLayout->setContentsMargins(4, 4, 4, 4);
  dataLayout->addWidget(BuildHeader());
  dataLayout->addWidget(BuildDataPages(), 1);
  pcMain_->addTab(tsData_, QString());
  tsReports_ = BuildReportPages();
  pcMain_->addTab(tsReports_, QString());
  SetCentralPages(*this, pcMain_, kMinimumClientSize);
  fluidNames_ = new TFluidNamesDlg(this);
  // The fluid-names dialog runs its add dialog through the window's RunDialog, so a replaced
  // runner covers that dialog too.
  fluidNames_->RunAddDialog = [this](QDialog& dialog) { return RunDialog(dialog); };
  BuildActions();
  ConnectHeader();
  // Relies on the page values fpRho to fpMu being contiguous, and on every fit index from 0 having
  // a result panel.
  for (int k = fpRho; k <= fpMu; ++k) ConnectPropertyPage(static_cast<TFitPage>(k));
  ConnectCurvePage(fpFreeze);
  ConnectCurvePage(fpConversion);
  for (int k = 0; k < NumFitFluidFits; ++k) ConnectResultPanel(static_cast<TFitIndex>(k));
  ConnectSplitters();
  // A change of data refreshes only the result texts whose out-of-date note has changed.
  document_->OnDataChanged = [this] { ShowOutOfDateNotes(); };

  // Texts come before values: RetranslateUi fills the unit combos, and ShowHeader in ShowDocument
  // then selects an index in them, which needs the items to exist.
  RetranslateUi();
  ShowDocument();
  pcMain_->setCurrentIndex(0);
  pcData_->setCurrentIndex(0);
  pcReports_->setCurrentIndex(0);
  // The layout's wish at the program font, so a large font gets the room it
  // needs, within the screen.
  QSize size = kDesignSize.expandedTo(sizeHint());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The screen bound comes first and the minimum size last, so the minimum wins on a small
    // screen. For example, a wish of 1100 x 750 on a 1280 x 720 screen becomes 1100 x 720, then
    // grows to the minimum size hint if that is larger.
    size = size.boundedTo(screen->availableGeometry().size()).expandedTo(minimumSizeHint());
    resize(size);
    move(screen->availableGeometry().center() - rect().center());
  } else {
    resize(size);
  }
}

TFormQuelvorFit::~TFormQuelvorFit() = default;

// ---- building ---------------------------------------------------------------

QWidget* TFormQuelvorFit::BuildHeader() {
  auto* header = new QWidget;
  auto* grid = new QGridLayout(header);
  grid->setContentsMargins(0, 0, 0, 0);
  // Seven labels: five for the edits, then the temperature and concentration unit labels at
  // indices 5 and 6.
  for (QLabel*& label : headerLabels_) {
    label = new QLabel(header);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);  // never cut
  }
  for (QLineEdit*& edit : edits_) {
    edit = new QLineEdit(header);
    // Each edit keeps room for about 16 average characters however narrow the grid column gets.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 16);
  }
  // edits_ is indexed in this order everywhere: the setters in ConnectHeader, the header texts in
  // ShowHeader, and ChooseFluidType's indices 0, 1 and 4.
  edits_[0]->setObjectName("EditFluidName");
  edits_[1]->setObjectName("EditCASNr");
  edits_[2]->setObjectName("EditTradeName");
  edits_[3]->setObjectName("EditReference");
  edits_[4]->setObjectName("EditFormula");
  // Buddies let each label's mnemonic move the focus to its edit.
  for (std::size_t i = 0; i < edits_.size(); ++i) headerLabels_[i]->setBuddy(edits_[i]);
  fluidTypeBtn_ = new QToolButton(header);
  fluidTypeBtn_->setText("...");
  auto* fluidType = new QHBoxLayout;
  fluidType->setSpacing(2);
  fluidType->addWidget(edits_[0], 1);
  fluidType->addWidget(fluidTypeBtn_);
  setTabOrder(edits_[0], fluidTypeBtn_);  // it stands beside the fluid type
  grid->addWidget(headerLabels_[0], 0, 0);
  grid->addLayout(fluidType, 0, 1);
  grid->addWidget(headerLabels_[1], 0, 2);
  grid->addWidget(edits_[1], 0, 3);
  grid->addWidget(headerLabels_[2], 1, 0);
  grid->addWidget(edits_[2], 1, 1);
  grid->addWidget(headerLabels_[3], 1, 2);
  grid->addWidget(edits_[3], 1, 3);
  grid->addWidget(headerLabels_[4], 2, 0);
  grid->addWidget(edits_[4], 2, 1);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(3, 2);

  gbFluidType_ = new QGroupBox(header);
  rbPure_ = new QRadioButton(gbFluidType_);
  rbSolution_ = new QRadioButton(gbFluidType_);
  auto* modes = new QVBoxLayout(gbFluidType_);
  modes->addWidget(rbPure_);
  modes->addWidget(rbSolution_);
  // The fluid-type group spans all three rows in column 4, and the unit grid does the same in
  // column 5.
  grid->addWidget(gbFluidType_, 0, 4, 3, 1);
  cbTempUnit_ = new QComboBox(header);
  cbConcUnit_ = new QComboBox(header);
  headerLabels_[5]->setBuddy(cbTempUnit_);
  headerLabels_[6]->setBuddy(cbConcUnit_);
  auto* units = new QGridLayout;
  units->addWidget(headerLabels_[5], 0, 0);
  units->addWidget(cbTempUnit_, 0, 1);
  units->addWidget(headerLabels_[6], 1, 0);
  units->addWidget(cbConcUnit_, 1, 1);
  // The stretch row keeps both unit rows at the top of the header.
  units->setRowStretch(2, 1);
  grid->addLayout(units, 0, 5, 3, 1);
  return header;
}

QWidget* TFormQuelvorFit::BuildDataPages() {
  pcData_ = new QTabWidget;
  pcData_->setObjectName("PCData");
  // Tabs are added in page order, so a tab index equals its TFitPage value; setTabText and
  // setTabVisible with fpConversion depend on this. Only the viscosity page takes its unit as a
  // number, not from a list.
  for (int k = fpRho; k <= fpMu; ++k) {
    const auto unitInput =
        k == fpMu ? TFitPropertyPage::TUnitInput::ViscosityValue : TFitPropertyPage::TUnitInput::List;
    propertyPages_[k] = new TFitPropertyPage(unitInput, k == fpRho);
    pcData_->addTab(propertyPages_[k], QString());
  }
  freezingPage_ = new TFitCurvePage(true);
  pcData_->addTab(freezingPage_, QString());
  conversionPage_ = new TFitCurvePage(false);
  pcData_->addTab(conversionPage_, QString());
  return pcData_;
}

QWidget* TFormQuelvorFit::BuildReportPages() {
  pcReports_ = new QTabWidget;
  pcReports_->setObjectName("PCReports");
  // The report tab index equals the fit index. Each button's lambda captures its own index by
  // value.
  for (int k = 0; k < NumFitFluidFits; ++k) {
    reportPages_[k] = new TFitReportPage;
    pcReports_->addTab(reportPages_[k], QString());
    const auto index = static_cast<TFitIndex>(k);
    connect(reportPages_[k]->PrintBtn, &QPushButton::clicked, this, [this, index] { PrintReport(index); });
    connect(reportPages_[k]->SaveBtn, &QPushButton::clicked, this, [this, index] { SaveReport(index); });
    connect(reportPages_[k]->CopyBtn, &QPushButton::clicked, this, [this, index] { CopyReport(index); });
  }
  return pcReports_;
}

void TFormQuelvorFit::BuildActions() {
  struct ActionInfo {
    const char* name;
    QStyle::StandardPixmap icon;
    void (TFormQuelvorFit::*slot)();
  };
  const ActionInfo fileActions[] = {{"FileNewCmd", QStyle::SP_FileIcon, &TFormQuelvorFit::NewFluid},
                                    {"FileOpenCmd", QStyle::SP_DialogOpenButton, &TFormQuelvorFit::OpenFluid},
                                    {"FileSaveCmd", QStyle::SP_DialogSaveButton, &TFormQuelvorFit::SaveFluid},
                                    {"FileSaveAsCmd", QStyle::SP_DriveFDIcon, &TFormQuelvorFit::SaveFluidAs}};
  fileMenu_ = menuBar()->addMenu(QString());
  fitMenu_ = menuBar()->addMenu(QString());
  helpMenu_ = menuBar()->addMenu(QString());
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName("ToolBar");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // slot is a generic parameter, so &QWidget::close, which returns bool, fits beside the void
  // slots; std::invoke discards its result. Every action runs through Guarded, so an exception in
  // a command becomes an error box rather than leaving the event loop.
  const auto add = [this](QMenu* menu, const char* name, QStyle::StandardPixmap icon, auto slot, bool onToolBar) {
    // Actions are made without text. RetranslateUi finds them by object name and sets their texts,
    // so each name must be unique.
    auto* action = new QAction(style()->standardIcon(icon), QString(), this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, slot] { Guarded([this, slot] { std::invoke(slot, this); }); });
    menu->addAction(action);
    if (onToolBar) toolBar_->addAction(action);
    return action;
  };
  for (const ActionInfo& info : fileActions) add(fileMenu_, info.name, info.icon, info.slot, true);
  fileMenu_->addSeparator();
  add(fileMenu_, "FileExitCmd", QStyle::SP_DialogCloseButton, &QWidget::close, true);
  toolBar_->addSeparator();
  add(fitMenu_, "FitAllCmd", QStyle::SP_MediaPlay, &TFormQuelvorFit::FitAll, true);
  add(helpMenu_, "HelpCmd", QStyle::SP_DialogHelpButton, &TFormQuelvorFit::ShowHelp, false);
  add(helpMenu_, "AboutCmd", QStyle::SP_MessageBoxInformation, &TFormQuelvorFit::ShowAbout, false);
  Action("FileNewCmd")->setShortcut(QKeySequence::New);
  Action("FileOpenCmd")->setShortcut(QKeySequence::Open);
  Action("FileSaveCmd")->setShortcut(QKeySequence::Save);
}

// findChild returns null for a name that no action carries.
QAction* TFormQuelvorFit::Action(const char* objectName) const { return findChild<QAction*>(objectName); }

// ---- connections ------------------------------------------------------------

void TFormQuelvorFit::ConnectHeader() {
  using Setter = void (TFitDocument::*)(const std::string&);
  // In the same order as edits_, so edit i writes its text through setters[i] on every keystroke,
  // except while showing.
  const std::array<Setter, 5> setters{&TFitDocument::SetFluidName, &TFitDocument::SetCASNr,
                                      &TFitDocument::SetTradeName, &TFitDocument::SetReference,
                                      &TFitDocument::SetFormula};
  for (std::size_t i = 0; i < edits_.size(); ++i)
    connect(edits_[i], &QLineEdit::textChanged, this, [this, setter = setters[i]](const QString& text) {
      if (!showing_) (document_.get()->*setter)(ToUtf8(text));
    });
  connect(fluidTypeBtn_, &QToolButton::clicked, this, &TFormQuelvorFit::ChooseFluidType);
  // toggled fires on both checking and unchecking the pure button, so this one connection also
  // covers choosing Solution.
  connect(rbPure_, &QRadioButton::toggled, this, [this](bool pure) {
    if (showing_) return;
    Guarded([this, pure] {
      CompletePendingInput();
      document_->SetPureFluid(pure);
      // The whole document is reshown, because the mode changes header cells, visible tabs and
      // enabled counts.
      ShowDocument();
    });
  });
  connect(cbTempUnit_, &QComboBox::activated, this, [this](int index) { document_->SetTempUnit(index); });
  // The conversion grid's header cells and its tab caption both depend on the concentration unit,
  // so both are reshown.
  connect(cbConcUnit_, &QComboBox::activated, this, [this](int index) {
    Guarded([this, index] {
      CompletePendingInput();
      document_->SetConcUnit(index);
      ShowGrid(fpConversion);
      ShowPageCaptions();
    });
  });
}

void TFormQuelvorFit::ConnectPropertyPage(TFitPage page) {
  TFitPropertyPage* p = propertyPages_[page];
  // The document stores the degrees and rebuilds the formula, and the frame then shows the
  // document's formula, not one of its own.
  connect(p->Frame, &TPolyFrame::degreesChanged, this, [this, page, p](int iMax, int jMax, int ijMax) {
    document_->SetFrameDegrees(page, iMax, jMax, ijMax);
    p->Frame->ShowFormula(document_->Frame(page));
  });
  connect(p->PasteBtn, &QPushButton::clicked, this, [this, page] { Guarded([this, page] { PasteData(page); }); });
  connect(p->FitBtn, &QPushButton::clicked, this, [this, page] { Guarded([this, page] { Fit(page); }); });
  if (p->SameTXBtn)
    connect(p->SameTXBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SameTAndX(); }); });
  // A count acts once entered, never at the "1" on the way to "12".
  connect(p->ConcCount, &TvlkSpinEdit::valueEntered, this,
          [this, page](int count) { Guarded([&] { CountChanged(page, true, count); }); });
  connect(p->TempCount, &TvlkSpinEdit::valueEntered, this,
          [this, page](int count) { Guarded([&] { CountChanged(page, false, count); }); });
  if (p->Units)
    connect(p->Units, &QComboBox::activated, this, [this, page](int index) { document_->SetUnitIndex(page, index); });
  if (p->ViscosityUnit)
    connect(p->ViscosityUnit, &QLineEdit::textEdited, this, [this, p] {
      const double value = static_cast<double>(p->ViscosityUnit->GetValue());
      if (value > 0) document_->SetViscosityUnit(value);
    });
  ConnectGrid(page);
}

void TFormQuelvorFit::ConnectCurvePage(TFitPage page) {
  TFitCurvePage* p = page == fpFreeze ? freezingPage_ : conversionPage_;
  connect(p->PasteBtn, &QPushButton::clicked, this, [this, page] { Guarded([this, page] { PasteData(page); }); });
  connect(p->FitBtn, &QPushButton::clicked, this, [this, page] { Guarded([this, page] { Fit(page); }); });
  connect(p->Count, &TvlkSpinEdit::valueEntered, this,
          [this, page](int count) { Guarded([&] { CountChanged(page, false, count); }); });
  for (int i = 0; i < 2; ++i) {
    // The freezing page's two groups map to groups 0 and 1 (TfOfX, XOfTf), and the conversion
    // page's to groups 2 and 3, as in the TOneIndepGroup order.
    const auto group = static_cast<TOneIndepGroup>((page == fpFreeze ? 0 : 2) + i);
    TFitDegreeGroup* box = p->Groups[i];
    connect(box->Degree, &TvlkSpinEdit::valueEntered, this, [this, group, box](int degree) {
      if (showing_) return;
      document_->SetGroupDegree(group, degree);
      // The formula is drawn from the degree the document kept, which may differ from the degree
      // that was typed.
      ShowLines(*box->Formula, OneIndepFormulaLines(group, document_->GroupDegree(group)));
    });
  }
  if (p->Units)
    connect(p->Units, &QComboBox::activated, this, [this, page](int index) { document_->SetUnitIndex(page, index); });
  ConnectGrid(page);
}

void TFormQuelvorFit::ConnectGrid(TFitPage page) {
  TvlkItemGrid* grid = Grid(page);
  grid->SetMessageBoxes(*cellBoxes_);
  grid->FloatEditor()->SetMessageBoxes(*cellBoxes_);
  // The editor accepts an empty text so that CellEdited can turn it into a cleared cell.
  grid->FloatEditor()->SetEmptyAllowed(true);  // a cell typed empty is cleared
  grid->OnCanEdit = [this, page](std::int32_t col, std::int32_t row, bool& canEdit) {
    canEdit = CanEditCell(page, col, row);
  };
  // An empty cell opens an empty editor (the grid asks for no value); a
  // cell with a value is stored again only when typed into.
  grid->OnFloatGetValue = [this, page](std::int32_t col, std::int32_t row, long double& value) {
    // Opening an editor resets the typed flag; only OnFloatChange sets it again.
    typedInCell_ = false;
    value = document_->Grid(page).StoredValue(col, row).value_or(0);
  };
  grid->OnFloatChange = [this](std::int32_t, std::int32_t, long double&) { typedInCell_ = true; };
  grid->OnFloatChanged = [this, page](std::int32_t col, std::int32_t row, long double value) {
    CellEdited(page, col, row, value);
  };
  // Called inside the grid's event handlers, which report what they throw.
  grid->OnKeyDown = [this, page, grid](int key, Qt::KeyboardModifiers) {
    // Delete clears the selected cells only when no editor is open; inside an editor it deletes
    // text as usual.
    if (key == Qt::Key_Delete && !grid->OpenEditor()) ClearSelectedCells(page);
  };
  // Ctrl+V puts the clipboard's block into the cells from the current one
  // (the one being edited) on.
  grid->OnPaste = [this, page](std::int32_t col, std::int32_t row) { PasteIntoCells(page, col, row); };
}

void TFormQuelvorFit::ConnectResultPanel(TFitIndex k) {
  TFitResultPanel* panel = ResultPanel(k);
  connect(panel->PlotBtn, &QPushButton::clicked, this, [this, k] { Plot(k); });
  const auto rangeEdited = [this, k, panel] {
    // Both ends are stored together on every keystroke in either field.
    document_->SetPlotRange(k, {static_cast<double>(panel->From->GetValue()), static_cast<double>(panel->To->GetValue())});
  };
  connect(panel->From, &QLineEdit::textEdited, this, rangeEdited);
  connect(panel->To, &QLineEdit::textEdited, this, rangeEdited);
}

// Every input panel takes the height the user gives one of them.
void TFormQuelvorFit::ConnectSplitters() {
  std::vector<QSplitter*> splitters;
  for (int k = fpRho; k <= fpConversion; ++k) splitters.push_back(DataPage(static_cast<TFitPage>(k))->Splitter);
  for (QSplitter* splitter : splitters)
    connect(splitter, &QSplitter::splitterMoved, this, [splitter, splitters] {
      // The other splitters get the moved splitter's first size, and their second size takes the
      // rest of their own total. For example, moving one to 300 turns another split of 200 + 400
      // into 300 + 300; a total below 300 leaves a second size of 0.
      const QList<int> sizes = splitter->sizes();
      for (QSplitter* other : splitters) {
        if (other == splitter) continue;
        const int total = other->sizes().value(0) + other->sizes().value(1);
        other->setSizes({sizes.value(0), std::max(0, total - sizes.value(0))});
      }
    });
}

// ---- widgets by page --------------------------------------------------------

TFitPageBase* TFormQuelvorFit::DataPage(TFitPage page) const {
  // Relies on the page order: fpRho to fpMu, then fpFreeze, then fpConversion.
  if (page <= fpMu) return propertyPages_[page];
  return page == fpFreeze ? static_cast<TFitPageBase*>(freezingPage_) : conversionPage_;
}

TvlkItemGrid* TFormQuelvorFit::Grid(TFitPage page) const { return DataPage(page)->Grid; }

TFitResultPanel* TFormQuelvorFit::ResultPanel(TFitIndex k) const {
  if (k <= fiMu) return propertyPages_[k]->Results;
  // fiTf and fiX are the freezing page's panels 0 and 1; fiMass and fiVol are the conversion
  // page's panels 0 and 1.
  if (k <= fiX) return freezingPage_->Results[k - fiTf];
  return conversionPage_->Results[k - fiMass];
}

// ---- texts ------------------------------------------------------------------

void TFormQuelvorFit::RetranslateUi() {
  // Held so that the combos refilled here do not write into the document.
  Showing showing(*this);
  pcMain_->setTabText(pcMain_->indexOf(tsData_), Tr("Data"));
  pcMain_->setTabText(pcMain_->indexOf(tsReports_), Tr("Detailed fit results"));
  const char* labels[] = {N_("Fluid type:"),      N_("CAS Nr."),           N_("Trade name/Equation source:"),
                          N_("Reference:"),       N_("Chemical formula:"), N_("Temperature unit:"),
                          N_("Concentration unit:")};
  // labels holds one text per header label, in the same order as headerLabels_.
  for (std::size_t i = 0; i < headerLabels_.size(); ++i) headerLabels_[i]->setText(Tr(labels[i]));
  gbFluidType_->setTitle(Tr("Fluid type "));
  rbPure_->setText(Tr("Pure fluid"));
  rbSolution_->setText(Tr("Solution"));
  // SetComboItems keeps the selected unit across a change of language.
  SetComboItems(*cbTempUnit_, {QStringLiteral("°C")});
  SetComboItems(*cbConcUnit_, {Tr("Mass %"), Tr("Vol %")});
  for (TFitPropertyPage* page : propertyPages_) page->BuildTexts();
  freezingPage_->BuildTexts();
  conversionPage_->BuildTexts();
  for (TFitReportPage* page : reportPages_) page->BuildTexts();
  for (int k = 0; k < NumFitFluidFits; ++k) pcReports_->setTabText(k, Tr(FitReports[k].Caption));
  ShowPageCaptions();

  fileMenu_->setTitle(Tr("&File"));
  fitMenu_->setTitle(Tr("F&it"));
  helpMenu_->setTitle(Tr("&Help"));
  toolBar_->setWindowTitle(Tr("Tool bar"));
  struct ActionText {
    const char* name;
    const char* caption;
    const char* hint;
  };
  const ActionText texts[] = {{"FileNewCmd", N_("New Fluid"), N_("New fluid")},
                              {"FileOpenCmd", N_("Open Fluid"), N_("Open fluid")},
                              {"FileSaveCmd", N_("Save Fluid"), N_("Save fluid")},
                              {"FileSaveAsCmd", N_("Save Fluid As"), N_("Save fluid as")},
                              {"FileExitCmd", N_("Exit"), N_("Exit")},
                              {"FitAllCmd", N_("Fit All"), N_("Fit all")},
                              {"HelpCmd", N_("Help"), nullptr},
                              {"AboutCmd", N_("About"), nullptr}};
  for (const ActionText& text : texts) {
    QAction* action = Action(text.name);
    action->setText(Tr(text.caption));
    // The tool tip falls back to the caption; the status tip stays empty when there is no hint.
    action->setToolTip(text.hint ? Tr(text.hint) : Tr(text.caption));
    action->setStatusTip(text.hint ? Tr(text.hint) : QString());
  }
  fluidNames_->BuildTexts();
  ShowCaption();
}

void TFormQuelvorFit::ShowPageCaptions() {
  for (int k = fpRho; k <= fpMu; ++k) pcData_->setTabText(k, Tr(kPropertyPageCaptions[k]));
  pcData_->setTabText(fpFreeze, Tr("Freezing point"));
  // The conversion tab is named after the direction set by the concentration unit.
  pcData_->setTabText(fpConversion, document_->Header().ConcUnit == cuVolume ? Tr("Vol to Mass") : Tr("Mass to Vol"));
}

void TFormQuelvorFit::ShowCaption() {
  setWindowTitle(Tr("Quelvor Fitvane") + " - [" + ToQString(document_->DisplayName()) + "]");
}

// ---- showing the document ---------------------------------------------------

void TFormQuelvorFit::ShowDocument() {
  // Shows the header, the units and the degrees first, then every page's grid and counts, then
  // every fit. ShowMode then hides what a pure fluid does not use, and the captions come last.
  Showing showing(*this);
  ShowHeader();
  ShowUnits();
  ShowDegrees();
  for (int page = 0; page < NumFitPages; ++page) {
    ShowGrid(static_cast<TFitPage>(page));
    ShowCounts(static_cast<TFitPage>(page));
  }
  for (int k = 0; k < NumFitFluidFits; ++k) ShowFit(static_cast<TFitIndex>(k));
  ShowMode();
  ShowPageCaptions();
  ShowCaption();
}

void TFormQuelvorFit::ShowHeader() {
  Showing showing(*this);
  const TFitFluidHeader& header = document_->Header();
  const std::string* texts[] = {&header.FluidName, &header.CASNr, &header.TradeName, &header.Reference,
                                &header.Formula};
  for (std::size_t i = 0; i < edits_.size(); ++i)
    if (edits_[i]->text() != ToQString(*texts[i])) edits_[i]->setText(ToQString(*texts[i]));
  rbPure_->setChecked(header.PureFluid);
  rbSolution_->setChecked(!header.PureFluid);
  // The temperature unit comes from the document, while the concentration unit comes from the
  // header.
  cbTempUnit_->setCurrentIndex(document_->TempUnit());
  cbConcUnit_->setCurrentIndex(header.ConcUnit);
}

void TFormQuelvorFit::ShowUnits() {
  Showing showing(*this);
  const auto names = [](const auto& units) {
    QStringList list;
    // Unit names are read as UTF-8 so that signs such as "°" survive.
    for (const TPageUnit& unit : units) list << QString::fromUtf8(unit.Name);
    return list;
  };
  SetComboItems(*propertyPages_[fpRho]->Units, names(DensityUnits));
  SetComboItems(*propertyPages_[fpCp]->Units, names(SpecificHeatUnits));
  SetComboItems(*propertyPages_[fpCond]->Units, names(ConductivityUnits));
  // Only density, specific heat and conductivity have unit lists; viscosity takes a number below.
  for (int k = fpRho; k <= fpCond; ++k) propertyPages_[k]->Units->setCurrentIndex(document_->UnitIndex(static_cast<TFitPage>(k)));
  TvlkNumInp& viscosity = *propertyPages_[fpMu]->ViscosityUnit;
  viscosity.SetValue(document_->ViscosityUnit());
  viscosity.ShowModelText();
  SetComboItems(*freezingPage_->Units, {QStringLiteral("°C")});
}

void TFormQuelvorFit::ShowDegrees() {
  Showing showing(*this);
  for (int k = fpRho; k <= fpMu; ++k) propertyPages_[k]->Frame->ShowModel(document_->Frame(static_cast<TFitPage>(k)));
  for (int i = 0; i < 4; ++i) {
    const auto group = static_cast<TOneIndepGroup>(i);
    // Groups 0 and 1 are on the freezing page and groups 2 and 3 on the conversion page, so i % 2
    // selects the box within its page.
    TFitDegreeGroup* box = (i < 2 ? freezingPage_ : conversionPage_)->Groups[i % 2];
    box->Degree->SetValue(document_->GroupDegree(group));
    ShowLines(*box->Formula, OneIndepFormulaLines(group, document_->GroupDegree(group)));
  }
}

void TFormQuelvorFit::ShowMode() {
  Showing showing(*this);
  const bool pure = document_->Header().PureFluid;
  // For a pure fluid, concentration has no meaning, so its unit and every concentration count are
  // disabled.
  cbConcUnit_->setEnabled(!pure);
  for (TFitPropertyPage* page : propertyPages_) {
    page->ConcCount->setEnabled(!pure);
    page->Results->ShowRange(pure);
  }
  freezingPage_->Count->setEnabled(!pure);
  // A pure fluid's freezing page keeps only its grid and its disabled count. The groups, buttons
  // and result panels are hidden, and so are the conversion tab and the report tabs fiTf to fiVol.
  for (QWidget* widget : {static_cast<QWidget*>(freezingPage_->Groups[0]), static_cast<QWidget*>(freezingPage_->Groups[1]),
                          static_cast<QWidget*>(freezingPage_->PasteBtn), static_cast<QWidget*>(freezingPage_->FitBtn),
                          static_cast<QWidget*>(freezingPage_->Results[0]),
                          static_cast<QWidget*>(freezingPage_->Results[1])})
    widget->setHidden(pure);
  pcData_->setTabVisible(fpConversion, !pure);
  for (int k = fiTf; k <= fiVol; ++k) pcReports_->setTabVisible(k, !pure);
}

void TFormQuelvorFit::ShowGrid(TFitPage page) {
  Showing showing(*this);
  TvlkItemGrid& grid = *Grid(page);
  const TFitGridData& data = document_->Grid(page);
  // The keys stay with the cell they acted on, a header cell too.
  const TvlkCellCoord keyCell = grid.KeyCell();
  const int cols = data.ColCount(), rows = data.RowCount();
  // Fixed rows and columns drop to zero first, so the counts can shrink below the old fixed counts
  // before the new ones are set.
  grid.SetFixedCols(0);
  grid.SetFixedRows(0);
  grid.SetColCount(cols);
  grid.SetRowCount(rows);
  TColumnKinds kinds;
  for (int c = 0; c < cols; ++c) kinds.SetKind(c, {ceFloat, erAllRows, 0});
  grid.SetColumnKinds(kinds);
  // A fixed header row or column exists only when there is more than one. For example, a grid with
  // one column has no fixed column.
  grid.SetFixedCols(cols > 1 ? 1 : 0);
  grid.SetFixedRows(rows > 1 ? 1 : 0);
  grid.Clear();  // no default values in empty cells
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) ShowCell(page, c, r);
  grid.AutoSizeColumns();
  grid.SetKeyCell(keyCell);
  grid.Grid().viewport()->update();
}

// The name a header cell shows in place of a value.
std::optional<std::string> TFormQuelvorFit::HeaderText(TFitPage page, int col, int row) const {
  // Only the first two cells of row 0 can carry a name. On a solution's property page, column 1 of
  // row 0 has no name, so it shows the stored value there.
  if (row != 0 || col > 1) return std::nullopt;
  const bool pure = document_->Header().PureFluid;
  if (page <= fpMu) {
    if (col == 0) return "T\\X";
    if (pure) return kPropertyNames[page];
  } else if (page == fpFreeze) {
    // For a pure fluid the freezing page has only the "Tf = " cell; for a solution, column 0 is
    // "X" and column 1 is "Tf".
    if (col == 0) return pure ? "Tf = " : "X";
    if (!pure) return "Tf";
  } else {
    const bool volume = document_->Header().ConcUnit == cuVolume;
    // Column 0 names the unit that is set, and column 1 the other. For example, with a volume
    // unit, column 0 shows "Vol%" and column 1 shows "Mass%".
    return (col == 0) == volume ? TranslateText("Vol%") : TranslateText("Mass%");
  }
  return std::nullopt;
}

void TFormQuelvorFit::ShowCell(TFitPage page, int col, int row) {
  TvlkItemGrid& grid = *Grid(page);
  // A cell beyond the grid is ignored, which can happen in a delayed ShowCell after the counts
  // have shrunk.
  if (col >= grid.ColCount() || row >= grid.RowCount()) return;
  // A header name comes before a stored value, and a cell with neither is emptied.
  if (const auto header = HeaderText(page, col, row))
    grid.SetCells(col, row, *header);
  else if (const auto value = document_->Grid(page).StoredValue(col, row))
    grid.SetFloat(col, row, *value);
  else
    grid.ClearCell(col, row);
}

void TFormQuelvorFit::ShowCounts(TFitPage page) {
  Showing showing(*this);
  const TFitGridData& data = document_->Grid(page);
  if (page <= fpMu) {
    // Counts exclude the header column and the header row.
    propertyPages_[page]->ConcCount->SetValue(data.ColCount() - 1);
    propertyPages_[page]->TempCount->SetValue(data.RowCount() - 1);
  } else {
    (page == fpFreeze ? freezingPage_ : conversionPage_)->Count->SetValue(std::max(1, data.RowCount() - 1));
  }
}

void TFormQuelvorFit::ShowFit(TFitIndex k) {
  Showing showing(*this);
  ShowFitTexts(k);
  const TPlotRange& range = document_->PlotRange(k);
  TFitResultPanel& panel = *ResultPanel(k);
  panel.From->SetValue(range.From);
  panel.From->ShowModelText();
  panel.To->SetValue(range.To);
  panel.To->ShowModelText();
}

void TFormQuelvorFit::ShowFitTexts(TFitIndex k) {
  // A non-empty note goes first, followed by a blank line, indented one space in the summary and
  // two in the report.
  std::vector<std::string> summary = document_->Summary(k), report = document_->Report(k);
  const std::string note = document_->OutOfDateNote(k);
  if (!note.empty()) {
    summary.insert(summary.begin(), {" " + note, {}});
    report.insert(report.begin(), {"  " + note, {}});
  }
  // Remembered so that ShowOutOfDateNotes redraws only the texts whose note has changed.
  notedOutOfDate_[k] = note;
  ShowLines(*ResultPanel(k)->Memo, summary);
  ShowLines(*reportPages_[k]->Memo, report);
}

void TFormQuelvorFit::ShowOutOfDateNotes() {
  for (int k = 0; k < NumFitFluidFits; ++k) {
    const auto fit = static_cast<TFitIndex>(k);
    // A note of another text too: the page it names was renamed.
    if (document_->OutOfDateNote(fit) != notedOutOfDate_[k]) ShowFitTexts(fit);
  }
}

// ---- edits ------------------------------------------------------------------

bool TFormQuelvorFit::CanEditCell(TFitPage page, int col, int row) const {
  return document_->IsEditableCell(page, col, row);
}

void TFormQuelvorFit::CellEdited(TFitPage page, int col, int row, long double value) {
  if (showing_) return;
  // The typed flag is taken and cleared at once, so it never carries over to the next edit.
  const bool typed = std::exchange(typedInCell_, false);
  // An emptied editor clears the cell only if the cell held a value. A value is stored only when
  // it was typed. An editor opened and left alone changes nothing.
  if (Grid(page)->FloatEditor()->text().trimmed().isEmpty()) {
    if (document_->Grid(page).HasValue(col, row)) document_->ClearCell(page, col, row);
  } else if (typed) {
    document_->SetCell(page, col, row, static_cast<double>(value));
  }
  // The grid writes its own text for the cell after this: show the
  // document's afterwards (an empty cell stays empty, a header its name).
  QTimer::singleShot(0, this, [this, page, col, row] { Guarded([=, this] { ShowCell(page, col, row); }); });
}

void TFormQuelvorFit::CompletePendingInput() {
  // Only the field with the focus can hold a text not yet entered. A refused
  // text is named and the value of before comes back; the command goes on
  // with that, as with a refused cell text.
  if (auto* spin = qobject_cast<TvlkSpinEdit*>(focusWidget())) spin->CheckInput();
  // Editors are closed on every page, not only on the one in view.
  EndCellEditing();
}

void TFormQuelvorFit::EndCellEditing() {
  for (int page = 0; page < NumFitPages; ++page) Grid(static_cast<TFitPage>(page))->EndEditing();
}

void TFormQuelvorFit::Guarded(const std::function<void()>& work) {
  // Only std::exception is caught; anything else leaves through the caller.
  try {
    work();
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
}

void TFormQuelvorFit::ClearSelectedCells(TFitPage page) {
  const TvlkCellRange range = Grid(page)->KeyRange();
  const TFitGridData& data = document_->Grid(page);
  // The key range is clamped to the document's grid. Only cells that the document lets the user
  // edit, and that hold a value, are cleared.
  for (int c = std::max(0, range.Left); c <= std::min(range.Right, data.ColCount() - 1); ++c)
    for (int r = std::max(0, range.Top); r <= std::min(range.Bottom, data.RowCount() - 1); ++r)
      if (CanEditCell(page, c, r) && data.HasValue(c, r)) document_->ClearCell(page, c, r);
  ShowGrid(page);
}

void TFormQuelvorFit::CountChanged(TFitPage page, bool columns, int count) {
  if (showing_) return;
  // Any open editor's cell is taken first, so it belongs to the grid before the resize.
  EndCellEditing();
  std::string aside;
  try {
    // A length error shows its message and puts the spin boxes back to the document's counts. In
    // both cases the grid is reshown, and any aside comes as information.
    aside = columns ? document_->SetConcentrationCount(page, count) : document_->SetTemperatureCount(page, count);
  } catch (const std::length_error& e) {
    ShowMessage(e.what());
    ShowCounts(page);
  }
  ShowGrid(page);
  ShowMessage(aside, true);
}

void TFormQuelvorFit::SameTAndX() {
  CompletePendingInput();
  const std::string aside = document_->SameTAndX();
  // Reshows the pages from specific heat through freezing, whose grids and counts SameTAndX may
  // have changed.
  for (int page = fpCp; page <= fpFreeze; ++page) {
    ShowGrid(static_cast<TFitPage>(page));
    ShowCounts(static_cast<TFitPage>(page));
  }
  ShowMessage(aside, true);
}

void TFormQuelvorFit::PasteData(TFitPage page) {
  CompletePendingInput();
  TPasteOutcome outcome;
  try {
    // The whole clipboard text is offered for the page. A length error leaves the grid as it was.
    outcome = document_->PasteText(page, ToUtf8(QGuiApplication::clipboard()->text()));
  } catch (const std::length_error& e) {
    ShowMessage(e.what());
    return;  // the grid is as it was
  }
  if (!outcome.Taken) return;  // the user kept the page as it was
  ShowGrid(page);
  ShowCounts(page);
  if (document_->Header().PureFluid) ShowMode();
  // The message comes as information, or as an error when cells were refused.
  ShowMessage(outcome.Message, !outcome.CellsRefused);
}

void TFormQuelvorFit::PasteIntoCells(TFitPage page, int col, int row) {
  EndCellEditing();
  TPasteOutcome outcome;
  try {
    outcome = document_->PasteBlock(page, col, row, ToUtf8(QGuiApplication::clipboard()->text()));
  } catch (const std::length_error& e) {
    ShowMessage(e.what());
    return;
  }
  if (outcome.Taken) {
    // The grid is shown anew: the view and the current cell stay where the
    // block went in.
    TvlkStringGrid& cells = Grid(page)->Grid();
    // The first visible cell is saved before ShowGrid, which resizes the grid, and set back
    // afterwards.
    const TvlkCellCoord top = cells.FirstVisibleCell();
    ShowGrid(page);
    ShowCounts(page);
    cells.SetFirstVisibleCell(top);
  }
  ShowMessage(outcome.Message, !outcome.CellsRefused);
}

void TFormQuelvorFit::ShowMessage(const std::string& text, bool information) {
  // An empty text opens no box, so callers may pass an aside or note that is empty.
  if (text.empty()) return;
  if (information)
    prompts_->ShowInformation(text);
  else
    prompts_->ShowError(text);
}

// ---- fits -------------------------------------------------------------------

// The page shows what the fit left before its message box opens over it.
void TFormQuelvorFit::RunFit(TFitPage page) {
  if (page <= fpMu) {
    const std::string message = document_->FitProperty(page);
    // A property page's value is also its fit index.
    ShowFit(static_cast<TFitIndex>(page));
    ShowMessage(message);
    // What the fit could not take is named, the fit being done.
    if (message.empty()) ShowMessage(document_->LeftOutValuesNote(page), true);
  } else if (page == fpFreeze) {
    const std::string message = document_->FitFreezingCurve();
    ShowFit(fiTf);
    ShowFit(fiX);
    ShowMessage(message);
    if (message.empty()) ShowMessage(document_->LeftOutValuesNote(page), true);
  } else {
    const std::string message = document_->FitConversion();
    ShowFit(fiMass);
    ShowFit(fiVol);
    // Unlike the other pages, the conversion fit's message is shown as information, and the
    // left-out note is shown only when there is no message.
    ShowMessage(message.empty() ? document_->LeftOutValuesNote(page) : message, true);
  }
}

void TFormQuelvorFit::Fit(TFitPage page) {
  CompletePendingInput();  // a cell or a count being typed is fitted too
  RunFit(page);
}

void TFormQuelvorFit::FitAll() {
  CompletePendingInput();
  // The freezing fit runs for a pure fluid too; the conversion fit runs only for a solution. Each
  // fit may open its own boxes, one after another.
  for (int page = fpRho; page <= fpFreeze; ++page) RunFit(static_cast<TFitPage>(page));
  if (!document_->Header().PureFluid) RunFit(fpConversion);
}

void TFormQuelvorFit::Plot(TFitIndex k) {
  const TFitPlotRequest request = document_->PlotRequest(k);
  // A request the document refuses shows its error and plots nothing.
  if (!request.Error.empty()) {
    ShowMessage(request.Error);
    return;
  }
  // A null ShowResults plots nothing.
  if (ShowResults) ShowResults(request);
}

// ---- reports ----------------------------------------------------------------

void TFormQuelvorFit::PrintReport(TFitIndex k) {
  const QString title = Tr(FitReports[k].PrintTitle);
  const QLocale locale;
  const QDateTime now = QDateTime::currentDateTime();
  const QString printed = Tr("Printed: ") + locale.toString(now.date(), QLocale::ShortFormat) + " " +
                          locale.toString(now.time(), QLocale::LongFormat);
  QPlainTextEdit& memo = *reportPages_[k]->Memo;
  try {
    desktop_->Print(this, title, [&](TvlkPageSurface& surface) {
      // Page numbers start at 1 on each print job.
      int page = 1;
      PrintMemo(surface, memo, title + "    " + printed, QString(), true, Tr("Page"), page, QStringLiteral("\\p"),
                "Liberation Mono", 8, 8);
    });
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
}

void TFormQuelvorFit::SaveReport(TFitIndex k) {
  std::optional<TvlkChosenFile> chosen = desktop_->SaveTextFileName(this, QString::fromUtf8(FitReports[k].FileName));
  if (!chosen) return;
  QString text = reportPages_[k]->Memo->toPlainText();
  // A non-empty report is saved with a final newline; an empty one is saved empty.
  if (!text.isEmpty()) text += '\n';
  try {
    // Into the folder the name led to when it was chosen.
    const std::string path = ToUtf8(chosen->name);
    // The write goes to the place taken when the name was chosen. CheckWrittenAt then compares it
    // with what was written.
    WriteFileAtomically(path, ToUtf8(text), true, TFileAccess::Inherit, &chosen->place);
    CheckWrittenAt(path, chosen->place);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

void TFormQuelvorFit::CopyReport(TFitIndex k) { CopyMemoToClipboard(*reportPages_[k]->Memo); }

// ---- documents --------------------------------------------------------------

// Each command that changes the document or its grids first completes the
// input pending: an open cell editor's cell and a count being typed are the
// old document's, and asking to save includes them.
void TFormQuelvorFit::NewFluid() {
  CompletePendingInput();
  // New returns false when the user kept the old document. The focus goes to the fluid name either
  // way.
  if (document_->New()) ShowDocument();
  edits_[0]->setFocus();
}

void TFormQuelvorFit::OpenFluid() {
  CompletePendingInput();
  if (document_->Open()) ShowDocument();
  edits_[0]->setFocus();
}

// Returns whether the document opened the file; the window is reshown only then.
bool TFormQuelvorFit::OpenFile(const std::string& path) {
  CompletePendingInput();
  const bool opened = document_->OpenFile(path);
  if (opened) ShowDocument();
  return opened;
}

void TFormQuelvorFit::SaveFluid() {
  CompletePendingInput();
  // The results are reshown even after a cancelled save, since ShowSaved only redraws.
  document_->Save();
  ShowSaved();
}

void TFormQuelvorFit::SaveFluidAs() {
  CompletePendingInput();
  document_->SaveAs();
  ShowSaved();
}

// A save may have fitted what was not fitted yet.
void TFormQuelvorFit::ShowSaved() {
  for (int k = 0; k < NumFitFluidFits; ++k) ShowFit(static_cast<TFitIndex>(k));
  ShowCaption();
}

void TFormQuelvorFit::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  Guarded([&] {
    CompletePendingInput();
    // The document may ask about saving here. Close runs only after it agrees, and before the
    // event is accepted.
    canClose = document_->CanClose();
  });
  if (canClose) {
    document_->Close();
    event->accept();
  } else {
    event->ignore();
  }
}

// ---- fluid types, help ------------------------------------------------------

void TFormQuelvorFit::ShowResultsDialog(const TFitPlotRequest& request) {
  // Made once on first use, owned by the window and reused for each plot.
  if (resultsDlg_ == nullptr) resultsDlg_ = new TPlotResDlg(this);
  const TFitDocument& doc = *document_;
  // The freezing fit is passed as a second fit only when the request names one.
  resultsDlg_->SetFit(&doc.Fit(request.Fit), request.FreezeFit ? &doc.Fit(*request.FreezeFit) : nullptr,
                      request.XTitle, request.YTitle, request.XFrom, request.XTo);
  resultsDlg_->TradeName = request.TradeName;
  resultsDlg_->Reference = request.Reference;
  RunDialog(*resultsDlg_);
}

void TFormQuelvorFit::ShowAbout() {
  TAboutQuelvorDlg dialog(this);
  RunDialog(dialog);
}

void TFormQuelvorFit::ChooseFluidType() {
  // Fluid types are read once, on the first use of the dialog; later opens reuse the list.
  if (!fluidTypesRead_) {
    // The ones written here and the program's own fluids, each name once,
    // read in the folders held.
    for (const TFluidFolderRead& folder : document_->FluidFoldersToRead())
      for (const TFluidType& type : ReadFluidTypes(folder)) fluidNames_->AddFluid(type.Name, type.CASNr, type.Formula);
    fluidTypesRead_ = true;
  }
  if (!RunDialog(*fluidNames_)) return;
  // Only the name, CAS number and formula are written, into edits 0, 1 and 4. Their textChanged
  // handlers carry the texts into the document, since showing_ is zero here.
  edits_[0]->setText(fluidNames_->GetFluidName());
  edits_[1]->setText(fluidNames_->GetCASNr());
  edits_[4]->setText(fluidNames_->GetFormula());
}

void TFormQuelvorFit::ShowHelp() {
  const QString path = ToQString(document_->Folders().Program) + QString::fromUtf8(FitManualFileName);
  // A missing manual is named with its full path, before the desktop is asked to open it.
  if (!QFileInfo::exists(path)) {
    ShowMessage(ToUtf8(Tr("The manual %1 was not found.").arg(path)));
    return;
  }
  if (!desktop_->OpenDocument(path)) ShowMessage(ToUtf8(Tr("The manual %1 could not be opened.").arg(path)));
}

}  // namespace quelvor
