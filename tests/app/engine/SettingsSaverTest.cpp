#include "app/engine/USettingsSaver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/engine/UFileLock.h"
#include "tests/app/engine/StoppedSave.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::StoppedSave;

// OfferRetry returns true while retries is still above zero before the decrement. With retries 1,
// the first call returns true and every later call returns false. Every message is kept in order.
struct RecordingNotifier : TSaveNotifier {
  bool OfferRetry(const std::string& message) override {
    messages.push_back(message);
    return retries-- > 0;
  }
  std::vector<std::string> messages;
  int retries = 0;
};

// A save that fails a number of times, naming its file, then succeeds.
struct FlakySave {
  std::string file;
  int failures = 0;
  int saves = 0;
  void operator()() {
    // Fails the first `failures` calls: with failures 2, calls one and two throw and call three
    // counts a save. The error text quotes the file, so the notifier's message can be checked for
    // it.
    if (failures-- > 0) throw std::runtime_error("Cannot lock \"" + file + "\": another program keeps it locked");
    ++saves;
  }
};

// Each failed change is named with its reason, in one message per attempt;
// Retry saves again what failed (and only that), Cancel gives it up.
TEST(SettingsSaver, FailedChangesAreNamedAndSavedAgainWhileTheUserRetries) {
  struct Case {
    const char* what;
    int unitFailures, linkFailures, retries;
    std::vector<std::string> unsaved;
    int messages;
  };
  const Case cases[] = {
      {"all saved", 0, 0, 0, {}, 0},
      {"one fails, given up", 1, 0, 0, {"The units were not saved."}, 1},
      {"one fails once, retried", 0, 1, 1, {}, 1},
      {"both fail twice, retried once", 2, 2, 1, {"The units were not saved.", "The links were not saved."}, 2},
  };
  for (const Case& c : cases) {
    RecordingNotifier notifier;
    notifier.retries = c.retries;
    FlakySave units{"Quelvor.ini", c.unitFailures}, links{"FluidLinks.flk", c.linkFailures};
    // std::ref makes Save call these objects rather than copies, so their saves counts can be read
    // afterwards.
    const std::vector<std::string> unsaved = TSettingsSaver(notifier).Save(
        {{"The units were not saved.", std::ref(units)}, {"The links were not saved.", std::ref(links)}},
        TSaveMoment::WhileRunning);
    EXPECT_EQ(unsaved, c.unsaved) << c.what;
    ASSERT_EQ(static_cast<int>(notifier.messages.size()), c.messages) << c.what;
    // Each change counts at most one save. A retry that also ran the already-saved units again
    // would make this 3 in the "one fails once, retried" case.
    EXPECT_EQ(units.saves + links.saves, 2 - static_cast<int>(c.unsaved.size())) << c.what;
    // A message names a file exactly when it names that file's change, so a change saved on an
    // earlier attempt is not mentioned again.
    for (const std::string& message : notifier.messages) {
      EXPECT_EQ(message.find("The units were not saved.") != std::string::npos,
                message.find("Quelvor.ini") != std::string::npos)
          << c.what << ": " << message;
      EXPECT_EQ(message.find("The links were not saved.") != std::string::npos,
                message.find("FluidLinks.flk") != std::string::npos)
          << c.what << ": " << message;
      EXPECT_NE(message.find("Cancel keeps the changes in this window and tries them again when the program closes."),
                std::string::npos)
          << message;
    }
  }
}

TEST(SettingsSaver, AtExitCancelIsSaidToCloseWithoutSaving) {
  RecordingNotifier notifier;
  FlakySave preferences{"Quelvor.ini", 1};
  TSettingsSaver(notifier).Save({{"The Notepad preferences were not saved.", std::ref(preferences)}},
                                TSaveMoment::AtExit);
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_NE(notifier.messages[0].find("Cancel closes the program without saving them."), std::string::npos);
}

// Another program stopped inside its saves of both files (its locks and
// locked temporary files held). Waiting, the notifier's clock runs and the
// user may cancel: the changes of one try wait once together, and a wait
// the user cancelled while the program runs asks nothing more (the changes
// stay for later), while at exit the changes are named.
TEST(SettingsSaver, TheChangesOfATryWaitOnceAndACancelledWaitIsNamedAtExitOnly) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    TSaveMoment moment;
    std::optional<milliseconds> cancelAfter;
    int messages;
    const char* cause;
  };
  const Case cases[] = {
      {"at exit, waited out", TSaveMoment::AtExit, std::nullopt, 1, "another program keeps it locked"},
      {"at exit, cancelled", TSaveMoment::AtExit, milliseconds(1000), 1,
       "the wait for another program's save was cancelled"},
      {"while running, cancelled", TSaveMoment::WhileRunning, milliseconds(1000), 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchFolder folder;
    const std::string settings = folder.Write("Quelvor.ini", ""), links = folder.Write("FluidLinks.flk", "");
    const StoppedSave settingsHeld(settings), linksHeld(links);
    struct ClockedNotifier : RecordingNotifier {
      Clock::time_point Now() const override { return now; }
      bool Pause(const TLockWaitStep& step) override {
        now += step.Interval;
        // Pause advances the fake clock by one step and cancels once the elapsed time reaches
        // cancelAfter. With 1000 ms, the wait ends on the first step at or past 1000 ms.
        return !cancelAfter || now - start < *cancelAfter;
      }
      Clock::time_point start = Clock::now(), now = start;
      std::optional<milliseconds> cancelAfter;
    } notifier;
    notifier.cancelAfter = c.cancelAfter;
    // Each save action only takes and releases the file's lock, which cannot be had while
    // StoppedSave holds it.
    const auto lockOf = [](const std::string& path) { return [path] { const TFileLock lock(path); }; };
    const std::vector<std::string> unsaved = TSettingsSaver(notifier).Save(
        {{"The units were not saved.", lockOf(settings)}, {"The links were not saved.", lockOf(links)}}, c.moment);
    EXPECT_EQ(unsaved, (std::vector<std::string>{"The units were not saved.", "The links were not saved."}));
    const auto waited = notifier.now - notifier.start;
    const milliseconds longest = c.cancelAfter ? *c.cancelAfter : kLongestLockWait;
    // Both files are held, yet the total wait stays below the limit plus 50 ms. This shows the two
    // changes of one try share a single wait rather than waiting once each.
    EXPECT_GE(waited, longest);
    EXPECT_LT(waited, longest + milliseconds(50));
    ASSERT_EQ(static_cast<int>(notifier.messages.size()), c.messages);
    if (c.messages > 0) {
      for (const std::string& part : {settings, links, std::string(c.cause)})
        EXPECT_NE(notifier.messages[0].find(part), std::string::npos) << part << " in " << notifier.messages[0];
    }
  }
}

}  // namespace
}  // namespace quelvor
