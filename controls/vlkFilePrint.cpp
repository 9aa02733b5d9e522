#include "controls/vlkFilePrint.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

TvlkPrintDialog::TvlkPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
  auto* buttons = findChild<QDialogButtonBox*>();
  fileName_ = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (buttons == nullptr || fileName_ == nullptr) return;  // the toolkit's own check stays
  disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
  connect(buttons, &QDialogButtonBox::accepted, this, &TvlkPrintDialog::CheckAndAccept);
}

void TvlkPrintDialog::CheckAndAccept() {
  const QString file = fileName_->isEnabled() ? fileName_->text() : QString();
  const QFileInfo chosen(file);
  // A printer, no name or a folder: the toolkit's checks open no file then.
  if (file.isEmpty() || chosen.isDir()) {
    if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
    return;
  }
  if (chosen.exists() || chosen.isSymLink()) {
    const QString question = ToQString(ReplaceFileQuestion(ToUtf8(file)));
    const bool replace = AskReplace ? AskReplace(question)
                                    : QMessageBox::warning(this, windowTitle(), question,
                                                           QMessageBox::Yes | QMessageBox::No,
                                                           QMessageBox::No) == QMessageBox::Yes;
    if (!replace) return;
  }
  accept();
}

bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent) {
  TvlkPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

// The printed file's temporary name has no suffix: a ".pdf" would switch the
// printer's output format.
TvlkFilePrint::TvlkFilePrint(QPrinter& printer) : printer_(printer), fileName_(printer.outputFileName()) {
  if (fileName_.isEmpty()) return;
  // Made for the user alone (0700): nobody else can put a link in it.
  folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quelvor-print-XXXXXX"));
  if (!folder_->isValid())
    throw EvlkFileError(WithCause(TranslateTextWith(N_("Cannot create a temporary file for \"%1\""), ToUtf8(fileName_)),
                                  ToUtf8(folder_->errorString())));
  printer_.setOutputFileName(folder_->filePath(QStringLiteral("print")));
}

TvlkFilePrint::~TvlkFilePrint() {
  if (folder_ && printer_.printerState() != QPrinter::Active) printer_.setOutputFileName(fileName_);
}

void TvlkFilePrint::Place() {
  if (!folder_) return;
  const QString printed = folder_->filePath(QStringLiteral("print"));
  if (!QFileInfo::exists(printed)) return;
  CopyFileAtomically(ToUtf8(printed), ToUtf8(fileName_));
}

bool PrintThroughWriter(QPrinter& printer, const std::function<bool()>& print) {
  TvlkFilePrint filePrint(printer);
  if (!print()) return false;
  filePrint.Place();
  return true;
}

}  // namespace quelvor
