/*
 * Tests TPolyFrame. ShowModel writes the model's formula and enables or disables the concentration
 * spins. It must not emit degreesChanged, and neither must a value set from code. Only a user's
 * edit, confirmed with Return, reports all three degrees.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <tuple>
#include <vector>

#include "controls/CvlkSpin.h"
#include "fit/FPolyFrame.h"
#include "fit/FPolynomial.h"

namespace quelvor {
namespace {

TEST(PolyFrame, ShowsTheModelAndReportsOnlyTheUsersChanges) {
  TPolyFrame frame;
  std::vector<std::tuple<int, int, int>> reported;
  QObject::connect(&frame, &TPolyFrame::degreesChanged,
                   [&](int i, int j, int ij) { reported.emplace_back(i, j, ij); });

  TPolyFrameModel model;
  model.SetDependentName("Rho");
  model.SetSpinValues(2, 1, 2);
  frame.ShowModel(model);
  EXPECT_TRUE(reported.empty()) << "showing the model is no edit";
  // With degrees 2, 1 and 2, the terms are 1, X1, T1, T1*X1 and T1^2. X1^2 exceeds the X degree of
  // 1, and T1^2*X1 exceeds the combined degree of 2.
  EXPECT_EQ(frame.Formula->toPlainText(), "T1 = T-T_m\nX1 = X-X_m\nRho = A1 + A2*X1 + A3*T1 + A4*T1*X1 + A5*T1^2");
  EXPECT_TRUE(frame.EditJMax->isEnabled());

  model.SetDependentName("Mu");
  model.SetExponentialForm(true);
  model.SetTwoVariables(false);
  frame.ShowModel(model);
  EXPECT_FALSE(frame.EditJMax->isEnabled());
  EXPECT_FALSE(frame.EditIJMax->isEnabled());
  // With one variable, only T1 terms up to degree 2 remain, and the exponential form wraps the sum
  // in exp.
  EXPECT_EQ(frame.Formula->toPlainText(), "T1 = T-T_m\nMu = exp(A1 + A2*T1 + A3*T1^2)");
  EXPECT_EQ(frame.EditJMax->Value(), 1) << "the concentration degree is kept, not shown as 0";

  frame.EditIMax->SetValue(4);
  EXPECT_TRUE(reported.empty()) << "the owner's write is no edit";
  // Selecting all first makes the typed digits replace the 4.
  frame.EditIMax->selectAll();
  QTest::keyClicks(frame.EditIMax, "1");
  EXPECT_TRUE(reported.empty()) << "nor is the \"1\" on the way to \"12\"";
  QTest::keyClicks(frame.EditIMax, "2");
  QTest::keyClick(frame.EditIMax, Qt::Key_Return);
  ASSERT_EQ(reported.size(), 1u);
  // The tuple holds the new T degree together with the X and combined degrees that were kept.
  EXPECT_EQ(reported.back(), std::make_tuple(12, 1, 2));
  EXPECT_EQ(frame.title(), "Fit ");
}

}  // namespace
}  // namespace quelvor
