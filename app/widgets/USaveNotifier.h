#pragma once
// Changes not saved, told in the window's error box with Retry and Cancel.

#include "app/engine/USettingsSaver.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

class TBoxSaveNotifier final : public TSaveNotifier {
 public:
  TBoxSaveNotifier(TvlkMessageBoxes& boxes, QWidget* parent) : boxes_(boxes), parent_(parent) {}
  bool OfferRetry(const std::string& message) override { return boxes_.RetryOrCancel(parent_, ToQString(message)); }

 private:
  TvlkMessageBoxes& boxes_;
  QWidget* parent_;
};

}  // namespace quelvor
