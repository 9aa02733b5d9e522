#include "controls/vlkSaveFileDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quelvor {
namespace {

// The replace question names the file a save through a link would replace;
// No keeps the dialog open, Yes takes the name, a new name asks nothing.
TEST(SaveFileDialog, TheReplaceQuestionNamesWhereALinkLeads) {
  QTemporaryDir folder;
  const QString thesis = folder.filePath("thesis.txt");
  QFile file(thesis);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString link = folder.filePath("report.quelvor");
  ASSERT_TRUE(QFile::link(thesis, link));
  struct Case {
    QString chosen;
    bool answer;
    int questions;
    bool accepted;
  };
  const Case cases[] = {{link, false, 1, false}, {link, true, 1, true}, {folder.filePath("new.quelvor"), false, 0, true}};
  for (const Case& c : cases) {
    TvlkSaveFileDialog dialog(nullptr, QString(), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList questions;
    dialog.AskReplace = [&](const QString& question) {
      questions << question;
      return c.answer;
    };
    dialog.selectFile(c.chosen);
    dialog.accept();
    ASSERT_EQ(questions.size(), c.questions) << c.chosen.toStdString();
    if (c.questions > 0) {
      EXPECT_TRUE(questions[0].contains(link) && questions[0].contains("symbolic link to " + thesis))
          << questions[0].toStdString();
    }
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.chosen.toStdString();
  }
}

}  // namespace
}  // namespace quelvor
