#pragma once
// Links to further information on a fluid, grouped by fluid or fluid type, and
// the link file that holds them ("FluidLinks.flk", and "FluidLinks.install"
// inside a links archive).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quelvor {

class IniStore;

// One link: a document path or a web address. The window keeps its icon and
// list item beside it.
struct TInfoLink {
  std::string LinkName;
  std::string Link;
  bool IsWWW = false;

  friend bool operator==(const TInfoLink&, const TInfoLink&) = default;
};

// The links of one fluid (trade name) or fluid type (registered name); keys
// are compared with letter case ignored.
struct TLinkGroup {
  std::string Key;
  std::vector<TInfoLink> Links;

  friend bool operator==(const TLinkGroup&, const TLinkGroup&) = default;
};

// Groups in the order they were added.
using TLinkGroups = std::vector<TLinkGroup>;

TLinkGroup* FindLinkGroup(TLinkGroups& groups, std::string_view key);
const TLinkGroup* FindLinkGroup(const TLinkGroups& groups, std::string_view key);
// The group of that key, added empty at the end when missing.
TLinkGroup& GetOrAddLinkGroup(TLinkGroups& groups, std::string_view key);

// More links than a group holds. Reading, writing, merging, importing and
// adding by hand keep to it, so that a file written holds no link that its
// next reading would leave out.
inline constexpr int MaxLinksPerGroup = 10000;

// What adding a link to a group did.
enum class TLinkAddResult { Added, SameTarget, GroupFull };

// Links a group could not take, since it held MaxLinksPerGroup: the group's
// key and how many.
struct TLinksLeftOut {
  std::string GroupKey;
  int Count = 0;

  friend bool operator==(const TLinksLeftOut&, const TLinksLeftOut&) = default;
};
using TLinksLeftOutList = std::vector<TLinksLeftOut>;

// Counts one more link left out of the group of key (one entry per group, in
// the order met).
void NoteLinkLeftOut(TLinksLeftOutList& leftOut, std::string_view key);
// A line per group (Links left out of "Water": 2000) and the limit, in the
// user's language; empty when nothing was left out.
std::string LinksLeftOutText(const TLinksLeftOutList& leftOut);

// Hashed look-ups of groups by key and of each group's link targets, so that
// merging many groups and links takes time in proportion to their number.
// While in use, the groups change only through it.
class TLinkGroupsIndex {
 public:
  explicit TLinkGroupsIndex(TLinkGroups& groups);
  // Index of the group of key, added empty at the end when missing.
  std::size_t GetOrAdd(std::string_view key);
  // Appends link to the group unless the group holds its target already
  // (SameLinkTarget) or is full.
  TLinkAddResult AddLink(std::size_t group, TInfoLink link);
  // The same for the group of key, which is added (at the end) only when
  // the link is.
  TLinkAddResult AddLink(std::string_view key, TInfoLink link);

 private:
  TLinkGroups& groups_;
  std::unordered_map<std::string, std::size_t> groupAt_;
  // Targets of the groups links were added to, built on first use.
  std::unordered_map<std::size_t, std::unordered_set<std::string>> targets_;
};

// What a target is compared by: a web address ("https://", "ftp://",
// "mailto:" and the like, or a "www." name marked as a web link) with its
// scheme and host in small letters, as the web reads them; anything else as
// it is, since paths that differ in letter case are two files.
std::string LinkTargetKey(std::string_view target, bool markedAsWeb);
// Two links lead to the same place (their LinkTargetKey is the same).
bool SameLinkTarget(const TInfoLink& a, const TInfoLink& b);
bool LinkInGroup(const TInfoLink& link, const TLinkGroup& group);
// Removes the link object (by address) from the first group holding it.
bool RemoveLinkFromGroups(TLinkGroups& groups, const TInfoLink* link);

// The groups of a link file's text, sections in file order. A link none of
// whose keys is present is no link and is left out, and so is a second link
// of a group to the same target (SameLinkTarget). Links past
// MaxLinksPerGroup (in one section, or in sections of one group) are left
// out and counted in leftOut.
TLinkGroups ParseFluidLinks(const IniStore& ini, TLinksLeftOutList* leftOut = nullptr);
// A missing or unreadable file reads as no groups.
TLinkGroups LoadFluidLinks(const std::string& path);

// The groups as a link file holds them: groups whose keys differ only in
// letter case are one, a target is there once per group, a group holds at
// most MaxLinksPerGroup links, and a group without links is left out.
TLinkGroups StoredLinkGroups(const TLinkGroups& groups);
// The link file's text for the stored groups. Every key reads back exactly:
// one that cannot stand as a section name as it is is written encoded.
std::string FluidLinksText(const TLinkGroups& groups);
// Replaces the file in one step (the old file is kept on failure: throws
// EvlkFileError).
void SaveFluidLinks(const std::string& path, const TLinkGroups& groups);

// Placeholder for the program folder in exported link targets.
inline constexpr std::string_view ExePathMacro = "$ExePath$";

// Replaces every "$ExePath$\" (or "$ExePath$/"), letter case ignored, by
// folder with its trailing delimiter.
std::string ExpandExePath(std::string_view link, const std::string& folder);

// Lower-cased patterns of a text split at commas and blanks ("*.pdf *.doc").
std::vector<std::string> SplitSharePatterns(std::string_view text);
// The file exists and "*" + its extension is one of the patterns (letter case
// ignored).
bool IsShareableFile(const std::string& path, const std::vector<std::string>& patterns);

// The link a file dropped on the list makes: named after the file without
// folder and extension; a ".url" shortcut becomes a web link to its
// [InternetShortcut] URL, any other file a link to its full path.
TInfoLink LinkFromDroppedFile(const std::string& path);

}  // namespace quelvor
