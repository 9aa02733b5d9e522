/*
 * Keeps the known fluid types in a TFluidTypeList. Its Add rejects a name already present (letter
 * case ignored) and inserts every other name in case-insensitive name order. ReadFluidTypes
 * collects the types from the fit-fluid files of one folder. TFluidNamesDlg shows the list's rows
 * in a read-only table where one row can be selected. AddBtnClick runs the add dialog through
 * RunAddDialog and hands its texts to AddFluid, which adds them to the list and rebuilds the table
 * with ShowRows, keeping the selection by name. The Get... methods read the texts of the selected
 * row.
 */
#include "fit/DFluidNames.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "fit/DAddFluid.h"

namespace quelvor {

// Only Name takes part in the checks, so two types with the same name but different CAS numbers
// count as duplicates.
bool TFluidTypeList::Add(const TFluidType& type) {
  const auto sameName = [&](const TFluidType& row) { return row.Name.compare(type.Name, Qt::CaseInsensitive) == 0; };
  // The duplicate check runs before the insert, so a rejected call leaves rows_ unchanged and the
  // one-row-per-name rule holds.
  if (std::any_of(rows_.begin(), rows_.end(), sameName)) return false;
  const auto before = [](const TFluidType& row, const QString& name) {
    return row.Name.compare(name, Qt::CaseInsensitive) < 0;
  };
  // lower_bound finds the first row whose name is not below the new name. For example, with rows
  // "Air" and "Water", adding "glycol" goes between them, because "Air" < "glycol" < "Water" when
  // case is ignored.
  rows_.insert(std::lower_bound(rows_.begin(), rows_.end(), type.Name, before), type);
  return true;
}

std::vector<TFluidType> ReadFluidTypes(const TFluidFolderRead& folder) {
  std::vector<TFluidType> types;
  for (const std::string& name : FitFluidFileNamesIn(folder.Folder)) {
    try {
      const IniStore file = IniStore::LoadIn(folder.Folder, name, folder.PathOf(name));
      // A file without a FluidName entry, or with an empty one, adds no type. Missing CASNr or
      // Formula entries become empty texts.
      const std::string fluid = file.ReadString("General", "FluidName", "");
      if (!fluid.empty())
        types.push_back({ToQString(fluid), ToQString(file.ReadString("General", "CASNr", "")),
                         ToQString(file.ReadString("General", "Formula", ""))});
    } catch (const EvlkFileError&) {
      // A file that cannot be read names no type.
    }
  }
  return types;
}

TFluidNamesDlg::TFluidNamesDlg(QWidget* parent) : QDialog(parent) {
  list_ = new QTableWidget(0, 3, this);
  list_->verticalHeader()->hide();
  list_->setShowGrid(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  list_->horizontalHeader()->setSectionsClickable(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list_->horizontalHeader()->setStretchLastSection(true);
  // Each row is the font's line height plus 6 pixels, so the row height follows the font size.
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);

  add_ = new QPushButton(this);
  ok_ = new QPushButton(this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  connect(add_, &QPushButton::clicked, this, &TFluidNamesDlg::AddBtnClick);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // A double-click accepts the dialog the same way OK does. The caller then reads the selected row
  // through the Get... methods.
  connect(list_, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  setFixedSize(476, 335);

  // The add dialog is created once, as a child of this dialog, and reused. AddBtnClick clears only
  // the name and CAS number, so the formula field keeps its last text.
  addDialog_ = new TAddFluidDlg(this);
  // By default the add dialog runs modally. Tests assign a function that returns true or false
  // without a display.
  RunAddDialog = [](TAddFluidDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
  BuildTexts();
}

TFluidNamesDlg::~TFluidNamesDlg() = default;

void TFluidNamesDlg::BuildTexts() {
  setWindowTitle(Tr("Existing fluid types"));
  list_->setHorizontalHeaderLabels({Tr("Type"), Tr("CAS number"), Tr("Formula")});
  FitColumns();
  add_->setText(Tr("Add"));
  ok_->setText(Tr("OK"));
  cancel_->setText(Tr("Cancel"));
  // The add dialog's texts follow the same language change.
  addDialog_->BuildTexts();
}

void TFluidNamesDlg::AddFluid(const QString& name, const QString& casNr, const QString& formula) {
  // For a duplicate name, nothing is added and the table is not rebuilt.
  if (!types_.Add({name, casNr, formula})) return;
  ShowRows();
}

void TFluidNamesDlg::ShowRows() {
  // The selected name and whether any row was selected are read before clearSelection and the item
  // replacement below, which would lose them.
  const QString selected = GetFluidName();
  const bool hadSelection = !list_->selectedItems().isEmpty();
  list_->clearSelection();
  const std::vector<TFluidType>& rows = types_.Rows();
  list_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < list_->rowCount(); ++r) {
    const TFluidType& type = rows[static_cast<std::size_t>(r)];
    const QString texts[] = {type.Name, type.CASNr, type.Formula};
    for (int c = 0; c < 3; ++c) list_->setItem(r, c, new QTableWidgetItem(texts[c]));
    // The match is exact and case-sensitive. Because names are unique regardless of case, at most
    // one row matches. A newly added row is not selected.
    if (hadSelection && type.Name == selected) list_->selectRow(r);
  }
  FitColumns();
}

// The columns are 200, 100 and 100 pixels wide, wider where a text needs it.
void TFluidNamesDlg::FitColumns() {
  // Columns are first sized to their contents and then raised to their least width. A name column
  // whose text needs 240 pixels stays at 240; a CAS column needing 80 becomes 100.
  list_->resizeColumnsToContents();
  const int least[] = {200, 100, 100};
  for (int c = 0; c < 3; ++c) list_->setColumnWidth(c, std::max(least[c], list_->columnWidth(c)));
}

QString TFluidNamesDlg::SelectedText(int column) const {
  const QList<QTableWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return {};
  // With single selection by rows, every selected item lies in one row, so the first item's row is
  // the selected row. A missing cell gives an empty text.
  const QTableWidgetItem* item = list_->item(selected.front()->row(), column);
  return item ? item->text() : QString();
}

QString TFluidNamesDlg::GetFluidName() const { return SelectedText(0); }
QString TFluidNamesDlg::GetCASNr() const { return SelectedText(1); }
QString TFluidNamesDlg::GetFormula() const { return SelectedText(2); }

void TFluidNamesDlg::AddBtnClick() {
  // The title is set again each time.
  addDialog_->setWindowTitle(Tr("Add fluid type"));
  addDialog_->EditFluidName->clear();
  addDialog_->EditCASNr->clear();
  addDialog_->EditFluidName->setFocus();
  // On Cancel nothing is added.
  if (!RunAddDialog(*addDialog_)) return;
  AddFluid(addDialog_->EditFluidName->text(), addDialog_->EditCASNr->text(), addDialog_->EditFormula->text());
}

}  // namespace quelvor
