/*
 * Asks how exported links are shared: a radio pair chooses mailing the zip-file or saving it, and
 * a group holds the zip options (include local linked files matching the extension patterns,
 * rename .zip to .zop). Mail, file inclusion and renaming start selected. SetMailAvailable can
 * disable the mail choice and stores the flag that Retranslate reads for the mail button's tool
 * tip, so it calls Retranslate itself.
 */
#include "app/dialogs/DShareLinks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/vlkQtText.h"

namespace quelvor {

TShareLinksDlg::TShareLinksDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ShareLinksDlg");
  lblText_ = new QLabel;
  lblText_->setWordWrap(true);
  rbMail_ = new QRadioButton;
  rbMail_->setObjectName("RBMail");
  rbMail_->setChecked(true);
  rbCopy_ = new QRadioButton;
  rbCopy_->setObjectName("RBCopy");
  gbOptions_ = new QGroupBox;
  cbIncDoc_ = new QCheckBox;
  cbIncDoc_->setObjectName("CBIncDoc");
  cbIncDoc_->setChecked(true);
  // Default text: space-separated wildcard patterns.
  editIncExt_ = new QLineEdit("*.pdf *.doc *.xls *.ppt *.txt");
  editIncExt_->setObjectName("EditIncExt");
  cbZop_ = new QCheckBox;
  cbZop_->setObjectName("CBZop");
  cbZop_->setChecked(true);
  // Connected after setChecked(true), so no signal fires now; the edit starts enabled and from
  // then on follows the check box.
  connect(cbIncDoc_, &QCheckBox::toggled, editIncExt_, &QWidget::setEnabled);
  auto* options = new QVBoxLayout(gbOptions_);
  options->addWidget(cbIncDoc_);
  options->addWidget(editIncExt_);
  options->addWidget(cbZop_);
  buttons_ = MakeOKCancelButtons(*this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblText_);
  layout->addWidget(rbMail_);
  layout->addWidget(rbCopy_);
  layout->addWidget(gbOptions_);
  layout->addLayout(buttons_.Row);
  Retranslate();
}

void TShareLinksDlg::Retranslate() {
  setWindowTitle(Tr("Export links"));
  lblText_->setText(
      Tr("You can share your links with other Quelvor users by exporting your links to a zip-file and:"));
  rbMail_->setText(Tr("Mail the file to them"));
  rbCopy_->setText(Tr("Save the file on your local harddisk and give it to them by other means"));
  gbOptions_->setTitle(Tr("Zip-file options: "));
  cbIncDoc_->setText(Tr("Include any local linked files with the following extensions:"));
  cbZop_->setText(Tr("Rename .zip file to .zop (some virus scanners doesn't allow .zip files)"));
  // Empty tool tip while mail is possible, otherwise the reason it is disabled.
  rbMail_->setToolTip(mailAvailable_ ? QString()
                                     : Tr("A mailed archive waits in the per-user folder until the mail is sent, and "
                                          "that folder cannot be written: save the file and attach it to a mail."));
  RetranslateOKCancel(buttons_);
}

void TShareLinksDlg::SetMailAvailable(bool available) {
  mailAvailable_ = available;
  rbMail_->setEnabled(available);
  // Moves the selection off the disabled mail button; making mail available again leaves the copy
  // choice selected.
  if (!available) rbCopy_->setChecked(true);
  // Refreshes the tool tip for the new state.
  Retranslate();
}

}  // namespace quelvor
