#pragma once
// Text from files, archives and the user reaches labels, message boxes and
// tool tips; Qt would guess such text to be markup and render it. The
// programs use no markup of their own, so every label is made plain text
// before it is first shown (tool tips and message boxes are labels too).

#include <QObject>

class QCoreApplication;

namespace quelvor {

class TvlkPlainTextPolicy : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the policy for the whole application; the application owns it.
void InstallPlainTextPolicy(QCoreApplication& application);

}  // namespace quelvor
