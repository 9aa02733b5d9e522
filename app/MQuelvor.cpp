/*
 * The main window of a fluid-property program. The constructor reads the per-user data files
 * (fittings, links, units, Notepad preferences), builds two TvlkQuelvor instances over the same
 * fluids folder and a TPropertiesPage model, then builds the widgets, collecting load failures for
 * ShowStartupProblems to report later. Typing in an input goes to page_, whose change listener
 * calls ShowPage to copy captions, values, visibility and enabling back into the widgets;
 * showingPage_ keeps that copy from feeding back as input. Changed settings (units, language,
 * Notepad preferences, links) stay pending until SaveSettings writes them: at once through a
 * message-box notifier, at close, or silently in the destructor when no close event ran.
 */
#include "app/MQuelvor.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>
#include <tuple>
#include <utility>

#include "app/dialogs/DAboutQuelvor.h"
#include "app/dialogs/DConcFromRho.h"
#include "app/dialogs/DLanguage.h"
#include "app/dialogs/DPipes.h"
#include "app/dialogs/DPreferences.h"
#include "app/dialogs/DUnitSystem.h"
#include "app/engine/UDesktopLauncher.h"
#include "app/engine/UFluidLists.h"
#include "app/engine/ULanguageSetting.h"
#include "app/pages/UInformationPage.h"
#include "app/pages/UPressureDropPage.h"
#include "app/widgets/UFluidTree.h"
#include "app/widgets/USaveNotifier.h"
#include "app/UDocumentCommands.h"
#include "app/UPropertyViews.h"
#include "controls/vlkRadioFocus.h"
#include "controls/CvlkNumInp.h"
#include "controls/UvlkLanguageCodes.h"
#include "controls/vlkFilePrint.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtLayout.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkFileUtil.h"
#include "core/vlkSHFolder.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// The window's client area as designed, and the least it is allowed.
constexpr QSize kClientSize(912, 660);
// Passed to SetCentralPages as the window's lower bound; kClientSize only sets the starting size
// in the constructor, where the menu bar's height is added to it.
constexpr QSize kMinimumClientSize(870, 610);
// The entry a list item or tree node stands for; category nodes carry none.
constexpr int kEntryRole = Qt::UserRole;

// Object names for the valid-range rows in index order: MakeLabelPairBox gives row i these names,
// and ShowPage fills row i from page.Valid(TValidRow(i)).
constexpr std::array<const char*, ValidRowCount> kValidValueNames = {"LXMin", "LXMax", "LTMin", "LTMax", "LTFreeze"};
constexpr std::array<const char*, ValidRowCount> kValidCaptionNames = {"LCXMin", "LCXMax", "LCTMin", "LCTMax",
                                                                        "LCTFreeze"};
// Object names for the result rows, indexed like kValidValueNames: ShowPage fills row i from
// page.Result(TResultRow(i)).
constexpr std::array<const char*, ResultRowCount> kResultValueNames = {
    "EditRho", "EditCp", "EditCond", "EditMu", "EditNu", "EditX0", "EditTGlide", "EditXcf"};
constexpr std::array<const char*, ResultRowCount> kResultCaptionNames = {
    "LblRho", "LblCp", "LblCond", "LblMu", "LblNu", "LblX0", "LblTGlide", "LblXcf"};
// Parallel to kEdits: edits_[i] gets name kEditNames[i] and shows page_->Edit(kEdits[i]).
// BuildInputBox places these by index, so index 0 is temperature, 1 concentration and 2 freezing
// point.
constexpr std::array<const char*, 3> kEditNames = {"EditT", "EditConc", "EditTFreeze"};
constexpr std::array<TPropEdit, 3> kEdits = {TPropEdit::Temperature, TPropEdit::Concentration,
                                             TPropEdit::FreezingPoint};

// A label that shows a computed value: framed like a read-only field.
QLabel* MakeValueLabel(const char* name) {
  // "-" stands in the field until ShowPage sets the page's value.
  auto* label = new QLabel("-");
  label->setObjectName(name);
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setAutoFillBackground(true);
  label->setBackgroundRole(QPalette::Base);
  // Wide enough for a five-digit, five-decimal number; the extra 12 pixels leave room for the
  // frame and margins.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance("00000.00000") + 12);
  // Selectable so a value can be copied, though it cannot be edited.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Starts without text: ShowPage or RetranslateUi supply the caption.
QLabel* MakeCaption(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  return label;
}

// A box of caption and value rows.
template <std::size_t N>
QGroupBox* MakeLabelPairBox(const char* name, const std::array<const char*, N>& captionNames,
                            const std::array<const char*, N>& valueNames, std::array<QLabel*, N>& captions,
                            std::array<QLabel*, N>& values) {
  // Each call creates a new box and fills both out-arrays, so the caller owns the labels only
  // through the box's widget tree.
  auto* box = new QGroupBox;
  box->setObjectName(name);
  auto* grid = new QGridLayout(box);
  for (std::size_t i = 0; i < N; ++i) {
    captions[i] = MakeCaption(captionNames[i]);
    values[i] = MakeValueLabel(valueNames[i]);
    // Caption in column 0 and value in column 1, one row per index.
    grid->addWidget(captions[i], static_cast<int>(i), 0);
    grid->addWidget(values[i], static_cast<int>(i), 1);
  }
  // The empty column 2 takes all extra width, so the pairs stay packed to the left instead of
  // spreading out.
  grid->setColumnStretch(2, 1);
  return box;
}

// Used for every widget ShowPage shows or hides, including during construction, when the window is
// not yet visible.
void SetShown(QWidget* widget, bool shown) {
  // Hidden only while the window is built: setVisible(true) before the
  // window shows would open the widget as a window of its own.
  widget->setHidden(!shown);
}

// "Data files (*.dat)|*.dat" -> "Data files (*.dat)": the description part of
// each description|pattern pair, as the file dialog takes it.
QString DialogFilter(const QString& pairs) {
  // Example: "A (*.a)|*.a|B (*.b)|*.b" splits into 4 parts; the loop takes parts 0 and 2 and gives
  // "A (*.a);;B (*.b)". A trailing unpaired part is dropped.
  const QStringList parts = pairs.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  // Text with no '|' gives one part, the loop adds nothing, and the input comes back unchanged.
  return filters.isEmpty() ? pairs : filters.join(";;");
}

// No style has a printer among its standard icons: without an icon theme the
// Print button draws its own, in the window's colours, beside the others.
QIcon PrinterGlyph(const QPalette& palette) {
  QIcon icon;
  // One pixmap per size, so QIcon picks a sharp one for menus, buttons and larger toolbars.
  for (const int size : {16, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is designed on a 16-unit grid; u scales it, e.g. at 32 pixels u is 2 and the
    // printer body spans 26 by 12 pixels from (3, 12).
    const qreal u = size / 16.0;
    // At 16 pixels u * 0.75 is 0.75, so the pen is raised to 1 pixel to stay visible.
    painter.setPen(QPen(palette.color(QPalette::WindowText), std::max<qreal>(1.0, u * 0.75)));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));  // paper going in
    painter.setBrush(palette.color(QPalette::Mid));
    // The printer's body, in the palette's mid tone between the paper's base colour and the
    // outline.
    painter.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));  // the printed sheet
    // A single line on the sheet reads as printed text.
    painter.drawLine(QPointF(5.5 * u, 12.5 * u), QPointF(10.5 * u, 12.5 * u));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// One message for the values of a file that cannot be used, headed by its
// name; nothing when there are none.
std::optional<std::string> FileProblems(const std::string& path, std::vector<std::string> problems) {
  // No problems means no message, so NoteStartupProblem adds nothing.
  if (problems.empty()) return std::nullopt;
  // The heading goes first, so ShortenedProblemList receives it as the first line along with the
  // problems.
  problems.insert(problems.begin(), TranslateTextWith(N_("\"%1\" holds values that cannot be used:"), path));
  std::string text;
  // Lines are joined with "\n"; the first line gets no leading newline because text is still empty
  // then.
  for (const std::string& line : ShortenedProblemList(std::move(problems))) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

// ---- Creation ---------------------------------------------------------------

TFormQuelvor::TFormQuelvor(const TQuelvorFolders& folders, QWidget* parent)
    : QMainWindow(parent),
      folders_(folders),
      dataFiles_(PerUserDataFiles(folders.User)),
      fluidLinksFile_(dataFiles_.FluidLinks),
      ownDesktop_(std::make_unique<TQuelvorDesktop>()),
      desktop_(ownDesktop_.get()),
      boxes_(&PlatformMessageBoxes()),
      ownLauncher_(std::make_unique<TSpawnLauncher>()),
      launcher_(ownLauncher_.get()) {
  // Named so child lookups and settings by object name find this window.
  setObjectName("FormQuelvor");
  // Nothing is written in a per-user folder that cannot be written.
  if (!folders_.UserReadOnly) {
    RemoveAbandonedSaves(dataFiles_);
    CopyMissingDataFiles(folders_.Program, dataFiles_);
  }
  // LoadFittings runs even for an unusable per-user folder, where it uses StandardPipeLine; a
  // nullopt result adds nothing.
  NoteStartupProblem(LoadFittings());
  // A per-user folder that cannot be used is not read: the notice says why,
  // once, in place of a message about each of its files.
  if (!folders_.UserUnusable) {
    // A load that fails leaves its message as a startup problem; the left-out notice is kept apart
    // so ShowStartupProblems does not add the defaults sentence for it.
    NoteStartupProblem(fluidLinksFile_.Load(fluidLinks_));
    if (std::string leftOut = fluidLinksFile_.TakeLeftOutNotice(); !leftOut.empty())
      NoteStartupNotice(std::move(leftOut));
  }

  // Both catalogues read the same fluids folder: propFluids_ drives the properties page, and
  // compFluids_ gets its units from ApplyUnits.
  const std::string fluidsFolder = ProgramFluidsFolder(folders_);
  propFluids_ = std::make_unique<TvlkQuelvor>(fluidsFolder, 0);
  compFluids_ = std::make_unique<TvlkQuelvor>(fluidsFolder, 0);
  // Created before any widget, since BuildInputBox builds the edits on the page's models.
  page_ = std::make_unique<TPropertiesPage>(*propFluids_, units_, notepadPreferences_);

  pcMain_ = new QTabWidget;
  pcMain_->setObjectName("PCMain");
  // With one tab the tab bar is hidden; it appears only when a second tab is added.
  pcMain_->setTabBarAutoHide(true);
  tsMainProperties_ = new QWidget;
  splitter_ = new QSplitter(Qt::Horizontal);
  QSplitter* splitter = splitter_;
  // Left side of the splitter: the fluid chooser; right side: the properties tabs.
  splitter->addWidget(BuildFluidChooser());
  pcProperties_ = new QTabWidget;
  pcProperties_->setObjectName("PCProperties");
  pcProperties_->setTabBarAutoHide(true);
  tsProperties_ = BuildPropertiesTab();
  // Tab text is set later by RetranslateUi, which finds the tab through tsProperties_.
  pcProperties_->addTab(tsProperties_, QString());
  information_ = new TInformationPage(fluidLinks_, fluidLinksFile_, folders_.User);
  // The information page gets both folder states, so it can refuse link edits it could not save.
  information_->SetLinksReadOnly(folders_.UserReadOnly, folders_.UserUnusable);
  pcProperties_->addTab(information_, QString());
  splitter->addWidget(pcProperties_);
  // Extra width goes to the properties side, and neither side can be dragged to nothing.
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  auto* mainLayout = new QHBoxLayout(tsMainProperties_);
  mainLayout->setContentsMargins(4, 4, 4, 4);
  mainLayout->addWidget(splitter);
  pcMain_->addTab(tsMainProperties_, QString());
  SetCentralPages(*this, pcMain_, kMinimumClientSize);
  // BuildMenus must come first: BuildOptionsMenus inserts Print before exitAction_ into fileMenu_.
  // ConnectInputs needs every widget built above.
  BuildMenus();
  BuildOptionsMenus();
  ConnectInputs();

  // The lists are filled before the initial fluid is chosen, so SelectPropFluidInLists can find
  // it; both catalogues start on the same index.
  FillFluidLists();
  const int initial = InitialFluidIndex(propFluids_->Registry());
  propFluids_->SetFluidIndex(initial);
  compFluids_->SetFluidIndex(initial);
  try {
    // Unit values that cannot be used are gathered into one message headed by the settings file's
    // name; a file that cannot be read at all gives its error text instead.
    if (!folders_.UserUnusable)
      NoteStartupProblem(FileProblems(dataFiles_.Settings, LoadUnitsFromIni(dataFiles_.Settings, units_)));
  } catch (const EvlkFileError& error) {
    NoteStartupProblem(error.what());
  }
  // From here on, every change to the page model is shown in the widgets.
  page_->SetChangeListener([this] { ShowPage(); });
  pressureDropPage_ = new TPressureDropPage(*this);
  // Placed at index 1, between the Properties tab and the Information tab.
  pcProperties_->insertTab(1, pressureDropPage_, QString());
  // Made before BuildToolBar, which looks up the file commands by object name and skips any it
  // does not find.
  documents_ = new TDocumentCommands(*this);
  BuildToolBar();
  propertyViews_ = new TPropertyViews(*this);
  // RetranslateUi ends with ShowPage, so the fields show the page's texts before the units are
  // applied.
  RetranslateUi();
  ApplyUnits();
  SelectPropFluidInLists();
  // The Information tab shows the fluid the window starts with.
  ShowChooserLinks();
  try {
    // Loaded after the page exists; on a failed read the defaults stay in notepadPreferences_.
    if (!folders_.UserUnusable) notepadPreferences_ = LoadNotepadPreferences(dataFiles_.Settings);
  } catch (const EvlkFileError& error) {
    NoteStartupProblem(error.what());
  }
  // Saved and current copies start equal, so PendingSettings sees no change to the Notepad
  // preferences until the user makes one.
  savedNotepadPreferences_ = notepadPreferences_;

  // The designed client size plus the menu bar's height, but never less than the layout's minimum.
  resize(QSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height())
             .expandedTo(minimumSizeHint()));
  // Runs after the resize, so the chooser's width is fitted to the final window.
  FitChooser();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centres the window on the primary screen's usable area; with no screen it stays where Qt put
    // it.
    move(screen->availableGeometry().center() - rect().center());
  }
  KeepFocusedNumberOnTabChange(*this);
  TabIntoCheckedRadio(*this);
  // What the window starts with is no change the user made.
  documents_->MarkUnchanged();
}

void TFormQuelvor::closeEvent(QCloseEvent* event) {
  // The document commands can refuse, e.g. when the user cancels closing; the window then stays
  // open and nothing is saved.
  if (!documents_->CanClose()) {
    event->ignore();
    return;
  }
  // What could not be written is said before the window goes, and the user
  // may try again; the old files stay whole.
  TBoxSaveNotifier notifier(*boxes_, this, TSaveMoment::AtExit);
  SaveSettings(PendingSettings(), TSaveMoment::AtExit, notifier);
  // Taken after the save, so a notice produced while writing the links is shown as well.
  if (const std::string leftOut = fluidLinksFile_.TakeLeftOutNotice(); !leftOut.empty())
    boxes_->Error(this, ToQString(leftOut));
  // Tells the destructor this attempt has been made, so it does not repeat it silently.
  exitSaveDone_ = true;
  event->accept();
}

void TFormQuelvor::NoteStartupProblem(const std::optional<std::string>& problem) {
  // Duplicates are dropped by exact text, so a file that fails twice for the same reason is
  // reported once; nullopt adds nothing.
  if (problem && std::find(startupProblems_.begin(), startupProblems_.end(), *problem) == startupProblems_.end())
    startupProblems_.push_back(*problem);
}

// Notices are kept in order and not deduplicated.
void TFormQuelvor::NoteStartupNotice(std::string notice) { startupNotices_.push_back(std::move(notice)); }

void TFormQuelvor::ShowStartupProblems() {
  // The per-user folder notice gets its own box, shown first, even when nothing else went wrong.
  if (const std::string notice = UserFolderNotice(folders_); !notice.empty()) boxes_->Error(this, ToQString(notice));
  if (startupProblems_.empty() && startupNotices_.empty()) return;
  QStringList lines;
  for (const std::string& problem : startupProblems_) lines << ToQString(problem);
  // Said of what could not be read only: a notice's own last line ends it.
  if (!startupProblems_.empty()) lines << Tr("The program starts with its defaults in place of what could not be read.");
  for (const std::string& notice : startupNotices_) lines << ToQString(notice);
  // E.g. two problems and one notice give four lines: both problems, the defaults sentence, then
  // the notice.
  boxes_->Error(this, lines.join(QStringLiteral("\n\r")));
}

std::vector<std::string> TFormQuelvor::SaveSettings(std::vector<TSettingsChange> changes, TSaveMoment moment,
                                                   TSaveNotifier& notifier) {
  // A read-only per-user folder or nothing pending writes nothing and returns an empty list.
  if (folders_.UserReadOnly || changes.empty()) return {};
  return TSettingsSaver(notifier).Save(std::move(changes), moment);
}

// For saves while the window runs: failures are reported through the window's message boxes.
std::vector<std::string> TFormQuelvor::SaveSettings(std::vector<TSettingsChange> changes) {
  TBoxSaveNotifier notifier(*boxes_, this);
  return SaveSettings(std::move(changes), TSaveMoment::WhileRunning, notifier);
}

TSettingsChange TFormQuelvor::NotepadPreferencesChange() {
  return {TranslateText(N_("The Notepad preferences were not saved.")), [this] {
            // The saved copy is updated only after the write returns; if the write throws, the
            // copies still differ and PendingSettings offers the change again at exit.
            SaveNotepadPreferenceChanges(dataFiles_.Settings, savedNotepadPreferences_, notepadPreferences_);
            savedNotepadPreferences_ = notepadPreferences_;
          }};
}

TSettingsChange TFormQuelvor::UnitsChange() {
  // Only the units that differ are written: another running program's stay.
  return {TranslateText(N_("The units were not saved.")), [this] {
            // Needs unsavedUnits_ to hold a value; PendingSettings and OptionsUnitsCmdExecute
            // queue this change only when it does. It is reset only after a successful write.
            SaveUnitChanges(dataFiles_.Settings, unsavedUnits_->Before, unsavedUnits_->After);
            unsavedUnits_.reset();
          }};
}

TSettingsChange TFormQuelvor::LanguageChange() {
  return {TranslateText(N_("The language was not saved.")), [this] {
            // Needs unsavedLanguage_ set, as with UnitsChange; a write that throws keeps it for
            // the exit save.
            WriteLanguageID(dataFiles_.Settings, *unsavedLanguage_);
            unsavedLanguage_.reset();
          }};
}

std::vector<TSettingsChange> TFormQuelvor::PendingSettings() {
  // Queued in a fixed order: Notepad preferences, units, language, links; only those that differ
  // from what was saved are included.
  std::vector<TSettingsChange> pending;
  if (notepadPreferences_ != savedNotepadPreferences_) pending.push_back(NotepadPreferencesChange());
  if (unsavedUnits_) pending.push_back(UnitsChange());
  if (unsavedLanguage_) pending.push_back(LanguageChange());
  if (fluidLinksFile_.Changed(fluidLinks_))
    pending.push_back({TranslateText(N_("The links were not saved.")), [this] { fluidLinksFile_.Save(fluidLinks_); }});
  return pending;
}

TFormQuelvor::~TFormQuelvor() {
  // The page's edits go before the page whose models they show.
  page_->SetChangeListener({});
  delete takeCentralWidget();
  // Closed without its close event: saved without a word (a file that
  // cannot be written keeps its old content). After the close event, which
  // made the attempt and said what failed, nothing is tried again.
  if (!exitSaveDone_) {
    // Refuses every retry, so a failing write at destruction cannot stop the program with a
    // question.
    struct Silent : TSaveNotifier {
      bool OfferRetry(const std::string&) override { return false; }
    } silent;
    SaveSettings(PendingSettings(), TSaveMoment::AtExit, silent);
  }
}

std::optional<std::string> TFormQuelvor::LoadFittings() {
  // Both lines start empty, so a partial load never leaves fittings from an earlier load.
  propPipeLine_ = TvlkPipeLine();
  compPipeLine_ = TvlkPipeLine();
  std::vector<std::string> problems;
  std::optional<std::string> failure;
  if (folders_.UserUnusable) {
    propPipeLine_ = compPipeLine_ = StandardPipeLine();
  } else {
    try {
      const TvlkSafeIniFile fittings(dataFiles_.Fittings);
      // Only the first load's problem list is kept: both lines read the same file and section.
      problems = propPipeLine_.LoadFromIni(fittings, std::string(FittingsSection));
      compPipeLine_.LoadFromIni(fittings, std::string(FittingsSection));
    } catch (const EvlkFileError& error) {
      // The defaults, as a readable file without fittings gives them.
      propPipeLine_ = compPipeLine_ = StandardPipeLine();
      failure = error.what();
    }
  }
  // A copy of the loaded line, kept alongside the two working lines; ApplyUnits gives it the
  // starting units with them.
  startPipeLine_ = propPipeLine_;
  // A file that could not be read takes precedence over values that could not be used.
  if (failure) return failure;
  return FileProblems(dataFiles_.Fittings, std::move(problems));
}

void TFormQuelvor::SetMessageBoxes(TvlkMessageBoxes& boxes) {
  // Stored as a pointer: the given boxes must outlive the window.
  boxes_ = &boxes;
  // Every page's fields, which name a text that is no number.
  for (TvlkNumInp* edit : findChildren<TvlkNumInp*>()) edit->SetMessageBoxes(boxes);
  information_->SetMessageBoxes(boxes);
}

void TFormQuelvor::SetLauncher(TProgramLauncher& launcher) {
  // Stored as a pointer, like the message boxes, and passed on to the information page.
  launcher_ = &launcher;
  information_->SetLauncher(launcher);
}

QWidget* TFormQuelvor::BuildFluidChooser() {
  pcQuelvor_ = new QTabWidget;
  pcQuelvor_->setObjectName("PCQuelvor");
  tvCategory_ = new QTreeWidget;
  tvCategory_->setObjectName("TVCategory");
  tvCategory_->setHeaderHidden(true);
  tvCategory_->setColumnCount(1);
  lbNames_ = new QListWidget;
  lbNames_->setObjectName("LBNames");
  // Tab 0 is the category tree and tab 1 the flat list of names; RetranslateUi names the tabs by
  // these indices.
  pcQuelvor_->addTab(tvCategory_, QString());
  pcQuelvor_->addTab(lbNames_, QString());
  return pcQuelvor_;
}

QGroupBox* TFormQuelvor::BuildInputBox() {
  gbInput_ = new QGroupBox;
  gbInput_->setObjectName("GBInput");
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    // Each edit works on the page's model for its input, so the page sees what is typed and
    // ShowPage can push text back.
    edits_[i] = new TvlkNumInp(page_->Edit(kEdits[i]).Model);
    edits_[i]->setObjectName(kEditNames[i]);
    // A number is never cut off, however narrow the window gets.
    edits_[i]->setMinimumWidth(edits_[i]->sizeHint().width());
  }
  lblT_ = MakeCaption("LblT");
  rbConc_ = new QRadioButton;
  rbConc_->setObjectName("RBConc");
  // The concentration input is chosen at first; ShowPage later checks whichever radio the page
  // says.
  rbConc_->setChecked(true);
  rbTFreeze_ = new QRadioButton;
  rbTFreeze_->setObjectName("RBTFreeze");
  cbConcUnit_ = new QComboBox;
  cbConcUnit_->setObjectName("CBConcUnit");
  cbConcUnit_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* grid = new QGridLayout(gbInput_);
  grid->addWidget(lblT_, 0, 0);
  grid->addWidget(edits_[0], 0, 1);
  // Row 1 holds the concentration radio, its edit, the unit list and the density button.
  grid->addWidget(rbConc_, 1, 0);
  grid->addWidget(edits_[1], 1, 1);
  grid->addWidget(cbConcUnit_, 1, 2);
  // The button shows only the Greek letter rho; its tool tip comes from RetranslateCommands.
  rhoBtn_ = new QPushButton(QString(QChar(0x03C1)));
  rhoBtn_->setObjectName("RhoBtn");
  // Fixed to the width of two wide letters plus padding, so it never grows with the row.
  rhoBtn_->setFixedWidth(rhoBtn_->fontMetrics().horizontalAdvance("MM") + 12);
  grid->addWidget(rhoBtn_, 1, 3);
  // The long freezing-point caption over its edit: the box stays narrow.
  grid->addWidget(rbTFreeze_, 2, 0, 1, 3);
  grid->addWidget(edits_[2], 3, 1);
  // The empty column 4 takes extra width, keeping the inputs packed to the left.
  grid->setColumnStretch(4, 1);
  return gbInput_;
}

QGroupBox* TFormQuelvor::BuildValidAreaBox() {
  // The valid-range box: caption/value rows named by the kValid arrays, filled later by ShowPage.
  gbValid_ = MakeLabelPairBox("GBValid", kValidCaptionNames, kValidValueNames, validCaptions_, validValues_);
  return gbValid_;
}

QGroupBox* TFormQuelvor::BuildResultBox() {
  gbCalculated_ =
      MakeLabelPairBox("GBCalculated", kResultCaptionNames, kResultValueNames, resultCaptions_, resultValues_);
  return gbCalculated_;
}

QWidget* TFormQuelvor::BuildNotepad() {
  gbNotepad_ = new QGroupBox;
  gbNotepad_->setObjectName("PanelNotepad");
  notePad_ = new QPlainTextEdit;
  notePad_->setObjectName("NotePad");
  // No wrapping, so the columns of the notes stay aligned in the monospace font.
  notePad_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on, as in every other field, rather than typing into a note.
  notePad_->setTabChangesFocus(true);
  // The TypeWriter hint and fixed pitch pick another monospace font where this one is not
  // installed.
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  notePad_->setFont(mono);
  // A note's captions stay readable beside the inputs at any font size.
  notePad_->setMinimumWidth(QFontMetrics(notePad_->font()).horizontalAdvance(QString(36, QLatin1Char('x'))));
  clearBtn_ = new QPushButton;
  clearBtn_->setObjectName("ClearBtn");
  printNotepadBtn_ = new QPushButton;
  printNotepadBtn_->setObjectName("PrintBtn");
  copyBtn_ = new QPushButton;
  copyBtn_->setObjectName("CopyBtn");
  saveBtn_ = new QPushButton;
  saveBtn_->setObjectName("SaveNotePadBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clearBtn_);
  buttons->addWidget(printNotepadBtn_);
  buttons->addWidget(copyBtn_);
  buttons->addWidget(saveBtn_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(gbNotepad_);
  // The Notepad takes all extra height; the buttons keep one row beneath it.
  layout->addWidget(notePad_, 1);
  layout->addLayout(buttons);
  return gbNotepad_;
}

QWidget* TFormQuelvor::BuildPropertiesTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TSProperties");
  addNoteBtn_ = new QPushButton;
  addNoteBtn_->setObjectName("AddNoteBtn");
  auto* left = new QVBoxLayout;
  // Kept so HostInputAndNotepad can put the input box back here at index 0, where it started.
  propInputHost_ = left;
  left->addWidget(BuildInputBox());
  left->addWidget(BuildValidAreaBox());
  left->addWidget(BuildResultBox());
  // Under the results, towards the Notepad it writes to.
  left->addWidget(addNoteBtn_, 0, Qt::AlignRight);
  left->addStretch(1);
  auto* layout = new QHBoxLayout(tab);
  layout->addLayout(left);
  layout->addWidget(BuildNotepad(), 1);
  // Kept so HostInputAndNotepad can return the Notepad here with the same stretch.
  propNotepadHost_ = layout;
  return tab;
}

void TFormQuelvor::BuildMenus() {
  fileMenu_ = menuBar()->addMenu(QString());
  exitAction_ = fileMenu_->addAction(QString());
  exitAction_->setObjectName("FileExitCmd");
  // QWidget::close goes through closeEvent, so the menu's Exit asks and saves like closing the
  // window.
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
}

// The file commands of the menu, each with its icon (the desktop's, else the
// style's or our own) and its text, and its hint as the tool tip.
void TFormQuelvor::BuildToolBar() {
  QToolBar* bar = addToolBar(QString());
  bar->setObjectName("ToolBar1");
  // Fixed in place, and its view action disabled so the context menu cannot hide it.
  bar->setMovable(false);
  bar->toggleViewAction()->setEnabled(false);
  // Every button alike: its icon where there is one, and its text.
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const struct {
    const char* action;
    const char* theme;
    QStyle::StandardPixmap fallback;
    bool separatorAfter;
  } buttons[] = {{"FileNewCmd", "document-new", QStyle::SP_FileIcon, false},
                 {"FileOpenCmd", "document-open", QStyle::SP_DialogOpenButton, true},
                 {"FileSaveCmd", "document-save", QStyle::SP_DialogSaveButton, false},
                 {"FileSaveAsCmd", "document-save-as", QStyle::SP_DialogSaveButton, true},
                 {"FilePrintCmd", "document-print", QStyle::SP_CustomBase, true},
                 {"FileExitCmd", "application-exit", QStyle::SP_DialogCloseButton, false}};
  for (const auto& button : buttons) {
    auto* action = findChild<QAction*>(button.action);
    if (action == nullptr) continue;
    // SP_CustomBase marks the one entry without a style icon: the Print command, which gets the
    // drawn printer.
    const QIcon fallback = button.fallback == QStyle::SP_CustomBase ? PrinterGlyph(palette())
                                                                    : style()->standardIcon(button.fallback);
    // The desktop theme's icon is used when there is one; otherwise the fallback chosen above.
    action->setIcon(QIcon::fromTheme(button.theme, fallback));
    // The menu shows the texts alone, as before.
    action->setIconVisibleInMenu(false);
    bar->addAction(action);
    if (button.separatorAfter) bar->addSeparator();
  }
}

void TFormQuelvor::ConnectInputs() {
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    const TPropEdit edit = kEdits[i];
    // textEdited fires only for what the user types, not when ShowPage sets text, so pushing model
    // text back does not echo into the page.
    connect(edits_[i], &QLineEdit::textEdited, this,
            [this, edit](const QString& text) { page_->TypeText(edit, ToUtf8(text)); });
  }
  // The two radios are exclusive in the input box, so checking the freezing-point radio also fires
  // this with false; no separate connection is needed for it.
  connect(rbConc_, &QRadioButton::toggled, this, [this](bool checked) {
    // ShowPage checks radios itself; showingPage_ stops those programmatic toggles from reaching
    // the page.
    if (!showingPage_) page_->SelectConcInput(checked);
  });
  // activated fires only for user choices, so RetranslateUi's refill and ShowPage's
  // setCurrentIndex do not call SelectConcUnit.
  connect(cbConcUnit_, &QComboBox::activated, this, &TFormQuelvor::SelectConcUnit);
  connect(tvCategory_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { FluidNodeChosen(item); });
  connect(lbNames_, &QListWidget::currentRowChanged, this, [this](int row) { FluidNameChosen(row); });
  // Switching between the tree and the list re-selects the current fluid there and shows the links
  // of the page now in front.
  connect(pcQuelvor_, &QTabWidget::currentChanged, this, [this] {
    SelectPropFluidInLists();
    ShowChooserLinks();
  });
  connect(addNoteBtn_, &QPushButton::clicked, this, &TFormQuelvor::AddNote);
  connect(clearBtn_, &QPushButton::clicked, this, &TFormQuelvor::ClearNotePad);
  connect(copyBtn_, &QPushButton::clicked, this, &TFormQuelvor::CopyNotePad);
  connect(saveBtn_, &QPushButton::clicked, this, &TFormQuelvor::SaveNotePad);
  connect(printNotepadBtn_, &QPushButton::clicked, this, &TFormQuelvor::PrintNotepadOnly);
  connect(rhoBtn_, &QPushButton::clicked, this, &TFormQuelvor::RhoBtnClick);
}

// ---- Texts ------------------------------------------------------------------

void TFormQuelvor::RetranslateUi() {
  setWindowTitle(Tr("Quelvor Properties"));
  pcMain_->setTabText(pcMain_->indexOf(tsMainProperties_), Tr("Properties"));
  pcProperties_->setTabText(pcProperties_->indexOf(tsProperties_), Tr("Properties"));
  if (pressureDropPage_ != nullptr) {
    // The doubled ampersand shows one "&" instead of marking a shortcut letter.
    pcProperties_->setTabText(pcProperties_->indexOf(pressureDropPage_), Tr("Calculate dP && Q"));
    pressureDropPage_->RetranslateUi();
  }
  // First called from the constructor after documents_ is made; the test covers any call without
  // it.
  if (documents_ != nullptr) documents_->RetranslateUi();
  pcQuelvor_->setTabText(0, Tr("Type"));
  pcQuelvor_->setTabText(1, Tr("Trade/equation-name"));
  gbInput_->setTitle(Tr("Input data"));
  gbValid_->setTitle(Tr("Valid area for selected fluid:"));
  gbCalculated_->setTitle(Tr("Calculated properties"));
  gbNotepad_->setTitle(Tr("Notepad"));
  {
    // Refilled rather than renamed: the list's width follows its texts.
    const QSignalBlocker blocker(cbConcUnit_);
    // clear() drops the current index to -1, so it is saved first and restored after the refill.
    const int index = cbConcUnit_->currentIndex();
    cbConcUnit_->clear();
    cbConcUnit_->addItems({Tr("Mass %"), Tr("Vol %")});
    cbConcUnit_->setCurrentIndex(index);
    // Never squeezed below its longest text.
    cbConcUnit_->setMinimumWidth(cbConcUnit_->sizeHint().width());
  }
  addNoteBtn_->setText(Tr("Add ->"));
  clearBtn_->setText(Tr("Clear"));
  copyBtn_->setText(Tr("Copy"));
  saveBtn_->setText(Tr("Save"));
  fileMenu_->setTitle(Tr("&File"));
  exitAction_->setText(Tr("Exit"));
  exitAction_->setToolTip(Tr("Exit"));
  exitAction_->setStatusTip(Tr("Exit"));
  // Texts of the actions and buttons made in BuildOptionsMenus.
  RetranslateCommands();
  // The Notepad's buttons as narrow as their texts allow, so that the
  // Notepad never widens the window.
  for (QPushButton* button : {clearBtn_, printNotepadBtn_, copyBtn_, saveBtn_})
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
  page_->RetranslateCaptions();
  if (propertyViews_ != nullptr) propertyViews_->Retranslate();
  // Shows the page again so its captions appear in the new language.
  ShowPage();
}

// ---- Fluid lists ------------------------------------------------------------

void TFormQuelvor::FillFluidLists() {
  // Blocked so refilling does not report a current-item change and choose another fluid.
  const QSignalBlocker treeBlocker(tvCategory_);
  const QSignalBlocker listBlocker(lbNames_);
  FillFluidTree(*tvCategory_, propFluids_->Registry(), kEntryRole);
  lbNames_->clear();
  for (const TFluidListItem& fluid : SortedTradeNames(propFluids_->Registry())) {
    auto* item = new QListWidgetItem(ToQString(fluid.Text), lbNames_);
    // Each name carries its catalogue index, as FluidNameChosen expects.
    item->setData(kEntryRole, fluid.Info->Index);
  }
}

void TFormQuelvor::SelectPropFluidInLists() {
  const TvlkQuelvorFluid* fluid = propFluids_->Fluid();
  // With no fluid chosen both lists keep their selection.
  if (fluid == nullptr) return;
  const QString tradeName = ToQString(fluid->TradeName);
  const QSignalBlocker treeBlocker(tvCategory_);
  const QSignalBlocker listBlocker(lbNames_);
  // Found by exact trade name; a name absent from the list leaves the list selection as it was.
  const QList<QListWidgetItem*> items = lbNames_->findItems(tradeName, Qt::MatchExactly);
  if (!items.isEmpty()) lbNames_->setCurrentItem(items.first());
  // Signals stay blocked, so selecting here does not call ChooseFluid again.
  if (QTreeWidgetItem* node = FindFluidNode(*tvCategory_, tradeName, kEntryRole)) tvCategory_->setCurrentItem(node);
}

void TFormQuelvor::ChooseFluid(int catalogueIndex) {
  // FluidViewChanged lets plots and tables follow the newly chosen fluid.
  page_->SelectFluid(catalogueIndex);
  emit FluidViewChanged();
}

void TFormQuelvor::SelectPropFluid(int catalogueIndex) {
  // For choices made outside the chooser: the lists and the information page are brought in line.
  ChooseFluid(catalogueIndex);
  SelectPropFluidInLists();
  ShowChooserLinks();
}

// Plots and tables speak of concentrations in the base the inputs use.
void TFormQuelvor::SelectConcUnit(int index) {
  const int before = page_->ConcUnitIndex();
  page_->SelectConcUnit(index);
  // Emitted only when the page's unit index actually changed, e.g. not when the same unit is
  // chosen again.
  if (page_->ConcUnitIndex() != before) emit FluidViewChanged();
}

void TFormQuelvor::FluidNodeChosen(QTreeWidgetItem* item) {
  // A category node leaves the properties fluid as it is.
  if (item != nullptr && item->data(0, kEntryRole).isValid()) ChooseFluid(item->data(0, kEntryRole).toInt());
  ShowChooserLinks();
}

void TFormQuelvor::FluidNameChosen(int row) {
  // A row of -1, as when the list is cleared, gives no item and chooses nothing.
  const QListWidgetItem* item = lbNames_->item(row);
  if (item != nullptr) ChooseFluid(item->data(kEntryRole).toInt());
  ShowChooserLinks();
}

// ---- Units and fluid view ---------------------------------------------------

void TFormQuelvor::ApplyUnits() {
  // Only compFluids_ gets its units here; the page applies its own through page_->ApplyUnits.
  ApplyCatalogueUnits(*compFluids_, units_);
  // The lines hold their pipes as given; those of "Fittings.dat", read
  // before the units were, stand in the units the window starts in.
  if (!std::exchange(appliedUnits_, units_))
    for (TvlkPipeLine* line : {&propPipeLine_, &compPipeLine_, &startPipeLine_})
      line->GivenIn(units_.DiameterUnit, units_.RoughnessUnit, units_.LengthUnit);
  // The page takes the new units before listeners hear UnitsApplied and FluidViewChanged.
  page_->ApplyUnits();
  emit UnitsApplied();
  emit FluidViewChanged();
}

void TFormQuelvor::UpdateFluidView() {
  // Recomputes the page's view, then tells plots and tables to follow.
  page_->UpdateFluidView();
  emit FluidViewChanged();
}

void TFormQuelvor::ShowPage() {
  // Set for the whole copy: every change made to the widgets below is display, not input.
  showingPage_ = true;
  const TPropertiesPage& page = *page_;
  lblT_->setText(ToQString(page.TemperatureCaption()));
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    const TPropEditState& state = page.Edit(kEdits[i]);
    // A field whose text already matches its model is left alone, keeping its cursor and selection
    // while the user types.
    if (edits_[i]->text() != ToQString(state.Model.Text())) edits_[i]->ShowModelText();
    SetShown(edits_[i], state.Visible);
    edits_[i]->setEnabled(state.Enabled);
    ShowRangeMark(*edits_[i], ToQString(state.RangeHint));
  }
  rbConc_->setText(ToQString(page.ConcRadioCaption()));
  rbTFreeze_->setText(ToQString(page.FreezeRadioCaption()));
  (page.ConcInput() ? rbConc_ : rbTFreeze_)->setChecked(true);
  SetShown(rbConc_, page.ConcRadioVisible());
  SetShown(rbTFreeze_, page.FreezeRadioVisible());
  rbTFreeze_->setEnabled(page.FreezeRadioEnabled());
  rbTFreeze_->setToolTip(ToQString(page.FreezeRadioHint()));
  cbConcUnit_->setCurrentIndex(page.ConcUnitIndex());
  SetShown(cbConcUnit_, page.ConcUnitVisible());
  cbConcUnit_->setEnabled(page.ConcUnitEnabled());
  const TPropEditState& conc = page.Edit(TPropEdit::Concentration);
  // The density button appears only with the concentration edit and when the page allows it.
  SetShown(rhoBtn_, conc.Visible && page.RhoButtonVisible());
  // It works only while concentration, not the freezing point, is the chosen input.
  rhoBtn_->setEnabled(conc.Enabled && page.ConcInput());
  for (std::size_t i = 0; i < ValidRowCount; ++i) {
    const TLabelPair& row = page.Valid(static_cast<TValidRow>(i));
    validCaptions_[i]->setText(ToQString(row.Caption));
    validValues_[i]->setText(ToQString(row.Value));
    // Caption and value are shown or hidden together, so a row never appears half-filled.
    SetShown(validCaptions_[i], row.Visible);
    SetShown(validValues_[i], row.Visible);
  }
  for (std::size_t i = 0; i < ResultRowCount; ++i) {
    const TLabelPair& row = page.Result(static_cast<TResultRow>(i));
    resultCaptions_[i]->setText(ToQString(row.Caption));
    resultValues_[i]->setText(ToQString(row.Value));
    SetShown(resultCaptions_[i], row.Visible);
    SetShown(resultValues_[i], row.Visible);
  }
  // Cleared only at the end; if any step above throws, the flag stays set and radio toggles are
  // ignored.
  showingPage_ = false;
}

// ---- Notepad ----------------------------------------------------------------

void TFormQuelvor::AddNote() {
  // A text that is no number is named, not noted with no results beside it.
  for (TvlkNumInp* edit : edits_)
    if (edit->isEnabled() && !edit->text().trimmed().isEmpty() && !edit->TextIsNumber() && !edit->CheckInput()) return;
  // Passes the page's lines to the Notepad, one line per entry.
  AppendToNotePad(page_->NoteLinesToAdd());
}

void TFormQuelvor::AppendToNotePad(const std::vector<std::string>& lines) {
  // Each line becomes its own block at the end of the Notepad.
  for (const std::string& line : lines) notePad_->appendPlainText(ToQString(line));
  // The new lines in view from their start, not scrolled to the end of the last.
  QTextCursor cursor = notePad_->textCursor();
  cursor.movePosition(QTextCursor::End);
  // The cursor goes to the start of the last block, and the horizontal scroll returns to the left
  // edge.
  cursor.movePosition(QTextCursor::StartOfBlock);
  notePad_->setTextCursor(cursor);
  notePad_->horizontalScrollBar()->setValue(0);
}

void TFormQuelvor::ClearNotePad() {
  notePad_->clear();
  // Tells the page the Notepad is empty, so the page can adjust what it adds next.
  page_->NotepadCleared();
}

void TFormQuelvor::CopyNotePad() { desktop_->CopyToClipboard(notePad_->toPlainText()); }

void TFormQuelvor::SaveNotePad() {
  // The filter pairs are turned into the file dialog's form; a cancelled dialog returns nothing
  // and saves nothing.
  std::optional<TvlkChosenFile> file =
      desktop_->SaveFileName(this, DialogFilter(Tr("Data files (*.dat)|*.dat")), QStringLiteral("dat"));
  if (!file) return;
  QString text = notePad_->toPlainText();
  // An empty Notepad is written as an empty file; otherwise the text ends with a newline.
  if (!text.isEmpty()) text += '\n';
  try {
    const std::string name = ToUtf8(file->name);
    // Written through WriteFileAtomically, then checked at the place the dialog chose.
    WriteFileAtomically(name, ToUtf8(text), true, TFileAccess::Inherit, &file->place);
    CheckWrittenAt(name, file->place);
  } catch (const std::exception& error) {
    // The Notepad keeps its lines.
    boxes_->Error(this, ToQString(error.what()));
  }
}

// ---- Options, help, report and information -----------------------------------

void TFormQuelvor::BuildOptionsMenus() {
  printAction_ = new QAction(this);
  printAction_->setObjectName("FilePrintCmd");
  printAction_->setShortcut(QKeySequence::Print);
  // Print goes before Exit, then a separator, so the menu reads Print, separator, Exit.
  fileMenu_->insertAction(exitAction_, printAction_);
  fileMenu_->insertSeparator(exitAction_);
  optionsMenu_ = menuBar()->addMenu(QString());
  languageAction_ = optionsMenu_->addAction(QString());
  languageAction_->setObjectName("OptionsLanguageCmd");
  optionsMenu_->addSeparator();
  unitsAction_ = optionsMenu_->addAction(QString());
  unitsAction_->setObjectName("OptionsUnitsCmd");
  optionsMenu_->addSeparator();
  preferencesAction_ = optionsMenu_->addAction(QString());
  preferencesAction_->setObjectName("OptionsPreferencesCmd");
  helpMenu_ = menuBar()->addMenu(QString());
  helpAction_ = helpMenu_->addAction(QString());
  helpAction_->setObjectName("HelpHelpCmd");
  // The platform's standard key for help contents.
  helpAction_->setShortcut(QKeySequence::HelpContents);
  helpMenu_->addSeparator();
  aboutAction_ = helpMenu_->addAction(QString());
  aboutAction_->setObjectName("HelpAboutCmd");
  connect(printAction_, &QAction::triggered, this, &TFormQuelvor::PrintReport);
  connect(unitsAction_, &QAction::triggered, this, &TFormQuelvor::OptionsUnitsCmdExecute);
  connect(languageAction_, &QAction::triggered, this, &TFormQuelvor::OptionsLanguageCmdExecute);
  connect(preferencesAction_, &QAction::triggered, this, &TFormQuelvor::OptionsPreferencesCmdExecute);
  connect(helpAction_, &QAction::triggered, this, &TFormQuelvor::HelpHelpCmdExecute);
  connect(aboutAction_, &QAction::triggered, this, &TFormQuelvor::HelpAboutCmdExecute);

  // The dialogs live as long as the window.
  printRepDlg_ = new TPrintRepDlg(this);
  languageDlg_ = new TLanguageDlg(LocaleFolder(folders_), this);
  unitSystemDlg_ = new TUnitSystemDlg(this);
  preferencesDlg_ = new TPreferencesDlg(this);
  concFromRhoDlg_ = new TConcFromRhoDlg(this);
}

void TFormQuelvor::RetranslateCommands() {
  printAction_->setText(Tr("Print..."));
  printAction_->setToolTip(Tr("Print report"));
  printAction_->setStatusTip(Tr("Print report"));
  optionsMenu_->setTitle(Tr("&Options"));
  unitsAction_->setText(Tr("Unit system..."));
  unitsAction_->setStatusTip(Tr("Change unit system"));
  languageAction_->setText(Tr("Language..."));
  languageAction_->setStatusTip(Tr("Change language"));
  preferencesAction_->setText(Tr("Preferences..."));
  preferencesAction_->setStatusTip(Tr("Preferences"));
  helpMenu_->setTitle(Tr("&Help"));
  helpAction_->setText(Tr("Help"));
  aboutAction_->setText(Tr("&About"));
  aboutAction_->setStatusTip(Tr("About"));
  printNotepadBtn_->setText(Tr("Print"));
  rhoBtn_->setToolTip(Tr("Concentration from measured density"));
  // Found by widget rather than index, since the pressure-drop tab was inserted before it.
  pcProperties_->setTabText(pcProperties_->indexOf(information_), Tr("Information"));
  information_->Retranslate();
}

// The links of what the chooser's front page has selected: a fluid's own, or
// a category's and those of each of its fluids.
void TFormQuelvor::ShowChooserLinks() {
  TLinkSelection selection;
  // Keys are the untranslated names, so links stay stable across languages.
  const auto keyOf = [](const QString& text) { return UntranslateFluidType(ToUtf8(text)); };
  if (pcQuelvor_->currentWidget() == lbNames_) {
    if (const QListWidgetItem* item = lbNames_->currentItem()) {
      // On the name list, the chosen fluid's name is both the group key and the only shown key.
      selection.GroupKey = keyOf(item->text());
      selection.ShownKeys = {selection.GroupKey};
    }
  } else if (const QTreeWidgetItem* node = tvCategory_->currentItem()) {
    selection.GroupKey = keyOf(node->text(0));
    selection.ShownKeys = {selection.GroupKey};
    if (!node->data(0, kEntryRole).isValid()) {
      // A category node shows category information and also lists every fluid child's key after
      // its own.
      information_->ShowCategoryInfo(node->text(0));
      for (int i = 0; i < node->childCount(); ++i) {
        if (node->child(i)->data(0, kEntryRole).isValid()) selection.ShownKeys.push_back(keyOf(node->child(i)->text(0)));
      }
    }
  }
  // The same category test as above; only then is fluid information withheld.
  const bool category = tvCategory_->currentItem() != nullptr && pcQuelvor_->currentWidget() == tvCategory_ &&
                        !tvCategory_->currentItem()->data(0, kEntryRole).isValid();
  if (!category) {
    if (const TvlkQuelvorFluid* fluid = propFluids_->Fluid()) {
      // Otherwise the properties fluid is shown, also on the name tab and for a fluid node in the
      // tree.
      information_->ShowFluidInfo(ToQString(propFluids_->GetFluidType()), ToQString(fluid->TradeName),
                                  ToQString(fluid->Reference), ToQString(fluid->CASNr), ToQString(fluid->Formula));
    }
  }
  information_->ShowSelection(selection);
}

void TFormQuelvor::UnitsChanged() {
  ApplyUnits();
  // Compare plots drawn in the old units go; the Notepad stays.
  documents_->ResetInputs(false);
  UpdateFluidView();
}

void TFormQuelvor::OptionsUnitsCmdExecute() {
  unitSystemDlg_->SetUnits(units_);
  if (desktop_->ExecDialog(*unitSystemDlg_) != QDialog::Accepted) return;
  // A change not saved before is saved with this one, from the file's units.
  const TUnitSelection before = unsavedUnits_ ? unsavedUnits_->Before : units_;
  // The window's units change before saving, so a failed save still leaves the new units in use.
  unitSystemDlg_->GetUnits(units_);
  UnitsChanged();
  // Kept until saved: a save given up is tried again at exit.
  unsavedUnits_ = TUnitChange{before, units_};
  // Failures are reported by the message boxes; unsavedUnits_ stays set until a write succeeds.
  SaveSettings({UnitsChange()});
}

void TFormQuelvor::OptionsPreferencesCmdExecute() {
  preferencesDlg_->SetPreferences(notepadPreferences_);
  if (desktop_->ExecDialog(*preferencesDlg_) != QDialog::Accepted) return;
  preferencesDlg_->GetPreferences(notepadPreferences_);
  // Saved at once, the switches changed only: another running program's
  // changes stay. Switches left unsaved are tried again at exit.
  if (notepadPreferences_ != savedNotepadPreferences_) SaveSettings({NotepadPreferencesChange()});
}

void TFormQuelvor::OptionsLanguageCmdExecute() {
  // CurrentLanguage and SelectLanguage are callables that may be empty; they are tested before
  // each call.
  const std::string platformCode = CurrentLanguage ? CurrentLanguage() : std::string();
  languageDlg_->SelectLanguage(
      CurrentLanguageCode(platformCode, [](std::string_view code) { return !LanguageCodeToName(code).empty(); }));
  if (desktop_->ExecDialog(*languageDlg_) != QDialog::Accepted) return;
  const std::string code = languageDlg_->GetLanguageCode();
  // Saved before the switch, so the choice is kept even if retranslation below fails.
  unsavedLanguage_ = code;
  SaveSettings({LanguageChange()});
  if (SelectLanguage) SelectLanguage(code);
  // The pipe catalogue's descriptions follow the language too.
  if (CurrentLanguage) SetLanguageCode(CurrentLanguage());
  // Descriptions of the units are translated texts.
  ReregisterStdConversions();
  RetranslateUi();
  printRepDlg_->Retranslate();
  languageDlg_->Retranslate();
  unitSystemDlg_->Retranslate();
  preferencesDlg_->Retranslate();
  concFromRhoDlg_->Retranslate();
  // Before FillFluidLists, which builds the tree from the translated type names.
  RetranslateFluidTypes();
  emit LanguageChanged();
  // The lists show translated type names: filled again, the fluid selected.
  FillFluidLists();
  SelectPropFluidInLists();
  UpdateFluidView();
  // The old links view is cleared before ShowChooserLinks fills it again for the current
  // selection.
  information_->ClearLinksView();
  // The pipe lines stay: they keep standard fittings by their English names
  // and show them in the language of the moment.
  ShowChooserLinks();
  // Texts of another length: the window takes at least its new least size,
  // the chooser as narrow as its tabs again.
  resize(size().expandedTo(minimumSizeHint()));
  FitChooser();
}

int TFormQuelvor::ChooserWidth() const {
  const QFontMetrics metrics(tvCategory_->font());
  int widest = 0;
  // Tree items stand one indentation further in per level (the root level too).
  std::vector<std::pair<const QTreeWidgetItem*, int>> items;
  // Top-level items start at depth 1: the root level is indented too.
  for (int i = 0; i < tvCategory_->topLevelItemCount(); ++i) items.emplace_back(tvCategory_->topLevelItem(i), 1);
  // An explicit stack walks the whole tree depth-first without recursion.
  while (!items.empty()) {
    const auto [item, depth] = items.back();
    items.pop_back();
    // E.g. with an indentation of 20, a child at depth 2 whose text is 80 pixels needs 40 + 80 =
    // 120.
    widest = std::max(widest, depth * tvCategory_->indentation() + metrics.horizontalAdvance(item->text(0)));
    for (int i = 0; i < item->childCount(); ++i) items.emplace_back(item->child(i), depth + 1);
  }
  for (int i = 0; i < lbNames_->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(lbNames_->item(i)->text()));
  // Two frame widths, the vertical scroll bar and 24 pixels for item margins.
  const int frames = 2 * tvCategory_->frameWidth() + tvCategory_->verticalScrollBar()->sizeHint().width() + 24;
  // Never narrower than the tab bar plus 4, so both tab titles stay readable.
  return std::max(pcQuelvor_->tabBar()->sizeHint().width() + 4, widest + frames);
}

// No fluid name is cut: the window grows when the names need it.
void TFormQuelvor::FitChooser() {
  const int chooser = ChooserWidth();
  // The minimum width stops the splitter from squeezing the chooser below its names.
  pcQuelvor_->setMinimumWidth(chooser);
  // The window grows when the new minimum needs it; it never shrinks here.
  resize(size().expandedTo(minimumSizeHint()));
  // Asks for the chooser at its fitted width and gives the remaining width to the properties side.
  splitter_->setSizes({chooser, width()});
}

// Program is used as a prefix with no separator added, so it must end in one.
std::string TFormQuelvor::UserManualPath() const { return folders_.Program + "Quelvor Properties Users Manual.pdf"; }

void TFormQuelvor::HelpHelpCmdExecute() {
  const std::string manual = UserManualPath();
  std::error_code error;
  // The error_code overload keeps a failing check from throwing; u8path reads the path as UTF-8.
  if (!std::filesystem::is_regular_file(std::filesystem::u8path(manual), error)) {
    boxes_->Error(this, Tr("The user manual \"%1\" is missing.").arg(ToQString(manual)));
    return;
  }
  // A nonzero result from the launcher means the desktop could not open the manual.
  if (launcher_->Run({"xdg-open", manual}) != 0) {
    boxes_->Error(this, Tr("The desktop could not open \"%1\".").arg(ToQString(manual)));
  }
}

void TFormQuelvor::HelpAboutCmdExecute() {
  // A new dialog each time, destroyed when the method returns.
  TAboutQuelvorDlg dialog(this);
  desktop_->ExecDialog(dialog);
}

void TFormQuelvor::RhoBtnClick() {
  // Computed and shown first, so the dialog gets the temperature currently in the model.
  page_->CalcProperties();
  ShowPage();
  concFromRhoDlg_->SetFluid(*propFluids_, static_cast<double>(page_->Edit(TPropEdit::Temperature).Model.GetValue()));
  // A cancelled dialog changes nothing.
  if (desktop_->ExecDialog(*concFromRhoDlg_) != QDialog::Accepted) return;
  // The concentration found, in full: not its text rounded to the field's decimals.
  if (const std::optional<long double> found = concFromRhoDlg_->EditResult()->Number())
    page_->TypeNumber(TPropEdit::Concentration, static_cast<double>(*found), concFromRhoDlg_->EditResult()->SavedText());
  else
    page_->TypeText(TPropEdit::Concentration, ToUtf8(concFromRhoDlg_->EditResult()->text()));
}

void TFormQuelvor::SetReportPages(TReportList list, TReportPages pages) {
  // Indexed by TReportList; a later call for the same list replaces its pages.
  reportPages_[static_cast<std::size_t>(list)] = std::move(pages);
}

void TFormQuelvor::PrintReport() {
  // Stale pages are built first; the page in front stays in front.
  const int activePage = pcProperties_->currentIndex();
  for (const TReportPages& pages : reportPages_) {
    // Each list's Prepare is optional; those given are all called before any captions are read.
    if (pages.Prepare) pages.Prepare();
  }
  pcProperties_->setCurrentIndex(activePage);
  // Each report list gets its captions from its own callback, or an empty list when none is set.
  for (int list = rlPropPlots; list <= rlCompPlots; ++list) {
    const TReportPages& pages = reportPages_[static_cast<std::size_t>(list)];
    printRepDlg_->FillList(static_cast<TReportList>(list), pages.Captions ? pages.Captions() : QStringList());
  }
  if (desktop_->ExecDialog(*printRepDlg_) != QDialog::Accepted) return;
  TDocumentPlace place;
  // A cancelled printer choice gives no printer and prints nothing.
  const std::unique_ptr<QPrinter> printer = desktop_->ChoosePrinter(this, place);
  if (!printer) return;
  try {
    QStringList leftOut;
    PrintThroughWriter(*printer, place, [&] {
      TReportDocument document(*printer);
      // One page counter runs through all parts in order: Notepad, the report lists, then the
      // compare table.
      int page = 1;
      if (printRepDlg_->CBNotepad()->isChecked()) PrintNotepad(document, *notePad_, page);
      for (int list = rlPropPlots; list <= rlCompPlots; ++list) {
        const TReportPages& pages = reportPages_[static_cast<std::size_t>(list)];
        const std::vector<bool> flags = printRepDlg_->Checked(static_cast<TReportList>(list));
        if (pages.NothingToPrint) {
          // Ticked pages without curves are collected and named once after printing, headed by
          // their list's caption.
          const QStringList empty = pages.NothingToPrint(flags);
          if (!empty.isEmpty())
            leftOut << printRepDlg_->ListCaption(static_cast<TReportList>(list)) + ' ' + empty.join(QStringLiteral(", "));
        }
        // A part with nothing ticked starts no sheet.
        if (pages.Print && std::ranges::find(flags, true) != flags.end()) pages.Print(flags, page, document);
      }
      // Printed only when ticked and a printer function for the compare table is set.
      if (printRepDlg_->CBCompTable()->isChecked() && compareTablePrint_) compareTablePrint_(page, document);
      document.Finish();
      return true;
    });
    // Named only after the report was printed without an exception.
    if (!leftOut.isEmpty())
      boxes_->Information(this, Tr("These pages have no curves and were left out of the report:") + "\n\r" +
                                    leftOut.join(QStringLiteral("\n\r")));
  } catch (const std::exception& error) {
    boxes_->Error(this, ToQString(error.what()));
  }
}

// Prints the Notepad alone, from page 1, without the report dialog.
void TFormQuelvor::PrintNotepadOnly() {
  TDocumentPlace place;
  const std::unique_ptr<QPrinter> printer = desktop_->ChoosePrinter(this, place);
  if (!printer) return;
  try {
    PrintThroughWriter(*printer, place, [&] {
      TReportDocument document(*printer);
      int page = 1;
      PrintNotepad(document, *notePad_, page);
      document.Finish();
      return true;
    });
  } catch (const std::exception& error) {
    boxes_->Error(this, ToQString(error.what()));
  }
}

}  // namespace quelvor

namespace quelvor {

// ---- Pipe geometry and pipe lines ---------------------------------------------

void TFormQuelvor::SetPipeGeometry(const TPipeGeometry& geometry) {
  // Equal geometry emits nothing, so listeners are not woken for values that did not change.
  if (geometry == pipeGeometry_) return;
  pipeGeometry_ = geometry;
  emit PipeGeometryChanged();
}

TPipeDialogEnvironment TFormQuelvor::PipeDialogEnvironment() const {
  TPipeDialogEnvironment environment;
  // The shipped catalogue under the program folder.
  environment.ProgramPipes = folders_.Program + std::string(PipesFileName);
  // A per-user folder that cannot be used is not read: the shipped
  // catalogue is shown, and nothing can be saved.
  environment.UserPipes = folders_.UserUnusable ? environment.ProgramPipes : dataFiles_.Pipes;
  environment.Fittings = dataFiles_.Fittings;
  if (folders_.UserUnusable)
    environment.ReadOnlyReason = TranslateText(N_("The per-user folder cannot be used: nothing can be saved there."));
  else if (folders_.UserReadOnly)
    environment.ReadOnlyReason = TranslateText(
        N_("The per-user folder cannot be written: nothing can be saved there."));
  // The shipped catalogue's English descriptions are under "en".
  environment.LanguageCode = languageCode_.empty() ? "en" : languageCode_;
  environment.Boxes = boxes_;
  return environment;
}

TFormQuelvor::TPipeChoice TFormQuelvor::EditPipeLine(TvlkPipeLine& line, double length, QWidget* parent) {
  TPipesDlg dialog(PipeDialogEnvironment(), parent != nullptr ? parent : this);
  // The dialog edits a copy with the caller's length in the current length unit; line itself
  // changes only on accept.
  TvlkPipeLine shown = line;
  shown.Length = {length, units_.LengthUnit};
  const std::optional<double> diameter = pipeGeometry_.In(TPipeDimension::Diameter, units_);
  const std::optional<double> roughness = pipeGeometry_.In(TPipeDimension::Roughness, units_);
  // Only when the geometry has both diameter and roughness and the line's pipe matches them is it
  // marked as the line's pipe.
  const bool linePipeShown =
      diameter && roughness && IsLinePipe(line, *diameter, *roughness, units_.DiameterUnit, units_.RoughnessUnit);
  dialog.SetPipeLine(shown, units_.DiameterUnit, units_.RoughnessUnit, units_.LengthUnit, linePipeShown);
  // When the stored length equals the given one in current units, the dialog shows the stored
  // value as it was given.
  if (pipeGeometry_.In(TPipeDimension::Length, units_) == length)
    dialog.ShowLength(pipeGeometry_.Get(TPipeDimension::Length));
  if (desktop_->ExecDialog(dialog) != QDialog::Accepted) return TPipeChoice::Cancelled;
  dialog.GetPipeLine(line);
  // Both lines are kept alike: whichever one was edited is copied to the other.
  TvlkPipeLine& other = &line == &propPipeLine_ ? compPipeLine_ : propPipeLine_;
  other.Assign(line);
  TPipeGeometry geometry = pipeGeometry_;
  // The catalogue's own numbers in its own unit, not as the list shows them.
  if (dialog.PipeChosen()) {
    // Stored in the catalogue's own unit, so no rounding from converting enters the geometry.
    geometry.Give(TPipeDimension::Diameter, line.Diameter.Value, line.Diameter.Unit);
    geometry.Give(TPipeDimension::Roughness, line.Roughness.Value, line.Roughness.Unit);
  }
  // A length the dialog only showed stays the one given or typed.
  if (line.Length.In(units_.LengthUnit) != length)
    geometry.Give(TPipeDimension::Length, line.Length.Value, line.Length.Unit);
  // Emits PipeGeometryChanged only if something in the geometry changed.
  SetPipeGeometry(geometry);
  // PipeKept means accepted without choosing a catalogue pipe.
  return dialog.PipeChosen() ? TPipeChoice::PipeChosen : TPipeChoice::PipeKept;
}

// ---- Hosting for the pressure-drop page -----------------------------------------

void TFormQuelvor::HostInputAndNotepad(QBoxLayout* inputHost, QBoxLayout* notepadHost) {
  // A null inputHost returns both boxes to the properties tab; otherwise notepadHost must be set
  // too.
  const bool away = inputHost != nullptr;
  (away ? inputHost : propInputHost_)->insertWidget(0, gbInput_);
  (away ? notepadHost : propNotepadHost_)->addWidget(gbNotepad_, 1);
  // Tells the page whether its inputs are now shown on the pressure-drop page.
  page_->SetOnCalcPage(away);
}

}  // namespace quelvor
