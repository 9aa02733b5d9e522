#pragma once
// The "Delta x,y" window after a two-point measurement: the two differences,
// OK and Copy (both lines to the clipboard as text).

#include <QDialog>

#include <functional>

class QPushButton;

namespace quelvor {

class TvlkLblEdit;

class TvlkDeltaDlg : public QDialog {
 public:
  explicit TvlkDeltaDlg(QWidget* parent = nullptr);

  // Where Copy puts its text; the desktop's clipboard by default.
  void SetClipboard(std::function<void(const QString&)> setText) { setClipboard_ = std::move(setText); }
  // "<label> <x text>" and "<label> <y text>" on two lines.
  QString CopyText() const;

  TvlkLblEdit* EditDeltaX = nullptr;
  TvlkLblEdit* EditDeltaY = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CopyButton = nullptr;

 private:
  void Copy();

  std::function<void(const QString&)> setClipboard_;
};

// The measured differences as fixed-point texts with two decimals, shown
// modally; the page plot control's ShowDelta.
void ShowDeltaWithDialog(double deltaX, double deltaY, QWidget* parent);

}  // namespace quelvor
