#pragma once
// Prints to a file as every save writes one. The toolkit's print dialog and
// printer open a chosen file by its name, through whatever link another user
// put there; here a print to a file is written into a private temporary
// folder and then put at the chosen name by the one writer (vlkFileUtil),
// with its rules for links and its questions that name where a link leads.

#include <QPrintDialog>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;
class QPrinter;
class QTemporaryDir;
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

 private:
  void CheckAndAccept();

  QLineEdit* fileName_ = nullptr;
};

// The print dialog on printer; true when the user chose a printer or a file.
bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent);

// One print on printer. While it lives, a print to a file goes into a private
// temporary folder; Place puts the finished file at the chosen name. The
// temporary goes, and the printer gets its file name back, when it ends.
class TvlkFilePrint {
 public:
  explicit TvlkFilePrint(QPrinter& printer);
  ~TvlkFilePrint();
  TvlkFilePrint(const TvlkFilePrint&) = delete;
  TvlkFilePrint& operator=(const TvlkFilePrint&) = delete;

  // Puts the printed file at the chosen name through the writer; nothing for
  // a print on a printer or a print that produced no file. Throws
  // EvlkFileError naming the file and the cause.
  void Place();

 private:
  QPrinter& printer_;
  QString fileName_;
  std::unique_ptr<QTemporaryDir> folder_;
};

// Runs print, which paints and ends the whole document on printer and
// answers whether it printed, through a TvlkFilePrint: a print to a file is
// placed only when it printed. Throws EvlkFileError when the file cannot be
// put at its name (nothing was printed then), and whatever print throws.
bool PrintThroughWriter(QPrinter& printer, const std::function<bool()>& print);

}  // namespace quelvor
