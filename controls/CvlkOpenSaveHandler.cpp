#include "controls/CvlkOpenSaveHandler.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "controls/vlkQtText.h"
#include "controls/vlkSaveFileDialog.h"
#include "core/vlkFileUtil.h"

namespace quelvor {
namespace {

const char* const kUntitled = N_("Untitled");

// Puts the current folder back when it leaves scope, also after an exception.
class CurrentDirGuard {
 public:
  explicit CurrentDirGuard(bool active) : active_(active), saved_(active ? QDir::currentPath() : QString()) {}
  ~CurrentDirGuard() {
    if (active_) QDir::setCurrent(saved_);
  }
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

 private:
  bool active_;
  QString saved_;
};

class PlatformDialogs : public TvlkFileDialogs {
 public:
  std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup& setup) override {
    QFileDialog dialog(QApplication::activeWindow());
    Prepare(dialog, setup);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
  }

  std::optional<TvlkFileDialogResult> Save(const TvlkFileDialogSetup& setup) override {
    TvlkSaveFileDialog dialog(QApplication::activeWindow());
    Prepare(dialog, setup);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);  // the dialog asks before replacing a file
    std::optional<TvlkFileDialogResult> result = Run(dialog);
    if (result) result->place = dialog.TakeChosen().place;
    return result;
  }

  TvlkMovedAnswer AskMoved(const QString& question) override {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), question, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QAbstractButton* const atName = box.addButton(Tr("Save at the old name"), QMessageBox::AcceptRole);
    QAbstractButton* const whereItIs = box.addButton(Tr("Keep it where it is"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    if (box.clickedButton() == atName) return TvlkMovedAnswer::SaveAtName;
    if (box.clickedButton() == whereItIs) return TvlkMovedAnswer::KeepWhereItIs;
    return TvlkMovedAnswer::Cancel;
  }

  void Tell(const QString& message) override {
    QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
  }

  bool AskReplace(const QString& question) override {
    return QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationDisplayName(), question,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  }

  TvlkSaveAnswer AskSave(const QString& question) override {
    const auto answer = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                              question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) return TvlkSaveAnswer::Yes;
    if (answer == QMessageBox::No) return TvlkSaveAnswer::No;
    return TvlkSaveAnswer::Cancel;
  }

 private:
  static void Prepare(QFileDialog& dialog, const TvlkFileDialogSetup& setup) {
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!setup.title.isEmpty()) dialog.setWindowTitle(setup.title);
    dialog.setDefaultSuffix(setup.defaultExt);
    const QStringList filters = DialogNameFilters(setup.filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const int index = setup.filterIndex - 1;
      if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    if (!setup.initialDir.isEmpty()) dialog.setDirectory(setup.initialDir);
    dialog.selectFile(setup.fileName);
  }

  static std::optional<TvlkFileDialogResult> Run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    TvlkFileDialogResult result;
    result.files = dialog.selectedFiles();
    result.filterIndex = std::max(1, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1);
    return result;
  }
};

}  // namespace

TvlkFileDialogs& PlatformFileDialogs() {
  static PlatformDialogs dialogs;
  return dialogs;
}

QStringList DialogNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList result;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Qt reads the patterns from the parentheses of the shown text.
    result << QStringLiteral("%1 (%2)").arg(parts[i].section(QLatin1String(" ("), 0, 0), patterns);
  }
  return result;
}

TvlkOpenSaveHandler::TvlkOpenSaveHandler(TvlkFileDialogs& dialogs)
    : dialogs_(dialogs), fileName_(Tr(kUntitled)), untitledName_(fileName_) {}

void TvlkOpenSaveHandler::Notify(const std::function<void()>& event) const {
  if (event) event();
}

void TvlkOpenSaveHandler::SetModified(bool modified) {
  modified_ = modified;
  Notify(OnModifiedChanged);
}

void TvlkOpenSaveHandler::SetDefaultExt(const QString& ext) {
  defaultExt_ = ext;
  if (RenameUntitled(Tr(kUntitled) + QLatin1Char('.') + ext)) Notify(OnFileNameChange);
}

void TvlkOpenSaveHandler::RetranslateUntitled() {
  RenameUntitled(defaultExt_.isEmpty() ? Tr(kUntitled) : Tr(kUntitled) + QLatin1Char('.') + defaultExt_);
}

bool TvlkOpenSaveHandler::RenameUntitled(const QString& untitledName) {
  const QString oldUntitled = std::exchange(untitledName_, untitledName);
  if (fileName_ != oldUntitled) return false;
  fileName_ = untitledName_;
  return true;
}

QString TvlkOpenSaveHandler::CheckSaveMessage() const {
  if (checkSaveMessage_.trimmed().isEmpty()) return Tr("Save changes to %FileName?");
  return checkSaveMessage_;
}

TvlkSaveAnswer TvlkOpenSaveHandler::AskSave() {
  QString question = CheckSaveMessage();
  question.replace(QLatin1String("%FileName"), fileName_, Qt::CaseInsensitive);
  return dialogs_.AskSave(question);
}

bool TvlkOpenSaveHandler::CheckSave() {
  if (!modified_) return true;
  switch (AskSave()) {
    case TvlkSaveAnswer::Yes:
      return Save();
    case TvlkSaveAnswer::No:
      return true;
    case TvlkSaveAnswer::Cancel:
      break;
  }
  return false;
}

bool TvlkOpenSaveHandler::New() {
  if (!CheckSave()) return false;
  Notify(OnNewFile);
  Release();
  fileName_ = untitledName_;
  SetModified(false);
  Notify(OnFileNameChange);
  return true;
}

TvlkFileDialogSetup TvlkOpenSaveHandler::DialogSetup(const QString& title, const QString& initialDir,
                                                     int filterIndex) const {
  TvlkFileDialogSetup setup;
  setup.title = title;
  setup.filter = Filter;
  setup.defaultExt = defaultExt_;
  setup.fileName = fileName_;
  setup.initialDir = initialDir;
  setup.filterIndex = filterIndex;
  return setup;
}

bool TvlkOpenSaveHandler::Open() {
  if (!CheckSave()) return false;
  const CurrentDirGuard dirGuard(RestorePreviousDir);
  const auto chosen = dialogs_.Open(DialogSetup(OpenTitle, InitialOpenDir, OpenFilterIndex));
  if (!chosen) return false;
  OpenFilterIndex = chosen->filterIndex;
  opened_ = TDocumentPlace();
  if (OnOpenFile) OnOpenFile(chosen->files);
  // Only a document that loaded takes the name: a later Save must not
  // overwrite a file that failed to load.
  fileName_ = chosen->files.front();
  place_ = opened_.Held() ? std::move(opened_) : HoldPlace(ToUtf8(fileName_));
  SetModified(false);
  Notify(OnFileNameChange);
  return true;
}

void TvlkOpenSaveHandler::SaveThrough(const QString& name, TDocumentPlace& place) {
  struct Saving {
    TvlkOpenSaveHandler& handler;
    ~Saving() { handler.saving_ = nullptr; }
  } const saving{*this};
  saving_ = &place;
  savingName_ = name;
  placeTaken_ = false;
  if (OnSaveFile) OnSaveFile(name);
  if (placeTaken_) return;
  // An owner that wrote without the place: the document holds where the
  // question looked (the name walked now when it asked none).
  try {
    place.Hold(place.TakeAim(ToUtf8(name)));
  } catch (const EvlkFileError&) {
    place = TDocumentPlace();
  }
}

void TvlkOpenSaveHandler::Release() {
  place_ = TDocumentPlace();
  opened_ = TDocumentPlace();
}

bool TvlkOpenSaveHandler::Save() {
  if (fileName_.compare(untitledName_, Qt::CaseInsensitive) == 0) return SaveAs();
  // The question and the save look at the same folder, walked once: nothing
  // swapped in between is written into unasked.
  const std::string name = ToUtf8(fileName_);
  const TFileChange change = place_.Aim(name);
  // What stands there that no save replaces (a pipe, a device, a member's
  // file the user may not replace) is refused at once, not asked about.
  place_.RefuseWhatNoSaveCarriesOut(name);
  const QString question = ToQString(place_.Question(name));
  if (!change.movedTo.empty()) {
    // The file was renamed or moved: no second copy at the old name unasked.
    const TvlkMovedAnswer answer = change.nameLost ? (dialogs_.AskReplace(question) ? TvlkMovedAnswer::KeepWhereItIs
                                                                                    : TvlkMovedAnswer::Cancel)
                                                   : dialogs_.AskMoved(question);
    if (answer == TvlkMovedAnswer::Cancel) return false;
    if (answer == TvlkMovedAnswer::KeepWhereItIs) {
      const QString now = ToQString(place_.AimWhereItIs());
      if (now.isEmpty()) return false;
      SaveThrough(now, place_);
      fileName_ = now;
      Saved(true);
      return true;
    }
  } else if (!question.isEmpty() && !dialogs_.AskReplace(question)) {
    return false;
  }
  SaveThrough(fileName_, place_);
  Saved(false);
  return true;
}

void TvlkOpenSaveHandler::Saved(bool named) {
  SetModified(false);
  if (named) Notify(OnFileNameChange);
  // Saved where it went, under the name the user gave: a name its folder
  // had for a moment would lead nowhere by the next save.
  if (const std::string note = place_.WrittenElsewhereNote(ToUtf8(fileName_)); !note.empty())
    dialogs_.Tell(ToQString(note));
}

bool TvlkOpenSaveHandler::SaveAs() {
  const CurrentDirGuard dirGuard(RestorePreviousDir);
  auto chosen = dialogs_.Save(DialogSetup(SaveTitle, InitialSaveDir, SaveFilterIndex));
  if (!chosen) return false;
  SaveFilterIndex = chosen->filterIndex;
  const QString chosenName = chosen->files.front();
  // The place the name led to when it was chosen: the write goes into that
  // folder, whatever the name leads to by then.
  TDocumentPlace place = std::move(chosen->place);
  SaveThrough(chosenName, place);
  fileName_ = chosenName;
  place_ = std::move(place);
  Saved(true);
  return true;
}

}  // namespace quelvor
