/*
 * Provides the desktop's implementation of the message-box interface. PlatformMessageBoxes hands
 * out one function-local QtMessageBoxes that shows modal Qt boxes. Error and RetryOrCancel both
 * start from MakeErrorBox, so the two kinds of error box share their title, icon and text
 * handling.
 */
#include "controls/vlkMessageBoxes.h"

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

class QtMessageBoxes final : public TvlkMessageBoxes {
 public:
  void Error(QWidget* parent, const QString& text) override { MakeErrorBox(parent, text)->exec(); }
  void Information(QWidget* parent, const QString& text) override {
    QString shown = text;
    // A line feed followed by a carriage return becomes a single line feed, so parts joined that
    // way show as separate lines with no stray carriage return.
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    QMessageBox(QMessageBox::Information, Tr("Information"), shown, QMessageBox::Ok, parent).exec();
  }
  bool RetryOrCancel(QWidget* parent, const QString& text) override {
    const std::unique_ptr<QMessageBox> box = MakeErrorBox(parent, text);
    box->setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Retry);
    box->setEscapeButton(QMessageBox::Cancel);
    // exec answers with the standard button that closed the box, and Escape counts as Cancel, so
    // only pressing Retry gives true.
    return box->exec() == QMessageBox::Retry;
  }
};

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return std::make_unique<QMessageBox>(QMessageBox::Critical, Tr("Error"), shown, QMessageBox::Ok, parent);
}

TvlkMessageBoxes& PlatformMessageBoxes() {
  // Built on the first call; every later call returns the same object.
  static QtMessageBoxes boxes;
  return boxes;
}

}  // namespace quelvor
