/*
 * Tests for mailing a fluid links archive and for opening info links, with a launcher that records
 * argument lists instead of starting programs. LinksMailMessage builds the subject, body and
 * attachment. MailLinksArchive hands them to xdg-email as one argument list through the launcher
 * and turns its exit status into a sent flag. OpenFluidLink checks a link against the file system
 * and a program-type lookup before asking the launcher to run xdg-open, and otherwise returns an
 * error text. TSpawnLauncher is run for real to show that arguments reach the program without
 * passing through a shell.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/engine/UDesktopLauncher.h"
#include "app/engine/UFluidLinks.h"
#include "app/engine/ULinkSafety.h"
#include "app/engine/ULinksMail.h"
#include "core/vlkTranslate.h"
#include "tests/app/engine/FakeProgramTypes.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ScratchFolder;

// Starts nothing: it keeps every argument list it is given, in call order, and answers each one
// with the fixed status from its constructor, so a test can check both what would have run and how
// a failure status is handled.
class RecordingLauncher : public TProgramLauncher {
 public:
  // Status 0 by default, which the mail and open tests treat as success.
  explicit RecordingLauncher(int status = 0) : status_(status) {}
  int Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return status_;
  }
  // One entry per Run call; tests check its size to prove that exactly one launch, or none,
  // happened.
  std::vector<std::vector<std::string>> runs;

 private:
  int status_;
};

TEST(LinksMail, TheMessageCarriesTheInstructionsAndTheArchive) {
  const TLinksMail mail = LinksMailMessage("/home/u/.local/share/Veltor/Quelvor/Export/FluidLinks.zop", true);
  EXPECT_EQ(mail.Subject, "Fluid Links Update");
  EXPECT_EQ(mail.Attachment, "/home/u/.local/share/Veltor/Quelvor/Export/FluidLinks.zop");
  // Both banner lines around the instructions are 75 asterisks.
  const std::string stars(75, '*');
  EXPECT_EQ(mail.Body, "Dear\n\nAttached is a fluid links update for Quelvor.\nRead install instructions below.\n\n\n" +
                           stars +
                           "\nInstructions for installing the fluid links update for Quelvor:\n"
                           "  1) Copy the attached FluidLinks.zop file to a temporary directory.\n"
                           "  2) Start Quelvor and go to \"Information\" page, click\n"
                           "     \"Import links\" and open FluidLinks.zop.\n"
                           "  3) Afterwards FluidLinks.zop can be deleted.\n\n"
                           "NOTE: Depending on your version of Quelvor, the names of the \"Information\"\n"
                           "      page and \"Import links\" button, might be translated to your language.\n" +
                           stars + "\n");
  // A .zip attachment is named FluidLinks.zip in the step that opens it, so the file name in the
  // instructions follows the attachment path.
  EXPECT_NE(LinksMailMessage("/tmp/FluidLinks.zip", false).Body.find("open FluidLinks.zip."), std::string::npos);
}

TEST(LinksMail, TheComposerGetsAnArgumentListAndItsFailureIsReported) {
  // Only exit status 0 counts as sent; any other status fails, including -1, which TSpawnLauncher
  // returns when the program cannot be started.
  const struct {
    int status;
    bool sent;
  } cases[] = {{0, true}, {1, false}, {3, false}, {-1, false}};
  for (const auto& c : cases) {
    RecordingLauncher launcher(c.status);
    EXPECT_EQ(MailLinksArchive("/tmp/x/FluidLinks.zip", false, launcher), c.sent) << c.status;
    // Exactly one launch per call, also when it fails.
    ASSERT_EQ(launcher.runs.size(), 1u);
    const auto& argv = launcher.runs[0];
    // The argument list has a fixed shape of eight entries: program name first, subject at index
    // 3, and the attachment as the pair --attach and path at the end.
    ASSERT_EQ(argv.size(), 8u);
    EXPECT_EQ(argv[0], "xdg-email");
    EXPECT_EQ(argv[3], "Fluid Links Update");
    EXPECT_EQ(argv[6], "--attach");
    EXPECT_EQ(argv[7], "/tmp/x/FluidLinks.zip");
  }
}

TEST(LinksMail, TheSpawnLauncherRunsNoShellAndReportsAMissingProgram) {
  ScratchFolder folder;
  TSpawnLauncher launcher;
  // The file name holds a command separator, a command substitution and backticks; if a shell read
  // it, a file named pwned would appear in the working directory.
  const std::string odd = folder.File("a;b $(touch pwned) `x`");
  // touch gets the odd name as one argument and creates exactly that file.
  EXPECT_EQ(launcher.Run({"touch", odd}), 0);
  EXPECT_TRUE(std::filesystem::exists(odd));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  // The program's own exit status comes back: false exits with 1.
  EXPECT_EQ(launcher.Run({"false"}), 1);
  // -1 means no program could be run, here because none has this name; an empty argument list
  // gives -1 too.
  EXPECT_EQ(launcher.Run({"quelvor-no-such-mail-program"}), -1);
  EXPECT_EQ(launcher.Run({}), -1);
}

TEST(LinkSafety, OpeningALinkShowsDocumentsAndPagesAndNeverStartsAProgram) {
  ScratchFolder folder;
  const std::string sheet = folder.Write("sheet.pdf", "%PDF");
  const std::string marked = folder.Write("marked.pdf", "%PDF");
  ::chmod(marked.c_str(), 0755);
  const std::string script = folder.Write("tool.sh", "echo");
  const std::string elf = folder.Write("image.pdf", "\177ELF\2\1\1");
  // A desktop entry under a name with no extension, with CRLF line ends, a leading comment and
  // blanks around the group header; it is still refused, so the check looks at the content and
  // copes with these variations.
  const std::string entry = folder.Write("notes", "# read me\r\n [Desktop Entry] \r\nType=Application\r\nExec=xterm\r\n");
  const std::string dotted = folder.Write("sheet.desktop.", "%PDF");
  const std::string blank = folder.Write("sheet.sh ", "%PDF");
  const std::string fifo = folder.File("pipe.pdf");
  // A named pipe with a document extension; it is refused despite its .pdf name.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The desktop's type database has the last word: a name it types as a program.
  const testing::FakeProgramTypes types({".kdelnk"});
  // The content is plain text, so only the fake type database makes this file a program.
  const std::string typed = folder.Write("maker.kdelnk", "plain words");

  const struct {
    TInfoLink link;
    const char* opened;  // nullptr: refused
  } cases[] = {
      {{"page", "https://example.com/a?b=c", true}, "https://example.com/a?b=c"},
      {{"typed page", "HTTP://example.com", false}, "HTTP://example.com"},
      {{"sheet", sheet, false}, sheet.c_str()},
      // A document is judged by its type: on some disks every file is marked executable.
      {{"marked", marked, false}, marked.c_str()},
      {{"bare www", "www.example.com/a", true}, "http://www.example.com/a"},
      {{"www file", "www.example.com", false}, nullptr},
      {{"mail", "mailto:a@example.com?subject=Brine&body=x", true}, "mailto:a@example.com?subject=Brine&body=x"},
      {{"mail attachment", "mailto:a@example.com?subject=x&attach=/etc/passwd", true}, nullptr},
      {{"mail encoded attachment", "MAILTO:a@example.com?%61ttachment=/etc/passwd", true}, nullptr},
      {{"desktop entry", entry, false}, nullptr},
      {{"typed as a program", typed, false}, nullptr},
      {{"trailing dot", dotted, false}, nullptr},
      {{"trailing blank", blank, false}, nullptr},
      {{"fifo", fifo, false}, nullptr},
      {{"script", script, false}, nullptr},
      {{"elf", elf, false}, nullptr},
      {{"missing", folder.File("gone.pdf"), false}, nullptr},
      {{"local url", "file:///etc/passwd", true}, nullptr},
      {{"script url", "javascript:alert(1)", true}, nullptr},
      {{"program", "/bin/sh", false}, nullptr},
  };
  // A fresh launcher per case, so runs holds only that case's call.
  for (const auto& c : cases) {
    RecordingLauncher launcher;
    const TOpenLinkResult result = OpenFluidLink(c.link, launcher, types);
    EXPECT_EQ(result.Opened, c.opened != nullptr) << c.link.LinkName << ": " << result.Error;
    if (c.opened) {
      ASSERT_EQ(launcher.runs.size(), 1u);
      EXPECT_EQ(launcher.runs[0], (std::vector<std::string>{"xdg-open", c.opened}));
    } else {
      EXPECT_TRUE(launcher.runs.empty()) << c.link.LinkName;
      // Every refusal carries an error text for the user.
      EXPECT_FALSE(result.Error.empty());
    }
  }

  // Status 4 makes even an acceptable web page count as not opened.
  RecordingLauncher failing(4);
  EXPECT_FALSE(OpenFluidLink({"page", "https://example.com", true}, failing, types).Opened);
}

// The refusal goes to a message box: it is looked up in the catalogue and names the link.
TEST(LinkSafety, RefusalIsInTheUsersLanguage) {
  // Only the missing-file message is translated; every other text passes through unchanged.
  SetTextTranslator([](std::string_view, std::string_view text) {
    return text == "\"%1\" does not exist." ? std::string("«%1» fehlt.") : std::string(text);
  });
  RecordingLauncher launcher;
  // %1 is filled with the link target, not with the link name.
  const TOpenLinkResult result =
      OpenFluidLink({"missing", "/no/such/file.pdf", false}, launcher, testing::FakeProgramTypes());
  // Cleared right after the call, so later tests see untranslated text.
  SetTextTranslator({});
  EXPECT_FALSE(result.Opened);
  EXPECT_EQ(result.Error, "«/no/such/file.pdf» fehlt.");
}

}  // namespace
}  // namespace quelvor
