#include "app/engine/UFluidLinks.h"

#include <algorithm>
#include <filesystem>

#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

constexpr std::string_view kNumLinksKey = "NumLinks";
constexpr std::string_view kLinkNameKey = "LinkName_";
constexpr std::string_view kLinkKey = "Link_";
constexpr std::string_view kIsWWWKey = "IsWWW_";

std::string IndexedKey(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), FoldAscii);
  return lower;
}

std::string Extension(const std::string& path) { return PathFromUtf8(path).extension().string(); }

}  // namespace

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
  groups.push_back(TLinkGroup{std::string(key), {}});
  return groups.back();
}

TLinkGroupsIndex::TLinkGroupsIndex(TLinkGroups& groups) : groups_(groups) {
  for (std::size_t i = 0; i < groups_.size(); ++i) groupAt_.emplace(Lower(groups_[i].Key), i);  // first match wins
}

std::size_t TLinkGroupsIndex::GetOrAdd(std::string_view key) {
  const auto [at, added] = groupAt_.emplace(Lower(key), groups_.size());
  if (added) groups_.push_back(TLinkGroup{std::string(key), {}});
  return at->second;
}

bool TLinkGroupsIndex::AddLink(std::size_t group, TInfoLink link) {
  TLinkGroup& target = groups_.at(group);
  auto [targets, fresh] = targets_.try_emplace(group);
  if (fresh)
    for (const TInfoLink& held : target.Links) targets->second.insert(Lower(held.Link));
  if (!targets->second.insert(Lower(link.Link)).second) return false;
  target.Links.push_back(std::move(link));
  return true;
}

bool SameLinkTarget(std::string_view a, std::string_view b) { return SameText(a, b); }

bool LinkInGroup(const TInfoLink& link, const TLinkGroup& group) {
  return std::any_of(group.Links.begin(), group.Links.end(),
                     [&](const TInfoLink& other) { return SameLinkTarget(other.Link, link.Link); });
}

bool RemoveLinkFromGroups(TLinkGroups& groups, const TInfoLink* link) {
  for (TLinkGroup& group : groups)
    for (auto it = group.Links.begin(); it != group.Links.end(); ++it)
      if (&*it == link) {
        group.Links.erase(it);
        return true;
      }
  return false;
}

namespace {

// The link index a key names ("Link_12" -> 12), when it is one of the three
// link keys with a plain decimal index below count.
std::optional<int> LinkIndexOfKey(std::string_view key, int count) {
  for (const std::string_view prefix : {kLinkNameKey, kLinkKey, kIsWWWKey}) {
    if (key.size() <= prefix.size() || !SameText(key.substr(0, prefix.size()), prefix)) continue;
    const std::string_view digits = key.substr(prefix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    int index = 0;
    for (const char c : digits) index = index * 10 + (c - '0');
    // "Link_01" is not the key the writer makes, nor the one the index looks up.
    if (std::to_string(index) != digits || index >= count) return std::nullopt;
    return index;
  }
  return std::nullopt;
}

}  // namespace

TLinkGroups ParseFluidLinks(const IniStore& ini) {
  TLinkGroups groups;
  for (const std::string& section : ini.SectionNames()) {
    TLinkGroup group{section, {}};
    const int count = std::clamp(ini.ReadInteger(section, kNumLinksKey, 0), 0, MaxLinksPerGroup);
    // The indices come from the keys the section holds, so a large NumLinks
    // over few keys costs nothing.
    std::vector<int> indices;
    if (count > 0)
      for (const std::string& key : ini.KeyNames(section))
        if (const std::optional<int> index = LinkIndexOfKey(key, count)) indices.push_back(*index);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (const int i : indices)
      group.Links.push_back(TInfoLink{ini.ReadString(section, IndexedKey(kLinkNameKey, i), ""),
                                      ini.ReadString(section, IndexedKey(kLinkKey, i), ""),
                                      ini.ReadBool(section, IndexedKey(kIsWWWKey, i), false)});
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
      if (skippedKeys) skippedKeys->push_back(group.Key);
      continue;
    }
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
  WriteFileAtomically(path, FluidLinksText(groups, &skipped));
  return skipped;
}

std::string ExpandExePath(std::string_view link, const std::string& folder) {
  const std::string base = AddTrailingBackslash(folder);
  std::string result;
  std::size_t i = 0;
  while (i < link.size()) {
    const std::string_view rest = link.substr(i);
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
  if (path.empty() || !std::filesystem::is_regular_file(PathFromUtf8(path), ec)) return false;
  const std::string pattern = "*" + Lower(Extension(path));
  return std::find(patterns.begin(), patterns.end(), pattern) != patterns.end();
}

TInfoLink LinkFromDroppedFile(const std::string& path) {
  const std::filesystem::path file = PathFromUtf8(path);
  TInfoLink link;
  link.LinkName = Utf8FromPath(file.stem());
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
