/*
 * Builds the widgets inside the fit window's pages: the data pages with their input panel above a
 * grid, the result panels under them and the report pages. Each constructor creates and lays out
 * its child widgets, then calls its BuildTexts, which only sets the visible texts, so calling it
 * again replaces them in the current language. The window reaches the pages through their public
 * widget pointers. A property page has either a unit list or a viscosity unit edit, and a curve
 * page pairs each degree group with a result panel, index 0 for the forward fit and 1 for the
 * inverse.
 */
#include "fit/MQuelvorFitPages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "controls/CvlkItemGrid.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkQtText.h"
#include "fit/FPolyFrame.h"

namespace quelvor {

namespace {

// The largest count the count spin edits accept.
constexpr int MaxCount = 65535;
constexpr int MaxDegree = 65535;

// The range is set before the value, so MakeSpin(p, 1, MaxCount, 1) starts at 1 within 1 to
// MaxCount.
TvlkSpinEdit* MakeSpin(QWidget* parent, int min, int max, int value) {
  auto* spin = new TvlkSpinEdit(parent);
  spin->SetMinValue(min);
  spin->SetMaxValue(max);
  spin->SetValue(value);
  return spin;
}

// A From or To edit: fixed point with two decimals and silent validation, starting at 0, which
// ShowModelText puts into the edit's text.
TvlkNumInp* MakeRangeEdit(QWidget* parent) {
  auto* edit = new TvlkNumInp(parent);
  edit->SetNumericType(TNumericType::ntFixed);
  edit->SetDecimals(2);
  edit->SetValidate(TValidate::vaSilent);
  edit->SetValue(0);
  edit->ShowModelText();
  return edit;
}

// Null entries are skipped, so a page without a Same T and X button passes it as null. The stretch
// keeps the buttons at the top of the column.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons) {
  auto* column = new QVBoxLayout;
  for (QPushButton* button : buttons)
    if (button) column->addWidget(button);
  column->addStretch(1);
  return column;
}

}  // namespace

// The style hint lets Qt fall back to some monospace family where Liberation Mono is not
// installed, so report columns stay aligned.
QFont ReportFont() {
  QFont fixed("Liberation Mono");
  fixed.setStyleHint(QFont::Monospace);
  fixed.setPointSize(8);
  return fixed;
}

// Only the family is set, so the memo keeps the program's font size.
QFont ResultFont() {
  QFont fixed;
  fixed.setFamily("Liberation Mono");
  fixed.setStyleHint(QFont::Monospace);
  return fixed;
}

// Reports are read-only and not wrapped, so their fixed-width columns stay on one line each.
QPlainTextEdit* MakeReportMemo(QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setFont(ReportFont());
  return memo;
}

// ---- result panel -----------------------------------------------------------

TFitResultPanel::TFitResultPanel(QWidget* parent) : QGroupBox(parent) {
  // Made as a report memo, then given ResultFont, which drops the 8-point size.
  Memo = MakeReportMemo(this);
  Memo->setFont(ResultFont());
  // A failed fit's reason and advice are read here in full, not scrolled to.
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  PlotBtn = new QPushButton(this);
  // The labels and edits of the range share one widget, so ShowRange hides or shows them together.
  range_ = new QWidget(this);
  fromLabel_ = new QLabel(range_);
  toLabel_ = new QLabel(range_);
  From = MakeRangeEdit(range_);
  To = MakeRangeEdit(range_);
  // The buddies let each label's mnemonic move focus to its edit.
  fromLabel_->setBuddy(From);
  toLabel_->setBuddy(To);
  auto* rangeLayout = new QHBoxLayout(range_);
  rangeLayout->setContentsMargins(0, 0, 0, 0);
  rangeLayout->addWidget(fromLabel_);
  rangeLayout->addWidget(From, 1);
  rangeLayout->addWidget(toLabel_);
  rangeLayout->addWidget(To, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(PlotBtn);
  bottom->addWidget(range_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addLayout(bottom);
}

void TFitResultPanel::BuildTexts(const QString& title) {
  setTitle(title);
  PlotBtn->setText(Tr("Plot"));
  fromLabel_->setText(Tr("From"));
  toLabel_->setText(Tr("To"));
}

void TFitResultPanel::ShowRange(bool shown) { range_->setHidden(!shown); }

// ---- grids and pages ----------------------------------------------------------

TvlkItemGrid* MakeDataGrid(QWidget* parent) {
  auto* grid = new TvlkItemGrid(parent);
  grid->Grid().SetCtl3D(false);  // no bevel
  // Tab moves between the cells of a table being typed (Ctrl+Tab leaves it).
  grid->Grid().SetOptions(grid->Grid().Options() | goColSizing | goTabs);
  // Enter moves down a column, the direction a column of values is typed in.
  grid->EnterDirection = TEnterDirection::edDown;
  return grid;
}

// InputPanel and lower_ are created without a parent; adding them to the splitter makes it their
// parent.
TFitPageBase::TFitPageBase(QWidget* parent) : QWidget(parent) {
  InputPanel = new QWidget;
  lower_ = new QWidget;
  Grid = MakeDataGrid(lower_);
  PasteBtn = new QPushButton(InputPanel);
  FitBtn = new QPushButton(InputPanel);
  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->addWidget(InputPanel);
  Splitter->addWidget(lower_);
  // Extra height goes to the grid part, and neither part can be collapsed away by dragging.
  Splitter->setStretchFactor(1, 1);
  Splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(Splitter);
}

TFitPropertyPage::TFitPropertyPage(TUnitInput unitInput, bool sameTAndX, QWidget* parent) : TFitPageBase(parent) {
  Frame = new TPolyFrame(InputPanel);
  // Only with sameTAndX is the button made; the tab chain, ButtonColumn and BuildTexts all check
  // it for null.
  if (sameTAndX) SameTXBtn = new QPushButton(InputPanel);
  ConcCount = MakeSpin(InputPanel, 1, MaxCount, 1);
  TempCount = MakeSpin(InputPanel, 1, MaxCount, 1);
  concLabel_ = new QLabel(InputPanel);
  tempLabel_ = new QLabel(InputPanel);
  concLabel_->setBuddy(ConcCount);
  tempLabel_->setBuddy(TempCount);
  unitsLabel_ = new QLabel(InputPanel);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(concLabel_, ConcCount);
  form->addRow(tempLabel_, TempCount);
  // Exactly one of Units and ViscosityUnit is made here; the other is skipped by the tab chain.
  if (unitInput == TUnitInput::List) {
    Units = new QComboBox(InputPanel);
    unitsLabel_->setBuddy(Units);
    form->addRow(unitsLabel_, Units);
  } else {
    // A viscosity unit is typed as a number in exponent form, not below 0, with the Pa*s label
    // beside it.
    ViscosityUnit = new TvlkNumInp(InputPanel);
    ViscosityUnit->SetNumericType(TNumericType::ntExponent);
    ViscosityUnit->SetDigits(2);
    ViscosityUnit->SetValidate(TValidate::vaSilent);
    ViscosityUnit->SetMin(0);
    viscosityUnitLabel_ = new QLabel(InputPanel);
    auto* unit = new QHBoxLayout;
    unit->addWidget(ViscosityUnit, 1);
    unit->addWidget(viscosityUnitLabel_);
    unitsLabel_->setBuddy(ViscosityUnit);
    form->addRow(unitsLabel_, unit);
  }
  auto* input = new QHBoxLayout(InputPanel);
  input->setContentsMargins(0, 0, 0, 0);
  input->addWidget(Frame, 1);
  input->addLayout(ButtonColumn({PasteBtn, FitBtn, SameTXBtn}));
  input->addLayout(form);

  Results = new TFitResultPanel(lower_);
  auto* lower = new QHBoxLayout(lower_);
  lower->setContentsMargins(0, 0, 0, 0);
  lower->addWidget(Grid, 3);
  lower->addWidget(Results, 2);
  // Called after every widget of the chain exists, and before the texts are set.
  SetReadingTabOrder();
  BuildTexts();
}

// Tab follows the reading order: the degrees and formula at the top left,
// the buttons and counts beside them, then the grid and its results below.
void TFitPropertyPage::SetReadingTabOrder() {
  QWidget* const chain[] = {Frame->EditIMax, Frame->EditJMax, Frame->EditIJMax, Frame->Formula, PasteBtn,
                            FitBtn,          SameTXBtn,       ConcCount,        TempCount,      Units,
                            ViscosityUnit,   &Grid->Grid(),   Results->Memo,    Results->PlotBtn,
                            Results->From,   Results->To};
  // Null entries are skipped without breaking the chain: without SameTXBtn, FitBtn links straight
  // to ConcCount, and without Units, TempCount links to ViscosityUnit.
  QWidget* previous = nullptr;
  for (QWidget* widget : chain) {
    if (!widget) continue;
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }
}

void TFitPropertyPage::BuildTexts() {
  Frame->BuildTexts();
  PasteBtn->setText(Tr("Paste data"));
  FitBtn->setText(Tr("Fit"));
  // The doubled ampersand shows one literal ampersand; a single one would mark a mnemonic.
  if (SameTXBtn) SameTXBtn->setText(Tr("Same T&& X"));
  concLabel_->setText(Tr("Number of concentrations:"));
  tempLabel_->setText(Tr("Number of temperatures:"));
  unitsLabel_->setText(Tr("Units:"));
  // The unit symbol is the same in every language, so it is not passed through Tr.
  if (viscosityUnitLabel_) viscosityUnitLabel_->setText(QStringLiteral("Pa*s"));
  Results->BuildTexts(Tr("Fit results"));
}

TFitDegreeGroup::TFitDegreeGroup(QWidget* parent) : QGroupBox(parent) {
  // The degree may be 0 to MaxDegree and starts at 3.
  Degree = MakeSpin(this, 0, MaxDegree, 3);
  Formula = new QPlainTextEdit(this);
  Formula->setReadOnly(true);
  Formula->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Formula->setFont(ReportFont());
  degreeLabel_ = new QLabel(this);
  variableLabel_ = new QLabel(this);
  variableLabel_->setBuddy(Degree);
  // The formula under the degree, over the group's whole width: beside the
  // spin edit half a page leaves it a few characters per line.
  auto* layout = new QGridLayout(this);
  layout->addWidget(degreeLabel_, 0, 0, 1, 3);
  layout->addWidget(variableLabel_, 1, 0);
  layout->addWidget(Degree, 1, 1);
  layout->addWidget(Formula, 2, 0, 1, 3);
  // The formula row takes the spare height, and the empty third column takes the spare width, so
  // the label and spin edit keep their size.
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(2, 1);
}

void TFitDegreeGroup::BuildTexts(const QString& title, const QString& variable, bool showPolynomialDegree) {
  setTitle(title);
  degreeLabel_->setText(Tr("Polynomial degree:"));
  degreeLabel_->setHidden(!showPolynomialDegree);
  variableLabel_->setText(variable);
}

// Only a freezing point page gets a units box; its unitsLabel_ is made only then, which BuildTexts
// relies on through the same flag.
TFitCurvePage::TFitCurvePage(bool freezingPoint, QWidget* parent) : TFitPageBase(parent), freezingPoint_(freezingPoint) {
  Count = MakeSpin(InputPanel, 1, MaxCount, 1);
  countLabel_ = new QLabel(InputPanel);
  countLabel_->setBuddy(Count);
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(countLabel_, Count);
  if (freezingPoint) {
    Units = new QComboBox(InputPanel);
    unitsLabel_ = new QLabel(InputPanel);
    unitsLabel_->setBuddy(Units);
    form->addRow(unitsLabel_, Units);
  }
  auto* groups = new QHBoxLayout;
  groups->setSpacing(5);
  // The loop takes each array slot by reference, so the new group is stored in Groups itself.
  for (TFitDegreeGroup*& group : Groups) {
    group = new TFitDegreeGroup(InputPanel);
    groups->addWidget(group, 1);
  }
  auto* input = new QHBoxLayout(InputPanel);
  input->setContentsMargins(0, 0, 0, 0);
  input->addLayout(groups, 1);
  input->addLayout(ButtonColumn({PasteBtn, FitBtn}));
  input->addLayout(form);

  auto* lower = new QHBoxLayout(lower_);
  lower->setContentsMargins(0, 0, 0, 0);
  // The grid and each result panel get equal stretch, sharing the lower part's width evenly.
  lower->addWidget(Grid, 2);
  // Each result panel is made in its Results slot by reference, in the same order as the degree
  // groups above.
  for (TFitResultPanel*& panel : Results) {
    panel = new TFitResultPanel(lower_);
    lower->addWidget(panel, 2);
  }
  BuildTexts();
}

void TFitCurvePage::BuildTexts() {
  PasteBtn->setText(Tr("Paste data"));
  FitBtn->setText(Tr("Fit"));
  countLabel_->setText(Tr("Number of independent:"));
  if (freezingPoint_) {
    unitsLabel_->setText(Tr("Tf Units:"));
    // Only the first group shows the polynomial degree label; the second shows just its variable
    // and spin edit.
    Groups[0]->BuildTexts(Tr("Fit Tf(X)"), Tr("Concentration:"), true);
    Groups[1]->BuildTexts(Tr("Fit X(Tf)"), Tr("Temperature:"), false);
    Results[0]->BuildTexts(Tr("Fit results Tf(X)"));
    Results[1]->BuildTexts(Tr("Fit results X(Tf)"));
  } else {
    Groups[0]->BuildTexts(Tr("Fit Vol% (Mass%)"), Tr("Mass% :"), true);
    Groups[1]->BuildTexts(Tr("Fit Mass% (Vol%)"), Tr("Vol%:"), false);
    Results[0]->BuildTexts(Tr("Fit results Vol% (Mass%)"));
    Results[1]->BuildTexts(Tr("Fit results Mass% (Vol%)"));
  }
}

// The report memo fills the page above a row of Print, Save and Copy buttons, which are pushed to
// the left by the stretch.
TFitReportPage::TFitReportPage(QWidget* parent) : QWidget(parent) {
  Memo = MakeReportMemo(this);
  PrintBtn = new QPushButton(this);
  SaveBtn = new QPushButton(this);
  CopyBtn = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PrintBtn);
  buttons->addWidget(SaveBtn);
  buttons->addWidget(CopyBtn);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(Memo, 1);
  layout->addLayout(buttons);
  BuildTexts();
}

void TFitReportPage::BuildTexts() {
  PrintBtn->setText(Tr("Print"));
  SaveBtn->setText(Tr("Save"));
  CopyBtn->setText(Tr("Copy"));
}

}  // namespace quelvor
