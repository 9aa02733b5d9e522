/*
 * Builds and drives the curve and label dialog: BuildControls lays out the curve style, curve name
 * and curve label groups, the Set methods load a line style, a curve label and a curve name into
 * the controls, and the Get methods write them back through Editable, so a value is written only
 * when Editable allows it. Enabled flags of values whose controls also depend on a checkbox or on
 * the label type are kept in members, and UpdateSymbolControls, UpdateLabelType and
 * UpdateEndPosition combine them with the current choices. SetSingleCurveMode must come before
 * SetCurveLabel and SetCurveName, as both read singleCurve_; EditCurveWithDialog keeps that order
 * and writes back only on OK.
 */
#include "plot/DvlkCurvtxt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/CvlkNumInp.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"
#include "plot/CvlkCurve.h"
#include "plot/DvlkAxisset.h"
#include "plot/vlkDialogRules.h"

namespace quelvor {

namespace {

// Range of the label value edit, just under the largest double, so nearly every finite double
// fits.
constexpr double kLimit = 1.7e308;
// Names in the order of the symbol type values: the list index is the type itself, both when
// SetLineStyle selects it and when GetLineStyle writes it back.
constexpr const char* kSymbolNames[] = {N_("Square"),        N_("Circle"),        N_("Triangle"),       N_("Star"),
                                        N_("Square filled"), N_("Circle filled"), N_("Triangle filled")};
// Number of entries in kSymbolNames. A type at or above it selects nothing: type 9 gives index -1,
// and GetLineStyle then leaves SymbolType at 9.
constexpr int kSymbolCount = 7;

QSpinBox* MakeSpin(int min, int max, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(min, max);
  return spin;
}

// Pairs radios and captions by position: each radio pointer receives a new button with the caption
// at the same index, so captions needs at least as many entries as radios. The buttons share the
// group box as parent, so Qt's auto-exclusivity makes them a single choice.
QGroupBox* RadioGroup(const char* title, std::initializer_list<QRadioButton**> radios,
                      std::initializer_list<const char*> captions, QWidget* parent) {
  auto* group = new QGroupBox(Tr(title), parent);
  auto* layout = new QVBoxLayout(group);
  auto caption = captions.begin();
  for (QRadioButton** radio : radios) {
    *radio = new QRadioButton(Tr(*caption++), group);
    layout->addWidget(*radio);
  }
  return group;
}

// Puts the caption in column 0 and the control in column 1. The label takes the control's parent
// widget, so the control must already have one, and setBuddy lets the caption's mnemonic move
// focus to the control.
void AddRow(QGridLayout* grid, int row, const char* caption, QWidget* control) {
  auto* label = new QLabel(Tr(caption), control->parentWidget());
  label->setBuddy(control);
  grid->addWidget(label, row, 0);
  grid->addWidget(control, row, 1);
}

void FollowAll(std::initializer_list<QWidget*> controls, const TvlkDialogValue& value) {
  for (QWidget* control : controls) Follow(control, value);
}

// Assigns newValue only when Editable(value) holds; otherwise the value keeps what it had,
// whatever the control shows.
template <typename T>
void WriteValue(TvlkValue<T>& value, T newValue) {
  if (Editable(value)) value.Value = std::move(newValue);
}

// The integer form of WriteValue: copies the spin box into IntValue under the same Editable check.
void WriteInteger(TvlkInteger& value, const QSpinBox* spin) {
  if (Editable(value)) value.IntValue = spin->value();
}

}  // namespace

TvlkCurveLabelStyleDlg::TvlkCurveLabelStyleDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Curve and Label style"));
  BuildControls();
}

TvlkCurveLabelStyleDlg::~TvlkCurveLabelStyleDlg() = default;

// Every member of c_ that the Set, Get and Update methods use is created here, so this must run
// before any of them.
void TvlkCurveLabelStyleDlg::BuildControls() {
  TCurveDlgControls& c = c_;
  auto* layout = new QVBoxLayout(this);

  c.styleGroup = new QGroupBox(Tr("Curve style"), this);
  auto* style = new QGridLayout(c.styleGroup);
  c.lineStyle = new TvlkLineStyleControls(c.styleGroup, true);
  // Allows line widths up to 32767 in this dialog.
  c.lineStyle->widthSpin()->setMaximum(32767);
  c.lineBetweenPts = new QCheckBox(Tr("Line between points"), c.styleGroup);
  c.symbols = new QCheckBox(Tr("Symbols"), c.styleGroup);
  c.symbolList = new QComboBox(c.styleGroup);
  for (const char* symbol : kSymbolNames) c.symbolList->addItem(Tr(symbol));
  c.symbolSize = MakeSpin(1, 100, c.styleGroup);
  c.frequency = MakeSpin(1, 65535, c.styleGroup);
  style->addWidget(c.lineStyle, 0, 0, 1, 4);
  style->addWidget(c.lineBetweenPts, 1, 0, 1, 2);
  style->addWidget(c.symbols, 2, 0);
  style->addWidget(c.symbolList, 2, 1);
  auto* sizeLabel = new QLabel(Tr("Symbol size (mm):"), c.styleGroup);
  auto* frequencyLabel = new QLabel(Tr("Frequency:"), c.styleGroup);
  sizeLabel->setBuddy(c.symbolSize);
  frequencyLabel->setBuddy(c.frequency);
  style->addWidget(sizeLabel, 1, 2);
  style->addWidget(c.symbolSize, 1, 3);
  style->addWidget(frequencyLabel, 2, 2);
  style->addWidget(c.frequency, 2, 3);
  layout->addWidget(c.styleGroup);

  c.nameGroup = new QGroupBox(Tr("Curve name"), this);
  auto* name = new QGridLayout(c.nameGroup);
  c.name = new QLineEdit(c.nameGroup);
  c.nameFont = new TvlkFontControls(c.nameGroup);
  AddRow(name, 0, N_("Name:"), c.name);
  name->addWidget(c.nameFont, 1, 0, 1, 2);
  layout->addWidget(c.nameGroup);

  c.labelGroup = new QGroupBox(Tr("Curve label"), this);
  auto* label = new QGridLayout(c.labelGroup);
  auto* types = new QWidget(c.labelGroup);
  auto* typeLayout = new QHBoxLayout(types);
  typeLayout->setContentsMargins(0, 0, 0, 0);
  c.noLabel = new QRadioButton(Tr("No label"), types);
  c.onlyText = new QRadioButton(Tr("Only text"), types);
  c.textAndValue = new QRadioButton(Tr("Text and value"), types);
  for (QRadioButton* radio : {c.noLabel, c.onlyText, c.textAndValue}) typeLayout->addWidget(radio);
  label->addWidget(types, 0, 0, 1, 3);
  auto* texts = new QGridLayout;
  c.front = new QLineEdit(c.labelGroup);
  c.value = new TvlkNumInp(c.labelGroup);
  c.value->SetDatatype(TDataType::dtDouble);
  c.value->SetNumericType(TNumericType::ntFixed);
  c.value->SetDecimals(2);
  c.value->SetDigits(12);
  c.value->SetValidate(TValidate::vaSilent);
  c.value->SetRange(-kLimit, kLimit);
  c.back = new QLineEdit(c.labelGroup);
  AddRow(texts, 0, N_("Front:"), c.front);
  AddRow(texts, 1, N_("Value:"), c.value);
  AddRow(texts, 2, N_("Back:"), c.back);
  label->addLayout(texts, 1, 0, 1, 3);
  c.labelFont = new TvlkFontControls(c.labelGroup);
  label->addWidget(c.labelFont, 2, 0, 1, 3);
  c.textInvisible = new QCheckBox(Tr("Label background invisible"), c.labelGroup);
  label->addWidget(c.textInvisible, 3, 0, 1, 3);

  // Each of these group boxes is shown or hidden as a whole by SetCurveLabel, and UpdateLabelType
  // enables it only while a label with text is chosen.
  c.endGroup = RadioGroup(N_("Label end:"), {&c.first, &c.middle, &c.last}, {N_("First"), N_("Middle"), N_("Last")},
                          c.labelGroup);
  c.positionGroup = RadioGroup(N_("Position:"), {&c.inside, &c.outside}, {N_("Inside"), N_("Outside")}, c.labelGroup);
  c.orientationGroup = RadioGroup(N_("Orientation:"), {&c.angular, &c.horizontal, &c.vertical},
                                  {N_("Angular"), N_("Horizontal"), N_("Vertical")}, c.labelGroup);
  label->addWidget(c.endGroup, 4, 0);
  label->addWidget(c.positionGroup, 4, 1);
  label->addWidget(c.orientationGroup, 4, 2);

  c.numberGroup = new QGroupBox(Tr("Number format:"), c.labelGroup);
  auto* number = new QGridLayout(c.numberGroup);
  // String length runs 0..23 and decimals 0..21; SetCurveLabel loads ScaledValue into them and
  // GetCurveLabel writes IntValue back.
  c.stringLength = MakeSpin(0, 23, c.numberGroup);
  c.decimals = MakeSpin(0, 21, c.numberGroup);
  AddRow(number, 0, N_("String length:"), c.stringLength);
  AddRow(number, 1, "Number of decimals:", c.decimals);
  label->addWidget(c.numberGroup, 5, 0, 1, 2);

  c.tickGroup = new QGroupBox(Tr("Tick:"), c.labelGroup);
  auto* tick = new QGridLayout(c.tickGroup);
  // A single unit serves both tick spins: SetCurveLabel checks mm when TickLength's unit is utmm,
  // and GetCurveLabel writes the chosen unit to both TickLength and TickSpace.
  c.tickMM = new QRadioButton(Tr("mm"), c.tickGroup);
  c.tickPixels = new QRadioButton(Tr("Pixels"), c.tickGroup);
  tick->addWidget(c.tickMM, 0, 0);
  tick->addWidget(c.tickPixels, 0, 1);
  auto* tickSpins = new QGridLayout;
  c.tickLength = MakeSpin(0, 100, c.tickGroup);
  c.tickSpace = MakeSpin(0, 100, c.tickGroup);
  AddRow(tickSpins, 0, N_("Tick length:"), c.tickLength);
  AddRow(tickSpins, 1, N_("Tick space:"), c.tickSpace);
  tick->addLayout(tickSpins, 1, 0, 1, 2);
  label->addWidget(c.tickGroup, 5, 2);
  layout->addWidget(c.labelGroup);

  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  c.help = AddHelpButton(*buttons.Row);
  c.ok = buttons.OK;
  c.cancel = buttons.Cancel;
  layout->addLayout(buttons.Row);

  // Hidden until one curve is edited.
  c.nameGroup->hide();
  c.labelFont->hide();
  // SetSingleCurveMode enables it again, and UpdateLabelType also requires singleCurve_, so with
  // several curves the value edit stays off.
  c.value->setEnabled(false);

  // clicked is emitted only by user clicks, not by setChecked, so SetLineStyle and SetCurveLabel
  // call the update methods themselves after loading.
  connect(c.symbols, &QCheckBox::clicked, this, [this] { UpdateSymbolControls(); });
  for (QRadioButton* radio : {c.noLabel, c.onlyText, c.textAndValue})
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateLabelType(); });
  // End and position buttons share one handler, which keeps Middle and Outside from being chosen
  // together.
  for (QRadioButton* radio : {c.first, c.middle, c.last, c.inside, c.outside})
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateEndPosition(); });
}

void TvlkCurveLabelStyleDlg::SetHelp(std::string helpFile, int helpContext) {
  help_ = {std::move(helpFile), helpContext};
  SetHelpFile(c_.help, help_.File);
}

// Turns on the parts that apply to a single curve. It must run before SetCurveLabel and
// SetCurveName, which read singleCurve_ to decide on the label font and the name group.
void TvlkCurveLabelStyleDlg::SetSingleCurveMode() {
  singleCurve_ = true;
  c_.name->show();
  c_.labelFont->show();
  c_.nameGroup->show();
  c_.value->setEnabled(true);
}

// Loads the pen through ReadLineStyle, then the point line, symbols, symbol type, size and
// frequency, and passes all seven values to ShowGroup for the style group box.
void TvlkCurveLabelStyleDlg::SetLineStyle(const TvlkLineStyle& s) {
  TCurveDlgControls& c = c_;
  ReadLineStyle(s, *c.lineStyle);
  c.lineBetweenPts->setChecked(s.LineBetweenPts.Value);
  Follow(c.lineBetweenPts, s.LineBetweenPts);
  c.symbols->setChecked(s.Symbols.Value);
  Follow(c.symbols, s.Symbols);
  c.symbolList->setVisible(s.Symbols.Visible);
  c.symbolList->setCurrentIndex(s.SymbolType < kSymbolCount ? s.SymbolType : -1);
  c.symbolSize->setValue(s.SymSize.UnitValue);
  c.frequency->setValue(s.SymFreq.IntValue);
  c.symbolSize->setVisible(s.SymSize.Visible);
  c.frequency->setVisible(s.SymFreq.Visible);
  // Stored because size and frequency also need Symbols to be checked; UpdateSymbolControls
  // combines the two.
  symSizeEnabled_ = s.SymSize.Enabled;
  symFreqEnabled_ = s.SymFreq.Enabled;
  // Runs after the Follow calls, so it reads the symbols box's enabled state as they left it; the
  // symbol list is enabled only when that box is both enabled and checked.
  UpdateSymbolControls();
  ShowGroup(c.styleGroup,
            {&s.PenStyle, &s.Width, &s.Color, &s.LineBetweenPts, &s.Symbols, &s.SymSize, &s.SymFreq});
}

// Example: Symbols unchecked disables the list, the size and the frequency whatever the stored
// flags are; checked with symFreqEnabled_ false enables the list and the size but not the
// frequency.
void TvlkCurveLabelStyleDlg::UpdateSymbolControls() {
  const bool on = c_.symbols->isChecked();
  c_.symbolList->setEnabled(on && c_.symbols->isEnabled());
  c_.symbolSize->setEnabled(on && symSizeEnabled_);
  c_.frequency->setEnabled(on && symFreqEnabled_);
}

void TvlkCurveLabelStyleDlg::SetCurveLabel(const TvlkCurveLabel& l) {
  TCurveDlgControls& c = c_;
  FollowAll({c.noLabel, c.onlyText, c.textAndValue}, l.LabelType());
  FollowAll({c.first, c.middle, c.last}, l.LabelEnd());
  c.endGroup->setVisible(l.LabelEnd().Visible);
  FollowAll({c.inside, c.outside}, l.LabelPos());
  c.positionGroup->setVisible(l.LabelPos().Visible);
  FollowAll({c.angular, c.horizontal, c.vertical}, l.Orientation());
  c.orientationGroup->setVisible(l.Orientation().Visible);
  ShowGroup(c.numberGroup, {&l.NumLength(), &l.NumDecimals()});
  Follow(c.stringLength, l.NumLength());
  Follow(c.decimals, l.NumDecimals());
  // The unit radios serve both tick values: they are enabled if either value is enabled and
  // visible if either is visible, so they stay usable while only one spin is.
  const bool tickUnitEnabled = AnyEnabled({&l.TickLength(), &l.TickSpace()});
  const bool tickUnitVisible = AnyVisible({&l.TickLength(), &l.TickSpace()});
  for (QRadioButton* radio : {c.tickMM, c.tickPixels}) {
    radio->setEnabled(tickUnitEnabled);
    radio->setVisible(tickUnitVisible);
  }
  c.tickGroup->setVisible(tickUnitVisible);
  Follow(c.tickLength, l.TickLength());
  Follow(c.tickSpace, l.TickSpace());
  // Text controls are only shown or hidden here. Their enabled state waits for UpdateLabelType,
  // which also needs the label type, so their flags are stored first.
  c.front->setVisible(l.FrontText().Visible);
  c.value->setVisible(l.Value().Visible);
  c.back->setVisible(l.BackText().Visible);
  // Outside single-curve mode the label font stays hidden, as BuildControls left it.
  if (singleCurve_) c.labelFont->setVisible(l.Font().Visible);
  frontEnabled_ = l.FrontText().Enabled;
  valueEnabled_ = l.Value().Enabled;
  backEnabled_ = l.BackText().Enabled;
  fontEnabled_ = l.Font().Enabled;
  Follow(c.textInvisible, l.TextInvisible());

  // The label type radio is checked before UpdateLabelType, so the enabling matches the loaded
  // type.
  switch (l.LabelType().Value) {
    case TCurveLabelType::ltNone: c.noLabel->setChecked(true); break;
    case TCurveLabelType::ltOnlyText: c.onlyText->setChecked(true); break;
    case TCurveLabelType::ltTextValue: c.textAndValue->setChecked(true); break;
  }
  UpdateLabelType();

  c.front->setText(ToQString(l.FrontText().Value));
  c.value->SetValue(l.Value().Value);
  c.back->setText(ToQString(l.BackText().Value));
  c.labelFont->SetFont(l.Font().Value());
  c.textInvisible->setChecked(l.TextInvisible().Value);
  switch (l.LabelEnd().Value) {
    case TLabelEnd::leFirst: c.first->setChecked(true); break;
    case TLabelEnd::leLast: c.last->setChecked(true); break;
    case TLabelEnd::leMiddle: c.middle->setChecked(true); break;
  }
  (l.LabelPos().Value == TLabelPos::lpOutside ? c.outside : c.inside)->setChecked(true);
  switch (l.Orientation().Value) {
    case TLabelOrientation::loVert: c.vertical->setChecked(true); break;
    case TLabelOrientation::loHorz: c.horizontal->setChecked(true); break;
    case TLabelOrientation::loAngular: c.angular->setChecked(true); break;
  }
  c.stringLength->setValue(l.NumLength().ScaledValue());
  c.decimals->setValue(l.NumDecimals().ScaledValue());
  (l.TickLength().UnitType == TUnitType::utmm ? c.tickMM : c.tickPixels)->setChecked(true);
  c.tickLength->setValue(l.TickLength().UnitValue);
  c.tickSpace->setValue(l.TickSpace().UnitValue);
  // Runs last, so a loaded Middle end forces Inside and disables Outside, and a loaded Outside
  // disables Middle.
  UpdateEndPosition();
}

// Example: "Only text" enables front, back and font (each only if its stored flag allows) and the
// end, position, orientation and tick groups, while the value edit and the number format stay
// disabled; "No label" disables all of them.
void TvlkCurveLabelStyleDlg::UpdateLabelType() {
  TCurveDlgControls& c = c_;
  const bool text = !c.noLabel->isChecked();
  const bool value = c.textAndValue->isChecked();
  c.front->setEnabled(text && frontEnabled_);
  c.back->setEnabled(text && backEnabled_);
  c.labelFont->setEnabled(text && fontEnabled_);
  c.value->setEnabled(value && valueEnabled_ && singleCurve_);
  for (QWidget* group : {c.endGroup, c.positionGroup, c.orientationGroup, c.tickGroup}) group->setEnabled(text);
  c.numberGroup->setEnabled(value);
}

// Middle checked disables Outside and moves the choice to Inside; otherwise Outside is re-enabled
// only while Inside is enabled. Then Outside checked disables Middle; otherwise Middle is
// re-enabled only while First is enabled, so the pairs stay matched.
void TvlkCurveLabelStyleDlg::UpdateEndPosition() {
  TCurveDlgControls& c = c_;
  if (c.middle->isChecked()) {
    c.outside->setEnabled(false);
    c.inside->setChecked(true);
  } else if (c.inside->isEnabled()) {
    c.outside->setEnabled(true);
  }
  if (c.outside->isChecked())
    c.middle->setEnabled(false);
  else if (c.first->isEnabled())
    c.middle->setEnabled(true);
}

// Text and font are always loaded, but Follow, ShowGroup and the resize run only for a single
// curve; otherwise the name group stays hidden.
void TvlkCurveLabelStyleDlg::SetCurveName(const TvlkString& name, const TDvlkFont& nameFont) {
  TCurveDlgControls& c = c_;
  c.name->setText(ToQString(name.Value));
  c.nameFont->SetFont(nameFont.Value());
  if (!singleCurve_) return;
  Follow(c.name, name);
  Follow(c.nameFont, nameFont);
  ShowGroup(c.nameGroup, {&name, &nameFont});
  // A hidden name group leaves no gap: the label group moves up.
  adjustSize();
}

// Writes each line-style value back under its own Editable check; symbols on or off and the symbol
// type share the Symbols check.
void TvlkCurveLabelStyleDlg::GetLineStyle(TvlkLineStyle& s) const {
  const TCurveDlgControls& c = c_;
  WriteLineStyle(s, *c.lineStyle);
  WriteValue(s.LineBetweenPts, c.lineBetweenPts->isChecked());
  if (Editable(s.Symbols)) {
    s.Symbols.Value = c.symbols->isChecked();
    // Index -1 means the stored type was not in the list, so the type is left as it was.
    if (c.symbolList->currentIndex() >= 0) s.SymbolType = static_cast<std::uint8_t>(c.symbolList->currentIndex());
  }
  // Symbol size goes back in as UnitValue, the field SetLineStyle loaded.
  if (Editable(s.SymSize)) s.SymSize.UnitValue = c.symbolSize->value();
  WriteInteger(s.SymFreq, c.frequency);
}

void TvlkCurveLabelStyleDlg::GetCurveLabel(TvlkCurveLabel& l) const {
  const TCurveDlgControls& c = c_;
  // Text and value is the fallback when neither of the other two radios is checked.
  WriteValue(l.LabelType(), c.noLabel->isChecked()    ? TCurveLabelType::ltNone
                            : c.onlyText->isChecked() ? TCurveLabelType::ltOnlyText
                                                      : TCurveLabelType::ltTextValue);
  WriteValue(l.FrontText(), ToUtf8(c.front->text()));
  WriteValue(l.Value(), c.value->AsDouble());
  WriteValue(l.BackText(), ToUtf8(c.back->text()));
  if (Editable(l.Font())) l.Font().SetValue(c.labelFont->GetFont());
  // The end first: a label leaving the middle may then go outside.
  if (Editable(l.LabelEnd()))
    l.SetLabelEnd(c.first->isChecked()    ? TLabelEnd::leFirst
                  : c.middle->isChecked() ? TLabelEnd::leMiddle
                                          : TLabelEnd::leLast);
  if (Editable(l.LabelPos())) l.SetLabelPos(c.inside->isChecked() ? TLabelPos::lpInside : TLabelPos::lpOutside);
  WriteValue(l.Orientation(), c.angular->isChecked()      ? TLabelOrientation::loAngular
                              : c.horizontal->isChecked() ? TLabelOrientation::loHorz
                                                          : TLabelOrientation::loVert);
  WriteInteger(l.NumLength(), c.stringLength);
  WriteInteger(l.NumDecimals(), c.decimals);
  // The shared unit is written when any tick value is enabled and any is visible, and then to
  // both: TickLength disabled but TickSpace editable still gets TickLength's unit set.
  const bool unitEditable = AnyEnabled({&l.TickLength(), &l.TickSpace()}) &&
                            AnyVisible({&l.TickLength(), &l.TickSpace()});
  if (unitEditable) {
    const TUnitType unit = c.tickMM->isChecked() ? TUnitType::utmm : TUnitType::utPix;
    l.TickLength().UnitType = unit;
    l.TickSpace().UnitType = unit;
  }
  // The lengths themselves stay under each value's own Editable check.
  if (Editable(l.TickLength())) l.TickLength().UnitValue = c.tickLength->value();
  if (Editable(l.TickSpace())) l.TickSpace().UnitValue = c.tickSpace->value();
  WriteValue(l.TextInvisible(), c.textInvisible->isChecked());
}

void TvlkCurveLabelStyleDlg::GetCurveName(TvlkString& name, TDvlkFont& nameFont) const {
  WriteValue(name, ToUtf8(c_.name->text()));
  if (Editable(nameFont)) nameFont.SetValue(c_.nameFont->GetFont());
}

// Loads the curve in single-curve mode and retitles the dialog. On Cancel nothing is written and
// false is returned; on OK the style, the label and the name are written back.
bool EditCurveWithDialog(TvlkCurve& curve, const std::string& helpFile, int helpContext, QWidget* parent) {
  TvlkCurveLabelStyleDlg dialog(parent);
  dialog.SetHelp(helpFile, helpContext);
  dialog.SetSingleCurveMode();
  dialog.SetLineStyle(curve.LineStyle);
  dialog.SetCurveLabel(curve.CurveLabel);
  dialog.SetCurveName(curve.Name, curve.NameFont);
  dialog.setWindowTitle(Tr("Edit selected curve"));
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetLineStyle(curve.LineStyle);
  dialog.GetCurveLabel(curve.CurveLabel);
  dialog.GetCurveName(curve.Name, curve.NameFont);
  return true;
}

}  // namespace quelvor
