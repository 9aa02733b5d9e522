#pragma once
// A group box whose direct children follow its enabled state.

#include <QGroupBox>

namespace quelvor {

// Sets the enabled state of every direct child widget. Children that are
// themselves such containers pass it on through their own change handling.
void SetChildrenEnabled(QWidget& container, bool enabled);

class TvlkEnabledGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit TvlkEnabledGroupBox(QWidget* parent = nullptr);
  explicit TvlkEnabledGroupBox(const QString& title, QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace quelvor
