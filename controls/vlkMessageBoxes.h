#pragma once
// Message boxes as a seam: widgets report through an interface their owner
// can replace (tests record the messages instead of showing boxes).

#include <QMessageBox>
#include <QString>

#include <memory>

namespace quelvor {

class TvlkMessageBoxes {
 public:
  virtual ~TvlkMessageBoxes() = default;
  // A modal error box with the error symbol and an OK button. Parts of a
  // message joined by a line feed and a carriage return show as lines.
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // A box with the information symbol and an OK button: what the user should
  // know of an action that succeeded. Boxes that show no other kind show it
  // as an error.
  virtual void Information(QWidget* parent, const QString& text) { Error(parent, text); }
  // An error box with Retry and Cancel: true for Retry. Boxes that cannot
  // ask show the error alone and answer Cancel.
  virtual bool RetryOrCancel(QWidget* parent, const QString& text) {
    Error(parent, text);
    return false;
  }
};

// The error box the desktop's boxes show, not yet shown.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text);

// The desktop's message boxes.
TvlkMessageBoxes& PlatformMessageBoxes();

}  // namespace quelvor
