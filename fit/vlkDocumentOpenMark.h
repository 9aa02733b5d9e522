#pragma once
// The mark a window holds on the document it has open, so that a second
// window opening the same file can say so: an advisory lock on a hidden
// file beside the document (".NAME.open"). The system drops the lock with
// the process that holds it, so a program that was killed blocks nothing:
// the file it leaves is taken by the next one.

#include <string>

#include "core/vlkFilePlace.h"

namespace quelvor {

enum class TOpenMarkState {
  Taken,          // this object holds the mark now
  HeldElsewhere,  // another window or program holds it
  Unavailable     // no mark can be made there (a read-only folder, a link in the way)
};

class TDocumentOpenMark {
 public:
  TDocumentOpenMark() = default;
  ~TDocumentOpenMark() { Release(); }
  TDocumentOpenMark(TDocumentOpenMark&& other) noexcept;
  TDocumentOpenMark& operator=(TDocumentOpenMark&& other) noexcept;
  TDocumentOpenMark(const TDocumentOpenMark&) = delete;
  TDocumentOpenMark& operator=(const TDocumentOpenMark&) = delete;

  // Takes the mark of the document at documentPath, giving up the one held
  // before; never waits. The document is held elsewhere also when another
  // name of it (a hard link in the same folder) carries a held mark.
  TOpenMarkState Take(const std::string& documentPath);
  // After Take found the mark held elsewhere: the user it belongs to when
  // that is another user than this one, else empty.
  const std::string& OtherUser() const { return otherUser_; }
  // Gives the mark up and removes its file.
  void Release();
  // True while this object holds the mark of the document at path (or at
  // another name of the same file).
  bool Holds(const std::string& documentPath) const;

  // The hidden file beside the document that carries its mark.
  static std::string MarkPath(const std::string& documentPath);

 private:
  int fd_ = -1;
  THeldFolder folder_;  // where the mark was made
  std::string documentPath_;
  std::string markPath_;
  std::string markName_;
  std::string otherUser_;
};

}  // namespace quelvor
