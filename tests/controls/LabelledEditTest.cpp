/*
 * Tests TvlkLblEdit, an edit that creates or adopts a caption label. The tests cover how a colon
 * is added to the caption, where the label is placed on each side at an 8-pixel gap, and how it
 * follows the edit's position, visibility, enabled state, focus and name. They also check that
 * labels from another form or another edit are refused, and that the label is deleted with the
 * edit. Form gives a shown window with a fixed edit geometry so expected label positions can be
 * worked out from those numbers.
 */
#include <QApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "FocusWindow.h"
#include "controls/CvlkEf_Edit.h"

namespace quelvor {
namespace {

// A shown form with a labelled edit at (60, 10), 81 x 21, and its label.
struct Form {
  QWidget window;
  TvlkLblEdit* edit = new TvlkLblEdit(&window);

  Form() {
    window.resize(400, 200);
    edit->setObjectName("EditA");
    edit->setGeometry(60, 10, 81, 21);
    window.show();
  }
  // A caption label of 38 x 13 that keeps its size.
  TvlkEnhLabel* FixedLabel() {
    // Setting a caption creates the label. Auto-size is then switched off so the 38 x 13 size
    // survives placement and the expected points do not depend on font metrics.
    edit->SetLabelText("x");
    auto* label = static_cast<TvlkEnhLabel*>(edit->LabelComponent());
    label->SetAutoSize(false);
    label->resize(38, 13);
    return label;
  }
};

TEST(LabelledEditTest, ColonIsAddedOnceAndFollowsLabelColon) {
  TvlkLblEdit edit;
  EXPECT_EQ(edit.LabelComponent(), nullptr);
  EXPECT_EQ(edit.LabelText(), "");
  edit.SetLabelText("Delta X");
  ASSERT_NE(edit.LabelComponent(), nullptr);
  EXPECT_EQ(edit.LabelComponent()->text(), "Delta X:");
  EXPECT_EQ(edit.LabelText(), "Delta X");
  edit.SetLabelText("Delta X:");
  EXPECT_EQ(edit.LabelComponent()->text(), "Delta X:");
  edit.SetLabelColon(false);
  EXPECT_EQ(edit.LabelComponent()->text(), "Delta X");
  EXPECT_EQ(edit.LabelText(), "Delta X");
  edit.SetLabelColon(true);
  EXPECT_EQ(edit.LabelComponent()->text(), "Delta X:");
  edit.SetLabelText("");
  EXPECT_EQ(edit.LabelComponent()->text(), "");
  EXPECT_FALSE(edit.LabelIsMath());
  edit.SetLabelText("DELTA;X");
  edit.SetLabelIsMath(true);
  EXPECT_TRUE(edit.LabelIsMath());
}

TEST(LabelledEditTest, PlacesTheLabelOnEachSide) {
  // Worked positions: the left label's x is 60 - 38 - 8 = 14 and its y is 10 + (21 - 13) / 2 = 14.
  // The top label's y is 10 - 13 - 8 = -11, and the right label's x is 60 + 81 + 8 = 149.
  const struct {
    TvlkLblEdit::TLabelPos pos;
    QPoint topLeft;
  } cases[] = {{TvlkLblEdit::TLabelPos::lpLeft, {14, 14}},
               {TvlkLblEdit::TLabelPos::lpTop, {60, 10 - 13 - 8}},
               {TvlkLblEdit::TLabelPos::lpBottom, {60, 10 + 21 + 8}},
               {TvlkLblEdit::TLabelPos::lpRight, {60 + 81 + 8, 14}}};
  for (const auto& c : cases) {
    Form form;
    TvlkEnhLabel* label = form.FixedLabel();
    // The left case sets nothing, so it relies on left being the position the edit starts with.
    if (c.pos != TvlkLblEdit::TLabelPos::lpLeft) form.edit->SetLabelPos(c.pos);
    form.edit->PlaceLabel();
    EXPECT_EQ(label->pos(), c.topLeft) << static_cast<int>(c.pos);
    EXPECT_EQ(label->size(), QSize(38, 13));
    EXPECT_TRUE(label->isVisible());
  }
}

TEST(LabelledEditTest, LabelFollowsTheEditAndItsOwnCaption) {
  Form form;
  form.edit->SetLabelText("Temperature");
  TvlkMathLabel* label = form.edit->LabelComponent();
  EXPECT_EQ(label->parentWidget(), &form.window);
  EXPECT_EQ(label->objectName(), "el_EditA");
  // QRect::right() is inclusive, so adding 1 gives the label's true right edge, which sits 8
  // pixels before the edit's x.
  EXPECT_EQ(label->geometry().right() + 1 + 8, 60);
  form.edit->move(200, 50);
  EXPECT_EQ(label->geometry().right() + 1 + 8, 200);
  form.edit->resize(81, 40);
  EXPECT_EQ(label->y(), 50 + 3);
  const int before = label->width();
  form.edit->SetLabelText("A much longer temperature caption");
  // A longer caption widens the label to the left, while its right edge stays anchored 8 pixels
  // from the edit.
  EXPECT_GT(label->width(), before);
  EXPECT_EQ(label->geometry().right() + 1 + 8, 200);
  QFont big = label->font();
  big.setPointSize(big.pointSize() * 2);
  label->setFont(big);
  EXPECT_EQ(label->geometry().right() + 1 + 8, 200);
}

TEST(LabelledEditTest, LabelHidesDisablesAndFocusesWithTheEdit) {
  FocusWindow window;
  auto* edit = new TvlkLblEdit;
  ASSERT_TRUE(window.Show(edit));
  edit->SetLabelText("Pressure");
  TvlkMathLabel* label = edit->LabelComponent();
  edit->PlaceLabel();
  EXPECT_TRUE(label->isVisible());
  edit->hide();
  EXPECT_FALSE(label->isVisible());
  edit->show();
  EXPECT_TRUE(label->isVisible());

  // Focus is moved away first so that hasFocus afterwards shows the click on the label passed
  // focus to the edit.
  window.other->setFocus();
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_TRUE(edit->hasFocus());

  window.other->setFocus();
  edit->setEnabled(false);
  EXPECT_FALSE(label->isEnabled());
  // Once the edit is disabled, its label is disabled too, and clicking it must not hand focus
  // over.
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_FALSE(edit->hasFocus());
  edit->setEnabled(true);
  EXPECT_TRUE(label->isEnabled());
}

TEST(LabelledEditTest, AttachedLabelKeepsItsPlaceAndRefusedLabelsChangeNothing) {
  Form form;
  auto* own = new TvlkEnhLabel(&form.window);
  own->SetCaption("Chosen:");
  own->move(5, 150);
  form.edit->SetLabelColon(false);
  // Attaching a ready-made label switches the position to lpCustom, sets the label's buddy and
  // gives it the name derived from the edit.
  form.edit->SetLabelComponent(own);
  EXPECT_EQ(form.edit->LabelPos(), TvlkLblEdit::TLabelPos::lpCustom);
  EXPECT_TRUE(form.edit->LabelColon());
  EXPECT_EQ(own->buddy(), form.edit);
  EXPECT_EQ(own->objectName(), "el_EditA");
  form.edit->move(100, 100);
  own->SetCaption("Chosen again:");
  // A custom label is never repositioned, whether the edit moves or the caption changes.
  EXPECT_EQ(own->pos(), QPoint(5, 150));

  // A label on another form.
  QWidget otherForm;
  auto* foreign = new TvlkEnhLabel(&otherForm);
  try {
    form.edit->SetLabelComponent(foreign);
    ADD_FAILURE() << "no exception";
  } catch (const EvlkLabeledControl& e) {
    EXPECT_EQ(e.Code(), 2);
    EXPECT_STREQ(e.what(), "Cannot attach label to EditA. Label and control must be on the same form!");
  }
  // The failed attach with code 2 leaves the previous label in place.
  EXPECT_EQ(form.edit->LabelComponent(), own);

  // The attached label moved to another parent.
  QWidget panel(&form.window);
  own->setParent(&panel);
  try {
    // Once the attached label has a different parent, changing the position throws code 1 and
    // leaves lpCustom as it was.
    form.edit->SetLabelPos(TvlkLblEdit::TLabelPos::lpTop);
    ADD_FAILURE() << "no exception";
  } catch (const EvlkLabeledControl& e) {
    EXPECT_EQ(e.Code(), 1);
  }
  EXPECT_EQ(form.edit->LabelPos(), TvlkLblEdit::TLabelPos::lpCustom);

  // The label of another labelled edit is refused, and the edit has none.
  auto* second = new TvlkLblEdit(&form.window);
  second->SetLabelText("Second");
  // A label already owned by another edit is refused without throwing. This edit is left with no
  // label, and the other edit keeps its buddy.
  form.edit->SetLabelComponent(second->LabelComponent());
  EXPECT_EQ(form.edit->LabelComponent(), nullptr);
  EXPECT_EQ(second->LabelComponent()->buddy(), second);
}

TEST(LabelledEditTest, RenameCarriesTheDerivedLabelNameOnly) {
  Form form;
  form.edit->SetLabelText("A");
  form.edit->setObjectName("EditB");
  // The derived "el_" name follows each rename of the edit, but only until the label is renamed by
  // hand.
  EXPECT_EQ(form.edit->LabelComponent()->objectName(), "el_EditB");
  form.edit->LabelComponent()->setObjectName("caption");
  form.edit->setObjectName("EditC");
  EXPECT_EQ(form.edit->LabelComponent()->objectName(), "caption");
}

TEST(LabelledEditTest, DestroyingTheEditDestroysItsLabel) {
  QWidget window;
  auto* edit = new TvlkLblEdit(&window);
  edit->SetLabelText("Gone");
  QPointer<TvlkMathLabel> label = edit->LabelComponent();
  delete edit;
  // The QPointer turns null when the label object is destroyed, which shows the label dies with
  // the edit even though its parent is the window.
  EXPECT_TRUE(label.isNull());
}

}  // namespace
}  // namespace quelvor
