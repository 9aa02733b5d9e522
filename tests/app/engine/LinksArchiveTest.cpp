/*
 * Exercises the export of link groups and their linked documents into a zip archive holding a
 * "FluidLinks.install" list, the copy of that archive to a place the user chose, and the import of
 * such archives into a user's "Files" folder with the links merged into the user's groups. Small
 * helpers write zip entries with chosen names and Unix modes, read an archive back into a map from
 * entry name to content, and list every file below a folder. The Sender fixture supplies documents
 * in a scratch folder and groups that link them. Most import tests build archives by hand to check
 * what is refused and why, and that pipes, symbolic links, oversized entries and very large link
 * lists neither block nor write outside "Files".
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/engine/UFluidLinksFile.h"
#include "app/engine/ULinksArchive.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "tests/app/engine/FakeProgramTypes.h"
#include "tests/core/ReaderBudget.h"
#include "tests/core/ScratchFolder.h"
#include "tests/core/Unprivileged.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchFolder;

// Built with no argument; every import below gets this, except the one that passes the extension
// list {".kdelnk"}.
const testing::FakeProgramTypes kNoPrograms;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct ZipEntry {
  std::string name;
  std::string data;
  // Regular file with permissions 0644 unless a case sets another mode, such as S_IFLNK for an
  // entry meant as a symbolic link.
  mode_t mode = S_IFREG | 0644;
};

// An archive written entry by entry, as a hostile sender might.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  // ZIP_TRUNCATE empties an archive that already exists at the path, so a test can reuse one name.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // ASSERT_* in a void helper only returns from the helper; the calling test goes on.
  ASSERT_NE(archive, nullptr);
  for (const ZipEntry& entry : entries) {
    // With 0 as the last argument libzip does not free the buffer; it reads it only when the
    // archive is closed, which works because the entries vector outlives zip_close.
    zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    // Names are stored as given, including "../", absolute and drive-letter paths, so the import
    // sees them unaltered.
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << entry.name;
    // The Unix mode goes into the upper 16 bits of the external attributes, where readers look for
    // the file type and permissions.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(entry.mode) << 16);
  }
  // zip_close writes the archive; nonzero means it was not written.
  ASSERT_EQ(zip_close(archive), 0);
}

std::map<std::string, std::string> ReadZip(const std::string& path) {
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  // An archive that cannot be opened yields an empty map, so a size check then sees 0 entries.
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::string data(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    // Entries are keyed by name.
    entries[stat.name] = data;
  }
  // zip_discard closes the read-only archive without writing anything.
  zip_discard(archive);
  return entries;
}

// Every file below root, relative to it.
std::vector<std::string> FilesBelow(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
  // Sorted so that comparisons do not depend on the order the iterator returns.
  std::sort(files.begin(), files.end());
  return files;
}

// A user's documents and link groups, as the links page would hold them.
struct Sender {
  // Declared first, so it exists when the members below call Write and File on it, since members
  // are set up in declaration order.
  ScratchFolder docs;
  std::string sheet = docs.Write("sheets/Data Sheet.PDF", "%PDF-1.4 sheet");
  std::string otherSheet = docs.Write("old/Data Sheet.pdf", "%PDF-1.4 an older sheet");
  std::string table = docs.Write("table.xls", "xls bytes");
  // "Gone" names a file that is never written, "Local only" holds nothing but a document link, and
  // the "Salt" group links the same sheet as the first group plus a different file that also has
  // the name "Data Sheet".
  TLinkGroups groups = {
      {"Propylene glycol - water",
       {{"Supplier", "https://example.com/pg", true},
        {"Sheet", sheet, false},
        {"Table", table, false},
        {"Gone", docs.File("gone.pdf"), false}}},
      {"Local only", {{"Table", table, false}}},
      {"Salt", {{"Old sheet", otherSheet, false}, {"Sheet again", sheet, false}}},
  };
};

TEST(LinksArchive, ExportThenImportRestoresLinksAndDocumentsInAnotherUsersFolder) {
  Sender sender;
  ScratchFolder outbox;
  // Arguments as the tests use them: the groups, whether to take documents along, the name filter,
  // whether to write a ".zop" archive, and the folder to build in.
  const TLinksArchive archive = BuildLinksArchive(sender.groups, true, "*.pdf *.doc", false, outbox.Path());
  EXPECT_EQ(archive.Path, outbox.Path() + "FluidLinks.zip");
  // Nothing is listed as left out, although table.xls falls outside the filter and gone.pdf does
  // not exist.
  EXPECT_TRUE(archive.LeftOut.empty());

  // Documents under bare names; a second document of the same name gets its own.
  const auto entries = ReadZip(archive.Path);
  // Two documents and the link list; "*.pdf" matches "Data Sheet.PDF", so the filter ignores case
  // here.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.at("Data Sheet.PDF"), "%PDF-1.4 sheet");
  // The names differ only in case and the contents differ, so the second document gets " (2)"
  // before its extension.
  EXPECT_EQ(entries.at("Data Sheet (2).pdf"), "%PDF-1.4 an older sheet");
  // Links that did not go out are dropped and the rest renumbered, so the first group has
  // NumLinks=2; "Local only" is left out completely; both sheet links point to the one entry that
  // holds that sheet.
  EXPECT_EQ(entries.at("FluidLinks.install"),
            "[Propylene glycol - water]\r\nNumLinks=2\r\n"
            "LinkName_0=Supplier\r\nLink_0=https://example.com/pg\r\nIsWWW_0=1\r\n"
            "LinkName_1=Sheet\r\nLink_1=$ExePath$\\Files\\Data Sheet.PDF\r\nIsWWW_1=0\r\n"
            "[Salt]\r\nNumLinks=2\r\n"
            "LinkName_0=Old sheet\r\nLink_0=$ExePath$\\Files\\Data Sheet (2).pdf\r\nIsWWW_0=0\r\n"
            "LinkName_1=Sheet again\r\nLink_1=$ExePath$\\Files\\Data Sheet.PDF\r\nIsWWW_1=0\r\n");

  ScratchFolder receiver;
  // The receiver's key "salt" differs only in case from the archive's "Salt", so the import merges
  // into it.
  TLinkGroups groups = {{"salt", {{"Mine", "https://example.com/mine", true}}}};
  const TLinksImport imported = ImportLinksArchive(archive.Path, receiver.Path(), groups, kNoPrograms);
  EXPECT_TRUE(imported.Refused.empty()) << imported.Refused.front();
  // Two links go into "salt" and two into the new group: 2 + 2 = 4.
  EXPECT_EQ(imported.LinksAdded, 4);
  EXPECT_EQ(FilesBelow(receiver.Path()),
            (std::vector<std::string>{"Files/Data Sheet (2).pdf", "Files/Data Sheet.PDF"}));
  EXPECT_EQ(ReadAll(receiver.File("Files/Data Sheet.PDF")), "%PDF-1.4 sheet");
  const std::string files = receiver.Path() + "Files/";
  // "$ExePath$\Files\" becomes the receiver's own Files folder, the receiver's "Mine" stays first,
  // and a group the user lacks is appended after the user's groups.
  EXPECT_EQ(groups, (TLinkGroups{
                        {"salt",
                         {{"Mine", "https://example.com/mine", true},
                          {"Old sheet", files + "Data Sheet (2).pdf", false},
                          {"Sheet again", files + "Data Sheet.PDF", false}}},
                        {"Propylene glycol - water",
                         {{"Supplier", "https://example.com/pg", true}, {"Sheet", files + "Data Sheet.PDF", false}}},
                    }));
  // The Files folder is created with owner-only permissions.
  EXPECT_EQ(fs::status(receiver.Path() + "Files").permissions() & fs::perms::all, fs::perms::owner_all);

  // The same archive again brings nothing new.
  const TLinkGroups before = groups;
  const TLinksImport again = ImportLinksArchive(archive.Path, receiver.Path(), groups, kNoPrograms);
  // With nothing added the summary ends in a line that says so.
  EXPECT_EQ(LinksImportSummary(again), "Documents added: 0\nLinks added: 0\nRefused: 0\nNothing new was imported.");
  EXPECT_EQ(again.LinksAdded, 0);
  // Files with content equal to the ones already there are not renamed or written again.
  EXPECT_TRUE(again.Renamed.empty());
  EXPECT_EQ(groups, before);
  EXPECT_EQ(FilesBelow(receiver.Path()).size(), 2u);
}

// A document linked with the web tick on: the export takes it for the
// document it is, and no path of the sender's goes out.
TEST(LinksArchive, ALocalFileMarkedAsWebLinkIsExportedAsTheFileItIs) {
  // Both local links carry the web tick; only the file that exists is exported, and it goes out
  // with IsWWW_0=0.
  ScratchFolder docs;
  const TLinkGroups groups = {{"EG",
                               {{"EG data sheet (PDF)", docs.Write("EG sheet.pdf", "%PDF eg"), true},
                                {"Gone", docs.File("gone.pdf"), true},
                                {"Web", "https://example.com/eg", true}}}};
  ScratchFolder outbox;
  const auto entries = ReadZip(BuildLinksArchive(groups, true, "*.pdf", false, outbox.Path()).Path);
  EXPECT_EQ(entries.at("EG sheet.pdf"), "%PDF eg");
  EXPECT_EQ(entries.at("FluidLinks.install"),
            "[EG]\r\nNumLinks=2\r\n"
            "LinkName_0=EG data sheet (PDF)\r\nLink_0=$ExePath$\\Files\\EG sheet.pdf\r\nIsWWW_0=0\r\n"
            "LinkName_1=Web\r\nLink_1=https://example.com/eg\r\nIsWWW_1=1\r\n");
  // Without the documents only the web link goes.
  EXPECT_EQ(ReadZip(BuildLinksArchive(groups, false, "*.pdf", false, outbox.Path()).Path).at("FluidLinks.install"),
            "[EG]\r\nNumLinks=1\r\nLinkName_0=Web\r\nLink_0=https://example.com/eg\r\nIsWWW_0=1\r\n");
}

// The copy as the save dialog hands it over: the name's place taken first.
void CopyToChosen(const std::string& archive, const std::string& target) {
  // Choose is called on the target before the copy, as the comment above the helper says.
  TDocumentPlace place;
  place.Choose(target);
  CopyLinksArchive(archive, target, place);
}

TEST(LinksArchive, TheArchiveIsBuiltInAPrivateFolderAndCopiedWhereTheUserSaysWhole) {
  Sender sender;
  ScratchFolder user, elsewhere;
  // The folder is "Export/" below the user folder, made with owner-only permissions.
  const std::string folder = LinksExportFolder(user.Path());
  EXPECT_EQ(folder, user.Path() + "Export/");
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  const TLinksArchive archive = BuildLinksArchive(sender.groups, true, "*.pdf", false, folder);

  // An older file at the target; the copy must replace it with the full archive.
  const std::string target = elsewhere.Write("FluidLinks.zip", "an older archive");
  CopyToChosen(archive.Path, target);
  EXPECT_EQ(ReadAll(target), ReadAll(archive.Path));
  // No temporary or partial file is left beside the target.
  EXPECT_EQ(FilesBelow(elsewhere.Path()), (std::vector<std::string>{"FluidLinks.zip"}));
  // A target whose folder does not exist makes the copy throw EvlkFileError.
  EXPECT_THROW(CopyToChosen(archive.Path, elsewhere.File("missing/FluidLinks.zip")), EvlkFileError);

  ScratchFolder other;
  // "Export" as a symbolic link to another folder makes LinksExportFolder throw instead of using
  // it.
  fs::create_directory_symlink(elsewhere.Path(), other.File("Export"));
  EXPECT_THROW(LinksExportFolder(other.Path()), EvlkFileError);
}

// In a folder others may write, a link put at the name the copy would use
// must not make the export write the file it points to.
TEST(LinksArchive, TheCopyNeverWritesThroughALinkPlantedBesideTheTarget) {
  Sender sender;
  ScratchFolder user, shared, victim;
  const TLinksArchive archive = BuildLinksArchive(sender.groups, true, "*.pdf", false, LinksExportFolder(user.Path()));
  const std::string precious = victim.Write("precious.ini", "the victim's own data");
  const std::string target = shared.File("FluidLinks.zip");
  // Symbolic links to precious.ini at three names beside the target.
  for (const char* planted : {"FluidLinks.zip.part", ".FluidLinks.zip.tmp", ".FluidLinks.zip.tmp0"})
    fs::create_symlink(precious, shared.File(planted));

  CopyToChosen(archive.Path, target);
  EXPECT_EQ(ReadAll(precious), "the victim's own data");
  // The target ends up as a regular file, not as one of the planted links.
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadAll(target), ReadAll(archive.Path));
}

TEST(LinksArchive, WithoutDocumentsOnlyWebLinksAreExportedAsZop) {
  Sender sender;
  ScratchFolder outbox;
  // An archive from an earlier export is at the ".zop" name and must be replaced.
  outbox.Write("FluidLinks.zop", "an archive of an earlier export");
  const TLinksArchive archive = BuildLinksArchive(sender.groups, false, "*.pdf", true, outbox.Path());
  EXPECT_EQ(archive.Path, outbox.Path() + "FluidLinks.zop");
  // With the zop flag set only the ".zop" archive is written.
  EXPECT_FALSE(fs::exists(outbox.File("FluidLinks.zip")));
  const auto entries = ReadZip(archive.Path);
  ASSERT_EQ(entries.size(), 1u);
  // Only the one web link goes; every document link is dropped, and with them the groups left
  // without links.
  EXPECT_EQ(entries.at("FluidLinks.install"),
            "[Propylene glycol - water]\r\nNumLinks=1\r\n"
            "LinkName_0=Supplier\r\nLink_0=https://example.com/pg\r\nIsWWW_0=1\r\n");
}

TEST(LinksArchive, ADocumentOfADifferentContentUnderTheSameNameIsKeptAndTheNewOneRenamed) {
  ScratchFolder outbox, receiver;
  // The link uses forward slashes after "$ExePath$" and has no IsWWW key.
  WriteZip(outbox.File("in.zip"),
           {{"FluidLinks.install", "[Water]\r\nNumLinks=1\r\nLinkName_0=Sheet\r\nLink_0=$ExePath$/Files/sheet.pdf\r\n"},
            {"sheet.pdf", "%PDF new"}});
  // The user's own file with the same name but other content.
  receiver.Write("Files/sheet.pdf", "%PDF the user's own");
  TLinkGroups groups;
  const TLinksImport imported = ImportLinksArchive(outbox.File("in.zip"), receiver.Path(), groups, kNoPrograms);
  // Each rename is reported as "old -> new".
  EXPECT_EQ(imported.Renamed, (std::vector<std::string>{"sheet.pdf -> sheet (2).pdf"}));
  EXPECT_EQ(ReadAll(receiver.File("Files/sheet.pdf")), "%PDF the user's own");
  EXPECT_EQ(ReadAll(receiver.File("Files/sheet (2).pdf")), "%PDF new");
  // The link points at the renamed copy, not at the user's file.
  EXPECT_EQ(groups, (TLinkGroups{{"Water", {{"Sheet", receiver.Path() + "Files/sheet (2).pdf", false}}}}));
}

TEST(LinksArchive, AHostileArchiveWritesNothingOutsideFilesAndSaysWhatItRefused) {
  ScratchFolder outbox;
  ScratchFolder home;
  // The import's user folder sits one level below home, so FilesBelow(home) would show any file
  // written beside it.
  const std::string user = home.Path() + "user/";
  fs::create_directories(user);
  // Twelve links, numbered 0 to 11; some have no IsWWW key.
  const std::string install =
      "[Water]\r\nNumLinks=12\r\n"
      "LinkName_0=ok\r\nLink_0=$ExePath$/Files/ok.pdf\r\n"
      "LinkName_1=script\r\nLink_1=javascript:alert(1)\r\nIsWWW_1=1\r\n"
      "LinkName_2=shell\r\nLink_2=/usr/bin/xterm\r\n"
      "LinkName_3=settings\r\nLink_3=$ExePath$\\..\\Quelvor.ini\r\n"
      "LinkName_4=escape\r\nLink_4=$ExePath$\\Files\\..\\..\\x.pdf\r\n"
      "LinkName_5=tool\r\nLink_5=$ExePath$\\Files\\tool.pdf\r\n"
      "LinkName_6=local file url\r\nLink_6=file:///etc/passwd\r\nIsWWW_6=1\r\n"
      "LinkName_7=web\r\nLink_7=https://example.com\r\nIsWWW_7=1\r\n"
      "LinkName_8=mail\r\nLink_8=mailto:x@example.com?attach=/etc/passwd\r\nIsWWW_8=1\r\n"
      "LinkName_9=bare web\r\nLink_9=www.example.com\r\nIsWWW_9=1\r\n"
      "LinkName_10=fat\r\nLink_10=$ExePath$\\Files\\fat.pdf\r\n"
      "LinkName_11=empty maker\r\nLink_11=$ExePath$\\Files\\empty.kdelnk\r\n";
  // Entries go in this order, and the refusals below follow it.
  WriteZip(outbox.File("hostile.zip"), {{"FluidLinks.install", install},
                                        {"../evil.pdf", "%PDF"},
                                        {"/tmp/absolute.pdf", "%PDF"},
                                        {"C:\\Windows\\evil.pdf", "%PDF"},
                                        {"sub/../../deep.pdf", "%PDF"},
                                        {"docs/ok.pdf", "%PDF fine"},
                                        {"link.pdf", "/etc/passwd", S_IFLNK | 0777},
                                        {"fat.pdf", "%PDF", S_IFREG | 0755},
                                        {"tool.pdf", "[Desktop Entry]\nExec=xterm\n"},
                                        {"notes.pdf.", "%PDF"},
                                        {"notes.pdf ", "%PDF"},
                                        {"run.sh", "echo", S_IFREG | 0644},
                                        {"elf.pdf", "\177ELF\2\1\1"},
                                        {"script.txt", "#!/bin/sh\nrm -rf ~\n"},
                                        {"maker.kdelnk", "plain words"},
                                        {"empty.kdelnk", ""},
                                        {"huge.pdf", std::string(MaxLinkedFileSize + 1, '\0')},
                                        {"OK.PDF", "%PDF a second ok"}});

  TLinkGroups groups;
  const TLinksImport imported =
      ImportLinksArchive(outbox.File("hostile.zip"), user, groups, testing::FakeProgramTypes({".kdelnk"}));
  // Only two files land: "docs/ok.pdf" is stored as "ok.pdf" without its folder, "fat.pdf" is
  // taken despite its mode 0755, and "OK.PDF" is refused as a second "ok.pdf" because the names
  // match case-insensitively.
  EXPECT_EQ(FilesBelow(home.Path()), (std::vector<std::string>{"user/Files/fat.pdf", "user/Files/ok.pdf"}));
  // Files lists the documents in archive order.
  EXPECT_EQ(imported.Files, (std::vector<std::string>{"ok.pdf", "fat.pdf"}));
  EXPECT_EQ(groups, (TLinkGroups{{"Water",
                                  {{"ok", user + "Files/ok.pdf", false},
                                   {"web", "https://example.com", true},
                                   {"bare web", "www.example.com", true},
                                   {"fat", user + "Files/fat.pdf", false}}}}));

  // Entry refusals come first in archive order, then link refusals in list order; "tool.pdf",
  // "elf.pdf" and "script.txt" count as programs although their names are not program names, and
  // the two ".kdelnk" entries because the program types name that extension.
  const std::vector<std::string> expected = {
      "\"../evil.pdf\": the path leaves its folder",
      "\"/tmp/absolute.pdf\": an absolute path",
      "\"C:\\Windows\\evil.pdf\": an absolute path",
      "\"sub/../../deep.pdf\": the path leaves its folder",
      "\"link.pdf\": a symbolic link",
      "\"tool.pdf\": a program",
      "\"notes.pdf.\": the name ends in a blank or a dot",
      "\"notes.pdf \": the name ends in a blank or a dot",
      "\"run.sh\": a program",
      "\"elf.pdf\": a program",
      "\"script.txt\": a program",
      "\"maker.kdelnk\": a program",
      "\"empty.kdelnk\": a program",
      "\"huge.pdf\": larger than 64 MiB",
      "\"OK.PDF\": a second entry named",
      "link \"script\" (javascript:alert(1)): not a web address",
      "link \"shell\" (/usr/bin/xterm): a local file that the archive does not bring",
      "link \"settings\" ($ExePath$\\..\\Quelvor.ini): a local file that the archive does not bring",
      "link \"escape\" ($ExePath$\\Files\\..\\..\\x.pdf): a local file that the archive does not bring",
      "link \"tool\" ($ExePath$\\Files\\tool.pdf): its document was not imported",
      "link \"local file url\" (file:///etc/passwd): not a web address",
      "link \"mail\" (mailto:x@example.com?attach=/etc/passwd): not a web address",
      "link \"empty maker\" ($ExePath$\\Files\\empty.kdelnk): its document was not imported",
  };
  ASSERT_EQ(imported.Refused.size(), expected.size());
  // rfind at position 0 checks only that each line starts with the expected text; more may follow.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(imported.Refused[i].rfind(expected[i], 0), 0u) << imported.Refused[i];
  // Something was added, so the summary has no "Nothing new" line.
  EXPECT_EQ(LinksImportSummary(imported), "Documents added: 2\nLinks added: 4\nRefused: " + std::to_string(expected.size()));
  EXPECT_EQ(LinksImportDetails(imported), imported.Refused);
}

// An import always says what it did, also when it did nothing.
TEST(LinksArchive, TheSummaryNamesAMissingLinkListAndAnEmptyArchive) {
  ScratchFolder outbox, user;
  const struct {
    std::vector<ZipEntry> entries;
    const char* summary;
  } cases[] = {
      {{{"sheet.pdf", "%PDF"}}, "Documents added: 1\nLinks added: 0\nRefused: 0\n"
                                "The archive has no link list (\"FluidLinks.install\")."},
      {{}, "Documents added: 0\nLinks added: 0\nRefused: 0\n"
           "The archive has no link list (\"FluidLinks.install\").\nNothing new was imported."},
      {{{"FluidLinks.install", "[Water]\r\nNumLinks=0\r\n"}}, "Documents added: 0\nLinks added: 0\nRefused: 0\n"
                                                                "Nothing new was imported."},
  };
  for (const auto& c : cases) {
    // libzip writes no file for an archive without entries: the bare end record.
    if (c.entries.empty()) outbox.Write("links.zip", "PK\x05\x06" + std::string(18, '\0'));
    else WriteZip(outbox.File("links.zip"), c.entries);
    TLinkGroups groups;
    // The first case adds a document, so its summary lacks the "Nothing new" line, though it has
    // no link list.
    EXPECT_EQ(LinksImportSummary(ImportLinksArchive(outbox.File("links.zip"), user.Path(), groups, kNoPrograms)),
              c.summary);
  }
}

// An archive of many groups without links says so and changes nothing:
// not the groups, not the user's link file.
TEST(LinksArchive, GroupsWithoutLinksBringNothingAndWriteNothing) {
  ScratchFolder outbox, user;
  std::string install;
  // A thousand groups, each stating zero links.
  for (int i = 0; i < 1000; ++i) install += "[Fluid " + std::to_string(i) + "]\r\nNumLinks=0\r\n";
  WriteZip(outbox.File("empty.zip"), {{"FluidLinks.install", install}});
  const std::string linksText = "[Water]\r\nNumLinks=1\r\nLinkName_0=a\r\nLink_0=https://e.com/a\r\nIsWWW_0=1\r\n";
  // The user's link file, loaded into groups before the import.
  const std::string path = user.Write("FluidLinks.flk", linksText);
  TFluidLinksFile file(path);
  TLinkGroups groups;
  // The test requires Load to return false here, as it later requires of Save.
  ASSERT_FALSE(file.Load(groups));

  const TLinksImport imported = ImportLinksArchive(outbox.File("empty.zip"), user.Path(), groups, kNoPrograms);
  EXPECT_EQ(LinksImportSummary(imported), "Documents added: 0\nLinks added: 0\nRefused: 0\nNothing new was imported.");
  // Only the user's "Water" group remains; none of the thousand empty groups is added.
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_FALSE(file.Save(groups));
  // The link file is byte for byte what it was.
  EXPECT_EQ(ReadAll(path), linksText);
}

// A FIFO under a document's name used to block the import for ever.
TEST(LinksArchive, AFifoInTheFilesFolderIsPassedOverNotOpened) {
  ScratchFolder outbox, user;
  fs::create_directories(user.Path() + "Files");
  // A FIFO at the name the document would take.
  ASSERT_EQ(::mkfifo((user.Path() + "Files/sheet.pdf").c_str(), 0600), 0);
  WriteZip(outbox.File("links.zip"), {{"sheet.pdf", "%PDF"}});
  TLinkGroups groups;
  const TLinksImport imported = ImportLinksArchive(outbox.File("links.zip"), user.Path(), groups, kNoPrograms);
  // The FIFO's name counts as taken, so the document is stored as "sheet (2).pdf" and nothing is
  // refused.
  EXPECT_EQ(imported.Files, (std::vector<std::string>{"sheet (2).pdf"}));
  EXPECT_TRUE(imported.Refused.empty());
}

TEST(LinksArchive, AnEntryLargerThanItsDirectorySaysIsCutOffWhileItIsRead) {
  ScratchFolder outbox, user;
  const std::string path = outbox.File("lie.zip");
  // The entry holds MaxLinkedFileSize + 4 bytes, 4 more than the limit.
  WriteZip(path, {{"lie.pdf", "%PDF" + std::string(MaxLinkedFileSize, '\0')}});
  // Both headers claim 1000 bytes.
  std::string bytes = ReadAll(path);
  // Writes the four bytes of the string over the four at the given offset.
  const auto patch = [&](std::size_t at) { bytes.replace(at, 4, std::string("\xE8\x03\0\0", 4)); };
  patch(22);
  // The second offset is counted from the last "PK\x01\x02" marker in the archive.
  patch(bytes.rfind("PK\x01\x02") + 24);
  outbox.Write("lie.zip", bytes);

  TLinkGroups groups;
  const TLinksImport imported = ImportLinksArchive(path, user.Path(), groups, kNoPrograms);
  ASSERT_EQ(imported.Refused.size(), 1u);
  // The headers claim far less, yet the entry is refused by its size, so it is measured while it
  // is read.
  EXPECT_EQ(imported.Refused[0], "\"lie.pdf\": larger than 64 MiB");
  // Nothing is left behind, not even a part of the entry.
  EXPECT_TRUE(FilesBelow(user.Path()).empty());
}

TEST(LinksArchive, ImportRefusesWhatItCannotReadOrWhereItCannotWrite) {
  ScratchFolder outbox, user, elsewhere;
  TLinkGroups groups;
  // Plain text and a missing file both throw EvlkFileError.
  EXPECT_THROW(ImportLinksArchive(outbox.Write("not.zip", "plain text"), user.Path(), groups, kNoPrograms),
               EvlkFileError);
  EXPECT_THROW(ImportLinksArchive(outbox.File("missing.zip"), user.Path(), groups, kNoPrograms), EvlkFileError);

  // "Files" that leads elsewhere is not written through.
  WriteZip(outbox.File("in.zip"), {{"sheet.pdf", "%PDF"}});
  // "Files" is a symbolic link to another folder.
  fs::create_directory_symlink(elsewhere.Path(), user.File("Files"));
  EXPECT_THROW(ImportLinksArchive(outbox.File("in.zip"), user.Path(), groups, kNoPrograms), EvlkFileError);
  EXPECT_TRUE(FilesBelow(elsewhere.Path()).empty());
  // The throw leaves the user's groups untouched.
  EXPECT_TRUE(groups.empty());
}

// The archive to import is opened once as any file read: a pipe is not
// waited on, a device is not read, a huge file is refused at once, and
// another user's link is not followed.
TEST(LinksArchive, AnImportTakesOnlyARegularArchiveAndSaysWhatElseIsAtTheName) {
  ScratchFolder outbox, user;
  WriteZip(outbox.File("real.zip"), {{"sheet.pdf", "%PDF"}});
  ASSERT_EQ(::mkfifo(outbox.File("pipe.zip").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", outbox.File("zero.zip"));
  std::ofstream(outbox.File("huge.zip")).close();
  // 20ull << 30 is 21474836480 bytes, made by resizing an empty file.
  fs::resize_file(outbox.File("huge.zip"), 20ull << 30);  // takes no disk
  // planted tells whether the link could be made; only then does the real archive go to notes and
  // the case get added.
  testing::AnotherUsersLink foreign("planted.zip", false);
  if (foreign.planted) fs::copy_file(outbox.File("real.zip"), foreign.notes, fs::copy_options::overwrite_existing);
  struct Case {
    std::string path;
    std::string refusal;
  };
  std::vector<Case> cases = {
      {outbox.File("pipe.zip"), "it is no file but a pipe or a device"},
      {outbox.File("zero.zip"), "it is no file but a pipe or a device"},
      {outbox.File("huge.zip"), "Not a zip archive"},
  };
  if (foreign.planted) cases.push_back({foreign.link, "that another user made"});
  for (const Case& c : cases) {
    // Each case must throw within five seconds an EvlkFileError whose message quotes the path and
    // holds the expected reason; returning without a throw counts as failure.
    EXPECT_TRUE(testing::ReturnsWithin(5, [&] {
      TLinkGroups groups;
      try {
        ImportLinksArchive(c.path, user.Path(), groups, kNoPrograms);
      } catch (const EvlkFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return Contains(error.what(), "\"" + c.path + "\"") && Contains(error.what(), c.refusal);
      }
      return false;
    })) << c.path;
  }
  // None of the refused archives wrote anything into the user folder.
  EXPECT_TRUE(FilesBelow(user.Path()).empty());
}

// A linked document is read once, from what was checked: a pipe at its name
// is not waited on, another user's link put in its place in a shared folder
// is not followed to the user's own file, and the export names each
// document it left out.
TEST(LinksArchive, AnExportTakesEachDocumentFromWhatWasCheckedAndNamesWhatItLeftOut) {
  ScratchFolder docs, outbox;
  const std::string sheet = docs.Write("own.pdf", "%PDF own sheet");
  const std::string pipe = docs.File("pipe.pdf");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  testing::AnotherUsersLink foreign("planted.pdf", false);
  struct Case {
    std::string path;
    std::string named;
  };
  // The pipe case always runs; the others only where their links could be made.
  std::vector<Case> cases = {{pipe, "it is no file but a pipe or a device"}};
  if (foreign.planted) cases.push_back({foreign.link, "that another user made"});
  // His link at a folder of the path ("specs" renamed, his link to the user's private folder in its place).
  const std::string specs = foreign.shared.File("specs");
  foreign.home.Write("plan.pdf", "%PDF the user's private plan");
  if (foreign.planted && testing::PlantLinkAsUnprivilegedUser(foreign.home.Path(), specs))
    cases.push_back({specs + "/plan.pdf", "\"" + specs + "\" is a symbolic link to"});
  TLinkGroups groups = {{"Salt", {{"Sheet", sheet, false}}}};
  // Each case becomes a "Left out" link after the one real sheet, in case order.
  for (const Case& c : cases) groups[0].Links.push_back({"Left out", c.path, false});

  EXPECT_TRUE(testing::ReturnsWithin(5, [&] {
    const TLinksArchive archive = BuildLinksArchive(groups, true, "*.pdf", false, outbox.Path());
    // LeftOut must list the cases in the same order, each quoting its path and reason.
    bool named = archive.LeftOut.size() == cases.size();
    for (std::size_t i = 0; named && i < cases.size(); ++i)
      named = Contains(archive.LeftOut[i], "\"" + cases[i].path + "\"") && Contains(archive.LeftOut[i], cases[i].named);
    for (const std::string& line : archive.LeftOut) std::fprintf(stderr, "%s\n", line.c_str());
    const auto entries = ReadZip(archive.Path);
    // Two entries: own.pdf and the link list.
    return named && entries.size() == 2 && entries.at("own.pdf") == "%PDF own sheet";
  }));
}

TEST(LinksArchive, AnArchiveWithoutInstallFileBringsDocumentsButNoLinks) {
  ScratchFolder outbox, user;
  WriteZip(outbox.File("in.zip"), {{"sheet.pdf", "%PDF"}});
  TLinkGroups groups;
  const TLinksImport imported = ImportLinksArchive(outbox.File("in.zip"), user.Path(), groups, kNoPrograms);
  EXPECT_EQ(imported.Files, (std::vector<std::string>{"sheet.pdf"}));
  // The document arrives, yet with no link list no link is added.
  EXPECT_EQ(imported.LinksAdded, 0);
  EXPECT_TRUE(groups.empty());
}

TEST(LinksArchive, AHostileLinkListMergesInBoundedTimeAndMemory) {
  // Group keys the user has already and the archive brings again, and link
  // targets alike: merging must not compare each with all.
  const auto groupsText = [](int first) {
    std::string text;
    // Groups are added until the text nears MaxLinksInstallSize; each states 10000 links but gives
    // only Link_0.
    for (int i = first; text.size() < MaxLinksInstallSize - 64; ++i)
      text += "[Fluid " + std::to_string(i) + "]\nNumLinks=10000\nLink_0=https://e.com/" + std::to_string(i) + "\nIsWWW_0=1\n";
    return text;
  };
  const auto linksText = [] {
    // One group "A" with 10000 web links.
    std::string text = "[A]\nNumLinks=10000\n";
    for (int i = 0; i < 10000; ++i) {
      const std::string n = std::to_string(i);
      text += "Link_" + n + "=https://e.com/" + n + "\nIsWWW_" + n + "=1\n";
    }
    return text;
  };
  struct Case {
    const char* what;
    std::string install;
    TLinkGroups groups;  // the user's before the import
  };
  TLinkGroups manyGroups;
  // 20000 groups of the user, none with a key the archive brings.
  for (int i = 0; i < 20000; ++i) manyGroups.push_back({"Other " + std::to_string(i), {}});
  TLinkGroups manyLinks = {{"a", {}}};
  // The even-numbered links of the archive's group, in upper case, under key "a", which the
  // archive's "A" matches; the test requires no refusals and counts the links added.
  for (int i = 0; i < 10000; i += 2) manyLinks[0].Links.push_back({"", "HTTPS://E.COM/" + std::to_string(i), true});
  const std::vector<Case> cases = {
      {"many groups claiming 10000 links", groupsText(0), manyGroups},
      {"many links into a group holding many", linksText(), manyLinks},
  };
  for (const Case& c : cases) {
    ScratchFolder outbox, receiver;
    WriteZip(outbox.File("in.zip"), {{"FluidLinks.install", c.install}});
    TLinkGroups groups = c.groups;
    TLinksImport imported;
    // The import runs inside the budget check, labelled with the case name.
    testing::ExpectWithinReaderBudget(
        c.what, [&] { imported = ImportLinksArchive(outbox.File("in.zip"), receiver.Path(), groups, kNoPrograms); });
    std::size_t before = 0, after = 0;
    for (const TLinkGroup& group : c.groups) before += group.Links.size();
    for (const TLinkGroup& group : groups) after += group.Links.size();
    // The links the groups gained must equal the count the import reports.
    EXPECT_EQ(after - before, static_cast<std::size_t>(imported.LinksAdded)) << c.what;
    EXPECT_TRUE(imported.Refused.empty()) << c.what << ": " << imported.Refused.front();
  }
}

TEST(LinksArchive, MergedLinksKeepTheFirstGroupOfAKeyAndSkipTargetsItHolds) {
  ScratchFolder outbox, receiver;
  // Key order inside a group does not matter: the IsWWW lines follow the Link lines, and no
  // LinkName is given.
  WriteZip(outbox.File("in.zip"),
           {{"FluidLinks.install",
             "[water]\nNumLinks=3\nLink_0=HTTPS://E.COM/a\nLink_1=https://e.com/b\nLink_2=https://E.com/b\n"
             "IsWWW_0=1\nIsWWW_1=1\nIsWWW_2=1\n"
             "[New]\nNumLinks=1\nLink_0=https://e.com/n\nIsWWW_0=1\n"}});
  // The user's "Water" holds the address of Link_0 with scheme and host in lower case.
  TLinkGroups groups = {{"Water", {{"", "https://e.com/a", true}}}};
  const TLinksImport imported = ImportLinksArchive(outbox.File("in.zip"), receiver.Path(), groups, kNoPrograms);
  // "[water]" merges into "Water"; Link_0 and Link_2 match links held, differing only in scheme
  // and host case, so b and the new group's link are added: 2.
  EXPECT_EQ(imported.LinksAdded, 2);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].Links.size(), 2u);
  EXPECT_EQ(groups[0].Links[1].Link, "https://e.com/b");
  // A key the user lacks becomes a new group after the user's.
  EXPECT_EQ(groups[1].Key, "New");
}

// A group holds no more links than the link file reads back: an import
// into a full group refuses the rest and names each, and adds none.
TEST(LinksArchive, AnImportIntoAFullGroupSaysWhatItLeavesOut) {
  ScratchFolder outbox, receiver;
  WriteZip(outbox.File("in.zip"),
           {{"FluidLinks.install", "[WATER]\nNumLinks=2\nLinkName_0=Tables\nLink_0=https://e.com/tables\nIsWWW_0=1\n"
                                   "LinkName_1=Old\nLink_1=https://e.com/0\nIsWWW_1=1\n"}});
  TLinkGroups groups = {{"Water", {}}};
  for (int i = 0; i < MaxLinksPerGroup; ++i) groups[0].Links.push_back({"", "https://e.com/" + std::to_string(i), true});
  const TLinksImport imported = ImportLinksArchive(outbox.File("in.zip"), receiver.Path(), groups, kNoPrograms);
  EXPECT_EQ(imported.LinksAdded, 0);
  EXPECT_EQ(groups[0].Links.size(), static_cast<std::size_t>(MaxLinksPerGroup));
  // The link the group holds already is no refusal.
  EXPECT_EQ(imported.Refused, (std::vector<std::string>{"link \"Tables\" (https://e.com/tables): \"WATER\" holds the "
                                                        "10000 links a fluid or fluid type keeps"}));
}

}  // namespace
}  // namespace quelvor
