// "Save curve to ASCII-file": the name check, the replace question and the
// format the dialog hands over.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>

#include "fit/DvlkSeperat.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

// A space anywhere in the name is removed, and a name with no extension passes as it is. An empty
// name, a blank name, a bare extension, a path separator or a character such as ? or | gives an
// empty result.
TEST(SeparatorDlg, FileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"curve.dat", "curve.dat"}, {" my curve .dat", "mycurve.dat"}, {"curve", "curve"}, {"", ""}, {"   ", ""},
      {".dat", ""},               {"a/b.dat", ""},                     {"x?.dat", ""},    {"a|b", ""},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(ValidCurveFileName(name), valid) << '"' << name << '"';
}

TEST(SeparatorDlg, ReplaceQuestionAndFormat) {
  const testing::ScratchFolder scratch;
  scratch.Write("old.dat", "1 2\n");
  // The last character of the scratch path is dropped before it is handed over as the folder.
  // GetFileName must still join it to the name correctly.
  const std::string folder = scratch.Path().substr(0, scratch.Path().size() - 1);
  TvlkSeperatorDlg dialog;
  dialog.SetFolder(folder);
  std::vector<std::string> questions;
  bool replace = false;
  dialog.AskReplace = [&](const std::string& question) {
    questions.push_back(question);
    return replace;
  };
  // The space is removed, so this aims at the existing old.dat.
  dialog.FileNameEdit().setText("old .dat");
  dialog.accept();
  // The answer is refused, so accept leaves the dialog without an Accepted result, and it can be
  // accepted again below.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(questions.size(), 1u);
  // rfind with position 0 is a prefix test: the question must begin with the full path and
  // "already exists."
  EXPECT_EQ(questions[0].rfind(scratch.File("old.dat") + " already exists.", 0), 0u) << questions[0];
  replace = true;
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetFileName(), scratch.File("old.dat"));

  // The edit for another separator is enabled only while the separator code is csOther.
  EXPECT_FALSE(dialog.OtherEdit().isEnabled());
  dialog.SetSeparatorCode(csOther);
  EXPECT_TRUE(dialog.OtherEdit().isEnabled());
  dialog.OtherEdit().setText(" | ");
  dialog.CharactersSpin().setValue(8);
  dialog.DecimalsSpin().setValue(2);
  const TCurveTextFormat format = dialog.Format();
  EXPECT_EQ(format.SeparatorCode, csOther);
  // The separator text keeps its surrounding spaces, unlike file names, which lose them.
  EXPECT_EQ(format.Separator(), " | ");
  EXPECT_EQ(format.Characters, 8);
  EXPECT_EQ(format.Decimals, 2);
}

// A full path typed as the file name is taken; one that cannot be used is
// named, and the dialog stays open.
TEST(SeparatorDlg, AFullPathTypedIsTakenOrNamed) {
  const testing::ScratchFolder shown, other;
  TvlkSeperatorDlg dialog;
  dialog.SetFolder(shown.Path());
  std::vector<QString> problems;
  dialog.ShowProblem = [&](const QString& text) { problems.push_back(text); };
  const std::string otherFolder = other.Path().substr(0, other.Path().size() - 1);

  // A full path into a folder other than the one shown is accepted there, and the spaces in the
  // name part are still removed.
  dialog.FileNameEdit().setText(QString::fromStdString(otherFolder + "/my curve.dat"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetFileName(), other.File("mycurve.dat"));
  EXPECT_TRUE(problems.empty());

  struct Case {
    std::string typed;
    std::string named;  // in the message
  };
  // A missing folder is reported by the folder's path, and a bad character by the file name part.
  const Case refused[] = {{otherFolder + "/missing/curve.dat", otherFolder + "/missing"},
                          {otherFolder + "/x<y.dat", "x<y.dat"}};
  for (const Case& c : refused) {
    // Each refused case gets a new dialog and hook, so an earlier result or message cannot leak
    // into the next check.
    TvlkSeperatorDlg again;
    again.SetFolder(shown.Path());
    problems.clear();
    again.ShowProblem = [&](const QString& text) { problems.push_back(text); };
    again.FileNameEdit().setText(QString::fromStdString(c.typed));
    again.accept();
    EXPECT_NE(again.result(), QDialog::Accepted) << c.typed;
    ASSERT_EQ(problems.size(), 1u) << c.typed;
    EXPECT_TRUE(problems[0].contains(QString::fromStdString(c.named))) << problems[0].toStdString();
  }
}

}  // namespace
}  // namespace quelvor
