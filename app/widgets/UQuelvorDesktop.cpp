/*
 * Default desktop services that call Qt directly: the application clipboard, a save dialog with a
 * filter and a default suffix, a modal dialog run and a print dialog. Each is virtual, so a
 * subclass can replace it.
 */
#include "app/widgets/UQuelvorDesktop.h"

#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrinter>

#include "controls/vlkFilePrint.h"
#include "controls/vlkSaveFileDialog.h"

namespace quelvor {

void TQuelvorDesktop::CopyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

std::optional<TvlkChosenFile> TQuelvorDesktop::SaveFileName(QWidget* parent, const QString& filter,
                                                          const QString& suffix) {
  TvlkSaveFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  return ChooseFileToSave(dialog);
}

int TQuelvorDesktop::ExecDialog(QDialog& dialog) { return dialog.exec(); }

std::unique_ptr<QPrinter> TQuelvorDesktop::ChoosePrinter(QWidget* parent, TDocumentPlace& place) {
  // A high-resolution printer is created before the dialog and dropped when the dialog is
  // cancelled, so the caller then gets null.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!ChoosePrinterWithDialog(*printer, parent, place)) return nullptr;
  return printer;
}

}  // namespace quelvor
