// Gallery pages of the grid family.

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "GalleryRegistry.h"
#include "controls/CvlkGrids.h"
#include "controls/CvlkItemGrid.h"
#include "controls/DvlkTableProgress.h"
#include "controls/DvlkTablesExport.h"
#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

// A property table of a water solution: two header rows (name, unit), the
// temperature column fixed at the left, a range selected and a cell being edited.
// Rows and columns follow the font, so a larger font keeps whole headers.
class GridPage : public QWidget {
 public:
  // Created here and placed in a layout by MakeDrawGridPage, which makes the page its parent and
  // owner.
  TvlkDrawGrid* grid = new TvlkDrawGrid;
  // Shared with the grid's callbacks and keyed by (column, row); null until MakeDrawGridPage sets
  // it, which is why changeEvent checks it.
  std::shared_ptr<std::map<std::pair<int, int>, std::string>> texts;

  // Row height is the bold font's height plus 6; each column is the bold width of its row 0 text
  // plus 16, but at least 84, so a 100 px header gives 116 and a 40 px one 84. operator[] adds an
  // empty text for a column without a header.
  void Fit() {
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    grid->SetDefaultRowHeight(metrics.height() + 6);
    for (int c = 0; c < grid->ColCount(); ++c)
      grid->SetColWidth(c, std::max(84, metrics.horizontalAdvance(ToQString((*texts)[{c, 0}])) + 16));
  }

 protected:
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    // A font change, such as one passed down from a parent or the application, refits rows and
    // columns so headers stay whole.
    if (event->type() == QEvent::FontChange && texts) Fit();
  }
};

std::unique_ptr<QWidget> MakeDrawGridPage() {
  auto page = std::make_unique<GridPage>();
  auto* layout = new QVBoxLayout(page.get());
  TvlkDrawGrid* grid = page->grid;
  layout->addWidget(grid);

  const std::array<const char*, 6> names = {N_("Temperature"),  N_("Density"),   N_("Specific heat"),
                                            N_("Conductivity"), N_("Viscosity"), N_("Freezing point")};
  const std::array<const char*, 6> units = {"°C", "kg/m³", "kJ/(kg·K)", "W/(m·K)", "mPa·s", "°C"};
  auto texts = std::make_shared<std::map<std::pair<int, int>, std::string>>();
  page->texts = texts;
  const int rows = 16;
  for (int c = 0; c < 6; ++c) {
    (*texts)[{c, 0}] = ToUtf8(Tr(names[static_cast<std::size_t>(c)]));
    (*texts)[{c, 1}] = units[static_cast<std::size_t>(c)];
  }
  for (int r = 2; r < rows; ++r) {
    // Data rows step 5 degrees from -10: row 2 is -10, row 15 is 55.
    const double t = -10.0 + 5.0 * (r - 2);
    const auto text = [](double value, int decimals) { return ToUtf8(QString::number(value, 'f', decimals)); };
    (*texts)[{0, r}] = text(t, 1);
    (*texts)[{1, r}] = text(1042.0 - 0.32 * t - 0.0028 * t * t, 1);
    (*texts)[{2, r}] = text(3.74 + 0.0031 * t, 3);
    (*texts)[{3, r}] = text(0.410 + 0.00084 * t, 3);
    (*texts)[{4, r}] = text(7.9 * std::exp(-0.034 * (t + 10.0)), 2);
    (*texts)[{5, r}] = "-15.7";
  }

  grid->SetColCount(6);
  grid->SetRowCount(rows);
  grid->SetFixedRows(2);
  // Fit runs after SetColCount, since its loop covers only the columns that exist.
  page->Fit();
  // Cells without an entry are left undrawn; rows under FixedRows (0 and 1) are centred, only row
  // 0 is bold, and data is right-aligned inside a rect inset 4 px left and 5 px right. The lambda
  // holds texts by shared_ptr, so the map lives as long as the callback.
  grid->OnDrawCell = [grid, texts](int col, int row, const QRect& rect, TvlkGridDrawState state, QPainter& painter) {
    const auto found = texts->find({col, row});
    if (found == texts->end()) return;
    const bool header = row < grid->FixedRows();
    QFont font = painter.font();
    font.setBold(row == 0);
    painter.setFont(font);
    const Qt::Alignment align = header ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    painter.drawText(rect.adjusted(4, 0, -5, 0), align, ToQString(found->second));
    (void)state;
  };
  // Reading goes through operator[], so opening the editor on a cell with no text adds an empty
  // entry; writing stores the edited text, which the draw callback then shows.
  grid->OnGetEditText = [texts](int col, int row, std::string& value) { value = (*texts)[{col, row}]; };
  grid->OnSetEditText = [texts](int col, int row, const std::string& value) { (*texts)[{col, row}] = value; };
  grid->SetOptions(grid->Options() | goColSizing | goEditing | goAlwaysShowEditor | goTabs);
  grid->SetCurrentCell(4, 8, true, true);
  grid->SetCurrentCell(2, 5, false, true);
  grid->SetEditing(true);
  grid->setMinimumSize(560, 300);
  return page;
}

const bool kDrawGridPage =
    gallery::RegisterPage("controls-grid", Tr("Draw grid"), [] { return MakeDrawGridPage(); });

// A comparison table: a merged heading over two columns in the header rows,
// numbers right-aligned, one row custom-coloured, an empty cell blank-coloured,
// the first row bold through the font event; columns fitted to the texts.
class StringGridPage : public QWidget {
 public:
  // Owned by the page once placed in its layout; created with the page, so changeEvent needs no
  // null check.
  TvlkStringGrid* grid = new TvlkStringGrid;

 protected:
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) Fit();
  }

 public:
  // Row height follows the grid's font; columns are first auto-sized to their texts, then each
  // widened by 8 px.
  void Fit() {
    grid->SetDefaultRowHeight(QFontMetrics(grid->font()).height() + 6);
    grid->AutoSizeColumns(false);
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidth(c, grid->ColWidth(c) + 8);
  }
};

std::unique_ptr<QWidget> MakeStringGridPage() {
  auto page = std::make_unique<StringGridPage>();
  auto* layout = new QVBoxLayout(page.get());
  TvlkStringGrid* grid = page->grid;
  layout->addWidget(grid);
  const std::array<const char*, 5> fluids = {"Ethylene glycol - water", "Propylene glycol - water",
                                             "Potassium formate - water", "Calcium chloride - water",
                                             "Ethanol - water"};
  // Each row belongs to one fluid and holds concentration, two pressure-drop values and specific
  // heat for columns 1 to 4.
  const std::array<std::array<const char*, 4>, 5> values = {{{"30.0", "1045.2", "12.81", "3.61"},
                                                             {"33.0", "1036.7", "16.94", "3.72"},
                                                             {"26.0", "1198.3", "9.07", ""},
                                                             {"20.0", "1189.5", "9.88", "3.05"},
                                                             {"24.0", "972.4", "15.62", "4.08"}}};
  grid->SetColCount(5);
  grid->SetRowCount(7);
  grid->SetFixedRows(2);
  // Row 0 leaves column 3 empty: the heading in column 2 is the one merged over columns 2 and 3
  // below, each with its own unit in row 1.
  grid->SetCells(0, 0, ToUtf8(Tr("Fluid")));
  grid->SetCells(1, 0, ToUtf8(Tr("Concentration")));
  grid->SetCells(2, 0, ToUtf8(Tr("Pressure drop")));
  grid->SetCells(4, 0, ToUtf8(Tr("Specific heat")));
  grid->SetCells(1, 1, "%");
  grid->SetCells(2, 1, "kPa");
  grid->SetCells(3, 1, "kPa/100 m");
  grid->SetCells(4, 1, "kJ/(kg·K)");
  // Data starts at row 2, below the two fixed rows; fluid names go to column 0 and values to
  // columns 1 to 4.
  for (int r = 0; r < 5; ++r) {
    grid->SetCells(0, r + 2, ToUtf8(Tr(fluids[static_cast<std::size_t>(r)])));
    for (int c = 0; c < 4; ++c) grid->SetCells(c + 1, r + 2, values[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  }
  grid->MergedRanges = {{2, 0, 3, 0}};
  grid->SetFixedColumnAlign({caLeft, caCenter, caCenter, caCenter, caCenter});
  grid->SetColumnAlign({caLeft, caRight, caRight, caRight, caRight});
  grid->CustomColoredRows = {6};
  grid->SetCustomFixedColor(clCream);
  grid->SetColorBlanks(true);
  grid->SetBlankColor(clMoneyGreen);
  grid->OnGetCellFont = [](int, int row, const std::string&, bool, QFont& font) { font.setBold(row == 0); };
  grid->SetOptions(grid->Options() | goColSizing);
  grid->SetCurrentCell(2, 3, true, true);
  grid->SetCurrentCell(3, 5, false, true);
  // Fit comes after every cell is set, so the auto-size measures the final texts.
  page->Fit();
  grid->setMinimumSize(560, 200);
  return page;
}

const bool kStringGridPage =
    gallery::RegisterPage("controls-string-grid", Tr("String grid"), [] { return MakeStringGridPage(); });

// The table chooser over the tables of a property page, two of them ticked.
std::unique_ptr<QWidget> MakeTablesExportPage() {
  auto dialog = std::make_unique<TTablesExportDlg>();
  dialog->setWindowTitle(Tr("Export to Excel"));
  for (const char* table : {N_("Pure fluid"), N_("Density"), N_("Specific heat"), N_("Thermal conductivity"),
                            N_("Dynamic viscosity"), N_("Kinematic viscosity")}) {
    auto* item = new QListWidgetItem(Tr(table), dialog->List());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The untranslated key is compared, so Density and Dynamic viscosity stay ticked in any
    // language.
    item->setCheckState(std::string(table) == "Density" || std::string(table) == "Dynamic viscosity" ? Qt::Checked
                                                                                                      : Qt::Unchecked);
  }
  return dialog;
}

// The progress window of a page export halfway through its third table.
std::unique_ptr<QWidget> MakeTableProgressPage() {
  auto dialog = std::make_unique<TTableProgressDlg>();
  // Two of six tables are done and the third is at 8 of its 19 steps.
  dialog->SetOverallMax(6);
  dialog->OverallBar()->setValue(2);
  dialog->SetDetailMax(19);
  dialog->DetailBar()->setValue(8);
  dialog->DetailLabel()->setText(Tr("Exporting %1").arg(Tr("Thermal conductivity")));
  // Non-modal, so while shown as a window it blocks no other window of the gallery.
  dialog->setWindowModality(Qt::NonModal);
  return dialog;
}

const bool kTablesExportPage =
    gallery::RegisterPage("controls-tables-export", Tr("Table chooser"), [] { return MakeTablesExportPage(); });
const bool kTableProgressPage =
    gallery::RegisterPage("controls-table-progress", Tr("Table progress"), [] { return MakeTableProgressPage(); });

// A fittings table: name, loss coefficient and count, a drop-down kind, a
// check column and a button column; the loss coefficient being edited.
class ItemGridPage : public QWidget {
 public:
  TvlkItemGrid* grid = new TvlkItemGrid;

 protected:
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    // A font change refits the row height and column widths, then the minimum width that depends
    // on them.
    if (event->type() == QEvent::FontChange) {
      grid->SetDefaultRowHeight(QFontMetrics(grid->font()).height() + 6);
      grid->AutoSizeColumns();
      ShowAllColumns();
    }
  }

 public:
  // Wide enough for every column at the page's font.
  void ShowAllColumns() {
    // The width adds both frames, 4 px, and each column plus 1 px; with frame 1 and six 100 px
    // columns that is 2 + 4 + 606 = 612, while sums under 560 keep 560.
    int width = 2 * grid->frameWidth() + 4;
    for (int c = 0; c < grid->ColCount(); ++c) width += grid->Grid().ColWidth(c) + 1;
    grid->setMinimumSize(std::max(560, width), 180);
  }
};

std::unique_ptr<QWidget> MakeItemGridPage(bool flat) {
  auto page = std::make_unique<ItemGridPage>();
  auto* layout = new QVBoxLayout(page.get());
  TvlkItemGrid* grid = page->grid;
  grid->SetFlat(flat);
  layout->addWidget(grid);
  TColumnKinds kinds;
  kinds.LoadStreamed({1, 0, 0, 2, 0, 1, 3, 0, 1, 5, 0, 0, 6, 0, 0, 4, 0, 0});
  grid->DefaultComboItems = {ToUtf8(Tr("Welded")), ToUtf8(Tr("Threaded")), ToUtf8(Tr("Flanged"))};
  grid->DefaultInt = 1;
  grid->SetColumnKinds(kinds);
  grid->SetFixedCols(0);
  // Row 0 holds the headers and rows 1 to 4 the four fittings.
  grid->SetRowCount(5);
  const std::array<const char*, 6> headers = {N_("Fitting"), N_("Loss coefficient"), N_("Count"),
                                              N_("Joint"), N_("In use"), N_("Details")};
  for (int c = 0; c < 6; ++c) grid->SetCells(c, 0, ToUtf8(Tr(headers[static_cast<std::size_t>(c)])));
  const std::array<const char*, 4> names = {N_("Elbow 90°"), N_("Tee, branch flow"), N_("Gate valve"), N_("Bend")};
  const std::array<double, 4> zetas = {0.75, 1.3, 0.17, 0.4};
  // Row r takes name and loss coefficient r - 1; counts come out 2, 3, 1, 2, joint indices 1, 2,
  // 0, 1, and only row 3, the gate valve, is unticked.
  for (int r = 1; r < 5; ++r) {
    grid->SetText(0, r, ToUtf8(Tr(names[static_cast<std::size_t>(r - 1)])));
    grid->SetFloat(1, r, zetas[static_cast<std::size_t>(r - 1)]);
    grid->SetInt(2, r, r % 3 + 1);
    grid->SetComboIndex(3, r, r % 3);
    grid->SetChecked(4, r, r != 3);
  }
  grid->FillDefaults();
  // Sizes are set after the cells are filled, so columns fit their texts, and the minimum width
  // then follows those columns.
  grid->SetDefaultRowHeight(QFontMetrics(grid->font()).height() + 6);
  grid->AutoSizeColumns();
  page->ShowAllColumns();
  // Once shown, a press on the second loss coefficient opens its editor.
  QTimer::singleShot(0, grid, [grid] {
    // Cell (1, 2) is the second fitting's loss coefficient; the press lands at the midpoint of its
    // bounds, for example Left 100 and Right 180 give x = 140.
    const TvlkGridRect cell = grid->Grid().CellBounds(1, 2);
    const QPointF at((cell.Left + cell.Right) / 2.0, (cell.Top + cell.Bottom) / 2.0);
    QWidget* viewport = grid->Grid().viewport();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The press reports the left button as held; the release reports no buttons, as a real
      // release does.
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      // sendEvent delivers each event at once and in order, press before release.
      QCoreApplication::sendEvent(viewport, &event);
    }
  });
  return page;
}

const bool kItemGridPage =
    gallery::RegisterPage("controls-item-grid", Tr("Item grid"), [] { return MakeItemGridPage(false); });
const bool kFlatItemGridPage =
    gallery::RegisterPage("controls-item-grid-flat", Tr("Item grid, flat"), [] { return MakeItemGridPage(true); });

}  // namespace
}  // namespace quelvor
