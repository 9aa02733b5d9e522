#pragma once
// A panel whose direct children follow its enabled state.

#include <QFrame>

namespace quelvor {

class TvlkCustomEnabledPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TvlkCustomEnabledPanel(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
};

using TvlkEnabledPanel = TvlkCustomEnabledPanel;

}  // namespace quelvor
