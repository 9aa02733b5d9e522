#pragma once
// Message boxes that record their texts instead of showing them.

#include <QStringList>

#include "controls/vlkMessageBoxes.h"

namespace quelvor {

struct RecordingMessageBoxes : TvlkMessageBoxes {
  void Error(QWidget*, const QString& text) override { errors << text; }
  void Information(QWidget*, const QString& text) override { informations << text; }
  // Records the text with the errors; answers Retry as often as retries
  // says, then Cancel.
  bool RetryOrCancel(QWidget*, const QString& text) override {
    errors << text;
    ++retryOffers;
    return retries-- > 0;
  }
  QStringList errors;
  QStringList informations;
  int retryOffers = 0;
  int retries = 0;
};

}  // namespace quelvor
