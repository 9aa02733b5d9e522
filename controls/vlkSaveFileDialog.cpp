#include "controls/vlkSaveFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

TvlkChosenFile TvlkChosenFile::Take(const QString& name) {
  TvlkChosenFile chosen{name, TDocumentPlace()};
  chosen.place.Choose(ToUtf8(name));
  return chosen;
}

TvlkSaveFileDialog::TvlkSaveFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
  setAcceptMode(QFileDialog::AcceptSave);
}

void TvlkSaveFileDialog::accept() {
  const QStringList files = selectedFiles();
  if (acceptMode() != QFileDialog::AcceptSave || files.size() != 1) return QFileDialog::accept();
  // A folder (or a link to one) is opened by the dialog, not replaced.
  if (QFileInfo(files.first()).isDir()) return QFileDialog::accept();
  QString question;
  try {
    question = ToQString(place_.Choose(ToUtf8(files.first())));
  } catch (const EvlkFileError& refusal) {
    // Nothing a Yes could carry out: said at once, and the dialog stays.
    place_ = TDocumentPlace();
    if (ShowRefusal)
      ShowRefusal(ToQString(refusal.what()));
    else
      QMessageBox::warning(this, windowTitle(), ToQString(refusal.what()));
    return;
  }
  const bool ask = !question.isEmpty() && !testOption(QFileDialog::DontConfirmOverwrite);
  if (ask && !(AskReplace ? AskReplace(question)
                          : QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::No) == QMessageBox::Yes)) {
    place_ = TDocumentPlace();
    return;
  }
  const bool confirm = !testOption(QFileDialog::DontConfirmOverwrite);
  setOption(QFileDialog::DontConfirmOverwrite, true);
  QFileDialog::accept();
  setOption(QFileDialog::DontConfirmOverwrite, !confirm);
}

TvlkChosenFile TvlkSaveFileDialog::TakeChosen() {
  const QString name = selectedFiles().value(0);
  if (!place_.AimedAt(ToUtf8(name))) return TvlkChosenFile::Take(name);
  return TvlkChosenFile{name, std::move(place_)};
}

std::optional<TvlkChosenFile> ChooseFileToSave(TvlkSaveFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.TakeChosen();
}

}  // namespace quelvor
