#pragma once
// Message boxes that record their texts instead of showing them.

#include <QStringList>

#include "controls/vlkMessageBoxes.h"

namespace quelvor {

struct RecordingMessageBoxes : TvlkMessageBoxes {
  void Error(QWidget*, const QString& text) override { errors << text; }
  QStringList errors;
};

}  // namespace quelvor
