#pragma once
// The save dialog of every program. The name chosen gets its place the
// moment it is chosen (its folder walked once and held, see
// TDocumentPlace::Choose): what no save there could carry out is refused at
// once with its reason, and the question before a file is replaced names
// where a symbolic link leads and whose file it is, which the toolkit's own
// names not. The write then goes into the folder held.

#include <QFileDialog>
#include <QString>

#include <functional>
#include <optional>

#include "core/vlkFilePlace.h"

namespace quelvor {

// A name the user chose for a new file and its place, taken when chosen.
struct TvlkChosenFile {
  QString name;
  TDocumentPlace place;
  // A name chosen without the dialog (given by a caller): its place taken
  // now. Throws EvlkFileError as TDocumentPlace::Choose does.
  static TvlkChosenFile Take(const QString& name);
};

class TvlkSaveFileDialog : public QFileDialog {
 public:
  explicit TvlkSaveFileDialog(QWidget* parent = nullptr, const QString& caption = QString(),
                              const QString& directory = QString(), const QString& filter = QString());

  // Asks the replace question; true replaces. A message box unless set (tests).
  std::function<bool(const QString& question)> AskReplace;
  // Shows why a file cannot be written there; a message box unless set (tests).
  std::function<void(const QString& message)> ShowRefusal;

  void accept() override;
  // After the dialog was accepted: the name chosen and its place.
  TvlkChosenFile TakeChosen();

 private:
  TDocumentPlace place_;
};

// Takes place for file as a dialog accepting the name does: the question to
// ask before it is replaced (empty: none), or nothing when no write there
// could be carried out; that is then shown at once (by showRefusal when set,
// else a message box over dialog) and place holds nothing.
std::optional<QString> ChoosePlaceOrRefuse(TDocumentPlace& place, const QString& file,
                                           const std::function<void(const QString&)>& showRefusal,
                                           QWidget& dialog);

// Runs dialog; the name chosen and its place, or nothing when cancelled.
std::optional<TvlkChosenFile> ChooseFileToSave(TvlkSaveFileDialog& dialog);

}  // namespace quelvor
