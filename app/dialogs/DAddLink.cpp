/*
 * Edits one information link through three inputs: SetLink fills them and GetLink reads them back
 * as a TInfoLink. accept is the gate. It trims a web target, then refuses a file link without a
 * target, a local file marked as a web link, and a web link that WebAddressToOpen rejects. Each
 * refusal is shown through Boxes, and focus goes to the input to change. The "..." button goes
 * through the replaceable BrowseFile callback, which defaults to a file-open dialog.
 */
#include "app/dialogs/DAddLink.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/engine/ULinkSafety.h"
#include "controls/CvlkOpenSaveHandler.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

// Message boxes default to the platform's and can be swapped through the public Boxes pointer.
TAddLinkDlg::TAddLinkDlg(QWidget* parent) : QDialog(parent), Boxes(&PlatformMessageBoxes()) {
  setObjectName("AddLinkDlg");
  lblName_ = new QLabel;
  editLinkName_ = new QLineEdit;
  editLinkName_->setObjectName("EditLinkName");
  lblLink_ = new QLabel;
  editLink_ = new QLineEdit;
  editLink_->setObjectName("EditLink");
  // At least as wide as 50 'x' characters in the field's font.
  editLink_->setMinimumWidth(editLink_->fontMetrics().horizontalAdvance(QString(50, 'x')));
  browseBtn_ = new QPushButton("...");
  browseBtn_->setObjectName("BrowseBtn");
  cbWWW_ = new QCheckBox;
  cbWWW_->setObjectName("CBWWW");
  buttons_ = MakeOKCancelButtons(*this);
  lblName_->setBuddy(editLinkName_);
  lblLink_->setBuddy(editLink_);

  auto* grid = new QGridLayout;
  grid->addWidget(lblName_, 0, 0, 1, 2);
  grid->addWidget(editLinkName_, 1, 0, 1, 2);
  grid->addWidget(lblLink_, 2, 0, 1, 2);
  grid->addWidget(editLink_, 3, 0);
  grid->addWidget(browseBtn_, 3, 1);
  grid->addWidget(cbWWW_, 4, 0, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons_.Row);

  BrowseFile = [](QWidget* owner) -> std::optional<QString> {
    const QString file =
        QFileDialog::getOpenFileName(owner, QString(), QString(), DialogNameFilters(Tr("All files (*.*)|*.*")).join(";;"));
    // A cancelled dialog returns an empty name, which means no file.
    if (file.isEmpty()) return std::nullopt;
    return file;
  };
  connect(browseBtn_, &QPushButton::clicked, this, &TAddLinkDlg::BrowseBtnClick);
  Retranslate();
}

void TAddLinkDlg::SetLink(const TInfoLink& link) {
  editLinkName_->setText(ToQString(link.LinkName));
  editLink_->setText(ToQString(link.Link));
  cbWWW_->setChecked(link.IsWWW);
}

TInfoLink TAddLinkDlg::GetLink() const {
  return {ToUtf8(editLinkName_->text()), ToUtf8(editLink_->text()), cbWWW_->isChecked()};
}

void TAddLinkDlg::accept() {
  // A blank at an end of a web address is none of it (a copied address often
  // brings one along); a file's name may end in one, so a file link keeps it.
  if (cbWWW_->isChecked()) editLink_->setText(editLink_->text().trimmed());
  const TInfoLink link = GetLink();
  // A link to nothing would be shown, exported and merged like any other.
  if (!link.IsWWW && LinkWithoutTarget(link)) {
    Boxes->Error(this, Tr("The link leads nowhere: type the document or web address it leads to, or choose a file "
                          "with \"...\"."));
    editLink_->setFocus();
    return;
  }
  // Checked before the web-address test, so a file path marked as a web link gets this more
  // telling message rather than the generic one.
  if (IsLocalFileMarkedAsWeb(link)) {
    Boxes->Error(this, Tr("\"%1\" is a file on this computer, not a web address: clear \"%2\" to link to it.")
                           .arg(editLink_->text(), Tr("Link is www-link")));
    cbWWW_->setFocus();
    return;
  }
  // A web link that opens nowhere would also be left out of an export.
  if (link.IsWWW && !WebAddressToOpen(link.Link, true)) {
    Boxes->Error(this, Tr("\"%1\" is not a web address (one starting with http://, https://, ftp://, mailto: or "
                          "www.). To link to a file, clear \"%2\".")
                           .arg(editLink_->text(), Tr("Link is www-link")));
    editLink_->setFocus();
    return;
  }
  QDialog::accept();
}

void TAddLinkDlg::BrowseBtnClick() {
  // Without a callback, "..." does nothing.
  const std::optional<QString> file = BrowseFile ? BrowseFile(this) : std::nullopt;
  // A folder, or a path that no longer exists, leaves both fields unchanged.
  if (!file || !QFileInfo(*file).isFile()) return;
  editLink_->setText(*file);
  // A name already typed is kept. completeBaseName drops only the last suffix, so "report.v2.pdf"
  // becomes "report.v2".
  if (editLinkName_->text().trimmed().isEmpty()) editLinkName_->setText(QFileInfo(*file).completeBaseName());
}

void TAddLinkDlg::Retranslate() {
  setWindowTitle(Tr("Add Link"));
  lblName_->setText(Tr("Link name:"));
  lblLink_->setText(Tr("Link (document, www-link etc.):"));
  cbWWW_->setText(Tr("Link is www-link"));
  RetranslateOKCancel(buttons_);
}

}  // namespace quelvor
