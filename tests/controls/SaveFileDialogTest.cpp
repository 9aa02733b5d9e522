/*
 * Tests the check TvlkSaveFileDialog makes when accept is called. An existing target goes to
 * AskReplace, and the question names where a symbolic link leads. A target no save could write
 * goes to ShowRefusal with no question, and the dialog accepts only when the name passes.
 */
#include "controls/vlkSaveFileDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  // report.quelvor is a symbolic link to thesis.txt, so the question has to name both paths.
  ASSERT_TRUE(QFile::link(thesis, link));
  struct Case {
    QString chosen;
    bool answer;
    int questions;
    bool accepted;
  };
  // Link with No asks once and stays open, link with Yes asks once and accepts, and a new name
  // asks nothing and accepts.
  const Case cases[] = {{link, false, 1, false}, {link, true, 1, true}, {folder.filePath("new.quelvor"), false, 0, true}};
  for (const Case& c : cases) {
    TvlkSaveFileDialog dialog(nullptr, QString(), folder.path());
    // The Qt widget dialog is used, so selectFile and accept act on this object.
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

// What no save could carry out is refused at once, naming why, and the
// dialog stays open: no question whose Yes would only end in an error.
TEST(SaveFileDialog, WhatNoSaveCouldReplaceIsRefusedWithoutAQuestion) {
  QTemporaryDir folder;
  const QString pipe = folder.filePath("pipe.csv"), readOnly = folder.filePath("kept.csv");
  const QString dangling = folder.filePath("dangling.csv"), nowhere = folder.filePath("gone/nothing.csv");
  // The named pipe is a target that is no regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  QFile kept(readOnly);
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.close();
  // With only the owner read bit set, the file is read-only.
  ASSERT_TRUE(kept.setPermissions(QFileDevice::ReadOwner));
  // The link points into a folder that does not exist, so it dangles.
  ASSERT_TRUE(QFile::link(nowhere, dangling));
  struct Case {
    QString chosen;
    QString refused;
  };
  const Case cases[] = {{pipe, "it is no file but a pipe or a device"},
                        {readOnly, "the file is read-only"},
                        {dangling, "which does not exist"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    TvlkSaveFileDialog dialog(nullptr, QString(), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList questions, refusals;
    dialog.AskReplace = [&](const QString& question) {
      questions << question;
      return true;
    };
    dialog.ShowRefusal = [&](const QString& message) { refusals << message; };
    dialog.selectFile(c.chosen);
    dialog.accept();
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals[0].contains(c.chosen) && refusals[0].contains(c.refused)) << refusals[0].toStdString();
    // A refused name leaves the dialog without an Accepted result.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace quelvor
