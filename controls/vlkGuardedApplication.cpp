/*
 * Catches exceptions that escape Qt's event delivery, turns them into an error text and shows it
 * in a message box while the program keeps running. notify wraps QApplication::notify in
 * DeliverGuarded, whose report callback is Report. Report uses boxes_ and its reporting_ flag to
 * keep one error box from opening another.
 */
#include "controls/vlkGuardedApplication.h"

#include <QWidget>

#include <exception>

#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"

namespace quelvor {

QString UnforeseenErrorText(const QString& what) {
  return Tr("The program met an error it did not foresee: %1").arg(what.isEmpty() ? QStringLiteral("?") : what) +
         "\n\r" + Tr("The window and its document stay: check the last action's inputs and save your work.");
}

bool DeliverGuarded(const std::function<bool()>& deliver, const std::function<void(const QString&)>& report) {
  try {
    return deliver();
  } catch (const std::exception& error) {
    report(UnforeseenErrorText(ToQString(error.what())));
  } catch (...) {
    report(UnforeseenErrorText({}));
  }
  // This is reached only after an exception, so the event counts as not handled.
  return false;
}

TvlkGuardedApplication::TvlkGuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv), boxes_(&PlatformMessageBoxes()) {}

bool TvlkGuardedApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverGuarded([&] { return QApplication::notify(receiver, event); },
                        [this](const QString& text) { Report(text); });
}

void TvlkGuardedApplication::Report(const QString& text) {
  // An error in the events of the box naming another is not named again.
  if (reporting_) return;
  reporting_ = true;
  // A failure of the box itself is dropped, so it cannot escape from DeliverGuarded's catch
  // handler.
  try {
    boxes_->Error(QApplication::activeWindow(), text);
  } catch (...) {
  }
  reporting_ = false;
}

}  // namespace quelvor
