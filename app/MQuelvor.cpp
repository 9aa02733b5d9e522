#include "app/MQuelvor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QScreen>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

#include "app/DPipes.h"
#include "app/UDocumentCommands.h"
#include "app/UFluidLists.h"
#include "app/UPressureDropPage.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

namespace {

// The window's client area as designed, and the least it is allowed.
constexpr QSize kClientSize(912, 660);
constexpr QSize kMinimumClientSize(870, 610);
// The entry a list item or tree node stands for; category nodes carry none.
constexpr int kEntryRole = Qt::UserRole;

constexpr std::array<const char*, ValidRowCount> kValidValueNames = {"LXMin", "LXMax", "LTMin", "LTMax", "LTFreeze"};
constexpr std::array<const char*, ValidRowCount> kValidCaptionNames = {"LCXMin", "LCXMax", "LCTMin", "LCTMax",
                                                                        "LCTFreeze"};
constexpr std::array<const char*, ResultRowCount> kResultValueNames = {
    "EditRho", "EditCp", "EditCond", "EditMu", "EditNu", "EditX0", "EditTGlide", "EditXcf"};
constexpr std::array<const char*, ResultRowCount> kResultCaptionNames = {
    "LblRho", "LblCp", "LblCond", "LblMu", "LblNu", "LblX0", "LblTGlide", "LblXcf"};
constexpr std::array<const char*, 3> kEditNames = {"EditT", "EditConc", "EditTFreeze"};
constexpr std::array<TPropEdit, 3> kEdits = {TPropEdit::Temperature, TPropEdit::Concentration,
                                             TPropEdit::FreezingPoint};

// A label that shows a computed value: framed like a read-only field.
QLabel* MakeValueLabel(const char* name) {
  auto* label = new QLabel("-");
  label->setObjectName(name);
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setAutoFillBackground(true);
  label->setBackgroundRole(QPalette::Base);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance("00000.00000") + 12);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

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
  auto* box = new QGroupBox;
  box->setObjectName(name);
  auto* grid = new QGridLayout(box);
  for (std::size_t i = 0; i < N; ++i) {
    captions[i] = MakeCaption(captionNames[i]);
    values[i] = MakeValueLabel(valueNames[i]);
    grid->addWidget(captions[i], static_cast<int>(i), 0);
    grid->addWidget(values[i], static_cast<int>(i), 1);
  }
  grid->setColumnStretch(2, 1);
  return box;
}

void SetShown(QWidget* widget, bool shown) {
  // Hidden only while the window is built: setVisible(true) before the
  // window shows would open the widget as a window of its own.
  widget->setHidden(!shown);
}

// "Data files (*.dat)|*.dat" -> "Data files (*.dat)": the description part of
// each description|pattern pair, as the file dialog takes it.
QString DialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
  return filters.isEmpty() ? pairs : filters.join(";;");
}

}  // namespace

// ---- Desktop services -------------------------------------------------------

void TQuelvorDesktop::CopyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

std::optional<QString> TQuelvorDesktop::SaveFileName(QWidget* parent, const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

int TQuelvorDesktop::ExecDialog(QDialog& dialog) { return dialog.exec(); }

// ---- Creation ---------------------------------------------------------------

TFormQuelvor::TFormQuelvor(const TQuelvorFolders& folders, QWidget* parent)
    : QMainWindow(parent),
      folders_(folders),
      dataFiles_(PerUserDataFiles(folders.User)),
      ownDesktop_(std::make_unique<TQuelvorDesktop>()),
      desktop_(ownDesktop_.get()),
      boxes_(&PlatformMessageBoxes()) {
  setObjectName("FormQuelvor");
  CopyMissingDataFiles(folders_.Program, dataFiles_);
  LoadFittings();
  fluidLinks_ = LoadFluidLinks(dataFiles_.FluidLinks);

  const std::string fluidsFolder = ProgramFluidsFolder(folders_);
  propFluids_ = std::make_unique<TvlkQuelvor>(fluidsFolder, 0);
  compFluids_ = std::make_unique<TvlkQuelvor>(fluidsFolder, 0);
  page_ = std::make_unique<TPropertiesPage>(*propFluids_, units_, notepadPreferences_);

  pcMain_ = new QTabWidget;
  pcMain_->setObjectName("PCMain");
  pcMain_->setTabBarAutoHide(true);
  tsMainProperties_ = new QWidget;
  splitter_ = new QSplitter(Qt::Horizontal);
  QSplitter* splitter = splitter_;
  splitter->addWidget(BuildFluidChooser());
  pcProperties_ = new QTabWidget;
  pcProperties_->setObjectName("PCProperties");
  pcProperties_->setTabBarAutoHide(true);
  tsProperties_ = BuildPropertiesTab();
  pcProperties_->addTab(tsProperties_, QString());
  splitter->addWidget(pcProperties_);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  auto* mainLayout = new QHBoxLayout(tsMainProperties_);
  mainLayout->setContentsMargins(4, 4, 4, 4);
  mainLayout->addWidget(splitter);
  pcMain_->addTab(tsMainProperties_, QString());
  // The client area's least size, under the pages: the pages' layouts may ask
  // for more (large fonts, long translations).
  auto* client = new QWidget;
  auto* clientLayout = new QGridLayout(client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->addItem(new QSpacerItem(kMinimumClientSize.width(), kMinimumClientSize.height(), QSizePolicy::Minimum,
                                        QSizePolicy::Minimum),
                        0, 0);
  clientLayout->addWidget(pcMain_, 0, 0);
  setCentralWidget(client);
  BuildMenus();
  ConnectInputs();

  FillFluidLists();
  const int initial = InitialFluidIndex(propFluids_->Registry());
  propFluids_->SetFluidIndex(initial);
  compFluids_->SetFluidIndex(initial);
  LoadUnitsFromIni(dataFiles_.Settings, units_);
  page_->SetChangeListener([this] { ShowPage(); });
  pressureDropPage_ = new TPressureDropPage(*this);
  pcProperties_->insertTab(1, pressureDropPage_, QString());
  documents_ = new TDocumentCommands(*this);
  RetranslateUi();
  ApplyUnits();
  SelectPropFluidInLists();
  notepadPreferences_ = LoadNotepadPreferences(dataFiles_.Settings);

  // The chooser as narrow as its tabs; the page takes the rest.
  splitter_->setSizes({pcQuelvor_->minimumWidth(), kClientSize.width()});
  resize(QSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height())
             .expandedTo(minimumSizeHint()));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

TFormQuelvor::~TFormQuelvor() {
  // The page's edits go before the page whose models they show.
  page_->SetChangeListener({});
  delete takeCentralWidget();
  // The window is going: a file that cannot be written keeps its old content.
  try {
    SaveNotepadPreferences(dataFiles_.Settings, notepadPreferences_);
  } catch (const std::exception&) {
  }
  try {
    SaveFluidLinks(dataFiles_.FluidLinks, fluidLinks_);
  } catch (const std::exception&) {
  }
}

void TFormQuelvor::LoadFittings() {
  const TvlkSafeIniFile fittings(dataFiles_.Fittings);
  propPipeLine_ = TvlkPipeLine();
  compPipeLine_ = TvlkPipeLine();
  propPipeLine_.LoadFromIni(fittings, "Fittings");
  compPipeLine_.LoadFromIni(fittings, "Fittings");
}

void TFormQuelvor::SetMessageBoxes(TvlkMessageBoxes& boxes) {
  boxes_ = &boxes;
  for (TvlkNumInp* edit : edits_) edit->SetMessageBoxes(boxes);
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
  pcQuelvor_->addTab(tvCategory_, QString());
  pcQuelvor_->addTab(lbNames_, QString());
  return pcQuelvor_;
}

QGroupBox* TFormQuelvor::BuildInputBox() {
  gbInput_ = new QGroupBox;
  gbInput_->setObjectName("GBInput");
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    edits_[i] = new TvlkNumInp(page_->Edit(kEdits[i]).Model);
    edits_[i]->setObjectName(kEditNames[i]);
    // A number is never cut off, however narrow the window gets.
    edits_[i]->setMinimumWidth(edits_[i]->sizeHint().width());
  }
  lblT_ = MakeCaption("LblT");
  rbConc_ = new QRadioButton;
  rbConc_->setObjectName("RBConc");
  rbConc_->setChecked(true);
  rbTFreeze_ = new QRadioButton;
  rbTFreeze_->setObjectName("RBTFreeze");
  cbConcUnit_ = new QComboBox;
  cbConcUnit_->setObjectName("CBConcUnit");
  cbConcUnit_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* grid = new QGridLayout(gbInput_);
  grid->addWidget(lblT_, 0, 0);
  grid->addWidget(edits_[0], 0, 1);
  grid->addWidget(rbConc_, 1, 0);
  grid->addWidget(edits_[1], 1, 1);
  grid->addWidget(cbConcUnit_, 1, 2);
  // The long freezing-point caption over its edit: the box stays narrow.
  grid->addWidget(rbTFreeze_, 2, 0, 1, 3);
  grid->addWidget(edits_[2], 3, 1);
  grid->setColumnStretch(3, 1);
  return gbInput_;
}

QGroupBox* TFormQuelvor::BuildValidAreaBox() {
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
  notePad_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setFixedPitch(true);
  notePad_->setFont(mono);
  clearBtn_ = new QPushButton;
  clearBtn_->setObjectName("ClearBtn");
  copyBtn_ = new QPushButton;
  copyBtn_->setObjectName("CopyBtn");
  saveBtn_ = new QPushButton;
  saveBtn_->setObjectName("SaveNotePadBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clearBtn_);
  buttons->addWidget(copyBtn_);
  buttons->addWidget(saveBtn_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(gbNotepad_);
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
  propNotepadHost_ = layout;
  return tab;
}

void TFormQuelvor::BuildMenus() {
  fileMenu_ = menuBar()->addMenu(QString());
  exitAction_ = fileMenu_->addAction(QString());
  exitAction_->setObjectName("FileExitCmd");
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
}

void TFormQuelvor::ConnectInputs() {
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    const TPropEdit edit = kEdits[i];
    connect(edits_[i], &QLineEdit::textEdited, this,
            [this, edit](const QString& text) { page_->TypeText(edit, ToUtf8(text)); });
  }
  connect(rbConc_, &QRadioButton::toggled, this, [this](bool checked) {
    if (!showingPage_) page_->SelectConcInput(checked);
  });
  connect(cbConcUnit_, &QComboBox::activated, this, [this](int index) { page_->SelectConcUnit(index); });
  connect(tvCategory_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { FluidNodeChosen(item); });
  connect(lbNames_, &QListWidget::currentRowChanged, this, [this](int row) { FluidNameChosen(row); });
  connect(pcQuelvor_, &QTabWidget::currentChanged, this, [this] { SelectPropFluidInLists(); });
  connect(addNoteBtn_, &QPushButton::clicked, this, &TFormQuelvor::AddNote);
  connect(clearBtn_, &QPushButton::clicked, this, &TFormQuelvor::ClearNotePad);
  connect(copyBtn_, &QPushButton::clicked, this, &TFormQuelvor::CopyNotePad);
  connect(saveBtn_, &QPushButton::clicked, this, &TFormQuelvor::SaveNotePad);
}

// ---- Texts ------------------------------------------------------------------

void TFormQuelvor::RetranslateUi() {
  setWindowTitle(Tr("Quelvor Properties"));
  pcMain_->setTabText(pcMain_->indexOf(tsMainProperties_), Tr("Properties"));
  pcProperties_->setTabText(pcProperties_->indexOf(tsProperties_), Tr("Properties"));
  if (pressureDropPage_ != nullptr) {
    pcProperties_->setTabText(pcProperties_->indexOf(pressureDropPage_), Tr("Calculate dP && Q"));
    pressureDropPage_->RetranslateUi();
  }
  if (documents_ != nullptr) documents_->RetranslateUi();
  pcQuelvor_->setTabText(0, Tr("Type"));
  pcQuelvor_->setTabText(1, Tr("Trade/equation-name"));
  // Both tab titles in full.
  pcQuelvor_->setMinimumWidth(pcQuelvor_->tabBar()->sizeHint().width() + 4);
  gbInput_->setTitle(Tr("Input data"));
  gbValid_->setTitle(Tr("Valid area for selected fluid:"));
  gbCalculated_->setTitle(Tr("Calculated properties"));
  gbNotepad_->setTitle(Tr("Notepad"));
  {
    // Refilled rather than renamed: the list's width follows its texts.
    const QSignalBlocker blocker(cbConcUnit_);
    const int index = cbConcUnit_->currentIndex();
    cbConcUnit_->clear();
    cbConcUnit_->addItems({Tr("Mass %"), Tr("Vol %")});
    cbConcUnit_->setCurrentIndex(index);
  }
  addNoteBtn_->setText(Tr("Add ->"));
  clearBtn_->setText(Tr("Clear"));
  copyBtn_->setText(Tr("Copy"));
  saveBtn_->setText(Tr("Save"));
  fileMenu_->setTitle(Tr("&File"));
  exitAction_->setText(Tr("Exit"));
  exitAction_->setStatusTip(Tr("Exit"));
  page_->RetranslateCaptions();
  ShowPage();
}

// ---- Fluid lists ------------------------------------------------------------

void TFormQuelvor::FillFluidLists() {
  const QSignalBlocker treeBlocker(tvCategory_);
  const QSignalBlocker listBlocker(lbNames_);
  tvCategory_->clear();
  for (const TFluidCategory& category : FluidTree(propFluids_->Registry())) {
    auto* root = new QTreeWidgetItem(tvCategory_, {ToQString(category.Name)});
    for (const TFluidListItem& fluid : category.Fluids) {
      auto* child = new QTreeWidgetItem(root, {ToQString(fluid.Text)});
      child->setData(0, kEntryRole, fluid.Info->Index);
    }
  }
  lbNames_->clear();
  for (const TFluidListItem& fluid : SortedTradeNames(propFluids_->Registry())) {
    auto* item = new QListWidgetItem(ToQString(fluid.Text), lbNames_);
    item->setData(kEntryRole, fluid.Info->Index);
  }
}

void TFormQuelvor::SelectPropFluidInLists() {
  const TvlkQuelvorFluid* fluid = propFluids_->Fluid();
  if (fluid == nullptr) return;
  const QString tradeName = ToQString(fluid->TradeName);
  const QSignalBlocker treeBlocker(tvCategory_);
  const QSignalBlocker listBlocker(lbNames_);
  const QList<QListWidgetItem*> items = lbNames_->findItems(tradeName, Qt::MatchExactly);
  if (!items.isEmpty()) lbNames_->setCurrentItem(items.first());
  for (int i = 0; i < tvCategory_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tvCategory_->topLevelItem(i);
    for (int j = 0; j < root->childCount(); ++j) {
      QTreeWidgetItem* child = root->child(j);
      if (child->data(0, kEntryRole).isValid() && child->text(0) == tradeName) {
        tvCategory_->setCurrentItem(child);
        return;
      }
    }
  }
}

void TFormQuelvor::ChooseFluid(int catalogueIndex) {
  page_->SelectFluid(catalogueIndex);
  emit FluidViewChanged();
}

void TFormQuelvor::SelectPropFluid(int catalogueIndex) {
  ChooseFluid(catalogueIndex);
  SelectPropFluidInLists();
}

void TFormQuelvor::FluidNodeChosen(QTreeWidgetItem* item) {
  // A category node leaves the properties fluid as it is.
  if (item == nullptr || !item->data(0, kEntryRole).isValid()) return;
  ChooseFluid(item->data(0, kEntryRole).toInt());
}

void TFormQuelvor::FluidNameChosen(int row) {
  const QListWidgetItem* item = lbNames_->item(row);
  if (item != nullptr) ChooseFluid(item->data(kEntryRole).toInt());
}

// ---- Units and fluid view ---------------------------------------------------

void TFormQuelvor::ApplyUnits() {
  ApplyCatalogueUnits(*compFluids_, units_);
  page_->ApplyUnits();
  emit FluidViewChanged();
}

void TFormQuelvor::UpdateFluidView() {
  page_->UpdateFluidView();
  emit FluidViewChanged();
}

void TFormQuelvor::ShowPage() {
  showingPage_ = true;
  const TPropertiesPage& page = *page_;
  lblT_->setText(ToQString(page.TemperatureCaption()));
  for (std::size_t i = 0; i < kEdits.size(); ++i) {
    const TPropEditState& state = page.Edit(kEdits[i]);
    if (edits_[i]->text() != ToQString(state.Model.Text())) edits_[i]->ShowModelText();
    SetShown(edits_[i], state.Visible);
    edits_[i]->setEnabled(state.Enabled);
  }
  rbConc_->setText(ToQString(page.ConcRadioCaption()));
  rbTFreeze_->setText(ToQString(page.FreezeRadioCaption()));
  (page.ConcInput() ? rbConc_ : rbTFreeze_)->setChecked(true);
  SetShown(rbConc_, page.ConcRadioVisible());
  SetShown(rbTFreeze_, page.FreezeRadioVisible());
  cbConcUnit_->setCurrentIndex(page.ConcUnitIndex());
  SetShown(cbConcUnit_, page.ConcUnitVisible());
  cbConcUnit_->setEnabled(page.ConcUnitEnabled());
  for (std::size_t i = 0; i < ValidRowCount; ++i) {
    const TLabelPair& row = page.Valid(static_cast<TValidRow>(i));
    validCaptions_[i]->setText(ToQString(row.Caption));
    validValues_[i]->setText(ToQString(row.Value));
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
  showingPage_ = false;
}

// ---- Notepad ----------------------------------------------------------------

void TFormQuelvor::AddNote() { AppendToNotePad(page_->NoteLinesToAdd()); }

void TFormQuelvor::AppendToNotePad(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) notePad_->appendPlainText(ToQString(line));
  // The new lines in view from their start, not scrolled to the end of the last.
  QTextCursor cursor = notePad_->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::StartOfBlock);
  notePad_->setTextCursor(cursor);
  notePad_->horizontalScrollBar()->setValue(0);
}

void TFormQuelvor::ClearNotePad() {
  notePad_->clear();
  page_->NotepadCleared();
}

void TFormQuelvor::CopyNotePad() { desktop_->CopyToClipboard(notePad_->toPlainText()); }

void TFormQuelvor::SaveNotePad() {
  const std::optional<QString> file =
      desktop_->SaveFileName(this, DialogFilter(Tr("Data files (*.dat)|*.dat")), QStringLiteral("dat"));
  if (!file) return;
  QString text = notePad_->toPlainText();
  if (!text.isEmpty()) text += '\n';
  try {
    WriteFileAtomically(ToUtf8(*file), ToUtf8(text));
  } catch (const std::exception& error) {
    // The Notepad keeps its lines.
    boxes_->Error(this, ToQString(error.what()));
  }
}

}  // namespace quelvor

namespace quelvor {

// ---- Pipe geometry and pipe lines ---------------------------------------------

void TFormQuelvor::SetPipeGeometry(const TPipeGeometry& geometry) {
  if (geometry == pipeGeometry_) return;
  pipeGeometry_ = geometry;
  emit PipeGeometryChanged();
}

TPipeDialogEnvironment TFormQuelvor::PipeDialogEnvironment() const {
  TPipeDialogEnvironment environment;
  environment.UserPipes = dataFiles_.Pipes;
  environment.ProgramPipes = folders_.Program + std::string(PipesFileName);
  environment.Fittings = dataFiles_.Fittings;
  // The shipped catalogue's English descriptions are under "en".
  environment.LanguageCode = languageCode_.empty() ? "en" : languageCode_;
  environment.Boxes = boxes_;
  return environment;
}

bool TFormQuelvor::EditPipeLine(TvlkPipeLine& line, QWidget* parent) {
  TPipesDlg dialog(PipeDialogEnvironment(), parent != nullptr ? parent : this);
  dialog.SetPipeLine(line, units_.DiameterUnit, units_.RoughnessUnit, units_.LengthUnit);
  if (desktop_->ExecDialog(dialog) != QDialog::Accepted) return false;
  dialog.GetPipeLine(line);
  TvlkPipeLine& other = &line == &propPipeLine_ ? compPipeLine_ : propPipeLine_;
  other.Assign(line);
  return true;
}

// ---- Hosting for the pressure-drop page -----------------------------------------

void TFormQuelvor::HostInputAndNotepad(QBoxLayout* inputHost, QBoxLayout* notepadHost) {
  const bool away = inputHost != nullptr;
  (away ? inputHost : propInputHost_)->insertWidget(0, gbInput_);
  (away ? notepadHost : propNotepadHost_)->addWidget(gbNotepad_, 1);
  page_->SetOnCalcPage(away);
}

}  // namespace quelvor
