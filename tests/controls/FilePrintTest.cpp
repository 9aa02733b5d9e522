#include "controls/vlkFilePrint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace quelvor {
namespace {

// The printer writes into a folder of the user's alone, never at the chosen
// name; what it printed reaches the name only when the print succeeded.
TEST(FilePrint, APrintToAFileIsWrittenPrivatelyAndPlacedOnlyWhenPrinted) {
  QTemporaryDir folder;
  struct Case {
    const char* what;
    bool paint;
    bool printed;
    bool placed;
  };
  const Case cases[] = {{"a print", true, true, true},
                        {"a print that painted nothing", false, true, false},
                        {"a print that failed", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString chosen = folder.filePath("report.pdf");
    QFile::remove(chosen);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chosen);
    QString written;
    const bool printed = PrintThroughWriter(printer, [&] {
      written = printer.outputFileName();
      struct stat info {};
      EXPECT_EQ(::stat(QFileInfo(written).absolutePath().toUtf8().constData(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0700u);
      EXPECT_EQ(info.st_uid, ::geteuid());
      if (c.paint) {
        QPainter painter(&printer);
        painter.drawText(100, 100, "printed");
      }
      EXPECT_FALSE(QFileInfo::exists(chosen)) << "nothing at the name while printing";
      return c.printed;
    });
    EXPECT_EQ(printed, c.printed);
    EXPECT_NE(written, chosen);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(written).absolutePath())) << "the private folder goes";
    EXPECT_EQ(printer.outputFileName(), chosen);
    QFile file(chosen);
    ASSERT_EQ(file.open(QIODevice::ReadOnly), c.placed);
    if (c.placed) {
      EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    }
  }
}

// The dialog opens no chosen file: a dangling link at the name creates
// nothing where it leads. A link or a file at the name is asked about, a
// link naming where it leads; No keeps the dialog open.
TEST(FilePrint, ThePrintDialogOpensNoFileAndAsksNamingWhereALinkLeads) {
  QTemporaryDir folder;
  const QString notes = folder.filePath("notes.txt"), link = folder.filePath("report.pdf");
  const QString dangling = folder.filePath("dangling.pdf"), nowhere = folder.filePath("created.txt");
  QFile(notes).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(notes, link));
  ASSERT_TRUE(QFile::link(nowhere, dangling));
  struct Case {
    QString file;
    bool answer;
    QString named;  // what the question names; empty: nothing asked
    bool accepted;
  };
  const Case cases[] = {{link, false, "symbolic link to " + notes, false},
                        {link, true, "symbolic link to " + notes, true},
                        {notes, true, notes + " already exists", true},
                        {dangling, true, "symbolic link to " + nowhere, true},
                        {folder.filePath("new.pdf"), false, QString(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(c.file);
    TvlkPrintDialog dialog(&printer);
    QStringList questions;
    dialog.AskReplace = [&](const QString& question) {
      questions << question;
      return c.answer;
    };
    dialog.open();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(questions.size(), c.named.isEmpty() ? 0 : 1);
    if (!c.named.isEmpty()) {
      EXPECT_TRUE(questions[0].contains(c.named)) << questions[0].toStdString();
    }
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(printer.outputFileName(), c.file);
    }
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
  }
}

}  // namespace
}  // namespace quelvor
