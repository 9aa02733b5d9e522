/*
 * Reports failed saves through message boxes with Retry and Cancel, and shows a progress dialog
 * while a save waits for another program. Pause creates the dialog and a busy override cursor on
 * the first shown step, and WaitOver removes both, so the cursor is restored once per wait. The
 * destructor calls WaitOver.
 */
#include "app/widgets/USaveNotifier.h"

#include <QApplication>
#include <QProgressDialog>

#include <thread>

#include "controls/vlkQtText.h"

namespace quelvor {

TBoxSaveNotifier::TBoxSaveNotifier(TvlkMessageBoxes& boxes, QWidget* parent, TSaveMoment moment)
    : boxes_(boxes), parent_(parent), moment_(moment) {}

TBoxSaveNotifier::~TBoxSaveNotifier() { WaitOver(); }

bool TBoxSaveNotifier::OfferRetry(const std::string& message) { return boxes_.RetryOrCancel(parent_, ToQString(message)); }

bool TBoxSaveNotifier::Pause(const TLockWaitStep& step) {
  // Steps not meant to be shown are left to the base class.
  if (!step.Shown) return TSaveNotifier::Pause(step);
  QString text = Tr("Waiting for another program to finish saving \"%1\"…").arg(ToQString(step.Path));
  if (moment_ == TSaveMoment::WhileRunning)
    text += "\n" + Tr("Cancel leaves the change unsaved until it is saved again or at Exit.");
  if (!waiting_) {
    // A range of 0 to 0 gives a busy indicator; with auto reset and auto close off and a minimum
    // duration of zero, the dialog shows at once and stays until WaitOver.
    waiting_ = std::make_unique<QProgressDialog>(text, Tr("Cancel"), 0, 0, parent_);
    waiting_->setObjectName("SaveWaitDlg");
    waiting_->setWindowTitle(QApplication::applicationDisplayName());
    waiting_->setWindowModality(Qt::ApplicationModal);
    waiting_->setAutoReset(false);
    waiting_->setAutoClose(false);
    waiting_->setMinimumDuration(0);
    waiting_->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else if (waiting_->labelText() != text) {
    waiting_->setLabelText(text);
  }
  // Events are processed before the sleep so the window repaints and Cancel can be clicked; the
  // method returns false once Cancel was pressed.
  QApplication::processEvents();
  std::this_thread::sleep_for(step.Interval);
  return !waiting_->wasCanceled();
}

void TBoxSaveNotifier::WaitOver() {
  if (!waiting_) return;
  waiting_.reset();
  QApplication::restoreOverrideCursor();
}

}  // namespace quelvor
