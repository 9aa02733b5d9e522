// The main window as a user drives it: fluid chosen by trade name or in the
// category tree, numbers typed into the edits, results read off the labels.

#include "app/MQuelvor.h"
#include "app/pages/UPlotModule.h"
#include "app/UPropertyViews.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/pages/UComparePage.h"
#include "app/pages/UPressureDropPage.h"
#include "app/pages/UPlotModule.h"
#include "app/pages/UTableModule.h"
#include "app/widgets/UEditValues.h"
#include "app/widgets/UFluidTree.h"
#include "app/UPropertyViews.h"
#include "controls/CvlkGrids.h"
#include "controls/CvlkNumInp.h"
#include "core/CvlkQuelvor.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "plot/CvlkPagePlotControl.h"
#include "plot/CvlkPlot.h"
#include "tests/app/ProgramFixture.h"

namespace quelvor {
namespace {

using testing::OwnCatalogue;

constexpr const char* kPropyleneGlycol = "Propylene glycol - water";
constexpr const char* kReadyMixed = "Aspen Temper -20";
constexpr const char* kEthyleneGlycol = "Ethylene glycol - water";

// Copy and save without the desktop: the text copied, and a file name to save to.
class RecordingDesktop : public TQuelvorDesktop {
 public:
  void CopyToClipboard(const QString& text) override { copied = text; }
  std::optional<TvlkChosenFile> SaveFileName(QWidget*, const QString& filter, const QString&) override {
    askedFilter = filter;
    if (!saveTo) return std::nullopt;
    return TvlkChosenFile::Take(*saveTo);
  }
  QString copied;
  QString askedFilter;
  std::optional<QString> saveTo;
};

class MainWindow : public ::testing::Test {
 protected:
  MainWindow() : window(testing::ProgramFolders()) {
    window.SetDesktop(desktop);
    window.show();
    QApplication::processEvents();
  }

  template <class W>
  W* Find(const char* name) {
    W* widget = window.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Label(const char* name) { return Find<QLabel>(name)->text(); }

  void ChooseByTradeName(const char* tradeName) {
    window.findChild<QTabWidget*>("PCQuelvor")->setCurrentIndex(1);
    auto* list = Find<QListWidget>("LBNames");
    const QList<QListWidgetItem*> items = list->findItems(tradeName, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << tradeName;
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
  }

  void TypeInto(const char* editName, const QString& text) {
    auto* edit = Find<TvlkNumInp>(editName);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  static QString Expected(double value) { return QString::fromStdString(FormatNumberNA(value)); }

  RecordingDesktop desktop;
  TFormQuelvor window;
};

TEST_F(MainWindow, ShowsTheFluidModelsPropertiesForTypedInputs) {
  ChooseByTradeName(kPropyleneGlycol);
  TypeInto("EditConc", "30");
  TypeInto("EditT", "-5");
  auto own = OwnCatalogue(kPropyleneGlycol);
  TvlkQuelvorFluid& fluid = *own->Fluid();
  EXPECT_EQ(Label("EditRho"), Expected(fluid.RhoTX(-5, 30)));
  EXPECT_EQ(Label("EditCp"), Expected(fluid.CpTX(-5, 30)));
  EXPECT_EQ(Label("EditCond"), Expected(fluid.CondTX(-5, 30)));
  EXPECT_EQ(Label("EditMu"), Expected(fluid.MuTX(-5, 30)));
  EXPECT_EQ(Label("EditNu"), Expected(fluid.NuTX(-5, 30)));
  EXPECT_EQ(Label("LblRho"), "Density [kg/m^3]");
  EXPECT_TRUE(Find<QComboBox>("CBConcUnit")->isVisible());
  EXPECT_FALSE(Find<QLabel>("EditX0")->isVisible());

  // The freezing-point input gives the concentration. Each keystroke is an
  // input: "-2" on the way to "-20" narrows the temperature range, but only
  // while it is shown.
  QTest::mouseClick(Find<QRadioButton>("RBTFreeze"), Qt::LeftButton);
  EXPECT_FALSE(Find<TvlkNumInp>("EditConc")->isEnabled());
  TypeInto("EditTFreeze", "-20");
  EXPECT_EQ(Find<TvlkNumInp>("EditT")->GetValue(), -5);
  const double x = fluid.XTFreeze(-20);
  const QString held = QString::fromStdString(FormatFixed(x, 12, 2, '.'));
  EXPECT_EQ(Find<TvlkNumInp>("EditConc")->text(), held) << "as held";
  EXPECT_EQ(Label("EditRho"), Expected(fluid.RhoTX(-5, held.toDouble())));
}

// A radio button never turns a number the page filled in into an input: a
// freezing point outside its range gives no concentration, and choosing the
// concentration then finds it empty; the same the other way round.
TEST_F(MainWindow, ARadioClickNeverMakesAStandInTheInput) {
  ChooseByTradeName(kPropyleneGlycol);
  TypeInto("EditConc", "30");
  TypeInto("EditT", "-10");  // liquid at 30 %, not at 5 %
  auto* conc = Find<TvlkNumInp>("EditConc");
  auto* freeze = Find<TvlkNumInp>("EditTFreeze");
  QTest::mouseClick(Find<QRadioButton>("RBTFreeze"), Qt::LeftButton);
  TypeInto("EditTFreeze", "-60");
  QTest::keyClick(freeze, Qt::Key_Tab);
  EXPECT_TRUE(HasRangeMark(*freeze));
  EXPECT_EQ(conc->text(), "-");
  EXPECT_EQ(Label("EditRho"), "-");
  EXPECT_FALSE(HasRangeMark(*Find<TvlkNumInp>("EditT")));

  QTest::mouseClick(Find<QRadioButton>("RBConc"), Qt::LeftButton);
  EXPECT_EQ(conc->text(), "");
  EXPECT_FALSE(HasRangeMark(*conc));
  EXPECT_EQ(Label("EditRho"), "-");
  EXPECT_EQ(Label("LTMin"), "-");

  TypeInto("EditConc", "3");
  EXPECT_TRUE(HasRangeMark(*conc));
  QTest::mouseClick(Find<QRadioButton>("RBTFreeze"), Qt::LeftButton);
  EXPECT_EQ(freeze->text(), "");
  EXPECT_EQ(Label("EditRho"), "-");
  // The temperature is measured against no stand-in concentration.
  EXPECT_FALSE(HasRangeMark(*Find<TvlkNumInp>("EditT")));
}

// A window made while the program's separator is ',', as on a German desktop.
class CommaMainWindow : public ::testing::Test {
 protected:
  struct CommaSetting {
    CommaSetting() { SetDecimalSeparator(','); }
    ~CommaSetting() { SetDecimalSeparator('.'); }
  };
  CommaMainWindow() : window(testing::ProgramFolders()) {
    window.show();
    QApplication::processEvents();
  }

  CommaSetting comma;  // made before the window, undone after it
  TFormQuelvor window;
};

TEST_F(CommaMainWindow, ReadsAndTypesDecimalCommas) {
  window.SelectPropFluid(testing::FluidIndex(kPropyleneGlycol));
  const auto type = [&](const char* name, const QString& text) {
    auto* edit = window.findChild<TvlkNumInp*>(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  const auto label = [&](const char* name) { return window.findChild<QLabel*>(name)->text(); };
  type("EditConc", "30");
  type("EditT", "0");
  EXPECT_EQ(label("EditRho"), "1031,5");
  type("EditT", "-12,5");
  EXPECT_EQ(window.findChild<TvlkNumInp*>("EditT")->GetValue(), -12.5);
  auto own = OwnCatalogue(kPropyleneGlycol);
  EXPECT_EQ(label("EditRho"), QString::fromStdString(FormatNumberNA(own->Fluid()->RhoTX(-12.5, 30), ',')));
}

// A German keypad's or a spreadsheet's point, typed or pasted into the
// temperature, stays as typed and is the decimal comma: the results are
// those of the number meant, not of its digits run together, and leaving
// shows it with the comma.
TEST_F(CommaMainWindow, APointTypedOrPastedIntoTheTemperatureIsTheDecimalComma) {
  window.SelectPropFluid(testing::FluidIndex(kPropyleneGlycol));
  auto* conc = window.findChild<TvlkNumInp*>("EditConc");
  auto* temperature = window.findChild<TvlkNumInp*>("EditT");
  ASSERT_NE(conc, nullptr);
  ASSERT_NE(temperature, nullptr);
  conc->setFocus();
  conc->selectAll();
  QTest::keyClicks(conc, "35");
  QTest::keyClick(conc, Qt::Key_Tab);
  auto own = OwnCatalogue(kPropyleneGlycol);
  struct Case {
    const char* text;
    bool pasted;
    double value;
    const char* shown;  // once left
  };
  for (const Case& c : {Case{"12.5", false, 12.5, "12,50"}, Case{"-12.5", false, -12.5, "-12,50"},
                        Case{"-6.5", false, -6.5, "-6,50"}, Case{"-12.5", true, -12.5, "-12,50"}}) {
    SCOPED_TRACE(std::string(c.text) + (c.pasted ? " pasted" : " typed"));
    temperature->setFocus();
    temperature->selectAll();
    if (c.pasted) {
      QApplication::clipboard()->setText(c.text);
      QTest::keyClick(temperature, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(temperature, c.text);
    }
    EXPECT_EQ(temperature->text(), QString(c.text));
    EXPECT_EQ(window.findChild<QLabel*>("EditRho")->text(),
              QString::fromStdString(FormatNumberNA(own->Fluid()->RhoTX(c.value, 35), ',')))
        << "read as typed";
    QTest::keyClick(temperature, Qt::Key_Tab);
    EXPECT_FALSE(temperature->hasFocus());
    EXPECT_EQ(temperature->text(), QString(c.shown));
    EXPECT_EQ(temperature->GetValue(), c.value);
    EXPECT_EQ(window.findChild<QLabel*>("EditRho")->text(),
              QString::fromStdString(FormatNumberNA(own->Fluid()->RhoTX(c.value, 35), ',')));
  }
}

// A ready-mixed product has one table whose columns carry their own units:
// the tool bar names no unit above it. A solution's tables name the unit of
// the table in front.
TEST_F(MainWindow, TablesNameAUnitOnlyAboveATableOfOneUnit) {
  TPropertyViews& views = window.PropertyViews();
  window.PropertiesPages()->setCurrentWidget(views.TableModule().Page());
  auto* units = Find<QLabel>("LblUnits");
  for (const char* fluid : {"Aspen Temper -20", kPropyleneGlycol, "Aspen Temper -20"}) {
    SCOPED_TRACE(fluid);
    ChooseByTradeName(fluid);
    QApplication::processEvents();
    const bool fixedProduct = fluid != std::string(kPropyleneGlycol);
    EXPECT_EQ(units->isVisible(), !fixedProduct);
    if (!fixedProduct) {
      EXPECT_EQ(units->text(), "     Units [kg/m^3]");
    }
  }
}

// Switching the concentration base rebuilds the plot in front and leaves the
// tables behind to be rebuilt: both speak of the base the inputs use.
TEST_F(MainWindow, PlotsAndTablesFollowTheConcentrationBase) {
  ChooseByTradeName(kPropyleneGlycol);
  TPropertyViews& views = window.PropertyViews();
  window.PropertiesPages()->setCurrentWidget(&views.PlotsTab());
  auto* unit = Find<QComboBox>("CBConcUnit");
  const auto choose = [&](int index) {
    unit->setCurrentIndex(index);
    emit unit->activated(index);
  };
  const auto freezingPlotX = [&] {
    return views.PlotsTab().PlotControl().GetPage(5).Plot().Surface().XAxis().Title.Value;
  };
  const auto tableCorner = [&] {
    window.PropertiesPages()->setCurrentWidget(views.TableModule().Page());
    const std::string corner = views.TableModule().Grid(0)->GetCells(0, 0);
    window.PropertiesPages()->setCurrentWidget(&views.PlotsTab());
    return corner;
  };
  EXPECT_EQ(freezingPlotX(), "Concentration [mass %]");
  for (const int index : {1, 0}) {
    choose(index);
    const bool volume = index == 1;
    EXPECT_FALSE(views.PlotsStale());
    EXPECT_TRUE(views.TablesStale());
    EXPECT_EQ(freezingPlotX(), volume ? "Concentration [vol %]" : "Concentration [mass %]");
    EXPECT_EQ(tableCorner(), volume ? "T [°C] / X [vol %]" : "T [°C] / X [mass %]");
  }
}

TEST_F(MainWindow, LimitsAndRowsFollowTheFluidChosenInTheTree) {
  auto* tree = Find<QTreeWidget>("TVCategory");
  const QList<QTreeWidgetItem*> found =
      tree->findItems("ASHRAE, Carbon dioxide", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  tree->setCurrentItem(found.first());
  EXPECT_EQ(Find<QRadioButton>("RBConc")->text(), "Quality");
  EXPECT_FALSE(Find<QRadioButton>("RBTFreeze")->isVisible());
  EXPECT_EQ(Label("LCXMax"), "Max Quality:");
  EXPECT_EQ(Label("LXMax"), "1.0");
  EXPECT_TRUE(Find<QLabel>("EditX0")->isVisible());
  EXPECT_EQ(Label("LblX0"), "Saturation pressure [bar]");
  EXPECT_FALSE(Find<QPushButton>("RhoBtn")->isVisible()) << "no quality from a density";
  // A category node leaves the fluid as it is.
  tree->setCurrentItem(found.first()->parent());
  EXPECT_EQ(Label("LblX0"), "Saturation pressure [bar]");
  // The name list follows the tree's choice when it comes to front.
  window.findChild<QTabWidget*>("PCQuelvor")->setCurrentIndex(1);
  EXPECT_EQ(Find<QListWidget>("LBNames")->currentItem()->text(), "ASHRAE, Carbon dioxide");
}

// A long translation of the concentration units widens their list however
// narrow the window is.
TEST(MainWindowLayout, ConcentrationUnitListShowsItsLongestText) {
  const std::string longUnit = "Massenanteil in Prozent";
  SetTextTranslator([&](std::string_view, std::string_view text) {
    return text == "Mass %" ? longUnit : std::string(text);
  });
  {
    TFormQuelvor window(testing::ProgramFolders());
    window.SelectPropFluid(testing::FluidIndex(kPropyleneGlycol));
    window.show();
    window.resize(window.minimumSize());
    QApplication::processEvents();
    auto* units = window.findChild<QComboBox*>("CBConcUnit");
    ASSERT_TRUE(units->isVisible());
    EXPECT_EQ(units->itemText(0).toStdString(), longUnit);
    EXPECT_GT(units->width(), units->fontMetrics().horizontalAdvance(QString::fromStdString(longUnit)));
  }
  SetTextTranslator({});
}

// The plots tab at the window's own size: every tool button shows (none
// behind the tool bar's extension), and a click on a menu word opens its menu.
TEST_F(MainWindow, PlotsTabShowsEveryToolAndItsMenuWordsOpenMenus) {
  window.PropertiesPages()->setCurrentWidget(&window.PropertyViews().PlotsTab());
  QApplication::processEvents();
  auto* tools = Find<QWidget>("PPCPropertiesToolBar");
  ASSERT_NE(tools, nullptr);
  const QList<QToolButton*> buttons = tools->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 9);
  for (const QToolButton* button : buttons) {
    EXPECT_TRUE(button->isVisible() && tools->rect().contains(button->geometry()))
        << button->text().toStdString();
  }
  auto* menus = Find<QToolBar>("PPCPropertiesMenuBar");
  ASSERT_NE(menus, nullptr);
  ASSERT_EQ(menus->actions().size(), 5);
  for (QAction* item : menus->actions()) {
    auto* button = qobject_cast<QToolButton*>(menus->widgetForAction(item));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup) << item->text().toStdString();
  }
  // A click on "Plot" drops the menu down.
  QMenu* plotMenu = menus->actions().front()->menu();
  bool opened = false;
  QTimer::singleShot(0, plotMenu, [plotMenu, &opened] {
    opened = plotMenu->isVisible();
    plotMenu->close();
  });
  QTest::mouseClick(menus->widgetForAction(menus->actions().front()), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(opened);
}

TEST_F(MainWindow, UnitsChangeCaptionsAndValues) {
  ChooseByTradeName(kPropyleneGlycol);
  TypeInto("EditConc", "30");
  window.Units() = UnitPreset(TUnitPreset::IP);
  window.ApplyUnits();
  EXPECT_EQ(Label("LblT"), "Temperature [°F]:");
  EXPECT_EQ(Label("LblRho"), "Density [lb/ft^3]");
  EXPECT_EQ(Label("LCTMin"), "T min [°F]:");
  TypeInto("EditT", "23");
  auto own = OwnCatalogue(kPropyleneGlycol);
  ApplyCatalogueUnits(*own, window.Units());
  EXPECT_EQ(Label("EditRho"), Expected(own->Fluid()->RhoTX(23, 30)));
  EXPECT_EQ(Label("EditMu"), Expected(own->Fluid()->MuTX(23, 30)));
}

// Looking at a ready-mixed product leaves the freezing point and the
// concentration typed for the solutions; coming back shows them again.
TEST_F(MainWindow, AReadyMixedProductLeavesTheSolutionsInputs) {
  ChooseByTradeName(kPropyleneGlycol);
  QTest::mouseClick(Find<QRadioButton>("RBTFreeze"), Qt::LeftButton);
  TypeInto("EditTFreeze", "-15");
  auto own = OwnCatalogue(kPropyleneGlycol);
  const QString conc = QString::fromStdString(FormatFixed(own->Fluid()->XTFreeze(-15), 12, 2, '.'));
  ASSERT_EQ(Find<TvlkNumInp>("EditConc")->text(), conc);
  const QString viscosity = Label("EditMu");
  ChooseByTradeName(kReadyMixed);
  ChooseByTradeName(kPropyleneGlycol);
  EXPECT_EQ(Find<TvlkNumInp>("EditTFreeze")->text().toStdString(), "-15.00");
  EXPECT_EQ(Find<TvlkNumInp>("EditConc")->text(), conc) << conc.toStdString();
  EXPECT_EQ(Label("EditMu"), viscosity) << viscosity.toStdString();
}

// A ready-mixed product's valid area is its own range whichever input the
// solutions use, without concentration rows.
TEST_F(MainWindow, AReadyMixedProductShowsItsOwnValidArea) {
  auto own = OwnCatalogue(kReadyMixed);
  double tMin = 0, tMax = 0;
  own->Fluid()->TMinMax(tMin, tMax);
  const auto fixed = [](double value) { return FormatFixed(value, 10, 2, '.'); };
  for (const char* radio : {"RBConc", "RBTFreeze"}) {
    SCOPED_TRACE(radio);
    ChooseByTradeName(kPropyleneGlycol);
    QTest::mouseClick(Find<QRadioButton>(radio), Qt::LeftButton);
    ChooseByTradeName(kReadyMixed);
    EXPECT_EQ(Label("LTMin").toStdString(), fixed(tMin));
    EXPECT_EQ(Label("LTMax").toStdString(), fixed(tMax));
    EXPECT_EQ(Label("LTFreeze").toStdString(), fixed(own->Fluid()->TFreezeX(0)));
    EXPECT_FALSE(Find<QLabel>("LCXMin")->isVisible());
    EXPECT_FALSE(Find<QLabel>("LXMax")->isVisible());
  }
}

// Tab walks each page's inputs in reading order, through the capacity's
// check box on the pressure-drop page, and on out of the Notepad without
// typing into a note.
TEST_F(MainWindow, TabWalksThePagesInputsAndLeavesTheNotepad) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ChooseByTradeName(kEthyleneGlycol);
  const auto walk = [](QWidget* from, int steps) {
    std::vector<std::string> names;
    from->setFocus();
    for (int i = 0; i < steps; ++i) {
      QWidget* focus = QApplication::focusWidget();
      names.push_back(focus != nullptr ? focus->objectName().toStdString() : "");
      QTest::keyClick(focus != nullptr ? focus : from, Qt::Key_Tab);
    }
    return names;
  };
  window.AddNote();
  const QString note = Find<QPlainTextEdit>("NotePad")->toPlainText();
  const std::vector<std::string> properties = walk(Find<TvlkNumInp>("EditT"), 8);
  EXPECT_THAT(properties, ::testing::ElementsAre("EditT", "RBConc", "EditConc", "CBConcUnit", "RhoBtn", "AddNoteBtn",
                                                 "NotePad", ::testing::Ne("NotePad")));
  EXPECT_EQ(Find<QPlainTextEdit>("NotePad")->toPlainText(), note);

  window.PropertiesPages()->setCurrentWidget(window.PressureDropPage());
  QApplication::processEvents();
  const std::vector<std::string> pressureDrop = walk(Find<TvlkNumInp>("EditLDp"), 6);
  EXPECT_THAT(pressureDrop, ::testing::ElementsAre("EditLDp", "GBCap", "CBCap", "EditCap", "CalcCapBtn", "NotePad"));
}

// A typed temperature is not lost to the limits of the moment: at 5 % it is
// below the range, stays as typed with a red frame and the range as its tool
// tip, and nothing is computed; at 30 % it counts.
TEST_F(MainWindow, ATypedTemperatureOutlastsTheLimitsOfTheMoment) {
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ChooseByTradeName(kEthyleneGlycol);
  TypeInto("EditConc", "5");
  auto* temperature = Find<TvlkNumInp>("EditT");
  TypeInto("EditT", "-6");
  QTest::keyClick(temperature, Qt::Key_Tab);
  ASSERT_FALSE(temperature->hasFocus());
  EXPECT_EQ(temperature->text().toStdString(), "-6.00");
  EXPECT_THAT(temperature->toolTip().toStdString(), ::testing::StartsWith("Outside the valid range "));
  const QImage marked = temperature->grab().toImage();
  const QColor frame = marked.pixelColor(1, marked.height() / 2);
  EXPECT_GT(frame.red(), 150);
  EXPECT_LT(frame.green(), 80);
  EXPECT_EQ(Label("EditRho").toStdString(), "-");

  TypeInto("EditConc", "30");
  EXPECT_EQ(temperature->text().toStdString(), "-6.00");
  EXPECT_EQ(temperature->toolTip().toStdString(), "");
  auto own = OwnCatalogue(kEthyleneGlycol);
  EXPECT_EQ(Label("EditRho"), Expected(own->Fluid()->RhoTX(-6, 30)));
  EXPECT_EQ(Label("EditMu"), Expected(own->Fluid()->MuTX(-6, 30)));
  const QImage plain = temperature->grab().toImage();
  EXPECT_LT(plain.pixelColor(1, plain.height() / 2).red() - plain.pixelColor(1, plain.height() / 2).green(), 40);
}

TEST_F(MainWindow, NotepadAddsClearsCopiesAndSaves) {
  ChooseByTradeName(kPropyleneGlycol);
  auto* notePad = Find<QPlainTextEdit>("NotePad");
  QTest::mouseClick(Find<QPushButton>("AddNoteBtn"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("AddNoteBtn"), Qt::LeftButton);
  const QStringList lines = notePad->toPlainText().split('\n');
  EXPECT_EQ(lines.front(), QString(46, '*'));
  EXPECT_EQ(lines.count(QString(46, '*')), 1);

  QTest::mouseClick(Find<QPushButton>("CopyBtn"), Qt::LeftButton);
  EXPECT_EQ(desktop.copied, notePad->toPlainText());

  const std::string file = testing::ScratchDataHome() + "/note.dat";
  desktop.saveTo = QString::fromStdString(file);
  QTest::mouseClick(Find<QPushButton>("SaveNotePadBtn"), Qt::LeftButton);
  EXPECT_EQ(desktop.askedFilter, "Data files (*.dat)");
  std::ifstream in(file);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(QString::fromStdString(saved.str()), notePad->toPlainText() + "\n");

  QTest::mouseClick(Find<QPushButton>("ClearBtn"), Qt::LeftButton);
  EXPECT_TRUE(notePad->toPlainText().isEmpty());
  QTest::mouseClick(Find<QPushButton>("AddNoteBtn"), Qt::LeftButton);
  EXPECT_TRUE(notePad->toPlainText().startsWith(QString(46, '*')));
}

TEST_F(MainWindow, StartsLikeTheProgram) {
  EXPECT_EQ(window.windowTitle(), "Quelvor Properties");
  // The data files are in the per-user folder from the first start on.
  for (const std::string& name :
       {window.DataFiles().Pipes, window.DataFiles().Fittings, window.DataFiles().FluidLinks}) {
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  }
  // The first entries are ice slurries: the page starts on the first that is none.
  EXPECT_EQ(window.PropFluids().FluidIndex(), FluidIndexByName("ASHRAE, Carbon dioxide"));
  EXPECT_EQ(window.CompFluids().FluidIndex(), window.PropFluids().FluidIndex());
  // The compare tab beside the properties.
  ASSERT_EQ(window.MainPages()->count(), 2);
  EXPECT_EQ(window.MainPages()->tabText(1), "Compare");
  EXPECT_EQ(Find<QListWidget>("LBNames")->count(), window.PropFluids().GetFluidCount());
  EXPECT_EQ(window.PropPipeLine(), window.CompPipeLine());
  // The plots keep their data window to themselves.
  EXPECT_FALSE(window.PropertyViews().PlotsTab().PlotControl().ShowDataWindow());
  EXPECT_FALSE(window.PropertyViews().ComparePage().PlotsTab().PlotControl().ShowDataWindow());
  // The properties tabs in the order documents count them.
  QStringList tabs;
  for (int i = 0; i < window.PropertiesPages()->count(); ++i) tabs << window.PropertiesPages()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Properties", "Calculate dP && Q", "Plots", "Tables", "Information"}));
  // The tool bar runs the File menu's commands and shows their hints.
  QStringList tools;
  for (QAction* action : Find<QToolBar>("ToolBar1")->actions())
    if (!action->isSeparator()) tools << action->objectName() + ": " + action->toolTip();
  EXPECT_EQ(tools, (QStringList{"FileNewCmd: New inputs", "FileOpenCmd: Open inputs", "FileSaveCmd: Save inputs",
                                "FileSaveAsCmd: Save inputs as", "FilePrintCmd: Print report", "FileExitCmd: Exit"}));
}

// The window keeps the width it has whatever fluid or page is shown: every
// page fits inside it.
TEST_F(MainWindow, KeepsItsWidthWhateverFluidOrPageIsShown) {
  QApplication::processEvents();
  const int width = window.width();
  for (const char* fluid : {"Ice slurry, Ethanol", "Propylene glycol - water", "ASHRAE, Carbon dioxide"}) {
    window.SelectPropFluid(FluidIndexByName(fluid));
    for (int tab = 0; tab < window.PropertiesPages()->count(); ++tab) {
      window.PropertiesPages()->setCurrentIndex(tab);
      QApplication::processEvents();
      EXPECT_EQ(window.width(), width) << fluid << ", tab " << tab;
    }
  }
  window.MainPages()->setCurrentIndex(1);
  auto* compare = window.findChild<QTabWidget*>("PCCompare");
  for (int tab = 0; tab < compare->count(); ++tab) {
    compare->setCurrentIndex(tab);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), width) << "compare tab " << tab;
  }
}

TEST(MainWindowLifetime, LinkGroupsAndNotepadSwitchesOutliveTheWindow) {
  const TInfoLink link{"Sheet", "https://example.com/sheet", true};
  {
    TFormQuelvor window(testing::ProgramFolders());
    GetOrAddLinkGroup(window.FluidLinks(), "Propylene glycol - water").Links.push_back(link);
    GetOrAddLinkGroup(window.FluidLinks(), "Ethanol - water");
    window.NotepadPreferences().Rho = false;
  }
  TFormQuelvor window(testing::ProgramFolders());
  const TLinkGroup* group = FindLinkGroup(window.FluidLinks(), "Propylene glycol - water");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Links, std::vector<TInfoLink>{link});
  EXPECT_EQ(FindLinkGroup(window.FluidLinks(), "Ethanol - water"), nullptr) << "a group without links is not written";
  EXPECT_FALSE(window.NotepadPreferences().Rho);
  window.NotepadPreferences().Rho = true;
  group = nullptr;
  window.FluidLinks().clear();
}

// A fit fluid saved without a type: no category without a name, the fluid at
// the tree's root after the categories, chosen like any other.
TEST(FluidTreeView, AFluidWithoutATypeShowsAtTheRootUnderNoNamelessNode) {
  TFluidsList registry(TCatalogueEnvironment{});
  registry.AddFluid(FluidInfoFitFile, "Salt", "", "Brine 1", "", "", nullptr);
  registry.AddFluid(FluidInfoFitFile, "", "", "Untyped brine", "", "", nullptr);
  QTreeWidget tree;
  FillFluidTree(tree, registry, Qt::UserRole);
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Salt");
  EXPECT_EQ(tree.topLevelItem(0)->childCount(), 1);
  QTreeWidgetItem* untyped = tree.topLevelItem(1);
  EXPECT_EQ(untyped->text(0), "Untyped brine");
  EXPECT_EQ(untyped->childCount(), 0);
  EXPECT_EQ(untyped->data(0, Qt::UserRole).toInt(), 1);
  EXPECT_EQ(FindFluidNode(tree, "Untyped brine", Qt::UserRole), untyped);
  EXPECT_EQ(FindFluidNode(tree, "Salt", Qt::UserRole), nullptr) << "a category is no fluid";
}

}  // namespace
}  // namespace quelvor

