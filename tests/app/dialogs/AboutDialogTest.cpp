// The about box shared by both programs.

#include "app/dialogs/DAboutQuelvor.h"

#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace quelvor {
namespace {

TEST(AboutDialog, ShowsVersionYearAndTheSevenDisclaimerLines) {
  TAboutQuelvorDlg dialog;
  dialog.show();
  EXPECT_EQ(dialog.findChild<QLabel*>("LblVersion")->text(), "Version 1.33");
  EXPECT_EQ(dialog.findChild<QLabel*>("LblYear")->text(), "2007");
  const QStringList lines = dialog.findChild<QPlainTextEdit*>("Memo1")->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), DisclaimerLineCount);
  EXPECT_TRUE(lines[3].endsWith("therefore not "));  // the trailing blank is kept
  EXPECT_EQ(lines[6], "Users are advised to evaluate all results thoroughly before they are used.");
  // Not resizable: the layout fixes the size.
  EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

}  // namespace
}  // namespace quelvor
