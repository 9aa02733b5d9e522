// The curves of the results plot: data against fit per concentration, the
// midway fits, the freezing curve, and the curves the three buttons show.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "fit/vlkResultCurves.h"

namespace quelvor {
namespace {

using TKind = TResultCurve::TKind;

// A linear model y = a + b T (+ c X) with the data points given.
struct LinearFit : TvlkFit {
  LinearFit(std::vector<std::vector<double>> points, std::vector<double> params) {
    OnFunction = [](const TvlkDoubleList& x, const TvlkDoubleList& p) {
      long double y = p.Get(1) + p.Get(2) * x.Get(1);
      if (p.Count() > 2) y += p.Get(3) * x.Get(2);
      return y;
    };
    SetIndepName(1, "T");
    SetIndepName(2, "X");
    for (std::size_t i = 0; i < points.size(); ++i) {
      const int point = static_cast<int>(i) + 1;
      for (std::size_t j = 0; j + 1 < points[i].size(); ++j) SetX(point, static_cast<int>(j) + 1, points[i][j]);
      SetY(point, points[i].back());
    }
    for (std::size_t k = 0; k < params.size(); ++k) SetParam(static_cast<int>(k) + 1, params[k]);
  }
};

std::vector<std::string> NamesOf(const std::vector<TResultCurve>& curves) {
  std::vector<std::string> names;
  for (const TResultCurve& curve : curves) names.push_back(curve.Name);
  return names;
}

TEST(ResultCurves, PureFluidGivesDataAndFit) {
  LinearFit fit({{-10, 1000}, {10, 990}, {40, 975}}, {995, -0.5});
  const auto curves = BuildResultCurves({&fit, nullptr, -10, 40});
  ASSERT_EQ(NamesOf(curves), (std::vector<std::string>{"Data", "Fit"}));
  EXPECT_EQ(curves[0].Kind, TKind::Data);
  EXPECT_EQ(curves[0].ColorIndex, ResultRedIndex);
  EXPECT_EQ(curves[0].Points.size(), 3u);
  EXPECT_EQ(curves[1].ColorIndex, 1);
  EXPECT_TRUE(curves[1].Label.empty());
  const auto& points = curves[1].Points;
  ASSERT_EQ(points.size(), 1001u);
  EXPECT_DOUBLE_EQ(points.front().first, -10);
  EXPECT_EQ(points.back().first, 40);
  EXPECT_DOUBLE_EQ(points[500].second, 995 - 0.5 * points[500].first);
}

// Density of a solution measured at 10, 20 and 30 %, the freezing point
// falling 0.5 K per %.
struct Solution {
  LinearFit fit{{{0, 10, 1010}, {20, 10, 1005}, {-5, 20, 1025}, {20, 20, 1020}, {-10, 30, 1040}, {20, 30, 1035}},
                {1000, -0.25, 1.5}};
  LinearFit freeze{{{10, -5}, {30, -15}}, {0, -0.5}};
};

TEST(ResultCurves, SolutionGivesPairsMidwayFitsAndTheFreezingCurve) {
  Solution s;
  const auto curves = BuildResultCurves({&s.fit, &s.freeze, -400, -400});
  ASSERT_EQ(NamesOf(curves), (std::vector<std::string>{"Data (X = 10)", "Fit (X = 10)", "Fit (X = 15)", "Data (X = 20)",
                                                        "Fit (X = 20)", "Fit (X = 25)", "Data (X = 30)", "Fit (X = 30)",
                                                        "TFreeze"}));
  EXPECT_EQ(curves[2].Label, "X = 15");
  // A pair shares its colour; the midway fit takes the colour of the pair before.
  const std::vector<int> colors{1, 1, 1, 2, 2, 2, 3, 3, 0};
  for (std::size_t i = 0; i < curves.size(); ++i) EXPECT_EQ(curves[i].ColorIndex, colors[i]) << curves[i].Name;
  // Each fit starts on the freezing curve and ends at the group's highest T.
  const std::pair<std::size_t, double> starts[] = {{1, -5}, {2, -7.5}, {4, -10}, {5, -12.5}, {7, -15}};
  for (const auto& [index, t0] : starts) {
    EXPECT_DOUBLE_EQ(curves[index].Points.front().first, t0) << curves[index].Name;
    EXPECT_EQ(curves[index].Points.back().first, 20);
    EXPECT_EQ(curves[index].Points.size(), 1001u);
  }
  const auto& freeze = curves.back();
  EXPECT_EQ(freeze.Kind, TKind::Freeze);
  ASSERT_EQ(freeze.Points.size(), 5u);
  EXPECT_DOUBLE_EQ(freeze.Points[1].first, -7.5);
  EXPECT_DOUBLE_EQ(freeze.Points[1].second, 1000 + 0.25 * 7.5 + 1.5 * 15);
}

TEST(ResultCurves, WithoutFreezingCurveTheRangeComesFromTheDataOrTheCaller) {
  Solution s;
  auto curves = BuildResultCurves({&s.fit, nullptr, -400, -400});
  ASSERT_EQ(curves.size(), 8u);
  EXPECT_DOUBLE_EQ(curves[3 + 1].Points.front().first, -5);  // Fit (X = 20): its group's data
  curves = BuildResultCurves({&s.fit, nullptr, -20, 50});
  EXPECT_DOUBLE_EQ(curves[1].Points.front().first, -20);
  EXPECT_EQ(curves[1].Points.back().first, 50);

  // Concentrations 1e-10 apart are one group.
  LinearFit close({{0, 10, 1}, {5, 10 + 0.5e-10, 2}, {10, 10 - 0.9e-10, 3}}, {1, 1, 1});
  EXPECT_EQ(NamesOf(BuildResultCurves({&close, nullptr, -400, -400})),
            (std::vector<std::string>{"Data (X = 10)", "Fit (X = 10)"}));
}

// A range of one point, a reversed one, and one too narrow for a step to
// move T: each ends.
TEST(ResultCurves, DegenerateRangesEnd) {
  LinearFit single({{5, 10, 1}, {0, 20, 2}, {3, 20, 3}}, {1, 1, 1});
  const auto curves = BuildResultCurves({&single, nullptr, -400, -400});
  ASSERT_EQ(curves[1].Name, "Fit (X = 10)");
  EXPECT_EQ(curves[1].Points, (std::vector<std::pair<double, double>>{{5, 1 + 5 + 10}}));
  LinearFit pure({{1, 1}, {2, 2}}, {0, 1});
  EXPECT_TRUE(BuildResultCurves({&pure, nullptr, 10, 5})[1].Points.empty());
  EXPECT_EQ(BuildResultCurves({&pure, nullptr, 3, 3})[1].Points.size(), 1u);
  EXPECT_EQ(BuildResultCurves({&pure, nullptr, 1e20, 1e20 + 1e4})[1].Points.size(), 1001u);
}

TEST(ResultCurves, ModelFailureGivesZero) {
  LinearFit fit({{0, 1}, {10, 2}}, {0, 1});
  fit.OnFunction = [](const TvlkDoubleList& x, const TvlkDoubleList&) -> long double {
    if (x.Get(1) > 5) throw std::domain_error("outside");
    return x.Get(1) < 1 ? std::numeric_limits<long double>::infinity() : 1;  // no number either
  };
  const auto curves = BuildResultCurves({&fit, nullptr, 0, 10});
  const auto& points = curves[1].Points;
  EXPECT_EQ(points.front().second, 0);
  EXPECT_EQ(points[200].second, 1);
  EXPECT_EQ(points.back().second, 0);
}

TEST(ResultCurves, ButtonsChooseTheCurvesShown) {
  // Data and fit at 10, the midway fit of 15, data and fit at 20, the freezing curve.
  const TListedCurveKinds kinds{TKind::Data, TKind::Fit, TKind::Fit, TKind::Data, TKind::Fit, TKind::Freeze};
  struct Case {
    bool data, fit, other;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {true, true, true, {true, true, true, true, true, true}},
      {false, false, true, {false, false, true, false, false, true}},
      {true, false, false, {true, false, false, true, false, true}},
      {false, true, false, {false, true, false, false, true, true}},
      {false, false, false, {false, false, false, false, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultCurvesShown(kinds, c.data, c.fit, c.other), c.shown);
  EXPECT_TRUE(ResultCurvesShown({}, true, true, true).empty());
  // A curve the user loaded belongs to no button; as the last one it shows.
  EXPECT_EQ(ResultCurvesShown({std::nullopt, TKind::Fit, std::nullopt}, true, true, false),
            (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace quelvor
