#pragma once
// Saving what the user changed (settings, links) when a save may fail: the
// changes not saved are named with the reason, in one message, and the user
// may try again as often as wanted or give up. Each try is one save of each
// change; their waits for other programs' locks share one longest wait and
// pass through the notifier, which keeps the window alive and may cancel.

#include <functional>
#include <string>
#include <vector>

#include "app/engine/UFileLock.h"

namespace quelvor {

// Shows the message about changes not saved (the window: a box with Retry and
// Cancel; tests: a recording fake), and passes the time while a save waits
// for another program's lock (TLockWaiter).
class TSaveNotifier : public TLockWaiter {
 public:
  virtual ~TSaveNotifier() = default;
  // True when the user asks to try again.
  virtual bool OfferRetry(const std::string& message) = 0;
};

// One change the user made: the sentence that names it when it was not saved
// ("The units were not saved."), and its save, which throws a std::exception
// naming the file and the cause when it fails.
struct TSettingsChange {
  std::string NotSaved;
  std::function<void()> Save;
};

// While the program runs, a change given up stays in the window; at exit it
// is gone with the program. The message says which.
enum class TSaveMoment { WhileRunning, AtExit };

class TSettingsSaver {
 public:
  explicit TSettingsSaver(TSaveNotifier& notifier) : notifier_(notifier) {}

  // Saves each change once; the ones that failed are named in one message
  // and saved again, as long as the user chooses to try again. A wait the
  // user cancelled while the program runs needs no message: the user gave
  // the changes up for now (the caller keeps them for later); at exit they
  // are named. Returns the sentences of the changes left unsaved (none when
  // everything was saved).
  std::vector<std::string> Save(std::vector<TSettingsChange> changes, TSaveMoment moment);

 private:
  TSaveNotifier& notifier_;
};

}  // namespace quelvor
