/*
 * Builds a dialog with three checkable lists side by side, each with a caption and "+"/"-"
 * buttons, indexed by TReportList so captions_, lists_ and kListNames share that order. The caller
 * fills the lists with FillList, every item starting ticked, and afterwards reads Checked, whose
 * booleans follow the caption order given to FillList. The Notepad box starts ticked, the
 * compare-table box unticked.
 */
#include "app/dialogs/DPrintReport.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

// Object names in TReportList order; each is also the prefix of its list's "+" and "-" button
// names.
constexpr const char* kListNames[3] = {"CLBPropPlots", "CLBPropTables", "CLBCompPlots"};

}  // namespace

TPrintRepDlg::TPrintRepDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintRepDlg");
  lblSelect_ = new QLabel;
  cbNotepad_ = new QCheckBox;
  cbNotepad_->setObjectName("CBNotepad");
  cbNotepad_->setChecked(true);
  cbCompTable_ = new QCheckBox;
  cbCompTable_->setObjectName("CBCompTable");
  auto* lists = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    captions_[i] = new QLabel;
    lists_[i] = new QListWidget;
    lists_[i]->setObjectName(kListNames[i]);
    // The caption's mnemonic moves focus to its list.
    captions_[i]->setBuddy(lists_[i]);
    auto* plus = new QPushButton("+");
    auto* minus = new QPushButton("-");
    plus->setObjectName(QString(kListNames[i]) + "Plus");
    minus->setObjectName(QString(kListNames[i]) + "Minus");
    for (QPushButton* button : {plus, minus}) {
      // Both buttons get the same narrow width: three "+" glyphs plus 12 pixels.
      button->setFixedWidth(button->fontMetrics().horizontalAdvance("+") * 3 + 12);
    }
    // Captured by value so each button pair keeps acting on its own list after the loop moves on.
    const auto list = static_cast<TReportList>(i);
    connect(plus, &QPushButton::clicked, this, [this, list] { CheckAllItems(list, true); });
    connect(minus, &QPushButton::clicked, this, [this, list] { CheckAllItems(list, false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(plus);
    buttons->addWidget(minus);
    buttons->addStretch(1);
    // Grid column i holds list i: caption in row 0, list in row 1, buttons in row 2.
    lists->addWidget(captions_[i], 0, i);
    lists->addWidget(lists_[i], 1, i);
    lists->addLayout(buttons, 2, i);
  }
  buttons_ = MakeOKCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSelect_);
  layout->addWidget(cbNotepad_);
  layout->addLayout(lists, 1);
  layout->addWidget(cbCompTable_);
  layout->addLayout(buttons_.Row);
  Retranslate();
}

void TPrintRepDlg::FillList(TReportList list, const QStringList& captions) {
  QListWidget* widget = lists_[list];
  // clear() deletes the previous items, so a refill shows only the new captions.
  widget->clear();
  for (const QString& caption : captions) {
    auto* item = new QListWidgetItem(caption, widget);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // sizeHintForColumn can return -1 for an empty list, which the width below clamps to 0.
    item->setCheckState(Qt::Checked);
  }
  // The list as wide as its longest caption with its check box, so no caption is cut.
  widget->setMinimumWidth(std::max(widget->sizeHintForColumn(0), 0) + 2 * widget->frameWidth() +
                          widget->verticalScrollBar()->sizeHint().width() + 4);
}

std::vector<bool> TPrintRepDlg::Checked(TReportList list) const {
  std::vector<bool> checked;
  // One entry per item in row order; an empty list gives an empty vector.
  for (int i = 0; i < lists_[list]->count(); ++i) checked.push_back(lists_[list]->item(i)->checkState() == Qt::Checked);
  return checked;
}

QString TPrintRepDlg::ListCaption(TReportList list) const { return captions_[list]->text(); }

void TPrintRepDlg::CheckAllItems(TReportList list, bool checked) {
  for (int i = 0; i < lists_[list]->count(); ++i) lists_[list]->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TPrintRepDlg::Retranslate() {
  setWindowTitle(Tr("Print report"));
  lblSelect_->setText(Tr("Select items to print:"));
  cbNotepad_->setText(Tr("Notepad"));
  // ListCaption returns these translated texts.
  captions_[rlPropPlots]->setText(Tr("Property plots:"));
  captions_[rlPropTables]->setText(Tr("Property tables:"));
  captions_[rlCompPlots]->setText(Tr("Compare plots:"));
  cbCompTable_->setText(Tr("Compare table"));
  RetranslateOKCancel(buttons_);
}

}  // namespace quelvor
