#pragma once
// The per-user link file as several running programs share it: read once,
// written whenever the links change, and merged with what another program
// wrote in between, so that no program's links are lost. A file that could
// not be read is never written over.

#include <optional>
#include <string>

#include "app/engine/UFluidLinks.h"

namespace quelvor {

// The links of merged that base and ours disagree on, applied to theirs:
// links ours added to a group are appended (once, while the group holds
// fewer than MaxLinksPerGroup; those it cannot take are counted in leftOut),
// links ours removed are removed; everything else is as theirs has it.
TLinkGroups MergeLinkGroups(const TLinkGroups& base, const TLinkGroups& ours, const TLinkGroups& theirs,
                            TLinksLeftOutList* leftOut = nullptr);

class TFluidLinksFile {
 public:
  explicit TFluidLinksFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // Reads the file into groups (a missing file reads as no links). When it
  // cannot be read, groups are left empty and the message naming the file
  // and the reason is returned; saving is refused until a read succeeds.
  // Links the file holds past a group's limit are left out, and
  // TakeLeftOutNotice says so while the file still holds them.
  std::optional<std::string> Load(TLinkGroups& groups);

  // Groups hold links the file did not hold when last read or written (or
  // lack some it held); groups without links are never written, so adding
  // one is no change. While the file could not be read, any link is one.
  bool Changed(const TLinkGroups& groups) const;

  // Writes groups when they changed, readable by the user alone. The file is
  // read, merged and replaced under a lock beside it (TFileLock), so that
  // programs saving at once lose none of each other's links. When another
  // program changed the file since, its links and these changes are merged
  // into groups first (true is returned then: views of groups are stale).
  // Throws EvlkFileError (the file is kept whole) when it cannot be locked,
  // read or written.
  bool Save(TLinkGroups& groups);

  // What the last Load or Save left out for a group's limit, in the user's
  // language, and forgets it; empty when nothing was.
  std::string TakeLeftOutNotice();

 private:
  // The file's bytes and groups; throws EvlkFileError.
  std::pair<std::string, TLinkGroups> Read(TLinksLeftOutList& leftOut) const;

  std::string path_;
  TLinkGroups base_;
  std::string baseBytes_;
  bool readable_ = false;
  std::string leftOutNotice_;
};

}  // namespace quelvor
