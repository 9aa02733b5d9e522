#include "controls/vlkRadioFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QRadioButton>

namespace quelvor {

namespace {

QRadioButton* CheckedInGroupOf(const QRadioButton& radio) {
  if (radio.parentWidget() == nullptr) return nullptr;
  for (QRadioButton* sibling : radio.parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
    // Qt leaves Tab to the group's first button only: the others' policy lacks it.
    if (sibling != &radio && sibling->autoExclusive() && sibling->isChecked() && sibling->isEnabled() &&
        sibling->isVisible() && sibling->focusPolicy() != Qt::NoFocus)
      return sibling;
  }
  return nullptr;
}

// Watches the whole application, so dialogs made later are watched too.
class CheckedRadioFocus : public QObject {
 public:
  explicit CheckedRadioFocus(QObject& owner) : QObject(&owner) { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
    auto* radio = qobject_cast<QRadioButton*>(watched);
    if (radio == nullptr || radio->isChecked() || !radio->autoExclusive()) return false;
    // Moved on once this focus change is done: within it, it would be undone.
    if (QRadioButton* checked = CheckedInGroupOf(*radio))
      QMetaObject::invokeMethod(
          checked, [checked, reason] { checked->setFocus(reason); }, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

void TabIntoCheckedRadio(QObject& owner) { new CheckedRadioFocus(owner); }

}  // namespace quelvor
