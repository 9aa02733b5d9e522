/*
 * Tests the polynomial model helpers and the texts built on them. Basis, term count and evaluation
 * functions are checked for term order, the ijMax cut-off and refusal of oversized or negative
 * degrees. TPolyFrameModel and OneIndepFormulaLines turn degrees into formula lines,
 * PolyPascalLines into Horner-nested Pascal code, and TVlkPolyFit takes degrees, names and text
 * callbacks from a frame or a one-independent group at SetupFit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fit/FPolynomial.h"

namespace quelvor {
namespace {

// Adds the values in order, so the first value is read back by Get(1).
TvlkDoubleList List(std::initializer_list<double> values) {
  TvlkDoubleList list(1);
  for (double v : values) list.Add(v);
  return list;
}

// T1 goes first and X1 second, the order BasisPoly2D reads them.
std::vector<double> Basis(const TPolyDegrees& d, double t1, double x1) {
  TvlkDoubleList basis(1);
  BasisPoly2D(d, List({t1, x1}), basis);
  return basis.Items();
}

// Terms run over i (power of T1) outside and j (power of X1) inside, keeping only i ≤ iMax, j ≤
// jMax and i + j ≤ ijMax; for (2,1,2) the pair (2,1) is dropped because 3 > 2.
TEST(PolynomialModel, TermsInOrderIOuterJInner) {
  // (2,1,2): 1, X1, T1, T1*X1, T1^2 at T1 = 2, X1 = 3.
  EXPECT_EQ(Basis({2, 1, 2}, 2, 3), (std::vector<double>{1, 3, 2, 6, 4}));
  // ijMax below iMax: rows above ijMax have no term.
  EXPECT_EQ(Basis({3, 0, 1}, 2, 3), (std::vector<double>{1, 2}));
  // (2,2,2): (0,0) (0,1) (0,2) (1,0) (1,1) (2,0).
  EXPECT_EQ(Basis({2, 2, 2}, 2, 3), (std::vector<double>{1, 3, 9, 2, 6, 4}));
  EXPECT_EQ(Basis({1, 1, 5}, 0, 0), (std::vector<double>{1, 0, 0, 0}));  // 0^0 = 1
  // With ijMax 10 no pair of 5/5 is cut, so all 6 × 6 = 36 terms remain; (3,0,1) keeps only (0,0)
  // and (1,0).
  EXPECT_EQ(NumPolyTerms({5, 5, 10}), 36);
  EXPECT_EQ(NumPolyTerms({3, 0, 1}), 2);
  EXPECT_EQ(NumPolyTerms1D(4), 5);
}

TEST(PolynomialModel, ValueIsTheSumOverTheBasis) {
  const TPolyDegrees cases[] = {{2, 1, 2}, {3, 0, 1}, {4, 3, 5}, {3, 5, 20}, {0, 2, 2}, {5, 5, 10}};
  for (const TPolyDegrees& d : cases) {
    const int n = NumPolyTerms(d);
    TvlkDoubleList a(1);
    // Coefficients alternate in sign, e.g. k = 1 gives 0.87 and k = 2 gives −0.24, so cancellation
    // in the sum is exercised.
    for (int k = 1; k <= n; ++k) a.Add(0.5 + 0.37 * k * (k % 2 ? 1 : -1));
    const TvlkDoubleList x = List({1.3, -0.7});
    TvlkDoubleList basis(1);
    BasisPoly2D(d, x, basis);
    ASSERT_EQ(basis.Count(), n);
    long double sum = 0;
    for (int k = 1; k <= n; ++k) sum += a.Get(k) * static_cast<long double>(basis.Get(k));
    EXPECT_NEAR(static_cast<double>(EvalPoly2D(d, x, a)), static_cast<double>(sum), 1e-12 * std::abs(static_cast<double>(sum)))
        << d.iMax << d.jMax << d.ijMax;
  }
  const TvlkDoubleList a = List({1, -2, 0.5});
  // 1 − 2·3 + 0.5·9 = −0.5.
  EXPECT_DOUBLE_EQ(static_cast<double>(EvalPoly1D(2, List({3}), a)), 1 - 6 + 4.5);
  TvlkDoubleList basis(1);
  BasisPoly1D(2, List({3}), basis);
  EXPECT_EQ(basis.Items(), (std::vector<double>{1, 3, 9}));
}

TEST(PolynomialModel, TooLargeOrNegativeModelsAreRefused) {
  EXPECT_THROW(NumPolyTerms({65535, 65535, 65535}), EvlkFitError);
  EXPECT_THROW(NumPolyTerms({-1, 0, 0}), EvlkFitError);
  // MaxPolyParams as the degree would need one term more than the limit.
  EXPECT_THROW(NumPolyTerms1D(MaxPolyParams), EvlkFitError);
  TVlkPolyFit fit;
  fit.iMax = fit.jMax = fit.ijMax = 65535;
  // SetupFit applies the same limit to the fit's degree fields.
  EXPECT_THROW(fit.SetupFit(0, false, false), EvlkFitError);
}

TEST(PolynomialTexts, FrameFormula) {
  TPolyFrameModel frame;
  frame.SetDependentName("Rho");
  frame.SetSpinValues(2, 1, 2);
  // Definitions of the centred variables come first, then the terms in basis order.
  EXPECT_EQ(frame.FormulaLines(), (std::vector<std::string>{"T1 = T-T_m", "X1 = X-X_m",
                                                            "Rho = A1 + A2*X1 + A3*T1 + A4*T1*X1 + A5*T1^2"}));
  frame.SetSpinValues(2, 2, 3);
  EXPECT_EQ(frame.FormulaLines().back(),
            "Rho = A1 + A2*X1 + A3*X1^2 + A4*T1 + A5*T1*X1 + A6*T1*X1^2 + A7*T1^2 + A8*T1^2*X1");

  TPolyFrameModel mu;
  mu.SetDependentName("Mu");
  mu.SetExponentialForm(true);
  mu.SetTwoVariables(false);
  mu.SetSpinValues(2, 5, 5);
  EXPECT_EQ(mu.FormulaLines(), (std::vector<std::string>{"T1 = T-T_m", "Mu = exp(A1 + A2*T1 + A3*T1^2)"}));
  // With one variable the frame reports jMax 0 and ijMax 100, whatever the X spins hold.
  EXPECT_EQ(mu.Degrees(), (TPolyDegrees{2, 0, 100}));
  // One independent: terms above degree 100 drop out of the text only.
  mu.SetSpinValues(102, 5, 5);
  EXPECT_TRUE(mu.FormulaLines().back().ends_with("A101*T1^100)"));
}

// Degrees no fit can take (more than MaxPolyParams terms) build no formula:
// the text gives the fit's reason; at the limit the formula is whole. The
// first case would build half a million terms.
TEST(PolynomialTexts, FormulasAreBoundedByTheFitsTermLimit) {
  // The cases around the limit: 999/0/999 gives exactly 1000 terms and a whole formula,
  // one-variable 1000 gives 1001 and is refused, and ijMax 0 leaves only A1 however large the
  // other degrees.
  const std::string tooMany = "The polynomial has more than 1000 terms: lower the degrees";
  struct Case {
    bool twoVariables;
    TPolyDegrees spins;
    std::string last;
  };
  const Case cases[] = {
      {true, {1000, 1000, 1000}, tooMany},
      {true, {65535, 65535, 65535}, tooMany},
      {true, {65535, 0, 65535}, tooMany},
      {false, {65535, 0, 0}, tooMany},
      {false, {1000, 0, 0}, tooMany},
      {true, {999, 0, 999}, "A1000*T1^999"},
      {true, {65535, 65535, 0}, "Rho = A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.spins.iMax) + "/" + std::to_string(c.spins.jMax) + "/" +
                 std::to_string(c.spins.ijMax));
    TPolyFrameModel frame;
    frame.SetDependentName("Rho");
    frame.SetTwoVariables(c.twoVariables);
    frame.SetSpinValues(c.spins.iMax, c.spins.jMax, c.spins.ijMax);
    ASSERT_TRUE(frame.FormulaLines().back().ends_with(c.last)) << frame.FormulaLines().back().substr(0, 80);
    // Even a refused formula keeps its variable definition line.
    EXPECT_EQ(frame.FormulaLines().front(), "T1 = T-T_m");
  }
  EXPECT_EQ(OneIndepFormulaLines(TOneIndepGroup::TfOfX, 65535), (std::vector<std::string>{"X1 = X-X_m", tooMany}));
  EXPECT_TRUE(OneIndepFormulaLines(TOneIndepGroup::TfOfX, 999).back().ends_with(" + A[1000]*X1^999"));
}

TEST(PolynomialTexts, FrameDegreesFollowTheSpinEditsAtTheFirstUpdate) {
  TPolyFrameModel frame;
  // Until the first UpdateFormula the degrees keep their initial 5/5/10; afterwards they follow
  // the spin values 3/5/5.
  EXPECT_EQ(frame.Degrees(), (TPolyDegrees{5, 5, 10}));
  frame.UpdateFormula();
  EXPECT_EQ(frame.Degrees(), (TPolyDegrees{3, 5, 5}));
  frame.SetTwoVariables(false);
  EXPECT_EQ(frame.Degrees(), (TPolyDegrees{3, 0, 100}));
  frame.SetTwoVariables(true);
  EXPECT_EQ(frame.Degrees(), (TPolyDegrees{3, 5, 5}));
}

TEST(PolynomialTexts, OneIndependentGroups) {
  // Group formulas write coefficients as A[k], unlike the frame's Ak.
  EXPECT_EQ(OneIndepFormulaLines(TOneIndepGroup::TfOfX, 3),
            (std::vector<std::string>{"X1 = X-X_m", "Tf = A[1] + A[2]*X1 + A[3]*X1^2 + A[4]*X1^3"}));
  EXPECT_EQ(OneIndepFormulaLines(TOneIndepGroup::TfOfX, 0), (std::vector<std::string>{"X1 = X-X_m", "Tf = A[1]"}));
  EXPECT_EQ(OneIndepFormulaLines(TOneIndepGroup::XOfTf, 1),
            (std::vector<std::string>{"Tf1 = Tf-T_m", "X = A[1] + A[2]*Tf1"}));
  EXPECT_EQ(OneIndepFormulaLines(TOneIndepGroup::VolOfMass, 1).back(), "Vol% = A[1] + A[2]*M1");
  EXPECT_EQ(OneIndepFormulaLines(TOneIndepGroup::MassOfVol, 2).front(), "V1 = V-V_m");
}

TEST(PolynomialTexts, PascalText) {
  struct Case {
    int fit;
    bool two;
    TPolyDegrees degrees;
    bool log;
    std::vector<std::string> lines;
  };
  // The fit number picks the variable: 0 and 1 give T and X, 3 T, 4 X, 5 Tf, 6 M. Terms nest by
  // powers of T1, e.g. ((A5)·T1 + A4·X1 + A3)·T1 + A2·X1 + A1 for 2/1/2.
  const Case cases[] = {
      {0, true, {2, 1, 2}, false,
       {"begin", "  T1 := T-T_m;", "  X1 := X-X_m;",
        "  Result := ((A[5])*T1+(A[4])*X1+A[3])*T1+(A[2])*X1+A[1];", "end;"}},
      {4, false, {2, 0, 100}, false, {"begin", "  X1 := X-X_m;", "  Result := ((A[3])*X1+A[2])*X1+A[1];", "end;"}},
      {5, false, {0, 0, 100}, false, {"begin", "  Tf1 := Tf-T_m;", "  Result := A[1];", "end;"}},
      {3, false, {1, 0, 100}, true, {"begin", "  T1 := T-T_m;", "  Result := exp((A[2])*T1+A[1]);", "end;"}},
      {6, false, {1, 0, 100}, false, {"begin", "  M1 := M-M_m;", "  Result := (A[2])*M1+A[1];", "end;"}},
      // Rows above ijMax have no term and leave no empty brackets.
      {1, true, {3, 0, 1}, false, {"begin", "  T1 := T-T_m;", "  X1 := X-X_m;", "  Result := (A[2])*T1+A[1];", "end;"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PolyPascalLines(c.fit, c.two, c.degrees, c.log), c.lines) << c.fit;
}

TEST(PolynomialSetup, PreparesNamesParametersAndTextCallbacks) {
  TVlkPolyFit fit;
  TPolyFrameModel frame;
  frame.SetDependentName("Cp");
  frame.SetSpinValues(2, 1, 2);
  fit.AssignFrame(frame);
  fit.SetX(1, 1, 99);  // stale data are cleared
  fit.SetupFit(1, false, false);
  // SetupFit clears the point set before, so the X set just above is gone.
  EXPECT_EQ(fit.GetNumPoints(), 0);
  EXPECT_EQ(fit.GetNumIndep(), 0);
  EXPECT_EQ(fit.GetNumParams(), 5);
  EXPECT_EQ(fit.GetIndepName(1), "T");
  EXPECT_EQ(fit.GetIndepName(2), "X");
  // Independents past the second get the bracketed default name.
  EXPECT_EQ(fit.GetIndepName(3), "X[3]");
  EXPECT_TRUE(fit.Centered);
  EXPECT_FALSE(fit.LogY);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(fit.GetParam(k), 0);
    EXPECT_EQ(fit.GetParamSigma(k), 0);
  }
  std::vector<std::string> formula;
  std::string line;
  while (fit.OnFitExpression(line)) formula.push_back(line);
  formula.push_back(line);
  EXPECT_EQ(formula, frame.FormulaLines());
  std::vector<std::string> pascal;
  while (fit.OnPascalLines(line)) pascal.push_back(line);
  pascal.push_back(line);
  EXPECT_EQ(pascal, PolyPascalLines(1, true, {2, 1, 2}, false));

  // The model follows the degrees of the set-up, not later changes of the fields.
  fit.iMax = 4;
  TvlkDoubleList a(1);
  for (int k = 1; k <= 5; ++k) a.Add(k);
  // The 2/1/2 basis at T1 = X1 = 1 is all ones, so a = 1..5 sums to 15; the later iMax of 4 is not
  // used.
  EXPECT_DOUBLE_EQ(static_cast<double>(fit.OnFunction(List({1, 1}), a)), 15);

  TVlkPolyFit freeze;
  freeze.AssignGroup(TOneIndepGroup::XOfTf, 3);
  freeze.SetupFit(5, false, true);
  EXPECT_EQ(freeze.GetNumParams(), 4);
  EXPECT_EQ(freeze.GetIndepName(1), "Tf");
  // A one-independent group of degree 3 gives four parameters and degrees 3/0/100, matching the
  // frame's one-variable form.
  EXPECT_EQ(freeze.ModelDegrees(), (TPolyDegrees{3, 0, 100}));
}

}  // namespace
}  // namespace quelvor
