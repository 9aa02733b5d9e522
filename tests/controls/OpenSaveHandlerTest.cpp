/*
 * Exercises TvlkOpenSaveHandler through ScriptedDialogs, which answers every file dialog, question
 * and message from queues the test fills beforehand and records what it was shown. The fixture's
 * callbacks append one line per load, save, new document, modified flag and name change to events,
 * so a test can check the order in which the handler reports; failLoad and failSave make load and
 * save throw. Answers must be queued before the handler call that consumes them, since each reply
 * is popped once. Later tests use real temporary folders, links, renames and, under root, a second
 * user, to see how Save reacts when the name no longer leads to the file opened or saved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "controls/CvlkOpenSaveHandler.h"
#include "controls/vlkQtText.h"
#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/TeamFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

// Dialogs answered from queues; an empty queue answers Cancel.
struct ScriptedDialogs : TvlkFileDialogs {
  // Records the setup so tests can check the proposed folder, title and name, then answers with
  // the next queued file.
  std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup& setup) override {
    openSetups.push_back(setup);
    return Next();
  }
  std::optional<TvlkFileDialogResult> Save(const TvlkFileDialogSetup& setup) override {
    saveSetups.push_back(setup);
    auto result = Next();
    // As the desktop's dialog does, when asked to.
    if (result && choosePlaces) result->place.Choose(ToUtf8(result->files.front()));
    return result;
  }
  TvlkSaveAnswer AskSave(const QString& question) override {
    questions << question;
    if (answers.empty()) return TvlkSaveAnswer::Cancel;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Replace questions share the answers queue: only Yes replaces, while No, Cancel or an empty
  // queue refuse.
  bool AskReplace(const QString& question) override { return AskSave(question) == TvlkSaveAnswer::Yes; }
  // Moved questions draw from their own queue but land in the same questions list, so tests count
  // every question of either kind in order.
  TvlkMovedAnswer AskMoved(const QString& question) override {
    questions << question;
    if (moved.empty()) return TvlkMovedAnswer::Cancel;
    const auto answer = moved.front();
    moved.pop_front();
    return answer;
  }
  void Tell(const QString& message) override { told << message; }
  // Turns the front file into a one-file result with filter index 2, which is why the handler's
  // filter index reads 2 after a chosen file; an empty queue gives nullopt, the answer of a
  // cancelled dialog.
  std::optional<TvlkFileDialogResult> Next() {
    if (files.empty()) return std::nullopt;
    TvlkFileDialogResult result{{files.front()}, 2};
    files.pop_front();
    return result;
  }

  std::deque<QString> files;  // "" = cancel
  std::deque<TvlkSaveAnswer> answers;
  std::deque<TvlkMovedAnswer> moved;
  std::vector<TvlkFileDialogSetup> openSetups, saveSetups;
  QStringList questions, told;
  bool choosePlaces = false;  // a save dialog takes the place of the name chosen
};

class OpenSaveHandlerTest : public ::testing::Test {
 protected:
  // Each callback only logs, so events shows what the handler called and in which order; the name
  // line reads FileName() at the moment of the call, so it shows the name already changed.
  void SetUp() override {
    handler.OnOpenFile = [this](const QStringList& files) {
      if (failLoad) throw std::runtime_error("bad file");
      events << "open " + files.join(',');
    };
    handler.OnSaveFile = [this](const QString& name) {
      if (failSave) throw std::runtime_error("disk full");
      events << "save " + name;
    };
    handler.OnNewFile = [this] { events << "new"; };
    handler.OnFileNameChange = [this] { events << "name " + handler.FileName(); };
    handler.OnModifiedChanged = [this] { events << "modified"; };
    handler.Filter = "Input files (*.quelvor)|*.quelvor";
    handler.SetDefaultExt("quelvor");
    // Drops anything the setup calls above reported, so each test's events start empty.
    events.clear();
  }
  // An empty name queues nothing, leaving the file queue empty so the next dialog cancels.
  void Choose(const QString& file) {
    if (file.isEmpty()) return;  // cancelled
    dialogs.files.push_back(file);
  }

  ScriptedDialogs dialogs;
  // Declared after dialogs so the queues exist before the handler that refers to them; the handler
  // keeps using this same object when a test reassigns it.
  TvlkOpenSaveHandler handler{dialogs};
  QStringList events;
  bool failLoad = false;
  bool failSave = false;
};

TEST_F(OpenSaveHandlerTest, DefaultExtRenamesOnlyTheUntitledDocument) {
  EXPECT_EQ(handler.FileName(), "Untitled.quelvor");
  Choose("/data/a.quelvor");
  ASSERT_TRUE(handler.Open());
  // Only the untitled name takes the new extension; the opened document keeps its own name.
  handler.SetDefaultExt("txt");
  EXPECT_EQ(handler.UntitledName(), "Untitled.txt");
  EXPECT_EQ(handler.FileName(), "/data/a.quelvor");
}

TEST_F(OpenSaveHandlerTest, SaveAsksForANameOnlyWhileUntitled) {
  // Differs from the untitled name only by case and a trailing .x, so it counts as a real name and
  // the second Save below shows no dialog.
  Choose("/data/UNTITLED.QUELVOR.x");
  ASSERT_TRUE(handler.Save());
  EXPECT_EQ(dialogs.saveSetups.size(), 1u);
  EXPECT_EQ(dialogs.saveSetups[0].fileName, "Untitled.quelvor");
  EXPECT_EQ(dialogs.saveSetups[0].defaultExt, "quelvor");
  EXPECT_EQ(handler.SaveFilterIndex, 2);
  ASSERT_TRUE(handler.Save());
  EXPECT_EQ(dialogs.saveSetups.size(), 1u);
  // A first save reports the write, the cleared modified flag and then the new name; a save under
  // an unchanged name reports no name change.
  EXPECT_EQ(events, QStringList({"save /data/UNTITLED.QUELVOR.x", "modified", "name /data/UNTITLED.QUELVOR.x",
                                 "save /data/UNTITLED.QUELVOR.x", "modified"}));
}

TEST_F(OpenSaveHandlerTest, UntitledTestComparesWholeNamesIgnoringCase) {
  struct Case {
    QString opened;
    bool asksForName;
  };
  // A full path whose file part is the untitled name is a real name; only the bare name, whatever
  // its case, counts as untitled and makes Save show a dialog.
  const Case cases[] = {{"/home/u/Untitled.quelvor", false}, {"untitled.QUELVOR", true}};
  for (const auto& c : cases) {
    ScriptedDialogs local;
    TvlkOpenSaveHandler h(local);
    h.SetDefaultExt("quelvor");
    local.files.push_back(c.opened);
    ASSERT_TRUE(h.Open());
    h.Save();  // the save dialog, when asked, is cancelled
    EXPECT_EQ(local.saveSetups.size(), c.asksForName ? 1u : 0u) << c.opened.toStdString();
  }
}

// "Untitled" in the language shown, in the question, the proposed file name
// and after a change of language; a named document keeps its name.
TEST_F(OpenSaveHandlerTest, TheUntitledNameFollowsTheLanguage) {
  struct GermanScope {
    GermanScope() {
      // Translates only "Untitled", so any other text passes unchanged and the test sees exactly
      // where the word is used.
      SetTextTranslator([](std::string_view, std::string_view text) {
        return text == "Untitled" ? std::string("Unbenannt") : std::string(text);
      });
    }
    // Installs an empty translator when the scope ends, so the code after it sees English again.
    ~GermanScope() { SetTextTranslator({}); }
  };
  {
    const GermanScope german;
    ScriptedDialogs local;
    TvlkOpenSaveHandler h(local);
    h.SetDefaultExt("quelvor");
    EXPECT_EQ(h.FileName(), "Unbenannt.quelvor");
    h.SetModified(true);
    local.answers.push_back(TvlkSaveAnswer::Yes);
    // Modified and answered Yes, New needs a name first; with no file queued the save dialog
    // cancels and New gives up.
    EXPECT_FALSE(h.New());  // the save dialog is cancelled
    EXPECT_EQ(local.questions, QStringList{"Save changes to Unbenannt.quelvor?"});
    ASSERT_EQ(local.saveSetups.size(), 1u);
    EXPECT_EQ(local.saveSetups[0].fileName, "Unbenannt.quelvor");
  }
  // With the translator gone, the untitled name is rebuilt in English.
  handler.RetranslateUntitled();
  EXPECT_EQ(handler.FileName(), "Untitled.quelvor");
  {
    const GermanScope german;
    handler.RetranslateUntitled();
    EXPECT_EQ(handler.FileName(), "Unbenannt.quelvor");
    EXPECT_TRUE(events.isEmpty());  // the owner retranslates its captions itself
    Choose("/data/a.quelvor");
    ASSERT_TRUE(handler.Open());
  }
  // The translator is gone again: UntitledName follows, but the opened document is no longer
  // untitled and keeps its path.
  handler.RetranslateUntitled();
  EXPECT_EQ(handler.FileName(), "/data/a.quelvor");
  EXPECT_EQ(handler.UntitledName(), "Untitled.quelvor");
}

TEST_F(OpenSaveHandlerTest, NewAsksBeforeDroppingChanges) {
  struct Case {
    TvlkSaveAnswer answer;
    QString saveAs;  // the save dialog's answer, "" = cancel
    bool result;
    QStringList events;
  };
  // Cancel, or Yes followed by a cancelled save dialog, keep the document and fire nothing; No
  // drops the changes; Yes with a name saves before the new document starts, so its events come
  // first.
  const Case cases[] = {
      {TvlkSaveAnswer::Cancel, "", false, {}},
      {TvlkSaveAnswer::No, "", true, {"new", "modified", "name Untitled.quelvor"}},
      {TvlkSaveAnswer::Yes, "", false, {}},
      {TvlkSaveAnswer::Yes, "/d/x.quelvor", true,
       {"save /d/x.quelvor", "modified", "name /d/x.quelvor", "new", "modified", "name Untitled.quelvor"}},
  };
  for (const auto& c : cases) {
    // Replaces the queues in place; the handler still refers to this object.
    dialogs = ScriptedDialogs();
    handler.SetModified(true);
    events.clear();
    dialogs.answers.push_back(c.answer);
    Choose(c.saveAs);
    EXPECT_EQ(handler.New(), c.result);
    EXPECT_EQ(dialogs.questions, QStringList{"Save changes to Untitled.quelvor?"});
    EXPECT_EQ(events, c.events);
    // The changes survive exactly when New failed.
    EXPECT_EQ(handler.Modified(), !c.result);
  }
}

TEST_F(OpenSaveHandlerTest, QuestionPlaceholderInAnyLetterCase) {
  // The placeholder is replaced whatever its letter case; a message of only spaces falls back to
  // the standard question.
  const QString cases[] = {"Keep %filename and %FILENAME?", "  "};
  const QString expected[] = {"Keep Untitled.quelvor and Untitled.quelvor?", "Save changes to Untitled.quelvor?"};
  for (int i = 0; i < 2; ++i) {
    handler.SetCheckSaveMessage(cases[i]);
    handler.SetModified(true);
    dialogs.questions.clear();
    // No answer is queued, so the question gets Cancel and CheckSave returns false.
    EXPECT_FALSE(handler.CheckSave());
    EXPECT_EQ(dialogs.questions, QStringList{expected[i]});
  }
  handler.SetModified(false);
  EXPECT_TRUE(handler.CheckSave());
}

TEST_F(OpenSaveHandlerTest, ModifiedWritesAlwaysNotify) {
  handler.SetModified(false);
  handler.SetModified(false);
  EXPECT_EQ(events, QStringList({"modified", "modified"}));
}

TEST_F(OpenSaveHandlerTest, CancelledDialogsChangeNothing) {
  handler.SetModified(true);
  // No lets Open past the save question to its file dialog, which cancels because no file is
  // queued; Save As cancels the same way.
  dialogs.answers = {TvlkSaveAnswer::No};
  EXPECT_FALSE(handler.Open());
  EXPECT_FALSE(handler.SaveAs());
  EXPECT_EQ(handler.FileName(), "Untitled.quelvor");
  EXPECT_TRUE(handler.Modified());
  // A cancelled dialog leaves the filter index at 1 rather than the 2 a chosen file brings.
  EXPECT_EQ(handler.OpenFilterIndex, 1);
  EXPECT_EQ(events, QStringList({"modified"}));
}

TEST_F(OpenSaveHandlerTest, AFailedLoadOrSaveKeepsTheOldName) {
  Choose("/d/good.quelvor");
  ASSERT_TRUE(handler.Open());
  handler.SetModified(true);
  failLoad = true;
  Choose("/d/broken.quelvor");
  // No skips saving the changes, so Open reaches the load, which throws.
  dialogs.answers = {TvlkSaveAnswer::No};
  EXPECT_THROW(handler.Open(), std::runtime_error);
  EXPECT_EQ(handler.FileName(), "/d/good.quelvor");
  EXPECT_TRUE(handler.Modified());

  failSave = true;
  Choose("/d/other.quelvor");
  // The save throws while the new name is still only proposed.
  EXPECT_THROW(handler.SaveAs(), std::runtime_error);
  EXPECT_EQ(handler.FileName(), "/d/good.quelvor");

  failSave = false;
  events.clear();
  ASSERT_TRUE(handler.Save());
  EXPECT_EQ(events, QStringList({"save /d/good.quelvor", "modified"}));
}

// A name that was a plain file when the document was opened or last saved
// and is now a link is asked about, naming where it leads; a link another
// user made is refused before any question, naming it and where it leads.
TEST_F(OpenSaveHandlerTest, ANameThatBecameALinkIsAskedAboutNamingWhereItLeads) {
  QTemporaryDir folder;
  const QString doc = folder.filePath("doc.quelvor"), thesis = folder.filePath("thesis.txt");
  const auto plainFile = [](const QString& name) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write("text") == 4;
  };
  ASSERT_TRUE(plainFile(doc) && plainFile(thesis));
  Choose(doc);
  ASSERT_TRUE(handler.Open());
  // Replaces the opened file by a link at the same name leading to thesis.txt.
  const auto becomeALink = [&] { return QFile::remove(doc) && QFile::link(thesis, doc); };
  ASSERT_TRUE(becomeALink());
  events.clear();
  dialogs.answers = {TvlkSaveAnswer::No};
  // Answered No, Save writes nothing and returns false.
  EXPECT_FALSE(handler.Save());
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions[0].contains(doc + " was a file") && dialogs.questions[0].contains("replace " + thesis + "?"))
      << dialogs.questions[0].toStdString();
  EXPECT_TRUE(events.isEmpty());
  dialogs.answers = {TvlkSaveAnswer::Yes};
  // Answered Yes, the write goes through doc's name.
  EXPECT_TRUE(handler.Save());
  EXPECT_EQ(events.first(), "save " + doc);
  // Saved through it, the link is the document's name now.
  EXPECT_TRUE(handler.Save());
  EXPECT_EQ(dialogs.questions.size(), 2);

  // The rest changes a link's owner, which only root may do.
  if (::geteuid() != 0) return;  // another user's link needs root
  // A plain file put in the link's place is another file than the one saved: asked about too.
  ASSERT_TRUE(QFile::remove(doc) && plainFile(doc));
  dialogs.answers = {TvlkSaveAnswer::Yes};
  ASSERT_TRUE(handler.Save());
  ASSERT_EQ(dialogs.questions.size(), 3);
  EXPECT_TRUE(dialogs.questions[2].contains("another file was put at its name")) << dialogs.questions[2].toStdString();
  ASSERT_TRUE(becomeALink());
  // Gives the link itself, not its target, to the unprivileged user.
  ASSERT_EQ(::lchown(QFile::encodeName(doc).constData(), testing::kUnprivilegedUser, testing::kUnprivilegedUser), 0);
  events.clear();
  // Saving through another user's link must throw EvlkFileError before any question or write;
  // returning normally counts as a failure.
  try {
    handler.Save();
    ADD_FAILURE() << "saved through another user's link";
  } catch (const EvlkFileError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.find(doc.toStdString()) != std::string::npos &&
                message.find(thesis.toStdString()) != std::string::npos && message.find("another user") != std::string::npos)
        << message;
  }
  EXPECT_EQ(dialogs.questions.size(), 3);
  EXPECT_TRUE(events.isEmpty());
}

// Descriptors of this process that lead into folder (or to a file in it).
int DescriptorsInto(const QString& folder) {
  // Walks the Linux per-process descriptor folder, where each entry is a link to what the
  // descriptor refers to, and counts targets whose path starts with folder. An entry that can't be
  // read is skipped, and a folder that can't be listed gives 0.
  int count = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec && QString::fromStdString(target.string()).startsWith(folder)) ++count;
  }
  return count;
}

// The user renames or moves the document's file, then saves: he is told
// where it is now and chooses where it goes; nothing is written at the old
// name unasked.
TEST_F(OpenSaveHandlerTest, TheUsersOwnRenameBeforeSaveIsAskedAbout) {
  struct Case {
    const char* what;
    const char* movedTo;
    TvlkMovedAnswer answer;
  };
  const Case cases[] = {{"renamed, cancelled", "renamed.quelvor", TvlkMovedAnswer::Cancel},
                        {"renamed, saved at the old name", "renamed.quelvor", TvlkMovedAnswer::SaveAtName},
                        {"renamed, kept where it is", "renamed.quelvor", TvlkMovedAnswer::KeepWhereItIs},
                        {"moved into a sub-folder, kept there", "sub/doc.quelvor", TvlkMovedAnswer::KeepWhereItIs}};
  // Writes real bytes at the name, in the folder the handler holds for that name, so the test can
  // see which file each save reached.
  handler.OnSaveFile = [this](const QString& name) {
    WriteFileAtomically(ToUtf8(name), std::string_view("saved"), false, TFileAccess::Inherit, handler.PlaceOf(name));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir folder;
    const QString doc = folder.filePath("doc.quelvor"), moved = folder.filePath(c.movedTo);
    QDir(folder.path()).mkdir("sub");
    // "opened" marks the content before any save, so a later read tells whether the save reached
    // the moved file.
    WriteFileAtomically(ToUtf8(doc), std::string_view("opened"), false);
    Choose(doc);
    ASSERT_TRUE(handler.Open());
    ASSERT_TRUE(QFile::rename(doc, moved));
    dialogs.questions.clear();
    dialogs.moved = {c.answer};
    EXPECT_EQ(handler.Save(), c.answer != TvlkMovedAnswer::Cancel);
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(doc + " was renamed or moved") &&
                dialogs.questions[0].contains("it is now " + moved))
        << dialogs.questions[0].toStdString();
    // Only SaveAtName writes a new file at the old name.
    EXPECT_EQ(QFileInfo::exists(doc), c.answer == TvlkMovedAnswer::SaveAtName);
    // KeepWhereItIs saves into the moved file; any other answer leaves its content as opened.
    EXPECT_EQ(testing::ReadAll(ToUtf8(moved)), c.answer == TvlkMovedAnswer::KeepWhereItIs ? "saved" : "opened");
    EXPECT_EQ(handler.FileName(), c.answer == TvlkMovedAnswer::KeepWhereItIs ? moved : doc);
    // Where the document went is its place now: the next save asks nothing.
    if (c.answer == TvlkMovedAnswer::Cancel) continue;
    EXPECT_TRUE(handler.Save());
    EXPECT_EQ(dialogs.questions.size(), 1);
  }
}

// The document's folder is renamed while the document is written: a member
// swapping it for a moment (back at its name before the next save), or for
// good with his own folder at the name. The document keeps the name the user
// gave and the file written, the user is told once where it went, and the
// next Save asks only where the name then leads elsewhere.
TEST_F(OpenSaveHandlerTest, AFolderRenamedWhileTheDocumentIsWrittenKeepsItsNameAndIsToldOnce) {
  struct Case {
    const char* what;
    bool saveAs;
    bool back;
  };
  const Case cases[] = {{"Save As, the folder back at its name", true, true},
                        {"Save As, his folder at the name for good", true, false},
                        {"Save, the folder back at its name", false, true},
                        {"Save, his folder at the name for good", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir top;
    const QString proj = top.filePath("proj"), away = top.filePath("away");
    const QString doc = proj + "/doc.quelvor", went = away + "/doc.quelvor";
    ASSERT_TRUE(QDir(top.path()).mkdir("proj"));
    // A fresh handler per case; it shares the fixture's dialogs, whose lists are cleared below.
    TvlkOpenSaveHandler saver(dialogs);
    int saves = 0;
    bool swap = false;
    // On the one save where swap is set, the folder is renamed away and an empty one made at its
    // name just before the write; the write is expected in away, the folder the handler held.
    saver.OnSaveFile = [&](const QString& name) {
      if (std::exchange(swap, false)) {
        EXPECT_TRUE(QDir().rename(proj, away) && QDir().mkdir(proj));
      }
      WriteFileAtomically(ToUtf8(name), "save " + std::to_string(++saves), false, TFileAccess::Inherit,
                          saver.PlaceOf(name));
    };
    dialogs.questions.clear();
    dialogs.told.clear();
    // The save dialog fills in the place of the chosen name.
    dialogs.choosePlaces = true;
    // The Save cases first give the document its name with a Save As where nothing moves.
    if (!c.saveAs) {
      Choose(doc);
      ASSERT_TRUE(saver.SaveAs());
    }
    swap = true;
    if (c.saveAs) Choose(doc);
    ASSERT_TRUE(c.saveAs ? saver.SaveAs() : saver.Save());
    // The handler keeps the name the user gave, not the folder the file went to.
    EXPECT_EQ(saver.FileName(), doc);
    EXPECT_FALSE(saver.Modified());
    ASSERT_EQ(dialogs.told.size(), 1);
    EXPECT_TRUE(dialogs.told[0].contains("\"" + went + "\", not to \"" + doc + "\""))
        << dialogs.told[0].toStdString();
    EXPECT_EQ(testing::ReadAll(ToUtf8(went)), "save " + std::to_string(saves));
    // The new folder at proj received nothing.
    EXPECT_FALSE(QFileInfo::exists(doc)) << "nothing in his folder";
    EXPECT_TRUE(dialogs.questions.isEmpty());
    if (c.back) {
      // Puts the original folder back at its name, so the name leads to the saved file again and
      // Save asks nothing.
      ASSERT_TRUE(QDir().rmdir(proj) && QDir().rename(away, proj));
      ASSERT_TRUE(saver.Save());
      EXPECT_TRUE(dialogs.questions.isEmpty()) << dialogs.questions[0].toStdString();
      EXPECT_EQ(saver.FileName(), doc);
      EXPECT_EQ(testing::ReadAll(ToUtf8(doc)), "save " + std::to_string(saves));
    } else {
      // Asked once, naming where the file is; kept there, nothing is asked again.
      dialogs.moved = {TvlkMovedAnswer::KeepWhereItIs};
      ASSERT_TRUE(saver.Save());
      ASSERT_EQ(dialogs.questions.size(), 1);
      EXPECT_TRUE(dialogs.questions[0].contains("it is now " + went)) << dialogs.questions[0].toStdString();
      // KeepWhereItIs takes the file's actual path as the document's name.
      EXPECT_EQ(saver.FileName(), went);
      ASSERT_TRUE(saver.Save());
      EXPECT_EQ(dialogs.questions.size(), 1);
      EXPECT_EQ(testing::ReadAll(ToUtf8(went)), "save " + std::to_string(saves));
      EXPECT_FALSE(QFileInfo::exists(doc));
    }
    EXPECT_EQ(dialogs.told.size(), 1) << "told once";
  }
}

// A member of the team folder puts something of his at the name of the
// user's open document. Save asks only where its Yes can be carried out,
// naming whose file it is, and Yes gives the name the user's own document;
// anything else is refused at once with its reason and stays as it was.
TEST_F(OpenSaveHandlerTest, SaveAsksOnlyWhereYesCanBeCarriedOut) {
  // Running as a second user and giving things away need root.
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  namespace fs = std::filesystem;
  // Gives a path to the unprivileged user without following links; a mode of 0 skips chmod, which
  // would follow a link.
  const auto his = [](const std::string& at, mode_t mode) {
    ::lchown(at.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser);
    if (mode != 0) ::chmod(at.c_str(), mode);
  };
  // Makes a put action that writes his file, optionally stretches it to size bytes without writing
  // them, and gives it away with mode.
  const auto file = [&](mode_t mode, std::uintmax_t size) {
    return [=](const std::string& at, const std::string&) {
      std::ofstream(at) << "his";
      if (size != 0) fs::resize_file(at, size);
      his(at, mode);
    };
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& at, const std::string& notes)> put;
    std::string said;  // part of the question, or of the refusal
    bool asked;
  };
  // Only regular files he let the team write are asked about; a pipe, a file the team may not
  // write and a link he made are refused before any question.
  const Case cases[] = {
      {"his pipe",
       [&](const std::string& at, const std::string&) {
         ::mkfifo(at.c_str(), 0666);
         his(at, 0666);
       },
       "it is no file but a pipe or a device", false},
      {"his read-only file", file(0644, 0), "the file belongs to the user nobody", false},
      {"his file the team may write", file(0666, 0), "The file there belongs to the user nobody", true},
      {"his huge sparse file", file(0666, std::uintmax_t{20} << 30), "The file there belongs to the user nobody", true},
      {"his link to the user's notes",
       [&](const std::string& at, const std::string& notes) {
         fs::create_symlink(notes, at);
         his(at, 0);
       },
       "that another user made", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchFolder scratch;
    const std::string team = scratch.Path() + "team", doc = team + "/doc.quelvor", notes = team + "/notes.txt";
    testing::MakeTeamFolder(team);
    std::ofstream(notes) << "the user's notes";
    // The notes belong to the team user and only they may read them; the last check makes sure
    // they are unchanged whatever Save did.
    testing::GiveToTeamUser(notes);
    ::chmod(notes.c_str(), 0600);
    // Inode of what he put, to tell afterwards whether it was left in place.
    struct stat put {};
    // Runs the handler as the team user; the action listed after the lambda, called through
    // member(0) between Save As and Save, replaces the document with what c.put makes.
    const auto said = testing::RunAsTeamUserAndPut(
        [&](const testing::TeamPut& member) {
          ScriptedDialogs asked;
          asked.choosePlaces = true;
          TvlkOpenSaveHandler saver(asked);
          saver.OnSaveFile = [&](const QString& name) {
            WriteFileAtomically(ToUtf8(name), std::string_view("the user's document"), false, TFileAccess::Inherit,
                                saver.PlaceOf(name));
          };
          asked.files = {QString::fromStdString(doc)};
          if (!saver.SaveAs()) return std::string("not saved as");
          member(0);
          asked.answers = {TvlkSaveAnswer::Yes};
          std::string out;
          try {
            // Every outcome becomes a line of text: not saved, the refusal's message, then each
            // question asked.
            if (!saver.Save()) out += "not saved\n";
          } catch (const EvlkFileError& refusal) {
            out += std::string("refused: ") + refusal.what() + "\n";
          }
          for (const QString& question : asked.questions) out += "asked: " + ToUtf8(question) + "\n";
          return out;
        },
        {[&] {
          fs::remove(doc);
          c.put(doc, notes);
          ::lstat(doc.c_str(), &put);
        }});
    ASSERT_TRUE(said.has_value());
    EXPECT_NE(said->find(c.said), std::string::npos) << *said;
    // A question comes first only when no refusal came before it.
    EXPECT_EQ(said->starts_with("asked: "), c.asked) << *said;
    // At most one question, and after Yes nothing fails.
    EXPECT_TRUE(said->find("asked: ", 1) == std::string::npos && said->find("not saved") == std::string::npos)
        << "one question at most, and Yes saves: " << *said;
    struct stat after {};
    ASSERT_EQ(::lstat(doc.c_str(), &after), 0);
    if (c.asked) {
      // Yes makes the name a regular file of the team user's holding the document.
      EXPECT_TRUE(S_ISREG(after.st_mode) && after.st_uid == testing::kTeamUser);
      EXPECT_EQ(testing::ReadAll(doc), "the user's document");
    } else {
      // A refusal leaves his thing as it was, the same inode.
      EXPECT_EQ(after.st_ino, put.st_ino) << "what he put there stays";
    }
    EXPECT_EQ(testing::ReadAll(notes), "the user's notes");
  }
}

// New lets go of the folder and file of the document before it, after an
// Open and after a Save As: nothing of the program keeps a drive busy.
TEST_F(OpenSaveHandlerTest, NewReleasesTheFolderAndTheFile) {
  QTemporaryDir folder;
  const QString doc = folder.filePath("doc.quelvor"), copy = folder.filePath("copy.quelvor");
  WriteFileAtomically(ToUtf8(doc), std::string_view("opened"), false);
  handler.OnSaveFile = [this](const QString& name) {
    WriteFileAtomically(ToUtf8(name), std::string_view("saved"), false, TFileAccess::Inherit, handler.PlaceOf(name));
  };
  for (const bool savedAs : {false, true}) {
    SCOPED_TRACE(savedAs ? "after Save As" : "after Open");
    Choose(doc);
    ASSERT_TRUE(handler.Open());
    if (savedAs) {
      Choose(copy);
      ASSERT_TRUE(handler.SaveAs());
    }
    // After Open or Save As, the handler holds something open inside the folder.
    EXPECT_GT(DescriptorsInto(folder.path()), 0) << "the document holds its place";
    ASSERT_TRUE(handler.New());
    EXPECT_EQ(DescriptorsInto(folder.path()), 0);
  }
}

TEST_F(OpenSaveHandlerTest, OpenPassesItsSetupAndRestoresTheFolder) {
  QTemporaryDir elsewhere;
  const QString before = QDir::currentPath();
  // Changes the working folder while the open dialog is up.
  struct ChangingDialogs : ScriptedDialogs {
    QString goTo;
    std::optional<TvlkFileDialogResult> Open(const TvlkFileDialogSetup& setup) override {
      QDir::setCurrent(goTo);
      return ScriptedDialogs::Open(setup);
    }
  } changing;
  changing.goTo = elsewhere.path();
  TvlkOpenSaveHandler h(changing);
  // With RestorePreviousDir, Open puts the working folder back after the dialog.
  h.RestorePreviousDir = true;
  h.InitialOpenDir = "/d";
  h.OpenTitle = "Open input";
  h.Filter = handler.Filter;
  changing.files.push_back("/d/a.quelvor");
  ASSERT_TRUE(h.Open());
  EXPECT_EQ(QDir::currentPath(), before);
  ASSERT_EQ(changing.openSetups.size(), 1u);
  EXPECT_EQ(changing.openSetups[0].initialDir, "/d");
  EXPECT_EQ(changing.openSetups[0].title, "Open input");
  // No default extension is set on this handler, so the proposed name is the bare untitled word.
  EXPECT_EQ(changing.openSetups[0].fileName, "Untitled");
  EXPECT_EQ(h.OpenFilterIndex, 2);
  // Each "description|patterns" pair becomes a dialog filter, semicolons between patterns turning
  // into spaces.
  EXPECT_EQ(DialogNameFilters(h.Filter), QStringList{"Input files (*.quelvor)"});
  EXPECT_EQ(DialogNameFilters("All|*.a;*.b"), QStringList{"All (*.a *.b)"});
}

}  // namespace
}  // namespace quelvor
