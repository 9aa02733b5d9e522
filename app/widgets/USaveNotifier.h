#pragma once
// Changes not saved, told in the window's error box with Retry and Cancel;
// a save that waits for another program's save says so, with a busy cursor
// and Cancel, while the window keeps repainting.

#include <memory>

#include "app/engine/USettingsSaver.h"
#include "controls/vlkMessageBoxes.h"

class QProgressDialog;
class QWidget;

namespace quelvor {

class TBoxSaveNotifier final : public TSaveNotifier {
 public:
  // moment: what Cancel in the waiting note leaves (while running, the change
  // is tried again; at exit the box that follows says what is lost).
  TBoxSaveNotifier(TvlkMessageBoxes& boxes, QWidget* parent, TSaveMoment moment = TSaveMoment::WhileRunning);
  ~TBoxSaveNotifier() override;
  TBoxSaveNotifier(const TBoxSaveNotifier&) = delete;
  TBoxSaveNotifier& operator=(const TBoxSaveNotifier&) = delete;

  bool OfferRetry(const std::string& message) override;
  bool Pause(const TLockWaitStep& step) override;
  void WaitOver() override;

 private:
  TvlkMessageBoxes& boxes_;
  QWidget* parent_;
  TSaveMoment moment_;
  // Shown while a wait lasts; blocks the windows' input so that nothing
  // starts another save meanwhile.
  std::unique_ptr<QProgressDialog> waiting_;
};

}  // namespace quelvor
