#pragma once
// The desktop services the main program's windows reach: the clipboard, the
// file and print dialogs, and running a dialog. Tests put fakes in their place.

#include <QString>

#include <memory>
#include <optional>

#include "controls/vlkSaveFileDialog.h"

class QDialog;
class QPrinter;
class QWidget;

namespace quelvor {

class TQuelvorDesktop {
 public:
  virtual ~TQuelvorDesktop() = default;
  virtual void CopyToClipboard(const QString& text);
  // The file to save to and its place, taken when it was chosen, or
  // nothing when the user cancels.
  virtual std::optional<TvlkChosenFile> SaveFileName(QWidget* parent, const QString& filter, const QString& suffix);
  // Runs a dialog modally; its result code.
  virtual int ExecDialog(QDialog& dialog);
  // The printer the user chose in the print dialog, or nothing when
  // cancelled; place receives the place of a file chosen to print to.
  virtual std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, TDocumentPlace& place);
};

}  // namespace quelvor
