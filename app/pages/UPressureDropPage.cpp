#include "app/pages/UPressureDropPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/dialogs/DPipes.h"
#include "app/engine/UInputMemory.h"
#include "app/MQuelvor.h"
#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkMathLabel.h"
#include "controls/CvlkNumInp.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/UvlkConvUtils.h"
#include "core/vlkFlagGuard.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"
#include "core/vlkUserNumber.h"

namespace quelvor {
namespace {

// Space between the stacked input groups.
constexpr int kGroupSpacing = 5;

// The page's start values, in the default units.
const TPropInputInfo& PageStart() {
  static const TPropInputInfo start = StartPropInputs(TUnitSelection{});
  return start;
}
// The capacity field's first value, a temperature difference or a recirculation number.
double CapacityStartValue() { return PageStart().CapValue.value_or(0); }

void ShowStartValue(TvlkNumInp& edit, double value) {
  // Another value first: the text is written even when value is the stored one.
  edit.SetValue(value + 1);
  edit.SetValue(value);
  edit.ShowModelText();
}

TvlkNumInp* MakeEdit(const char* name, double value) {
  auto* edit = new TvlkNumInp;
  edit->setObjectName(name);
  edit->SetNumericType(TNumericType::ntFixed);
  edit->SetDecimals(2);
  edit->SetValidate(TValidate::vaMessage);
  // As wide as a number needs: the Notepad beside takes the rest.
  edit->setMaximumWidth(edit->sizeHint().width());
  ShowStartValue(*edit, value);
  return edit;
}

QLabel* MakeLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(name);
  return label;
}

QString UnitText(const char* english, ConvTypeNumber unit) {
  return ToQString(ReplaceBracketSymbol(TranslateText(english), unit));
}

void ShowValue(TvlkNumInp* edit, double value) { ShowEditValue(*edit, value); }

std::optional<double> EditNumber(const TvlkNumInp* edit) { return EditValue(*edit); }

}  // namespace

TPressureDropPage::TPressureDropPage(TFormQuelvor& window, QWidget* parent) : QWidget(parent), window_(window) {
  setObjectName("TSCalculate");
  BuildControls();
  connect(calcCapBtn_, &QPushButton::clicked, this, &TPressureDropPage::CalcPressureDropAndCapacity);
  connect(pipesBtn_, &QPushButton::clicked, this, &TPressureDropPage::ChoosePipe);
  // Typed, or written anew by the field on leaving it: the pipe both pages show.
  for (const auto& [edit, dimension] : PipeEdits())
    connect(edit, &QLineEdit::textChanged, this, [this, edit, dimension] { PipeEdited(dimension, *edit); });
  connect(cbCap_, &QComboBox::currentIndexChanged, this, [this] { FollowCapacityMeaning(); });
  for (QRadioButton* flow : {rbVCap_, rbMCap_, rbFCap_}) {
    connect(flow, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) ChangeEditKind(*editVCap_, FlowUnit(shownUnits_));
    });
  }
  // The value given, kept when a text that is no number is typed over it.
  capacityValues_.Start(EditNumber(editCap_), CapacityStartValue(), TUnitSelection{});
  connect(editCap_, &TvlkNumInp::exited, this, [this] { capacityValues_.Hold(EditNumber(editCap_)); });
  connect(&window_, &TFormQuelvor::PipeGeometryChanged, this, [this] { ShowGeometry(); });
  connect(&window_, &TFormQuelvor::FluidViewChanged, this, [this] { UpdateFluidView(); });
  connect(&window_, &TFormQuelvor::UnitsApplied, this, &TPressureDropPage::FollowUnits);
  connect(window_.PropertiesPages(), &QTabWidget::currentChanged, this, [this] { TabChanged(); });
  GiveStartPipe();
  RetranslateUi();
}

void TPressureDropPage::BuildControls() {
  panelCalc_ = new QVBoxLayout;
  panelCalc_->setContentsMargins(0, 0, 0, 0);

  gbVCap_ = new QGroupBox;
  gbVCap_->setObjectName("GBVCap");
  rbVCap_ = new QRadioButton;
  rbVCap_->setObjectName("RBVCap");
  rbVCap_->setChecked(true);
  rbMCap_ = new QRadioButton;
  rbMCap_->setObjectName("RBMCap");
  rbFCap_ = new QRadioButton;
  rbFCap_->setObjectName("RBFCap");
  editVCap_ = MakeEdit("EditVCap", PageStart().VCap);
  auto* flow = new QGridLayout(gbVCap_);
  flow->addWidget(rbVCap_, 0, 0);
  flow->addWidget(rbMCap_, 1, 0);
  flow->addWidget(rbFCap_, 2, 0);
  flow->addWidget(editVCap_, 0, 1);

  gbGeometry_ = new QGroupBox;
  gbGeometry_->setObjectName("GBGeometry");
  lblDCap_ = MakeLabel("LblDCap");
  lblEpsDp_ = MakeLabel("LblEpsDp");
  lblLDp_ = MakeLabel("LblLDp");
  editDCap_ = MakeEdit("EditDCap", PageStart().DCap);
  editEpsDp_ = MakeEdit("EditEpsDp", PageStart().EpsDp);
  ShowAllDigits(*editEpsDp_);
  editLDp_ = MakeEdit("EditLDp", PageStart().LDp);
  pipesBtn_ = new QPushButton(QStringLiteral("..."));
  pipesBtn_->setObjectName("PipesBtn");
  pipesBtn_->setFixedWidth(pipesBtn_->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
  // The flow's field in the column of the geometry's, beside the place of its "..." button.
  auto* besideFlow = new QWidget;
  besideFlow->setFixedWidth(pipesBtn_->width());
  flow->addWidget(besideFlow, 0, 2);
  auto* geometry = new QGridLayout(gbGeometry_);
  geometry->addWidget(lblDCap_, 0, 0);
  geometry->addWidget(editDCap_, 0, 1);
  geometry->addWidget(pipesBtn_, 0, 2);
  geometry->addWidget(lblEpsDp_, 1, 0);
  geometry->addWidget(editEpsDp_, 1, 1);
  geometry->addWidget(lblLDp_, 2, 0);
  geometry->addWidget(editLDp_, 2, 1);

  gbCap_ = new TvlkCheckGroupBox;
  gbCap_->setObjectName("GBCap");
  cbCap_ = new QComboBox;
  cbCap_->setObjectName("CBCap");
  cbCap_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  editCap_ = MakeEdit("EditCap", CapacityStartValue());
  // Empty where no value of the item's meaning was given: named at "Calculate ->".
  editCap_->SetEmptyAllowed(true);
  auto* capacity = new QHBoxLayout(gbCap_);
  capacity->addWidget(cbCap_);
  capacity->addWidget(editCap_);
  capacity->addStretch(1);
  gbCap_->SetChecked(true);

  calcCapBtn_ = new QPushButton;
  calcCapBtn_->setObjectName("CalcCapBtn");

  gbNote_ = new QGroupBox;
  gbNote_->setObjectName("GBNote");
  auto* note = new QVBoxLayout(gbNote_);
  for (std::size_t i = 0; i < noteLabels_.size(); ++i) {
    noteLabels_[i] = new TvlkMathLabel;
    noteLabels_[i]->SetIsMath(true);
    note->addWidget(noteLabels_[i]);
  }

  auto* left = new QVBoxLayout;
  left->setSpacing(kGroupSpacing);
  left->addLayout(panelCalc_);
  left->addWidget(gbVCap_);
  left->addWidget(gbGeometry_);
  left->addWidget(gbCap_);
  left->addWidget(calcCapBtn_, 0, Qt::AlignRight);
  left->addWidget(gbNote_);
  left->addStretch(1);
  notepadHost_ = new QVBoxLayout;
  notepadHost_->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(notepadHost_, 1);
}

void TPressureDropPage::RetranslateUi() {
  gbVCap_->setTitle(Tr("Specify flow:"));
  gbGeometry_->setTitle(Tr("Specify geometry:"));
  gbCap_->SetCaption(Tr("Specify capacity:"));
  pipesBtn_->setToolTip(Tr("Pipes"));
  calcCapBtn_->setText(Tr("Calculate ->"));
  gbNote_->setTitle(Tr("Note: "));
  noteLabels_[0]->setText(Tr("Capacity = m c;_;p;^; ;DELTA;T for liquid"));
  noteLabels_[1]->setText(Tr("Capacity = m ;DELTA;h for twophase"));
  noteLabels_[2]->setText(Tr("All properties evaluated at T;_;in;^;"));
  for (TvlkMathLabel* label : noteLabels_) label->MeasureCaption();
  UpdateFluidView();
}

void TPressureDropPage::UpdateFluidView() {
  const TUnitSelection& units = window_.Units();
  rbVCap_->setText(UnitText(N_("&Velocity [m/s]"), units.VelocityUnit));
  rbMCap_->setText(UnitText(N_("&Massflow [kg/h]"), units.MassFlowUnit));
  rbFCap_->setText(UnitText(N_("Volume&flow [m^3/h]"), units.VolumeFlowUnit));
  lblDCap_->setText(UnitText(N_("Diameter [mm]:"), units.DiameterUnit));
  lblEpsDp_->setText(UnitText(N_("Roughness [mm]:"), units.RoughnessUnit));
  lblLDp_->setText(UnitText(N_("Length [m]:"), units.LengthUnit));
  const TvlkQuelvorFluid* fluid = window_.PropFluids().Fluid();
  const int kind = fluid != nullptr ? fluid->FluidKind : fkPure;
  const int index = cbCap_->currentIndex();
  const QSignalBlocker blocker(cbCap_);
  cbCap_->clear();
  for (const std::string& item : CapacityItems(kind, units)) cbCap_->addItem(ToQString(item));
  cbCap_->setCurrentIndex(index >= 0 ? index : 0);
  FollowCapacityMeaning();
}

void TPressureDropPage::FollowCapacityMeaning() {
  const TvlkQuelvorFluid* fluid = window_.PropFluids().Fluid();
  const int kind = fluid != nullptr ? fluid->FluidKind : fkPure;
  const int item = std::max(cbCap_->currentIndex(), 0);
  const TCapacityMeaning meaning = CapacityMeaning(kind, item);
  if (meaning == capacityValues_.Shown()) return;
  const TUnitSelection& units = shownUnits_;
  const std::optional<double> shown =
      capacityValues_.Turn(meaning, {EditNumber(editCap_), editCap_->text().trimmed().isEmpty()}, units);
  // The field holds a quantity of the item's kind now: nothing typed for the
  // other item comes back with a unit switch.
  ChangeEditKind(*editCap_, CapacityValueUnit(kind, item, units).value_or(IllegalConvType));
  if (shown) {
    ShowValue(editCap_, *shown);
  } else {
    editCap_->clear();
    editCap_->GetValue();  // the model's text too
  }
}

ConvTypeNumber TPressureDropPage::FlowUnit(const TUnitSelection& units) const {
  return rbMCap_->isChecked()   ? units.MassFlowUnit
         : rbFCap_->isChecked() ? units.VolumeFlowUnit
                                : units.VelocityUnit;
}

void TPressureDropPage::StartAgain() {
  // As the page was built: the start values in the default units, then
  // shown in the window's.
  const TUnitSelection defaults;
  shownUnits_ = defaults;
  rbVCap_->setChecked(true);
  // Each a new quantity: nothing typed before comes back with a unit.
  const std::pair<TvlkNumInp*, double> starts[] = {{editVCap_, PageStart().VCap}, {editCap_, CapacityStartValue()}};
  const ConvTypeNumber units[] = {FlowUnit(defaults), defaults.TempDiffUnit};
  for (std::size_t i = 0; i < std::size(starts); ++i) {
    ShowStartValue(*starts[i].first, starts[i].second);
    ChangeEditKind(*starts[i].first, units[i]);
  }
  GiveStartPipe();
  gbCap_->SetChecked(true);
  {
    const QSignalBlocker blocker(cbCap_);
    cbCap_->setCurrentIndex(0);
  }
  capacityValues_ = TCapacityValues(TCapacityMeaning::TemperatureDifference);
  capacityValues_.Start(EditNumber(editCap_), CapacityStartValue(), TUnitSelection{});
  UpdateFluidView();
  FollowUnits();
}

void TPressureDropPage::FollowUnits() {
  const TUnitSelection& units = window_.Units();
  const TUnitSelection before = std::exchange(shownUnits_, units);
  // A capacity field without a unit (its item has none) stays as it is.
  const auto convert = [](TvlkNumInp* edit, std::optional<ConvTypeNumber> from, std::optional<ConvTypeNumber> to) {
    if (from && to) ConvertEditValue(*edit, *from, *to);
  };
  convert(editVCap_, FlowUnit(before), FlowUnit(units));
  const TvlkQuelvorFluid* fluid = window_.PropFluids().Fluid();
  const int kind = fluid != nullptr ? fluid->FluidKind : fkPure;
  const int item = cbCap_->currentIndex();
  const std::optional<ConvTypeNumber> capacityFrom = CapacityValueUnit(kind, item, before);
  const std::optional<ConvTypeNumber> capacityTo = CapacityValueUnit(kind, item, units);
  convert(editCap_, capacityFrom, capacityTo);
  // A text that is no number stays; the value under it follows the unit.
  if (const std::optional<double> converted = EditNumber(editCap_))
    capacityValues_.Hold(converted);
  else if (const std::optional<double> held = capacityValues_.Held(); held && capacityFrom && capacityTo)
    capacityValues_.Hold(ConvertValue(*held, *capacityFrom, *capacityTo));
  // The pipe is held as it was given: only shown in the new units.
  ShowGeometry();
}

// ---- The pipe shared with the compare table ---------------------------------

std::array<std::pair<TvlkNumInp*, TPipeDimension>, 3> TPressureDropPage::PipeEdits() const {
  return {{{editDCap_, TPipeDimension::Diameter},
           {editEpsDp_, TPipeDimension::Roughness},
           {editLDp_, TPipeDimension::Length}}};
}

void TPressureDropPage::GiveStartPipe() {
  const TUnitSelection defaults;
  TPipeGeometry geometry;
  geometry.Give(PageStart().DCap, PageStart().EpsDp, PageStart().LDp, defaults);
  window_.SetPipeGeometry(geometry);
  ShowGeometry();
}

void TPressureDropPage::PipeEdited(TPipeDimension dimension, const TvlkNumInp& edit) {
  if (showingGeometry_) return;
  TPipeGeometry geometry = window_.PipeGeometry();
  TypePipeQuantity(geometry, dimension, edit, PipeUnit(shownUnits_, dimension));
  window_.SetPipeGeometry(geometry);
}

void TPressureDropPage::ShowGeometry() {
  const TvlkFlagGuard guard(showingGeometry_);
  for (const auto& [edit, dimension] : PipeEdits())
    ShowPipeQuantity(*edit, window_.PipeGeometry().Get(dimension), PipeUnit(shownUnits_, dimension));
}

std::optional<double> TPressureDropPage::PipeNumber(TPipeDimension dimension) const {
  return window_.PipeGeometry().In(dimension, shownUnits_);
}

// ---- The tab in front ----------------------------------------------------------

void TPressureDropPage::TabChanged() {
  const bool inFront = window_.PropertiesPages()->currentWidget() == this;
  if (inFront) {
    window_.HostInputAndNotepad(panelCalc_, notepadHost_);
    PutNotepadLastOnTab();
  } else if (window_.PropertiesPage().OnCalcPage()) {
    window_.HostInputAndNotepad(nullptr, nullptr);
  }
}

// The Notepad stands right of the inputs: Tab goes from the input box through
// the page's own inputs to "Calculate ->" before it. (The page's simple
// controls are moved in the chain; the Notepad's editor is a compound widget.)
void TPressureDropPage::PutNotepadLastOnTab() {
  QWidget* inputBox = panelCalc_->count() > 0 ? panelCalc_->itemAt(0)->widget() : nullptr;
  if (inputBox == nullptr) return;
  const auto hosted = [this](QWidget* w) {
    for (int i = 0; i < notepadHost_->count(); ++i) {
      if (QWidget* notepad = notepadHost_->itemAt(i)->widget(); notepad != nullptr && notepad->isAncestorOf(w))
        return true;
    }
    return false;
  };
  std::vector<QWidget*> inBox;
  std::vector<QWidget*> own;
  for (QWidget* w = window()->nextInFocusChain(); w != window(); w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    if (inputBox->isAncestorOf(w))
      inBox.push_back(w);
    else if (isAncestorOf(w) && !hosted(w))
      own.push_back(w);
  }
  if (inBox.empty()) return;
  QWidget* previous = inBox.back();
  for (QWidget* w : own) {
    QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

// ---- Calculation ---------------------------------------------------------------

std::optional<TPipeCalcInputs> TPressureDropPage::ReadInputs() {
  // A field of the page (or of the input box it hosts) that holds no number
  // is named with its place and gets the focus, as Save names it.
  if (TvlkNumInp* field = FieldWithoutNumberIn(*this, *window())) {
    ReturnToNamedField(*field, *window());
    window_.MessageBoxes().Error(this, NamedNoNumberMessage(*field, *window()));
    return std::nullopt;
  }
  TPropertiesPage& page = window_.PropertiesPage();
  TPipeCalcInputs in;
  const auto read = [this](const std::string& text, double& value, std::optional<double> number) {
    if (number) {
      value = *number;
      return true;
    }
    window_.MessageBoxes().Error(this, ToQString(FillPositional(TranslateText("'%1' is not a valid floating point value"),
                                                                {text})));
    return false;
  };
  const auto readPageEdit = [&](TPropEdit edit, double& value) {
    // The number the field holds, as the page computed with it.
    const TvlkNumInpModel& model = page.Edit(edit).Model;
    const std::optional<long double> number = model.Number();
    return read(model.Text(), value, number ? std::optional<double>(static_cast<double>(*number)) : std::nullopt);
  };
  // A number outside the valid area counts as no input, here as on the page.
  for (const std::string& refused : {page.OutOfRangeInput(), page.MissingInput()}) {
    if (refused.empty()) continue;
    window_.MessageBoxes().Error(this, ToQString(refused));
    return std::nullopt;
  }
  if (!readPageEdit(TPropEdit::Temperature, in.T)) return std::nullopt;
  const TvlkQuelvorFluid& fluid = page.Fluid();
  if (fluid.FluidKind != fkPure && !readPageEdit(TPropEdit::Concentration, in.X)) return std::nullopt;
  if (!page.ConcInput()) {
    // A freezing point's composition, as the page calculates with it.
    if (const std::optional<TPropertiesPage::TCalcConc> calc = page.CalcConcentration()) {
      in.X = calc->X;
      in.XBase = calc->Base;
    }
  }
  const std::tuple<TvlkNumInp*, double*, std::string*> edits[] = {
      {editVCap_, &in.FlowValue, &in.Shown.Flow}, {editDCap_, &in.D, &in.Shown.D}, {editEpsDp_, &in.Eps, &in.Shown.Eps},
      {editLDp_, &in.L, &in.Shown.L},             {editCap_, &in.CapacityValue, &in.Shown.Capacity}};
  in.CapacityOn = gbCap_->Checked();
  // The field named is brought into view (out of a collapsed box).
  const auto showField = [this](TvlkNumInp& edit) { BringFieldForward(edit, *window()); };
  // The pipe's numbers are the window's, not the edits' texts.
  const auto heldNumber = [this](TvlkNumInp* edit) {
    for (const auto& [pipeEdit, dimension] : PipeEdits())
      if (edit == pipeEdit) return PipeNumber(dimension);
    return EditNumber(edit);
  };
  for (const auto& [edit, value, shown] : edits) {
    // Without a capacity the capacity field is no input.
    if (edit == editCap_ && !in.CapacityOn) continue;
    if (edit == editCap_ && edit->text().trimmed().isEmpty()) {
      showField(*edit);
      window_.MessageBoxes().Error(
          this, ToQString(TranslateTextWith(N_("Input missing: %1"), ToUtf8(cbCap_->currentText()))));
      return std::nullopt;
    }
    const std::optional<double> number = heldNumber(edit);
    // In sight while its message is read.
    if (!number) showField(*edit);
    if (!read(ToUtf8(edit->text()), *value, number)) return std::nullopt;
    // The report states the input as the field shows it.
    *shown = ToUtf8(edit->text().trimmed());
  }
  in.Flow = rbMCap_->isChecked() ? TFlowSpec::MassFlow : rbFCap_->isChecked() ? TFlowSpec::VolumeFlow : TFlowSpec::Velocity;
  in.CapacityItem = std::max(cbCap_->currentIndex(), 0);
  return in;
}

void TPressureDropPage::CalcPressureDropAndCapacity() {
  const std::optional<TPipeCalcInputs> inputs = ReadInputs();
  if (!inputs) return;
  TPropertiesPage& page = window_.PropertiesPage();
  const bool headPending = page.NoteHeaderPending();
  try {
    // The head in the selected units, before the calculation switches the
    // catalogue to the internal ones.
    std::vector<std::string> head;
    page.AddCalculationNoteHeader(head);
    const TvlkQuelvorFluid& fluid = page.Fluid();
    window_.AppendToNotePad(quelvor::CalcPressureDropAndCapacity(
        window_.PropFluids(), window_.PropPipeLine(), window_.Units(), window_.NotepadPreferences(), *inputs,
        CapacitySpecCaption(fluid.FluidKind, window_.Units()), std::move(head)));
  } catch (const std::exception& error) {
    // Nothing was added: the next report starts with its head again.
    if (headPending) page.NotepadCleared();
    window_.MessageBoxes().Error(this, ToQString(error.what()));
  }
}

void TPressureDropPage::ChoosePipe() {
  // A length that is no number: the dialog shows the field's last good one.
  window_.EditPipeLine(window_.PropPipeLine(),
                       PipeNumber(TPipeDimension::Length).value_or(static_cast<double>(editLDp_->GetValue())), this);
}

// ---- Document ------------------------------------------------------------------

namespace {

double TextNumber(const TvlkNumInp* edit) { return EditNumber(edit).value_or(0); }

}  // namespace

void TPressureDropPage::GetInputs(TPropInputInfo& info) const {
  info.VCap = TextNumber(editVCap_);
  info.VCapSpec = rbMCap_->isChecked() ? 0 : rbFCap_->isChecked() ? 1 : 2;
  info.DCap = PipeNumber(TPipeDimension::Diameter).value_or(0);
  info.CapIndex = cbCap_->currentIndex();
  info.CapValue = EditNumber(editCap_);  // none for an empty field
  info.LDp = PipeNumber(TPipeDimension::Length).value_or(0);
  info.EpsDp = PipeNumber(TPipeDimension::Roughness).value_or(0);
  info.Shown.VCap.Text = SavedEditText(*editVCap_);
  info.Shown.DCap.Text = SavedEditText(*editDCap_);
  info.Shown.CapValue.Text = SavedEditText(*editCap_);
  info.Shown.LDp.Text = SavedEditText(*editLDp_);
  info.Shown.EpsDp.Text = SavedEditText(*editEpsDp_);
}

// A document's numbers: each shown as its field showed it when saved.
void TPressureDropPage::SetInputs(const TPropInputInfo& info) {
  ShowSavedEditValue(*editVCap_, info.VCap, info.Shown.VCap.Text);
  (info.VCapSpec == 0 ? rbMCap_ : info.VCapSpec == 1 ? rbFCap_ : rbVCap_)->setChecked(true);
  // The document's flow is of the kind it names, whether or not the choice changed.
  ChangeEditKind(*editVCap_, FlowUnit(shownUnits_));
  // The pipe the compare table shares, each as its field showed it.
  TPipeGeometry geometry;
  geometry.Restore(TPipeDimension::Diameter, info.DCap, info.Shown.DCap.Text, shownUnits_.DiameterUnit);
  geometry.Restore(TPipeDimension::Roughness, info.EpsDp, info.Shown.EpsDp.Text, shownUnits_.RoughnessUnit);
  geometry.Restore(TPipeDimension::Length, info.LDp, info.Shown.LDp.Text, shownUnits_.LengthUnit);
  window_.SetPipeGeometry(geometry);
  if (info.CapIndex >= 0 && info.CapIndex < cbCap_->count()) cbCap_->setCurrentIndex(info.CapIndex);
  if (info.CapValue) {
    ShowSavedEditValue(*editCap_, *info.CapValue, info.Shown.CapValue.Text);
  } else {
    editCap_->clear();
    editCap_->GetValue();
  }
  // The start value of the other meanings is in the default units.
  capacityValues_.Start(info.CapValue, CapacityStartValue(), TUnitSelection{});
}

}  // namespace quelvor
