/*
 * Asks for the start and step that give x values to the points of a file with a single data
 * column. MakeEdit builds each numeric edit with its caption in a two-column grid. The OK handler
 * first commits a number still being typed, then refuses a step of 0 by showing the hidden error
 * label, and keeps the dialog open in both cases. SetFileName shows the path shortened to the
 * label's width, and GetStart and GetStep read the values the edits last accepted.
 */
#include "fit/DvlkDataXCol.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/CvlkMathLabel.h"
#include "controls/CvlkNumericLblEdit.h"
#include "controls/vlkQtText.h"
#include "fit/DvlkDataColSelect.h"

namespace quelvor {

namespace {

// Serves both as the label's minimum width and as the width ShortFileName shortens to, so the
// shortened path fits the label.
constexpr int kFileLabelWidth = 260;

// The caption becomes the edit's label component at a custom position, so the grid, not the edit,
// places it: caption in column 0, edit in column 1. Each edit starts at 0 with 2 decimals.
TvlkNumericLblEdit* MakeEdit(QWidget* parent, QGridLayout& grid, int row, const QString& caption, bool math) {
  auto* label = new TvlkMathLabel(parent);
  label->SetIsMath(math);
  label->setText(caption);
  auto* edit = new TvlkNumericLblEdit(parent);
  edit->SetLabelComponent(label);
  edit->SetLabelPos(TvlkCustomLblEdit::TLabelPos::lpCustom);
  edit->SetDecimals(2);
  edit->SetValidate(TValidate::vaSilent);
  edit->SetValue(0);
  label->setBuddy(edit);
  grid.addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
  grid.addWidget(edit, row, 1, Qt::AlignLeft);
  return edit;
}

}  // namespace

TvlkDataXColDlg::TvlkDataXColDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Specify x-values"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Tr("There is only one column of data in"), this));
  fileLabel_ = new QLabel(this);
  fileLabel_->setMinimumWidth(kFileLabelWidth);
  layout->addWidget(fileLabel_);
  layout->addWidget(new QLabel(Tr("Specify x-axis values:"), this));
  auto* grid = new QGridLayout;
  start_ = MakeEdit(this, *grid, 0, Tr("X start:"), false);
  step_ = MakeEdit(this, *grid, 1, QStringLiteral("DELTA;X:"), true);
  // The empty third column takes the spare width, so the edits keep their own size.
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  stepError_ = new QLabel(Tr("The step must not be 0: every value would get the same X."), this);
  stepError_->setObjectName("StepError");
  stepError_->hide();
  layout->addWidget(stepError_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // A failed CheckLeaving on the focused edit keeps the dialog open. Committing first lets GetStep
  // see a step just typed.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // OK takes a number typed into the field that still has the focus.
    for (TvlkNumericLblEdit* edit : {start_, step_})
      if (edit->hasFocus() && !edit->CheckLeaving()) return;
    // A step of 0 puts every point at the start value.
    if (GetStep() == 0) {
      // The focus goes back to the step with its text selected, so the next typing replaces the 0.
      stepError_->show();
      step_->setFocus();
      step_->selectAll();
      return;
    }
    accept();
  });
  layout->addWidget(buttons);
}

void TvlkDataXColDlg::SetFileName(const std::string& fileName) {
  fileLabel_->setText(ShortFileName(*fileLabel_, fileName, kFileLabelWidth));
}

double TvlkDataXColDlg::GetStart() const { return static_cast<double>(start_->Value()); }
double TvlkDataXColDlg::GetStep() const { return static_cast<double>(step_->Value()); }

}  // namespace quelvor
