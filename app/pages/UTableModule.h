#pragma once
// The property tables of the main window: for a solution, two-phase fluid or
// ice slurry one table per property over a grid of 5 K and 5 % (and the
// freezing point or heat of evaporation), for a fixed product one table of
// every property over temperature. The cell texts come from the engine
// (app/engine/UTableTexts.h); the module fills its grids with them and
// prints, copies and exports them.

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/UTableTexts.h"
#include "app/pages/UPlotModule.h"
#include "controls/vlkSaveFileDialog.h"

class QAction;
class QStackedWidget;
class QTabWidget;
class QLabel;
class QToolBar;
class QWidget;

namespace quelvor {

class TvlkQuelvor;
class TvlkStringGrid;
class TvlkPrintObject;
class TvlkPageSurface;
class TvlkMessageBoxes;

// Asks for a printer and runs job on it; false when the user cancelled or the
// print failed, which messages (the desktop's boxes when null) then names.
bool RunPrinterJob(QWidget* parent, const std::function<void(TvlkPageSurface&)>& job, TvlkMessageBoxes* messages);

// Page captions of the tables of a kind (translated).
std::vector<QString> PropertyTableCaptions(TFluidKind kind);

class TTableModule : public QObject {
  Q_OBJECT

 public:
  explicit TTableModule(QObject* parent = nullptr);
  ~TTableModule() override;

  TvlkQuelvor* Fluids = nullptr;
  double ConcStep = TableStep;
  double TempStep = TableStep;
  TPlotUnits TableUnits;

  // The "Tables" tab: tool bar, the table pages and the pure-fluid grid.
  QWidget* Page() const { return page_; }
  QTabWidget* TablePages() const { return pcTables_; }
  TvlkStringGrid* Grid(int index) const { return grids_.at(static_cast<std::size_t>(index)); }
  TvlkStringGrid* PureGrid() const { return sgPure_; }

  void BuildPropertyTables(const TPlotUnits& units);
  QString GetTableTitle(int index) const;
  // The chosen tables (by page index) into one job; pageNo runs on.
  void PrintTables(const std::vector<bool>& chosen, int& pageNo, TvlkPageSurface& surface);
  void Retranslate();

  // What the actions work on: the grid in front and its note lines; null
  // when the page in front holds no grid.
  TvlkStringGrid* FrontGrid() const;
  std::vector<std::string> NoteLines(int index) const;

  // The actions; the file or printer is asked for through the seams below.
  void CopyCmdExecute();
  void ExportCsvCmdExecute();
  void ExportExcelCmdExecute();
  void PrintCmdExecute();
  // The file for "Export to CSV" (nothing: cancelled); the default asks with a dialog.
  std::function<std::optional<TvlkChosenFile>()> AskCsvFile;
  // Runs a print job on a surface; the default asks for a printer.
  std::function<bool(const std::function<void(TvlkPageSurface&)>&)> RunPrintJob;
  TvlkMessageBoxes* Messages = nullptr;

 private:
  TFluidKind Kind() const;
  // The unit of table index as built.
  ConvTypeNumber TableUnit(int index) const;
  // "Units [...]" of the table in front.
  void ShowUnits();
  void FillGrid(TvlkStringGrid& grid, const TTableTexts& texts);

  // Owned by the window's page control once added there.
  QPointer<QWidget> page_;
  QToolBar* toolBar_ = nullptr;
  QLabel* lblUnits_ = nullptr;
  // A tool bar shows or hides its widgets by their actions.
  QAction* lblUnitsAction_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QTabWidget* pcTables_ = nullptr;
  std::array<TvlkStringGrid*, PropertyTableCount> grids_{};
  TvlkStringGrid* sgPure_ = nullptr;
  QAction* printCmd_ = nullptr;
  QAction* copyCmd_ = nullptr;
  QAction* exportCsvCmd_ = nullptr;
  QAction* exportExcelCmd_ = nullptr;
  TFluidKind builtKind_ = fkSolution;
  std::string builtTradeName_;
  std::string builtFluidType_;
};

}  // namespace quelvor
