/*
 * Lets the user pick the X and Y columns of an import file. SetColumns fills both combo boxes with
 * each column's first name, or its 1-based number when it has none, and shows the file name
 * shortened in the middle. GetColumns returns the chosen pair as 1-based column numbers. Call
 * SetColumns before exec and GetColumns after.
 */
#include "fit/DvlkDataColSelect.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {
constexpr int kFileLabelWidth = 260;
}

QString ShortFileName(const QLabel& label, const std::string& fileName, int width) {
  // Middle elision keeps both the start of the path and the file name's end in view within the
  // given pixel width.
  return label.fontMetrics().elidedText(ToQString(fileName), Qt::ElideMiddle, width);
}

TvlkDataColSelectDlg::TvlkDataColSelectDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Select columns"));
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  fileLabel_ = new QLabel(this);
  fileLabel_->setMinimumWidth(kFileLabelWidth);
  layout->addWidget(heading_);
  layout->addWidget(fileLabel_);
  layout->addWidget(new QLabel(Tr("select X and Y column:"), this));
  auto* form = new QFormLayout;
  xColumn_ = new QComboBox(this);
  yColumn_ = new QComboBox(this);
  // Y can be typed, but NoInsert keeps typed text out of the list. GetColumns looks the typed text
  // up instead.
  yColumn_->setEditable(true);
  yColumn_->setInsertPolicy(QComboBox::NoInsert);
  form->addRow(Tr("X column:"), xColumn_);
  form->addRow(Tr("Y column:"), yColumn_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

void TvlkDataColSelectDlg::SetColumns(const std::string& fileName, const std::vector<TImportColumn>& columns) {
  const int columnCount = static_cast<int>(columns.size());
  count_ = columnCount;
  fileLabel_->setText(ShortFileName(*fileLabel_, fileName, kFileLabelWidth));
  xColumn_->clear();
  yColumn_->clear();
  for (int n = 1; n <= columnCount; ++n) {
    const TImportColumn& column = columns[static_cast<std::size_t>(n - 1)];
    const QString entry = column.Names.empty() ? QString::number(n) : ToQString(column.Names.front());
    xColumn_->addItem(entry);
    yColumn_->addItem(entry);
  }
  // With two or more columns, X defaults to the first and Y to the second. With one column, both
  // show it.
  if (columnCount > 1) {
    xColumn_->setCurrentIndex(0);
    yColumn_->setCurrentIndex(1);
  }
  heading_->setText(Tr("There are %1 columns in the file").arg(columnCount));
}

std::pair<int, int> TvlkDataColSelectDlg::GetColumns() const {
  // At least 1, so the clamps below have a valid range even with no columns.
  const int last = std::max(1, count_);
  // Text that matches no entry gives -1, so Y falls back to column 1. With duplicate names, the
  // first match wins.
  const int yIndex = yColumn_->findText(yColumn_->currentText(), Qt::MatchExactly);
  // With three columns, X at index 2 returns 3. An empty X box (index -1) returns 1.
  return {std::clamp(xColumn_->currentIndex() + 1, 1, last), std::clamp(yIndex + 1, 1, last)};
}

}  // namespace quelvor
