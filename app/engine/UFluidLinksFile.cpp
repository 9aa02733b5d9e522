#include "app/engine/UFluidLinksFile.h"

#include <algorithm>
#include <filesystem>

#include "app/engine/UFileLock.h"
#include "core/vlkFileUtil.h"
#include "core/vlkIniStore.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

bool Holds(const TLinkGroup* group, const TInfoLink& link) {
  return group != nullptr && std::find(group->Links.begin(), group->Links.end(), link) != group->Links.end();
}

}  // namespace

TLinkGroups MergeLinkGroups(const TLinkGroups& base, const TLinkGroups& ours, const TLinkGroups& theirs) {
  TLinkGroups merged = theirs;
  for (const TLinkGroup& group : base) {
    const TLinkGroup* kept = FindLinkGroup(ours, group.Key);
    TLinkGroup* target = FindLinkGroup(merged, group.Key);
    if (target == nullptr) continue;
    for (const TInfoLink& link : group.Links)
      if (!Holds(kept, link)) std::erase(target->Links, link);
  }
  for (const TLinkGroup& group : ours) {
    const TLinkGroup* before = FindLinkGroup(base, group.Key);
    TLinkGroup& target = GetOrAddLinkGroup(merged, group.Key);
    // Another program's link to the same target (letter case aside) is the
    // same link: one of the two would never be shown.
    for (const TInfoLink& link : group.Links)
      if (!Holds(before, link) && !LinkInGroup(link, target)) target.Links.push_back(link);
  }
  return merged;
}

std::pair<std::string, TLinkGroups> TFluidLinksFile::Read() const {
  std::error_code ec;
  if (!std::filesystem::exists(PathFromUtf8(path_), ec)) return {};
  std::string bytes = ReadFileBytes(path_);
  TLinkGroups groups = ParseFluidLinks(IniStore::Parse(DecodeText(bytes)));
  return {std::move(bytes), std::move(groups)};
}

std::optional<std::string> TFluidLinksFile::Load(TLinkGroups& groups) {
  groups.clear();
  try {
    auto [bytes, read] = Read();
    baseBytes_ = std::move(bytes);
    base_ = std::move(read);
  } catch (const EvlkFileError& error) {
    readable_ = false;
    return std::string(error.what());
  }
  readable_ = true;
  groups = base_;
  return std::nullopt;
}

bool TFluidLinksFile::Changed(const TLinkGroups& groups) const {
  return FluidLinksText(groups) != FluidLinksText(base_);
}

bool TFluidLinksFile::Save(TLinkGroups& groups) {
  if (!Changed(groups)) return false;
  // Read, merge and rename under the lock: another program's save waits.
  const TFileLock lock(path_);
  std::pair<std::string, TLinkGroups> now;
  try {
    now = Read();
  } catch (const EvlkFileError& error) {
    throw EvlkFileError(std::string(error.what()) + "\n" +
                        TranslateTextWith(N_("\"%1\" is not written over, so that it keeps the links it holds."),
                                          path_));
  }
  if (!readable_) {
    // Nothing was read when the program started: whatever the file holds
    // now is the other side of the merge.
    base_.clear();
    readable_ = true;
  }
  // A file gone since is written anew rather than taken as "no links".
  const bool merged = !now.first.empty() && now.first != baseBytes_;
  if (merged) groups = MergeLinkGroups(base_, groups, now.second);
  const std::string text = FluidLinksText(groups);
  WriteFileAtomically(path_, text, true, TFileAccess::OwnerOnly);
  baseBytes_ = text;
  base_ = groups;
  return merged;
}

}  // namespace quelvor
