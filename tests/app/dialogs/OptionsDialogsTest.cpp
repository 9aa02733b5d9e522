// The options of the main window as a user drives them: the unit system with
// its presets, the language list and the live switch, and the Notepad
// preferences.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/dialogs/DConcFromRho.h"
#include "app/dialogs/DLanguage.h"
#include "app/dialogs/DPipes.h"
#include "app/dialogs/DPreferences.h"
#include "app/dialogs/DPrintReport.h"
#include "app/dialogs/DUnitSystem.h"
#include "app/engine/UDesktopLauncher.h"
#include "app/engine/ULanguageSetting.h"
#include "app/MQuelvor.h"
#include "app/pages/UPressureDropPage.h"
#include "app/UPropertyViews.h"
#include "core/vlkStrUtil.h"
#include "core/UvlkConvUtils.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkNumInp.h"
#include "app/pages/UInformationPage.h"
#include "controls/CvlkCheckGroupBox.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkSafeIniFile.h"
#include "core/UvlkStdConvs.h"
#include "core/vlkTranslate.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/RecordingMessageBoxes.h"

namespace quelvor {
namespace {

// Answers every dialog with OK after letting the test fill it in.
class DialogDesktop : public TQuelvorDesktop {
 public:
  // The dialog is never shown. The test's fill edits it directly, and answer decides whether the
  // window treats the result as OK or as Cancel.
  int ExecDialog(QDialog& dialog) override {
    if (fill) fill(dialog);
    return answer ? QDialog::Accepted : QDialog::Rejected;
  }
  // An empty fill leaves the dialog exactly as the window prepared it.
  std::function<void(QDialog&)> fill;
  bool answer = true;
};

// Each test gets a fresh window on the program folders. Its settings file is deleted first, so no
// test starts from options saved by another.
class Options : public ::testing::Test {
 protected:
  Options() : window(testing::ProgramFolders()) {
    window.SetDesktop(desktop);
    std::filesystem::remove(window.DataFiles().Settings);
  }
  // The destructor writes the default units and then deletes the file, so the next test again
  // starts without a settings file.
  ~Options() override {
    SaveUnitsToIni(window.DataFiles().Settings, TUnitSelection{});
    std::filesystem::remove(window.DataFiles().Settings);
  }

  // The settings file is read anew on each call. "(missing)" marks a key that was never written,
  // and the per-program test relies on that.
  std::string SettingsValue(const char* section, const char* key) {
    const TvlkSafeIniFile ini(window.DataFiles().Settings);
    return ini.ReadString(section, key, "(missing)");
  }

  // The desktop is declared before the window, so it is built first and destroyed after it. The
  // window holds it through SetDesktop for its whole life.
  DialogDesktop desktop;
  TFormQuelvor window;
};

TEST_F(Options, UnitPresetsApplyToTheWindowAndAreWrittenWhole) {
  desktop.fill = [](QDialog& dialog) { dynamic_cast<TUnitSystemDlg&>(dialog).findChild<QPushButton*>("IPBtn")->click(); };
  window.OptionsUnitsCmdExecute();
  // The IP preset is applied whole. The density label then shows lb/ft^3, and the file holds the
  // volume-flow unit.
  EXPECT_EQ(window.Units(), UnitPreset(TUnitPreset::IP));
  EXPECT_EQ(window.Units().TempDiffUnit, cuDegreeRankine) << "the I-P temperature difference is °R, not °F";
  EXPECT_EQ(window.Units().VolumeFlowUnit, cuCubicFootPerMinute);
  EXPECT_EQ(window.findChild<QLabel*>("LblRho")->text(), "Density [lb/ft^3]");
  EXPECT_EQ(SettingsValue("Units", "VolumeFlowUnit"), std::to_string(cuCubicFootPerMinute));

  // Default returns every unit to TUnitSelection{}. Every row of UnitSettingsOrder is then written
  // with its default value, not only the rows that changed.
  desktop.fill = [](QDialog& dialog) { dialog.findChild<QPushButton*>("DefaultBtn")->click(); };
  window.OptionsUnitsCmdExecute();
  EXPECT_EQ(window.Units(), TUnitSelection{});
  for (const TUnitRow* row : UnitSettingsOrder()) {
    // row->Field is a pointer to a member of TUnitSelection, so each row reads its own unit out of
    // the default selection.
    EXPECT_EQ(SettingsValue("Units", row->Key), std::to_string(TUnitSelection{}.*row->Field)) << row->Key;
  }

  // Cancel changes and writes nothing.
  std::filesystem::remove(window.DataFiles().Settings);
  // SI is chosen in the dialog, but the answer is Cancel. The units stay at their defaults, and
  // the deleted file is not written again.
  desktop.fill = [](QDialog& dialog) { dialog.findChild<QPushButton*>("SIBtn")->click(); };
  desktop.answer = false;
  window.OptionsUnitsCmdExecute();
  EXPECT_EQ(window.Units(), TUnitSelection{});
  EXPECT_FALSE(std::filesystem::exists(window.DataFiles().Settings));
}

// A unit change keeps what every input means: a freezing point of -15 °C
// shows as 5.00 °F with the same concentration and results, each input of
// the other pages holds the same physical value, and switching back gives
// the numbers typed.
TEST_F(Options, AUnitChangeKeepsThePhysicalValueOfEveryInput) {
  // The window is shown so that the typed inputs can take the focus and receive key clicks.
  window.show();
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  const auto edit = [&](const char* name) {
    auto* found = window.findChild<TvlkNumInp*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  };
  const auto type = [&](const char* name, const QString& text) {
    edit(name)->setFocus();
    edit(name)->selectAll();
    QTest::keyClicks(edit(name), text);
  };
  const auto label = [&](const char* name) { return window.findChild<QLabel*>(name)->text().toStdString(); };
  // In freezing-point mode the concentration follows from the freezing temperature. That is why
  // the concentration text must survive both switches unchanged.
  QTest::mouseClick(window.findChild<QRadioButton*>("RBTFreeze"), Qt::LeftButton);
  // -15 °C is 5 °F, from -15 × 9/5 + 32 = 5. The field shows this value after the IP switch.
  type("EditTFreeze", "-15");
  type("EditT", "-5");
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  type("EditDCap", "21.7");
  type("EditLDp", "12.5");
  type("EditCap", "4");
  // The line length is set on the pipe line itself, in the default length unit, apart from any
  // field.
  const TLineDimension lineLength{12.5, TUnitSelection{}.LengthUnit};
  window.PropPipeLine().Length = lineLength;
  // The concentration text is captured here for comparison after both unit switches.
  const std::string conc = edit("EditConc")->text().toStdString();

  // Each input, the quantity it holds and its text and value before.
  const struct {
    const char* name;
    // This member names the unit each input is expressed in. It is used to convert the value
    // captured before the switch.
    ConvTypeNumber TUnitSelection::*unit;
  } inputs[] = {{"EditT", &TUnitSelection::TemperatureUnit},      {"EditTFreeze", &TUnitSelection::TemperatureUnit},
                {"EditVCap", &TUnitSelection::VelocityUnit},      {"EditDCap", &TUnitSelection::DiameterUnit},
                {"EditEpsDp", &TUnitSelection::RoughnessUnit},    {"EditLDp", &TUnitSelection::LengthUnit},
                {"EditCap", &TUnitSelection::TempDiffUnit},       {"EditTfComp", &TUnitSelection::TemperatureUnit},
                {"EditTFrom", &TUnitSelection::TemperatureUnit},  {"EditTTo", &TUnitSelection::TemperatureUnit},
                {"EditTfCompTable", &TUnitSelection::TemperatureUnit}, {"EditTCompTable", &TUnitSelection::TemperatureUnit},
                {"EditL", &TUnitSelection::LengthUnit},           {"EditEps", &TUnitSelection::RoughnessUnit},
                {"EditV", &TUnitSelection::VelocityUnit},         {"EditQ", &TUnitSelection::CapacityUnit},
                {"EditDT", &TUnitSelection::TempDiffUnit},        {"EditDiameter", &TUnitSelection::DiameterUnit},
                {"EditRefDiameter", &TUnitSelection::DiameterUnit}};
  // This holds each input's text and value in the default units, in the order of the inputs.
  std::vector<std::pair<std::string, double>> before;
  for (const auto& input : inputs)
    before.emplace_back(edit(input.name)->text().toStdString(), *EditValue(*edit(input.name)));
  // As the field writes a converted value: by the computed rule.
  const auto shown = [](const TvlkNumInp& field, double value) {
    TvlkNumInpModel model;
    model.SetNumericType(field.NumericType());
    model.SetDigits(field.Digits());
    model.SetDecimals(field.Decimals());
    model.SetValidate(TValidate::vaNone);
    model.SetComputedValue(value);
    return model.Text();
  };

  desktop.fill = [](QDialog& dialog) { dialog.findChild<QPushButton*>("IPBtn")->click(); };
  window.OptionsUnitsCmdExecute();
  const TUnitSelection ip = UnitPreset(TUnitPreset::IP);
  EXPECT_EQ(edit("EditTFreeze")->text().toStdString(), "5.000");
  EXPECT_EQ(edit("EditConc")->text().toStdString(), conc);
  // The separate catalogue gets the IP units. XTFreeze(5) then gives the concentration for 5 °F,
  // and 23 °F is the -5 °C typed into EditT.
  auto own = testing::OwnCatalogue("Propylene glycol - water");
  ApplyCatalogueUnits(*own, ip);
  const double x = own->Fluid()->XTFreeze(5);
  EXPECT_EQ(label("EditRho"), FormatNumberNA(own->Fluid()->RhoTX(23, x)));
  EXPECT_EQ(label("EditMu"), FormatNumberNA(own->Fluid()->MuTX(23, x)));
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    // Each expected value is the one captured before, converted from its default unit to its IP
    // unit.
    const double converted = ConvertValue(before[i].second, TUnitSelection{}.*inputs[i].unit, ip.*inputs[i].unit);
    EXPECT_EQ(edit(inputs[i].name)->text().toStdString(), shown(*edit(inputs[i].name), converted)) << inputs[i].name;
  }
  // The line holds its length as given and shows it anew.
  EXPECT_EQ(window.PropPipeLine().Length, lineLength);
  // The same 12.5 m reads as 12.5 / 0.3048 ≈ 41.01 ft.
  EXPECT_NEAR(window.PropPipeLine().Length.In(ip.LengthUnit).value_or(0), 12.5 / 0.3048, 1e-12);

  desktop.fill = [](QDialog& dialog) { dialog.findChild<QPushButton*>("DefaultBtn")->click(); };
  window.OptionsUnitsCmdExecute();
  // Back in its unit every input is what it was: a typed one as typed.
  EXPECT_EQ(edit("EditConc")->text().toStdString(), conc);
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    EXPECT_EQ(edit(inputs[i].name)->text().toStdString(), before[i].first) << inputs[i].name;
    EXPECT_EQ(EditValue(*edit(inputs[i].name)), before[i].second) << inputs[i].name;
  }
  EXPECT_EQ(window.PropPipeLine().Length, lineLength);
}

// The pipe dialog takes a converted length as the field holds it (in full,
// not as its text is rounded), and gives it back on OK.
TEST_F(Options, AConvertedPipeLengthKeepsItsDigitsThroughThePipeDialog) {
  window.show();
  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  auto* length = window.findChild<TvlkNumInp*>("EditLDp");
  length->setFocus();
  length->selectAll();
  QTest::keyClicks(length, "12.5");
  desktop.fill = [](QDialog& dialog) { dialog.findChild<QPushButton*>("IPBtn")->click(); };
  window.OptionsUnitsCmdExecute();
  // 12.5 m converts to 41.0105… ft, which the field shows as "41.01" while holding the full value.
  const double feet = 12.5 / 0.3048;
  ASSERT_EQ(length->text(), "41.01");
  ASSERT_DOUBLE_EQ(EditValue(*length).value_or(0), feet);
  // The pipe dialog is accepted without edits. The field must still hold the full feet value, not
  // 41.01 read back from its text.
  desktop.fill = [](QDialog& dialog) { dynamic_cast<TPipesDlg&>(dialog).OKBtnClick(); };
  window.findChild<QPushButton*>("PipesBtn")->click();
  EXPECT_EQ(length->text(), "41.01");
  EXPECT_DOUBLE_EQ(EditValue(*length).value_or(0), feet);
  // The length typed, as typed: the dialog only showed it.
  EXPECT_EQ(window.PropPipeLine().Length, (TLineDimension{12.5, TUnitSelection{}.LengthUnit}));
}

// Two programs running at once: each writes the units its user changed, so
// neither reverts the other's.
TEST_F(Options, EachProgramWritesOnlyTheUnitsItsUserChanged) {
  // A second window uses the same settings file, like a second program running at the same time.
  TFormQuelvor other(testing::ProgramFolders());
  DialogDesktop otherDesktop;
  other.SetDesktop(otherDesktop);
  const auto choose = [](const char* list, int row) {
    return [=](QDialog& dialog) { dialog.findChild<QComboBox*>(list)->setCurrentIndex(row); };
  };
  // Row 1 of the temperature list is kelvin and row 1 of the density list is kg/L, as the checks
  // below confirm.
  desktop.fill = choose("CBTemperatureUnit", 1);
  window.OptionsUnitsCmdExecute();
  otherDesktop.fill = choose("CBDensityUnit", 1);
  other.OptionsUnitsCmdExecute();
  EXPECT_EQ(other.Units().DensityUnit, cuKilogramPerLiter);
  EXPECT_EQ(SettingsValue("Units", "TemperatureUnit"), std::to_string(cuKelvin));
  EXPECT_EQ(SettingsValue("Units", "DensityUnit"), std::to_string(cuKilogramPerLiter));
  // A unit that neither window changed stays absent from the file.
  EXPECT_EQ(SettingsValue("Units", "PressureUnit"), "(missing)") << "a unit nobody changed is not written";
}

TEST_F(Options, AUnitTheListDoesNotOfferLeavesItsFieldAsItIs) {
  const TUnitSelection units = UnitPreset(TUnitPreset::SI);
  TUnitSystemDlg dialog;
  // A length unit where a pressure belongs (a damaged file) selects nothing.
  TUnitSelection odd = units;
  // A length unit sits where a pressure belongs, so no entry of the pressure list matches it.
  odd.PressureUnit = cuMeters;
  dialog.SetUnits(odd);
  EXPECT_EQ(dialog.findChild<QComboBox*>("CBPressureUnit")->currentIndex(), -1);
  TUnitSelection read = units;
  // With nothing selected, GetUnits leaves the pressure unit as read passed it in, the SI value.
  dialog.GetUnits(read);
  EXPECT_EQ(read, units);
}

TEST(LanguageList, NamesTheCatalogueFoldersAndSelectsByCodeOrItsLanguage) {
  QTemporaryDir locale;
  // Three folders are created, one of which is no language code.
  for (const char* folder : {"de", "fr", "xx"}) std::filesystem::create_directory(locale.path().toStdString() + "/" + folder);
  const std::vector<TLanguageEntry> entries = LanguageEntries(locale.path().toStdString());
  // The list has four entries: "vo" comes first, then one entry per folder.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Code, "vo");
  EXPECT_EQ(entries[1].Name, "German");
  EXPECT_EQ(entries[2].Name, "French");
  EXPECT_EQ(entries[3].Name, "") << "a folder that is no language code";

  TLanguageDlg dialog(locale.path().toStdString());
  const struct {
    const char* current;
    int row;
    const char* code;
  } cases[] = {
      {"de_DE", 1, "de"},  // no name of its own: the language of its first two letters
      {"fr", 2, "fr"},
      {"vo", 0, "vo"},
      {"it", 0, "vo"},  // a language without catalogue
      {"", 0, "vo"},
  };
  for (const auto& c : cases) {
    dialog.SelectLanguage(c.current);
    EXPECT_EQ(dialog.List()->currentRow(), c.row) << c.current;
    EXPECT_EQ(dialog.GetLanguageCode(), c.code) << c.current;
  }
  // Row 3 is the "xx" folder, which has no code, so the dialog falls back to "vo".
  dialog.List()->setCurrentRow(3);
  EXPECT_EQ(dialog.GetLanguageCode(), "vo") << "an entry without code";
}

// A translation of every text, recognisable on the screen: "‹text›".
std::string Marked(std::string_view, std::string_view text) { return "\u2039" + std::string(text) + "\u203a"; }

// Only the opening mark is checked, so a text that was translated and then had something prepended
// would still fail.
bool IsMarked(const QString& text) { return text.startsWith(QChar(0x2039)); }

// Texts that are words (not values, symbols or fluid names).
void ExpectMarked(const QString& text, const QString& where) {
  // Empty texts and texts without two letters in a row are skipped, such as numbers, symbols and
  // units. Those are not expected to pass through the translator.
  if (text.isEmpty() || !text.contains(QRegularExpression("[A-Za-z]{2}"))) return;
  EXPECT_TRUE(IsMarked(text)) << where.toStdString() << ": " << text.toStdString();
}

// Titles, button, check box, group and tab texts are checked under the root. Labels are not
// checked.
void ExpectWidgetTextsMarked(const QWidget& root) {
  ExpectMarked(root.windowTitle(), root.objectName());
  for (const QPushButton* button : root.findChildren<QPushButton*>()) ExpectMarked(button->text(), button->objectName());
  for (const QCheckBox* box : root.findChildren<QCheckBox*>()) ExpectMarked(box->text(), box->objectName());
  for (const QGroupBox* box : root.findChildren<QGroupBox*>()) ExpectMarked(box->title(), box->objectName());
  for (const TvlkCheckGroupBox* box : root.findChildren<TvlkCheckGroupBox*>()) ExpectMarked(box->Caption(), box->objectName());
  for (const QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) ExpectMarked(tabs->tabText(i), tabs->objectName());
  }
}

TEST_F(Options, ALanguageSwitchRetranslatesEveryWindowAtOnceAndKeepsTheUnits) {
  window.SelectPropFluid(FluidIndexByName("Propylene glycol - water"));
  desktop.fill = [](QDialog& dialog) { dialog.findChild<QPushButton*>("SIBtn")->click(); };
  window.OptionsUnitsCmdExecute();
  std::string selected;
  // The hook records the chosen code and installs Marked instead of loading a catalogue. Every
  // text that is retranslated then shows the marks.
  window.SelectLanguage = [&](const std::string& code) {
    selected = code;
    SetTextTranslator(Marked);
  };
  desktop.fill = [](QDialog& dialog) { dynamic_cast<TLanguageDlg&>(dialog).List()->setCurrentRow(0); };
  window.OptionsLanguageCmdExecute();
  EXPECT_EQ(selected, "vo");
  // The choice is written to the settings file under LangID.
  EXPECT_EQ(SettingsValue("Quelvor", "LangID"), "vo");

  ExpectWidgetTextsMarked(window);
  for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
    ExpectMarked(menu->title(), "menu");
    for (const QAction* action : menu->actions()) ExpectMarked(action->text(), action->objectName());
  }
  ExpectWidgetTextsMarked(window.UnitSystemDialog());
  ExpectWidgetTextsMarked(window.LanguageDialog());
  ExpectWidgetTextsMarked(window.PreferencesDialog());
  ExpectWidgetTextsMarked(window.PrintReportDialog());
  ExpectWidgetTextsMarked(window.ConcFromRhoDialog());
  ExpectWidgetTextsMarked(window.InformationPage());
  // A marked unit description shows that the conversions were registered again through the new
  // translator.
  EXPECT_TRUE(IsMarked(window.UnitSystemDialog().List(0)->itemText(0))) << "unit descriptions registered anew";

  // The unit lists now read differently; OK keeps every unit.
  desktop.fill = nullptr;
  // OK on the retranslated lists must map each entry back to the same unit, so the units stay SI.
  window.OptionsUnitsCmdExecute();
  EXPECT_EQ(window.Units(), UnitPreset(TUnitPreset::SI));

  // The translator is global state. The program's catalogues are restored, the conversions
  // registered again and the window retranslated, so later tests see ordinary texts.
  SetTextTranslator([](std::string_view domain, std::string_view text) {
    return testing::Program().Catalogues().Translate(domain, text);
  });
  ReregisterStdConversions();
  window.RetranslateUi();
}

TEST_F(Options, PreferencesGateTheNotepadLinesAndAGroupSwitchKeepsItsMembers) {
  window.SelectPropFluid(FluidIndexByName("Propylene glycol - water"));
  desktop.fill = [](QDialog& dialog) {
    auto& preferences = dynamic_cast<TPreferencesDlg&>(dialog);
    // Rho is switched off on its own, and the input group is switched off as a whole.
    preferences.SwitchBox("Rho")->setChecked(false);
    TvlkCheckGroupBox* input = preferences.GroupBox("BPropInput");
    input->SetChecked(false);
    // The group's switches keep their state, disabled.
    for (const char* key : {"T", "X", "TFreeze", "Ice", "Q"}) {
      EXPECT_TRUE(preferences.SwitchBox(key)->isChecked()) << key;
      EXPECT_FALSE(preferences.SwitchBox(key)->isEnabled()) << key;
    }
  };
  window.OptionsPreferencesCmdExecute();
  const TNotepadPreferences& preferences = window.NotepadPreferences();
  EXPECT_FALSE(preferences.Rho);
  EXPECT_FALSE(preferences.BPropInput);
  // T and X stay true while their group is off. Cp, outside the group, stays on.
  EXPECT_TRUE(preferences.T && preferences.X && preferences.Cp);

  window.AddNote();
  const QString note = window.NotePad()->toPlainText();
  // The note leaves out density (Rho off) and temperature (input group off), and keeps the
  // specific heat.
  EXPECT_FALSE(note.contains("Density")) << note.toStdString();
  EXPECT_FALSE(note.contains("Temperature")) << note.toStdString();
  EXPECT_TRUE(note.contains("Specific heat")) << note.toStdString();

  // The dialog shows the window's switches when it opens again; Cancel keeps them.
  desktop.answer = false;
  // The second opening must show Rho unchecked. Unchecking Cp is then discarded by Cancel.
  desktop.fill = [](QDialog& dialog) {
    auto& shown = dynamic_cast<TPreferencesDlg&>(dialog);
    EXPECT_FALSE(shown.SwitchBox("Rho")->isChecked());
    shown.SwitchBox("Cp")->setChecked(false);
  };
  window.OptionsPreferencesCmdExecute();
  EXPECT_TRUE(window.NotepadPreferences().Cp);
  // The preferences are reset to their defaults after the test.
  window.NotepadPreferences() = TNotepadPreferences{};
}

struct RecordingLauncher : TProgramLauncher {
  // The launcher records each command line and starts nothing.
  int Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return 0;
  }
  std::vector<std::vector<std::string>> runs;
};

TEST_F(Options, HelpOpensTheShippedUserManualAndSaysSoWhenItIsMissing) {
  RecordingLauncher launcher;
  RecordingMessageBoxes boxes;
  window.SetLauncher(launcher);
  window.SetMessageBoxes(boxes);
  const std::string manual = window.UserManualPath();
  // The manual file must exist before the first call, so that this call can open it.
  ASSERT_TRUE(std::filesystem::exists(manual)) << "written by the build";
  window.HelpHelpCmdExecute();
  ASSERT_EQ(launcher.runs.size(), 1u);
  // The manual is opened through xdg-open with its full path.
  EXPECT_EQ(launcher.runs[0], (std::vector<std::string>{"xdg-open", manual}));

  const std::string aside = manual + ".aside";
  // The manual is renamed and put back before any assertion, so a failing check cannot leave it
  // missing for later tests.
  std::filesystem::rename(manual, aside);
  window.HelpHelpCmdExecute();
  std::filesystem::rename(aside, manual);
  // With the manual missing, nothing is launched and a single error names the missing file.
  EXPECT_EQ(launcher.runs.size(), 1u);
  ASSERT_EQ(boxes.errors.size(), 1);
  EXPECT_TRUE(boxes.errors[0].contains("Quelvor Properties Users Manual.pdf")) << boxes.errors[0].toStdString();
}

}  // namespace
}  // namespace quelvor
