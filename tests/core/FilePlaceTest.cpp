#include "core/vlkFilePlace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/vlkFileUtil.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;

// The user names a file in his team's folder where something already
// stands. A question is asked only where its Yes can be carried out, and
// then names whose file it is; everything else is refused at once with the
// reason. Yes writes the user's own file at the name and leaves everything
// else as it was.
TEST(FilePlace, ANameIsAskedAboutOnlyWhereYesCanBeCarriedOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  namespace fs = std::filesystem;
  constexpr uid_t member = testing::kUnprivilegedUser;
  struct Case {
    const char* what;
    std::function<void(const std::string& at, const std::string& notes)> make;
    std::string said;  // part of the question, or of the refusal
    bool asked;        // false: refused at once
    bool inHisFolder = false;
  };
  const auto his = [](const std::string& path, mode_t mode) {
    ::chown(path.c_str(), member, member);
    ::chmod(path.c_str(), mode);
  };
  const auto file = [](mode_t mode, uid_t owner) {
    return [=](const std::string& at, const std::string&) {
      std::ofstream(at) << "there before";
      ::chown(at.c_str(), owner, owner);
      ::chmod(at.c_str(), mode);
    };
  };
  const Case cases[] = {
      {"nothing", [](const std::string&, const std::string&) {}, "", true},
      {"the user's own file", file(0644, testing::kTeamUser), "already exists", true},
      {"the user's own read-only file", file(0444, testing::kTeamUser), "the file is read-only", false},
      {"a member's pipe",
       [&](const std::string& at, const std::string&) {
         ::mkfifo(at.c_str(), 0666);
         his(at, 0666);
       },
       "it is no file but a pipe or a device", false},
      {"a member's file only he may write", file(0644, member), "belongs to the user nobody", false},
      {"a member's file the team may write", file(0666, member), "The file there belongs to the user nobody", true},
      {"a member's huge sparse file the team may write",
       [&](const std::string& at, const std::string&) {
         std::ofstream(at) << "x";
         fs::resize_file(at, std::uintmax_t{20} << 30);
         his(at, 0666);
       },
       "The file there belongs to the user nobody", true},
      {"nothing, in a member's folder", [](const std::string&, const std::string&) {}, "belongs to the user nobody",
       true, true},
      {"a member's link to the user's notes",
       [&](const std::string& at, const std::string& notes) {
         fs::create_symlink(notes, at);
         ::lchown(at.c_str(), member, member);
       },
       "that another user made", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    const std::string team = scratch.Path() + "team", notes = team + "/notes.txt";
    const std::string at = team + (c.inHisFolder ? "/his/table.csv" : "/table.csv");
    testing::MakeTeamFolder(team);
    if (c.inHisFolder) {
      fs::create_directory(team + "/his");
      his(team + "/his", 0777);
    }
    std::ofstream(notes) << "the user's notes";
    ::chown(notes.c_str(), testing::kTeamUser, testing::kTeamUser);
    ::chmod(notes.c_str(), 0600);
    c.make(at, notes);
    struct stat before {};
    ::lstat(at.c_str(), &before);
    ASSERT_TRUE(testing::RunAsTeamUser([&] {
      TDocumentPlace place;
      std::string said;
      try {
        said = place.Choose(at);
      } catch (const EvlkFileError& refusal) {
        if (c.asked || std::string(refusal.what()).find(c.said) == std::string::npos) {
          std::fprintf(stderr, "refused: %s\n", refusal.what());
          return false;
        }
        return true;
      }
      if (!c.asked || said.find(c.said) == std::string::npos) {
        std::fprintf(stderr, "asked: \"%s\"\n", said.c_str());
        return false;
      }
      // Yes.
      WriteFileAtomically(at, std::string_view("the user's table"), false, TFileAccess::Inherit, &place);
      CheckWrittenAt(at, place);
      return true;
    }));
    struct stat after {};
    ASSERT_EQ(::lstat(at.c_str(), &after), 0);
    if (c.asked) {
      EXPECT_TRUE(S_ISREG(after.st_mode));
      EXPECT_EQ(after.st_uid, testing::kTeamUser);
      EXPECT_EQ(ReadAll(at), "the user's table");
    } else {
      EXPECT_EQ(after.st_ino, before.st_ino) << "what stood there stays";
      EXPECT_EQ(after.st_uid, before.st_uid);
    }
    EXPECT_EQ(ReadAll(notes), "the user's notes");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(at).parent_path()), fs::directory_iterator()),
              c.inHisFolder ? 1 : 2)
        << "no temporary is left";
  }
}

// The document's name leads into another folder than the one it holds (its
// folder renamed, another put at its name). The question says where the held
// folder is only where that is elsewhere than the name's own folder: not
// when it was back at its name by the time the question was put, which
// would name one path twice.
TEST(FilePlace, AQuestionNamesWhereTheHeldFolderIsOnlyWhereThatIsElsewhere) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const std::string& proj, const std::string& away)> then;
    std::string said;  // empty: no line on where the folder is
  };
  const Case cases[] = {
      {"still renamed", [](const std::string&, const std::string&) {}, "That folder is now "},
      {"back at its name",
       [](const std::string& proj, const std::string& away) {
         fs::remove(proj);
         fs::rename(away, proj);
       },
       ""},
      {"removed", [](const std::string&, const std::string& away) { fs::remove_all(away); },
       "That folder is no longer there."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    const std::string proj = scratch.Path() + "proj", away = scratch.Path() + "away", doc = proj + "/doc.quelvor";
    scratch.Write("proj/doc.quelvor", "saved");
    TDocumentPlace place = HoldPlace(doc);
    fs::rename(proj, away);
    fs::create_directory(proj);
    ASSERT_TRUE(place.Aim(doc).otherFolder);
    c.then(proj, away);
    const std::string question = place.Question(doc);
    EXPECT_NE(question.find("The name " + doc + " now leads into another folder"), std::string::npos) << question;
    const std::size_t where = question.find("That folder is");
    if (c.said.empty()) {
      EXPECT_EQ(where, std::string::npos) << question;
    } else {
      EXPECT_EQ(question.substr(where, c.said.size()), c.said) << question;
    }
    if (c.said == "That folder is now ") {
      EXPECT_NE(question.find("That folder is now " + away + "."), std::string::npos) << question;
    }
  }
}

}  // namespace
}  // namespace quelvor
