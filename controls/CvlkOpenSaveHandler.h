#pragma once
// Keeps the name and modified state of a window's document and runs New,
// Open, Save and Save As with file dialogs, asking before unsaved changes are
// lost. The owner reads and writes the files in the callbacks; the dialogs
// and the question box are a seam (TvlkFileDialogs) so tests can answer them.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "core/vlkFileUtil.h"

namespace quelvor {

// What a file dialog is opened with.
struct TvlkFileDialogSetup {
  QString title;
  QString filter;      // description|pattern pairs, parts separated by '|'
  QString defaultExt;  // without the dot
  QString fileName;
  QString initialDir;
  int filterIndex = 1;  // 1-based
};

// A confirmed file dialog.
struct TvlkFileDialogResult {
  QStringList files;  // the chosen file(s), first = the file name
  int filterIndex = 1;
  // A save dialog's: the place of the name chosen, taken when it was
  // chosen (not aimed when the dialog took none: taken at the save).
  TDocumentPlace place = TDocumentPlace();
};

enum class TvlkSaveAnswer { Yes, No, Cancel };
// The answer to Save when the document's file was renamed or moved since.
enum class TvlkMovedAnswer { SaveAtName, KeepWhereItIs, Cancel };

class TvlkFileDialogs {
 public:
  virtual ~TvlkFileDialogs() = default;
  // An existing file (read-only box hidden); nothing when cancelled.
  virtual std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup& setup) = 0;
  // A file name to write, asking before an existing file is replaced; nothing when cancelled.
  virtual std::optional<TvlkFileDialogResult> Save(const TvlkFileDialogSetup& setup) = 0;
  // A question with Yes, No and Cancel; closing the box counts as Cancel.
  virtual TvlkSaveAnswer AskSave(const QString& question) = 0;
  // A question before a file is replaced, with Yes and No (the default); true replaces it.
  virtual bool AskReplace(const QString& question) = 0;
  // The question when the document's file was renamed or moved: save it at
  // its name anew, keep it where it is now, or Cancel (the default).
  virtual TvlkMovedAnswer AskMoved(const QString& question) = 0;
  // Says where a save went when it went elsewhere than its name leads (its
  // folder renamed or moved while it was written), with OK.
  virtual void Tell(const QString& message) = 0;
};

// The desktop's file dialogs and question box.
TvlkFileDialogs& PlatformFileDialogs();

// Turns "Name (*.x)|*.x|Other|*.y" into the filter list of the desktop's dialogs.
QStringList DialogNameFilters(const QString& filter);

class TvlkOpenSaveHandler {
 public:
  explicit TvlkOpenSaveHandler(TvlkFileDialogs& dialogs = PlatformFileDialogs());

  // The owner's work. Exceptions from OnOpenFile/OnSaveFile reach the caller
  // of the command; the document state then stays as it was.
  std::function<void(const QStringList& files)> OnOpenFile;
  std::function<void(const QString& fileName)> OnSaveFile;
  std::function<void()> OnNewFile;
  std::function<void()> OnFileNameChange;
  std::function<void()> OnModifiedChanged;

  const QString& FileName() const { return fileName_; }
  // The place the writer saves name through (see WriteFileAtomically)
  // while OnSaveFile runs: the document's, aimed where the question before
  // the save looked; the writer leaves the file written held in it.
  TDocumentPlace* PlaceOf(const QString& name) {
    if (saving_ == nullptr || name != savingName_) return nullptr;
    placeTaken_ = true;
    return saving_;
  }
  // Called by OnOpenFile with the folder and file it read the document from:
  // the document holds them (else the place the name leads to once read).
  void HoldOpened(TDocumentPlace place) { opened_ = std::move(place); }
  const QString& UntitledName() const { return untitledName_; }
  bool Modified() const { return modified_; }
  // Raises OnModifiedChanged on every write, also when the value stays.
  void SetModified(bool modified);

  const QString& DefaultExt() const { return defaultExt_; }
  // Renames the untitled name, and the document when it is still untitled.
  void SetDefaultExt(const QString& ext);
  // The untitled name in the current language, for the document too while
  // it is untitled; no OnFileNameChange (the owner retranslates its captions).
  void RetranslateUntitled();

  // The stored question, or the default one when it is blank.
  QString CheckSaveMessage() const;
  void SetCheckSaveMessage(const QString& message) { checkSaveMessage_ = message; }

  QString Filter;
  QString InitialOpenDir;
  QString InitialSaveDir;
  QString OpenTitle;
  QString SaveTitle;
  int OpenFilterIndex = 1;
  int SaveFilterIndex = 1;
  // Puts the process's current folder back after each dialog.
  bool RestorePreviousDir = false;

  // "Save changes to <document>?" asked whatever Modified says.
  TvlkSaveAnswer AskSave();
  // Each returns true when the command was carried out.
  bool CheckSave();
  bool New();
  bool Open();
  bool Save();
  bool SaveAs();
  // Lets go of the folder and file the document held (a drive it was on is
  // free again); New does, and the owner at Exit.
  void Release();

 private:
  TvlkFileDialogSetup DialogSetup(const QString& title, const QString& initialDir, int filterIndex) const;
  void Notify(const std::function<void()>& event) const;
  // True when the document was untitled and took the new name.
  bool RenameUntitled(const QString& untitledName);

  // Runs OnSaveFile for name through place, which then holds the file written.
  void SaveThrough(const QString& name, TDocumentPlace& place);
  // The document is saved (named anew: OnFileNameChange): it keeps its
  // place under fileName_, and the user is told once where the file went
  // when that name no longer leads there.
  void Saved(bool named);

  TvlkFileDialogs& dialogs_;
  QString fileName_;
  // The document's folder and file, held since they were opened or last saved.
  TDocumentPlace place_;
  TDocumentPlace opened_;
  TDocumentPlace* saving_ = nullptr;
  QString savingName_;
  bool placeTaken_ = false;
  QString untitledName_;
  QString defaultExt_;
  QString checkSaveMessage_;
  bool modified_ = false;
};

}  // namespace quelvor
