/*
 * Offers a checklist dialog for choosing tab pages, and ChooseTables, which fills it from a
 * QTabWidget. Each visible page becomes a checkable item, preset from choices. On acceptance the
 * check marks go back into choices at the pages' indexes, while hidden pages keep their earlier
 * values. In single-select mode, checking one item unchecks the others, and the All and None
 * buttons are hidden.
 */
#include "controls/DvlkTablesExport.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"

namespace quelvor {

TTablesExportDlg::TTablesExportDlg(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel(Tr("Select tables to export:"))),
      list_(new QListWidget),
      okButton_(new QPushButton(Tr("OK"))),
      cancelButton_(new QPushButton(Tr("Cancel"))),
      allButton_(new QPushButton(Tr("All"))),
      noneButton_(new QPushButton(Tr("None"))) {
  setWindowTitle(Tr("Export"));
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addWidget(prompt_, 0, 0);
  layout->addWidget(list_, 1, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  buttons->addSpacing(20);
  buttons->addWidget(allButton_);
  buttons->addWidget(noneButton_);
  buttons->addStretch();
  layout->addLayout(buttons, 1, 1);
  list_->setMinimumSize(281, 286);
  for (QPushButton* button : {okButton_, cancelButton_, allButton_, noneButton_}) button->setMinimumSize(75, 25);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(allButton_, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(noneButton_, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(list_, &QListWidget::itemChanged, this, &TTablesExportDlg::ItemChanged);
  SetSingleSelect(false);
}

void TTablesExportDlg::SetPrompt(const QString& text) { prompt_->setText(text); }

void TTablesExportDlg::SetSingleSelect(bool on) {
  singleSelect_ = on;
  allButton_->setVisible(!on);
  noneButton_->setVisible(!on);
}

void TTablesExportDlg::SetAllChecked(bool checked) {
  // Blocks itemChanged, so ItemChanged does not run once for each item.
  const QSignalBlocker block(list_);
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  list_->viewport()->update();
}

void TTablesExportDlg::ItemChanged(QListWidgetItem* item) {
  // Only a newly checked item in single-select mode acts; unchecking touches no other item, so it
  // is possible for none to end up checked.
  if (!singleSelect_ || item->checkState() != Qt::Checked) return;
  // Blocked, so unchecking the others does not call back into ItemChanged.
  const QSignalBlocker block(list_);
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i) != item) list_->item(i)->setCheckState(Qt::Unchecked);
  list_->viewport()->update();
}

QString PageCaption(const QTabWidget& pages, int index) {
  QString text = pages.tabText(index);
  // Mnemonic ampersands are dropped: '&&' is parked on character 0x1, each single '&' is removed,
  // then 0x1 becomes a literal '&'; "&Sales && Costs" gives "Sales & Costs".
  text.replace(QLatin1String("&&"), QString(QChar(0x1)));
  text.remove(QLatin1Char('&'));
  return text.replace(QChar(0x1), QLatin1Char('&'));
}

bool ChooseTables(QTabWidget& pages, const QString& caption, const QString& prompt, std::vector<bool>& choices,
                  const TTablesChooserRun& run) {
  // One entry per page, with new entries false; a longer vector is cut down to the page count.
  choices.resize(static_cast<std::size_t>(pages.count()), false);
  TTablesExportDlg dialog(pages.window());
  dialog.setWindowTitle(caption);
  dialog.SetSingleSelect(false);
  dialog.SetPrompt(prompt);
  // Row i shows page shown[i], because hidden pages get no row.
  std::vector<int> shown;  // page of each item
  for (int k = 0; k < pages.count(); ++k) {
    if (!pages.isTabVisible(k)) continue;
    auto* item = new QListWidgetItem(PageCaption(pages, k), dialog.List());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(choices[static_cast<std::size_t>(k)] ? Qt::Checked : Qt::Unchecked);
    shown.push_back(k);
  }
  // A supplied run is called in place of exec, and its result decides acceptance.
  const bool ok = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
  // On cancel, choices keeps its values, apart from the resize above.
  if (!ok) return false;
  for (std::size_t i = 0; i < shown.size(); ++i)
    choices[static_cast<std::size_t>(shown[i])] = dialog.List()->item(static_cast<int>(i))->checkState() == Qt::Checked;
  return true;
}

}  // namespace quelvor
