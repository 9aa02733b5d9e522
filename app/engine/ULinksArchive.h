#pragma once
// The links archive: a zip file holding "FluidLinks.install" (the link file of
// the exported groups) and copies of the linked local documents, all under
// their bare names. Export builds it; import takes it apart into the per-user
// "Files" folder and merges its links into the user's groups.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/UFluidLinks.h"
#include "core/vlkFilePlace.h"

namespace quelvor {

class TProgramTypes;

// Limits of an import; a larger document is not exported either, so that an
// archive made here imports whole.
inline constexpr std::uint64_t MaxLinkedFileSize = 64ull << 20;
inline constexpr std::uint64_t MaxArchiveImportSize = 512ull << 20;
inline constexpr std::uint64_t MaxLinksInstallSize = 1ull << 20;
inline constexpr std::int64_t MaxArchiveEntries = 2000;

// Folder under the per-user folder that imported documents go to.
inline constexpr std::string_view LinkedFilesFolderName = "Files";

// The private folder the archive is built in: "Export" in the per-user
// folder (mode 0700), never a shared temporary folder. An archive handed to
// the mail composer stays there until the next export replaces it, since the
// mail client reads it only when the user sends the mail. Throws
// EvlkFileError when the folder cannot be made or is not a folder.
std::string LinksExportFolder(const std::string& userFolder);

// Copies the archive to target, replacing a file there in one step (a failed
// copy leaves no partial file) through a temporary file no one can plant a
// link at (CopyFileAtomically), in the folder place holds for target (the
// place the name got when the user chose it); throws EvlkFileError, and
// EvlkWrittenElsewhere when target no longer leads there.
void CopyLinksArchive(const std::string& archivePath, const std::string& target, TDocumentPlace& place);

struct TLinksArchive {
  std::string Path;                  // the archive written
  std::vector<std::string> LeftOut;  // linked documents that could not be included, with the reason
};

// Builds "FluidLinks.zip" in folder (renamed to "FluidLinks.zop" with asZop,
// replacing an archive of that name). Web links to web addresses are exported
// unchanged; every other link is a file link: with includeFiles, a link to a
// local document whose extension is one of the patterns of patternText
// (SplitSharePatterns) is exported with the target "$ExePath$\Files\<name>"
// and the document, read once as TExistingFile reads, goes into the archive;
// what is at such a name but cannot be read (a pipe, a device, a folder,
// another user's link) is left out and named in LeftOut. Other file links
// are not exported, so no local path is, and a group left without links is
// not either.
// Throws EvlkFileError when the archive cannot be written (nothing is left).
TLinksArchive BuildLinksArchive(const TLinkGroups& groups, bool includeFiles, std::string_view patternText, bool asZop,
                                const std::string& folder);

struct TLinksImport {
  std::vector<std::string> Files;    // documents new in "Files", by their final names (not those held already)
  std::vector<std::string> Renamed;  // "a.pdf -> a (2).pdf": a different file had the name already
  int LinksAdded = 0;
  std::vector<std::string> Refused;  // entries and links not imported, each with the reason
  bool HasLinkList = false;          // the archive brought a readable "FluidLinks.install"
};

// What an import tells the user: the counts of documents and links added and
// of what was refused, and a note when the archive had no link list or
// brought nothing. In the user's language; lines joined by '\n'.
std::string LinksImportSummary(const TLinksImport& imported);
// The lines behind the summary: every refusal with its reason, then every
// document that was given a new name.
std::vector<std::string> LinksImportDetails(const TLinksImport& imported);

// Imports the archive at archivePath (a .zip or .zop) for the user whose
// per-user folder is userFolder. Every entry is reduced to its bare name in
// userFolder/Files; names with a folder part that leaves the archive (absolute
// or with "..") are refused, as are links, devices, programs (by extension,
// by their first bytes or by what types makes of name and content), names
// ending in a blank or a dot, entries beyond the size limits and a second
// entry of the same name. An existing file of the name is reused when it
// holds the same bytes (and is not counted as added) and never overwritten
// otherwise: the document gets a new name and its links follow. Links of
// "FluidLinks.install" are merged into groups (a group of a new key is added
// at the end, with its first new link; a link whose target the group holds
// already (SameLinkTarget) is skipped, and one past the group's limit is
// refused): web links to web addresses, and
// links "$ExePath$\Files\<name>" ('\' or '/') to a document this archive
// brought, which point to the document in userFolder/Files. Other links are
// refused. Throws EvlkFileError when the archive cannot be read or the
// "Files" folder cannot be made.
TLinksImport ImportLinksArchive(const std::string& archivePath, const std::string& userFolder, TLinkGroups& groups,
                                const TProgramTypes& types);

}  // namespace quelvor
