#include "controls/vlkMessageBoxes.h"

#include <QMessageBox>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

class QtMessageBoxes final : public TvlkMessageBoxes {
 public:
  void Error(QWidget* parent, const QString& text) override {
    QString shown = text;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    QMessageBox::critical(parent, Tr("Error"), shown, QMessageBox::Ok);
  }
};

}  // namespace

TvlkMessageBoxes& PlatformMessageBoxes() {
  static QtMessageBoxes boxes;
  return boxes;
}

}  // namespace quelvor
