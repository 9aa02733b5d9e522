// Text from a file shown by a label, a message box or a tool tip stays the
// text it is: markup in it is shown, not rendered.

#include "controls/vlkPlainTextPolicy.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QToolTip>

#include <memory>
#include <gtest/gtest.h>

namespace quelvor {
namespace {

const QString kPlanted = "<img width=20000 src=x><h1>Reference</h1>";

class PlainTextPolicy : public ::testing::Test {
 protected:
  PlainTextPolicy() : policy(new TvlkPlainTextPolicy) { qApp->installEventFilter(policy.get()); }
  ~PlainTextPolicy() override { qApp->removeEventFilter(policy.get()); }
  std::unique_ptr<TvlkPlainTextPolicy> policy;
};

TEST_F(PlainTextPolicy, LabelShowsMarkupLiterally) {
  QLabel label(kPlanted);
  label.show();
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  EXPECT_EQ(label.text(), kPlanted);
  // Rendered, the image alone would make the label 20000 px wide.
  EXPECT_LT(label.sizeHint().width(), 1000);
}

TEST_F(PlainTextPolicy, MessageBoxAndToolTipShowMarkupLiterally) {
  QMessageBox box(QMessageBox::Warning, "Quelvor", kPlanted, QMessageBox::Ok);
  box.show();
  const auto labels = box.findChildren<QLabel*>();
  ASSERT_FALSE(labels.isEmpty());
  bool found = false;
  for (QLabel* label : labels) {
    if (label->text() != kPlanted) continue;
    found = true;
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  EXPECT_TRUE(found);
  EXPECT_LT(box.sizeHint().width(), 1000);

  QWidget owner;
  owner.show();
  QToolTip::showText(owner.mapToGlobal(QPoint(5, 5)), kPlanted, &owner);
  QLabel* tip = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QTipLabel")) tip = qobject_cast<QLabel*>(widget);
  }
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->textFormat(), Qt::PlainText);
  EXPECT_EQ(tip->text(), kPlanted);
  EXPECT_LT(tip->width(), 1000);
  QToolTip::hideText();
}

}  // namespace
}  // namespace quelvor
