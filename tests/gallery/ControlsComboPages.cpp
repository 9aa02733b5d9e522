// Gallery pages of the labelled edit and the colour, font and line combo boxes.

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QVBoxLayout>

#include <memory>

#include "GalleryRegistry.h"
#include "controls/CvlkColor.h"
#include "controls/CvlkEf_Edit.h"
#include "controls/CvlkFontComboBox.h"
#include "controls/CvlkLineComboBox.h"
#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

// Labelled edits are placed by hand: the label's place is the control's own.
std::unique_ptr<QWidget> MakeLabelledEditPage() {
  // Edits are placed at fixed positions. `row` is a line edit's height, and `step` leaves two rows
  // plus 16 px between edits, which is room for a label above or below. For a row of 22 px, the
  // step is 60.
  auto page = std::make_unique<QWidget>();
  const int row = QLineEdit().sizeHint().height();
  const int step = 2 * row + 16;
  // Each edit is parented to the page, which owns it. The lambda returns the edit so that callers
  // can set text or disable it.
  const auto addEdit = [&](const char* name, const QString& caption, TvlkLblEdit::TLabelPos pos, int x, int y, bool math = false) {
    auto* edit = new TvlkLblEdit(page.get());
    edit->setObjectName(name);
    edit->setGeometry(x, y, 120, row);
    edit->SetLabelText(caption);
    edit->SetLabelIsMath(math);
    edit->SetLabelPos(pos);
    return edit;
  };
  // The left column starts 8 rows in, which leaves room for labels placed on the left.
  const int x = 8 * row;
  addEdit("Temperature", Tr("Temperature"), TvlkLblEdit::TLabelPos::lpLeft, x, 10);
  addEdit("DeltaX", Tr("DELTA;X"), TvlkLblEdit::TLabelPos::lpLeft, x, 10 + step, true);
  addEdit("Capacity", Tr("c;_;p"), TvlkLblEdit::TLabelPos::lpRight, x, 10 + 2 * step, true)->setText("4.18");
  // The top and bottom labelled edits sit 12 rows further right, so their captions do not overlap
  // the left column.
  addEdit("Above", Tr("Caption above"), TvlkLblEdit::TLabelPos::lpTop, x + 12 * row, 10 + row);
  addEdit("Below", Tr("Caption below"), TvlkLblEdit::TLabelPos::lpBottom, x + 12 * row, 10 + step);
  auto* disabled = addEdit("Disabled", Tr("Disabled"), TvlkLblEdit::TLabelPos::lpLeft, x, 10 + 3 * step);
  disabled->setText("12.5");
  disabled->setEnabled(false);
  // The minimum size covers the right column and four steps of rows.
  page->setMinimumSize(x + 20 * row, 10 + 4 * step);
  return page;
}

// A list showing a combo's items as its drop-down draws them.
QListView* ItemList(QComboBox* combo, int rows) {
  // The list shares the combo's model and item delegate, so its rows are drawn exactly as the
  // drop-down draws them.
  auto* list = new QListView;
  list->setModel(combo->model());
  list->setItemDelegate(combo->itemDelegate());
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->ensurePolished();
  // The height is `rows` times the first row's height, plus both frames and 2 px. For example, 17
  // rows of 20 px with a 1 px frame give 17·20 + 2 + 2 = 344.
  list->setFixedHeight(rows * list->sizeHintForRow(0) + 2 * list->frameWidth() + 2);
  return list;
}

std::unique_ptr<QWidget> MakeComboBoxesPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QHBoxLayout(page.get());

  auto* colourGroup = new QGroupBox(Tr("Colours"));
  auto* colourLayout = new QVBoxLayout(colourGroup);
  auto* colours = new TvlkColorComboBox;
  colours->SetSelectedColor(clTeal);
  auto* custom = new TvlkColorComboBox;
  custom->SetExtendedColors(true);
  // With extended colours on, the combo can hold a colour outside the standard list.
  custom->SetSelectedColor(RGBColor(255, 128, 0));
  colourLayout->addWidget(colours);
  colourLayout->addWidget(custom);
  colourLayout->addWidget(ItemList(colours, 17));
  layout->addWidget(colourGroup);

  auto* fontGroup = new QGroupBox(Tr("Font"));
  auto* fontLayout = new QFormLayout(fontGroup);
  auto* fonts = new TvlkFontComboBox;
  auto* styles = new TvlkFontStyleComboBox;
  auto* sizes = new TvlkFontSizeComboBox;
  auto* fontColours = new TvlkFontColorComboBox;
  // The style, size and colour combos are linked to the font combo before the font is selected.
  fonts->SetFontStyleComboBox(styles);
  fonts->SetFontSizeComboBox(sizes);
  fonts->SetFontColorComboBox(fontColours);
  Font font;
  font.name = "Liberation Serif";
  font.size = 12;
  font.styles.italic = true;
  font.color = clNavy;
  fonts->SetSelectedFont(font);
  fontLayout->addRow(Tr("Name:"), fonts);
  fontLayout->addRow(Tr("Style:"), styles);
  fontLayout->addRow(Tr("Size:"), sizes);
  fontLayout->addRow(Tr("Colour:"), fontColours);
  fontLayout->addRow(ItemList(fonts, 8));
  // The style list is made tall enough for all its items.
  fontLayout->addRow(ItemList(styles, styles->count()));
  layout->addWidget(fontGroup);

  auto* lineGroup = new QGroupBox(Tr("Line"));
  auto* lineLayout = new QFormLayout(lineGroup);
  auto* lines = new TvlkLineStyleComboBox;
  auto* width = new TvlkLineWidthUpDown;
  auto* lineColours = new TvlkColorComboBox;
  // The width box and the colour combo are linked to the line-style combo before the colour and
  // width are set.
  lines->SetLineWidthUpDown(width);
  lines->SetLineColorComboBox(lineColours);
  lines->SetLineColor(clRed);
  lines->SetLineWidth(3);
  lineLayout->addRow(Tr("Style:"), lines);
  lineLayout->addRow(Tr("Width:"), width);
  lineLayout->addRow(Tr("Colour:"), lineColours);
  lineLayout->addRow(ItemList(lines, 7));
  layout->addWidget(lineGroup);
  return page;
}

const bool kLabelledEditPage =
    gallery::RegisterPage("controls-labelled-edit", "Labelled edits", MakeLabelledEditPage);
const bool kComboBoxesPage =
    gallery::RegisterPage("controls-combo-boxes", "Colour, font and line combo boxes", MakeComboBoxesPage);

}  // namespace
}  // namespace quelvor
