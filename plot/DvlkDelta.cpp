/*
 * Shows two measured differences in labelled edits, with OK and a Copy button. Copy sends CopyText
 * to the injected setter when one was given, and otherwise to the application clipboard.
 */
#include "plot/DvlkDelta.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>

#include "controls/CvlkEf_Edit.h"
#include "controls/CvlkMathLabel.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "plot/vlkComType.h"

namespace quelvor {

namespace {

// A labelled edit whose label the layout places in the column before it.
TvlkLblEdit* AddLabelledEdit(QGridLayout& grid, int row, const QString& caption, QWidget* parent) {
  // lpCustom leaves placing the label to the caller, so it goes into column 0 beside the edit and
  // is shown explicitly.
  auto* edit = new TvlkLblEdit(parent);
  edit->SetLabelPos(TvlkLblEdit::TLabelPos::lpCustom);
  edit->SetLabelText(caption);
  grid.addWidget(edit->LabelComponent(), row, 0);
  grid.addWidget(edit, row, 1);
  edit->LabelComponent()->show();
  return edit;
}

}  // namespace

TvlkDeltaDlg::TvlkDeltaDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Delta x,y"));
  auto* grid = new QGridLayout(this);
  EditDeltaX = AddLabelledEdit(*grid, 0, Tr("Delta X:"), this);
  EditDeltaY = AddLabelledEdit(*grid, 1, Tr("Delta Y:"), this);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QDialogButtonBox::Ok);
  OkButton->setDefault(true);
  CopyButton = buttons->addButton(Tr("Copy"), QDialogButtonBox::ActionRole);
  grid->addWidget(buttons, 2, 0, 1, 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(CopyButton, &QPushButton::clicked, this, [this] { Copy(); });
}

QString TvlkDeltaDlg::CopyText() const {
  // Example: captions "Delta X:" and "Delta Y:" with texts 1.50 and -2.00 give "Delta X: 1.50", a
  // newline, then "Delta Y: -2.00".
  const auto line = [](const TvlkLblEdit* edit) { return edit->LabelText() + QLatin1Char(' ') + edit->text(); };
  return line(EditDeltaX) + QLatin1Char('\n') + line(EditDeltaY);
}

void TvlkDeltaDlg::Copy() {
  if (setClipboard_)
    setClipboard_(CopyText());
  else
    QGuiApplication::clipboard()->setText(CopyText());
}

void ShowDeltaWithDialog(double deltaX, double deltaY, QWidget* parent) {
  TvlkDeltaDlg dialog(parent);
  // Both values use two fixed decimals with the locale's decimal separator; the exec result is
  // ignored, since the dialog only shows values.
  dialog.EditDeltaX->setText(ToQString(FormatFixed(deltaX, 2, DecimalSeparator())));
  dialog.EditDeltaY->setText(ToQString(FormatFixed(deltaY, 2, DecimalSeparator())));
  dialog.exec();
}

}  // namespace quelvor
