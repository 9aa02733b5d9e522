#include "controls/vlkSaveFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

TvlkSaveFileDialog::TvlkSaveFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
  setAcceptMode(QFileDialog::AcceptSave);
}

void TvlkSaveFileDialog::accept() {
  const QStringList files = selectedFiles();
  if (acceptMode() != QFileDialog::AcceptSave || testOption(QFileDialog::DontConfirmOverwrite) || files.size() != 1)
    return QFileDialog::accept();
  // A folder (or a link to one) is opened by the dialog, not replaced.
  const QFileInfo chosen(files.first());
  if (chosen.isDir() || !(chosen.exists() || chosen.isSymLink())) return QFileDialog::accept();
  const QString question = ToQString(ReplaceFileQuestion(ToUtf8(files.first())));
  const bool replace = AskReplace ? AskReplace(question)
                                  : QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                                         QMessageBox::No) == QMessageBox::Yes;
  if (!replace) return;
  setOption(QFileDialog::DontConfirmOverwrite, true);
  QFileDialog::accept();
  setOption(QFileDialog::DontConfirmOverwrite, false);
}

}  // namespace quelvor
