#include "app/engine/UFluidLinksFile.h"

#include <algorithm>
#include <filesystem>
#include <utility>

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

TLinkGroups MergeLinkGroups(const TLinkGroups& base, const TLinkGroups& ours, const TLinkGroups& theirs,
                            TLinksLeftOutList* leftOut) {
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
    // Another program's link to the same target is the same link: one of
    // the two would never be shown.
    for (const TInfoLink& link : group.Links) {
      if (Holds(before, link) || LinkInGroup(link, target)) continue;
      if (target.Links.size() < static_cast<std::size_t>(MaxLinksPerGroup)) {
        target.Links.push_back(link);
      } else if (leftOut != nullptr) {
        NoteLinkLeftOut(*leftOut, target.Key);
      }
    }
  }
  return merged;
}

std::pair<std::string, TLinkGroups> TFluidLinksFile::Read(TLinksLeftOutList& leftOut) const {
  std::error_code ec;
  if (!std::filesystem::exists(PathFromUtf8(path_), ec)) return {};
  std::string bytes = ReadFileBytes(path_);
  TLinkGroups groups = ParseFluidLinks(IniStore::Parse(DecodeText(bytes)), &leftOut);
  return {std::move(bytes), std::move(groups)};
}

std::optional<std::string> TFluidLinksFile::Load(TLinkGroups& groups) {
  groups.clear();
  leftOutNotice_.clear();
  TLinksLeftOutList leftOut;
  try {
    auto [bytes, read] = Read(leftOut);
    baseBytes_ = std::move(bytes);
    base_ = std::move(read);
  } catch (const EvlkFileError& error) {
    readable_ = false;
    return std::string(error.what());
  }
  readable_ = true;
  groups = base_;
  if (!leftOut.empty())
    leftOutNotice_ =
        TranslateTextWith(N_("\"%1\" holds more links than are kept; they stay in the file until the links are next "
                             "saved:"),
                          path_) +
        "\n" + LinksLeftOutText(leftOut);
  return std::nullopt;
}

std::string TFluidLinksFile::TakeLeftOutNotice() { return std::exchange(leftOutNotice_, {}); }

bool TFluidLinksFile::Changed(const TLinkGroups& groups) const {
  return FluidLinksText(groups) != FluidLinksText(base_);
}

bool TFluidLinksFile::Save(TLinkGroups& groups) {
  if (!Changed(groups)) return false;
  // Read, merge and rename under the lock: another program's save waits.
  const TFileLock lock(path_);
  std::pair<std::string, TLinkGroups> now;
  TLinksLeftOutList leftOut;
  try {
    now = Read(leftOut);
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
  // The file as it was read at the start: what it held past a limit was named then.
  if (!merged) leftOut.clear();
  if (merged) groups = MergeLinkGroups(base_, groups, now.second, &leftOut);
  const std::string text = FluidLinksText(groups);
  WriteFileAtomically(path_, text, true, TFileAccess::OwnerOnly);
  baseBytes_ = text;
  base_ = groups;
  leftOutNotice_ =
      leftOut.empty() ? std::string() : TranslateText(N_("These links were not saved:")) + "\n" + LinksLeftOutText(leftOut);
  return merged;
}

}  // namespace quelvor
