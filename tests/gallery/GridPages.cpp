// Gallery pages of the grid family.

#include <QEvent>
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
#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

// A property table of a water solution: two header rows (name, unit), the
// temperature column fixed at the left, a range selected and a cell being edited.
// Rows and columns follow the font, so a larger font keeps whole headers.
class GridPage : public QWidget {
 public:
  TvlkDrawGrid* grid = new TvlkDrawGrid;
  std::shared_ptr<std::map<std::pair<int, int>, std::string>> texts;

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
  page->Fit();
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

}  // namespace
}  // namespace quelvor
