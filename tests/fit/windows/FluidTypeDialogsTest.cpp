/*
 * Tests how fluid names are collected and chosen, without showing a modal window. TFluidTypeList
 * keeps one row per name and sorts the rows by name. TFluidNamesDlg lists those rows, and its
 * getters read the selected row. Its RunAddDialog hook stands in for running the add dialog
 * modally. ReadFluidTypes builds the list from fit files in one folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QTableWidget>

#include <filesystem>
#include <string>

#include "core/vlkFileUtil.h"
#include "fit/DAddFluid.h"
#include "fit/DFluidNames.h"

namespace quelvor {
namespace {

namespace fs = std::filesystem;

// Reads column 0 of each row in display order, so the result shows how the dialog sorted its rows.
std::vector<QString> Names(const TFluidNamesDlg& dialog) {
  std::vector<QString> names;
  for (int i = 0; i < dialog.ListView()->rowCount(); ++i) names.push_back(dialog.ListView()->item(i, 0)->text());
  return names;
}

TEST(FluidTypeList, OneRowPerNameIgnoringCaseInNameOrder) {
  TFluidTypeList list;
  EXPECT_TRUE(list.Add({"Propylene glycol", "57-55-6", "C3H8O2"}));
  EXPECT_TRUE(list.Add({"Ethanol", "64-17-5", "C2H6O"}));
  EXPECT_FALSE(list.Add({"PROPYLENE GLYCOL", "other", "other"}));
  EXPECT_FALSE(list.Add({QString::fromUtf8("ethanol"), "", ""}));
  EXPECT_TRUE(list.Add({QString::fromUtf8("Äthylenglykol"), "107-21-1", ""}));
  EXPECT_FALSE(list.Add({QString::fromUtf8("äTHYLENGLYKOL"), "", ""})) << "case folding beyond ASCII";
  // Ethanol is at index 0 and Propylene glycol at index 1, so Äthylenglykol sorts after Propylene
  // glycol rather than among the E names.
  ASSERT_EQ(list.Rows().size(), 3u);
  EXPECT_EQ(list.Rows()[0].Name, "Ethanol");
  EXPECT_EQ(list.Rows()[1].CASNr, "57-55-6") << "the first row of a name stays";
}

TEST(FluidNamesDialog, SelectionAddAndTheFormulaKeptForTheNextAdd) {
  TFluidNamesDlg dialog;
  dialog.AddFluid("Water", "7732-18-5", "H2O");
  dialog.AddFluid("Ammonia", "7664-41-7", "NH3");
  EXPECT_EQ(dialog.GetFluidName(), "") << "no row selected: empty texts";
  EXPECT_EQ(dialog.GetCASNr(), "");
  EXPECT_EQ(dialog.GetFormula(), "");

  // The rows are sorted by name, so Ammonia is row 0 and Water is row 1.
  dialog.ListView()->selectRow(1);
  EXPECT_EQ(dialog.GetFluidName(), "Water");
  EXPECT_EQ(dialog.GetCASNr(), "7732-18-5");
  EXPECT_EQ(dialog.GetFormula(), "H2O");

  int shown = 0;
  // Both calls to AddBtnClick reach this hook, with a counter telling them apart. The first call
  // fills in the fields and returns OK. The second checks what was kept and then cancels, so its
  // typed name must not be added.
  dialog.RunAddDialog = [&](TAddFluidDlg& add) {
    ++shown;
    EXPECT_TRUE(add.EditFluidName->text().isEmpty());
    EXPECT_TRUE(add.EditCASNr->text().isEmpty());
    if (shown == 1) {
      add.EditFluidName->setText("Brine");
      add.EditCASNr->setText("1-2-3");
      add.EditFormula->setText("NaCl");
      return true;
    }
    EXPECT_EQ(add.EditFormula->text(), "NaCl") << "the formula typed the first time";
    add.EditFluidName->setText("Ignored");
    return false;  // Cancel
  };
  dialog.AddBtnClick();
  dialog.AddBtnClick();
  EXPECT_EQ(Names(dialog), (std::vector<QString>{"Ammonia", "Brine", "Water"}));
  // Brine sorts in before Water, yet the selection stays on the Water row instead of moving to the
  // new row.
  EXPECT_EQ(dialog.GetFluidName(), "Water") << "the added row is not selected";
  EXPECT_EQ(dialog.windowTitle(), "Existing fluid types");
  EXPECT_EQ(dialog.size(), QSize(476, 335));
}

TEST(FluidNamesDialog, FluidTypesComeFromTheFitFluidFilesThatNameOne) {
  // The process id keeps parallel test runs from sharing a folder, and remove_all clears anything
  // left by an earlier run.
  const fs::path folder = fs::temp_directory_path() / ("quelvor-fluidtypes-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  WriteFileAtomically((folder / "b.quelvorfit").string(),
                      std::string_view("[General]\r\nFluidName=Glycerol\r\nCASNr=56-81-5\r\nFormula=C3H8O3\r\n"));
  WriteFileAtomically((folder / "a.quelvorfit").string(), std::string_view("[General]\r\nFluidName=\r\n"));
  WriteFileAtomically((folder / "c.QUELVORFIT").string(), std::string_view("[General]\r\nFluidName=Methanol\r\n"));
  WriteFileAtomically((folder / "sub" / "d.quelvorfit").string(), std::string_view("[General]\r\nFluidName=Deep\r\n"));
  WriteFileAtomically((folder / "e.txt").string(), std::string_view("[General]\r\nFluidName=Text\r\n"));
  TFitFluidFolder held(folder.string());
  ASSERT_NE(held.Find(), nullptr);
  const std::vector<TFluidType> types = ReadFluidTypes({held.Find()->Duplicate(), folder.string()});
  // Expected result: a.quelvorfit has an empty name and is skipped, c.QUELVORFIT counts despite
  // its upper-case extension, and the files in the subfolder and with the .txt extension are not
  // read.
  EXPECT_EQ(types, (std::vector<TFluidType>{{"Glycerol", "56-81-5", "C3H8O3"}, {"Methanol", "", ""}}));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace quelvor
