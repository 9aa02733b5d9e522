#include "core/vlkFileUtil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "core/CvlkQuelvor.h"
#include "core/vlkExistingFile.h"
#include "core/vlkSHFolder.h"
#include "core/vlkTranslate.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

using testing::ReadAll;
using testing::ScratchFolder;
namespace fs = std::filesystem;

TEST(FileUtil, TrailingDelimiterHelpers) {
  EXPECT_EQ(AddTrailingBackslash(""), "");
  EXPECT_EQ(AddTrailingBackslash("/x/"), "/x/");
  EXPECT_EQ(AddTrailingBackslash("/x"), "/x/");
  EXPECT_EQ(StripTrailingBackslash("/x//"), "/x/");
  EXPECT_EQ(StripTrailingBackslash("/x"), "/x");
  const std::string program = GetProgramFolder();
  EXPECT_TRUE(FolderExists(program));
  EXPECT_TRUE(program.ends_with("/") && !program.ends_with("//"));
}

TEST(FileUtil, MasksMatchIgnoringLetterCase) {
  EXPECT_TRUE(MatchesMask("Glycol.QUELVORFIT", "*.quelvorfit"));
  EXPECT_TRUE(MatchesMask("noext", "*.*"));
  EXPECT_TRUE(MatchesMask("a1.txt", "a?.t*"));
  EXPECT_FALSE(MatchesMask("a.quelvorfit.bak", "*.quelvorfit"));
  EXPECT_FALSE(MatchesMask("ab.txt", "a?.txt.x"));
}

// Folders: root has b.txt, A.TXT, c.dat, sub/, .cache/, sub/d.txt, sub/deep/e.txt.
class SearchTree : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.txt", "A.TXT", "c.dat", "sub/d.txt", "sub/deep/e.txt", ".cache/f.txt"})
      folder.Write(name, "x");
  }
  ScratchFolder folder;
};

TEST_F(SearchTree, NonRecursiveSearchReportsMatchingFilesSortedAndNoFolders) {
  std::vector<std::string> files, folders;
  SearchFiles(folder.Path(), "*.txt", false, [&](const std::string& p, const SearchRecord&) { folders.push_back(p); },
              [&](const std::string& p, const SearchRecord& r) {
                EXPECT_FALSE(r.isDirectory);
                files.push_back(p);
              });
  EXPECT_EQ(files, (std::vector<std::string>{folder.Path() + "A.TXT", folder.Path() + "b.txt"}));
  EXPECT_TRUE(folders.empty());
}

TEST_F(SearchTree, RecursiveSearchDescendsWithoutAFolderCallback) {
  std::vector<std::string> files;
  SearchFiles(StripTrailingBackslash(folder.Path()), "*.txt", true, nullptr,
              [&](const std::string& p, const SearchRecord&) { files.push_back(p.substr(folder.Path().size())); });
  EXPECT_EQ(files, (std::vector<std::string>{"A.TXT", "b.txt", ".cache/f.txt", "sub/d.txt", "sub/deep/e.txt"}));
}

TEST_F(SearchTree, SubFoldersArePreOrderAndIncludeDotNames) {
  std::vector<std::string> folders;
  ForEachSubFolder(folder.Path(), true,
                   [&](const std::string& p, const SearchRecord&) { folders.push_back(p.substr(folder.Path().size())); });
  EXPECT_EQ(folders, (std::vector<std::string>{".cache/", "sub/", "sub/deep/"}));
  folders.clear();
  ForEachSubFolder(folder.Path(), false,
                   [&](const std::string& p, const SearchRecord&) { folders.push_back(p.substr(folder.Path().size())); });
  EXPECT_EQ(folders, (std::vector<std::string>{".cache/", "sub/"}));
}

TEST(FileUtil, MissingFoldersLinkLoopsAndPipesFindNothing) {
  int calls = 0;
  SearchFiles("/nonexistent/quelvor", "*.*", true, nullptr, [&](auto&, auto&) { ++calls; });
  EXPECT_EQ(calls, 0);
  ScratchFolder folder;
  folder.Write("sub/x.txt", "x");
  std::filesystem::create_directory_symlink(folder.Path(), folder.File("sub/loop"));
  ASSERT_EQ(::mkfifo(folder.File("pipe.txt").c_str(), 0600), 0);
  SearchFiles(folder.Path(), "*.txt", true, nullptr, [&](auto&, auto&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST(FileUtil, TextFilesAreUtf8OrWindows1252WithoutBom) {
  ScratchFolder folder;
  EXPECT_EQ(ReadTextFile(folder.Write("bom.txt", "\xEF\xBB\xBF[A]\r\nx=\xC2\xB0" "C")), "[A]\r\nx=\xC2\xB0" "C");
  EXPECT_EQ(ReadTextFile(folder.Write("ansi.txt", "x=\xB0" "C \x80 \x81")), "x=\xC2\xB0" "C \xE2\x82\xAC \xC2\x81");
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // truncated
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(FileUtil, Windows1252ConvertsBothWays) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"\xC2\xB0" "C", "\xB0" "C"},                            // Latin-1 range keeps its byte
      {"\xE2\x82\xAC \xE2\x80\x93 \xC5\xB8", "\x80 \x96 \x9F"},  // euro, en dash, Y diaeresis
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(Windows1252ToUtf8(c.ansi), c.utf8) << c.utf8;
  }
  // What the code page lacks, and broken UTF-8, become one '?' per character or stray byte.
  EXPECT_EQ(Utf8ToWindows1252("\xCE\xB1=\xF0\x9F\x98\x80"), "?=?");
  EXPECT_EQ(Utf8ToWindows1252("a\xE2\x82" "b\xC0\x80"), "a??b??");
  // Bytes that happen to form UTF-8 are still read as the code page.
  EXPECT_EQ(Windows1252ToUtf8("\xC3\xA9"), "\xC3\x83\xC2\xA9");
}

TEST(FileUtil, PathsRoundTripAsUtf8) {
  for (const char* path : {"/tmp/Fluids/M\xC3\xBCller.quelvorfit", "relative/\xE2\x82\xAC", "/"})
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(path)), path);
}

TEST(FileUtil, AtomicWriteReplacesContentAndKeepsPermissions) {
  ScratchFolder folder;
  const std::string file = folder.Write("doc.ini", "old");
  ::chmod(file.c_str(), 0640);
  WriteFileAtomically(file, std::string_view("new"));
  EXPECT_EQ(ReadAll(file), "new");
  struct stat info {};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileUtil, AtomicWriteForTheOwnerAloneIsPrivateWhateverItReplaces) {
  ScratchFolder folder;
  const std::string opened = folder.Write("opened.ini", "old");
  ::chmod(opened.c_str(), 0644);
  const std::string fresh = folder.File("fresh.ini");
  const mode_t oldMask = ::umask(022);
  for (const std::string& file : {opened, fresh}) {
    WriteFileAtomically(file, std::string_view("new"), false, TFileAccess::OwnerOnly);
    EXPECT_EQ(ReadAll(file), "new");
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
  ::umask(oldMask);
}

// A write that fails half-way (the file-size limit stops it after some bytes)
// leaves the old file and no temporary file behind. Works for root as well.
TEST(FileUtil, AtomicWriteThatFailsHalfWayKeepsTheOldFile) {
  ScratchFolder folder;
  const std::string file = folder.Write("doc.ini", "old content");
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(WriteFileAtomically(file, std::string(100000, 'x')), EvlkFileError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(ReadAll(file), "old content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileUtil, AtomicWriteIntoAReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  ScratchFolder folder;
  const std::string file = folder.Write("doc.ini", "old");
  ::chmod(folder.Path().c_str(), 0500);
  EXPECT_THROW(WriteFileAtomically(file, std::string_view("new")), EvlkFileError);
  EXPECT_EQ(ReadAll(file), "old");
}

// A link stays a link and the file it leads to keeps the user's mode; what
// cannot be written as the user set it up (a link to nothing, a read-only
// file) is refused with the file named, and nothing changes on disk.
TEST(FileUtil, AtomicWriteKeepsLinksModesAndTheUsersWriteProtection) {
  struct Case {
    const char* what;
    const char* link;          // where "Quelvor.ini" points; empty: a plain file
    mode_t mode;               // of the file written (through the link)
    const char* refusal;       // part of the message; empty when written
    const char* named;         // the file the message names
  };
  const Case cases[] = {
      {"a link to a shared file", "shared/Quelvor.ini", 0644, "", ""},
      {"a link to a link", "alias.ini", 0640, "", ""},
      {"a link to nothing", "gone/Quelvor.ini", 0, "which does not exist", "gone/Quelvor.ini"},
      {"a read-only file", "", 0400, "the file is read-only", "Quelvor.ini"},
      {"a link to a read-only file", "shared/Quelvor.ini", 0444, "the file is read-only", "shared/Quelvor.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder.File("Quelvor.ini");
    std::string written = path;
    if (*c.link != '\0') {
      std::filesystem::create_directories(folder.File("shared"));
      std::filesystem::create_symlink(folder.File(c.link), path);
      if (std::string_view(c.link) == "alias.ini")
        std::filesystem::create_symlink(folder.File("shared/Quelvor.ini"), folder.File("alias.ini"));
      written = folder.File("shared/Quelvor.ini");
    }
    if (c.mode != 0) {
      folder.Write(written.substr(folder.Path().size()), "old");
      ::chmod(written.c_str(), c.mode);
    }
    std::string message;
    try {
      WriteFileAtomically(path, std::string_view("new"), false, TFileAccess::OwnerOnly);
    } catch (const EvlkFileError& error) {
      message = error.what();
    }
    EXPECT_EQ(std::filesystem::is_symlink(path), *c.link != '\0');
    struct stat info {};
    if (*c.refusal == '\0') {
      EXPECT_EQ(message, "");
      EXPECT_EQ(ReadAll(path), "new");
      ::stat(written.c_str(), &info);
      EXPECT_EQ(info.st_mode & 0777, c.mode);
    } else {
      EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
      EXPECT_NE(message.find("\"" + folder.File(c.named) + "\""), std::string::npos) << message;
      if (c.mode != 0) {
        EXPECT_EQ(ReadAll(written), "old");
      }
      EXPECT_FALSE(std::filesystem::exists(folder.File("gone")));
    }
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
      if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path().string());
    EXPECT_TRUE(hidden.empty()) << hidden.front();
  }
}

// A save takes the place of a file, never of a pipe, a socket or a device,
// at the name or where the user's own link leads: it is named, and stays.
TEST(FileUtil, ASaveOverAPipeOrASocketIsRefusedAndLeavesItWhereItIs) {
  ScratchFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("pipe.quelvor").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("pipe.quelvor", folder.File("link.quelvor").c_str()), 0);
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", folder.File("socket.quelvor").c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* saved;
    const char* named;  // what the message names and what must stay
    mode_t type;
  };
  const Case cases[] = {
      {"pipe.quelvor", "pipe.quelvor", S_IFIFO},
      {"link.quelvor", "pipe.quelvor", S_IFIFO},
      {"socket.quelvor", "socket.quelvor", S_IFSOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    std::string message;
    try {
      WriteFileAtomically(folder.File(c.saved), std::string_view("document"));
    } catch (const EvlkFileError& error) {
      message = error.what();
    }
    EXPECT_EQ(message, "Cannot write \"" + folder.File(c.named) + "\": it is no file but a pipe or a device");
    struct stat info {};
    ASSERT_EQ(::lstat(folder.File(c.named).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IFMT, c.type);
  }
  ::close(listening);
  EXPECT_TRUE(fs::is_symlink(folder.File("link.quelvor")));
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();

  const auto refusal = [](const std::function<void()>& save) {
    try {
      save();
    } catch (const EvlkFileError& error) {
      return std::string(error.what());
    }
    return std::string("saved");
  };
  // Standard output piped on: the system's link names the pipe, not a file that does not exist.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string output = "/dev/fd/" + std::to_string(ends[1]);
  EXPECT_EQ(refusal([&] { WriteFileAtomically(output, std::string_view("document")); }),
            "Cannot write \"" + output + "\": it is no file but a pipe or a device");
  ::close(ends[0]);
  ::close(ends[1]);
  // A pipe put at a document's name since it was opened is asked about as a pipe, not as another file.
  const std::string document = folder.Write("doc.quelvor", "opened");
  TDocumentPlace place = HoldPlace(document);
  ASSERT_TRUE(place.Held());
  fs::remove(document);
  ASSERT_EQ(::mkfifo(document.c_str(), 0600), 0);
  place.Aim(document);
  const std::string question = place.Question(document);
  EXPECT_NE(question.find(document + " is no longer the file that was opened or last saved: a pipe was put at its name."),
            std::string::npos)
      << question;
  EXPECT_EQ(question.find("another file"), std::string::npos) << question;
  EXPECT_EQ(question.find("Cannot"), std::string::npos) << question;
}

// Another user's watch on a folder: says it is ready on readyFd, then calls
// created with each new name in the folder, for as long as it runs.
int WatchNewNames(const std::string& folder, int readyFd, const std::function<void(const std::string&)>& created) {
  const int watch = ::inotify_init1(0);
  if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) return 1;
  (void)!::write(readyFd, "r", 1);
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t got = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      created(event->name);
    }
  }
}

// Another user watching a folder anyone may write opens each new temporary
// file at once: he must neither open it before it is written, nor ever for a
// private document, nor stop a save by holding a lock on it.
TEST(FileUtil, ANeighbourWatchingTheFolderNeitherReadsNorStopsASave) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  ScratchFolder folder;
  ::chmod(folder.Path().c_str(), 01777);
  const std::string open = folder.File("public.quelvor"), secret = folder.File("private.quelvor");
  WriteFileAtomically(open, std::string_view("public"), false);
  WriteFileAtomically(secret, std::string_view("private"), false);
  ::chmod(open.c_str(), 0644);
  ::chmod(secret.c_str(), 0600);
  int leaks[2], ready[2];
  ASSERT_EQ(::pipe(leaks), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const testing::UnprivilegedNeighbour neighbour([&] {
    return WatchNewNames(folder.Path(), ready[1], [&](const std::string& name) {
      const int fd = ::open((folder.Path() + name).c_str(), O_RDONLY);
      if (fd < 0) return;
      struct stat info {};
      if (::fstat(fd, &info) != 0 || info.st_size == 0 || name.starts_with(".private"))
        (void)!::write(leaks[1], "o", 1);
      ::flock(fd, LOCK_SH | LOCK_NB);
      ::usleep(1500000);
      ::close(fd);
    });
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  double longest = 0;
  for (int save = 0; save < 100; ++save) {
    const auto start = std::chrono::steady_clock::now();
    WriteFileAtomically(save % 2 ? secret : open, "saved " + std::to_string(save), false);
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ::fcntl(leaks[0], F_SETFL, O_NONBLOCK);
  int leaked = 0;
  while (::read(leaks[0], &byte, 1) == 1) ++leaked;
  EXPECT_EQ(leaked, 0);
  EXPECT_LT(longest, 1.0);
  EXPECT_EQ(ReadAll(secret), "saved 99");
  for (const auto& [path, mode] : {std::pair{open, 0644u}, std::pair{secret, 0600u}}) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode) << path;
  }
  for (const int fd : {leaks[0], leaks[1], ready[0], ready[1]}) ::close(fd);
}

// A link is followed only when the user or root made it: never another
// user's, not even in his own folder, where he could point the user's save
// at any file of the user's.
TEST(FileUtil, ALinkAnotherUserPlantedInASharedFolderIsRefusedNamingWhereItLeads) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user need root";
  constexpr uid_t other = testing::kUnprivilegedUser;
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {"another's link in a sticky folder anyone may write", 01777, 0, other, false},
      {"another's link in a folder his group may write", 0775, 0, other, false},
      {"the user's own link in a sticky folder", 01777, 0, 0, true},
      {"the user's own link in another's folder", 0777, other, 0, true},
      {"the folder owner's link in his folder anyone may write", 0777, other, other, false},
      {"the folder owner's link in his set-group folder", 02777, other, other, false},
      {"the folder owner's link in his sticky folder", 01777, other, other, false},
      {"another's link in a folder only its owner writes", 0755, other, other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder, home;
    const std::string notes = home.Write("notes.txt", "the user's notes");
    ::chmod(notes.c_str(), 0600);
    const std::string shared = folder.Path() + "shared";
    std::filesystem::create_directory(shared);
    const std::string link = shared + "/report.txt";
    std::filesystem::create_symlink(notes, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ::chmod(shared.c_str(), c.folderMode);
    std::string message;
    try {
      WriteFileAtomically(link, std::string_view("the document"), false);
    } catch (const EvlkFileError& error) {
      message = error.what();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    if (c.followed) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(ReadAll(notes), "the document");
    } else {
      EXPECT_EQ(ReadAll(notes), "the user's notes");
      EXPECT_NE(message.find("\"" + link + "\""), std::string::npos) << message;
      EXPECT_NE(message.find("\"" + notes + "\""), std::string::npos) << message;
      EXPECT_NE(message.find("another user"), std::string::npos) << message;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Path()), {}), 1);
  }

  // Root's links (the system's own) are followed for every user.
  ScratchFolder folder;
  ::chmod(folder.Path().c_str(), 01777);
  const std::string notes = folder.Write("notes.txt", "his notes"), link = folder.File("report.txt");
  std::filesystem::create_symlink(notes, link);
  ASSERT_EQ(::chown(notes.c_str(), other, other), 0);
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    WriteFileAtomically(link, std::string_view("his report"), false);
    return ReadAll(notes) == "his report" && std::filesystem::is_symlink(link);
  }));
}

// The mode kept is that of the user's own file as the save found it: not of
// another user's file at the name, nor of one he links the name to while the
// save is written. A temporary file he swaps for his own link is never put
// in the document's place as if saved.
TEST(FileUtil, ANeighbourRacingASaveNeitherSetsItsModeNorPassesHisFileOffAsSaved) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  enum class TMove { LinkTheName, SwapTheTemporary };
  struct Case {
    const char* what;
    mode_t folderMode;
    TMove move;
  };
  const Case cases[] = {
      {"links each new document's name to his own file", 01777, TMove::LinkTheName},
      {"swaps each temporary for his link", 0777, TMove::SwapTheTemporary},
  };
  const mode_t oldMask = ::umask(077);
  const std::string content(4 << 20, 'd');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    ::chmod(folder.Path().c_str(), c.folderMode);
    const std::string his = folder.Write("his.txt", "his");
    ASSERT_EQ(::chown(his.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser), 0);
    ::chmod(his.c_str(), 0666);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::set<std::string> seen;  // his own links are new names too
    const testing::UnprivilegedNeighbour neighbour([&] {
      return WatchNewNames(folder.Path(), ready[1], [&](const std::string& name) {
        const std::size_t tmp = name.find(".tmp");
        if (!name.starts_with(".doc") || tmp == std::string::npos || !seen.insert(name).second) return;
        if (c.move == TMove::LinkTheName) {
          (void)!::symlink(his.c_str(), (folder.Path() + name.substr(1, tmp - 1)).c_str());
        } else if (::unlink((folder.Path() + name).c_str()) == 0) {
          (void)!::symlink(his.c_str(), (folder.Path() + name).c_str());
        }
      });
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    int refused = 0;
    // A busy machine may let him miss a few saves: the swap is waited for.
    const auto more = [&](int save) {
      return save < 8 || (c.move == TMove::SwapTheTemporary && refused == 0 && save < 256);
    };
    for (int save = 0; more(save); ++save) {
      const std::string document = folder.File("doc" + std::to_string(save) + ".quelvor");
      try {
        WriteFileAtomically(document, content, false);
      } catch (const EvlkFileError& error) {
        // Named as a failure (he may also remove each temporary before it is locked).
        ++refused;
        EXPECT_NE(std::string(error.what()).find("Cannot write \"" + document + "\": its temporary file"), std::string::npos)
            << error.what();
        continue;
      }
      struct stat info {};
      ASSERT_EQ(::lstat(document.c_str(), &info), 0);
      EXPECT_TRUE(S_ISREG(info.st_mode)) << document;
      EXPECT_EQ(info.st_uid, 0u) << document;
      EXPECT_EQ(info.st_mode & 0777, 0600u) << document;
      EXPECT_EQ(info.st_size, static_cast<off_t>(content.size())) << document;
    }
    if (c.move == TMove::SwapTheTemporary) {
      EXPECT_GT(refused, 0);
    } else {
      EXPECT_EQ(refused, 0);
    }
    EXPECT_EQ(ReadAll(his), "his");
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ::umask(oldMask);
}

// Another user's file at the name gives the replacement none of its mode;
// where the folder lets only him replace it (the sticky bit), the refusal
// says whose file it is.
TEST(FileUtil, AnotherUsersFileAtTheNameIsNamedAndLendsNoMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  ScratchFolder folder;
  ::chmod(folder.Path().c_str(), 0777);
  const std::string doc = folder.Write("doc.quelvor", "his");
  ASSERT_EQ(::chown(doc.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser), 0);
  ::chmod(doc.c_str(), 0666);
  const mode_t oldMask = ::umask(077);
  WriteFileAtomically(doc, std::string_view("the user's"), false);
  ::umask(oldMask);
  struct stat info {};
  ASSERT_EQ(::stat(doc.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The user is nobody here, the other user root.
  ::chmod(folder.Path().c_str(), 01777);
  for (const mode_t mode : {0666, 0644}) {
    ::chmod(doc.c_str(), mode);
    EXPECT_TRUE(testing::RunUnprivileged([&] {
      std::string message;
      try {
        WriteFileAtomically(doc, std::string_view("nobody's"), false);
      } catch (const EvlkFileError& error) {
        message = error.what();
      }
      std::fprintf(stderr, "%s\n", message.c_str());
      return message == "Cannot write \"" + doc + "\": the file belongs to the user root" &&
             ReadAll(doc) == "the user's";
    })) << std::oct << mode;
  }
}

// The user keeps a subfolder of his own in a folder another user may write.
// That user renames it and puts his link to the user's private folder at its
// name: the next save never writes through it, but is refused naming his
// link and where it leads; a sticky folder refuses him the rename. A folder
// of his own at its name is a place the save asks about, naming it and whose
// it is, and the document written there keeps the mode it was opened with.
TEST(FileUtil, AFolderOfThePathAnotherUserSwappedIsNeverWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  constexpr uid_t other = testing::kUnprivilegedUser;
  enum class TSwap { HisLink, HisRelativeLink, HisFolder };
  struct Case {
    const char* what;
    mode_t sharedMode;
    uid_t sharedOwner;
    const char* below;  // folders between the swapped one and the document
    TSwap swap;
    bool renamed;  // the folder lets him rename the user's subfolder
  };
  const Case cases[] = {
      {"his link in his folder anyone may write", 0777, other, "", TSwap::HisLink, true},
      {"his link two folders above the document", 0777, other, "2026/q4/", TSwap::HisLink, true},
      {"his relative link", 0777, other, "", TSwap::HisRelativeLink, true},
      {"a member's link in a set-group folder", 02775, 0, "", TSwap::HisLink, true},
      {"his link in a sticky folder", 01777, 0, "", TSwap::HisLink, false},
      {"a folder of his in his folder", 0777, other, "", TSwap::HisFolder, true},
  };
  const mode_t oldMask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch, home;
    const std::string below = c.below;
    const std::string privateCopy = home.Write("work/" + below + "report.quelvor", "private");
    ::chmod(privateCopy.c_str(), 0600);
    ::chmod(home.Path().c_str(), 0700);
    ::chmod(scratch.Path().c_str(), 0755);
    const std::string shared = scratch.Path() + "shared", proj = shared + "/proj";
    const std::string document = scratch.Write("shared/proj/" + below + "report.quelvor", "the document");
    ::chmod(document.c_str(), 0600);
    ASSERT_EQ(::chown(shared.c_str(), c.sharedOwner, other), 0);
    ::chmod(shared.c_str(), c.sharedMode);
    TDocumentPlace place = HoldPlace(document);
    ASSERT_TRUE(place.Held());

    const std::string hisLink = c.swap == TSwap::HisRelativeLink
                                    ? "../../" + std::filesystem::path(home.Path()).parent_path().filename().string() + "/work"
                                    : home.Path() + "work";
    EXPECT_EQ(testing::RunUnprivileged([&] {
                if (::rename(proj.c_str(), (shared + "/old").c_str()) != 0) return false;
                if (c.swap != TSwap::HisFolder) return ::symlink(hisLink.c_str(), proj.c_str()) == 0;
                std::filesystem::create_directories(proj + "/" + below);
                ::chmod(proj.c_str(), 0777);
                std::ofstream(proj + "/" + below + "report.quelvor") << "his";
                return ::chmod((proj + "/" + below + "report.quelvor").c_str(), 0666) == 0;
              }),
              c.renamed);

    std::string question, message;
    try {
      place.Aim(document);
      question = place.Question(document);
      WriteFileAtomically(document, std::string_view("the new document"), false, TFileAccess::Inherit, &place);
    } catch (const EvlkFileError& error) {
      message = error.what();
    }
    EXPECT_EQ(ReadAll(privateCopy), "private");
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(home.Path()), {}),
              below.empty() ? 2 : 4);
    if (!c.renamed || c.swap == TSwap::HisFolder) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(ReadAll(document), "the new document");
      struct stat info {};
      ASSERT_EQ(::lstat(document.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    if (!c.renamed) {
      EXPECT_EQ(question, "");
    } else if (c.swap == TSwap::HisFolder) {
      EXPECT_NE(question.find("another folder"), std::string::npos) << question;
      EXPECT_NE(question.find(proj), std::string::npos) << question;
      EXPECT_NE(question.find("belongs to the user nobody"), std::string::npos) << question;
    } else {
      EXPECT_EQ(question, "");
      EXPECT_NE(message.find("\"" + proj + "\" is a symbolic link to \"" + home.Path() + "work\" that another user made"),
                std::string::npos)
          << message;
      EXPECT_EQ(ReadAll(shared + "/old/" + below + "report.quelvor"), "the document");
    }
  }
  ::umask(oldMask);
}

// A member of a group folder who keeps swapping the document's folder for
// one of his own while the user saves again and again: every save either
// asks (and is answered No) or lands in the folder the document holds,
// never in his, and the document never takes his folder for its own.
TEST(FileUtil, ASaveNeverLandsInAFolderSwappedInWhileItRuns) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  constexpr uid_t other = testing::kUnprivilegedUser;
  ScratchFolder scratch;
  const std::string team = scratch.Path() + "team", proj = team + "/proj", his = team + "/his", away = team + "/away";
  const std::string document = scratch.Write("team/proj/doc.quelvor", "opened");
  ::chmod(document.c_str(), 0600);
  ASSERT_EQ(::chown(team.c_str(), 0, other), 0);
  ::chmod(team.c_str(), 02775);
  ::chmod(scratch.Path().c_str(), 0755);
  TDocumentPlace place = HoldPlace(document);
  ASSERT_TRUE(place.Held());
  int asked = 0, saved = 0;
  {
    const testing::UnprivilegedNeighbour neighbour([&] {
      ::umask(0);
      if (::mkdir(his.c_str(), 0777) != 0) return 1;
      for (;;) {
        ::rename(proj.c_str(), away.c_str());
        ::rename(his.c_str(), proj.c_str());
        ::rename(proj.c_str(), his.c_str());
        ::rename(away.c_str(), proj.c_str());
      }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (int i = 0; i < 3000 && std::chrono::steady_clock::now() < end; ++i) {
      try {
        place.Aim(document);
        if (!place.Question(document).empty()) {
          ++asked;  // answered No
          continue;
        }
        WriteFileAtomically(document, "save " + std::to_string(i), false, TFileAccess::Inherit, &place);
        ++saved;
      } catch (const EvlkFileError&) {
        // The name led nowhere in the instant between two renames.
      }
    }
  }
  std::fprintf(stderr, "%d saved, %d asked\n", saved, asked);
  EXPECT_GT(saved, 0);
  // The user's folder back at its name; his folder holds nothing of the user's.
  struct stat info {};
  for (const std::string& folder : {proj, his, away}) {
    if (::lstat(folder.c_str(), &info) != 0) continue;
    if (info.st_uid == other) {
      EXPECT_FALSE(std::filesystem::exists(folder + "/doc.quelvor")) << "a save landed in his folder";
      if (folder == proj) {
        ASSERT_EQ(::rename(proj.c_str(), (team + "/his-old").c_str()), 0);
      }
    } else if (folder != proj) {
      ASSERT_EQ(::rename(folder.c_str(), proj.c_str()), 0);
    }
  }
  ASSERT_EQ(::lstat(proj.c_str(), &info), 0);
  ASSERT_EQ(info.st_uid, 0u);
  // The document holds the user's own folder and the file last written in it.
  place.Aim(document);
  EXPECT_EQ(place.Question(document), "");
  EXPECT_TRUE(ReadAll(document).starts_with("save ")) << ReadAll(document);
  ASSERT_EQ(::lstat(document.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The mode a document keeps is the one the user's own file has now (read
// from the file the document holds), whatever a member of a group folder put
// at its name since (and every such change is asked about first); a
// colleague's team document stays writable for the team.
TEST(FileUtil, ADocumentKeepsTheModeItWasOpenedOrLastSavedWith) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  constexpr uid_t other = testing::kUnprivilegedUser;
  enum class TMove { None, UserChangesTheMode, MemberPutsHisFile, MemberLinksAnotherFileOfTheUser, UserHidesThenMemberPutsHisFile };
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
    TMove move;
    mode_t kept;
    std::vector<std::string> asked;  // parts of the question; none: nothing asked
  };
  const Case cases[] = {
      {"the user's private document", 0, 0600, TMove::None, 0600, {}},
      {"the user's document he made readable to the group since", 0, 0600, TMove::UserChangesTheMode, 0640, {}},
      // The removed file's inode number goes to the next file made: his.
      {"a member's file put in place of the user's", 0, 0600, TMove::MemberPutsHisFile, 0600,
       {"another file was put at its name", "belongs to the user nobody"}},
      {"a member's hard link of the user's 0664 file", 0, 0600, TMove::MemberLinksAnotherFileOfTheUser, 0600,
       {"another file was put at its name", "2 names (hard links)"}},
      {"the user's readable document he made private since, then a member's file put in its place", 0, 0644,
       TMove::UserHidesThenMemberPutsHisFile, 0600, {"another file was put at its name", "belongs to the user nobody"}},
      {"a colleague's team document", other, 0664, TMove::None, 0664, {}},
  };
  const mode_t oldMask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    ASSERT_EQ(::chown(folder.Path().c_str(), 0, other), 0);
    ::chmod(folder.Path().c_str(), 02775);
    const std::string document = folder.Write("doc.quelvor", "opened");
    const std::string notes = folder.Write("notes.txt", "the user's notes");
    ASSERT_EQ(::chown(document.c_str(), c.owner, other), 0);
    ASSERT_EQ(::chown(notes.c_str(), 0, other), 0);
    ::chmod(document.c_str(), c.mode);
    ::chmod(notes.c_str(), 0664);
    TDocumentPlace place = HoldPlace(document);
    if (c.move == TMove::UserChangesTheMode) ::chmod(document.c_str(), 0640);
    if (c.move == TMove::UserHidesThenMemberPutsHisFile) ::chmod(document.c_str(), 0600);
    if (c.move == TMove::MemberPutsHisFile || c.move == TMove::MemberLinksAnotherFileOfTheUser ||
        c.move == TMove::UserHidesThenMemberPutsHisFile) {
      ASSERT_TRUE(testing::RunUnprivileged([&] {
        ::umask(002);
        if (::unlink(document.c_str()) != 0) return false;
        if (c.move == TMove::MemberLinksAnotherFileOfTheUser) return ::link(notes.c_str(), document.c_str()) == 0;
        std::ofstream(document) << "his";
        return true;
      }));
    }
    place.Aim(document);
    const std::string question = place.Question(document);
    if (c.asked.empty()) {
      EXPECT_EQ(question, "");
    } else {
      for (const std::string& part : c.asked) EXPECT_NE(question.find(part), std::string::npos) << question;
      EXPECT_NE(question.find("Do you want to replace " + document + "?"), std::string::npos) << question;
    }
    WriteFileAtomically(document, std::string_view("saved"), false, TFileAccess::Inherit, &place);
    struct stat info {};
    ASSERT_EQ(::lstat(document.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.kept) << std::oct << (info.st_mode & 07777);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(ReadAll(document), "saved");
    // The place held now is the file written: the next save asks nothing.
    place.Aim(document);
    EXPECT_EQ(place.Question(document), "");
    EXPECT_EQ(ReadAll(notes), "the user's notes");
    ASSERT_EQ(::lstat(notes.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
  }
  ::umask(oldMask);
}

// Names like the writer's temporaries that another user made in a shared
// folder by the ten thousand hold no save up: each save looks at a part of
// them, and the user's own abandoned temporary among them still goes.
TEST(FileUtil, ASharedFolderFullOfOthersTemporariesHoldsNoSaveUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs root";
  ScratchFolder folder;
  ::chmod(folder.Path().c_str(), 01777);
  const std::string document = folder.Write("big.quelvor", "old");
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    for (int i = 1; i <= 30000; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "%s.big.quelvor.tmp%x", folder.Path().c_str(), i * 7919);
      const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) return false;
      ::close(fd);
    }
    return true;
  }));
  const std::string own = folder.Write(".big.quelvor.tmpabc", "killed half-way");
  double fastest = 1e9;
  for (int save = 0; save < 3; ++save) {
    const auto start = std::chrono::steady_clock::now();
    WriteFileAtomically(document, std::string_view("new"), false);
    fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  EXPECT_LT(fastest, 0.1);
  for (int save = 0; save < 100 && std::filesystem::exists(own); ++save)
    WriteFileAtomically(document, std::string_view("new"), false);
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_EQ(ReadAll(document), "new");
}

// Only temporaries the writer makes and nobody holds are cleared: a save
// clears those of its own file, a start those of the per-user files.
TEST(FileUtil, OnlyTheWritersOwnTemporariesThatNoOneHoldsAreCleared) {
  ScratchFolder folder;
  const std::string path = folder.Write("Quelvor.ini", "old");
  struct Case {
    const char* name;
    int hold;  // 0 none, 1 flock, 2 fcntl lock, 3 open without a lock
    bool removed;
  };
  const Case cases[] = {
      {".Quelvor.ini.tmp1f2e3d4c", 0, true},    {".Quelvor.ini.tmp0", 0, true},
      {".Quelvor.ini.tmpffffffffffffffff", 0, true},
      {".Quelvor.ini.tmpFACE", 0, false},       {".Quelvor.ini.tmp0face", 0, false},
      {".Quelvor.ini.tmp1ffffffffffffffff", 0, false}, {".Quelvor.ini.tmp", 0, false},
      {".Quelvor.ini.tmpbeef", 1, false},       {".Quelvor.ini.tmpcafe", 2, false},
      {".Quelvor.ini.tmpd00d", 3, false},
  };
  for (const Case& c : cases) folder.Write(c.name, std::string(c.name).ends_with("tmp0") ? "" : "half");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    for (const Case& c : cases) {
      if (c.hold == 0) continue;
      const int fd = ::open(folder.File(c.name).c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      if (c.hold == 1) ::flock(fd, LOCK_EX);
      if (c.hold == 2) ::fcntl(fd, F_SETLK, &lock);
    }
    (void)!::write(ready[1], "r", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(RemoveAbandonedTemporaries(path), 3);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name;

  // Once their holder is gone, a save of the file clears them, but never
  // names it does not make.
  WriteFileAtomically(path, std::string_view("new"), false);
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed && c.hold == 0) << c.name;
  EXPECT_EQ(ReadAll(path), "new");
  ::close(ready[0]);
  ::close(ready[1]);
}

// A folder that no longer takes new files is named, whether or not the old
// file is still there to be replaced.
TEST(FileUtil, AFolderThatRefusesTheTemporaryIsNamed) {
  ScratchFolder folder;
  const std::string inner = folder.Path() + "user";
  const std::string path = folder.Write("user/Quelvor.ini", "old");
  testing::GiveToUnprivilegedUser(folder.Path());
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    ::chmod(inner.c_str(), 0500);
    std::string message;
    try {
      WriteFileAtomically(path, std::string_view("new"), false);
    } catch (const EvlkFileError& error) {
      message = error.what();
    }
    ::chmod(inner.c_str(), 0700);
    std::fprintf(stderr, "%s\n", message.c_str());
    return message.find("its folder \"" + inner + "\" cannot be written") != std::string::npos &&
           message.find("Permission denied") != std::string::npos && ReadAll(path) == "old";
  }));
}

// Nothing is read from what is no file, nor from a file beyond the limit:
// a pipe would block, a device never ends, and a huge file would fill memory.
TEST(FileUtil, WholeFileReadsRefusePipesDevicesFoldersAndFilesBeyondTheLimit) {
  ScratchFolder folder;
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  const std::string fits = folder.Write("fits.txt", std::string(16, 'x'));
  struct Case {
    std::string path;
    std::uintmax_t limit;
    const char* refusal;  // part of the message; empty when the file is read
  } cases[] = {
      {folder.File("pipe"), DefaultMaxFileBytes, "it is no file but a pipe or a device"},
      {"/dev/zero", DefaultMaxFileBytes, "it is no file but a pipe or a device"},
      {folder.Path(), DefaultMaxFileBytes, std::strerror(EISDIR)},
      {fits, 15, "the file is larger than 1 KiB"},
      {fits, 16, ""},
  };
  for (const Case& c : cases) {
    std::string message;
    std::string read;
    try {
      read = ReadTextFile(c.path, c.limit);
    } catch (const EvlkFileError& error) {
      message = error.what();
    }
    if (*c.refusal == '\0') {
      EXPECT_EQ(read, std::string(16, 'x')) << c.path << ": " << message;
    } else {
      EXPECT_EQ(message, "Cannot read \"" + c.path + "\": " + c.refusal) << c.path;
    }
  }
  EXPECT_EQ(ByteSizeText(64u << 20), "64 MiB");
  EXPECT_EQ(ByteSizeText(1000), "1 KiB");
}

// What is at a name is opened once, without waiting, and only a regular file
// is read: a pipe, a socket and a device (directly or through the user's own
// link) are named at once, a file beyond the limit is refused before any of
// it is read, and only the user's and root's links are followed.
TEST(FileUtil, AReaderTakesOnlyARegularFileAtOnceAndFollowsOnlyTheUsersLinks) {
  ScratchFolder folder;
  const std::string fits = folder.Write("fits.txt", "the user's text");
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(folder.File("pipe").c_str(), folder.File("pipe-link").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", folder.File("zero-link").c_str()), 0);
  ASSERT_EQ(::symlink("fits.txt", folder.File("own-link").c_str()), 0);
  ASSERT_EQ(::symlink("own-link", folder.File("chain").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", folder.File("dangling").c_str()), 0);
  const std::string sparse = folder.Write("sparse", "");
  fs::resize_file(sparse, 20ull << 30);  // takes no disk
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder.File("socket");
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  testing::AnotherUsersLink foreign("planted.txt", false);

  struct Case {
    std::string path;
    std::string refusal;  // the message's end; empty when the file is read
  };
  std::vector<Case> cases = {
      {fits, ""},
      {folder.File("chain"), ""},
      {folder.File("pipe"), "it is no file but a pipe or a device"},
      {folder.File("pipe-link"), "it is no file but a pipe or a device"},
      {folder.File("zero-link"), "it is no file but a pipe or a device"},
      {socketPath, "it is no file but a pipe or a device"},
      {sparse, "the file is larger than 64 MiB"},
      {folder.File("dangling"), "No such file or directory"},
  };
  if (foreign.planted)
    cases.push_back({foreign.link, "\"" + foreign.link + "\" is a symbolic link to \"" + foreign.notes +
                                       "\" that another user made"});
  // His link at a folder of the path, to the user's private folder: refused as at the name.
  const std::string home = StripTrailingBackslash(foreign.home.Path()), hisFolder = foreign.shared.File("work");
  if (foreign.planted && testing::PlantLinkAsUnprivilegedUser(home, hisFolder))
    cases.push_back({hisFolder + "/notes.txt",
                     "\"" + hisFolder + "\" is a symbolic link to \"" + home + "\" that another user made"});
  for (const Case& c : cases) {
    EXPECT_TRUE(testing::ReturnsWithin(5, [&] {
      std::string message, read;
      try {
        read = ReadFileBytes(c.path);
      } catch (const EvlkFileError& error) {
        message = error.what();
      }
      if (c.refusal.empty()) return read == "the user's text";
      std::fprintf(stderr, "%s: %s\n", c.path.c_str(), message.c_str());
      return message.starts_with("Cannot ") && message.find("\"" + c.path + "\"") != std::string::npos &&
             message.ends_with(c.refusal);
    })) << c.path;
  }
  ::close(listening);

  // Nothing at the name is told from a file that cannot be read.
  EXPECT_THROW(TExistingFile(folder.File("missing")), EvlkNoSuchFile);
  EXPECT_THROW(TExistingFile(folder.File("dangling")), EvlkNoSuchFile);
  try {
    TExistingFile pipe(folder.File("pipe"));
    ADD_FAILURE() << "a pipe opened as a file";
  } catch (const EvlkNoSuchFile&) {
    ADD_FAILURE() << "a pipe taken for nothing";
  } catch (const EvlkFileError&) {
  }
  // The stamp is the file's: its size, and its identity through the link.
  const TExistingFile linked(folder.File("chain"));
  struct stat info {};
  ASSERT_EQ(::stat(fits.c_str(), &info), 0);
  EXPECT_EQ(linked.Stamp().Size, 15u);
  EXPECT_EQ(linked.Stamp().Inode, info.st_ino);
}

TEST(Translate, TwoArgumentsGoWhereTheTranslationPutsThem) {
  SetTextTranslator([](std::string_view, std::string_view text) {
    return text == "%1 of %2" ? std::string("%2: %1") : std::string(text);
  });
  EXPECT_EQ(TranslateTextWith("%1 of %2", "a%2", "b%1"), "b%1: a%2");
  SetTextTranslator({});
}

// File errors end up in message boxes: the text comes from the catalogue with the file put in its place.
TEST(FileUtil, FileErrorsAreInTheUsersLanguage) {
  ScratchFolder folder;
  const std::string missing = folder.File("gone.txt");
  // The separator before the cause is the language's too (French spaces it).
  SetTextTranslator([](std::string_view, std::string_view text) {
    if (text == "%1: %2") return std::string("%1 : %2");
    return text == "Cannot open \"%1\"" ? std::string("«%1» lässt sich nicht öffnen") : std::string(text);
  });
  std::string message;
  try {
    ReadFileBytes(missing);
  } catch (const EvlkFileError& error) {
    message = error.what();
  }
  SetTextTranslator({});
  EXPECT_EQ(message.rfind("«" + missing + "» lässt sich nicht öffnen : ", 0), 0u) << message;
}

// Environment variables are process-wide: each test restores what it changed.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentOverride() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SHFolder, UserDataFolderIsCreatedPrivateUnderXdgDataHome) {
  ScratchFolder folder;
  EnvironmentOverride xdg("XDG_DATA_HOME", folder.Path() + "data");
  const UserDataFolder found = LocateUserDataFolder("Veltor\\Quelvor", true);
  EXPECT_EQ(found.path, folder.Path() + "data/Veltor/Quelvor/");
  EXPECT_EQ(found.access, TUserFolderAccess::ReadWrite);
  struct stat info {};
  ASSERT_EQ(::stat(found.path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(GetUserDataFolder(), found.path);
}

// A per-user folder that cannot be had is named as it is, with its cause:
// never swapped for a new folder elsewhere, which each start would leave
// behind and which would hide the session's changes at the next start.
TEST(SHFolder, AUserDataFolderThatCannotBeUsedIsNamedAndNoFolderIsMadeElsewhere) {
  struct Case {
    const char* what;
    std::function<std::string(const ScratchFolder&)> make;  // the data home
    int error;
  };
  const Case cases[] = {
      {"a file in the data home's place", [](const ScratchFolder& f) { return f.Write("home/blocked", "a file"); },
       ENOTDIR},
      {"another user's folder",
       [](const ScratchFolder& f) {
         std::filesystem::create_directories(f.Path() + "home/data/Veltor/Quelvor");
         return f.Path() + "home/data";
       },
       EACCES},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    const std::string dataHome = c.make(folder);
    std::filesystem::create_directory(folder.Path() + "tmp");
    testing::GiveToUnprivilegedUser(folder.Path());
    // Another user's folder: the user's own stays, the inner one is not theirs.
    if (c.error == EACCES) {
      const std::string other = dataHome + "/Veltor/Quelvor";
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown(other.c_str(), 0, 0), 0);
        ::chmod(other.c_str(), 0700);
      } else {
        ::chmod(other.c_str(), 0);
      }
    }
    EXPECT_TRUE(testing::RunUnprivileged([&] {
      ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
      ::setenv("TMPDIR", (folder.Path() + "tmp").c_str(), 1);
      const UserDataFolder found = LocateUserDataFolder();
      std::fprintf(stderr, "%s: %s %d\n", c.what, found.path.c_str(), found.error);
      return found.path == dataHome + "/Veltor/Quelvor/" && found.access == TUserFolderAccess::Unusable &&
             found.error == c.error && GetUserDataFolder().empty() &&
             UnusableUserFolderProblem(found).find(found.path) != std::string::npos;
    })) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() + "tmp")) << c.what;
  }
}

// A per-user folder the user may read but not write is used where it is: a
// folder elsewhere would hide the user's files, and what was saved there
// would be gone at the next start.
TEST(SHFolder, AUserDataFolderThatCannotBeWrittenIsReadWhereItIs) {
  ScratchFolder folder;
  const std::string user = folder.Path() + "data/Veltor/Quelvor";
  std::filesystem::create_directories(user);
  testing::GiveToUnprivilegedUser(folder.Path());
  EXPECT_TRUE(testing::RunUnprivileged([&] {
    ::setenv("XDG_DATA_HOME", (folder.Path() + "data").c_str(), 1);
    ::setenv("TMPDIR", folder.Path().c_str(), 1);
    ::chmod(user.c_str(), 0500);
    const UserDataFolder found = LocateUserDataFolder();
    std::fprintf(stderr, "%s\n", found.path.c_str());
    return found.path == user + "/" && found.access == TUserFolderAccess::ReadOnly;
  }));
}

// A per-user folder that belongs to another user is his, even where this
// user may read it: nothing is read from it nor saved in it.
TEST(SHFolder, AnotherUsersReadablePerUserFolderIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs root";
  ScratchFolder folder;
  const std::string user = folder.Path() + "data/Veltor/Quelvor";
  std::filesystem::create_directories(user);
  ASSERT_EQ(::chown(user.c_str(), testing::kUnprivilegedUser, testing::kUnprivilegedUser), 0);
  ::chmod(user.c_str(), 0755);
  EnvironmentOverride xdg("XDG_DATA_HOME", folder.Path() + "data");
  const UserDataFolder found = LocateUserDataFolder();
  EXPECT_EQ(found.path, user + "/");
  EXPECT_EQ(found.access, TUserFolderAccess::Unusable);
  EXPECT_TRUE(GetUserDataFolder().empty());
  const std::string problem = UnusableUserFolderProblem(found);
  EXPECT_NE(problem.find(user), std::string::npos) << problem;
  EXPECT_NE(problem.find("belongs to the user nobody"), std::string::npos) << problem;
  // Nor are the fluids in it listed: they are his.
  std::filesystem::create_directory(user + "/Fluids");
  EXPECT_EQ(LocateUserDataFolder(UserDataSubPath, false).access, TUserFolderAccess::Unusable);
  EXPECT_EQ(DefaultCatalogueEnvironment().UserFluidsFolder(), "");
}

// A folder of the user's alone, under a name nobody can guess in advance.
TEST(SHFolder, PrivateTemporaryFoldersAreTheUsersAloneAndNeverTheSame) {
  ScratchFolder folder;
  EnvironmentOverride tmp("TMPDIR", folder.Path());
  const std::string first = MakePrivateTemporaryFolder();
  const std::string second = MakePrivateTemporaryFolder();
  EXPECT_TRUE(first.starts_with(folder.Path() + "quelvor-")) << first;
  EXPECT_NE(first, second);
  struct stat info {};
  ASSERT_EQ(::stat(first.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SHFolder, RelativeXdgDataHomeIsIgnoredAndTempFolderEndsInDelimiter) {
  ScratchFolder folder;
  EnvironmentOverride xdg("XDG_DATA_HOME", "relative/path");
  EnvironmentOverride home("HOME", StripTrailingBackslash(folder.Path()));
  EXPECT_EQ(GetUserDataFolder("Veltor/Quelvor", false), folder.Path() + ".local/share/Veltor/Quelvor/");
  EnvironmentOverride tmp("TMPDIR", StripTrailingBackslash(folder.Path()));
  EXPECT_EQ(GetTempFolder(), folder.Path());
}

}  // namespace
}  // namespace quelvor
