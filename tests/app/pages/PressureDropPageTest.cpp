// The "Calculate dP && Q" tab as a user drives it: a pipe chosen in the pipe
// dialog with fittings, the report read off the Notepad, the geometry kept in
// step with the compare table's, errors reported without a report.

#include "app/pages/UPressureDropPage.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "app/dialogs/DPipes.h"
#include "app/engine/UInputDocument.h"
#include "app/engine/UUnitSelection.h"
#include "app/MQuelvor.h"
#include "app/pages/UComparePage.h"
#include "app/UPropertyViews.h"
#include "app/widgets/UEditValues.h"
#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkStrUtil.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor {
namespace {

// Dialogs answered by the test, error boxes recorded.
class ScriptedDesktop : public TQuelvorDesktop, public TvlkMessageBoxes {
 public:
  int ExecDialog(QDialog& dialog) override {
    if (!answer) return QDialog::Rejected;
    answer(dialog);
    return dialog.result();
  }
  void Error(QWidget*, const QString& text) override { errors << text; }
  std::function<void(QDialog&)> answer;
  QStringList errors;
};

class PressureDropPage : public ::testing::Test {
 protected:
  PressureDropPage() : window(testing::ProgramFolders()) {
    window.SetDesktop(desktop);
    window.SetMessageBoxes(desktop);
    window.show();
    window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
    QApplication::processEvents();
  }

  template <class W>
  W* Find(const char* name) {
    W* widget = window.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Type(const char* editName, const QString& text) {
    auto* edit = Find<TvlkNumInp>(editName);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Typed and left, as Tab or a click elsewhere leaves it.
  void TypeAndLeave(const char* editName, const QString& text) {
    Type(editName, text);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Find<TvlkNumInp>(editName), &leave);
  }
  void Calculate() { QTest::mouseClick(Find<QPushButton>("CalcCapBtn"), Qt::LeftButton); }
  QStringList NoteLines() { return Find<QPlainTextEdit>("NotePad")->toPlainText().split('\n'); }
  QString LineStartingWith(const QString& start) {
    for (const QString& line : NoteLines())
      if (line.startsWith(start)) return line;
    return {};
  }

  ScriptedDesktop desktop;
  TFormQuelvor window;
};

TEST_F(PressureDropPage, PipeFromCatalogueWithFittingsGivesAnAlignedReportInTheSelectedUnits) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Type("EditConc", "30");
  QString shownDi;
  desktop.answer = [&shownDi](QDialog& dialog) {
    auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
    pipes.PipeTabs()->setCurrentIndex(0);
    QTreeWidget* list = static_cast<TLVTabSheet*>(pipes.PipeTabs()->currentWidget())->ListView();
    list->setCurrentItem(list->topLevelItem(3));
    shownDi = list->topLevelItem(3)->text(1);
    // Two of the fourth standard fitting, one of the tenth.
    pipes.FittingsGrid()->SetInt(2, 4, 2);
    pipes.FittingsGrid()->SetInt(2, 10, 1);
    pipes.OKBtnClick();
  };
  QTest::mouseClick(Find<QPushButton>("PipesBtn"), Qt::LeftButton);
  ASSERT_FALSE(shownDi.isEmpty());
  EXPECT_DOUBLE_EQ(Find<TvlkNumInp>("EditDCap")->text().toDouble(), shownDi.toDouble());
  // The compare table's line holds the same pipe and fittings.
  EXPECT_EQ(window.CompPipeLine(), window.PropPipeLine());

  Calculate();
  ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
  const QStringList lines = NoteLines();
  // Every "=" of the block in one column.
  int column = -1;
  for (const QString& line : lines) {
    if (!line.contains('=')) continue;
    if (column < 0) column = static_cast<int>(line.indexOf('='));
    EXPECT_EQ(line.indexOf('='), column) << line.toStdString();
  }
  const TvlkPipeLine& line = window.PropPipeLine();
  EXPECT_TRUE(lines.contains("  Pipe type: " + QString::fromStdString(line.KindName + ". " + line.TypeName)));
  EXPECT_TRUE(lines.contains("Fittings"));
  EXPECT_TRUE(lines.contains("  2 " + QString::fromStdString(line.GetFitting(3).Name)));
  EXPECT_TRUE(lines.contains("  1 " + QString::fromStdString(line.GetFitting(9).Name)));
  // The pipe's roughness (0.045 mm; copper's 0.0015 mm alike) reads with
  // all its digits on both pages, and the report states the pipe as its
  // fields show it.
  for (const auto& [start, edit] : {std::pair{"  Roughness [mm]", "EditEpsDp"}, std::pair{"  Diameter [mm]", "EditDCap"}})
    EXPECT_TRUE(LineStartingWith(start).endsWith("= " + Find<TvlkNumInp>(edit)->text()))
        << LineStartingWith(start).toStdString();
  for (const char* edit : {"EditEpsDp", "EditEps"})
    EXPECT_DOUBLE_EQ(Find<TvlkNumInp>(edit)->text().toDouble(), *line.Roughness.In(window.Units().RoughnessUnit)) << edit;
  EXPECT_FALSE(LineStartingWith("  Equivalent length of fittings").isEmpty());
  EXPECT_FALSE(LineStartingWith("  Total pressure drop [kPa]").isEmpty());
  // The head recalculates the properties: still in the selected units.
  const QString cp = LineStartingWith("  Specific heat [kJ/(kg");
  ASSERT_FALSE(cp.isEmpty());
  EXPECT_LT(cp.section('=', 1).trimmed().toDouble(), 10);
  EXPECT_TRUE(LineStartingWith("  Inlet temperature [°C] .").endsWith("= " + Find<TvlkNumInp>("EditT")->text()));
  // A caption ending in ":" gets one separator.
  const QString dT = LineStartingWith("  Temperature difference [K]");
  EXPECT_FALSE(dT.isEmpty());
  EXPECT_FALSE(dT.contains(':'));

  // A typed diameter is no longer the catalogue pipe: the report does not
  // name it.
  Find<QPlainTextEdit>("NotePad")->clear();
  Type("EditDCap", "20");
  Calculate();
  EXPECT_TRUE(LineStartingWith("  Diameter [mm]").endsWith("= 20"));
  EXPECT_TRUE(LineStartingWith("  Pipe type").isEmpty());
}

TEST_F(PressureDropPage, GeometryFollowsTheWindowAndBack) {
  Type("EditDCap", "25");
  EXPECT_EQ(window.PipeGeometry().Get(TPipeDimension::Diameter).Typed, "25");
  // As the compare table gives it.
  TPipeGeometry geometry = window.PipeGeometry();
  geometry.Give(TPipeDimension::Roughness, 0.05, cuMillimeters);
  geometry.Give(TPipeDimension::Length, 42, cuMeters);
  window.SetPipeGeometry(geometry);
  EXPECT_EQ(Find<TvlkNumInp>("EditEpsDp")->text(), "0.05");
  EXPECT_EQ(Find<TvlkNumInp>("EditLDp")->text(), "42.00");
  EXPECT_EQ(Find<TvlkNumInp>("EditDCap")->text(), "25");
}

// Each edit of either page holds the number of the pipe it shows, whoever
// wrote it: a number given again after another was typed on the other page
// is shown again, not taken for no change.
TEST_F(PressureDropPage, EachPipeEditHoldsTheNumberItShows) {
  const struct {
    const char* edit;
    const char* twin;  // on the other page
    TPipeDimension dimension;
    const char* seven;  // as the edit shows 7 given
  } cases[] = {{"EditDCap", "EditDiameter", TPipeDimension::Diameter, "7.00"},
               {"EditEpsDp", "EditEps", TPipeDimension::Roughness, "7"},
               {"EditLDp", "EditL", TPipeDimension::Length, "7.00"},
               {"EditDiameter", "EditDCap", TPipeDimension::Diameter, "7.00"},
               {"EditEps", "EditEpsDp", TPipeDimension::Roughness, "7"},
               {"EditL", "EditLDp", TPipeDimension::Length, "7.00"}};
  const auto give = [this](TPipeDimension dimension, double value) {
    TPipeGeometry geometry = window.PipeGeometry();
    geometry.Give(dimension, value, dimension == TPipeDimension::Length ? cuMeters : cuMillimeters);
    window.SetPipeGeometry(geometry);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    auto* edit = Find<TvlkNumInp>(c.edit);
    give(c.dimension, 7);
    EXPECT_EQ(edit->text(), c.seven);
    Type(c.twin, "20");
    EXPECT_EQ(edit->text(), "20");
    EXPECT_EQ(edit->Number(), 20);
    give(c.dimension, 7);
    EXPECT_EQ(edit->text(), c.seven) << "stale number";
    EXPECT_EQ(edit->Number(), 7);
  }
}

// A number typed with more decimals than the field shows is the input on
// both pages, not the rounded text the field shows once left.
TEST_F(PressureDropPage, ANumberTypedIsTheOtherPagesInputToo) {
  for (const auto& [typedIn, other] : {std::pair{"EditLDp", "EditL"}, std::pair{"EditL", "EditLDp"}}) {
    SCOPED_TRACE(typedIn);
    TypeAndLeave(typedIn, "12.345");
    EXPECT_EQ(Find<TvlkNumInp>(other)->text(), Find<TvlkNumInp>(typedIn)->text());
    EXPECT_EQ(EditValue(*Find<TvlkNumInp>(other)), 12.345);
  }
}

// The dialog opens at the line's catalogue pipe while the fields show it.
// Beside a typed diameter nothing is highlighted: OK keeps the typed diameter
// and roughness on both pages and the line its pipe (the length is taken);
// Cancel changes nothing.
TEST_F(PressureDropPage, ThePipeDialogOpensAtTheCatalogueShownAndOKWithoutAChoiceKeepsATypedPipe) {
  const auto list = [](TPipesDlg& pipes) {
    return static_cast<TLVTabSheet*>(pipes.PipeTabs()->currentWidget())->ListView();
  };
  desktop.answer = [&list](QDialog& dialog) {
    auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
    EXPECT_TRUE(list(pipes)->selectedItems().isEmpty()) << "no catalogue pipe yet";
    pipes.PipeTabs()->setCurrentIndex(0);
    list(pipes)->setCurrentItem(list(pipes)->topLevelItem(3));
    pipes.OKBtnClick();
  };
  QTest::mouseClick(Find<QPushButton>("PipesBtn"), Qt::LeftButton);
  const TvlkPipeLine chosen = window.PropPipeLine();
  ASSERT_FALSE(chosen.KindName.empty());
  EXPECT_EQ(EditValue(*Find<TvlkNumInp>("EditDCap")), chosen.Diameter.In(window.Units().DiameterUnit));
  EXPECT_GT(chosen.Roughness.Value, 0);

  QList<QTreeWidgetItem*> highlighted;
  desktop.answer = [&](QDialog& dialog) {
    auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
    highlighted = list(pipes)->selectedItems();
    EXPECT_EQ(pipes.PipeTabs()->currentIndex(), 0);
    if (highlighted.size() == 1) {
      EXPECT_EQ(list(pipes)->indexOfTopLevelItem(highlighted[0]), 3);
    }
    dialog.reject();
  };
  QTest::mouseClick(Find<QPushButton>("PipesBtn"), Qt::LeftButton);
  EXPECT_EQ(highlighted.size(), 1) << "opened at the pipe the fields show";

  TypeAndLeave("EditDCap", "68.9");
  TypeAndLeave("EditEpsDp", "0");
  TypeAndLeave("EditLDp", "20");
  desktop.answer = [&](QDialog& dialog) {
    auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
    highlighted = list(pipes)->selectedItems();
    pipes.FittingsGrid()->SetInt(2, 4, 2);
    pipes.OKBtnClick();
  };
  QTest::mouseClick(Find<QPushButton>("PipesBtn"), Qt::LeftButton);
  EXPECT_TRUE(highlighted.isEmpty()) << "a typed diameter is no catalogue pipe";
  for (const auto& [diameter, roughness] : {std::pair{"EditDCap", "EditEpsDp"}, std::pair{"EditDiameter", "EditEps"}}) {
    EXPECT_EQ(EditValue(*Find<TvlkNumInp>(diameter)), 68.9) << diameter;
    EXPECT_EQ(EditValue(*Find<TvlkNumInp>(roughness)), 0) << roughness;
  }
  EXPECT_EQ(EditValue(*Find<TvlkNumInp>("EditL")), 20);
  EXPECT_EQ(window.PropPipeLine().KindName, chosen.KindName);
  EXPECT_EQ(window.PropPipeLine().Diameter, chosen.Diameter);
  EXPECT_EQ(window.PropPipeLine().GetFitting(3).Number, 2) << "the fittings are taken";
  EXPECT_EQ(window.CompPipeLine(), window.PropPipeLine());

  desktop.answer = [](QDialog& dialog) { dialog.reject(); };
  Type("EditDCap", "33");
  QTest::mouseClick(Find<QPushButton>("PipesBtn"), Qt::LeftButton);
  EXPECT_EQ(EditValue(*Find<TvlkNumInp>("EditDCap")), 33);
  EXPECT_EQ(window.PipeGeometry().Get(TPipeDimension::Diameter).Typed, "33");
}

// A catalogue pipe picked while the dialog shows inches is held at the
// catalogue's own dimensions, not at the dialog's rounded text: back in
// millimetres it is the catalogue's DN 25 of 27.30 mm and 0.045 mm, which the
// report names. The same through the compare table's dialog.
TEST_F(PressureDropPage, ACataloguePipePickedInInchesIsHeldAtTheCataloguesDimensions) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Type("EditConc", "30");
  for (const char* button : {"PipesBtn", "PipesCompareBtn"}) {
    SCOPED_TRACE(button);
    window.Units() = UnitPreset(TUnitPreset::IP);
    window.UnitsChanged();
    ASSERT_EQ(window.Units().DiameterUnit, cuInches);
    QString shownType;
    desktop.answer = [&shownType](QDialog& dialog) {
      auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
      pipes.PipeTabs()->setCurrentIndex(0);  // EN 10255 M
      QTreeWidget* list = static_cast<TLVTabSheet*>(pipes.PipeTabs()->currentWidget())->ListView();
      list->setCurrentItem(list->topLevelItem(4));
      shownType = list->topLevelItem(4)->text(0);
      pipes.OKBtnClick();
    };
    Find<QPushButton>(button)->click();
    ASSERT_EQ(shownType, "DN 25");
    // The lines too hold the catalogue's numbers in its unit.
    for (const TvlkPipeLine* line : {&window.PropPipeLine(), &window.CompPipeLine()}) {
      EXPECT_EQ(line->Diameter, (TLineDimension{27.3, cuMillimeters}));
      EXPECT_EQ(line->Roughness, (TLineDimension{0.045, cuMillimeters}));
    }
    for (const char* edit : {"EditDCap", "EditDiameter"})
      EXPECT_DOUBLE_EQ(*EditValue(*Find<TvlkNumInp>(edit)), ConvertValue(27.3, cuMillimeters, cuInches)) << edit;

    window.Units() = TUnitSelection{};
    window.UnitsChanged();
    EXPECT_EQ(window.PropPipeLine().Diameter, (TLineDimension{27.3, cuMillimeters}));
    EXPECT_EQ(window.PropPipeLine().Roughness, (TLineDimension{0.045, cuMillimeters}));
    EXPECT_NEAR(*EditValue(*Find<TvlkNumInp>("EditDCap")), 27.3, 1e-12);
    window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
    Find<QPlainTextEdit>("NotePad")->clear();
    Calculate();
    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
    EXPECT_TRUE(LineStartingWith("  Pipe type:").endsWith("DN 25")) << NoteLines().join('\n').toStdString();
  }
}

// The pipe lines hold their pipes as given, as the fields do: no sequence of
// unit switches moves a number by a last bit, and the dialog still opens at
// the catalogue pipe the fields show.
TEST_F(PressureDropPage, ThePipeLinesHoldTheirPipesThroughEveryUnitSwitch) {
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  const auto list = [](TPipesDlg& pipes) {
    return static_cast<TLVTabSheet*>(pipes.PipeTabs()->currentWidget())->ListView();
  };
  desktop.answer = [&list](QDialog& dialog) {
    auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
    pipes.PipeTabs()->setCurrentIndex(0);  // EN 10255 M
    list(pipes)->setCurrentItem(list(pipes)->topLevelItem(7));  // DN 50
    pipes.OKBtnClick();
  };
  Find<QPushButton>("PipesBtn")->click();
  const TLineDimension length = window.PropPipeLine().Length;
  for (int round = 0; round < 4; ++round) {
    for (const TUnitPreset preset : {TUnitPreset::SI, TUnitPreset::Default, TUnitPreset::IP}) {
      window.Units() = UnitPreset(preset);
      window.UnitsChanged();
    }
  }
  for (const TvlkPipeLine* line : {&window.PropPipeLine(), &window.CompPipeLine()}) {
    EXPECT_EQ(line->Diameter, (TLineDimension{53.1, cuMillimeters}));
    EXPECT_EQ(line->Roughness, (TLineDimension{0.045, cuMillimeters}));
    EXPECT_EQ(line->Length, length);
    // Shown in millimetres, the catalogue's numbers to the last bit.
    EXPECT_EQ(line->Diameter.In(cuMillimeters), 53.1);
    EXPECT_EQ(line->Roughness.In(cuMillimeters), 0.045);
  }
  QStringList highlighted;
  desktop.answer = [&](QDialog& dialog) {
    for (const QTreeWidgetItem* item : list(dynamic_cast<TPipesDlg&>(dialog))->selectedItems())
      highlighted << item->text(0);
    dialog.reject();
  };
  Find<QPushButton>("PipesCompareBtn")->click();
  EXPECT_EQ(highlighted, QStringList{"DN 50"});
}

// The pipe both pages share is one: a catalogue pipe picked from either
// page's "..." in I-P is the catalogue's DN 25 (27.3 mm, 0.045 mm) and the
// length given on both pages at every stop of a walk through the unit
// systems, never a number read back from a rounded text, and a document
// saved at the end holds that one pipe in all its places.
TEST_F(PressureDropPage, ACataloguePipeIsOnePipeOnBothPagesThroughEveryUnitSystem) {
  TComparePage& compare = window.PropertyViews().ComparePage();
  const TUnitPreset stops[] = {TUnitPreset::SI, TUnitPreset::Default, TUnitPreset::IP, TUnitPreset::SI,
                               TUnitPreset::IP, TUnitPreset::Default};
  for (const char* button : {"PipesCompareBtn", "PipesBtn"}) {
    SCOPED_TRACE(button);
    window.Units() = UnitPreset(TUnitPreset::IP);
    window.UnitsChanged();
    TypeAndLeave("EditLDp", "65");  // ft
    desktop.answer = [](QDialog& dialog) {
      auto& pipes = dynamic_cast<TPipesDlg&>(dialog);
      pipes.PipeTabs()->setCurrentIndex(0);  // EN 10255 M
      QTreeWidget* list = static_cast<TLVTabSheet*>(pipes.PipeTabs()->currentWidget())->ListView();
      list->setCurrentItem(list->topLevelItem(4));  // DN 25
      pipes.OKBtnClick();
    };
    Find<QPushButton>(button)->click();
    ASSERT_EQ(window.PropPipeLine().TypeName, "DN 25");
    const double length = ConvertValue(65, cuFeet, cuMeters);
    std::string walk = "I-P";
    for (const TUnitPreset stop : stops) {
      window.Units() = UnitPreset(stop);
      window.UnitsChanged();
      walk += " > " + std::to_string(static_cast<int>(stop));
      SCOPED_TRACE(walk);
      const TUnitSelection& units = window.Units();
      TPropInputInfo prop;
      window.PressureDropPage()->GetInputs(prop);
      const TCompTableInfo table = compare.GetCompTableInputs();
      for (const auto& [page, diameter, roughness, pipeLength] :
           {std::tuple{"dP", prop.DCap, prop.EpsDp, prop.LDp}, std::tuple{"table", table.DComp, table.Eps, table.L}}) {
        EXPECT_DOUBLE_EQ(diameter, ConvertValue(27.3, cuMillimeters, units.DiameterUnit)) << page;
        EXPECT_DOUBLE_EQ(roughness, ConvertValue(0.045, cuMillimeters, units.RoughnessUnit)) << page;
        EXPECT_DOUBLE_EQ(pipeLength, ConvertValue(length, cuMeters, units.LengthUnit)) << page;
      }
      for (const auto& [dp, tablePage] : {std::pair{"EditDCap", "EditDiameter"}, std::pair{"EditEpsDp", "EditEps"},
                                          std::pair{"EditLDp", "EditL"}})
        EXPECT_EQ(Find<TvlkNumInp>(dp)->text(), Find<TvlkNumInp>(tablePage)->text()) << dp;
    }
    // The document holds the one pipe in the units it is saved in.
    window.Units() = UnitPreset(TUnitPreset::SI);
    window.UnitsChanged();
    QTemporaryDir folder;
    const QString file = folder.filePath("pipe.quelvor");
    window.Documents().SaveInputFile(file);
    TInputDocument saved;
    LoadInputFile(file.toStdString(), saved);
    const TPropInputInfo& prop = saved.PropInputs;
    const TCompTableInfo& table = saved.CurrentCompTable;
    EXPECT_DOUBLE_EQ(prop.DCap, 0.0273);
    EXPECT_DOUBLE_EQ(prop.EpsDp, 0.000045);
    EXPECT_DOUBLE_EQ(prop.LDp, length);
    EXPECT_EQ(table.DComp, prop.DCap);
    EXPECT_EQ(table.Eps, prop.EpsDp);
    EXPECT_EQ(table.L, prop.LDp);
    for (const TvlkPipeLine* line : {&saved.PropPipeLine, &saved.CompPipeLine}) {
      EXPECT_DOUBLE_EQ(line->Diameter.Value, prop.DCap);
      EXPECT_DOUBLE_EQ(line->Roughness.Value, prop.EpsDp);
    }
    window.Units() = TUnitSelection{};
    window.UnitsChanged();
  }
}

TEST_F(PressureDropPage, FailedCalculationsAddNothingAndKeepTheHeadPending) {
  struct Case {
    const char* fluid;
    const char* conc;
    const char* edit;
    const char* text;
    int capacityItem;
  };
  const Case cases[] = {
      {"Propylene glycol - water", "30", "EditVCap", "2x", 0},
      // An ice slurry asked to take up far more than melting all its ice.
      {"Ice slurry, Propylene Glycol", "20", "EditCap", "100000", 1},
  };
  for (const Case& c : cases) {
    window.ClearNotePad();
    desktop.errors.clear();
    window.SelectPropFluid(testing::FluidIndex(c.fluid));
    Type("EditConc", c.conc);
    Find<TvlkNumInp>("EditVCap")->setText("2.00");  // no "2x" of the case before
    Find<QComboBox>("CBCap")->setCurrentIndex(c.capacityItem);
    // Pasted: typing filters the letters out.
    Find<TvlkNumInp>(c.edit)->setText(c.text);
    Calculate();
    EXPECT_EQ(desktop.errors.size(), 1) << c.fluid;
    EXPECT_TRUE(Find<QPlainTextEdit>("NotePad")->toPlainText().isEmpty()) << c.fluid;
    EXPECT_TRUE(window.PropertiesPage().NoteHeaderPending()) << c.fluid;
  }
}

// An inlet the valid area leaves out counts as no input: no outlet temperature
// or flow regime is reported for it, and the message names it with its range.
TEST_F(PressureDropPage, AnInputOutsideTheValidAreaIsNamedAndCalculatesNothing) {
  window.SelectPropFluid(testing::FluidIndex("Ethylene glycol - water"));
  Type("EditConc", "5");
  Type("EditT", "-6");
  auto* inlet = Find<TvlkNumInp>("EditT");
  ASSERT_FALSE(inlet->toolTip().isEmpty());
  Calculate();
  ASSERT_EQ(desktop.errors.size(), 1);
  EXPECT_EQ(desktop.errors[0], "Inlet temperature [°C] = " + inlet->text() + "\n" + inlet->toolTip());
  EXPECT_TRUE(Find<QPlainTextEdit>("NotePad")->toPlainText().isEmpty());
  EXPECT_TRUE(window.PropertiesPage().NoteHeaderPending());

  // At 30 % the same inlet lies inside and counts again.
  Type("EditConc", "30");
  Calculate();
  EXPECT_EQ(desktop.errors.size(), 1);
  EXPECT_TRUE(LineStartingWith("  Inlet temperature [°C] .").endsWith("= " + inlet->text()));
  EXPECT_FALSE(LineStartingWith("  Temperature out").isEmpty());
}

// An input that holds no number, left empty or showing the page's "-" for a
// counterpart it has none of, is named as missing; the dash is never quoted as
// if typed. A text typed that is no number is quoted, not called missing.
TEST_F(PressureDropPage, AMissingInputIsNamedAndCalculatesNothing) {
  const struct {
    bool conc;
    const char* emptied;
    const char* typed;
    const char* message;
  } cases[] = {
      {true, "EditConc", "", "Input missing: Concentration"},
      {false, "EditTFreeze", "", "Input missing: Freezing point temperature [°C]"},
      {true, "EditT", "", "Input missing: Inlet temperature [°C]"},
      // Named with its page, as Save names it.
      {true, "EditT", "1.031,5",
       "Properties > Calculate dP & Q > Inlet temperature [°C]: '1.031,5' is not a valid numeric input."},
      {false, "EditTFreeze", "-1.5.0",
       "Properties > Calculate dP & Q > Freezing point temperature [°C]: '-1.5.0' is not a valid numeric input."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.emptied);
    window.ClearNotePad();
    desktop.errors.clear();
    window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    Find<QRadioButton>("RBConc")->click();
    Type("EditConc", "30");
    Type("EditT", "5");
    Find<QRadioButton>(c.conc ? "RBConc" : "RBTFreeze")->click();
    Find<TvlkNumInp>(c.emptied)->selectAll();
    QTest::keyClick(Find<TvlkNumInp>(c.emptied), Qt::Key_Delete);
    QTest::keyClicks(Find<TvlkNumInp>(c.emptied), c.typed);
    Calculate();
    EXPECT_EQ(desktop.errors, QStringList{c.message});
    EXPECT_TRUE(Find<QPlainTextEdit>("NotePad")->toPlainText().isEmpty());
  }
}

// Tab goes through the input box and the page's inputs to "Calculate ->",
// then to the Notepad that stands right of them.
TEST_F(PressureDropPage, TabReachesTheNotepadAfterCalculate) {
  std::vector<QString> stops;
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible()) stops.push_back(w->objectName());
  const auto at = [&stops](const char* name) { return std::find(stops.begin(), stops.end(), name) - stops.begin(); };
  ASSERT_LT(at("NotePad"), static_cast<std::ptrdiff_t>(stops.size()));
  EXPECT_LT(at("EditVCap"), at("CalcCapBtn"));
  EXPECT_LT(at("CalcCapBtn"), at("NotePad"));
}

TEST_F(PressureDropPage, InputBoxAndNotepadMoveWithTheTab) {
  auto* input = Find<QWidget>("GBInput");
  auto* notepad = Find<QWidget>("PanelNotepad");
  EXPECT_TRUE(window.PressureDropPage()->isAncestorOf(input));
  EXPECT_TRUE(window.PressureDropPage()->isAncestorOf(notepad));
  EXPECT_TRUE(Find<QLabel>("LblT")->text().startsWith("Inlet temperature"));
  window.PropertiesPages()->setCurrentIndex(0);
  EXPECT_FALSE(window.PressureDropPage()->isAncestorOf(input));
  EXPECT_FALSE(window.PressureDropPage()->isAncestorOf(notepad));
  EXPECT_TRUE(Find<QLabel>("LblT")->text().startsWith("Temperature"));
}

// The capacity field keeps one value per meaning: a temperature difference
// never becomes an outlet ice fraction or a recirculation number, and a
// field without a value of its meaning is empty and named at "Calculate ->".
TEST_F(PressureDropPage, TheCapacityValueCarriesOverOnlyIntoAFieldOfTheSameMeaning) {
  const struct {
    const char* fluid;
    int item;
    const char* typed;  // nullptr: nothing typed
    const char* shown;
  } steps[] = {
      {"Propylene glycol - water", 0, "6", "6"},
      {"Ice slurry, Propylene Glycol", 0, nullptr, ""},
      {"Ice slurry, Propylene Glycol", 0, "10", "10"},
      {"ASHRAE, Carbon dioxide", 0, nullptr, "4.00"},  // the field's first value, not the 6 K
      {"Propylene glycol - water", 0, nullptr, "6.00"},
      {"Propylene glycol - water", 1, "50", "50"},
      {"Ice slurry, Propylene Glycol", 1, nullptr, "50"},  // the same meaning: untouched
      {"Ice slurry, Propylene Glycol", 0, nullptr, "10.00"},
      {"ASHRAE, Carbon dioxide", 1, nullptr, "50.00"},
  };
  auto* capacity = Find<TvlkNumInp>("EditCap");
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.fluid) + " " + std::to_string(step.item));
    window.SelectPropFluid(testing::FluidIndex(step.fluid));
    Find<QComboBox>("CBCap")->setCurrentIndex(step.item);
    if (step.typed != nullptr) Type("EditCap", step.typed);
    EXPECT_EQ(capacity->text(), step.shown);
  }

  // An ice slurry without an outlet ice fraction: named, nothing calculated.
  window.ClearNotePad();
  window.SelectPropFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  Find<QComboBox>("CBCap")->setCurrentIndex(0);
  Find<TvlkNumInp>("EditCap")->selectAll();
  QTest::keyClick(Find<TvlkNumInp>("EditCap"), Qt::Key_Delete);
  Calculate();
  EXPECT_EQ(desktop.errors, QStringList{"Input missing: X_ice out [mass %]"});
  EXPECT_TRUE(Find<QPlainTextEdit>("NotePad")->toPlainText().isEmpty());
  // Without a capacity the empty field is no input.
  Find<TvlkCheckGroupBox>("GBCap")->SetChecked(false);
  Calculate();
  EXPECT_EQ(desktop.errors.size(), 1);
  EXPECT_FALSE(LineStartingWith("  Velocity [m/s]").isEmpty());
}

// A fresh program calculates whichever fluid comes first: the liquids'
// temperature difference and the recirculation number start at the field's
// first value.
TEST_F(PressureDropPage, AFreshProgramCalculatesWithTheFieldsFirstValueForEitherKind) {
  for (const auto& [fluid, line] : {std::pair{"ASHRAE, Carbon dioxide", "  Recirculation number [-] = 4.00"},
                                    std::pair{"Propylene glycol - water", "  Temperature difference [K] = 4.00"}}) {
    SCOPED_TRACE(fluid);
    window.ClearNotePad();
    window.SelectPropFluid(testing::FluidIndex(fluid));
    if (std::string(fluid) == "Propylene glycol - water") Type("EditConc", "30");
    ASSERT_EQ(Find<QComboBox>("CBCap")->currentIndex(), 0);
    Calculate();
    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
    const QString stated = LineStartingWith(QString(line).section(" = ", 0, 0));
    EXPECT_TRUE(stated.endsWith(QString("= ") + QString(line).section(" = ", 1))) << stated.toStdString();
  }
}

// A text that is no number typed over a value is named when left; turning
// to another fluid keeps the value of before (not the text, not nothing),
// and it comes back with the liquid.
TEST_F(PressureDropPage, ATypingErrorNeverErasesTheCapacityValueGiven) {
  Find<TvlkNumInp>("EditCap")->SetMessageBoxes(desktop);
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Find<QComboBox>("CBCap")->setCurrentIndex(0);
  TypeAndLeave("EditCap", "6.5");
  TypeAndLeave("EditCap", "6x");
  // Named with the field's place, as every field left with no number.
  EXPECT_EQ(desktop.errors.join('|').toStdString(), "Properties > Calculate dP & Q > DT [K]: '6x' is not a valid numeric input.");
  window.SelectPropFluid(testing::FluidIndex("ASHRAE, Carbon dioxide"));
  EXPECT_EQ(Find<TvlkNumInp>("EditCap")->text(), "4.00") << "a temperature difference is no recirculation number";
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  EXPECT_EQ(Find<TvlkNumInp>("EditCap")->text(), "6.50");
  // Typed over and not left: the same.
  Type("EditCap", "7x");
  window.SelectPropFluid(testing::FluidIndex("Ice slurry, Propylene Glycol"));
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  EXPECT_EQ(Find<TvlkNumInp>("EditCap")->text(), "6.50");
}

// A recirculation number below 1 is named with its range at "Calculate ->",
// as its field shows it; no report is written.
TEST_F(PressureDropPage, ARecirculationNumberBelowOneIsNamedAtCalculate) {
  window.SelectPropFluid(testing::FluidIndex("ASHRAE, Carbon dioxide"));
  Find<QComboBox>("CBCap")->setCurrentIndex(0);
  const struct {
    const char* typed;
    const char* named;
  } cases[] = {{"-2", "-2.00"}, {"0", "0.00"}, {"0.5", "0.50"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    window.ClearNotePad();
    desktop.errors.clear();
    TypeAndLeave("EditCap", c.typed);
    ASSERT_EQ(Find<TvlkNumInp>("EditCap")->text(), c.named);
    Calculate();
    EXPECT_EQ(desktop.errors, QStringList{QString("n_recirc = ") + c.named +
                                          " lies outside its range: a recirculation number is 1 or more"});
    EXPECT_TRUE(Find<QPlainTextEdit>("NotePad")->toPlainText().isEmpty());
  }
  desktop.errors.clear();
  TypeAndLeave("EditCap", "8");
  Calculate();
  EXPECT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
  EXPECT_FALSE(LineStartingWith("  Recirculation number [-]").isEmpty());
}

// What the report states as an input is the number calculated with, as its
// field shows it: typed with more decimals than the field or the report's
// number rule shows, or fewer, it is taken and stated as typed.
TEST_F(PressureDropPage, TheReportStatesEachInputAsCalculatedWith) {
  const struct {
    const char* fluid;
    int item;
    const char* edit;
    const char* typed;
    const char* line;
  } cases[] = {
      {"Propylene glycol - water", 0, "EditLDp", "12.345", "  Length [m] = 12.345"},
      {"Propylene glycol - water", 0, "EditVCap", "1.2345", "  Velocity [m/s] = 1.2345"},
      {"Propylene glycol - water", 0, "EditCap", "4.125", "  Temperature difference [K] = 4.125"},
      {"Propylene glycol - water", 1, "EditCap", "1234.56", "  Capacity [kW] = 1234.56"},
      {"ASHRAE, Carbon dioxide", 0, "EditCap", "7.981", "  Recirculation number [-] = 7.981"},
      // As the field shows it, not with the report's digits ("0.04570").
      {"Propylene glycol - water", 0, "EditEpsDp", "0.0457", "  Roughness [mm] = 0.0457"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    window.ClearNotePad();
    window.SelectPropFluid(testing::FluidIndex(c.fluid));
    if (std::string(c.fluid) == "Propylene glycol - water") Type("EditConc", "30");
    Find<QComboBox>("CBCap")->setCurrentIndex(c.item);
    TypeAndLeave(c.edit, c.typed);
    Calculate();
    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
    const QString line = LineStartingWith(QString(c.line).section(" = ", 0, 0));
    EXPECT_TRUE(line.endsWith(QString("= ") + c.typed)) << line.toStdString();
  }
  // Converted into other units, it is stated as its field shows it, not
  // with the digits of the conversion.
  TypeAndLeave("EditLDp", "12.5");
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.UnitsChanged();
  window.ClearNotePad();
  Calculate();
  ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
  EXPECT_EQ(Find<TvlkNumInp>("EditLDp")->text(), "41.01");
  const QString line = LineStartingWith("  Length [ft]");
  EXPECT_TRUE(line.endsWith("= 41.01")) << line.toStdString();
}

// A field left shows the number it holds (0.125, not 0.12), so the head of
// the report and every number below it are of that one input: the report is
// the same whether the fields were left or not.
TEST_F(PressureDropPage, AFieldLeftGivesTheReportOfTheNumberTyped) {
  const struct {
    const char* fluid;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* stated;
  } cases[] = {
      {"ASHRAE, Carbon dioxide",
       {{"EditConc", "0.125"}, {"EditCap", "8.00"}, {"EditVCap", "2.00"}, {"EditDCap", "10.00"}, {"EditLDp", "10.00"}},
       "= 0.125"},
      {"Potassium formate - water", {{"EditConc", "35.125"}, {"EditT", "-12.625"}}, "= -12.625"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fluid);
    window.SelectPropFluid(testing::FluidIndex(c.fluid));
    Find<QComboBox>("CBCap")->setCurrentIndex(0);
    QStringList reports;
    for (const bool leave : {false, true}) {
      window.ClearNotePad();
      for (const auto& [edit, text] : c.typed) leave ? TypeAndLeave(edit, text) : Type(edit, text);
      for (const auto& [edit, text] : c.typed) EXPECT_EQ(Find<TvlkNumInp>(edit)->text(), QString(text)) << edit;
      Calculate();
      window.AddNote();
      ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
      reports << Find<QPlainTextEdit>("NotePad")->toPlainText();
    }
    EXPECT_TRUE(reports[1].contains(c.stated)) << reports[1].toStdString();
    EXPECT_EQ(reports[0].toStdString(), reports[1].toStdString());
  }
}

// One report, one state: with the freezing point as the input, the flow
// part is computed at the concentration the property part is (the
// counterpart in full, not the field's rounded text), also at the freezing
// point itself, where a rounded concentration would be frozen.
TEST_F(PressureDropPage, AReportIsComputedAtOneState) {
  TPropertiesPage& page = window.PropertiesPage();
  const struct {
    const char* freezingPoint;
    const char* inlet;
  } cases[] = {{"-17.125", "-7.375"}, {"-15", "-15"}};
  for (const auto& [freezingPoint, inlet] : cases) {
    SCOPED_TRACE(freezingPoint);
    window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
    page.SelectConcInput(false);
    page.TypeText(TPropEdit::FreezingPoint, freezingPoint);
    page.TypeText(TPropEdit::Temperature, inlet);
    window.ClearNotePad();
    Calculate();
    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
    const QString reynolds = LineStartingWith("  Reynolds number");
    EXPECT_FALSE(reynolds.isEmpty());
    EXPECT_FALSE(reynolds.contains("NA")) << reynolds.toStdString();
    // The same solution given by its concentration.
    const double x = page.Fluid().XTFreeze(std::stod(freezingPoint));
    page.SelectConcInput(true);
    page.TypeNumber(TPropEdit::Concentration, x, {});
    window.ClearNotePad();
    Calculate();
    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
    EXPECT_EQ(LineStartingWith("  Reynolds number").toStdString(), reynolds.toStdString());
  }
}

// A unit switch changes how the inputs are shown, not the results: the
// Reynolds number and the friction factor (no unit) come out the same in
// every unit system.
TEST_F(PressureDropPage, AUnitSwitchChangesNoResult) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Type("EditConc", "30");
  Type("EditT", "-5");
  TypeAndLeave("EditDCap", "27.3");
  TypeAndLeave("EditEpsDp", "0.0457");
  TypeAndLeave("EditVCap", "1.5");
  QStringList reynolds;
  for (const TUnitPreset preset : {TUnitPreset::Default, TUnitPreset::IP, TUnitPreset::SI}) {
    window.Units() = UnitPreset(preset);
    window.UnitsChanged();
    window.ClearNotePad();
    Calculate();
    ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
    // The values, not the dots that align them with the other lines.
    reynolds << LineStartingWith("  Reynolds number").section("= ", 1) + " | " +
                    LineStartingWith("  Friction factor").section("= ", 1);
  }
  EXPECT_FALSE(reynolds[0].isEmpty());
  EXPECT_EQ(reynolds[1].toStdString(), reynolds[0].toStdString()) << "I-P";
  EXPECT_EQ(reynolds[2].toStdString(), reynolds[0].toStdString()) << "SI";
}

// A flow of another kind is a new quantity: the number stands in the new
// kind's unit, and a unit switch converts it as that kind, never from what
// was given in the kind before (which ended the program: "Incompatible
// conversion types [Meter per second, Kilogram per hour]").
TEST_F(PressureDropPage, AFlowChosenBetweenTwoUnitSwitchesIsANewQuantityOfItsKind) {
  const auto switchTo = [this](TUnitPreset preset) {
    window.Units() = UnitPreset(preset);
    window.UnitsChanged();
  };
  const struct {
    const char* radio;
    ConvTypeNumber TUnitSelection::*unit;
    const char* caption;  // of the report line that states it
  } flows[] = {{"RBMCap", &TUnitSelection::MassFlowUnit, "  Massflow"},
               {"RBFCap", &TUnitSelection::VolumeFlowUnit, "  Volumeflow"}};
  auto* flow = Find<TvlkNumInp>("EditVCap");
  for (const auto& f : flows) {
    for (const TUnitPreset back : {TUnitPreset::Default, TUnitPreset::SI}) {
      SCOPED_TRACE(std::string(f.radio) + " back to " + std::to_string(static_cast<int>(back)));
      switchTo(TUnitPreset::Default);
      Find<QRadioButton>("RBVCap")->click();
      TypeAndLeave("EditVCap", "2");
      switchTo(TUnitPreset::IP);
      const QString shown = flow->text();  // 6.56 ft/s
      const std::optional<double> held = EditValue(*flow);
      ASSERT_TRUE(held);
      Find<QRadioButton>(f.radio)->click();
      EXPECT_EQ(flow->text(), shown) << "the number stands, now of the new kind";
      switchTo(back);
      const double expected = ConvertValue(*held, UnitPreset(TUnitPreset::IP).*f.unit, UnitPreset(back).*f.unit);
      ASSERT_TRUE(EditValue(*flow));
      EXPECT_NEAR(*EditValue(*flow), expected, std::abs(expected) * 1e-12);
      // Calculated with the number shown, in the unit shown.
      window.ClearNotePad();
      Calculate();
      ASSERT_TRUE(desktop.errors.isEmpty()) << desktop.errors.join('\n').toStdString();
      EXPECT_TRUE(LineStartingWith(f.caption).endsWith("= " + flow->text())) << LineStartingWith(f.caption).toStdString();
      // Back in I-P the quantity of the new kind is the one shown there.
      switchTo(TUnitPreset::IP);
      EXPECT_EQ(flow->text(), shown);
    }
  }
  // What was typed in one kind never comes back in another: 6 ft/s typed,
  // shown in m/s, taken as a mass flow, then as a velocity again.
  switchTo(TUnitPreset::IP);
  Find<QRadioButton>("RBVCap")->click();
  TypeAndLeave("EditVCap", "6");
  switchTo(TUnitPreset::Default);
  Find<QRadioButton>("RBMCap")->click();
  Find<QRadioButton>("RBVCap")->click();
  const QString velocity = flow->text();
  switchTo(TUnitPreset::IP);
  EXPECT_NE(flow->text(), "6");
  switchTo(TUnitPreset::Default);
  EXPECT_EQ(flow->text(), velocity);
}

// "Add ->" and "Calculate ->" name a field whose text is no number (the
// focus still in it) and note nothing, neither a prefix of it nor an empty
// result.
TEST_F(PressureDropPage, AddAndCalculateNameAFieldThatHoldsNoNumber) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Type("EditConc", "30");
  Type("EditT", "-3O");
  window.AddNote();
  window.PressureDropPage()->CalcPressureDropAndCapacity();  // Alt+C: the focus stays
  ASSERT_EQ(desktop.errors.size(), 2);
  for (const QString& error : desktop.errors) EXPECT_TRUE(error.contains("-3O")) << error.toStdString();
  EXPECT_EQ(Find<QPlainTextEdit>("NotePad")->toPlainText(), "");
}

// A number no double holds in the unit switched to (1.7e308 kg/h in lb/h,
// 1.7e308 °C in °F) is not available there: "NA", never the number of the
// unit before; a calculation names it with its page instead of computing
// with it, and the unit it was typed in brings it back.
TEST_F(PressureDropPage, AConversionBeyondADoubleIsNotAvailable) {
  window.SelectPropFluid(testing::FluidIndex("Propylene glycol - water"));
  Type("EditConc", "30");
  Find<QRadioButton>("RBMCap")->click();
  struct Case {
    const char* field;
    std::function<void()> calculate;
    const char* named;
  };
  const Case cases[] = {
      {"EditVCap", [this] { Calculate(); }, "Properties > Calculate dP & Q > Massflow [lb/h]: 'NA'"},
      {"EditT", [this] { Calculate(); }, "Properties > Calculate dP & Q > Inlet temperature [°F]: 'NA'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    window.Units() = TUnitSelection{};
    window.UnitsChanged();
    auto* edit = Find<TvlkNumInp>(c.field);
    BringFieldForward(*edit, window);
    TypeAndLeave(c.field, "1.7e308");
    ASSERT_EQ(edit->text(), "1.7E308");
    window.Units() = UnitPreset(TUnitPreset::IP);
    window.UnitsChanged();
    EXPECT_EQ(edit->text(), "NA");
    EXPECT_FALSE(EditValue(*edit));
    window.ClearNotePad();
    desktop.errors.clear();
    c.calculate();
    ASSERT_EQ(desktop.errors.size(), 1);
    EXPECT_TRUE(desktop.errors[0].startsWith(c.named)) << desktop.errors[0].toStdString();
    EXPECT_TRUE(Find<QPlainTextEdit>("NotePad")->toPlainText().isEmpty());
    window.Units() = TUnitSelection{};
    window.UnitsChanged();
    EXPECT_EQ(edit->text(), "1.7E308");
    EXPECT_EQ(EditValue(*edit), 1.7e308);
    TypeAndLeave(c.field, "1");
  }
}

}  // namespace
}  // namespace quelvor
