#include "app/pages/UTableModule.h"

#include <QAction>
#include <QPrintDialog>

#include <array>
#include <QPrinter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "app/MQuelvor.h"
#include "controls/CvlkGrids.h"
#include "controls/DvlkTablesExport.h"
#include "controls/vlkGridUtil.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkPrnObj.h"
#include "controls/vlkQtPageSurface.h"
#include "controls/vlkQtText.h"
#include "controls/vlkTablePrint.h"
#include "core/CvlkQuelvor.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

std::string Bracket(ConvTypeNumber unit) { return ConvTypeBracketSymbol(unit); }

int StepCount(double lo, double hi, double step) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(step > 0) || hi < lo) return 0;
  return static_cast<int>(std::nearbyint((hi - lo) / step)) + 1;
}

std::string ConcCaption(const TvlkQuelvorFluid& fluid) {
  switch (fluid.FluidKind) {
    case fkRefrigerant:
      return "X [-]";
    case fkIceSlurry:
      return TranslateText("X_ice [mass %]");
    default:
      return fluid.GetConcBase() == cbVolume ? TranslateText("X [vol %]") : TranslateText("X [mass %]");
  }
}

constexpr const char* kTableCaptions[PropertyTableCount] = {N_("Density"),           N_("Specific heat"),
                                                            N_("Conductivity"),      N_("Dynamic viscosity"),
                                                            N_("Kinematic viscosity"), N_("Freezing point")};
constexpr const char* kTableNames[PropertyTableCount] = {"SGRho", "SGCp", "SGCond", "SGMu", "SGNu", "SGTf"};

TPropertyGetter TableGetter(int index, TFluidKind kind) {
  switch (index) {
    case 0:
      return &TvlkQuelvorFluid::RhoTX;
    case 1:
      return kind == fkIceSlurry ? &TvlkQuelvorFluid::HEvapTX : &TvlkQuelvorFluid::CpTX;
    case 2:
      return &TvlkQuelvorFluid::CondTX;
    case 3:
      return &TvlkQuelvorFluid::MuTX;
    default:
      return &TvlkQuelvorFluid::NuTX;
  }
}

// Tables 0 to 4: temperatures down, concentrations across; a column starts
// at the first row inside its concentration's temperature range.
TTableTexts PropertyGridTable(TvlkQuelvor& fluids, TvlkQuelvorFluid& fluid, TPropertyGetter getter,
                              const TPlotUnits& units, double cLo, double cHi, double cStep) {
  double tLo = 0, tHi = 0, tStep = 0;
  fluids.GetTempAxisRange(tLo, tHi, cHi, tStep, TableStep);
  const int concCount = StepCount(cLo, cHi, cStep);
  const int tempCount = StepCount(tLo, tHi, tStep);
  TTableTexts table(concCount + 1, tempCount + 1);
  if (concCount == 0 || tempCount == 0) return table;
  table.At(0, 0) = "T " + Bracket(units.Temperature) + " / " + ConcCaption(fluid);
  for (int j = 0; j < concCount; ++j) {
    const double c = cHi - j * cStep;
    const int col = table.ColCount - 1 - j;
    table.At(col, 0) = FormatNumberNA(c);
    double lo = 0, hi = 0, step = 0;
    fluids.GetTempAxisRange(lo, hi, c, step, TableStep);
    for (int row = 1; row <= tempCount; ++row) {
      const double T = tLo + (row - 1) * tStep;
      if (std::isfinite(lo) && lo > -1e30 && !(T > lo - tStep / 2)) continue;
      if (j == 0) table.At(0, row) = FormatNumberNA(T);
      table.At(col, row) = FormatNumberNA((fluid.*getter)(T, c));
    }
  }
  return table;
}

TTableTexts FreezingPointTable(TvlkQuelvorFluid& fluid, double cLo, double cHi, double cStep) {
  const int concCount = StepCount(cLo, cHi, cStep);
  TTableTexts table(2, concCount + 1);
  table.At(0, 0) = ConcCaption(fluid);
  table.At(1, 0) = ToUtf8(Tr("T freeze"));
  for (int j = 0; j < concCount; ++j) {
    const double c = cHi - j * cStep;
    const int row = table.RowCount - 1 - j;
    table.At(0, row) = FormatNumberNA(c);
    table.At(1, row) = FormatNumberNA(fluid.TFreezeX(c));
  }
  return table;
}

TTableTexts LatentHeatTable(TvlkQuelvor& fluids, TvlkQuelvorFluid& fluid, const TPlotUnits& units) {
  double tLo = 0, tHi = 0, tStep = 0;
  fluids.GetTempAxisRange(tLo, tHi, 0, tStep, TableStep);
  const std::vector<double> temperatures = SampleSteps(tLo, tHi, tStep, tStep / 2);
  TTableTexts table(2, static_cast<int>(temperatures.size()) + 1);
  table.At(0, 0) = "T " + Bracket(units.Temperature);
  table.At(1, 0) = "H_evap";
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    table.At(0, row) = FormatNumberNA(temperatures[i]);
    table.At(1, row) = FormatNumberNA(fluid.HEvapTX(temperatures[i], 0));
  }
  return table;
}

}  // namespace

int PropertyTableCountOf(TFluidKind kind) {
  switch (kind) {
    case fkPure:
      return 0;
    case fkIceSlurry:
      return 5;
    default:
      return 6;
  }
}

std::vector<QString> PropertyTableCaptions(TFluidKind kind) {
  std::vector<QString> captions;
  for (int i = 0; i < PropertyTableCountOf(kind); ++i) captions.push_back(Tr(kTableCaptions[i]));
  if (kind == fkIceSlurry) captions[1] = Tr("Heat of fusion");
  if (kind == fkRefrigerant) captions[5] = Tr("Heat of evaporation");
  return captions;
}

TTableTexts PureFluidTable(TvlkQuelvor& fluids, const TPlotUnits& units) {
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  if (fluid == nullptr) return {};
  double tLo = 0, tHi = 0, tStep = 0;
  fluids.GetTempAxisRange(tLo, tHi, 0, tStep, TableStep);
  const std::vector<double> temperatures = SampleSteps(tLo, tHi, tStep, tStep / 2);
  TTableTexts table(6, static_cast<int>(temperatures.size()) + 1);
  table.At(0, 0) = "T " + Bracket(units.Temperature);
  const std::pair<const char*, ConvTypeNumber> headers[] = {{N_("Density"), units.Density},
                                                            {N_("Spec. heat"), units.SpecificHeat},
                                                            {N_("Conductivity"), units.Conductivity},
                                                            {N_("Dynamic visc."), units.DynVisc},
                                                            {N_("Kinematic visc."), units.KinVisc}};
  for (int col = 1; col <= 5; ++col) {
    table.At(col, 0) = ToUtf8(Tr(headers[col - 1].first)) + ' ' + Bracket(headers[col - 1].second);
  }
  using TGetterT = double (TvlkQuelvorFluid::*)(double);
  // A std::array: the sanitizer's bounds check misreads a builtin array of
  // member-function pointers (it reports an index no loop here reaches).
  constexpr std::array<TGetterT, 5> getters = {&TvlkQuelvorFluid::RhoT, &TvlkQuelvorFluid::CpT,
                                               &TvlkQuelvorFluid::CondT, &TvlkQuelvorFluid::MuT,
                                               &TvlkQuelvorFluid::NuT};
  for (std::size_t i = 0; i < temperatures.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const double T = temperatures[i];
    table.At(0, row) = FormatNumberNA(T);
    for (int col = 1; col <= 5; ++col) table.At(col, row) = FormatNumberNA((fluid->*getters[col - 1])(T));
  }
  return table;
}

TTableTexts PropertyTable(TvlkQuelvor& fluids, int index, const TPlotUnits& units) {
  TvlkQuelvorFluid* fluid = fluids.Fluid();
  if (fluid == nullptr || index < 0 || index >= PropertyTableCountOf(fluid->FluidKind)) return {};
  const TRangeCheckOff rangeCheckOff(*fluid);
  double cLo = 0, cHi = 0, cStep = 0;
  fluids.GetConcAxisRange(cLo, cHi, cStep, TableStep);
  if (index < 5) return PropertyGridTable(fluids, *fluid, TableGetter(index, fluid->FluidKind), units, cLo, cHi, cStep);
  if (fluid->FluidKind == fkSolution) return FreezingPointTable(*fluid, cLo, cHi, cStep);
  return LatentHeatTable(fluids, *fluid, units);
}

// ---- The module -------------------------------------------------------------

TTableModule::TTableModule(QObject* parent) : QObject(parent) {
  setObjectName("TableModule");
  page_ = new QWidget;
  page_->setObjectName("TSTables");
  toolBar_ = new QToolBar;
  toolBar_->setObjectName("TablesToolBar");
  const auto newAction = [this](const char* name, void (TTableModule::*handler)()) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    toolBar_->addAction(action);
    return action;
  };
  printCmd_ = newAction("PrintCmd", &TTableModule::PrintCmdExecute);
  copyCmd_ = newAction("CopyCmd", &TTableModule::CopyCmdExecute);
  exportCsvCmd_ = newAction("ExportCsvCmd", &TTableModule::ExportCsvCmdExecute);
  exportExcelCmd_ = newAction("ExportExcelCmd", &TTableModule::ExportExcelCmdExecute);
  lblUnits_ = new QLabel;
  lblUnits_->setObjectName("LblUnits");
  toolBar_->addWidget(lblUnits_);
  pcTables_ = new QTabWidget;
  pcTables_->setObjectName("PCTables");
  for (int i = 0; i < PropertyTableCount; ++i) {
    auto* tab = new QWidget;
    auto* grid = new TvlkStringGrid(tab);
    grid->setObjectName(kTableNames[i]);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    grids_[static_cast<std::size_t>(i)] = grid;
    pcTables_->addTab(tab, QString());
  }
  sgPure_ = new TvlkStringGrid;
  sgPure_->setObjectName("SGPure");
  stack_ = new QStackedWidget;
  stack_->addWidget(pcTables_);
  stack_->addWidget(sgPure_);
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(toolBar_);
  layout->addWidget(stack_, 1);
  connect(pcTables_, &QTabWidget::currentChanged, this, &TTableModule::ShowUnits);
  Retranslate();
}

TTableModule::~TTableModule() { delete page_; }

void TTableModule::Retranslate() {
  printCmd_->setText(Tr("Print..."));
  printCmd_->setToolTip(Tr("Print"));
  copyCmd_->setText(Tr("Copy"));
  copyCmd_->setToolTip(Tr("Copy"));
  exportCsvCmd_->setText(Tr("Export to CSV..."));
  exportCsvCmd_->setToolTip(Tr("Export to CSV"));
  exportExcelCmd_->setText(Tr("Export to Excel..."));
  exportExcelCmd_->setToolTip(Tr("Export to Excel"));
  const std::vector<QString> captions = PropertyTableCaptions(builtKind_);
  for (int i = 0; i < PropertyTableCount; ++i) {
    pcTables_->setTabText(i, i < static_cast<int>(captions.size()) ? captions[static_cast<std::size_t>(i)]
                                                                    : Tr(kTableCaptions[i]));
  }
  ShowUnits();
}

void TTableModule::ShowUnits() {
  lblUnits_->setVisible(builtKind_ != fkPure);
  lblUnits_->setText(QStringLiteral("     ") + Tr("Units") + ' ' + ToQString(Bracket(TableUnit(pcTables_->currentIndex()))));
}

TFluidKind TTableModule::Kind() const { return builtKind_; }

void TTableModule::FillGrid(TvlkStringGrid& grid, const TTableTexts& texts) {
  grid.Clear();
  grid.SetColCount(std::max(texts.ColCount, 2));
  grid.SetRowCount(std::max(texts.RowCount, 2));
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  for (int row = 0; row < texts.RowCount; ++row) {
    for (int col = 0; col < texts.ColCount; ++col) {
      const std::string& text = texts.At(col, row);
      if (!text.empty()) grid.SetCells(col, row, text);
    }
  }
  grid.AutoSizeColumns(false);
}

void TTableModule::BuildPropertyTables(const TPlotUnits& units) {
  TableUnits = units;
  if (Fluids == nullptr || Fluids->Fluid() == nullptr) return;
  const TvlkQuelvorFluid& fluid = *Fluids->Fluid();
  builtKind_ = fluid.FluidKind;
  builtTradeName_ = fluid.TradeName;
  builtFluidType_ = Fluids->GetFluidType();
  if (builtKind_ == fkPure) {
    FillGrid(*sgPure_, PureFluidTable(*Fluids, units));
    stack_->setCurrentWidget(sgPure_);
    ShowUnits();
    return;
  }
  stack_->setCurrentWidget(pcTables_);
  const int count = PropertyTableCountOf(builtKind_);
  pcTables_->setTabVisible(5, count == 6);
  Retranslate();
  for (int i = 0; i < count; ++i) FillGrid(*grids_[static_cast<std::size_t>(i)], PropertyTable(*Fluids, i, units));
  if (pcTables_->currentIndex() >= count) pcTables_->setCurrentIndex(0);
  ShowUnits();
}

ConvTypeNumber TTableModule::TableUnit(int index) const {
  ConvTypeNumber unit = TableUnits.Temperature;
  switch (index) {
    case 0:
      unit = TableUnits.Density;
      break;
    case 1:
      unit = builtKind_ == fkIceSlurry ? TableUnits.Enthalpy : TableUnits.SpecificHeat;
      break;
    case 2:
      unit = TableUnits.Conductivity;
      break;
    case 3:
      unit = TableUnits.DynVisc;
      break;
    case 4:
      unit = TableUnits.KinVisc;
      break;
    default:
      unit = builtKind_ == fkRefrigerant ? TableUnits.Enthalpy : TableUnits.Temperature;
      break;
  }
  return unit;
}

QString TTableModule::GetTableTitle(int index) const {
  return PageCaption(*pcTables_, index) + ' ' + ToQString(Bracket(TableUnit(index)));
}

TvlkStringGrid* TTableModule::FrontGrid() const {
  if (builtKind_ == fkPure) return sgPure_;
  return FindStringGrid(*pcTables_, pcTables_->currentIndex());
}

std::vector<std::string> TTableModule::NoteLines(int index) const {
  std::vector<std::string> lines = {builtTradeName_, builtFluidType_};
  if (builtKind_ != fkPure) lines.push_back(ToUtf8(GetTableTitle(index)));
  return lines;
}

void TTableModule::CopyCmdExecute() {
  TvlkStringGrid* grid = FrontGrid();
  if (grid == nullptr) return;
  CopyToClipboard(*grid, false, NoteLines(pcTables_->currentIndex()));
}

void TTableModule::ExportCsvCmdExecute() {
  TvlkStringGrid* grid = FrontGrid();
  if (grid == nullptr) return;
  const std::optional<QString> file =
      AskCsvFile ? AskCsvFile()
                 : TQuelvorDesktop().SaveFileName(page_, Tr("Comma separated values (*.csv)"), QStringLiteral("csv"));
  if (!file) return;
  try {
    ExportToCSV(*grid, ToUtf8(*file), false, NoteLines(pcTables_->currentIndex()));
  } catch (const std::exception& error) {
    (Messages != nullptr ? *Messages : PlatformMessageBoxes()).Error(page_, ToQString(error.what()));
  }
}

void TTableModule::ExportExcelCmdExecute() {
  if (builtKind_ == fkPure) {
    std::vector<std::string> notes = NoteLines(0);
    ExportToExcel(*sgPure_, true, notes, {{}, nullptr, Messages, page_});
    return;
  }
  std::vector<TvlkNoteLines> notes;
  for (int i = 0; i < PropertyTableCount; ++i) notes.push_back(NoteLines(i));
  ExportPagesToExcel(*pcTables_, false, true, notes, {{}, nullptr, Messages, page_});
}

void TTableModule::PrintCmdExecute() {
  std::vector<bool> chosen(PropertyTableCount, true);
  if (builtKind_ == fkSolution || builtKind_ == fkIceSlurry) {
    if (!ChooseTables(*pcTables_, Tr("Print"), Tr("Select tables to print"), chosen)) return;
  }
  if (builtKind_ == fkIceSlurry) chosen[5] = false;
  const auto job = [this, &chosen](TvlkPageSurface& surface) {
    int pageNo = 1;
    PrintTables(chosen, pageNo, surface);
  };
  if (RunPrintJob) {
    RunPrintJob(job);
  } else {
    RunPrinterJob(page_, job);
  }
}

bool RunPrinterJob(QWidget* parent, const std::function<void(TvlkPageSurface&)>& job) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  TvlkQtPageSurface surface(printer);
  job(surface);
  return true;
}

void TTableModule::PrintTables(const std::vector<bool>& chosen, int& pageNo, TvlkPageSurface& surface) {
  QStringList notes = {ToQString(builtTradeName_), ToQString(builtFluidType_), QString()};
  const QString tradeName = ToQString(builtTradeName_);
  if (builtKind_ == fkPure) {
    if (!chosen.empty() && !chosen[0]) return;
    PrintStringGrid(surface, *sgPure_, notes, true, pageNo, tradeName, QString(), QString(), {});
    return;
  }
  const int count = PropertyTableCountOf(builtKind_);
  const auto isChosen = [&](int i) { return i < count && i < static_cast<int>(chosen.size()) && chosen[i]; };
  bool any = false;
  for (int i = 0; i < count; ++i) any = any || isChosen(i);
  if (!any) return;  // no blank sheet
  TvlkPrintObject job(surface);
  job.BeginDoc();
  bool first = true;
  for (int i = 0; i < count; ++i) {
    if (!isChosen(i)) continue;
    if (!first) {
      // The finished table's header rows must not open the new page.
      job.PageCallback = nullptr;
      job.NewPage();
    }
    first = false;
    notes[0] = tradeName + " - " + GetTableTitle(i);
    AddStringGridToPrint(job, *grids_[static_cast<std::size_t>(i)], notes, true, pageNo, true,
                         PageCaption(*pcTables_, i), tradeName, QString(), {});
  }
  job.EndDoc();
}

}  // namespace quelvor
