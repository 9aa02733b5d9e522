/*
 * Tests the page plot model, which keeps a list of curves, a list of hold curves and, for each
 * page, one flag per curve saying whether that page shows it. The tests add pages and curves,
 * switch the active page, and check that the flag lists grow, shrink and move along with curves
 * and pages. Colour cycling, naming counters, copying of added curves and the reset done by
 * ClearCurves are checked too.
 */
#include "plot/vlkPagePlotModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quelvor {
namespace {

// Builds a named curve; the defaults give a visible curve of type 1.
TvlkCurve Named(const std::string& name, bool visible = true, int curveType = 1) {
  TvlkCurve curve;
  curve.SetName(TvlkString(name));
  curve.SetVisible(visible);
  curve.CurveType = curveType;
  return curve;
}

TEST(PagePlotModelTest, ColourCycleWrapsAfterFourteenAndAdvancesOnExplicitColours) {
  TvlkPagePlotModel model;
  const ColorValue expected[] = {0x000000, 0xFF0000, 0x0000FF, 0x008000, 0x800080, 0xFF00FF, 0xFFFF00,
                                 0x808080, 0x00FF00, 0xC0C0C0, 0x000080, 0x800000, 0x008080, 0x808000};
  for (ColorValue colour : expected) {
    EXPECT_EQ(model.CreateCurve(nullptr, "c", true, CycleColorRequest, 1)->GetColor(), colour);
  }
  EXPECT_EQ(model.CreateCurve(nullptr, "c", true, CycleColorRequest, 1)->GetColor(), 0x000000);
  // An explicit colour still uses up a cycle slot. After the wrap it takes slot 1, so the next
  // cycled colour comes from slot 2.
  EXPECT_EQ(model.CreateCurve(nullptr, "c", true, 0x123456, 1)->GetColor(), 0x123456);
  EXPECT_EQ(model.CreateCurve(nullptr, "c", true, CycleColorRequest, 1)->GetColor(), 0x0000FF);
}

TEST(PagePlotModelTest, CreatedCurveTakesNameTypeVisibilityAndDeletability) {
  TvlkPagePlotModel model;
  for (int curveType : {1, 2, 3, 4, 5}) {
    // Only types 3 and 4 come out deletable.
    auto curve = model.CreateCurve(nullptr, "T", false, 7, static_cast<std::uint8_t>(curveType));
    EXPECT_EQ(curve->Name.Value, "T");
    EXPECT_EQ(curve->CurveType, curveType);
    EXPECT_FALSE(curve->GetVisible());
    EXPECT_EQ(curve->Deletable, curveType == 3 || curveType == 4) << curveType;
  }
}

TEST(PagePlotModelTest, PagesSizeTheirFlagsAndCurvesShowOnTheActivePageOnly) {
  TvlkPagePlotModel model;
  model.AddPage();
  model.AddCurve(nullptr, Named("a"), false);
  model.AddCurve(nullptr, Named("b"), false);
  model.AddCurve(nullptr, Named("c"), false);
  model.AddHoldCurve(nullptr, Named("h"), {});
  // A page added later gets one flag per existing curve and hold curve, all off.
  const int second = model.AddPage();
  EXPECT_EQ(model.Page(second).CurveChecked.Count(), 3);
  EXPECT_EQ(model.Page(second).HoldChecked.Count(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(model.Page(second).CurveChecked.Get(i));
  model.AddPage();

  model.SetActivePage(1);
  // Curves added now are flagged on the active page 1 only; the curve made invisible is flagged on
  // no page.
  model.AddCurve(nullptr, Named("d"), false);
  model.AddCurve(nullptr, Named("hidden", false), false);
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(model.Page(page).CurveChecked.Count(), 5);
    EXPECT_EQ(model.Page(page).CurveChecked.Get(3), page == 1) << page;
    EXPECT_FALSE(model.Page(page).CurveChecked.Get(4));
  }
  // The lists answer visibility from the active page's flags, hold curves
  // through the chained numbers.
  EXPECT_TRUE(model.Curves().IsCurveVisible(nullptr, 4));
  model.SetActivePage(0);
  EXPECT_FALSE(model.Curves().IsCurveVisible(nullptr, 4));
  EXPECT_TRUE(model.Curves().IsCurveVisible(nullptr, 1));
  EXPECT_TRUE(model.HoldCurves().IsCurveVisible(nullptr, 1));
  // Numbers are 1-based, and the hold curves follow the 5 curves, so number 6 is the first hold
  // curve.
  EXPECT_EQ(model.Curves().GetCurve(6)->Name.Value, "h");
}

TEST(PagePlotModelTest, AddedCurvesAreCopies) {
  TvlkPagePlotModel model;
  model.AddPage();
  TvlkCurve curve = Named("a");
  curve.AddCoordinate({1, 2});
  // AddCurve stores its own copy, so renaming the original afterwards leaves the stored name and
  // its one point.
  TvlkCurve& copy = model.AddCurve(nullptr, curve, false);
  curve.SetName(TvlkString("changed"));
  EXPECT_NE(&copy, &curve);
  EXPECT_EQ(copy.Name.Value, "a");
  EXPECT_EQ(copy.GetCount(), 1);
}

TEST(PagePlotModelTest, UserCurveNamesAndHoldNamesAgainstTheList) {
  TvlkPagePlotModel model;
  model.AddPage();
  EXPECT_EQ(model.NextUserCurveName(), "UserCurve 1");
  EXPECT_EQ(model.NextUserCurveName(), "UserCurve 2");

  const std::set<std::string> listed{"T", "T_1", "P"};
  const auto isListed = [&](const std::string& name) { return listed.count(name) > 0; };
  // "T" and "T_1" are taken, so the suffix counts on to "T_2". A name missing from the list, or an
  // empty predicate, leaves the name as given.
  EXPECT_EQ(model.AddHoldCurve(nullptr, Named("T"), isListed).Name.Value, "T_2");
  // Hold curves are not listed, so holding again gives the same name.
  EXPECT_EQ(model.AddHoldCurve(nullptr, Named("P"), isListed).Name.Value, "P_1");
  EXPECT_EQ(model.AddHoldCurve(nullptr, Named("P"), isListed).Name.Value, "P_1");
  EXPECT_EQ(model.AddHoldCurve(nullptr, Named("Q"), isListed).Name.Value, "Q");
  EXPECT_EQ(model.AddHoldCurve(nullptr, Named("T"), {}).Name.Value, "T");

  // Held curves become type 3 and deletable unless of type 3 or 4.
  TvlkCurve plain = Named("x", true, 1);
  plain.Deletable = false;
  // Holding turns a type 1 curve into a deletable type 3; a type 4 curve keeps its type.
  const TvlkCurve& held = model.AddHoldCurve(nullptr, plain, {});
  EXPECT_EQ(held.CurveType, 3);
  EXPECT_TRUE(held.Deletable);
  TvlkCurve four = Named("y", true, 4);
  four.Deletable = false;
  EXPECT_EQ(model.AddHoldCurve(nullptr, four, {}).CurveType, 4);
  EXPECT_EQ(plain.CurveType, 1);  // the caller's curve is untouched
}

TEST(PagePlotModelTest, DeletedCurvesTakeTheirFlagsAlong) {
  TvlkPagePlotModel model;
  model.AddPage();
  model.AddPage();
  model.SetActivePage(1);
  model.AddCurve(nullptr, Named("a"), true);
  model.AddCurve(nullptr, Named("b"), true);
  model.AddCurve(nullptr, Named("c"), true);
  model.AddHoldCurve(nullptr, Named("h1"), {});
  model.AddHoldCurve(nullptr, Named("h2"), {});
  model.Page(1).CurveChecked.Set(1, false);  // a, c shown on page 2
  model.Page(1).HoldChecked.Set(0, false);   // h2 shown on page 2
  model.Page(0).HoldChecked.Set(0, true);    // h1 shown on page 1

  // ForgetCurve answers -1 for this hold curve. Deleting h1 removes its flag from every page, so
  // h2's flag moves to position 0.
  EXPECT_EQ(model.ForgetCurve(*model.HoldCurves().GetCurve(1)), -1);
  model.HoldCurves().DeleteCurve(1);
  EXPECT_EQ(model.Page(1).HoldChecked.Count(), 1);
  EXPECT_TRUE(model.Page(1).HoldChecked.Get(0));
  EXPECT_FALSE(model.Page(0).HoldChecked.Get(0));

  // Deleting curve a of the curve list keeps c shown and b hidden, and the
  // list records of b and c move down to numbers 1 and 2.
  EXPECT_EQ(model.ForgetCurve(*model.Curves().GetCurve(1)), 0);
  model.Curves().DeleteCurve(1);
  EXPECT_FALSE(model.Curves().IsCurveVisible(nullptr, 1));
  EXPECT_TRUE(model.Curves().IsCurveVisible(nullptr, 2));
  ASSERT_EQ(model.TypeInfos().size(), 2u);
  EXPECT_EQ(model.TypeInfos()[0].Index, 1);
  EXPECT_EQ(model.TypeInfos()[1].Index, 2);
  // Page 0's flag list shrinks from 3 to 2 along with the deletion.
  EXPECT_EQ(model.Page(0).CurveChecked.Count(), 2);
}

TEST(PagePlotModelTest, ClearCurvesRestartsCountersAndKeepsTheFirstPage) {
  TvlkPagePlotModel model;
  // Each caption request with an empty name takes the next number: 1, 2, and 3 after clearing. A
  // given name is returned unchanged.
  EXPECT_EQ(model.PageCaption(""), "Plot 1");
  model.AddPage();
  EXPECT_EQ(model.PageCaption(""), "Plot 2");
  EXPECT_EQ(model.PageCaption("Mine"), "Mine");
  model.AddPage();
  model.AddPage();
  model.SetActivePage(2);
  model.AddCurve(nullptr, *model.CreateCurve(nullptr, "a", true, CycleColorRequest, 1), true);
  model.AddHoldCurve(nullptr, Named("h"), {});
  model.NextUserCurveName();

  // ClearCurves drops all pages but one and empties both lists and the type records. It also
  // restarts the colour cycle and the user-curve counter.
  model.ClearCurves();
  EXPECT_EQ(model.PageCount(), 1);
  EXPECT_EQ(model.ActivePage(), 0);
  EXPECT_EQ(model.Curves().GetCount(), 0);
  EXPECT_EQ(model.HoldCurves().GetCount(), 0);
  EXPECT_TRUE(model.TypeInfos().empty());
  EXPECT_EQ(model.Page(0).CurveChecked.Count(), 0);
  EXPECT_EQ(model.CreateCurve(nullptr, "b", true, CycleColorRequest, 1)->GetColor(), 0x000000);
  EXPECT_EQ(model.NextUserCurveName(), "UserCurve 1");
  EXPECT_EQ(model.PageCaption(""), "Plot 3");  // the page counter stays
}

TEST(PagePlotModelTest, MovingAndRemovingPagesKeepsTheActivePage) {
  TvlkPagePlotModel model;
  for (int i = 0; i < 3; ++i) model.AddPage();
  model.AddCurve(nullptr, Named("a"), false);  // shown on page 0 only
  // Moving page 0, the active one, to position 2 keeps it active at its new place and carries its
  // flags with it. Removing page 0 below it then shifts it to 1.
  model.MovePage(0, 2);
  EXPECT_EQ(model.ActivePage(), 2);
  EXPECT_TRUE(model.Page(2).CurveChecked.Get(0));
  model.RemovePage(0);
  EXPECT_EQ(model.ActivePage(), 1);
  EXPECT_TRUE(model.Curves().IsCurveVisible(nullptr, 1));
}

}  // namespace
}  // namespace quelvor
