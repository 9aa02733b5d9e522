#pragma once
// Prints to a file as every save writes one. The toolkit's print dialog and
// printer open a chosen file by its name, through whatever link another user
// put there; here the name chosen in the print dialog gets its place at
// once (its folder walked once and held, see TDocumentPlace::Choose), the
// printer writes into a file without a name in that folder, and the one
// writer (vlkFileUtil) gives it the chosen name there when it is whole.

#include <QPrintDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "core/vlkFilePlace.h"

class QLineEdit;
class QPrinter;
class QWidget;

namespace quelvor {

class TFileInPlace;

// The print dialog of every program. A file name chosen gets its place when
// it is chosen: what no print there could carry out (a pipe, his link, a
// file the user may not replace) is refused at once with its reason, and a
// file that stands there is asked about with the writer's question, which
// names where a link leads and whose file it is, in place of the toolkit's
// own check, which opens the file through whatever link stands at the name.
class TvlkPrintDialog : public QPrintDialog {
 public:
  explicit TvlkPrintDialog(QPrinter* printer, QWidget* parent = nullptr);

  // Asks the replace question; true replaces. A message box unless set (tests).
  std::function<bool(const QString& question)> AskReplace;
  // Shows why a file cannot be written there; a message box unless set (tests).
  std::function<void(const QString& message)> ShowRefusal;

  // After the dialog was accepted for a file: its place (empty for a printer).
  TDocumentPlace TakePlace() { return std::move(place_); }

 private:
  void CheckAndAccept();

  QLineEdit* fileName_ = nullptr;
  TDocumentPlace place_;
};

// The print dialog on printer; true when the user chose a printer or a file.
// place receives the place of a file chosen (nothing held for a printer).
bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent, TDocumentPlace& place);

// One print on printer. While it lives, a print to a file goes into a file
// in the folder place holds for the printer's file name (place chosen now
// when it is not aimed at that name), without a name where the file system
// makes such files (else under a hidden name for the user alone): nobody
// can swap it, a killed print leaves nothing, and placing it needs no copy.
// The printer writes it through the process's own descriptor. Finish checks
// it and gives it the chosen name in that folder. The printer gets its file
// name back when it ends. Files killed prints of earlier versions left in
// the temporary and print folders are removed first, only where nobody else
// can rename entries.
class TvlkFilePrint {
 public:
  // Throws EvlkFileError when the file cannot be made there.
  TvlkFilePrint(QPrinter& printer, TDocumentPlace& place);
  ~TvlkFilePrint();
  TvlkFilePrint(const TvlkFilePrint&) = delete;
  TvlkFilePrint& operator=(const TvlkFilePrint&) = delete;

  // Ends a print that answered printed. A print to a file that printed is
  // placed only when the printer reports no error and wrote a whole PDF file
  // (its trailer points at its cross-reference table); then true, or
  // EvlkWrittenElsewhere where the name no longer leads to it. A print that
  // wrote nothing, or answered false having written nothing, places
  // nothing and gives printed. Anything else throws EvlkFileError naming the
  // chosen file and the cause (a write error, or what is wrong with the
  // file); the file at the name stays as it was.
  bool Finish(bool printed);

  // For a print that threw: throws EvlkFileError naming the chosen file and
  // the write error found in its folder when there is one, else returns
  // (the caller rethrows what it caught).
  void ThrowWriteError() const;

 private:
  // The errno of a write into the file now; 0 when it succeeds.
  int WriteError() const;
  [[noreturn]] void ThrowFailed(const std::string& cause) const;

  QPrinter& printer_;
  QString fileName_;
  TDocumentPlace& place_;
  std::unique_ptr<TFileInPlace> file_;
};

// Runs print, which paints and ends the whole document on printer and
// answers whether it printed, through a TvlkFilePrint on place (see
// Finish). Throws EvlkFileError for a print to a file that failed, naming
// the cause, EvlkWrittenElsewhere, and whatever print throws otherwise.
bool PrintThroughWriter(QPrinter& printer, TDocumentPlace& place, const std::function<bool()>& print);
// The same for a print whose file name was not chosen in the print dialog:
// its place is taken when the print starts.
bool PrintThroughWriter(QPrinter& printer, const std::function<bool()>& print);

}  // namespace quelvor
