/*
 * Tests for the notepad switch table and its storage in the NPPrefs section of the settings file.
 * NotepadSwitches lists each switch with its key, caption, a member pointer to its bool in
 * TNotepadPreferences and whether it heads a group. Loading and saving follow that table, so its
 * order is the order in which keys are written. Switches missing from the file load as on, and
 * HasPressureDropItems looks only at the four pressure-drop group switches.
 */
#include "app/engine/UNotepadPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/CvlkSafeIniFile.h"
#include "tests/core/ScratchFolder.h"

namespace quelvor {
namespace {

using testing::ScratchFolder;

TEST(NotepadPreferences, SwitchesAreDistinctAndGroupedInStorageOrder) {
  std::set<std::string> keys;
  // Member pointers let the test check that no two switches write the same field.
  std::vector<bool TNotepadPreferences::*> fields;
  std::vector<std::string> groups;
  for (const TNotepadSwitch& item : NotepadSwitches()) {
    keys.insert(item.Key);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), item.Field), 0) << item.Key;
    fields.push_back(item.Field);
    // A switch is a group header exactly when its key starts with B.
    EXPECT_EQ(item.IsGroup, item.Key[0] == 'B') << item.Key;
    if (item.IsGroup) groups.push_back(item.Key);
  }
  EXPECT_EQ(keys.size(), 72u);
  EXPECT_EQ(fields.size(), 72u);
  EXPECT_EQ(groups, (std::vector<std::string>{"BPropGen", "BPropInput", "BPropCalc", "BCalcInpGen", "BCalcInpIn",
                                              "BCalcCap", "BCalcDpGen", "BCalcDpTot", "BCalcDpPipe", "BCalcDpFit"}));
  EXPECT_STREQ(NotepadSwitches()[0].Key, "BPropGen");
  // Index 8 and the last entry pin the table order, which is also the file order.
  EXPECT_STREQ(NotepadSwitches()[8].Key, "Q");
  EXPECT_STREQ(NotepadSwitches()[71].Key, "CFW");
  EXPECT_STREQ(NotepadSwitches()[71].Caption, "Hydraulic pump power");
}

TEST(NotepadPreferences, FirstStartTurnsEverySwitchOn) {
  ScratchFolder folder;
  const TNotepadPreferences preferences =
      LoadNotepadPreferences(folder.Write("Quelvor.ini", "[NPPrefs]\r\nCdP=0\r\n[Units]\r\nT=0\r\n"));
  for (const TNotepadSwitch& item : NotepadSwitches())
    EXPECT_EQ(preferences.*item.Field, std::string_view(item.Key) != "CdP") << item.Key;
  // A missing file gives the same result as a default-constructed object, which thus stands for
  // first start.
  const TNotepadPreferences fresh = LoadNotepadPreferences(folder.File("missing.ini"));
  EXPECT_EQ(fresh, TNotepadPreferences());
}

TEST(NotepadPreferences, SwitchesRoundTripThroughTheSettingsFile) {
  ScratchFolder folder;
  const std::string path = folder.Write("Quelvor.ini", "[Quelvor]\r\nLangID=de\r\n");
  TNotepadPreferences preferences;
  int i = 0;
  // On, off, on by position (i % 3 != 1), so neighbouring switches differ and a key tied to the
  // wrong field would show up.
  for (const TNotepadSwitch& item : NotepadSwitches()) preferences.*item.Field = (i++ % 3) != 1;
  SaveNotepadPreferences(path, preferences);

  const TvlkSafeIniFile ini(path);
  // ReadSection gives keys in file order, which must match the table order exactly.
  const std::vector<std::string> keys = ini.ReadSection("NPPrefs");
  ASSERT_EQ(keys.size(), 72u);
  for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(keys[k], NotepadSwitches()[k].Key);
  // Values are written as 0 and 1.
  EXPECT_EQ(ini.ReadString("NPPrefs", "FluidName", ""), "0");
  EXPECT_EQ(ini.ReadString("NPPrefs", "BPropGen", ""), "1");
  // Saving rewrites NPPrefs only; other sections such as Quelvor survive.
  EXPECT_EQ(ini.ReadString("Quelvor", "LangID", ""), "de");
  EXPECT_EQ(LoadNotepadPreferences(path), preferences);
}

TEST(NotepadPreferences, GroupSwitchesAloneDecideOnPressureDropItems) {
  const struct {
    bool gen, tot, pipe, fit, expected;
  } cases[] = {{false, false, false, false, false}, {true, false, false, false, true},
               {false, true, false, false, true},   {false, false, true, false, true},
               {false, false, false, true, true}};
  for (const auto& c : cases) {
    TNotepadPreferences preferences;
    preferences.BCalcDpGen = c.gen;
    preferences.BCalcDpTot = c.tot;
    preferences.BCalcDpPipe = c.pipe;
    preferences.BCalcDpFit = c.fit;
    // Any one of the four group switches is enough.
    EXPECT_EQ(preferences.HasPressureDropItems(), c.expected);
  }
  TNotepadPreferences preferences;
  // Group switches off while the items inside them stay on: the result follows the groups alone.
  preferences.BCalcDpGen = preferences.BCalcDpTot = preferences.BCalcDpPipe = preferences.BCalcDpFit = false;
  EXPECT_TRUE(preferences.CdP);  // the switches inside keep their state
  EXPECT_FALSE(preferences.HasPressureDropItems());
}

}  // namespace
}  // namespace quelvor
