#include "controls/vlkFilePrint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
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
    if (c.placed) EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
  }
}

// Only a link at the chosen name is asked about, naming where it leads.
TEST(FilePrint, ALinkAtTheFileNameIsAskedAboutNamingWhereItLeads) {
  QTemporaryDir folder;
  const QString notes = folder.filePath("notes.txt"), link = folder.filePath("report.pdf");
  QFile(notes).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(notes, link));
  struct Case {
    QString file;
    bool answer;
    bool asked;
    bool confirmed;
  };
  const Case cases[] = {{link, false, true, false},
                        {link, true, true, true},
                        {notes, false, false, true},
                        {QString(), false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(c.file);
    QStringList questions;
    EXPECT_EQ(ConfirmPrintFile(printer,
                               [&](const QString& question) {
                                 questions << question;
                                 return c.answer;
                               }),
              c.confirmed);
    ASSERT_EQ(questions.size(), c.asked ? 1 : 0);
    if (c.asked) EXPECT_TRUE(questions[0].contains(link) && questions[0].contains(notes)) << questions[0].toStdString();
  }
}

}  // namespace
}  // namespace quelvor
