/*
 * Reads and writes groups of named links kept in an INI store, one section per group, and turns
 * dropped files and stored link text into link targets. Parsing walks each section, reads a count
 * clamped to MaxLinksPerGroup, then the indexed name, target and web-flag keys; writing does the
 * reverse and reports the groups it could not write. Group lookup and link comparison ignore
 * letter case through SameText. Helpers expand a program-folder macro inside link text and test a
 * file's extension against a list of share patterns.
 */
#include "app/UFluidLinks.h"

#include <algorithm>
#include <filesystem>

#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

// Each section holds one count key, then three keys per link suffixed with the link's zero-based
// index, e.g. link 2 uses "LinkName_2", "Link_2" and "IsWWW_2".
constexpr std::string_view kNumLinksKey = "NumLinks";
constexpr std::string_view kLinkNameKey = "LinkName_";
constexpr std::string_view kLinkKey = "Link_";
constexpr std::string_view kIsWWWKey = "IsWWW_";

std::string IndexedKey(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

// Only A to Z are folded, so bytes of multibyte UTF-8 characters pass through unchanged whatever
// the locale.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), FoldAscii);
  return lower;
}

// The extension keeps its dot, e.g. "notes.PDF" gives ".PDF"; a name without one gives an empty
// string.
std::string Extension(const std::string& path) { return PathFromUtf8(path).extension().string(); }

}  // namespace

// Returns the first group whose key matches ignoring case, or nullptr; the pointer stays valid
// only until the vector reallocates, as it may when GetOrAddLinkGroup appends.
TLinkGroup* FindLinkGroup(TLinkGroups& groups, std::string_view key) {
  const auto found =
      std::find_if(groups.begin(), groups.end(), [&](const TLinkGroup& g) { return SameText(g.Key, key); });
  return found == groups.end() ? nullptr : &*found;
}

const TLinkGroup* FindLinkGroup(const TLinkGroups& groups, std::string_view key) {
  return FindLinkGroup(const_cast<TLinkGroups&>(groups), key);
}

TLinkGroup& GetOrAddLinkGroup(TLinkGroups& groups, std::string_view key) {
  if (TLinkGroup* group = FindLinkGroup(groups, key)) return *group;
  // A new group starts empty and goes at the end, so existing groups keep their order.
  groups.push_back(TLinkGroup{std::string(key), {}});
  return groups.back();
}

bool SameLinkTarget(std::string_view a, std::string_view b) { return SameText(a, b); }

bool LinkInGroup(const TInfoLink& link, const TLinkGroup& group) {
  return std::any_of(group.Links.begin(), group.Links.end(),
                     [&](const TInfoLink& other) { return SameLinkTarget(other.Link, link.Link); });
}

// Matches by address, not by content, so link must point into one of these groups' vectors; a copy
// of a link is never found and gives false. Only the first match is erased, and the loop stops
// because the changed vector's iterators are no longer usable.
bool RemoveLinkFromGroups(TLinkGroups& groups, const TInfoLink* link) {
  for (TLinkGroup& group : groups)
    for (auto it = group.Links.begin(); it != group.Links.end(); ++it)
      if (&*it == link) {
        group.Links.erase(it);
        return true;
      }
  return false;
}

TLinkGroups ParseFluidLinks(const IniStore& ini) {
  TLinkGroups groups;
  for (const std::string& section : ini.SectionNames()) {
    TLinkGroup group{section, {}};
    // A missing or negative count reads as 0 and a count above MaxLinksPerGroup is cut to it, so a
    // damaged file cannot drive a long loop.
    const int count = std::clamp(ini.ReadInteger(section, kNumLinksKey, 0), 0, MaxLinksPerGroup);
    for (int i = 0; i < count; ++i) {
      const std::string nameKey = IndexedKey(kLinkNameKey, i);
      const std::string linkKey = IndexedKey(kLinkKey, i);
      const std::string wwwKey = IndexedKey(kIsWWWKey, i);
      // An index with none of its three keys is skipped, so gaps vanish: NumLinks=3 with only
      // indices 0 and 2 present yields two links, written back as 0 and 1. Any one key present is
      // enough; the others default to empty or false.
      if (!ini.ValueExists(section, nameKey) && !ini.ValueExists(section, linkKey) && !ini.ValueExists(section, wwwKey))
        continue;
      group.Links.push_back(TInfoLink{ini.ReadString(section, nameKey, ""), ini.ReadString(section, linkKey, ""),
                                      ini.ReadBool(section, wwwKey, false)});
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

TLinkGroups LoadFluidLinks(const std::string& path) {
  try {
    return ParseFluidLinks(IniStore::Load(path));
  } catch (const EvlkFileError&) {
    return {};
  }
}

std::string FluidLinksText(const TLinkGroups& groups, std::vector<std::string>* skippedKeys) {
  IniStore ini;
  for (const TLinkGroup& group : groups) {
    // Two groups whose keys differ only in case would merge into one section.
    if (!IniStore::IsWritableSectionName(group.Key) || ini.SectionExists(group.Key)) {
      // Skipped keys are reported in order only when the caller passes a list; of two case
      // variants the first is written and the later one dropped.
      if (skippedKeys) skippedKeys->push_back(group.Key);
      continue;
    }
    // The count is the real number of links, so the written indices run from 0 to count-1 without
    // gaps.
    ini.SetValue(group.Key, kNumLinksKey, std::to_string(group.Links.size()));
    for (std::size_t i = 0; i < group.Links.size(); ++i) {
      const TInfoLink& link = group.Links[i];
      const int index = static_cast<int>(i);
      ini.SetValue(group.Key, IndexedKey(kLinkNameKey, index), link.LinkName);
      ini.SetValue(group.Key, IndexedKey(kLinkKey, index), link.Link);
      ini.SetValue(group.Key, IndexedKey(kIsWWWKey, index), link.IsWWW ? "1" : "0");
    }
  }
  return ini.Serialize();
}

std::vector<std::string> SaveFluidLinks(const std::string& path, const TLinkGroups& groups) {
  std::vector<std::string> skipped;
  // The whole text is built before anything is written; skipped keys are returned while the file
  // is saved without them.
  WriteFileAtomically(path, FluidLinksText(groups, &skipped));
  return skipped;
}

// Replaces each occurrence of ExePathMacro, in any letter case, that is directly followed by a
// slash or backslash with AddTrailingBackslash(folder), consuming that separator. A macro with no
// separator after it, or at the very end, is copied unchanged.
std::string ExpandExePath(std::string_view link, const std::string& folder) {
  const std::string base = AddTrailingBackslash(folder);
  std::string result;
  std::size_t i = 0;
  while (i < link.size()) {
    const std::string_view rest = link.substr(i);
    // Requiring rest to be longer than the macro guarantees the separator index exists.
    if (rest.size() > ExePathMacro.size() && SameText(rest.substr(0, ExePathMacro.size()), ExePathMacro) &&
        (rest[ExePathMacro.size()] == '\\' || rest[ExePathMacro.size()] == '/')) {
      result += base;
      i += ExePathMacro.size() + 1;
    } else {
      result += link[i++];
    }
  }
  return result;
}

// Splits on commas and spaces, folds ASCII case and drops empty pieces, e.g. "*.PDF, *.txt" gives
// "*.pdf" and "*.txt".
std::vector<std::string> SplitSharePatterns(std::string_view text) {
  std::vector<std::string> patterns;
  std::string current;
  for (char c : text) {
    if (c == ',' || c == ' ') {
      if (!current.empty()) patterns.push_back(std::move(current));
      current.clear();
    } else {
      current += FoldAscii(c);
    }
  }
  if (!current.empty()) patterns.push_back(std::move(current));
  return patterns;
}

bool IsShareableFile(const std::string& path, const std::vector<std::string>& patterns) {
  std::error_code ec;
  // A missing path, a directory or a filesystem error all count as not shareable; the error_code
  // overload keeps the check from throwing.
  if (path.empty() || !std::filesystem::is_regular_file(PathFromUtf8(path), ec)) return false;
  // Only patterns of the exact form "*.ext" can match; a file without an extension yields "*".
  const std::string pattern = "*" + Lower(Extension(path));
  return std::find(patterns.begin(), patterns.end(), pattern) != patterns.end();
}

TInfoLink LinkFromDroppedFile(const std::string& path) {
  const std::filesystem::path file = PathFromUtf8(path);
  TInfoLink link;
  // The link's name is the file name without its last extension.
  link.LinkName = Utf8FromPath(file.stem());
  // A .url shortcut is read as INI and its InternetShortcut URL becomes the target; if the file
  // cannot be read the target stays empty but the link is still marked as web.
  if (SameText(Extension(path), ".url")) {
    try {
      link.Link = IniStore::Load(path).ReadString("InternetShortcut", "URL", "");
    } catch (const EvlkFileError&) {
    }
    link.IsWWW = true;
  } else {
    link.Link = path;
  }
  return link;
}

}  // namespace quelvor
