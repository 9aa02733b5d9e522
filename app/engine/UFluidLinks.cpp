#include "app/engine/UFluidLinks.h"

#include <algorithm>
#include <filesystem>

#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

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

namespace {

bool IsSchemeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

// Length of "scheme:" at the start of target, 0 when there is none.
std::size_t SchemeLength(std::string_view target) {
  if (target.empty() || !((target[0] >= 'a' && target[0] <= 'z') || (target[0] >= 'A' && target[0] <= 'Z'))) return 0;
  std::size_t i = 1;
  while (i < target.size() && IsSchemeCharacter(target[i])) ++i;
  return i < target.size() && target[i] == ':' ? i + 1 : 0;
}

// target with the host in [from, end of host) in small letters; a user name
// before '@' keeps its letters.
std::string FoldHost(std::string_view target, std::size_t from, std::string_view hostEnds) {
  std::string key(target);
  const std::size_t end = std::min(key.size(), key.find_first_of(hostEnds, from));
  const std::size_t at = key.rfind('@', end == 0 ? 0 : end - 1);
  const std::size_t host = at != std::string::npos && at >= from && at < end ? at + 1 : from;
  std::transform(key.begin() + static_cast<std::ptrdiff_t>(host), key.begin() + static_cast<std::ptrdiff_t>(end),
                 key.begin() + static_cast<std::ptrdiff_t>(host), FoldAscii);
  return key;
}

}  // namespace

std::string LinkTargetKey(std::string_view target, bool markedAsWeb) {
  const std::size_t scheme = SchemeLength(target);
  if (scheme > 0 && target.substr(scheme).starts_with("//")) {
    std::string key = FoldHost(target, scheme + 2, "/?#");
    std::transform(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(scheme), key.begin(), FoldAscii);
    return key;
  }
  if (scheme > 0 && SameText(target.substr(0, scheme), "mailto:")) {
    // The mail domain is the host; the name before '@' is the receiver's own.
    std::string key(target);
    const std::size_t end = std::min(key.size(), key.find('?', scheme));
    const std::size_t at = key.rfind('@', end == 0 ? 0 : end - 1);
    std::transform(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(scheme), key.begin(), FoldAscii);
    if (at != std::string::npos && at >= scheme && at < end)
      std::transform(key.begin() + static_cast<std::ptrdiff_t>(at), key.begin() + static_cast<std::ptrdiff_t>(end),
                     key.begin() + static_cast<std::ptrdiff_t>(at), FoldAscii);
    return key;
  }
  if (markedAsWeb && target.size() > 4 && SameText(target.substr(0, 4), "www.")) return FoldHost(target, 0, "/?#");
  return std::string(target);
}

bool SameLinkTarget(const TInfoLink& a, const TInfoLink& b) {
  return LinkTargetKey(a.Link, a.IsWWW) == LinkTargetKey(b.Link, b.IsWWW);
}

void NoteLinkLeftOut(TLinksLeftOutList& leftOut, std::string_view key) {
  const auto group =
      std::find_if(leftOut.begin(), leftOut.end(), [&](const TLinksLeftOut& noted) { return SameText(noted.GroupKey, key); });
  if (group != leftOut.end()) {
    ++group->Count;
  } else {
    leftOut.push_back({std::string(key), 1});
  }
}

std::string LinksLeftOutText(const TLinksLeftOutList& leftOut) {
  if (leftOut.empty()) return {};
  std::string text;
  for (const TLinksLeftOut& group : leftOut)
    text += TranslateTextWith(N_("Links left out of \"%1\": %2"), group.GroupKey, std::to_string(group.Count)) + "\n";
  return text +
         TranslateTextWith(N_("A fluid or fluid type keeps at most %1 links."), std::to_string(MaxLinksPerGroup));
}

TLinkGroupsIndex::TLinkGroupsIndex(TLinkGroups& groups) : groups_(groups) {
  for (std::size_t i = 0; i < groups_.size(); ++i) groupAt_.emplace(Lower(groups_[i].Key), i);  // first match wins
}

std::size_t TLinkGroupsIndex::GetOrAdd(std::string_view key) {
  const auto [at, added] = groupAt_.emplace(Lower(key), groups_.size());
  if (added) groups_.push_back(TLinkGroup{std::string(key), {}});
  return at->second;
}

TLinkAddResult TLinkGroupsIndex::AddLink(std::size_t group, TInfoLink link) {
  TLinkGroup& target = groups_.at(group);
  auto [targets, fresh] = targets_.try_emplace(group);
  if (fresh)
    for (const TInfoLink& held : target.Links) targets->second.insert(LinkTargetKey(held.Link, held.IsWWW));
  std::string key = LinkTargetKey(link.Link, link.IsWWW);
  if (targets->second.count(key) != 0) return TLinkAddResult::SameTarget;
  if (target.Links.size() >= static_cast<std::size_t>(MaxLinksPerGroup)) return TLinkAddResult::GroupFull;
  targets->second.insert(std::move(key));
  target.Links.push_back(std::move(link));
  return TLinkAddResult::Added;
}

TLinkAddResult TLinkGroupsIndex::AddLink(std::string_view key, TInfoLink link) {
  const auto at = groupAt_.find(Lower(key));
  if (at != groupAt_.end()) return AddLink(at->second, std::move(link));
  return AddLink(GetOrAdd(key), std::move(link));
}

bool LinkInGroup(const TInfoLink& link, const TLinkGroup& group) {
  return std::any_of(group.Links.begin(), group.Links.end(),
                     [&](const TInfoLink& other) { return SameLinkTarget(other, link); });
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

// A group key that cannot stand as a section name as it is ("Glycol [Acme]
// 30", a line break, a blank at an end, bytes that are no UTF-8) is written
// percent-encoded, and this key in its section says so. Sections without it
// hold their key as it is, as every older file does.
constexpr std::string_view kEncodedNameKey = "NameEncoded";

bool HasPercentEscape(std::string_view text) { return PercentDecoded(text) != text; }

// Plain section names never hold "%XX" and encoded ones always do, so the
// two kinds never meet in one section.
bool NeedsEncodedName(std::string_view key) {
  const bool control =
      std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return control || !IniStore::IsWritableSectionName(key) || HasPercentEscape(key);
}

std::string EncodedSectionName(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool utf8 = IsValidUtf8(key);
  std::string name;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    const bool blankAtEnd = (c == ' ' || c == '\t') && (i == 0 || i + 1 == key.size());
    if (c == '%' || c == ']' || c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8) || blankAtEnd) {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 0xF];
    } else {
      name += static_cast<char>(c);
    }
  }
  return name;
}

// The group of the one section of ini.
TLinkGroup ParseLinkGroup(const IniStore& ini, const std::string& section) {
  const bool encoded = ini.ReadBool(section, kEncodedNameKey, false);
  TLinkGroup group{encoded ? PercentDecoded(section) : section, {}};
  // The indices come from the keys the section holds, so a large NumLinks
  // over few keys costs nothing. Links past the limit are read so that the
  // reader can say how many it leaves out.
  const int count = std::max(ini.ReadInteger(section, kNumLinksKey, 0), 0);
  std::vector<int> indices;
  if (count > 0)
    for (const std::string& key : ini.KeyNames(section))
      if (const std::optional<int> index = LinkIndexOfKey(key, count)) indices.push_back(*index);
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (const int i : indices)
    group.Links.push_back({ini.ReadString(section, IndexedKey(kLinkNameKey, i), ""),
                           ini.ReadString(section, IndexedKey(kLinkKey, i), ""),
                           ini.ReadBool(section, IndexedKey(kIsWWWKey, i), false)});
  return group;
}

}  // namespace

TLinkGroups ParseFluidLinks(const IniStore& ini, TLinksLeftOutList* leftOut) {
  TLinkGroups groups;
  TLinkGroupsIndex index(groups);
  // A section named again (in other letter case, say) is more links of the
  // same group: read apart, they are kept rather than lost at the next save.
  for (const IniStore& one : ini.SectionsApart()) {
    const TLinkGroup read = ParseLinkGroup(one, one.SectionNames().front());
    const std::size_t group = index.GetOrAdd(read.Key);
    // A second link to a target is the same link: it would never be shown,
    // so it is not kept either.
    for (const TInfoLink& link : read.Links)
      if (index.AddLink(group, link) == TLinkAddResult::GroupFull && leftOut != nullptr)
        NoteLinkLeftOut(*leftOut, groups[group].Key);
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

TLinkGroups StoredLinkGroups(const TLinkGroups& groups) {
  TLinkGroups stored;
  TLinkGroupsIndex index(stored);
  for (const TLinkGroup& group : groups)
    for (const TInfoLink& link : group.Links) index.AddLink(group.Key, link);
  return stored;
}

std::string FluidLinksText(const TLinkGroups& groups) {
  IniStore ini;
  for (const TLinkGroup& group : StoredLinkGroups(groups)) {
    const bool encoded = NeedsEncodedName(group.Key);
    const std::string section = encoded ? EncodedSectionName(group.Key) : group.Key;
    ini.SetValue(section, kNumLinksKey, std::to_string(group.Links.size()));
    if (encoded) ini.SetValue(section, kEncodedNameKey, "1");
    for (std::size_t i = 0; i < group.Links.size(); ++i) {
      const TInfoLink& link = group.Links[i];
      const int index = static_cast<int>(i);
      ini.SetValue(section, IndexedKey(kLinkNameKey, index), link.LinkName);
      ini.SetValue(section, IndexedKey(kLinkKey, index), link.Link);
      ini.SetValue(section, IndexedKey(kIsWWWKey, index), link.IsWWW ? "1" : "0");
    }
  }
  return ini.Serialize();
}

void SaveFluidLinks(const std::string& path, const TLinkGroups& groups) {
  WriteFileAtomically(path, FluidLinksText(groups));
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
