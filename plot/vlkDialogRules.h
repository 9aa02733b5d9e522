#pragma once
// The rule every plot format dialog follows for a setting value: its control
// is enabled by the value's Enabled and shown by its Visible, a group box is
// shown when one of its values is visible, and OK writes a value back only
// when it is both enabled and visible.

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <initializer_list>
#include <string>

#include "controls/vlkQtText.h"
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

// A Help button at the start of a dialog's button row, hidden until
// SetHelpFile names a file that exists (the user manual), which it then opens
// with the desktop.
inline QPushButton* AddHelpButton(QHBoxLayout& row) {
  auto* button = new QPushButton(Tr("Help"));
  button->hide();
  row.insertWidget(0, button);
  QObject::connect(button, &QPushButton::clicked, button, [button] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(button->property("helpFile").toString()));
  });
  return button;
}

inline void SetHelpFile(QPushButton* button, const std::string& file) {
  const QString path = ToQString(file);
  button->setProperty("helpFile", path);
  button->setVisible(!path.isEmpty() && QFileInfo(path).isFile());
}

}  // namespace quelvor
