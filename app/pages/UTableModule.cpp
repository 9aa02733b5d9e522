/*
 * Builds and drives the Tables page: a tool bar with print, copy and export actions and a units
 * label, above a stack that shows either a tab widget of property grids or a single grid for a
 * pure fluid. BuildPropertyTables reads the fluid from Fluids, records its kind, trade name and
 * type, fills the grids from the engine's table texts and brings the matching widget to the front.
 * The captions, units label, note lines, copy, export and print that follow all use that recorded
 * kind, not the fluid current at the time of the call. Fluids must be set before a build; until
 * then the grids stay empty.
 */
#include "app/pages/UTableModule.h"

#include <QAction>

#include <array>
#include <QPrinter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

#include "app/widgets/UQuelvorDesktop.h"
#include "controls/CvlkGrids.h"
#include "controls/DvlkTablesExport.h"
#include "controls/vlkFilePrint.h"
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

// Untranslated captions by page index, marked with N_ and translated through Tr when shown;
// PropertyTableCaptions replaces index 1 for ice slurry and index 5 for refrigerants.
constexpr const char* kTableCaptions[PropertyTableCount] = {N_("Density"),           N_("Specific heat"),
                                                            N_("Conductivity"),      N_("Dynamic viscosity"),
                                                            N_("Kinematic viscosity"), N_("Freezing point")};
// Object names of the grids, in the same page order as the captions.
constexpr const char* kTableNames[PropertyTableCount] = {"SGRho", "SGCp", "SGCond", "SGMu", "SGNu", "SGTf"};

}  // namespace

// Returns only as many captions as the kind has tables, so index 1 must exist for ice slurry and
// index 5 for refrigerants, or the overrides below index past the end.
std::vector<QString> PropertyTableCaptions(TFluidKind kind) {
  std::vector<QString> captions;
  for (int i = 0; i < PropertyTableCountOf(kind); ++i) captions.push_back(Tr(kTableCaptions[i]));
  if (kind == fkIceSlurry) captions[1] = Tr("Heat of fusion");
  if (kind == fkRefrigerant) captions[5] = Tr("Heat of evaporation");
  return captions;
}

// ---- The module -------------------------------------------------------------

TTableModule::TTableModule(QObject* parent) : QObject(parent) {
  setObjectName("TableModule");
  // page_ has no parent here; the destructor deletes it, unless a window that adopted it deleted
  // it first and left the QPointer null.
  page_ = new QWidget;
  page_->setObjectName("TSTables");
  toolBar_ = new QToolBar;
  toolBar_->setObjectName("TablesToolBar");
  // Each action is owned by the module and connected to its handler; actions are added to the tool
  // bar in call order, which becomes the button order.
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
  // The label is shown and hidden through the action the tool bar returns for it, as ShowUnits
  // does.
  lblUnitsAction_ = toolBar_->addWidget(lblUnits_);
  pcTables_ = new QTabWidget;
  pcTables_->setObjectName("PCTables");
  // One tab per possible table, each holding a grid that fills the tab with no margins;
  // Retranslate sets the captions, and BuildPropertyTables hides tab 5 for kinds with fewer
  // tables.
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
  // The stack shows either the tab widget or the pure-fluid grid; BuildPropertyTables picks which.
  stack_ = new QStackedWidget;
  stack_->addWidget(pcTables_);
  stack_->addWidget(sgPure_);
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(toolBar_);
  layout->addWidget(stack_, 1);
  // Switching tabs updates the units label to the unit of the new page.
  connect(pcTables_, &QTabWidget::currentChanged, this, &TTableModule::ShowUnits);
  // Sets every text once; builtKind_ starts as a solution, so the captions are a solution's until
  // the first build.
  Retranslate();
}

// Deleting a null QPointer does nothing, so a page its new parent already destroyed is not deleted
// twice.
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
  // Captions follow the kind last built; pages beyond that kind's table count keep the generic
  // caption, so hidden tabs still have text.
  const std::vector<QString> captions = PropertyTableCaptions(builtKind_);
  for (int i = 0; i < PropertyTableCount; ++i) {
    pcTables_->setTabText(i, i < static_cast<int>(captions.size()) ? captions[static_cast<std::size_t>(i)]
                                                                    : Tr(kTableCaptions[i]));
  }
  ShowUnits();
}

void TTableModule::ShowUnits() {
  // A pure fluid's one grid holds every property, so no single unit is shown for it.
  lblUnitsAction_->setVisible(builtKind_ != fkPure);
  // For example, on page 0 the label reads five spaces, "Units" and the bracketed density unit.
  lblUnits_->setText(QStringLiteral("     ") + Tr("Units") + ' ' +
                     ToQString(ConvTypeBracketSymbol(TableUnit(pcTables_->currentIndex()))));
}

TFluidKind TTableModule::Kind() const { return builtKind_; }

// Replaces the grid's content: column 0 and row 0 are fixed headers, and the grid stays at least 2
// by 2 so that one fixed and one body row and column exist. Texts of 0 by 0 therefore give an
// empty 2 by 2 grid.
void TTableModule::FillGrid(TvlkStringGrid& grid, const TTableTexts& texts) {
  grid.Clear();
  grid.SetColCount(std::max(texts.ColCount, 2));
  grid.SetRowCount(std::max(texts.RowCount, 2));
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  for (int row = 0; row < texts.RowCount; ++row) {
    for (int col = 0; col < texts.ColCount; ++col) {
      const std::string& text = texts.At(col, row);
      // Empty texts are skipped because Clear already left those cells blank.
      if (!text.empty()) grid.SetCells(col, row, text);
    }
  }
  grid.AutoSizeColumns(false);
}

void TTableModule::BuildPropertyTables(const TPlotUnits& units) {
  // The units are stored before the fluid check, so TableUnit uses them even when no fluid is
  // loaded.
  TableUnits = units;
  // With no catalogue or no fluid, the grids and the recorded kind keep their previous content.
  if (Fluids == nullptr || Fluids->Fluid() == nullptr) return;
  const TvlkQuelvorFluid& fluid = *Fluids->Fluid();
  builtKind_ = fluid.FluidKind;
  builtTradeName_ = fluid.TradeName;
  builtFluidType_ = Fluids->GetFluidType();
  // A pure fluid gets its single table; the tab pages are left as they were.
  if (builtKind_ == fkPure) {
    FillGrid(*sgPure_, PureFluidTable(*Fluids, units));
    stack_->setCurrentWidget(sgPure_);
    ShowUnits();
    return;
  }
  stack_->setCurrentWidget(pcTables_);
  const int count = PropertyTableCountOf(builtKind_);
  // Only page 5 depends on the kind; any kind with fewer than six tables hides it.
  pcTables_->setTabVisible(5, count == 6);
  // Called after builtKind_ changes so the tab captions fit the new kind; for ice slurry, for
  // example, page 1 becomes "Heat of fusion".
  Retranslate();
  for (int i = 0; i < count; ++i) FillGrid(*grids_[static_cast<std::size_t>(i)], PropertyTable(*Fluids, i, units));
  // If the page in front is now hidden, for example index 5 for a kind with five tables, the first
  // page comes forward.
  if (pcTables_->currentIndex() >= count) pcTables_->setCurrentIndex(0);
  ShowUnits();
}

// Index 1 gives enthalpy for ice slurry because that page shows heat of fusion. Index 5, and any
// other index including -1 when no page is current, takes the default branch: enthalpy for
// refrigerants, temperature otherwise.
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

// The page caption followed by the bracketed unit symbol, as used in note lines and print
// headings.
QString TTableModule::GetTableTitle(int index) const {
  return PageCaption(*pcTables_, index) + ' ' + ToQString(ConvTypeBracketSymbol(TableUnit(index)));
}

// A pure fluid always uses its own grid; otherwise the grid is looked up on the current tab page,
// and that lookup may give null.
TvlkStringGrid* TTableModule::FrontGrid() const {
  if (builtKind_ == fkPure) return sgPure_;
  return FindStringGrid(*pcTables_, pcTables_->currentIndex());
}

// Trade name and fluid type as recorded at the last build; table kinds add the page title with its
// unit, pure fluids do not.
std::vector<std::string> TTableModule::NoteLines(int index) const {
  std::vector<std::string> lines = {builtTradeName_, builtFluidType_};
  if (builtKind_ != fkPure) lines.push_back(ToUtf8(GetTableTitle(index)));
  return lines;
}

void TTableModule::CopyCmdExecute() {
  TvlkStringGrid* grid = FrontGrid();
  if (grid == nullptr) return;
  // For a pure fluid the page index has no effect, because NoteLines adds no title then.
  CopyToClipboard(*grid, false, NoteLines(pcTables_->currentIndex()));
}

void TTableModule::ExportCsvCmdExecute() {
  TvlkStringGrid* grid = FrontGrid();
  if (grid == nullptr) return;
  // When AskCsvFile is set it replaces the desktop dialog; an empty result means cancelled, and
  // nothing is written.
  std::optional<TvlkChosenFile> file =
      AskCsvFile ? AskCsvFile()
                 : TQuelvorDesktop().SaveFileName(page_, Tr("Comma separated values (*.csv)"), QStringLiteral("csv"));
  if (!file) return;
  // Export failures become an error box on the page, from Messages when set and the platform boxes
  // otherwise, instead of leaving the action slot as exceptions.
  try {
    ExportToCSV(*grid, ToUtf8(file->name), false, NoteLines(pcTables_->currentIndex()), &file->place);
  } catch (const std::exception& error) {
    (Messages != nullptr ? *Messages : PlatformMessageBoxes()).Error(page_, ToQString(error.what()));
  }
}

void TTableModule::ExportExcelCmdExecute() {
  // A pure fluid exports its single grid, with note lines that carry no table title.
  if (builtKind_ == fkPure) {
    std::vector<std::string> notes = NoteLines(0);
    ExportToExcel(*sgPure_, true, notes, {{}, nullptr, Messages, page_});
    return;
  }
  std::vector<TvlkNoteLines> notes;
  // Note lines are built for all PropertyTableCount page indexes in page order, hidden pages
  // included.
  for (int i = 0; i < PropertyTableCount; ++i) notes.push_back(NoteLines(i));
  ExportPagesToExcel(*pcTables_, false, true, notes, {{}, nullptr, Messages, page_});
}

void TTableModule::PrintCmdExecute() {
  // Every table starts chosen; only solutions and ice slurry let the user narrow the choice, and
  // cancelling that choice cancels printing.
  std::vector<bool> chosen(PropertyTableCount, true);
  if (builtKind_ == fkSolution || builtKind_ == fkIceSlurry) {
    if (!ChooseTables(*pcTables_, Tr("Print"), Tr("Select tables to print"), chosen)) return;
  }
  // Page 5 is never printed for ice slurry, whatever was chosen.
  if (builtKind_ == fkIceSlurry) chosen[5] = false;
  const auto job = [this, &chosen](TvlkPageSurface& surface) {
    // Page numbering starts at 1 for every print job.
    int pageNo = 1;
    PrintTables(chosen, pageNo, surface);
  };
  // When RunPrintJob is set it replaces the printer dialog.
  if (RunPrintJob) {
    RunPrintJob(job);
  } else {
    RunPrinterJob(page_, job, Messages);
  }
}

// Returns false when the printer dialog is cancelled or the job throws; otherwise returns the
// result of PrintThroughWriter. Errors are shown through messages or, when it is null, the
// platform boxes.
bool RunPrinterJob(QWidget* parent, const std::function<void(TvlkPageSurface&)>& job, TvlkMessageBoxes* messages) {
  QPrinter printer;
  TDocumentPlace place;
  if (!ChoosePrinterWithDialog(printer, parent, place)) return false;
  try {
    return PrintThroughWriter(printer, place, [&] {
      // The page surface wraps the printer and exists only while the callback runs.
      TvlkQtPageSurface surface(printer);
      job(surface);
      return true;
    });
  } catch (const std::exception& error) {
    (messages != nullptr ? *messages : PlatformMessageBoxes()).Error(parent, ToQString(error.what()));
    return false;
  }
}

void TTableModule::PrintTables(const std::vector<bool>& chosen, int& pageNo, TvlkPageSurface& surface) {
  // Each table overwrites notes[0] with its trade name and title; the empty third line stays.
  QStringList notes = {ToQString(builtTradeName_), ToQString(builtFluidType_), QString()};
  const QString tradeName = ToQString(builtTradeName_);
  if (builtKind_ == fkPure) {
    // An empty chosen prints the pure table; only an explicit false at index 0 skips it.
    if (!chosen.empty() && !chosen[0]) return;
    PrintStringGrid(surface, *sgPure_, notes, true, pageNo, tradeName, QString(), QString(), {});
    return;
  }
  const int count = PropertyTableCountOf(builtKind_);
  // Guards against a chosen vector shorter than the table count and against indexes the kind does
  // not have.
  const auto isChosen = [&](int i) { return i < count && i < static_cast<int>(chosen.size()) && chosen[i]; };
  bool any = false;
  for (int i = 0; i < count; ++i) any = any || isChosen(i);
  if (!any) return;  // no blank sheet
  TvlkPrintObject job(surface);
  job.BeginDoc();
  bool first = true;
  // Every chosen table after the first starts on a new page; pageNo keeps counting across tables
  // and returns to the caller through the reference.
  for (int i = 0; i < count; ++i) {
    if (!isChosen(i)) continue;
    if (!first) {
      // The finished table's header rows must not open the new page.
      job.PageCallback = nullptr;
      job.NewPage();
    }
    first = false;
    // For example: the trade name, " - ", the page caption and the bracketed unit.
    notes[0] = tradeName + " - " + GetTableTitle(i);
    AddStringGridToPrint(job, *grids_[static_cast<std::size_t>(i)], notes, true, pageNo, true,
                         PageCaption(*pcTables_, i), tradeName, QString(), {});
  }
  job.EndDoc();
}

}  // namespace quelvor
