#pragma once
// Prints to a file as every save writes one. The toolkit's print dialog and
// printer open a chosen file by its name, through whatever link another user
// put there; here a print to a file is written into a temporary file that
// only this process holds, checked, and then put at the chosen name by the
// one writer (vlkFileUtil), with its rules for links and its questions that
// name where a link leads.

#include <QPrintDialog>
#include <QString>

#include <functional>
#include <string>

class QLineEdit;
class QPrinter;
class QWidget;

namespace quelvor {

// The print dialog of every program. For a chosen file that exists it asks
// the writer's replace question, which names where a link leads, in place of
// the toolkit's own check, which opens the file through whatever link stands
// at the name (creating the file a dangling link names).
class TvlkPrintDialog : public QPrintDialog {
 public:
  explicit TvlkPrintDialog(QPrinter* printer, QWidget* parent = nullptr);

  // Asks the replace question; true replaces. A message box unless set (tests).
  std::function<bool(const QString& question)> AskReplace;
  // Shows why a file cannot be written there; a message box unless set (tests).
  std::function<void(const QString& message)> ShowRefusal;

 private:
  void CheckAndAccept();

  QLineEdit* fileName_ = nullptr;
};

// The print dialog on printer; true when the user chose a printer or a file.
bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent);

// One print on printer. While it lives, a print to a file goes into a
// temporary file that no name reaches (nobody can swap it, a killed print
// leaves nothing): made without a name beside the chosen file, else in the
// temporary folder, else in the user's own print folder (vlkPrintTemporary);
// the printer writes it through the process's own descriptor. Finish checks
// it and puts it at the chosen name. The printer gets its file name back when
// it ends. Files killed prints left are removed first, only where nobody
// else can rename entries.
class TvlkFilePrint {
 public:
  // Throws EvlkFileError when the temporary file cannot be made.
  explicit TvlkFilePrint(QPrinter& printer);
  ~TvlkFilePrint();
  TvlkFilePrint(const TvlkFilePrint&) = delete;
  TvlkFilePrint& operator=(const TvlkFilePrint&) = delete;

  // Ends a print that answered printed. A print to a file that printed is
  // placed only when the printer reports no error and wrote a whole PDF file
  // (its trailer points at its cross-reference table); then true. A print
  // that wrote nothing, or answered false having written nothing, places
  // nothing and gives printed. Anything else throws EvlkFileError naming the
  // chosen file and the cause (a write error found in the temporary folder,
  // or what is wrong with the file); the file at the name stays as it was.
  bool Finish(bool printed);

  // For a print that threw: throws EvlkFileError naming the chosen file and
  // the write error found in the temporary folder when there is one, else
  // returns (the caller rethrows what it caught).
  void ThrowWriteError() const;

 private:
  // The errno of a write into the temporary file now; 0 when it succeeds.
  int WriteError() const;
  [[noreturn]] void ThrowFailed(const std::string& cause) const;

  QPrinter& printer_;
  QString fileName_;
  std::string scratchFolder_;  // the temporary or print folder the file is in; empty: the chosen one
  int file_ = -1;
};

// Runs print, which paints and ends the whole document on printer and
// answers whether it printed, through a TvlkFilePrint (see Finish). Throws
// EvlkFileError for a print to a file that failed, naming the cause, and
// whatever print throws otherwise.
bool PrintThroughWriter(QPrinter& printer, const std::function<bool()>& print);

}  // namespace quelvor
