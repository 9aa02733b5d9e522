#include "controls/vlkMessageBoxes.h"

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

class QtMessageBoxes final : public TvlkMessageBoxes {
 public:
  void Error(QWidget* parent, const QString& text) override { MakeErrorBox(parent, text)->exec(); }
};

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  return std::make_unique<QMessageBox>(QMessageBox::Critical, Tr("Error"), shown, QMessageBox::Ok, parent);
}

TvlkMessageBoxes& PlatformMessageBoxes() {
  static QtMessageBoxes boxes;
  return boxes;
}

}  // namespace quelvor
