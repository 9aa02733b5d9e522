#pragma once
// Sets a flag for the life of a scope and gives it back its value after, so a
// handler can tell the changes it makes itself from the user's.

namespace quelvor {

class TvlkFlagGuard {
 public:
  explicit TvlkFlagGuard(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~TvlkFlagGuard() { flag_ = before_; }
  TvlkFlagGuard(const TvlkFlagGuard&) = delete;
  TvlkFlagGuard& operator=(const TvlkFlagGuard&) = delete;

 private:
  bool& flag_;
  bool before_;
};

}  // namespace quelvor
