#include "app/pages/UComparePage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>
#include <utility>

#include "app/engine/CvlkPipeLine.h"
#include "app/engine/UFluidLists.h"
#include "app/engine/UPropertiesPage.h"
#include "app/MQuelvor.h"
#include "app/pages/UPlotModule.h"
#include "app/pages/UTableModule.h"
#include "app/widgets/UEditValues.h"
#include "app/widgets/UFluidTree.h"
#include "controls/CvlkGrids.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkGridUtil.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "controls/vlkTablePrint.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkFlagGuard.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "core/vlkUserNumber.h"
#include "plot/CvlkPagePlotControl.h"

namespace quelvor {

namespace {

constexpr int kEntryRole = Qt::UserRole;
constexpr double kWideLimit = 1e300;
// The plots page's start values, in the default units: 30 % or a freezing
// point of -10 °C, plotted from -10 to 20 °C.
constexpr double kStartConc = 30;
constexpr double kStartFreezingPoint = -10;
constexpr double kStartFrom = -10;
constexpr double kStartTo = 20;

TvlkNumInp* NewNumInp(const char* name, double value) {
  auto* edit = new TvlkNumInp;
  edit->setObjectName(name);
  edit->SetNumericType(TNumericType::ntFixed);
  edit->SetDecimals(2);
  edit->SetRange(-kWideLimit, kWideLimit);
  edit->SetValue(value);
  edit->setMinimumWidth(edit->sizeHint().width());
  return edit;
}

// The number an edit shows; its last good one while the text is none (a
// number being typed).
double LastGoodValue(TvlkNumInp& edit) { return static_cast<double>(edit.GetValue()); }

QLabel* NewLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  return label;
}

QPushButton* NewButton(const char* name) {
  auto* button = new QPushButton;
  button->setObjectName(name);
  return button;
}

QRadioButton* NewRadio(const char* name) {
  auto* radio = new QRadioButton;
  radio->setObjectName(name);
  return radio;
}

// A box of caption and field rows.
void CaptionRows(QGroupBox& box, std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
  auto* grid = new QGridLayout(&box);
  int row = 0;
  for (const auto& [caption, field] : rows) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  }
}

// The grid of the table: a mouse-down on a cell is handed on.
class TCompareGrid : public TvlkStringGrid {
 public:
  std::function<void(int column, int row)> OnCellMouseDown;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    std::int32_t col = -1, row = -1;
    const QPoint at = event->position().toPoint();
    MouseToCell(at.x(), at.y(), col, row);
    TvlkStringGrid::mousePressEvent(event);
    if (OnCellMouseDown) OnCellMouseDown(col, row);
  }
};

// The composition the inputs give: a concentration in the basis shown; a
// freezing point's in the basis of the fluid's equations, which gives it
// exactly (its counterpart in the other basis would come back changed).
struct TCompConc {
  double X;
  TConcBase Base;
};
TCompConc CompositionOf(TvlkQuelvorFluid& fluid, bool conc, double concValue, double tf) {
  if (conc || fluid.FluidKind != fkSolution) return {concValue, fluid.GetConcBase()};
  const TConcBaseScope equations(fluid, fluid.EqConcBase);
  return {fluid.XTFreeze(tf), fluid.EqConcBase};
}

}  // namespace

TComparePage::TComparePage(TFormQuelvor& window, TPlotModule& plotModule, QWidget* parent)
    : QWidget(parent), window_(window), plotModule_(plotModule) {
  setObjectName("TSCompare");
  pcCompare_ = new QTabWidget;
  pcCompare_->setObjectName("PCCompare");
  tsPlots_ = BuildPlotsPage();
  tsTable_ = BuildTablePage();
  pcCompare_->addTab(tsPlots_, QString());
  pcCompare_->addTab(tsTable_, QString());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(pcCompare_);
  FillFluidLists();
  RetranslateUi();
  UpdateCompFluidView();
  ShowTableInputs();
  unitTexts_ = CompareUnitTexts(window_.Units());
  WriteCompareHeader();
  ShowGeometry();
  window_.Documents().SetComparePages(this);
  connect(&window_, &TFormQuelvor::LanguageChanged, this, &TComparePage::FollowLanguage);
  connect(&window_, &TFormQuelvor::UnitsApplied, this, &TComparePage::FollowUnits);
}

TComparePage::~TComparePage() { window_.Documents().SetComparePages(nullptr); }

// ---- Building ---------------------------------------------------------------

QWidget* TComparePage::BuildPlotsPage() {
  auto* page = new QWidget;
  page->setObjectName("TSComparePlots");
  panelComp_ = new QWidget;
  panelComp_->setObjectName("PanelComp");
  pcFluidChooser_ = new QTabWidget;
  tvCompare_ = new QTreeWidget;
  tvCompare_->setObjectName("TVCompare");
  tvCompare_->setHeaderHidden(true);
  lbCompare_ = new QListWidget;
  lbCompare_->setObjectName("LBCompare");
  pcFluidChooser_->addTab(tvCompare_, QString());
  pcFluidChooser_->addTab(lbCompare_, QString());

  gbCompData_ = new QGroupBox;
  gbCompData_->setObjectName("GBCompData");
  rbConcComp_ = NewRadio("RBConcComp");
  rbTfComp_ = NewRadio("RBTfComp");
  rbTfComp_->setChecked(true);
  editConcComp_ = NewNumInp("EditConcComp", kStartConc);
  // The page's own proposal for the solutions, whichever fluid is shown first.
  solutionConc_ = TConcKept{editConcComp_->text(), false, cbMass, EditValue(*editConcComp_)};
  editTfComp_ = NewNumInp("EditTfComp", kStartFreezingPoint);
  cbConcUnitComp_ = new QComboBox;
  cbConcUnitComp_->setObjectName("CBConcUnitComp");
  cbConcUnitComp_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* data = new QGridLayout(gbCompData_);
  data->addWidget(rbConcComp_, 0, 0, 1, 2);
  data->addWidget(editConcComp_, 1, 0);
  data->addWidget(cbConcUnitComp_, 1, 1);
  data->addWidget(rbTfComp_, 2, 0, 1, 2);
  data->addWidget(editTfComp_, 3, 0);

  gbCompFromTo_ = new QGroupBox;
  gbCompFromTo_->setObjectName("GBCompFromTo");
  lblFrom_ = NewLabel("LblFrom");
  lblTo_ = NewLabel("LblTo");
  editTFrom_ = NewNumInp("EditTFrom", kStartFrom);
  editTTo_ = NewNumInp("EditTTo", kStartTo);
  CaptionRows(*gbCompFromTo_, {{lblFrom_, editTFrom_}, {lblTo_, editTTo_}});

  addCompBtn_ = NewButton("AddCompBtn");
  clearCompBtn_ = NewButton("ClearCompBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clearCompBtn_);
  buttons->addWidget(addCompBtn_);
  auto* left = new QVBoxLayout(panelComp_);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(pcFluidChooser_, 1);
  left->addWidget(gbCompData_);
  left->addWidget(gbCompFromTo_);
  left->addLayout(buttons);

  plotsTab_ = new TPlotTab(plotModule_, "PPCCompare");
  splitter_ = new QSplitter(Qt::Horizontal);
  splitter_->addWidget(panelComp_);
  splitter_->addWidget(plotsTab_);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);
  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(splitter_);

  connect(tvCompare_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr && item->data(0, kEntryRole).isValid()) SelectCompFluid(item->data(0, kEntryRole).toInt());
  });
  connect(lbCompare_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (const QListWidgetItem* item = lbCompare_->item(row)) SelectCompFluid(item->data(kEntryRole).toInt());
  });
  for (TvlkNumInp* edit : {editConcComp_, editTfComp_, editTFrom_, editTTo_})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { typed_.insert(edit); });
  connect(rbConcComp_, &QRadioButton::toggled, this, [this] { ConcInputClicked(); });
  connect(editConcComp_, &QLineEdit::textEdited, this, [this] {
    if (!settingConc_) CompInputTyped();
  });
  connect(editTfComp_, &QLineEdit::textEdited, this, [this] {
    if (!settingFreezePoint_) CompInputTyped();
  });
  for (TvlkNumInp* edit : {editTFrom_, editTTo_})
    connect(edit, &QLineEdit::textEdited, this, [this] { ShowRangeMarks(); });
  connect(cbConcUnitComp_, &QComboBox::activated, this, &TComparePage::ConcUnitChanged);
  connect(addCompBtn_, &QPushButton::clicked, this, [this] { AddCompBtnClick(); });
  connect(clearCompBtn_, &QPushButton::clicked, this, &TComparePage::ClearCompBtnClick);
  return page;
}

QWidget* TComparePage::BuildTablePage() {
  auto* page = new QWidget;
  page->setObjectName("TSCompareTable");
  gbConditions_ = new QGroupBox;
  lblTf_ = NewLabel("LblTfCompTable");
  lblT_ = NewLabel("LblTCompTable");
  lblL_ = NewLabel("LblL");
  lblEps_ = NewLabel("LblEps");
  // The table's start values are the inputs' defaults.
  const TCompTableInfo start;
  editTfCompTable_ = NewNumInp("EditTfCompTable", start.Tf);
  editTCompTable_ = NewNumInp("EditTCompTable", start.T);
  editL_ = NewNumInp("EditL", start.L);
  editEps_ = NewNumInp("EditEps", start.Eps);
  ShowAllDigits(*editEps_);
  CaptionRows(*gbConditions_,
              {{lblTf_, editTfCompTable_}, {lblT_, editTCompTable_}, {lblL_, editL_}, {lblEps_, editEps_}});

  gbFlow_ = new QGroupBox;
  rbV_ = NewRadio("RBV");
  rbM_ = NewRadio("RBM");
  rbF_ = NewRadio("RBF");
  rbCapacity_ = NewRadio("RBCapacity");
  rbV_->setChecked(true);
  editV_ = NewNumInp("EditV", start.VValue);
  editQ_ = NewNumInp("EditQ", start.Q);
  editDT_ = NewNumInp("EditDT", start.DT);
  editQ_->SetMin(1e-10);
  editDT_->SetMin(1e-10);
  lblQ_ = NewLabel("LblQ");
  lblDT_ = NewLabel("LblDT");
  flowLayout_ = new QGridLayout(gbFlow_);
  flowLayout_->addWidget(rbV_, 0, 0);
  flowLayout_->addWidget(rbM_, 1, 0);
  flowLayout_->addWidget(rbF_, 2, 0);
  // Beside the flow it is read as (ShowTableInputs moves it).
  flowLayout_->addWidget(editV_, 0, 1);
  flowLayout_->addWidget(rbCapacity_, 3, 0, 1, 2);
  flowLayout_->addWidget(lblQ_, 4, 0);
  flowLayout_->addWidget(editQ_, 4, 1);
  flowLayout_->addWidget(lblDT_, 5, 0);
  flowLayout_->addWidget(editDT_, 5, 1);

  gbCompareFor_ = new QGroupBox;
  rbDiameter_ = NewRadio("RBDiameter");
  rbPressuredrop_ = NewRadio("RBPressuredrop");
  rbDiameter_->setChecked(true);
  editDiameter_ = NewNumInp("EditDiameter", start.DComp);
  gbReference_ = new QGroupBox;
  gbReference_->setObjectName("GBReference");
  lblRefFluid_ = NewLabel("LblRefFluid");
  lblRefDiameter_ = NewLabel("LblRefDiameter");
  cbFluids_ = new QComboBox;
  cbFluids_->setObjectName("CBFluids");
  editRefDiameter_ = NewNumInp("EditRefDiameter", start.DRef);
  CaptionRows(*gbReference_, {{lblRefFluid_, cbFluids_}, {lblRefDiameter_, editRefDiameter_}});
  pipesCompareBtn_ = NewButton("PipesCompareBtn");
  auto* compareFor = new QGridLayout(gbCompareFor_);
  compareFor->addWidget(rbDiameter_, 0, 0);
  compareFor->addWidget(editDiameter_, 0, 1);
  compareFor->addWidget(pipesCompareBtn_, 0, 2);
  compareFor->addWidget(rbPressuredrop_, 1, 0, 1, 3);
  compareFor->addWidget(gbReference_, 2, 0, 1, 3);

  printCompBtn_ = NewButton("PrintCompBtn");
  copyCompBtn_ = NewButton("CopyCompBtn");
  exportCSVCompBtn_ = NewButton("ExportCSVCompBtn");
  exportExcelCompBtn_ = NewButton("ExportExcelCompBtn");
  calcCompBtn_ = NewButton("CalcCompBtn");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {printCompBtn_, copyCompBtn_, exportCSVCompBtn_, exportExcelCompBtn_}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  buttons->addWidget(calcCompBtn_);

  auto* grid = new TCompareGrid;
  grid->OnCellMouseDown = [this](int column, int row) { GridClicked(column, row); };
  sgCompare_ = grid;
  sgCompare_->setObjectName("SGCompare");

  auto* inputs = new QHBoxLayout;
  inputs->addWidget(gbConditions_, 0, Qt::AlignTop);
  inputs->addWidget(gbFlow_, 0, Qt::AlignTop);
  inputs->addWidget(gbCompareFor_, 0, Qt::AlignTop);
  inputs->addStretch(1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(inputs);
  layout->addLayout(buttons);
  layout->addWidget(sgCompare_, 1);
  lblCompareNotes_ = NewLabel("LblCompareNotes");
  lblCompareNotes_->setWordWrap(true);
  lblCompareNotes_->hide();
  layout->addWidget(lblCompareNotes_);

  for (QRadioButton* radio : {rbV_, rbM_, rbF_, rbCapacity_, rbDiameter_, rbPressuredrop_}) {
    connect(radio, &QRadioButton::toggled, this, &TComparePage::ShowTableInputs);
  }
  connect(calcCompBtn_, &QPushButton::clicked, this, [this] { CalcCompBtnClick(); });
  connect(printCompBtn_, &QPushButton::clicked, this, &TComparePage::PrintCompBtnClick);
  connect(copyCompBtn_, &QPushButton::clicked, this, &TComparePage::CopyCompBtnClick);
  connect(exportCSVCompBtn_, &QPushButton::clicked, this, &TComparePage::ExportCSVCompBtnClick);
  connect(exportExcelCompBtn_, &QPushButton::clicked, this, &TComparePage::ExportExcelCompBtnClick);
  connect(pipesCompareBtn_, &QPushButton::clicked, this, &TComparePage::ChoosePipe);
  // Typed, or written anew by the field on leaving it: the pipe both pages show.
  for (const auto& [edit, dimension] : PipeEdits())
    connect(edit, &QLineEdit::textChanged, this, [this, edit, dimension] { PipeEdited(dimension, *edit); });
  connect(&window_, &TFormQuelvor::PipeGeometryChanged, this, &TComparePage::ShowGeometry);
  return page;
}

void TComparePage::FillFluidLists() {
  TvlkQuelvor& fluids = window_.CompFluids();
  const QSignalBlocker treeBlocker(tvCompare_);
  const QSignalBlocker listBlocker(lbCompare_);
  FillFluidTree(*tvCompare_, fluids.Registry(), kEntryRole);
  lbCompare_->clear();
  for (const TFluidListItem& fluid : SortedTradeNames(fluids.Registry())) {
    auto* item = new QListWidgetItem(ToQString(fluid.Text), lbCompare_);
    item->setData(kEntryRole, fluid.Info->Index);
  }
  const QVariant reference = cbFluids_->currentData();
  cbFluids_->clear();
  for (const TFluidListItem& fluid : ReferenceFluids(fluids.Registry())) {
    cbFluids_->addItem(ToQString(fluid.Text), fluid.Info->Index);
  }
  cbFluids_->setCurrentIndex(std::max(0, cbFluids_->findData(reference)));
  SelectCompFluidInLists();
}

// The lists show translated type names; the table's words follow, its
// numbers and units stay those of its calculation; the plot pages are
// titled anew, their curves kept.
void TComparePage::FollowLanguage() {
  FillFluidLists();
  for (TCompareRow& row : rows_) RetranslateCompareRowTexts(row, window_.CompFluids().Registry());
  FillGridRows();
  if (comparePagesSetUp_) {
    TvlkPagePlotControl* const control = plotModule_.PlotControl;
    TvlkQuelvor* const fluids = plotModule_.Fluids;
    plotModule_.PlotControl = &plotsTab_->PlotControl();
    plotModule_.Fluids = &window_.CompFluids();
    plotModule_.RetitlePlotPages(plotUnits_, false);
    plotModule_.PlotControl = control;
    plotModule_.Fluids = fluids;
  }
}

void TComparePage::SelectCompFluidInLists() {
  const TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  if (fluid == nullptr) return;
  const QString name = ToQString(fluid->TradeName);
  const QSignalBlocker treeBlocker(tvCompare_);
  const QSignalBlocker listBlocker(lbCompare_);
  const QList<QListWidgetItem*> items = lbCompare_->findItems(name, Qt::MatchExactly);
  if (!items.isEmpty()) lbCompare_->setCurrentItem(items.first());
  if (QTreeWidgetItem* node = FindFluidNode(*tvCompare_, name, kEntryRole)) tvCompare_->setCurrentItem(node);
}

// ---- Texts ------------------------------------------------------------------

void TComparePage::RetranslateUi() {
  pcCompare_->setTabText(0, Tr("Plots"));
  pcCompare_->setTabText(1, Tr("Table"));
  pcFluidChooser_->setTabText(0, Tr("Type"));
  pcFluidChooser_->setTabText(1, Tr("Trade/equation-name"));
  gbCompData_->setTitle(Tr("Input data"));
  {
    const QSignalBlocker blocker(cbConcUnitComp_);
    const int index = std::max(0, cbConcUnitComp_->currentIndex());
    cbConcUnitComp_->clear();
    cbConcUnitComp_->addItems({Tr("Mass %"), Tr("Vol %")});
    cbConcUnitComp_->setCurrentIndex(index);
    // Never squeezed below its longest text.
    cbConcUnitComp_->setMinimumWidth(cbConcUnitComp_->sizeHint().width());
  }
  lblFrom_->setText(Tr("From:"));
  lblTo_->setText(Tr("To:"));
  addCompBtn_->setText(Tr("Add ->"));
  clearCompBtn_->setText(Tr("Clear plots"));
  gbConditions_->setTitle(Tr("Conditions"));
  gbFlow_->setTitle(Tr("Specify velocity:"));
  gbCompareFor_->setTitle(Tr("Compare for:"));
  rbPressuredrop_->setText(Tr("Same pressuredrop:"));
  gbReference_->setTitle(Tr("Reference"));
  lblRefFluid_->setText(Tr("Fluid:"));
  pipesCompareBtn_->setText(QStringLiteral("..."));
  printCompBtn_->setText(Tr("Print"));
  copyCompBtn_->setText(Tr("Copy"));
  exportCSVCompBtn_->setText(Tr("CSV"));
  exportExcelCompBtn_->setText(Tr("Excel"));
  calcCompBtn_->setText(Tr("Calculate"));
  ShowUnitCaptions();
  UpdateCompFluidView();
}

void TComparePage::ShowUnitCaptions() {
  const TUnitSelection& units = window_.Units();
  const auto bracket = [](ConvTypeNumber unit) { return ToQString(ConvTypeBracketSymbol(unit)); };
  // A caption ending in a colon is translated whole, so that a language
  // writing a space before the colon has it; then its unit is put in.
  const auto withUnit = [](const char* caption, ConvTypeNumber unit) {
    return ToQString(ReplaceBracketSymbol(TranslateText(caption), unit));
  };
  rbTfComp_->setText(withUnit(N_("Freezing point temperature [°C]:"), units.TemperatureUnit));
  gbCompFromTo_->setTitle(Tr("Temperature") + ' ' + bracket(units.TemperatureUnit));
  lblTf_->setText(withUnit(N_("Freezing point [°C]:"), units.TemperatureUnit));
  lblT_->setText(withUnit(N_("Temperature [°C]:"), units.TemperatureUnit));
  lblL_->setText(withUnit(N_("Length [m]:"), units.LengthUnit));
  lblEps_->setText(withUnit(N_("Roughness [mm]:"), units.RoughnessUnit));
  rbV_->setText(Tr("&Velocity") + ' ' + bracket(units.VelocityUnit));
  rbM_->setText(Tr("&Massflow") + ' ' + bracket(units.MassFlowUnit));
  rbF_->setText(Tr("Volume&flow") + ' ' + bracket(units.VolumeFlowUnit));
  rbCapacity_->setText(withUnit(N_("Capacity flow (m*Cp) [kW/K]:"), units.CapacityFlowUnit));
  lblQ_->setText(withUnit(N_("Capacity [kW]:"), units.CapacityUnit));
  lblDT_->setText(withUnit(N_("ΔT [K]:"), units.TempDiffUnit));
  rbDiameter_->setText(withUnit(N_("Same diameter [mm]:"), units.DiameterUnit));
  lblRefDiameter_->setText(withUnit(N_("Diameter [mm]:"), units.DiameterUnit));
}

void TComparePage::FollowUnits() {
  const TUnitSelection& units = window_.Units();
  const TUnitSelection before = std::exchange(shownUnits_, units);
  ConvertInputs(before, units);
  ShowUnitCaptions();
  // Curves drawn in the old units cannot stand under the new axis titles.
  if (comparePagesSetUp_) SetupComparePages();
  InputMemory().ClearCompPlots();
  comparePlotsAdded_ = false;
  // Nor can a table beside the converted inputs; and a document must not
  // compute its inputs of before in the new units.
  if (before != units) ClearCompareTable();
  // The range is the user's, converted.
  ShowCompFluid(false);
}

void TComparePage::StartInputs() {
  // The plots page: nothing typed or kept, the start numbers.
  typed_.clear();
  iceConc_.reset();
  quality_.reset();
  concMeaning_.reset();
  unconvertedConc_.reset();
  viewedFluid_ = -1;
  {
    const TvlkFlagGuard concGuard(settingConc_);
    const TvlkFlagGuard freezeGuard(settingFreezePoint_);
    const QSignalBlocker blocker(rbTfComp_);
    const QSignalBlocker concBlocker(rbConcComp_);
    rbTfComp_->setChecked(true);
    cbConcUnitComp_->setCurrentIndex(0);
    ShowEditValue(*editConcComp_, kStartConc);
    ShowEditValue(*editTfComp_, kStartFreezingPoint);
    ShowEditValue(*editTFrom_, kStartFrom);
    ShowEditValue(*editTTo_, kStartTo);
  }
  solutionConc_ = TConcKept{editConcComp_->text(), false, cbMass, EditValue(*editConcComp_)};
  // The table page at the start values; its pipe is the pressure-drop page's.
  TCompTableInfo start;
  start.RefTName.clear();
  SetTableInputs(start);
  // Each a new quantity in the default units: nothing typed before comes
  // back with a unit. Converted as at the start, then the first fluid with
  // its proposals.
  const TUnitSelection defaults;
  shownUnits_ = defaults;
  for (TvlkNumInp* edit : {editTfComp_, editTFrom_, editTTo_, editTfCompTable_, editTCompTable_})
    ChangeEditKind(*edit, defaults.TemperatureUnit);
  const std::pair<TvlkNumInp*, ConvTypeNumber> kinds[] = {
      {editV_, FlowUnit(defaults, flowKind_)},     {editQ_, defaults.CapacityUnit},
      {editDT_, defaults.TempDiffUnit},            {editRefDiameter_, defaults.DiameterUnit}};
  for (const auto& [edit, unit] : kinds) ChangeEditKind(*edit, unit);
  FollowUnits();
  SelectCompFluid(InitialFluidIndex(window_.CompFluids().Registry()));
  ConcInputClicked();
}

void TComparePage::ConvertInputs(const TUnitSelection& from, const TUnitSelection& to) {
  const auto convert = [](TvlkNumInp* edit, ConvTypeNumber before, ConvTypeNumber after) {
    ConvertEditValue(*edit, before, after);
  };
  for (TvlkNumInp* edit : {editTfComp_, editTFrom_, editTTo_, editTfCompTable_, editTCompTable_})
    convert(edit, from.TemperatureUnit, to.TemperatureUnit);
  convert(editV_, FlowUnit(from, flowKind_), FlowUnit(to, flowKind_));
  convert(editQ_, from.CapacityUnit, to.CapacityUnit);
  convert(editDT_, from.TempDiffUnit, to.TempDiffUnit);
  convert(editRefDiameter_, from.DiameterUnit, to.DiameterUnit);
  // The pipe is held as it was given: only shown in the new units.
  ShowGeometry();
}

// ---- Plots ------------------------------------------------------------------

void TComparePage::UseComparePlots() {
  if (!comparePagesSetUp_) SetupComparePages();
  plotModule_.PlotControl = &plotsTab_->PlotControl();
  plotModule_.Fluids = &window_.CompFluids();
}

void TComparePage::SetupComparePages() {
  // The plot module keeps working on the plots it worked on.
  TvlkPagePlotControl* const control = plotModule_.PlotControl;
  TvlkQuelvor* const fluids = plotModule_.Fluids;
  plotModule_.PlotControl = &plotsTab_->PlotControl();
  plotModule_.Fluids = &window_.CompFluids();
  plotUnits_ = PlotUnitsOf(window_.Units());
  plotModule_.SetupPlotPages(plotUnits_, false, false);
  comparePagesSetUp_ = true;
  plotModule_.PlotControl = control;
  plotModule_.Fluids = fluids;
}

void TComparePage::SelectCompFluid(int catalogueIndex) {
  window_.CompFluids().SetFluidIndex(catalogueIndex);
  SelectCompFluidInLists();
  UpdateCompFluidView();
}

void TComparePage::UpdateCompFluidView() { ShowCompFluid(true); }

void TComparePage::ShowCompFluid(bool proposeRange) {
  const TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  if (fluid == nullptr) return;
  SelectCompFluidInLists();
  const TFluidKind kind = fluid->FluidKind;
  const bool solution = kind == fkSolution;
  const int index = window_.CompFluids().FluidIndex();
  const bool firstFluid = viewedFluid_ < 0;
  const bool newFluid = std::exchange(viewedFluid_, index) != index;
  if (newFluid) unconvertedConc_.reset();
  if (firstFluid) {
    ConcHeldForFluid();
  } else if (newFluid) {
    CarryConcentration(*window_.CompFluids().Fluid());
  }
  rbConcComp_->setHidden(kind == fkPure);
  editConcComp_->setHidden(kind == fkPure);
  cbConcUnitComp_->setHidden(!solution);
  rbTfComp_->setHidden(!solution);
  editTfComp_->setHidden(!solution);
  gbCompData_->setHidden(kind == fkPure);
  switch (kind) {
    case fkRefrigerant:
      rbConcComp_->setText(Tr("Quality"));
      rbConcComp_->setChecked(true);
      break;
    case fkIceSlurry:
      rbConcComp_->setText(Tr("Ice Concentration [mass %]"));
      rbConcComp_->setChecked(true);
      break;
    default:
      rbConcComp_->setText(Tr("Concentration"));
      break;
  }
  if (solution) {
    const QSignalBlocker blocker(cbConcUnitComp_);
    cbConcUnitComp_->setCurrentIndex(fluid->GetConcBase() == cbVolume ? 1 : 0);
  }
  // A solution fitted without a freezing curve has no freezing point to type.
  const QString noFreezingPoints =
      solution ? ToQString(NoFreezingPointsHint(*window_.CompFluids().Fluid())) : QString();
  rbTfComp_->setEnabled(noFreezingPoints.isEmpty());
  rbTfComp_->setToolTip(noFreezingPoints);
  if (!noFreezingPoints.isEmpty()) rbConcComp_->setChecked(true);
  ConcInputClicked();
  UpdateLimits(newFluid);
  if (proposeRange && !comparePlotsAdded_) {
    TvlkQuelvorFluid& current = *window_.CompFluids().Fluid();
    const double x = rbConcComp_->isChecked() || kind != fkSolution ? LastGoodValue(*editConcComp_)
                                                                     : current.XTFreeze(LastGoodValue(*editTfComp_));
    double lo = 0, hi = 0, step = 0;
    window_.CompFluids().GetTempAxisRange(lo, hi, kind == fkPure ? 0 : x, step, -1);
    if (!IsNA(lo) && !IsNA(hi)) {
      // Within the valid range: a proposal is no number to be marked.
      if (tempRange_.HasRange()) {
        lo = std::clamp(lo, tempRange_.Min(), tempRange_.Max());
        hi = std::clamp(hi, tempRange_.Min(), tempRange_.Max());
      }
      // A number the user typed is kept for every fluid.
      if (!typed_.contains(editTFrom_)) Propose(*editTFrom_, lo);
      if (!typed_.contains(editTTo_)) Propose(*editTTo_, hi);
    }
  }
  SyncCompConcAndFreeze();
  ShowRangeMarks();
}

std::optional<TComparePage::TConcKept>& TComparePage::KeptConcentration(TFluidKind kind) {
  return kind == fkSolution ? solutionConc_ : kind == fkIceSlurry ? iceConc_ : quality_;
}

void TComparePage::CarryConcentration(TvlkQuelvorFluid& fluid) {
  const TFluidKind kind = fluid.FluidKind;
  // A fixed product has no concentration: what was given for the others stays.
  if (kind == fkPure) return;
  // Each kind keeps its own number, the quantity held with it: a quality is
  // never a concentration.
  if (concMeaning_)
    KeptConcentration(concMeaning_->Kind) = TConcKept{editConcComp_->text(), typed_.contains(editConcComp_),
                                                      concMeaning_->Base, EditValue(*editConcComp_)};
  concMeaning_.reset();
  const TvlkFlagGuard guard(settingConc_);
  // A quality or an ice fraction without one of its own is proposed.
  const std::optional<TConcKept>& kept = KeptConcentration(kind);
  if (kind != fkSolution && !kept) {
    Propose(*editConcComp_, kind == fkRefrigerant ? 0 : 20);
    ConcHeldForFluid();
    return;
  }
  if (kept && kind == fkSolution) fluid.SetConcBase(kept->Base);  // the number's basis where the fluid has both
  // The page's own proposal goes into any basis, the user's number only into its own.
  if (!kept || (kept->Typed && fluid.GetConcBase() != kept->Base)) {
    typed_.erase(editConcComp_);
    editConcComp_->clear();
    // A number in a basis the fluid lacks stays kept for the fluids that have it.
    if (!kept) ConcHeldForFluid();
    return;
  }
  if (!kept->Typed && kept->Value) {
    Propose(*editConcComp_, *kept->Value);
  } else {
    editConcComp_->setText(kept->Text);
  }
  if (kept->Typed) {
    typed_.insert(editConcComp_);
  } else {
    typed_.erase(editConcComp_);
  }
  ConcHeldForFluid();
}

void TComparePage::ConcHeldForFluid() {
  const TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  if (fluid != nullptr && fluid->FluidKind != fkPure)
    concMeaning_ = TConcMeaning{fluid->FluidKind, fluid->GetConcBase()};
}

int TComparePage::ConcBasis(int unitIndex) const { return (rbConcComp_->isChecked() ? 0 : 2) + unitIndex; }

// Each input in the mode now chosen: what was typed into it in that mode comes back.
void TComparePage::ShowInputBases() {
  const int unitIndex = std::max(cbConcUnitComp_->currentIndex(), 0);
  const std::pair<TvlkNumInp*, int> bases[] = {{editConcComp_, ConcBasis(unitIndex)},
                                               {editTfComp_, rbConcComp_->isChecked() ? 1 : 0}};
  const TvlkFlagGuard concGuard(settingConc_);
  const TvlkFlagGuard freezeGuard(settingFreezePoint_);
  for (const auto& [edit, basis] : bases) {
    edit->ShowInBasis(basis, std::nullopt);
    if (edit->ShowsTyped()) typed_.insert(edit);
  }
}

void TComparePage::ConcInputClicked() {
  const TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  const bool conc = rbConcComp_->isChecked();
  // A dash of the other input's counterpart becomes an empty input, not a number.
  TvlkNumInp* chosen = conc ? editConcComp_ : editTfComp_;
  ShowInputBases();
  if (chosen->text() == QStringLiteral("-")) chosen->clear();
  editConcComp_->setEnabled(conc);
  editTfComp_->setEnabled(!conc);
  cbConcUnitComp_->setEnabled(conc && fluid != nullptr && fluid->ConcBaseChange);
  ShowRangeMarks();
}

void TComparePage::UpdateLimits(bool newFluid) {
  TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  if (fluid == nullptr) return;
  const TvlkFlagGuard concGuard(settingConc_);
  const TvlkFlagGuard freezeGuard(settingFreezePoint_);
  double tfMin = 0, tfMax = 0;
  fluid->TFreezeMinMax(tfMin, tfMax);
  freezeRange_.Clear();
  if (fluid->FluidKind == fkSolution) freezeRange_.Set(tfMin, tfMax);
  PlaceInRange(*editTfComp_, freezeRange_);
  double xMin = 0, xMax = 0;
  ConcRange(*fluid, xMin, xMax);
  concRange_.Clear();
  if (fluid->FluidKind != fkPure && !IsNA(xMin) && !IsNA(xMax)) {
    const double value = LastGoodValue(*editConcComp_);
    switch (fluid->FluidKind) {
      case fkRefrigerant:
        // Carbon dioxide is proposed as saturated liquid, unless a quality was given.
        if (newFluid && !quality_) Propose(*editConcComp_, 0);
        break;
      case fkIceSlurry:
        // A concentration of another fluid (or a quality) is no ice content.
        if (newFluid && (value < std::max(xMin, 1.0) || value > xMax)) Propose(*editConcComp_, 20);
        break;
      default:
        break;
    }
    concRange_.Set(xMin, xMax);
    PlaceInRange(*editConcComp_, concRange_);
  }
  UpdateTempRangeLimits(true);
}

void TComparePage::ConcRange(TvlkQuelvorFluid& fluid, double& xMin, double& xMax) {
  fluid.XMinMax(xMin, xMax);
  if (fluid.FluidKind == fkRefrigerant) {
    xMin = 0;
    xMax = 1;
  }
}

void TComparePage::Propose(TvlkNumInp& edit, double value) {
  typed_.erase(&edit);
  ShowComputedEditValue(edit, value);
}

void TComparePage::PlaceInRange(TvlkNumInp& edit, const TInputRange& range) {
  if (typed_.contains(&edit)) return;
  if (const std::optional<double> number = EditValue(edit); number && !range.Counts(*number))
    Propose(edit, range.Inward(*number));
}

void TComparePage::UpdateTempRangeLimits(bool place) {
  TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  if (fluid == nullptr) return;
  double xMin = 0, xMax = 0;
  const TCompConc at =
      CompositionOf(*fluid, rbConcComp_->isChecked(), LastGoodValue(*editConcComp_), LastGoodValue(*editTfComp_));
  double x = at.X;
  double tMin = 0, tMax = 0;
  {
    const TConcBaseScope base(*fluid, at.Base);
    ConcRange(*fluid, xMin, xMax);
    if (!IsNA(xMin) && !IsNA(xMax)) x = std::clamp(IsNA(x) ? xMin : x, xMin, std::max(xMin, xMax));
    fluid->TMinMaxX(fluid->FluidKind == fkPure ? 0 : x, tMin, tMax);
  }
  if (IsNA(tMin) || IsNA(tMax)) fluid->TMinMax(tMin, tMax);
  tempRange_.Set(tMin, tMax);
  if (!place) return;
  PlaceInRange(*editTFrom_, tempRange_);
  PlaceInRange(*editTTo_, tempRange_);
}

void TComparePage::CompInputTyped() {
  if (rbConcComp_->isChecked()) ConcHeldForFluid();
  UpdateTempRangeLimits(false);
  SyncCompConcAndFreeze();
  ShowRangeMarks();
}

void TComparePage::ShowRangeMarks() {
  const TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  const std::string degrees = ConvTypeSymbol(window_.Units().TemperatureUnit);
  const std::string percent = fluid != nullptr && fluid->FluidKind == fkRefrigerant ? "" : "%";
  const std::pair<TvlkNumInp*, std::pair<const TInputRange*, const std::string*>> edits[] = {
      {editConcComp_, {&concRange_, &percent}},
      {editTfComp_, {&freezeRange_, &degrees}},
      {editTFrom_, {&tempRange_, &degrees}},
      {editTTo_, {&tempRange_, &degrees}}};
  if (unconvertedConc_ && !editConcComp_->text().isEmpty()) unconvertedConc_.reset();
  for (const auto& [edit, range] : edits) {
    // An edit emptied by a change of unit says why it is empty.
    if (edit == editConcComp_ && unconvertedConc_) {
      ShowRangeMark(*edit, edit->isEnabled() && !edit->isHidden() ? unconvertedConc_->Hint : QString());
      continue;
    }
    // A number the page writes from another input is not the user's.
    const std::optional<double> number = EditValue(*edit);
    const bool outside = edit->isEnabled() && !edit->isHidden() && number && !range.first->Counts(*number);
    ShowRangeMark(*edit, outside ? ToQString(range.first->Hint(edit->Decimals(), *range.second)) : QString());
  }
}

namespace {

// "From = -15": an input named by its caption, with its text; an empty one
// by its caption alone.
QString NamedInput(QString caption, const TvlkNumInp& edit) {
  caption.remove('&');
  while (caption.endsWith(':') || caption.endsWith(' ')) caption.chop(1);
  if (edit.text().isEmpty()) return caption;
  return caption + " = " + edit.text();
}

}  // namespace

QString TComparePage::OutOfRangeInput() const {
  const std::pair<const TvlkNumInp*, QString> edits[] = {{editConcComp_, rbConcComp_->text()},
                                                         {editTfComp_, rbTfComp_->text()},
                                                         {editTFrom_, lblFrom_->text()},
                                                         {editTTo_, lblTo_->text()}};
  for (const auto& [edit, caption] : edits) {
    if (HasRangeMark(*edit)) return NamedInput(caption, *edit) + "\n\r" + edit->toolTip();
  }
  return {};
}

// A range that is empty or runs backwards gives no curve, only a name.
QString TComparePage::EmptyTemperatureRange(const TCompPlotInfo& info) const {
  if (info.TFrom < info.TTo) return {};
  return Tr("%1 must be below %2")
      .arg(NamedInput(lblFrom_->text(), *editTFrom_), NamedInput(lblTo_->text(), *editTTo_));
}

void TComparePage::SyncCompConcAndFreeze() {
  TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  // Only a solution has both inputs; the others leave the freezing point alone.
  if (fluid == nullptr || fluid->FluidKind != fkSolution) return;
  const bool conc = rbConcComp_->isChecked();
  TvlkNumInp& chosen = conc ? *editConcComp_ : *editTfComp_;
  TvlkNumInp& other = conc ? *editTfComp_ : *editConcComp_;
  const TvlkFlagGuard guard(conc ? settingFreezePoint_ : settingConc_);
  const std::optional<double> given = EditValue(chosen);
  const bool counts = given && (conc ? concRange_ : freezeRange_).Counts(*given);
  const double counterpart = !counts ? NAValue : conc ? fluid->TFreezeX(*given) : fluid->XTFreeze(*given);
  if (!IsNA(counterpart) && (conc ? freezeRange_ : concRange_).Counts(counterpart)) {
    Propose(other, counterpart);
  } else {
    typed_.erase(&other);
    other.setText(QStringLiteral("-"));
  }
}

void TComparePage::ConcUnitChanged(int index) {
  TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  // The unit chosen again converts nothing and keeps what could not be converted.
  if (settingConcUnit_ || fluid == nullptr || index == (fluid->GetConcBase() == cbVolume ? 1 : 0)) return;
  {
    const TvlkFlagGuard guard(settingConcUnit_);
    const TvlkFlagGuard concGuard(settingConc_);
    ConvertConcentration(*fluid, fluid->GetConcBase() == cbVolume ? 1 : 0, index);
    fluid->SetConcBase(index == 0 ? cbMass : cbVolume);
    ConcHeldForFluid();
  }
  UpdateLimits(false);
  ShowRangeMarks();
}

// Outside its range a concentration has no counterpart in the other basis:
// kept as it is, it would read as another composition. The edit empties and
// its mark names what could not be converted; choosing the unit it was given
// in brings it back.
void TComparePage::ConvertConcentration(TvlkQuelvorFluid& fluid, int from, int to) {
  // A number of another fluid's basis is no number typed in this one's.
  if (editConcComp_->Basis() != ConcBasis(from)) editConcComp_->SetBasis(ConcBasis(from));
  const std::optional<double> value = EditValue(*editConcComp_);
  if (!value) {
    editConcComp_->ShowInBasis(ConcBasis(to), std::nullopt);
    if (editConcComp_->ShowsTyped()) typed_.insert(editConcComp_);
    if (unconvertedConc_ && unconvertedConc_->UnitIndex == to && editConcComp_->text().isEmpty()) {
      editConcComp_->setText(unconvertedConc_->Text);
      if (unconvertedConc_->Typed) typed_.insert(editConcComp_);
    }
    unconvertedConc_.reset();
    return;
  }
  unconvertedConc_.reset();
  const TConcConversion converted = ConvertConcBasis(fluid, *value, ToUtf8(editConcComp_->text()), from, to,
                                                     concRange_, editConcComp_->Decimals());
  if (converted.Value) {
    editConcComp_->ShowInBasis(ConcBasis(to), *converted.Value);
    if (editConcComp_->ShowsTyped()) typed_.insert(editConcComp_);
    return;
  }
  unconvertedConc_ =
      TUnconvertedConc{editConcComp_->text(), typed_.contains(editConcComp_), from, ToQString(converted.Hint)};
  editConcComp_->clear();
}

double TComparePage::EditNumber(const TvlkNumInp& edit) const {
  const std::optional<double> value = EditValue(edit);
  if (!value) {
    throw ECompareInputError(ToUtf8(Tr("'%1' is not a valid floating point value").arg(edit.text())));
  }
  return *value;
}

namespace {

// The inputs through a reader of an edit's number.
template <class Reader>
TCompPlotInfo PlotInputs(const TvlkQuelvor& fluids, bool conc, int concUnit, TvlkNumInp& editConc,
                         TvlkNumInp& editTf, TvlkNumInp& editFrom, TvlkNumInp& editTo, Reader read) {
  TCompPlotInfo info;
  const TvlkQuelvorFluid* fluid = fluids.Fluid();
  info.TradeName = fluid != nullptr ? fluid->TradeName : std::string();
  info.Conc = conc;
  info.ConcUnit = std::max(0, concUnit);
  info.ConcValue = read(editConc);
  info.TfValue = read(editTf);
  info.TFrom = read(editFrom);
  info.TTo = read(editTo);
  info.Shown = {{SavedEditText(editConc)}, {SavedEditText(editTf)}, {SavedEditText(editFrom)}, {SavedEditText(editTo)}};
  return info;
}

}  // namespace

TCompPlotInfo TComparePage::GetCompPlotInputs() const {
  TCompPlotInfo info = PlotInputs(window_.CompFluids(), rbConcComp_->isChecked(), cbConcUnitComp_->currentIndex(),
                                  *editConcComp_, *editTfComp_, *editTFrom_, *editTTo_, LastGoodValue);
  // A concentration that could not be converted is kept as it was given.
  if (unconvertedConc_) {
    if (const std::optional<double> value = UserTextToFloat(ToUtf8(unconvertedConc_->Text), DecimalSeparator())) {
      info.ConcUnit = unconvertedConc_->UnitIndex;
      info.ConcValue = *value;
      std::string text = ToUtf8(unconvertedConc_->Text);
      std::replace(text.begin(), text.end(), DecimalSeparator(), '.');
      info.Shown.ConcValue.Text = text;
    }
  }
  return info;
}

TCompPlotInfo TComparePage::ReadCompPlotInputs() const {
  // The input not chosen (a counterpart, or "-") and a hidden one are no input.
  return PlotInputs(window_.CompFluids(), rbConcComp_->isChecked(), cbConcUnitComp_->currentIndex(), *editConcComp_,
                    *editTfComp_, *editTFrom_, *editTTo_, [this](TvlkNumInp& edit) {
                      return edit.isEnabled() && !edit.isHidden() ? EditNumber(edit) : LastGoodValue(edit);
                    });
}

bool TComparePage::ApplyCompPlotInputs(const TCompPlotInfo& info) {
  const QList<QListWidgetItem*> items = lbCompare_->findItems(ToQString(info.TradeName), Qt::MatchExactly);
  if (items.isEmpty()) return false;
  window_.CompFluids().SetFluidIndex(items.first()->data(kEntryRole).toInt());
  SelectCompFluidInLists();
  UpdateCompFluidView();
  (info.Conc ? rbConcComp_ : rbTfComp_)->setChecked(true);
  ConcInputClicked();
  {
    const TvlkFlagGuard concGuard(settingConc_);
    const TvlkFlagGuard freezeGuard(settingFreezePoint_);
    if (cbConcUnitComp_->currentIndex() != info.ConcUnit && info.ConcUnit >= 0 && info.ConcUnit <= 1) {
      cbConcUnitComp_->setCurrentIndex(info.ConcUnit);
      ConcUnitChanged(info.ConcUnit);
    }
    const std::tuple<TvlkNumInp*, double, const TShownText*> numbers[] = {
        {editConcComp_, info.ConcValue, &info.Shown.ConcValue},
        {editTfComp_, info.TfValue, &info.Shown.TfValue},
        {editTFrom_, info.TFrom, &info.Shown.TFrom},
        {editTTo_, info.TTo, &info.Shown.TTo}};
    for (const auto& [edit, value, shown] : numbers) {
      ShowSavedEditValue(*edit, value, shown->Text);
      typed_.insert(edit);  // the document's numbers are the user's
    }
    ConcHeldForFluid();
  }
  UpdateTempRangeLimits(false);
  // The input not chosen shows the counterpart, not the number stored for it.
  SyncCompConcAndFreeze();
  ShowRangeMarks();
  return true;
}

bool TComparePage::AddCompBtnClick() {
  TvlkQuelvorFluid* fluid = window_.CompFluids().Fluid();
  if (fluid == nullptr || !AllFieldsHoldNumbers(*panelComp_)) return false;
  if (fluid->FluidKind == fkIceSlurry) {
    const bool yes = ConfirmIceSlurry ? ConfirmIceSlurry()
                                      : QMessageBox::question(this, QString(),
                                                              Tr("Cp (and HTEF) for Ice slurry are calculated for") +
                                                                  "\n\r" +
                                                                  Tr("resulting concentration of carrier fluid.") +
                                                                  "\n\r" + Tr("Do you want to continue?")) ==
                                            QMessageBox::Yes;
    if (!yes) return false;
  }
  // Curves are sampled without the fluid's range check: only inside it. An
  // edit emptied by a change of unit is named with the reason.
  ShowRangeMarks();
  if (const QString refused = OutOfRangeInput(); !refused.isEmpty()) {
    ShowError(refused);
    return false;
  }
  TCompPlotInfo info;
  try {
    info = ReadCompPlotInputs();
  } catch (const ECompareInputError& error) {
    ShowError(ToQString(error.what()));
    return false;
  }
  if (const QString refused = EmptyTemperatureRange(info); !refused.isEmpty()) {
    ShowError(refused);
    return false;
  }
  InputMemory().AddCompPlot(info);
  comparePlotsAdded_ = true;
  const double x = info.Conc || fluid->FluidKind != fkSolution ? info.ConcValue : fluid->XTFreeze(info.TfValue);
  // The legend states the composition as its field shows it; a counterpart
  // the field could not show ("-") as the field would write it.
  const QString composition =
      EditValue(*editConcComp_) ? editConcComp_->text() : WrittenEditText(*editConcComp_, x);
  const TCompConc calc = CompositionOf(*fluid, info.Conc, info.ConcValue, info.TfValue);
  UseComparePlots();
  plotModule_.AddCompareCurves(calc.X, ToUtf8(composition), info.TFrom, info.TTo, calc.Base);
  return true;
}

void TComparePage::ClearCompBtnClick() {
  SetupComparePages();
  InputMemory().ClearCompPlots();
  comparePlotsAdded_ = false;
}

std::vector<std::string> TComparePage::ReplayComparePlots(TInputMemory& memory) {
  const TInputMemoryReplay replay(memory);
  std::vector<std::string> errors;
  const auto restore = qScopeGuard([this] { replayErrors_ = nullptr; });
  const std::vector<TCompPlotInfo> plots = memory.CompPlots();
  // A fluid not installed is named once, with the numbers of its curves.
  std::vector<std::pair<std::string, std::vector<int>>> missing;
  int number = 0;
  for (const TCompPlotInfo& info : plots) {
    ++number;
    std::vector<std::string> recordErrors;
    replayErrors_ = &recordErrors;
    if (!ApplyCompPlotInputs(info)) {
      const auto known = std::find_if(missing.begin(), missing.end(),
                                      [&](const auto& fluid) { return fluid.first == info.TradeName; });
      if (known == missing.end())
        missing.push_back({info.TradeName, {number}});
      else
        known->second.push_back(number);
      continue;
    }
    AddCompBtnClick();
    // Each named with its fluid: a document may hold several.
    for (const std::string& error : recordErrors) errors.push_back(info.TradeName + ": " + error);
  }
  for (const auto& [fluid, curves] : missing) {
    std::string numbers;
    for (const int curve : curves) numbers += (numbers.empty() ? "" : ", ") + std::to_string(curve);
    errors.push_back(TranslateTextWith(curves.size() == 1
                                           ? N_("Compare plots: the fluid \"%1\" of curve %2 is not installed; the "
                                                "curve is not shown (the document keeps it)")
                                           : N_("Compare plots: the fluid \"%1\" of curves %2 is not installed; "
                                                "the curves are not shown (the document keeps them)"),
                                       fluid, numbers));
  }
  return errors;
}

// ---- Table ------------------------------------------------------------------

ConvTypeNumber TComparePage::FlowUnit(const TUnitSelection& units, int kind) {
  const ConvTypeNumber flows[] = {units.VelocityUnit, units.MassFlowUnit, units.VolumeFlowUnit};
  return flows[std::clamp(kind, 0, 2)];
}

void TComparePage::ShowTableInputs() {
  const bool capacity = rbCapacity_->isChecked();
  // Another kind of flow is a new quantity: the number stands, what was
  // typed in the kind before is forgotten.
  if (!capacity && VelSpec() != flowKind_) {
    flowKind_ = VelSpec();
    ChangeEditKind(*editV_, FlowUnit(shownUnits_, flowKind_));
  }
  // The one flow value reads in the unit of the radio it stands beside: the
  // flow chosen, or greyed, the kind it holds while a capacity is.
  ShowFlowValueBeside(flowKind_);
  editQ_->setEnabled(capacity);
  editDT_->setEnabled(capacity);
  editV_->setEnabled(!capacity);
  gbReference_->setEnabled(rbPressuredrop_->isChecked());
  editDiameter_->setEnabled(rbDiameter_->isChecked());
}

void TComparePage::ShowFlowValueBeside(int kind) {
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  flowLayout_->getItemPosition(flowLayout_->indexOf(editV_), &row, &column, &rowSpan, &columnSpan);
  if (row == kind) return;
  flowLayout_->removeWidget(editV_);
  flowLayout_->addWidget(editV_, kind, 1);
}

namespace {

// The field of each edit of TableEdits, in its order, and its text.
constexpr std::array<double TCompTableInfo::*, 9> kTableFields = {
    &TCompTableInfo::T,  &TCompTableInfo::Tf, &TCompTableInfo::L,     &TCompTableInfo::Eps, &TCompTableInfo::VValue,
    &TCompTableInfo::Q, &TCompTableInfo::DT, &TCompTableInfo::DComp, &TCompTableInfo::DRef};
using TTableShown = TCompTableInfo::TShown;
constexpr std::array<TShownText TTableShown::*, 9> kTableTexts = {
    &TTableShown::T, &TTableShown::Tf, &TTableShown::L,     &TTableShown::Eps, &TTableShown::VValue,
    &TTableShown::Q, &TTableShown::DT, &TTableShown::DComp, &TTableShown::DRef};

template <class Reader>
TCompTableInfo TableInputs(const std::array<TvlkNumInp*, 9>& edits, int velSpec, int flowKind, bool compD,
                           const std::string& refName, Reader read) {
  TCompTableInfo info;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    info.*kTableFields[i] = read(*edits[i]);
    (info.Shown.*kTableTexts[i]).Text = SavedEditText(*edits[i]);
  }
  info.VelSpec = velSpec;
  info.VValueSpec = flowKind;
  info.CompD = compD;
  info.RefTName = refName;
  return info;
}

}  // namespace

TCompTableInfo TComparePage::GetCompTableInputs() const {
  return TableInputs(TableEdits(), VelSpec(), FlowKind(), rbDiameter_->isChecked(), ToUtf8(cbFluids_->currentText()),
                     [this](TvlkNumInp& edit) {
                       if (const std::optional<TPipeDimension> dimension = PipeDimensionOf(edit))
                         return PipeNumber(*dimension).value_or(LastGoodValue(edit));
                       return LastGoodValue(edit);
                     });
}

TCompTableInfo TComparePage::ReadCompTableInputs() const {
  return TableInputs(TableEdits(), VelSpec(), FlowKind(), rbDiameter_->isChecked(), ToUtf8(cbFluids_->currentText()),
                     [this](TvlkNumInp& edit) {
                       const std::optional<TPipeDimension> dimension = PipeDimensionOf(edit);
                       if (!dimension) return EditNumber(edit);
                       const std::optional<double> number = PipeNumber(*dimension);
                       if (!number)
                         throw ECompareInputError(ToUtf8(Tr("'%1' is not a valid floating point value").arg(edit.text())));
                       return *number;
                     });
}

std::array<TvlkNumInp*, 9> TComparePage::TableEdits() const {
  return {editTCompTable_, editTfCompTable_, editL_, editEps_, editV_, editQ_, editDT_, editDiameter_, editRefDiameter_};
}

int TComparePage::VelSpec() const {
  return rbV_->isChecked() ? 0 : rbM_->isChecked() ? 1 : rbF_->isChecked() ? 2 : 3;
}

int TComparePage::FlowKind() const { return rbCapacity_->isChecked() ? flowKind_ : VelSpec(); }

void TComparePage::SetCompTableInputs(const TCompTableInfo& info) {
  SetTableInputs(info);
  // The pipe the pressure-drop page shares, each as its field showed it.
  TPipeGeometry geometry;
  geometry.Restore(TPipeDimension::Diameter, info.DComp, info.Shown.DComp.Text, shownUnits_.DiameterUnit);
  geometry.Restore(TPipeDimension::Roughness, info.Eps, info.Shown.Eps.Text, shownUnits_.RoughnessUnit);
  geometry.Restore(TPipeDimension::Length, info.L, info.Shown.L.Text, shownUnits_.LengthUnit);
  window_.SetPipeGeometry(geometry);
}

void TComparePage::SetTableInputs(const TCompTableInfo& info) {
  const std::array<TvlkNumInp*, 9> edits = TableEdits();
  for (std::size_t i = 0; i < edits.size(); ++i)
    if (!PipeDimensionOf(*edits[i]))
      ShowSavedEditValue(*edits[i], info.*kTableFields[i], (info.Shown.*kTableTexts[i]).Text);
  QRadioButton* flows[] = {rbV_, rbM_, rbF_, rbCapacity_};
  const int velSpec = std::clamp(info.VelSpec, 0, 3);
  // The greyed flow is of the kind it was saved in, so that a unit switch
  // converts it as that and choosing that kind again finds it.
  flowKind_ = velSpec < 3 ? velSpec : std::clamp(info.VValueSpec, 0, 2);
  ChangeEditKind(*editV_, FlowUnit(shownUnits_, flowKind_));
  flows[velSpec]->setChecked(true);
  (info.CompD ? rbDiameter_ : rbPressuredrop_)->setChecked(true);
  // Inputs without a reference fluid (a document lacking the key, or one not
  // installed) take the program's first one, not the one the previous
  // document left.
  const int reference =
      info.RefTName.empty() ? 0 : std::max(cbFluids_->findText(ToQString(info.RefTName), Qt::MatchExactly), 0);
  if (reference < cbFluids_->count()) cbFluids_->setCurrentIndex(reference);
  ShowTableInputs();
}

// The captions in the current language over the units of the last
// calculation: the numbers below are in those.
void TComparePage::WriteCompareHeader() {
  const TCompareRowTexts captions = CompareCaptions();
  sgCompare_->SetColCount(CompareColumnCount);
  if (sgCompare_->RowCount() < CompareHeaderRows + 1) sgCompare_->SetRowCount(CompareHeaderRows + 1);
  sgCompare_->SetFixedRows(CompareHeaderRows);
  sgCompare_->SetFixedCols(1);
  for (int col = 0; col < CompareColumnCount; ++col) {
    sgCompare_->SetCells(col, 0, captions[static_cast<std::size_t>(col)]);
    sgCompare_->SetCells(col, 1, unitTexts_[static_cast<std::size_t>(col)]);
  }
  sgCompare_->AutoSizeColumns(false);
}

void TComparePage::FillGridRows() {
  sgCompare_->Clear();
  sgCompare_->SetRowCount(CompareHeaderRows + std::max<int>(1, static_cast<int>(rows_.size())));
  WriteCompareHeader();
  int row = CompareHeaderRows;
  for (const TCompareRow& fluidRow : rows_) {
    for (int col = 0; col < CompareColumnCount; ++col) {
      sgCompare_->SetCells(col, row, fluidRow.Cells[static_cast<std::size_t>(col)]);
    }
    ++row;
  }
  sgCompare_->AutoSizeColumns(false);
  ShowTableNotes();
}

void TComparePage::ShowTableNotes() {
  QStringList notes;
  // An empty table says why.
  if (!noFluidReason_.empty()) notes << ToQString(noFluidReason_);
  if (calculatedInputs_) {
    // The table's pressure drop includes the fittings, which no edit beside it shows.
    if (const std::optional<std::string> fittings = CompareFittingsLine(calculatedFittingsK_))
      notes << ToQString(*fittings).trimmed();
    for (const std::string& note : CompareTableNotes(*calculatedInputs_, rows_, calculatedUnits_))
      notes << ToQString(note);
  }
  lblCompareNotes_->setText(notes.join('\n'));
  lblCompareNotes_->setVisible(!notes.isEmpty());
}

bool TComparePage::AllFieldsHoldNumbers(const QWidget& area) {
  // A document's replay names its own faults, with no field to go to.
  if (replayErrors_ != nullptr) return true;
  TvlkNumInp* field = FieldWithoutNumberIn(area, *window());
  if (field == nullptr) return true;
  ReturnToNamedField(*field, *window());
  ShowError(NamedNoNumberMessage(*field, *window()));
  return false;
}

std::optional<TComparePage::TFieldOutsideLimits> TComparePage::TableInputOutsideLimits(
    const TCompTableInfo& info) const {
  const std::array<TvlkNumInp*, 9> edits = TableEdits();
  for (std::size_t i = 0; i < edits.size(); ++i) {
    TvlkNumInp& edit = *edits[i];
    // The capacity and its ΔT are inputs only of a capacity flow (the last kind).
    const bool capacityInput = &edit == editQ_ || &edit == editDT_;
    if (edit.Validate() == TValidate::vaNone || (capacityInput && info.VelSpec < 3)) continue;
    const double value = info.*kTableFields[i];
    if (value < edit.Min() || value > edit.Max()) return TFieldOutsideLimits{&edit, value};
  }
  return std::nullopt;
}

bool TComparePage::CalcCompBtnClick() {
  if (!AllFieldsHoldNumbers(*tsTable_)) return false;
  TCompTableInfo info;
  try {
    info = ReadCompTableInputs();
  } catch (const ECompareInputError& error) {
    ShowError(ToQString(error.what()));
    return false;
  }
  if (const std::optional<TFieldOutsideLimits> outside = TableInputOutsideLimits(info)) {
    ReturnToNamedField(*outside->Field, *window());
    ShowError(NamedOutOfRangeMessage(*outside->Field, *window(), outside->Value));
    InputMemory().ClearCompTable(info);
    return false;
  }
  // A document remembers the table shown: none after a refusal.
  if (!CalcTable(info, window_.CompPipeLine())) {
    InputMemory().ClearCompTable(info);
    return false;
  }
  InputMemory().SetCompTable(info, window_.CompPipeLine());
  return true;
}

// Each number as its edit showed it when info was taken: typed with its
// digits (a catalogue pipe's 2.067 in is no 2.07 in), a converted one to the
// edit's decimals (65.6168 ft shown in metres is 20.00).
TCompareInputText TComparePage::InputText(const TCompTableInfo& info) const {
  return [edits = TableEdits(), shown = info.Shown](double TCompTableInfo::*field, double value) {
    const auto at = static_cast<std::size_t>(std::find(kTableFields.begin(), kTableFields.end(), field) -
                                             kTableFields.begin());
    return ToUtf8(WrittenEditText(*edits[at], value, (shown.*kTableTexts[at]).Text));
  };
}

bool TComparePage::CalcTable(const TCompTableInfo& info, const TvlkPipeLine& line) {
  unitTexts_ = CompareUnitTexts(window_.Units());
  try {
    TvlkQuelvor calcFluids(window_.CompFluids().FluidsDir(), 0);
    rows_ = CalcCompareTable(calcFluids, line, window_.Units(), info, &noFluidReason_, InputText(info));
    calculatedInputs_ = info;
    calculatedUnits_ = window_.Units();
    calculatedFittingsK_ = FittingsLossCoefficient(line);
  } catch (const ECompareTableError& error) {
    rows_.clear();
    calculatedInputs_.reset();
    noFluidReason_.clear();
    FillGridRows();
    ShowError(ToQString(error.what()));
    return false;
  }
  FillGridRows();
  return true;
}

void TComparePage::ClearCompareTable() {
  rows_.clear();
  calculatedInputs_.reset();
  noFluidReason_.clear();
  unitTexts_ = CompareUnitTexts(window_.Units());
  FillGridRows();
  InputMemory().ClearCompTable();
}

// The table a document holds is computed with its own inputs and fittings,
// whatever the fields and the pipe the pages share show now.
std::vector<std::string> TComparePage::ReplayCompareTable(TInputMemory& memory) {
  const TInputMemoryReplay replay(memory);
  std::vector<std::string> errors;
  // A document without a table shows none, and its notes name no inputs of before.
  if (!memory.HasCompTable()) {
    ClearCompareTable();
    return errors;
  }
  // A reference not installed is the document's to name, once: no table.
  if (ReferenceMissing(memory.CompTable())) {
    rows_.clear();
    calculatedInputs_.reset();
    unitTexts_ = CompareUnitTexts(window_.Units());
    FillGridRows();
    return errors;
  }
  replayErrors_ = &errors;
  const auto restore = qScopeGuard([this] { replayErrors_ = nullptr; });
  // A document's number outside its field's limits is named, as Calculate
  // names it; no table is computed with it.
  if (const std::optional<TFieldOutsideLimits> outside = TableInputOutsideLimits(memory.CompTable())) {
    rows_.clear();
    calculatedInputs_.reset();
    noFluidReason_.clear();
    FillGridRows();
    ShowError(NamedOutOfRangeMessage(*outside->Field, *window(), outside->Value));
    return errors;
  }
  CalcTable(memory.CompTable(), memory.CompTableLine());
  return errors;
}

bool TComparePage::ReferenceMissing(const TCompTableInfo& info) const {
  return !info.CompD && window_.CompFluids().Registry().FluidIndexByName(info.RefTName) < 0;
}

void TComparePage::GridClicked(int column, int row) {
  if (CompareSortOnClick(column, row) == TCompareSort::None || rows_.empty()) return;
  SortCompareRows(rows_, column);
  FillGridRows();
}

// The notes name the inputs the table shown was computed with, in the units
// it was computed in, whatever the edits show since.
std::vector<std::string> TComparePage::ReportLines() const {
  const TCompTableInfo info = calculatedInputs_.value_or(GetCompTableInputs());
  std::vector<std::string> lines =
      CompareReportLines(info, calculatedInputs_ ? calculatedUnits_ : window_.Units(),
                         calculatedInputs_ ? calculatedFittingsK_ : FittingsLossCoefficient(window_.CompPipeLine()),
                         InputText(info));
  // The outputs carry the lines under the table with their notes.
  if (!noFluidReason_.empty()) lines.push_back(noFluidReason_);
  if (calculatedInputs_)
    for (std::string& note : CompareTableNotes(*calculatedInputs_, rows_, calculatedUnits_))
      lines.push_back(std::move(note));
  return lines;
}

void TComparePage::PrintCompareTable(TvlkPageSurface& surface, int& pageNo) {
  QStringList notes;
  for (const std::string& line : ReportLines()) notes << ToQString(line);
  PrintStringGrid(surface, *sgCompare_, notes, true, pageNo, Tr("Compare"), QString(), QString(), {});
}

void TComparePage::PrintCompBtnClick() {
  const auto job = [this](TvlkPageSurface& surface) {
    int pageNo = 1;
    PrintCompareTable(surface, pageNo);
  };
  if (RunPrintJob) {
    RunPrintJob(job);
  } else {
    RunPrinterJob(this, job, Messages);
  }
}

void TComparePage::CopyCompBtnClick() { CopyToClipboard(*sgCompare_, true, ReportLines()); }

void TComparePage::ExportCSVCompBtnClick() {
  std::optional<TvlkChosenFile> file =
      AskCsvFile ? AskCsvFile() : TQuelvorDesktop().SaveFileName(this, Tr("CSV files (*.csv)"), QStringLiteral("csv"));
  if (!file) return;
  try {
    ExportToCSV(*sgCompare_, ToUtf8(file->name), false, ReportLines(), &file->place);
  } catch (const std::exception& error) {
    ShowError(ToQString(error.what()));
  }
}

void TComparePage::ExportExcelCompBtnClick() { ExportToExcel(*sgCompare_, true, ReportLines(), {{}, nullptr, Messages, this}); }

// ---- The pipe shared with the pressure-drop page -------------------------------

std::array<std::pair<TvlkNumInp*, TPipeDimension>, 3> TComparePage::PipeEdits() const {
  return {{{editDiameter_, TPipeDimension::Diameter},
           {editEps_, TPipeDimension::Roughness},
           {editL_, TPipeDimension::Length}}};
}

std::optional<TPipeDimension> TComparePage::PipeDimensionOf(const TvlkNumInp& edit) const {
  for (const auto& [pipeEdit, dimension] : PipeEdits())
    if (&edit == pipeEdit) return dimension;
  return std::nullopt;
}

std::optional<double> TComparePage::PipeNumber(TPipeDimension dimension) const {
  return window_.PipeGeometry().In(dimension, shownUnits_);
}

void TComparePage::PipeEdited(TPipeDimension dimension, const TvlkNumInp& edit) {
  if (showingGeometry_) return;
  TPipeGeometry geometry = window_.PipeGeometry();
  TypePipeQuantity(geometry, dimension, edit, PipeUnit(shownUnits_, dimension));
  window_.SetPipeGeometry(geometry);
}

void TComparePage::ShowGeometry() {
  const TvlkFlagGuard guard(showingGeometry_);
  for (const auto& [edit, dimension] : PipeEdits())
    ShowPipeQuantity(*edit, window_.PipeGeometry().Get(dimension), PipeUnit(shownUnits_, dimension));
}

void TComparePage::ChoosePipe() {
  // A length that is no number: the dialog shows the field's last good one.
  window_.EditPipeLine(window_.CompPipeLine(),
                       PipeNumber(TPipeDimension::Length).value_or(static_cast<double>(editL_->GetValue())), this);
}

void TComparePage::ShowError(const QString& text) {
  if (replayErrors_ != nullptr) {
    replayErrors_->push_back(ToUtf8(text));
    return;
  }
  (Messages != nullptr ? *Messages : PlatformMessageBoxes()).Error(this, text);
}

}  // namespace quelvor
