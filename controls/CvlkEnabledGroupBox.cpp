/*
 * Reacts to EnabledChange by passing the box's new state to its direct children through
 * SetChildrenEnabled.
 */
#include "controls/CvlkEnabledGroupBox.h"

#include <QEvent>

namespace quelvor {

void SetChildrenEnabled(QWidget& container, bool enabled) {
  for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Top-level windows parented here, such as dialogs, keep their own enabled state.
    if (!child->isWindow()) child->setEnabled(enabled);
  }
}

TvlkEnabledGroupBox::TvlkEnabledGroupBox(QWidget* parent) : QGroupBox(parent) {}

TvlkEnabledGroupBox::TvlkEnabledGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

void TvlkEnabledGroupBox::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) SetChildrenEnabled(*this, isEnabled());
}

}  // namespace quelvor
