/*
 * Gives a raised panel frame and, on every EnabledChange, passes its new enabled state to its
 * direct children through the shared SetChildrenEnabled.
 */
#include "controls/CvlkEnabledPanel.h"

#include <QEvent>

#include "controls/CvlkEnabledGroupBox.h"

namespace quelvor {

TvlkCustomEnabledPanel::TvlkCustomEnabledPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TvlkCustomEnabledPanel::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) SetChildrenEnabled(*this, isEnabled());
}

}  // namespace quelvor
