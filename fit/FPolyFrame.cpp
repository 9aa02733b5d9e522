/*
 * Shows the three polynomial degrees as spin edits and the model's formula as read-only text.
 * ShowModel writes the model's values into the edits under the showing_ flag, so these writes emit
 * nothing. A value the user enters reaches EditIMaxChange, which emits all three entered degrees
 * through degreesChanged. BuildTexts sets every caption.
 */
#include "fit/FPolyFrame.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "controls/CvlkSpin.h"
#include "controls/vlkQtText.h"
#include "fit/FPolynomial.h"

namespace quelvor {

namespace {

// The upper end of each spin. Models with too many terms are refused by the polynomial code, not
// here.
constexpr int MaxDegree = 65535;

TvlkSpinEdit* DegreeEdit(QWidget* parent, int initial) {
  auto* edit = new TvlkSpinEdit(parent);
  edit->SetMinValue(0);
  edit->SetMaxValue(MaxDegree);
  edit->SetValue(initial);
  return edit;
}

}  // namespace

TPolyFrame::TPolyFrame(QWidget* parent) : QGroupBox(parent) {
  EditIMax = DegreeEdit(this, 3);
  EditJMax = DegreeEdit(this, 5);
  EditIJMax = DegreeEdit(this, 5);
  Formula = new QPlainTextEdit(this);
  Formula->setReadOnly(true);
  // The bar stays even for short formulas, so the wrapping width does not change as the text
  // grows.
  Formula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Formula->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont fixed("Liberation Mono");
  // If the named family is missing, the hint still picks a fixed-pitch font, so the formula text
  // keeps its columns.
  fixed.setStyleHint(QFont::Monospace);
  fixed.setPointSize(8);
  Formula->setFont(fixed);

  auto* layout = new QGridLayout(this);
  for (QLabel*& label : labels_) label = new QLabel(this);
  polynomial_ = new QLabel(this);
  // Row 0 holds the heading across both columns; rows 1 to 3 each hold a caption and its degree
  // edit.
  layout->addWidget(labels_[0], 0, 0, 1, 2);
  TvlkSpinEdit* edits[] = {EditIMax, EditJMax, EditIJMax};
  for (int row = 0; row < 3; ++row) {
    layout->addWidget(labels_[row + 1], row + 1, 0);
    layout->addWidget(edits[row], row + 1, 1);
    labels_[row + 1]->setBuddy(edits[row]);
    // All three edits share one slot, which reads all three values each time, so one entry reports
    // the whole set.
    connect(edits[row], &TvlkSpinEdit::valueEntered, this, &TPolyFrame::EditIMaxChange);
  }
  layout->addWidget(polynomial_, 0, 2);
  // The formula spans the three degree rows beside them and takes all the spare width.
  layout->addWidget(Formula, 1, 2, 3, 1);
  layout->setColumnStretch(2, 1);
  BuildTexts();
}

void TPolyFrame::BuildTexts() {
  setTitle(Tr("Fit "));
  labels_[0]->setText(Tr("Polynomial degree:"));
  labels_[1]->setText(Tr("Temperature:"));
  labels_[2]->setText(Tr("Concentration:"));
  labels_[3]->setText(Tr("Max combined:"));
  polynomial_->setText(Tr("Polynomial:"));
}

void TPolyFrame::ShowModel(const TPolyFrameModel& model) {
  // Set for the length of the writes, so valueEntered from SetValue is not reported as a user
  // change.
  showing_ = true;
  EditIMax->SetValue(model.IMaxSpin());
  EditJMax->SetValue(model.JMaxSpin());
  EditIJMax->SetValue(model.IJMaxSpin());
  // With one independent, only the first degree applies, so the other two edits are disabled.
  EditJMax->setEnabled(model.TwoVariables());
  EditIJMax->setEnabled(model.TwoVariables());
  ShowFormula(model);
  showing_ = false;
}

void TPolyFrame::ShowFormula(const TPolyFrameModel& model) {
  QStringList lines;
  for (const std::string& line : model.FormulaLines()) lines << ToQString(line);
  Formula->setPlainText(lines.join('\n'));
  // The text is replaced whole, so the view goes back to its first line.
  Formula->verticalScrollBar()->setValue(0);
}

void TPolyFrame::EditIMaxChange() {
  // Changes made by ShowModel itself are not reported back to the owner.
  if (showing_) return;
  emit degreesChanged(EditIMax->EnteredValue(), EditJMax->EnteredValue(), EditIJMax->EnteredValue());
}

}  // namespace quelvor
