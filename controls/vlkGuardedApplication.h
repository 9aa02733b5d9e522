#pragma once
// The application object of both programs: an exception that escapes an
// event handler is caught where Qt delivers the event, named in an error
// box, and the program goes on with its window and document, so that the
// user can still save.

#include <QApplication>
#include <QString>

#include <functional>

namespace quelvor {

class TvlkMessageBoxes;

// The text that names an error the program did not foresee; what is empty
// for an exception that tells nothing.
QString UnforeseenErrorText(const QString& what);

// Runs deliver (an event's delivery); an exception it throws goes to report
// as its text and the event counts as not handled.
bool DeliverGuarded(const std::function<bool()>& deliver, const std::function<void(const QString&)>& report);

class TvlkGuardedApplication : public QApplication {
 public:
  // Errors go to the desktop's boxes until SetMessageBoxes.
  TvlkGuardedApplication(int& argc, char** argv);
  // The boxes that name an error (not owned).
  void SetMessageBoxes(TvlkMessageBoxes& boxes) { boxes_ = &boxes; }
  TvlkMessageBoxes& MessageBoxes() const { return *boxes_; }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Report(const QString& text);
  TvlkMessageBoxes* boxes_;
  // An error named while the box of another is open is not named again.
  bool reporting_ = false;
};

}  // namespace quelvor
