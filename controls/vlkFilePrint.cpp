#include "controls/vlkFilePrint.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

bool ConfirmPrintFile(const QPrinter& printer, const std::function<bool(const QString& question)>& ask) {
  const QString file = printer.outputFileName();
  if (file.isEmpty() || !QFileInfo(file).isSymLink()) return true;
  return ask(ToQString(ReplaceFileQuestion(ToUtf8(file))));
}

bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return ConfirmPrintFile(printer, [&](const QString& question) {
    return QMessageBox::warning(parent, dialog.windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
  });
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
