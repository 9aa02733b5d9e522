#pragma once
// The rule every plot format dialog follows for a setting value: its control
// is enabled by the value's Enabled and shown by its Visible, a group box is
// shown when one of its values is visible, and OK writes a value back only
// when it is both enabled and visible.

#include <QWidget>

#include <initializer_list>

#include "plot/vlkComType.h"

namespace quelvor {

inline bool Editable(const TvlkDialogValue& value) { return value.Enabled && value.Visible; }

inline void Follow(QWidget* control, const TvlkDialogValue& value) {
  control->setEnabled(value.Enabled);
  control->setVisible(value.Visible);
}

inline bool AnyVisible(std::initializer_list<const TvlkDialogValue*> values) {
  for (const TvlkDialogValue* value : values)
    if (value->Visible) return true;
  return false;
}

inline bool AnyEnabled(std::initializer_list<const TvlkDialogValue*> values) {
  for (const TvlkDialogValue* value : values)
    if (value->Enabled) return true;
  return false;
}

inline void ShowGroup(QWidget* group, std::initializer_list<const TvlkDialogValue*> values) {
  group->setVisible(AnyVisible(values));
}

}  // namespace quelvor
