#include "app/engine/USettingsSaver.h"

#include <exception>

#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Lines of a message box: a line feed and a carriage return between them.
constexpr std::string_view kLineBreak = "\n\r";

}  // namespace

std::vector<std::string> TSettingsSaver::Save(std::vector<TSettingsChange> changes, TSaveMoment moment) {
  for (;;) {
    std::vector<TSettingsChange> failed;
    std::string message;
    bool onlyCancelled = true;
    {
      // All files of one try wait together: a program holding several of
      // them delays the try once.
      const TLockWaitRound round(notifier_);
      for (TSettingsChange& change : changes) {
        try {
          change.Save();
        } catch (const std::exception& error) {
          onlyCancelled = onlyCancelled && dynamic_cast<const ESaveWaitCancelled*>(&error) != nullptr;
          message += change.NotSaved + std::string(kLineBreak) + error.what() + std::string(kLineBreak);
          failed.push_back(std::move(change));
        }
      }
    }
    if (failed.empty()) return {};
    message += moment == TSaveMoment::AtExit
                   ? TranslateText(N_("Retry tries again; Cancel closes the program without saving them."))
                   : TranslateText(N_("Retry tries again; Cancel keeps the changes in this window and tries them "
                                      "again when the program closes."));
    changes = std::move(failed);
    const bool givenUp = onlyCancelled && moment == TSaveMoment::WhileRunning;
    if (givenUp || !notifier_.OfferRetry(message)) {
      std::vector<std::string> unsaved;
      for (const TSettingsChange& change : changes) unsaved.push_back(change.NotSaved);
      return unsaved;
    }
  }
}

}  // namespace quelvor
