// "Save curve to ASCII-file": the name check, the replace question and the
// format the dialog hands over.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>

#include "fit/DvlkSeperat.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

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
  const std::string folder = scratch.Path().substr(0, scratch.Path().size() - 1);
  TvlkSeperatorDlg dialog;
  dialog.SetFolder(folder);
  std::vector<std::string> questions;
  bool replace = false;
  dialog.AskReplace = [&](const std::string& file) {
    questions.push_back(file);
    return replace;
  };
  dialog.FileNameEdit().setText("old .dat");
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], scratch.File("old.dat"));
  replace = true;
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetFileName(), scratch.File("old.dat"));

  EXPECT_FALSE(dialog.OtherEdit().isEnabled());
  dialog.SetSeparatorCode(csOther);
  EXPECT_TRUE(dialog.OtherEdit().isEnabled());
  dialog.OtherEdit().setText(" | ");
  dialog.CharactersSpin().setValue(8);
  dialog.DecimalsSpin().setValue(2);
  const TCurveTextFormat format = dialog.Format();
  EXPECT_EQ(format.SeparatorCode, csOther);
  EXPECT_EQ(format.Separator(), " | ");
  EXPECT_EQ(format.Characters, 8);
  EXPECT_EQ(format.Decimals, 2);
}

}  // namespace
}  // namespace quelvor
