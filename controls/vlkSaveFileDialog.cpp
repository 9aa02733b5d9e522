/*
 * accept() takes a TDocumentPlace for the single file chosen through ChoosePlaceOrRefuse, shows
 * the refusal or asks the replace question itself, and only then lets QFileDialog accept. The
 * place stays in place_ until TakeChosen hands it out with the name; ChooseFileToSave runs the
 * dialog and collects both.
 */
#include "controls/vlkSaveFileDialog.h"

#include <QFileInfo>
#include <QMessageBox>

#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"

namespace quelvor {

TvlkChosenFile TvlkChosenFile::Take(const QString& name) {
  TvlkChosenFile chosen{name, TDocumentPlace()};
  // Choose may throw EvlkFileError; nothing is returned then.
  chosen.place.Choose(ToUtf8(name));
  return chosen;
}

std::optional<QString> ChoosePlaceOrRefuse(TDocumentPlace& place, const QString& file,
                                           const std::function<void(const QString&)>& showRefusal,
                                           QWidget& dialog) {
  try {
    return ToQString(place.Choose(ToUtf8(file)));
  } catch (const EvlkFileError& refusal) {
    // Emptied so no place of a refused name is left for TakeChosen.
    place = TDocumentPlace();
    if (showRefusal)
      showRefusal(ToQString(refusal.what()));
    else
      QMessageBox::warning(&dialog, dialog.windowTitle(), ToQString(refusal.what()));
    return std::nullopt;
  }
}

TvlkSaveFileDialog::TvlkSaveFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                                       const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {
  setAcceptMode(QFileDialog::AcceptSave);
}

void TvlkSaveFileDialog::accept() {
  const QStringList files = selectedFiles();
  // Open mode or several files: the toolkit's own accept, with no place taken.
  if (acceptMode() != QFileDialog::AcceptSave || files.size() != 1) return QFileDialog::accept();
  // A folder (or a link to one) is opened by the dialog, not replaced.
  if (QFileInfo(files.first()).isDir()) return QFileDialog::accept();
  // Nothing a Yes could carry out: said at once, and the dialog stays.
  const std::optional<QString> chosen = ChoosePlaceOrRefuse(place_, files.first(), ShowRefusal, *this);
  if (!chosen) return;
  const QString question = *chosen;
  // An empty question means nothing there is replaced; DontConfirmOverwrite skips the question
  // too.
  const bool ask = !question.isEmpty() && !testOption(QFileDialog::DontConfirmOverwrite);
  if (ask && !(AskReplace ? AskReplace(question)
                          : QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::No) == QMessageBox::Yes)) {
    // Declining drops the place and keeps the dialog open for another name.
    place_ = TDocumentPlace();
    return;
  }
  const bool confirm = !testOption(QFileDialog::DontConfirmOverwrite);
  // The question was already asked or needed none, so the toolkit's own is turned off for this
  // accept and the caller's option is restored after it.
  setOption(QFileDialog::DontConfirmOverwrite, true);
  QFileDialog::accept();
  setOption(QFileDialog::DontConfirmOverwrite, !confirm);
}

TvlkChosenFile TvlkSaveFileDialog::TakeChosen() {
  const QString name = selectedFiles().value(0);
  // A place taken for another name (the selection changed after accept) is not used: the name's
  // place is taken afresh, which may throw.
  if (!place_.AimedAt(ToUtf8(name))) return TvlkChosenFile::Take(name);
  return TvlkChosenFile{name, std::move(place_)};
}

std::optional<TvlkChosenFile> ChooseFileToSave(TvlkSaveFileDialog& dialog) {
  // Accepted with no selection counts as nothing chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.TakeChosen();
}

}  // namespace quelvor
