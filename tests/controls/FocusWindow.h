#pragma once
// An active window holding the widget under test above a plain edit that the
// focus can move to.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace quelvor {

struct FocusWindow {
  QWidget window;
  QLineEdit* other = new QLineEdit;

  // Shows the window with `tested` on top; false when it never became active.
  bool Show(QWidget* tested) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tested);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
  }
};

}  // namespace quelvor
