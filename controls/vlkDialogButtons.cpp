/*
 * Builds a dialog's OK and Cancel buttons, wires them to the dialog's accept and reject, and lays
 * them in a right-aligned row that the caller must still place. Captions come from
 * RetranslateOKCancel, which can be run again when the language changes.
 */
#include "controls/vlkDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "controls/vlkQtText.h"

namespace quelvor {

TvlkDialogButtons MakeOKCancelButtons(QDialog& dialog) {
  TvlkDialogButtons buttons;
  buttons.OK = new QPushButton;
  buttons.OK->setObjectName("OKBtn");
  // Being the default button, OK is what Enter in the dialog triggers, so Enter accepts.
  buttons.OK->setDefault(true);
  buttons.Cancel = new QPushButton;
  buttons.Cancel->setObjectName("CancelBtn");
  AbandonInputsOnClick(*buttons.Cancel);
  QObject::connect(buttons.OK, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(buttons.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  buttons.Row = new QHBoxLayout;
  buttons.Row->addStretch(1);
  buttons.Row->addWidget(buttons.OK);
  buttons.Row->addWidget(buttons.Cancel);
  RetranslateOKCancel(buttons);
  return buttons;
}

void AbandonInputsOnClick(QAbstractButton& cancel) { cancel.setFocusPolicy(Qt::TabFocus); }

void RetranslateOKCancel(const TvlkDialogButtons& buttons) {
  buttons.OK->setText(Tr("OK"));
  buttons.Cancel->setText(Tr("Cancel"));
}

}  // namespace quelvor
