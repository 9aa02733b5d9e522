// The concentration from a measured density: the search, its failure
// messages and the dialog's OK state.

#include "app/dialogs/DConcFromRho.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/MQuelvor.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkQtText.h"
#include "core/vlkUserNumber.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/RecordingMessageBoxes.h"

namespace quelvor {
namespace {

using testing::OwnCatalogue;

// The density comes from RhoTX at a known concentration, and the search must give that
// concentration back within 1e-6. Glycol and salt have densities that rise with the concentration,
// and alcohol has a density that falls with it. So a search that works in only one direction fails
// at least one case.
TEST(ConcFromRho, FindsTheConcentrationWhoseDensityWasMeasured) {
  // Densities rising (glycol, salt) and falling (alcohol) with the concentration.
  const struct {
    const char* fluid;
    double T;
    double X;
  } cases[] = {{"Propylene glycol - water", -5, 30}, {"Sodium chloride - water", 0, 12.5}, {"Ethanol - water", 10, 40}};
  for (const auto& c : cases) {
    auto fluids = OwnCatalogue(c.fluid);
    TvlkQuelvorFluid& fluid = *fluids->Fluid();
    const double density = fluid.RhoTX(c.T, c.X);
    // The temperature passed here must be the same one the density was computed at. Otherwise the
    // search would look for the concentration on a different density curve.
    const TConcFromRhoResult result = FindConcentrationFromDensity(fluid, c.T, density);
    ASSERT_TRUE(result.Found) << c.fluid;
    EXPECT_NEAR(result.X, c.X, 1e-6) << c.fluid;
    EXPECT_EQ(result.Messages, std::vector<std::string>{"Concentration succesfully found"});
    // The search may switch off the fluid's range check while it works, but it must leave Validate
    // set when it returns. The check runs for every fluid in the loop.
    EXPECT_TRUE(fluid.Validate) << "range check restored";
  }
}

// Both fluids are used so that the message is tested for a density rising with X and for a density
// falling with X.
TEST(ConcFromRho, ADensityBeyondTheRangeFailsAndNamesTheDensitiesSmallerFirst) {
  for (const char* name : {"Propylene glycol - water", "Ethanol - water"}) {
    auto fluids = OwnCatalogue(name);
    TvlkQuelvorFluid& fluid = *fluids->Fluid();
    double xMin = 0;
    double xMax = 0;
    // XMinMaxT fills the concentration bounds valid at 0 °C. The two end densities a and b come
    // from those bounds.
    fluid.XMinMaxT(0, xMin, xMax);
    const double a = fluid.RhoTX(0, xMin);
    const double b = fluid.RhoTX(0, xMax);
    // Adding 80 to the larger end density puts the target outside the range whichever way the
    // density runs with X.
    const TConcFromRhoResult result = FindConcentrationFromDensity(fluid, 0, std::max(a, b) + 80);
    EXPECT_FALSE(result.Found) << name;
    // A failed search reports X as 0, not as the nearer bound.
    EXPECT_EQ(result.X, 0);
    ASSERT_EQ(result.Messages.size(), 4u);
    EXPECT_EQ(result.Messages[0], "Could not find a concentration within");
    EXPECT_EQ(result.Messages[1], "the valid bounds at: T = 0.0 [°C]:");
    // The expected texts are built with one decimal, as the message prints them. The density line
    // uses min and max because the smaller density is named first even when it belongs to xMax.
    EXPECT_EQ(result.Messages[2], QString("%1 <= X <= %2").arg(xMin, 0, 'f', 1).arg(xMax, 0, 'f', 1).toStdString());
    EXPECT_EQ(result.Messages[3], QString("where: %1 <= rho <= %2")
                                      .arg(std::min(a, b), 0, 'f', 1)
                                      .arg(std::max(a, b), 0, 'f', 1)
                                      .toStdString())
        << name;
    EXPECT_TRUE(fluid.Validate);
  }
}

// The dialog's state follows the last search. Any edit of the density throws the found result away
// until Find runs again.
TEST(ConcFromRho, EditingTheDensityAfterASearchDisablesOKAndEmptiesTheResultUntilTheNextSearch) {
  auto fluids = OwnCatalogue("Propylene glycol - water");
  TConcFromRhoDlg dialog;
  dialog.SetFluid(*fluids, -5);
  // OK starts disabled because no search has found a concentration yet.
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  EXPECT_TRUE(dialog.DensityUnitLabel()->text().startsWith("[kg/m")) << dialog.DensityUnitLabel()->text().toStdString();
  // Six decimals keep the density close enough for the search to land within 1e-6 of 30.
  dialog.EditDensity()->setText(QString::number(fluids->Fluid()->RhoTX(-5, 30), 'f', 6));
  dialog.CalcConcButton()->click();
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  // The concentration found, held in full and shown without a tail of digits.
  const QString found = dialog.EditResult()->text();
  // The text is rounded to two decimals, but the field's number and Result() hold the same full
  // value. Accepting the dialog therefore passes on what was found, not the rounded text.
  EXPECT_EQ(found, "30.00");
  EXPECT_EQ(dialog.EditResult()->Number(), static_cast<long double>(dialog.Result()));
  EXPECT_NEAR(dialog.Result(), 30, 1e-6);
  // The text "1" lies far below any glycol-water density. The edit alone must disable OK, and the
  // search after it must fail.
  dialog.EditDensity()->setText("1");
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  EXPECT_EQ(dialog.EditResult()->text(), "");
  dialog.CalcConcButton()->click();
  EXPECT_FALSE(dialog.OKButton()->isEnabled());
  EXPECT_EQ(dialog.EditResult()->text(), "") << "a failed search shows no concentration";
  // The memo holds the four lines of a failed search.
  EXPECT_EQ(dialog.Memo()->toPlainText().split('\n').size(), 4);

  // The first density again finds the concentration the result held before.
  dialog.EditDensity()->setText(QString::number(fluids->Fluid()->RhoTX(-5, 30), 'f', 6));
  // After a failure, the first density finds the same concentration and shows the same text again.
  dialog.CalcConcButton()->click();
  EXPECT_TRUE(dialog.OKButton()->isEnabled());
  EXPECT_EQ(dialog.EditResult()->text(), found);
  EXPECT_NEAR(dialog.Result(), 30, 1e-6);
}

// Opened again, the dialog shows none of the last search's messages, found
// or failed.
TEST(ConcFromRho, OpenedAgainTheDialogShowsNoMessagesOfTheLastSearch) {
  auto fluids = OwnCatalogue("Propylene glycol - water");
  TConcFromRhoDlg dialog;
  // The loop runs once after a failed search (1.0) and once after a successful one. This shows
  // that SetFluid clears the dialog in both cases.
  for (const double density : {1.0, fluids->Fluid()->RhoTX(-5, 30)}) {
    dialog.SetFluid(*fluids, -5);
    dialog.EditDensity()->setText(QString::number(density, 'f', 6));
    dialog.CalcConcButton()->click();
    ASSERT_FALSE(dialog.Memo()->toPlainText().isEmpty()) << density;
    // A second SetFluid is how the dialog is opened again. It must empty the memo and the result
    // and disable OK.
    dialog.SetFluid(*fluids, -5);
    EXPECT_EQ(dialog.Memo()->toPlainText(), "") << density;
    EXPECT_EQ(dialog.EditResult()->text(), "");
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
  }
}

// The result is empty until a search finds a concentration; clicked into and
// left for the density, it names nothing and keeps no focus.
TEST(ConcFromRho, TheEmptyResultIsLeftWithoutAWord) {
  auto fluids = OwnCatalogue("Propylene glycol - water");
  TConcFromRhoDlg dialog;
  dialog.SetFluid(*fluids, -5);
  // The recording boxes collect any error the result field would raise when it loses the focus
  // while empty.
  RecordingMessageBoxes boxes;
  dialog.EditResult()->SetMessageBoxes(boxes);
  dialog.show();
  // The window must be active before the mouse clicks can move the focus.
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ASSERT_EQ(dialog.EditResult()->text(), "");
  QTest::mouseClick(dialog.EditResult(), Qt::LeftButton);
  ASSERT_TRUE(dialog.EditResult()->hasFocus());
  QTest::mouseClick(dialog.EditDensity(), Qt::LeftButton);
  EXPECT_TRUE(dialog.EditDensity()->hasFocus());
  // The empty result field raises no error when it loses the focus.
  EXPECT_EQ(boxes.errors, QStringList{});
}

// A density pasted with its unit (or from a row of cells) goes in whole;
// "Find" names it instead of searching with the density of before.
TEST(ConcFromRho, APastedTextThatIsNoNumberIsNamedAndNotSearched) {
  auto fluids = OwnCatalogue("Propylene glycol - water");
  TConcFromRhoDlg dialog;
  dialog.SetFluid(*fluids, -5);
  RecordingMessageBoxes boxes;
  dialog.EditDensity()->SetMessageBoxes(boxes);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // The two texts are a density with its unit and two cells separated by a tab. Neither text is a
  // number as a whole.
  for (const QString& pasted : {QString("1031.54 kg/m3"), QString("1031.54\t1032.10")}) {
    boxes.errors.clear();
    dialog.EditDensity()->setFocus();
    dialog.EditDensity()->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    // Ctrl+V replaces the selected text, so the field holds exactly the pasted text.
    QTest::keyClick(dialog.EditDensity(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.EditDensity()->text(), pasted);
    dialog.CalcConcButtonClick();
    // The error quotes the text as pasted, so the user sees what was rejected.
    EXPECT_EQ(boxes.errors, QStringList{QString("'%1' is not a valid numeric input.").arg(pasted)});
    // The memo stays empty, which shows the search did not run on an earlier density.
    EXPECT_EQ(dialog.Memo()->toPlainText(), "") << "no search with the density of before";
    EXPECT_FALSE(dialog.OKButton()->isEnabled());
  }
}

// OK in the dialog puts the concentration into the properties page.
class AcceptingDesktop : public TQuelvorDesktop {
 public:
  // This stands in for the modal run. It types the density, clicks Find and answers Accepted only
  // when the search enabled OK, so a failed search acts like Cancel.
  int ExecDialog(QDialog& dialog) override {
    auto& rho = dynamic_cast<TConcFromRhoDlg&>(dialog);
    rho.EditDensity()->setText(QString::number(density, 'f', 6));
    rho.CalcConcButton()->click();
    return rho.OKButton()->isEnabled() ? QDialog::Accepted : QDialog::Rejected;
  }
  // The test sets this before opening the dialog. It is the density the dialog will receive.
  double density = 0;
};

TEST(ConcFromRho, OKSetsTheConcentrationOfThePropertiesPage) {
  TFormQuelvor window(testing::ProgramFolders());
  AcceptingDesktop desktop;
  window.SetDesktop(desktop);
  window.SelectPropFluid(FluidIndexByName("Propylene glycol - water"));
  window.PropertiesPage().TypeText(TPropEdit::Temperature, "0");
  // The density belongs to a concentration of 42 at 0 °C. It is computed on a separate catalogue
  // so that the window's own fluid is left untouched.
  desktop.density = OwnCatalogue("Propylene glycol - water")->Fluid()->RhoTX(0, 42);
  for (int opening = 1; opening <= 2; ++opening) {
    // The concentration is reset to 10 before each opening, so a value of 42 can only come from
    // the dialog.
    window.PropertiesPage().TypeText(TPropEdit::Concentration, "10");
    window.RhoBtnClick();  // the second time on the dialog that found it before
    const TvlkNumInpModel& conc = window.PropertiesPage().Edit(TPropEdit::Concentration).Model;
    EXPECT_NEAR(static_cast<double>(conc.StoredValue()), 42, 1e-6) << opening;
    // The field's number equals its stored value, so the field holds the concentration in full
    // rather than as its rounded text.
    EXPECT_EQ(conc.Number(), conc.StoredValue()) << "shown as held";
    // A density other than "-" shows that the page recomputed its results from the new
    // concentration.
    EXPECT_NE(window.PropertiesPage().Result(TResultRow::Density).Value, "-") << opening;
  }
}

}  // namespace
}  // namespace quelvor
