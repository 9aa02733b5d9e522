/*
 * An application-wide event filter switches each QLabel to plain text when the label gets its
 * Polish event, before it is first shown. The filter never consumes an event.
 */
#include "controls/vlkPlainTextPolicy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace quelvor {

bool TvlkPlainTextPolicy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Polish) {
    if (auto* label = qobject_cast<QLabel*>(watched)) label->setTextFormat(Qt::PlainText);
  }
  return QObject::eventFilter(watched, event);
}

void InstallPlainTextPolicy(QCoreApplication& application) {
  application.installEventFilter(new TvlkPlainTextPolicy(&application));
}

}  // namespace quelvor
