#include "controls/vlkFilePrint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>

#include "controls/vlkQtPageSurface.h"
#include "core/vlkFileUtil.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

// Prints with the temporary folder set to a folder of the test's own.
class PrintToFile : public ::testing::Test {
 protected:
  PrintToFile() : savedTemp_(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", QFile::encodeName(QString::fromStdString(temp.Path())));
  }
  ~PrintToFile() override {
    if (savedTemp_.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", savedTemp_);
  }

  std::vector<std::string> TempEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  // A printer writing a PDF file at name in the chosen folder.
  std::unique_ptr<QPrinter> PdfPrinter(const std::string& name) const {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(chosen.File(name)));
    return printer;
  }

  testing::ScratchFolder chosen, temp;

 private:
  QByteArray savedTemp_;
};

// Pages of text through the page surface, as tables and the Notepad print.
void PrintTextPages(QPrinter& printer, int pages) {
  TvlkQtPageSurface surface(printer);
  surface.BeginDoc();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) surface.NewPage();
    for (int line = 0; line < 60; ++line)
      surface.TextOut(100, 100 + 40 * line, QStringLiteral("Page %1 line %2 of the print").arg(page).arg(line), false);
  }
  surface.EndDoc();
}

// The printer writes into a file no name in the temporary folder reaches,
// never at the chosen name; what it printed reaches the name only when the
// print succeeded.
TEST_F(PrintToFile, APrintToAFileIsWrittenUnnamedAndPlacedOnlyWhenPrinted) {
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
    const QString file = QString::fromStdString(chosen.File("report.pdf"));
    QFile::remove(file);
    const std::unique_ptr<QPrinter> printer = PdfPrinter("report.pdf");
    QString written;
    const bool printed = PrintThroughWriter(*printer, [&] {
      written = printer->outputFileName();
      if (c.paint) {
        QPainter painter(printer.get());
        painter.drawText(100, 100, "printed");
      }
      EXPECT_TRUE(TempEntries().empty()) << "no name leads to what is printed";
      EXPECT_FALSE(QFileInfo::exists(file)) << "nothing at the name while printing";
      return c.printed;
    });
    EXPECT_EQ(printed, c.printed);
    EXPECT_NE(written, file);
    EXPECT_FALSE(QFileInfo::exists(written)) << "the temporary file goes";
    EXPECT_EQ(printer->outputFileName(), file);
    QFile placed(file);
    ASSERT_EQ(placed.open(QIODevice::ReadOnly), c.placed);
    if (c.placed) {
      EXPECT_TRUE(placed.readAll().startsWith("%PDF-"));
    }
  }
}

// A temporary folder that fills up (here: a file-size limit) while the
// printer writes: the print fails naming the cause and the folder, and the
// old file stays. One page ends cut short; more pages fail at a new page.
TEST_F(PrintToFile, AFullTemporaryFolderKeepsTheOldFileAndNamesTheCause) {
  struct Case {
    const char* what;
    rlim_t room;
    int pages;
  };
  const Case cases[] = {{"no room, one page", 0, 1},
                        {"4 KiB of room, one page", 4 * 1024, 1},
                        {"no room, eight pages", 0, 8},
                        {"12 KiB of room, eight pages", 12 * 1024, 8}};
  const std::string old = chosen.Write("report.pdf", "%PDF- the good old print");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<QPrinter> printer = PdfPrinter("report.pdf");
    QString message;
    {
      const testing::FileSizeLimit limit(c.room);
      try {
        PrintThroughWriter(*printer, [&] {
          PrintTextPages(*printer, c.pages);
          return true;
        });
      } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
      }
    }
    EXPECT_TRUE(message.contains(QString::fromStdString(old)) &&
                message.contains(QString::fromStdString(ErrnoText(EFBIG))) &&
                message.contains(QString::fromStdString(std::filesystem::path(temp.Path()).parent_path().string())))
        << message.toStdString();
    EXPECT_EQ(testing::ReadAll(old), "%PDF- the good old print");
    EXPECT_TRUE(TempEntries().empty());
  }
}

// The temporary folder lets another user rename what is in it (his group may
// write it, no sticky bit): he moves the print's folder away and puts his own
// with a link "print" to the user's private file at its name, before the
// printer starts or after it ended. The print holds its file: the user's
// file is neither written nor placed.
TEST_F(PrintToFile, ARenamedPrintFolderLeadsThePrintNowhere) {
  if (::geteuid() == 0) {
    ::chown(temp.Path().c_str(), 0, testing::kUnprivilegedUser);
    ::chmod(temp.Path().c_str(), 0770);
  }
  const testing::ScratchFolder home;
  const std::string secret = home.Write("secret.txt", "the user's own notes");
  ::chmod(secret.c_str(), 0600);
  const auto swapPrintFolders = [&] {
    return testing::RunUnprivileged([&] {
      for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("quelvor-print-")) continue;
        std::filesystem::rename(entry.path(), temp.File("moved-" + name));
        std::filesystem::create_directory(entry.path());
        std::filesystem::create_symlink(secret, entry.path() / "print");
      }
      return true;
    });
  };
  for (const bool beforePrinting : {true, false}) {
    SCOPED_TRACE(beforePrinting ? "swapped before the printer starts" : "swapped after the printer ended");
    const std::unique_ptr<QPrinter> printer = PdfPrinter("report.pdf");
    PrintThroughWriter(*printer, [&] {
      if (beforePrinting) {
        EXPECT_TRUE(swapPrintFolders());
      }
      PrintTextPages(*printer, 1);
      if (!beforePrinting) {
        EXPECT_TRUE(swapPrintFolders());
      }
      return true;
    });
    EXPECT_EQ(testing::ReadAll(secret), "the user's own notes");
    EXPECT_TRUE(testing::ReadAll(chosen.File("report.pdf")).starts_with("%PDF-"));
  }
}

// A print killed while it prints leaves nothing in the temporary folder; what
// killed prints left there (a print folder, or a print file killed before it
// lost its name) is removed at the next print: the user's own, unchanged for
// a minute (not another program's print under way), never through a link,
// and no other name.
TEST_F(PrintToFile, AKilledPrintLeavesNothingAndLeftoversGoAtTheNextPrint) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::unique_ptr<QPrinter> printer = PdfPrinter("killed.pdf");
    PrintThroughWriter(*printer, [&] {
      PrintTextPages(*printer, 1);
      ::raise(SIGKILL);
      return true;
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(TempEntries().empty());
  EXPECT_FALSE(std::filesystem::exists(chosen.File("killed.pdf")));

  const testing::ScratchFolder elsewhere;
  const std::string linked = elsewhere.Write("print", "a folder a link leads to");
  struct Entry {
    std::string name;
    bool removed;
    bool old = true;  // unchanged for two minutes
  };
  const bool asRoot = ::geteuid() == 0;
  const std::vector<Entry> entries = {{"quelvor-print-Ab12Cd", true},         {"quelvor-print-Xy34Zw", true},
                                      {"quelvor-print-Fr35h1", false, false}, {"quelvor-print-Lnk123", false},
                                      {"quelvor-printer", false},             {"quelvor-print-Ab12", false},
                                      {"quelvor-print-Nb0dy1", !asRoot}};
  temp.Write("quelvor-print-Ab12Cd/print", std::string(1 << 20, 'x'));
  temp.Write("quelvor-print-Xy34Zw", "%PDF- cut short");
  temp.Write("quelvor-print-Fr35h1/print", "a print under way");
  std::filesystem::create_directory_symlink(elsewhere.Path(), temp.File("quelvor-print-Lnk123"));
  temp.Write("quelvor-printer/print", "not a print folder");
  temp.Write("quelvor-print-Ab12/print", "not a print folder");
  temp.Write("quelvor-print-Nb0dy1/print", "another user's");
  if (asRoot) testing::GiveToUnprivilegedUser(temp.File("quelvor-print-Nb0dy1"));
  const auto earlier = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const Entry& entry : entries) {
    const std::string path = temp.File(entry.name);
    if (!entry.old || std::filesystem::is_symlink(path)) continue;
    if (std::filesystem::is_directory(path)) std::filesystem::last_write_time(path + "/print", earlier);
    std::filesystem::last_write_time(path, earlier);
  }

  const std::unique_ptr<QPrinter> printer = PdfPrinter("report.pdf");
  PrintThroughWriter(*printer, [&] {
    PrintTextPages(*printer, 1);
    return true;
  });
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(temp.File(entry.name))), !entry.removed);
  }
  EXPECT_EQ(testing::ReadAll(linked), "a folder a link leads to");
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

// A chosen file whose folder another user replaced by his link to the
// user's private folder is refused in the dialog, naming his link and where
// it leads, where the toolkit would only ask whether to replace the file.
TEST(FilePrint, ThePrintDialogRefusesAFolderAnotherUsersLinkReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  QTemporaryDir shared, home;
  const QString work = home.filePath("work"), proj = shared.filePath("proj");
  ASSERT_TRUE(QDir().mkpath(work));
  QFile(work + "/report.pdf").open(QIODevice::WriteOnly);
  ::chmod(QFile::encodeName(shared.path()).constData(), 0777);
  ASSERT_TRUE(testing::PlantLinkAsUnprivilegedUser(work.toStdString(), proj.toStdString()));
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(proj + "/report.pdf");
  TvlkPrintDialog dialog(&printer);
  QStringList questions, refusals;
  dialog.AskReplace = [&](const QString& question) {
    questions << question;
    return true;
  };
  dialog.ShowRefusal = [&](const QString& message) { refusals << message; };
  dialog.open();
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
  ASSERT_EQ(refusals.size(), 1);
  EXPECT_TRUE(refusals[0].contains("\"" + proj + "\" is a symbolic link to \"" + work + "\" that another user made"))
      << refusals[0].toStdString();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quelvor
