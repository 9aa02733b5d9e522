#include "controls/vlkFilePrint.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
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

#include "controls/vlkPrintTemporary.h"
#include "controls/vlkQtPageSurface.h"
#include "core/vlkFileDescriptor.h"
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

  static std::vector<std::string> Entries(const testing::ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
  std::vector<std::string> TempEntries() const { return Entries(temp); }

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

// A file with text at path (its folders made), with mode when one is given.
void WriteText(const std::string& path, const std::string& text, mode_t mode = 0) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
  if (mode != 0) ::chmod(path.c_str(), mode);
}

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
      EXPECT_TRUE(TempEntries().empty() && Entries(chosen).empty()) << "no name leads to what is printed";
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

// A disk that fills up (here: a file-size limit) while the printer writes:
// the print fails naming the chosen file and the cause, and the old file
// stays. One page ends cut short; more pages fail at a new page.
TEST_F(PrintToFile, AFullDiskKeepsTheOldFileAndNamesTheCause) {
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
                message.contains(QString::fromStdString(ErrnoText(EFBIG))))
        << message.toStdString();
    EXPECT_EQ(testing::ReadAll(old), "%PDF- the good old print");
    EXPECT_TRUE(TempEntries().empty());
  }
}

// The folder of the chosen file is renamed while the print runs and another
// user's folder put at its name, with his link "report.pdf" to the user's
// private file, before the printer starts or after it ended. The print goes
// into the folder held since the name was chosen, under the chosen name: the
// user's file is neither written nor replaced, nothing lands in his folder
// or the temporary folder, and the print is not reported done at the name:
// the error says where it went.
TEST_F(PrintToFile, ARenamedPrintFolderLeadsThePrintNowhereButWhereItWent) {
  namespace fs = std::filesystem;
  const std::string secret = chosen.Write("secret.txt", "the user's own notes");
  ::chmod(secret.c_str(), 0600);
  for (const bool beforePrinting : {true, false}) {
    SCOPED_TRACE(beforePrinting ? "swapped before the printer starts" : "swapped after the printer ended");
    const std::string top = chosen.Path() + (beforePrinting ? "before/" : "after/");
    const std::string folder = top + "prints", away = top + "away", link = folder + "/report.pdf";
    fs::create_directories(folder);
    const auto swap = [&] {
      fs::rename(folder, away);
      fs::create_directory(folder);
      fs::create_symlink(secret, link);
      if (::geteuid() == 0) {
        ::lchown(folder.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
        ::lchown(link.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
      }
    };
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(link));
    std::string said;
    try {
      PrintThroughWriter(printer, [&] {
        if (beforePrinting) swap();
        PrintTextPages(printer, 1);
        if (!beforePrinting) swap();
        return true;
      });
      ADD_FAILURE() << "reported printed at the name";
    } catch (const EvlkWrittenElsewhere& elsewhere) {
      said = elsewhere.what();
    }
    EXPECT_NE(said.find("\"" + away + "/report.pdf\", not to \"" + link + "\""), std::string::npos) << said;
    EXPECT_TRUE(testing::ReadAll(away + "/report.pdf").starts_with("%PDF-"));
    EXPECT_EQ(testing::ReadAll(secret), "the user's own notes");
    EXPECT_TRUE(fs::is_symlink(link)) << "his link stays";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_TRUE(TempEntries().empty());
  }
}

// A print killed while it prints leaves nothing by any name: not in the
// temporary folder, not beside the chosen file.
TEST_F(PrintToFile, AKilledPrintLeavesNothing) {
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
  EXPECT_TRUE(Entries(chosen).empty());
}

// The clean-up at the next print removes from the temporary folder only what
// looks exactly like the file a killed print left (an earlier version's, made
// there under a print's name): an empty file of the user's alone, unchanged
// for a minute. Nothing that only nearly looks so, never a folder or anything
// in one (the user's own data folder a member renamed to a print's name), and
// nothing at all where another user may rename entries (his group may write
// the folder, no sticky bit).
TEST_F(PrintToFile, TheCleanUpRemovesOnlyWhatLooksExactlyLikeALeftPrint) {
  namespace fs = std::filesystem;
  const bool asRoot = ::geteuid() == 0;
  struct Entry {
    std::string name;
    std::function<void(const std::string& path)> make;
    bool removed;  // where nobody else renames entries
    bool old = true;
  };
  const testing::ScratchFolder elsewhere;
  const std::string linked = elsewhere.Write("empty", "");
  const auto emptyFile = [](mode_t mode) {
    return [mode](const std::string& path) {
      std::ofstream{path};
      ::chmod(path.c_str(), mode);
    };
  };
  const std::vector<Entry> entries = {
      {"quelvor-print-Ab12Cd", emptyFile(0600), true},
      {"quelvor-print-Prj007", [](const std::string& path) { WriteText(path + "/notes.txt", "the user's notes"); },
       false},
      {"quelvor-print-Sub001",
       [](const std::string& path) {
         WriteText(path + "/print", "x");
         fs::create_directory(path + "/sub");
       },
       false},
      {"quelvor-print-Lnk123", [&](const std::string& path) { fs::create_symlink(linked, path); }, false},
      {"quelvor-print-Yng001", emptyFile(0600), false, false},
      {"quelvor-print-Pdf001", [](const std::string& path) { WriteText(path, "%PDF-1.4 cut short", 0600); },
       false},
      {"quelvor-print-Mod644", emptyFile(0644), false},
      {"quelvor-print-Twice1",
       [&](const std::string& path) {
         emptyFile(0600)(path);
         fs::create_hard_link(path, fs::path(path).parent_path() / "second-name");
       },
       false},
      {"quelvor-print-Ab12", emptyFile(0600), false},
      {"quelvor-print-Ab12Cd7", emptyFile(0600), false},
      {"quelvor-print-Ab_2Cd", emptyFile(0600), false},
      {"quelvor-print-Nb0dy1",
       [&](const std::string& path) {
         emptyFile(0600)(path);
         if (asRoot) ::lchown(path.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
       },
       false},
  };
  struct Kind {
    const char* what;
    mode_t mode;
    bool othersRename;
  };
  std::vector<Kind> kinds = {{"the user's own folder", 0700, false}, {"a folder anyone may write, sticky", 01777, false}};
  if (asRoot) kinds.push_back({"a folder his group may write, not sticky", 0770, true});
  ::chmod(temp.Path().c_str(), 0755);  // he reaches the folders made in it
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const testing::ScratchFolder folder;
    qputenv("TMPDIR", QFile::encodeName(QString::fromStdString(folder.Path())));
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const Entry& entry : entries) {
      const std::string path = folder.File(entry.name);
      entry.make(path);
      if (!entry.old || fs::is_symlink(path)) continue;
      if (fs::is_directory(path))
        for (const auto& inside : fs::recursive_directory_iterator(path)) fs::last_write_time(inside.path(), earlier);
      fs::last_write_time(path, earlier);
    }
    ::chmod(folder.Path().c_str(), kind.mode);
    if (kind.othersRename) {
      ::chown(folder.Path().c_str(), 0, testing::kUnprivilegedUser);
      // The member renames the user's own data folder to a print's name.
      fs::rename(folder.File("quelvor-print-Prj007"), folder.File("Prj007"));
      ASSERT_TRUE(testing::RunUnprivileged(
          [&] { return ::rename(folder.File("Prj007").c_str(), folder.File("quelvor-print-Prj007").c_str()) == 0; }));
    }

    const std::unique_ptr<QPrinter> printer = PdfPrinter("report.pdf");
    PrintThroughWriter(*printer, [&] {
      PrintTextPages(*printer, 1);
      return true;
    });
    for (const Entry& entry : entries) {
      SCOPED_TRACE(entry.name);
      EXPECT_EQ(fs::exists(fs::symlink_status(folder.File(entry.name))), !(entry.removed && !kind.othersRename));
    }
    EXPECT_EQ(testing::ReadAll(folder.File("quelvor-print-Prj007/notes.txt")), "the user's notes");
    EXPECT_EQ(testing::ReadAll(folder.File("quelvor-print-Sub001/print")), "x");
    EXPECT_TRUE(fs::exists(linked));
    ::chmod(folder.Path().c_str(), 0700);
    qputenv("TMPDIR", QFile::encodeName(QString::fromStdString(temp.Path())));
  }
}

// Another user renames whatever appears in the temporary folder (his group
// may write it, no sticky bit) and puts a file of his at its name: the
// prints leave nothing there for him to move, and nothing he put there is
// removed.
TEST_F(PrintToFile, NothingOfAPrintHasANameInASharedTemporaryFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  ::chown(temp.Path().c_str(), 0, testing::kUnprivilegedUser);
  ::chmod(temp.Path().c_str(), 0770);
  const std::string folder = temp.Path();
  {
    const testing::UnprivilegedNeighbour member([&] {
      const int watch = ::inotify_init1(IN_NONBLOCK);
      ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
      alignas(inotify_event) char events[4096];
      for (int moved = 0;;) {
        const ssize_t got = ::read(watch, events, sizeof events);  // spins: a print's name lives for microseconds
        for (ssize_t at = 0; at < got;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
          const std::string name = event->len > 0 ? event->name : "";
          if (name.empty() || name.starts_with("his-")) continue;
          const std::string path = folder + name, away = folder + "his-moved-" + std::to_string(++moved);
          if (::rename(path.c_str(), away.c_str()) != 0) continue;
          WriteText(path, "his own file");
        }
      }
      return 0;
    });
    for (int print = 0; print < 100; ++print) {
      const std::unique_ptr<QPrinter> printer = PdfPrinter("report.pdf");
      PrintThroughWriter(*printer, [&] {
        PrintTextPages(*printer, 1);
        return true;
      });
    }
  }
  for (const std::string& name : TempEntries()) {
    SCOPED_TRACE(name);
    struct stat info {};
    ASSERT_EQ(::lstat(temp.File(name).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, testing::kUnprivilegedUser) << "a file of the user's by a name he reaches";
    EXPECT_EQ(testing::ReadAll(temp.File(name)), "his own file");
  }
}

// The user's own print folder, where prints of earlier versions left their
// files, is cleaned only when it is his alone (made for him alone); one
// another user may write or owns, or a link at its name, is not used.
TEST_F(PrintToFile, ThePrivatePrintFolderIsTheUsersAloneOrNotUsed) {
  namespace fs = std::filesystem;
  const testing::ScratchFolder data;
  const QByteArray savedData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(QString::fromStdString(data.Path())));
  const std::string prints = data.Path() + "Veltor/Quelvor/Prints";
  struct Case {
    const char* what;
    std::function<void()> make;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"none yet: made", [] {}, true},
      {"his group may write it", [&] { fs::create_directories(prints), ::chmod(prints.c_str(), 0770); }, false},
      {"a link to a folder of the user's", [&] {
         fs::create_directories(prints + "-real");
         ::chmod((prints + "-real").c_str(), 0700);
         fs::create_directory_symlink(prints + "-real", prints);
       }, false},
      {"another user's", [&] {
         fs::create_directories(prints);
         ::chmod(prints.c_str(), 0700);
         ::chown(prints.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
       }, ::geteuid() != 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data.Path() + "Veltor");
    c.make();
    std::string path;
    const TFileDescriptor folder(OpenPrivatePrintFolder(true, path));
    EXPECT_EQ(path, prints);
    ASSERT_EQ(folder.Get() >= 0, c.usable) << std::strerror(errno);
    if (!c.usable) continue;
    struct stat info {};
    ASSERT_EQ(::stat(prints.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
  }
  if (savedData.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", savedData);
}

// The dialog opens no chosen file: a dangling link at the name creates
// nothing where it leads, and is refused at once (no print could replace
// it), as a pipe is. A link or a file at the name is asked about, a link
// naming where it leads; No keeps the dialog open.
TEST(FilePrint, ThePrintDialogOpensNoFileAndAsksNamingWhereALinkLeads) {
  QTemporaryDir folder;
  const QString notes = folder.filePath("notes.txt"), link = folder.filePath("report.pdf");
  const QString dangling = folder.filePath("dangling.pdf"), nowhere = folder.filePath("created.txt");
  QFile(notes).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(notes, link));
  ASSERT_TRUE(QFile::link(nowhere, dangling));
  const QString pipe = folder.filePath("pipe.pdf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  struct Case {
    QString file;
    bool answer;
    QString named;  // what the question names; empty: nothing asked
    bool accepted;
    QString refused = QString();  // what the refusal names
  };
  const Case cases[] = {{link, false, "symbolic link to " + notes, false},
                        {link, true, "symbolic link to " + notes, true},
                        {notes, true, notes + " already exists", true},
                        {dangling, true, QString(), false, "symbolic link to \"" + nowhere + "\", which does not exist"},
                        {pipe, true, QString(), false, "it is no file but a pipe or a device"},
                        {folder.filePath("new.pdf"), false, QString(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(c.file);
    TvlkPrintDialog dialog(&printer);
    QStringList questions, refusals;
    dialog.AskReplace = [&](const QString& question) {
      questions << question;
      return c.answer;
    };
    dialog.ShowRefusal = [&](const QString& message) { refusals << message; };
    dialog.open();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(questions.size(), c.named.isEmpty() ? 0 : 1);
    ASSERT_EQ(refusals.size(), c.refused.isEmpty() ? 0 : 1);
    if (!c.refused.isEmpty()) {
      EXPECT_TRUE(refusals[0].contains(c.refused)) << refusals[0].toStdString();
    }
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
