/*
 * Builds a fixed-size dialog with three labelled line edits (fluid name, CAS number and formula)
 * and OK and Cancel buttons. The caller reads the public edits after exec returns Accepted.
 * BuildTexts sets every visible text, so the constructor calls it once and a language change calls
 * it again.
 */
#include "fit/DAddFluid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/vlkQtText.h"

namespace quelvor {

TAddFluidDlg::TAddFluidDlg(QWidget* parent) : QDialog(parent) {
  auto* grid = new QGridLayout;
  // The array holds the addresses of the public member pointers, so the loop stores each new edit
  // in the member itself. Row 0 is the name, row 1 the CAS number and row 2 the formula, which
  // matches the order of labels_ in BuildTexts.
  QLineEdit** edits[] = {&EditFluidName, &EditCASNr, &EditFormula};
  for (int row = 0; row < 3; ++row) {
    labels_[row] = new QLabel(this);
    *edits[row] = new QLineEdit(this);
    (*edits[row])->setMinimumWidth(291);
    // The buddy lets a label's mnemonic, once translated, move focus to its edit.
    labels_[row]->setBuddy(*edits[row]);
    grid->addWidget(labels_[row], row, 0);
    grid->addWidget(*edits[row], row, 1);
  }
  ok_ = new QPushButton(this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
  BuildTexts();
  // Focus starts on the name, because it is the first field filled.
  EditFluidName->setFocus();
}

void TAddFluidDlg::BuildTexts() {
  setWindowTitle(Tr("Add fluid type"));
  labels_[0]->setText(Tr("Fluid type:"));
  labels_[1]->setText(Tr("CAS number:"));
  labels_[2]->setText(Tr("Formula:"));
  ok_->setText(Tr("OK"));
  cancel_->setText(Tr("Cancel"));
}

}  // namespace quelvor
