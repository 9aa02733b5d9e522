/*
 * Builds and runs a three-tab Qt dialog that shows and edits the settings of one log/linear axis,
 * along with small reusable colour, font and line-style editors. EditAxisWithDialog drives the
 * flow: SetAxis copies each axis property into its controls, exec runs the dialog, and on OK
 * GetAxis writes back only the properties that Editable accepts. Through Follow and ShowGroup,
 * each property's own flags decide whether its control is shown or enabled. Linear/log switching,
 * limit edits and label type changes are handled by slots connected at the end of BuildControls.
 * The loading_ flag stays set for the whole of SetAxis, so filling the limit edits is not taken as
 * a user edit.
 */
#include "plot/DvlkAxisset.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <initializer_list>

#include "controls/CvlkNumInp.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtColor.h"
#include "controls/vlkQtText.h"
#include "plot/CvlkLogLinAxis.h"
#include "plot/DvlkTime.h"
#include "plot/vlkDialogRules.h"

namespace quelvor {

namespace {

// Largest magnitude accepted by the limit edits; ChooseLinear also uses its negative as their
// lower bound.
constexpr double kLimit = 1.7e308;
// Smallest limit allowed on a log axis, and the smallest gap LimitExited keeps between maximum and
// minimum.
constexpr double kLogFloor = 1e-11;
// Minor tick counts a log axis can use. Their order is the item order of minorTickList, so an
// index into this array is also a combo index.
constexpr std::array<int, 7> kLogMinorTicks{1, 4, 8, 10, 17, 44, 89};

// A colour entry of the basic palette; its name is passed through Tr when shown.
struct NamedColor {
  const char* name;
  ColorValue color;
};
// Colour values hold blue in the high byte.
constexpr std::array<NamedColor, 16> kBasicColors{{{"Black", 0x000000},
                                                   {"Maroon", 0x000080},
                                                   {"Green", 0x008000},
                                                   {"Olive", 0x008080},
                                                   {"Navy", 0x800000},
                                                   {"Purple", 0x800080},
                                                   {"Teal", 0x808000},
                                                   {"Gray", 0x808080},
                                                   {"Silver", 0xC0C0C0},
                                                   {"Red", 0x0000FF},
                                                   {"Lime", 0x00FF00},
                                                   {"Yellow", 0x00FFFF},
                                                   {"Blue", 0xFF0000},
                                                   {"Fuchsia", 0xFF00FF},
                                                   {"Aqua", 0xFFFF00},
                                                   {"White", 0xFFFFFF}}};

// A pen style offered by the style combo, with the label shown for it.
struct NamedPen {
  const char* name;
  PenStyle style;
};
// Entry order is the combo order; SetPen falls back to the first entry when a style is not listed.
constexpr std::array<NamedPen, 6> kPenStyles{{{N_("Solid"), PenStyle::Solid},
                                              {N_("Dash"), PenStyle::Dash},
                                              {N_("Dot"), PenStyle::Dot},
                                              {N_("Dash dot"), PenStyle::DashDot},
                                              {N_("Dash dot dot"), PenStyle::DashDotDot},
                                              {"Clear", PenStyle::Clear}}};

// A spin box counting from 0 to max, parented so Qt owns it.
QSpinBox* MakeSpin(int max, QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(0, max);
  return spin;
}

// A 16 by 12 icon filled with the colour, shown beside colour names in the combo.
QIcon Swatch(ColorValue color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(color));
  return QIcon(pixmap);
}

// A length shown in `unit`: converted with the axis's resolution when stored
// in the other unit, scaled while a pixel value is scaled.
int ShownLength(const TvlkUnitValue& value, TUnitType unit, double pixelsPerMM) {
  if (value.UnitType == unit) return unit == TUnitType::utPix ? value.ScaledValue() : value.UnitValue;
  // In SetAxis the unit passed is the stored unit of the title margin or of the major tick length.
  // So only the minor tick length and the tick-to-number spacing can reach this conversion, for
  // example a millimetre value shown in pixels through ToPixels.
  return unit == TUnitType::utmm ? value.ToMM(pixelsPerMM) : value.ToPixels(pixelsPerMM);
}

// Writes nothing for a property that Editable rejects. Otherwise it stores the spin value as the
// raw number in the chosen unit, so a length typed in mm stays in mm.
void WriteLength(TvlkUnitValue& value, const QSpinBox* spin, bool mm) {
  if (!Editable(value)) return;
  value.UnitValue = spin->value();
  value.UnitType = mm ? TUnitType::utmm : TUnitType::utPix;
}

// A small clock face.
QToolButton* MakeTimeButton(QWidget* parent) {
  // Transparent background, so only the circle and the two hands show on the button.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  painter.drawLine(QPointF(8, 8), QPointF(8, 4));
  painter.drawLine(QPointF(8, 8), QPointF(11, 9.5));
  painter.end();
  auto* button = new QToolButton(parent);
  button->setIcon(QIcon(pixmap));
  button->setToolTip(Tr("Enter as time"));
  // Hidden at start; UpdateTimeControls shows it only while Time labels are chosen.
  button->hide();
  return button;
}

}  // namespace

// Position of count in kLogMinorTicks, or -1 when it is not listed. For example 10 gives 3 and 5
// gives -1, and setCurrentIndex(-1) leaves minorTickList with no selection.
int LogMinorTickIndex(int count) {
  for (std::size_t i = 0; i < kLogMinorTicks.size(); ++i)
    if (kLogMinorTicks[i] == count) return static_cast<int>(i);
  return -1;
}

// Inverse of LogMinorTickIndex. An index outside the list, such as the -1 of an empty selection,
// yields 8, so a count of 5 shown on a log axis is written back as 8.
int LogMinorTickCount(int index) {
  if (index < 0 || index >= static_cast<int>(kLogMinorTicks.size())) return 8;
  return kLogMinorTicks[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------

TvlkColorControls::TvlkColorControls(QWidget* parent) : QWidget(parent), combo_(new QComboBox(this)) {
  // Zero margins let the combo and button line up with the caller's layout.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each item carries its colour as uint data, which SetColor searches and Color reads back.
  for (const NamedColor& named : kBasicColors)
    combo_->addItem(Swatch(named.color), Tr(named.name), QVariant::fromValue<uint>(named.color));
  auto* more = new QPushButton(Tr("More colors..."), this);
  layout->addWidget(combo_, 1);
  layout->addWidget(more);
  // The picker starts from the current colour; a cancelled dialog returns an invalid colour and
  // leaves the selection alone.
  connect(more, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(ToQColor(Color()), this);
    if (chosen.isValid()) SetColor(FromQColor(chosen));
  });
}

void TvlkColorControls::SetColor(ColorValue color) {
  // A colour not yet in the list is appended once as a Custom item; later calls with the same
  // value find that item instead of adding another.
  int index = combo_->findData(QVariant::fromValue<uint>(color));
  if (index < 0) {
    combo_->addItem(Swatch(color), Tr("Custom"), QVariant::fromValue<uint>(color));
    index = combo_->count() - 1;
  }
  combo_->setCurrentIndex(index);
}

// Reads the uint stored with the selected item; with no selection the data is invalid and toUInt
// gives 0.
ColorValue TvlkColorControls::Color() const { return static_cast<ColorValue>(combo_->currentData().toUInt()); }

TvlkFontControls::TvlkFontControls(QWidget* parent)
    : QWidget(parent),
      name_(new QComboBox(this)),
      size_(new QSpinBox(this)),
      style_(new QComboBox(this)),
      color_(new TvlkColorControls(this)) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Every font family known to Qt is listed; SetFont adds any other name it is given.
  name_->addItems(QFontDatabase::families());
  size_->setRange(1, 200);
  // The item index encodes the styles as bits, 1 for italic and 2 for bold, so Bold italic is
  // index 3. SetFont and GetFont rely on this order.
  for (const char* style : {N_("Regular"), N_("Italic"), N_("Bold"), N_("Bold italic")}) style_->addItem(Tr(style));
  layout->addWidget(name_, 0, 0, 1, 2);
  layout->addWidget(size_, 0, 2);
  layout->addWidget(style_, 1, 0);
  layout->addWidget(color_, 1, 1, 1, 2);
}

void TvlkFontControls::SetFont(const Font& font) {
  const QString name = ToQString(font.name);
  // A family that is not installed is still added, so it round-trips unchanged through GetFont.
  if (name_->findText(name) < 0) name_->addItem(name);
  name_->setCurrentText(name);
  size_->setValue(font.size);
  // Italic adds 1 and bold adds 2, so a bold, non-italic font selects index 2.
  style_->setCurrentIndex((font.styles.italic ? 1 : 0) + (font.styles.bold ? 2 : 0));
  color_->SetColor(font.color);
  // Styles the combo cannot show are kept here and restored by GetFont; a GetFont before any
  // SetFont starts from default styles.
  otherStyles_ = font.styles;
}

Font TvlkFontControls::GetFont() const {
  Font font;
  font.name = name_->currentText().toStdString();
  font.size = size_->value();
  // Starts from the saved styles, then overwrites only italic and bold from the combo bits.
  font.styles = otherStyles_;
  font.styles.italic = (style_->currentIndex() & 1) != 0;
  font.styles.bold = (style_->currentIndex() & 2) != 0;
  font.color = color_->Color();
  return font;
}

TvlkLineStyleControls::TvlkLineStyleControls(QWidget* parent, bool captions)
    : QWidget(parent), style_(new QComboBox(this)), width_(new QSpinBox(this)), color_(new TvlkColorControls(this)) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each item stores the PenStyle as int data, for findData in SetPen and for Style().
  for (const NamedPen& pen : kPenStyles) style_->addItem(Tr(pen.name), static_cast<int>(pen.style));
  width_->setRange(0, 100);
  // With captions the labels take row 0 and the controls move to row 1.
  const int row = captions ? 1 : 0;
  if (captions) {
    widthLabel_ = new QLabel(Tr("Width:"), this);
    layout->addWidget(new QLabel(Tr("Style:"), this), 0, 0);
    layout->addWidget(widthLabel_, 0, 1);
    layout->addWidget(new QLabel(Tr("Color:"), this), 0, 2);
  }
  layout->addWidget(style_, row, 0);
  layout->addWidget(width_, row, 1);
  layout->addWidget(color_, row, 2);
  layout->setColumnStretch(2, 1);
}

void TvlkLineStyleControls::SetPen(PenStyle style, int width, ColorValue color) {
  // findData returns -1 for an unlisted style; max clamps it to 0, the first entry.
  style_->setCurrentIndex(std::max(0, style_->findData(static_cast<int>(style))));
  width_->setValue(width);
  color_->SetColor(color);
}

PenStyle TvlkLineStyleControls::Style() const { return static_cast<PenStyle>(style_->currentData().toInt()); }
// Each of the three parts of the style is written only when its own property is editable, so a
// locked colour survives a changed width.
void WriteLineStyle(TvlkLineStyle& style, const TvlkLineStyleControls& controls) {
  if (Editable(style.PenStyle)) style.PenStyle.Value = controls.Style();
  if (Editable(style.Width)) style.Width.IntValue = controls.Width();
  if (Editable(style.Color)) style.Color.Value = controls.Color();
}

// Loads the controls first, then lets each property's flags show, hide or disable its control. The
// optional width caption follows the width's visibility.
void ReadLineStyle(const TvlkLineStyle& style, TvlkLineStyleControls& controls) {
  controls.SetPen(style.PenStyle.Value, style.Width.ScaledValue(), style.Color.Value);
  Follow(controls.styleCombo(), style.PenStyle);
  Follow(controls.widthSpin(), style.Width);
  Follow(controls.colorControls(), style.Color);
  if (controls.widthLabel() != nullptr) controls.widthLabel()->setVisible(style.Width.Visible);
}

int TvlkLineStyleControls::Width() const { return width_->value(); }
ColorValue TvlkLineStyleControls::Color() const { return color_->Color(); }

bool EditAxisWithDialog(TvlkLogLinAxis& axis, const std::string& helpFile, int helpContext, QWidget* parent,
                        TvlkMessageBoxes* boxes) {
  // Message boxes and help are set before SetAxis, because SetAxis can reach ChooseLog, which may
  // show an error message.
  TvlkAxisOptionsDlg dialog(parent);
  if (boxes) dialog.SetMessageBoxes(*boxes);
  dialog.SetHelp(helpFile, helpContext);
  dialog.SetAxis(axis);
  // On Cancel or close the axis is left untouched and false is returned.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetAxis(axis);
  return true;
}

// ---------------------------------------------------------------------------

TvlkAxisOptionsDlg::TvlkAxisOptionsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Axis Settings"));
  BuildControls();
}

TvlkAxisOptionsDlg::~TvlkAxisOptionsDlg() = default;

void TvlkAxisOptionsDlg::BuildControls() {
  // Every control is stored in c_, where SetAxis, GetAxis and the slots find it.
  TAxisDlgControls& c = c_;
  auto* layout = new QVBoxLayout(this);
  c.pages = new QTabWidget(this);
  layout->addWidget(c.pages);

  // First page: limits, type and title.
  auto* first = new QWidget;
  auto* firstLayout = new QGridLayout(first);
  auto* minMax = new QGroupBox(Tr("Axis max/min"), first);
  c.minMaxGroup = minMax;
  auto* minMaxLayout = new QGridLayout(minMax);
  c.autoMaxMin = new QCheckBox(Tr("Auto max/min value"), minMax);
  // Both limit edits share these settings: doubles with seven decimals, validated silently.
  auto makeLimitEdit = [&] {
    auto* edit = new TvlkNumInp(minMax);
    edit->SetDatatype(TDataType::dtDouble);
    edit->SetNumericType(TNumericType::ntFixed);
    edit->SetDecimals(7);
    edit->SetDigits(23);
    edit->SetValidate(TValidate::vaSilent);
    return edit;
  };
  c.minEdit = makeLimitEdit();
  c.maxEdit = makeLimitEdit();
  minMaxLayout->addWidget(c.autoMaxMin, 0, 0, 1, 2);
  minMaxLayout->addWidget(new QLabel(Tr("Minimum value:"), minMax), 1, 0);
  minMaxLayout->addWidget(c.minEdit, 1, 1);
  c.minTime = MakeTimeButton(minMax);
  c.maxTime = MakeTimeButton(minMax);
  minMaxLayout->addWidget(c.minTime, 1, 2);
  minMaxLayout->addWidget(c.maxTime, 2, 2);
  minMaxLayout->addWidget(new QLabel(Tr("Maximum value:"), minMax), 2, 0);
  minMaxLayout->addWidget(c.maxEdit, 2, 1);

  auto* type = new QGroupBox(Tr("Axis type"), first);
  c.typeGroup = type;
  auto* typeLayout = new QVBoxLayout(type);
  c.linear = new QRadioButton(Tr("Linear"), type);
  c.log = new QRadioButton(Tr("Log (base 10)"), type);
  typeLayout->addWidget(c.linear);
  typeLayout->addWidget(c.log);

  auto* title = new QGroupBox(Tr("Title"), first);
  c.titleGroup = title;
  auto* titleLayout = new QGridLayout(title);
  c.title = new QLineEdit(title);
  c.titleFont = new TvlkFontControls(title);
  c.titleMargin = MakeSpin(100, title);
  c.titleMarginMM = new QRadioButton(Tr("Distance in mm."), title);
  c.titleMarginPix = new QRadioButton(Tr("Distance in pixels."), title);
  titleLayout->addWidget(c.title, 0, 0, 1, 3);
  titleLayout->addWidget(c.titleFont, 1, 0, 1, 3);
  titleLayout->addWidget(new QLabel(Tr("Title margin:"), title), 2, 0);
  titleLayout->addWidget(c.titleMargin, 2, 1);
  auto* marginUnits = new QVBoxLayout;
  marginUnits->addWidget(c.titleMarginMM);
  marginUnits->addWidget(c.titleMarginPix);
  titleLayout->addLayout(marginUnits, 2, 2);

  auto* appearance = new QGroupBox(Tr("Apperance"), first);
  c.appearanceGroup = appearance;
  auto* appearanceLayout = new QVBoxLayout(appearance);
  c.axisStyle = new TvlkLineStyleControls(appearance);
  c.lineBetweenPts = new QCheckBox(Tr("Line between points"), appearance);
  appearanceLayout->addWidget(c.axisStyle);
  appearanceLayout->addWidget(c.lineBetweenPts);

  firstLayout->addWidget(minMax, 0, 0);
  firstLayout->addWidget(type, 0, 1);
  firstLayout->addWidget(title, 1, 0, 1, 2);
  firstLayout->addWidget(appearance, 2, 0, 1, 2);
  c.pages->addTab(first, Tr("Max/Min, Type and Title"));

  // Ticks page.
  auto* ticks = new QWidget;
  auto* ticksLayout = new QGridLayout(ticks);
  auto* number = new QGroupBox(Tr("Number of ticks:"), ticks);
  c.ticksGroup = number;
  auto* numberLayout = new QGridLayout(number);
  c.tickSpace = new TvlkNumInp(number);
  c.tickSpace->SetDatatype(TDataType::dtDouble);
  c.tickSpace->SetValidate(TValidate::vaSilent);
  // The spin is used for linear axes and the list for log axes; ChooseLinear and ChooseLog each
  // show one and hide the other.
  c.minorTicks = MakeSpin(100, number);
  c.minorTickList = new QComboBox(number);
  // Items are added in kLogMinorTicks order, which LogMinorTickIndex and LogMinorTickCount depend
  // on.
  for (int count : kLogMinorTicks) c.minorTickList->addItem(QString::number(count));
  numberLayout->addWidget(new QLabel(Tr("Major tick spacing (data units):"), number), 0, 0);
  numberLayout->addWidget(c.tickSpace, 0, 1);
  c.tickSpaceTime = MakeTimeButton(number);
  numberLayout->addWidget(c.tickSpaceTime, 0, 2);
  numberLayout->addWidget(new QLabel(Tr("Minor ticks pr. major:"), number), 1, 0);
  numberLayout->addWidget(c.minorTicks, 1, 1);
  numberLayout->addWidget(c.minorTickList, 2, 1);

  auto* lengths = new QGroupBox(Tr("Tick lenghts"), ticks);
  c.lengthsGroup = lengths;
  auto* lengthsLayout = new QGridLayout(lengths);
  c.tickLengthMM = new QRadioButton(Tr("Lengths in mm."), lengths);
  c.tickLengthPix = new QRadioButton(Tr("Lengths in pixels."), lengths);
  c.majorTickLength = MakeSpin(100, lengths);
  c.minorTickLength = MakeSpin(100, lengths);
  c.tickNumSpace = MakeSpin(100, lengths);
  lengthsLayout->addWidget(c.tickLengthMM, 0, 0);
  lengthsLayout->addWidget(c.tickLengthPix, 0, 1);
  lengthsLayout->addWidget(new QLabel(Tr("Length of Major ticks:"), lengths), 1, 0);
  lengthsLayout->addWidget(c.majorTickLength, 1, 1);
  lengthsLayout->addWidget(new QLabel(Tr("Length of Minor ticks:"), lengths), 2, 0);
  lengthsLayout->addWidget(c.minorTickLength, 2, 1);
  lengthsLayout->addWidget(new QLabel(Tr("Spacing between tick and number:"), lengths), 3, 0);
  lengthsLayout->addWidget(c.tickNumSpace, 3, 1);

  auto* labels = new QGroupBox(Tr("Labels"), ticks);
  c.labelsGroup = labels;
  auto* labelsLayout = new QGridLayout(labels);
  c.labelFixed = new QRadioButton(Tr("Fixed"), labels);
  c.labelExponential = new QRadioButton(Tr("Exponential"), labels);
  c.labelTime = new QRadioButton(Tr("Time"), labels);
  c.hours = new QCheckBox(Tr("Hours"), labels);
  c.minutes = new QCheckBox(Tr("Min."), labels);
  c.seconds = new QCheckBox(Tr("Sec."), labels);
  c.milliseconds = new QCheckBox(Tr("Millisec."), labels);
  c.labelMinor = new QCheckBox(Tr("Label at minor ticks"), labels);
  c.labelMajor = new QCheckBox(Tr("Label at major ticks"), labels);
  c.labelDecimals = MakeSpin(21, labels);
  c.labelFont = new TvlkFontControls(labels);
  labelsLayout->addWidget(c.labelFixed, 0, 0);
  labelsLayout->addWidget(c.labelExponential, 1, 0);
  labelsLayout->addWidget(c.labelTime, 2, 0);
  labelsLayout->addWidget(c.hours, 0, 1);
  labelsLayout->addWidget(c.minutes, 1, 1);
  labelsLayout->addWidget(c.seconds, 2, 1);
  labelsLayout->addWidget(c.milliseconds, 3, 1);
  labelsLayout->addWidget(c.labelMinor, 4, 0);
  labelsLayout->addWidget(c.labelMajor, 4, 1);
  labelsLayout->addWidget(new QLabel(Tr("Number of decimals:"), labels), 5, 0);
  labelsLayout->addWidget(c.labelDecimals, 5, 1);
  labelsLayout->addWidget(c.labelFont, 6, 0, 1, 2);

  ticksLayout->addWidget(number, 0, 0);
  ticksLayout->addWidget(lengths, 1, 0);
  ticksLayout->addWidget(labels, 0, 1, 2, 1);
  c.pages->addTab(ticks, Tr("Ticks"));

  // Grid page.
  auto* gridPage = new QWidget;
  auto* gridPageLayout = new QVBoxLayout(gridPage);
  auto* grid = new QGroupBox(Tr("Grid"), gridPage);
  c.gridGroup = grid;
  auto* gridLayout = new QVBoxLayout(grid);
  c.gridMinor = new QCheckBox(Tr("Grid at minor ticks"), grid);
  c.gridMajor = new QCheckBox(Tr("Grid at major ticks"), grid);
  c.gridStyle = new TvlkLineStyleControls(grid);
  gridLayout->addWidget(c.gridMinor);
  gridLayout->addWidget(c.gridMajor);
  gridLayout->addWidget(c.gridStyle);
  gridPageLayout->addWidget(grid);
  gridPageLayout->addStretch();
  c.pages->addTab(gridPage, Tr("Grid"));

  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  c.help = AddHelpButton(*buttons.Row);
  c.ok = buttons.OK;
  c.cancel = buttons.Cancel;
  layout->addLayout(buttons.Row);

  // Slots are connected only after every control exists, since they reach into c_.
  connect(c.linear, &QRadioButton::clicked, this, [this] { ChooseLinear(); });
  connect(c.log, &QRadioButton::clicked, this, [this] { ChooseLog(); });
  for (TvlkNumInp* edit : {c.minEdit, c.maxEdit}) {
    // Any typed change to a limit clears the auto box through LimitChanged; leaving the edit runs
    // LimitExited.
    connect(edit, &QLineEdit::textChanged, this, [this] { LimitChanged(); });
    connect(edit, &TvlkNumInp::exited, this, [this] { LimitExited(); });
  }
  for (QRadioButton* radio : {c.labelFixed, c.labelExponential, c.labelTime})
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateTimeControls(); });
  connect(c.minTime, &QToolButton::clicked, this, [this] { EnterTime(c_.minEdit); });
  connect(c.maxTime, &QToolButton::clicked, this, [this] { EnterTime(c_.maxEdit); });
  connect(c.tickSpaceTime, &QToolButton::clicked, this, [this] { EnterTime(c_.tickSpace); });
}

void TvlkAxisOptionsDlg::SetHelp(std::string helpFile, int helpContext) {
  helpFile_ = std::move(helpFile);
  helpContext_ = helpContext;
  // Only the file name goes to the help button; the context is stored alongside it.
  SetHelpFile(c_.help, helpFile_);
}

void TvlkAxisOptionsDlg::SetAxis(const TvlkLogLinAxis& axis) {
  TAxisDlgControls& c = c_;
  // Kept true until the end, so LimitChanged and LimitExited do not treat the filling of the limit
  // edits as a user change.
  loading_ = true;
  setWindowTitle(axis.IsHorizontal() ? Tr("X-axis options") : Tr("Y-axis options"));
  c.pages->setCurrentIndex(0);

  c.minEdit->SetRange(-kLimit, kLimit);
  c.maxEdit->SetRange(-kLimit, kLimit);
  // Auto is set before the limits. If SetValue changes the text, LimitChanged sees loading_ and
  // leaves the box as set.
  c.autoMaxMin->setChecked(axis.AutoMaxMin.Value);
  c.maxEdit->SetValue(axis.cMax.Value);
  c.minEdit->SetValue(axis.cMin.Value);
  Follow(c.autoMaxMin, axis.AutoMaxMin);
  Follow(c.maxEdit, axis.cMax);
  Follow(c.minEdit, axis.cMin);
  ShowGroup(c.minMaxGroup, {&axis.AutoMaxMin, &axis.cMax, &axis.cMin});

  // Remembered because ChooseLinear and ChooseLog toggle the minor tick controls and must not
  // reveal one the property hides.
  minorTicksVisible_ = axis.MinorTickPrMajor.Visible;
  c.minorTicks->setValue(axis.MinorTickPrMajor.IntValue);
  c.minorTicks->setEnabled(axis.MinorTickPrMajor.Enabled);
  c.minorTickList->setEnabled(axis.MinorTickPrMajor.Enabled);
  // The limits and minor tick count are already loaded, so ChooseLog checks the stored limits and
  // selects the matching list entry. If a limit is not above kLogFloor, ChooseLog reports it and
  // Linear ends up checked. A type other than these two runs neither slot.
  if (axis.AxisType().Value == TAxisType::atLog) {
    c.log->setChecked(true);
    ChooseLog();
  }
  if (axis.AxisType().Value == TAxisType::atLinear) {
    c.linear->setChecked(true);
    ChooseLinear();
  }
  Follow(c.typeGroup, axis.AxisType());

  c.title->setText(ToQString(axis.Title.Value));
  Follow(c.title, axis.Title);
  c.titleFont->SetFont(axis.TitleFont.Value());
  Follow(c.titleFont, axis.TitleFont);
  // Pixel/mm conversions use the resolution of the axis's own direction.
  const double ownPixelsPerMM = axis.IsHorizontal() ? axis.PixelsPerMMX : axis.PixelsPerMMY;
  const TUnitType marginUnit = axis.TitleMargin.UnitType;
  c.titleMarginMM->setChecked(marginUnit == TUnitType::utmm);
  // Pixels is checked for every unit other than millimetres.
  c.titleMarginPix->setChecked(marginUnit != TUnitType::utmm);
  c.titleMargin->setValue(ShownLength(axis.TitleMargin, marginUnit, ownPixelsPerMM));
  for (QWidget* control : {static_cast<QWidget*>(c.titleMargin), static_cast<QWidget*>(c.titleMarginMM),
                           static_cast<QWidget*>(c.titleMarginPix)})
    Follow(control, axis.TitleMargin);
  ShowGroup(c.titleGroup, {&axis.Title, &axis.TitleFont, &axis.TitleMargin});

  ReadLineStyle(axis.AxisStyle, *c.axisStyle);
  c.lineBetweenPts->setChecked(axis.AxisStyle.LineBetweenPts.Value);
  Follow(c.lineBetweenPts, axis.AxisStyle.LineBetweenPts);
  ShowGroup(c.appearanceGroup, {&axis.AxisStyle.PenStyle, &axis.AxisStyle.Width, &axis.AxisStyle.Color,
                                &axis.AxisStyle.LineBetweenPts});

  // Tick spacing may range from zero to the current span; for limits 2 and 10 that is 0 to 8.
  c.tickSpace->SetRange(0, std::fabs(axis.cMax.Value - axis.cMin.Value));
  c.tickSpace->SetValue(axis.MajorTickSpace.Value);
  Follow(c.tickSpace, axis.MajorTickSpace);
  ShowGroup(c.ticksGroup, {&axis.MajorTickSpace, &axis.MinorTickPrMajor});

  // All three tick lengths are shown in the major tick length's unit, and the two radios follow
  // it.
  const TUnitType lengthUnit = axis.MajorTickLength.UnitType;
  c.tickLengthMM->setChecked(lengthUnit == TUnitType::utmm);
  c.tickLengthPix->setChecked(lengthUnit != TUnitType::utmm);
  c.majorTickLength->setValue(ShownLength(axis.MajorTickLength, lengthUnit, ownPixelsPerMM));
  c.minorTickLength->setValue(ShownLength(axis.MinorTickLength, lengthUnit, ownPixelsPerMM));
  c.tickNumSpace->setValue(ShownLength(axis.TickNumSpace, lengthUnit, ownPixelsPerMM));
  Follow(c.majorTickLength, axis.MajorTickLength);
  Follow(c.minorTickLength, axis.MinorTickLength);
  Follow(c.tickNumSpace, axis.TickNumSpace);
  ShowGroup(c.lengthsGroup, {&axis.MajorTickLength, &axis.MinorTickLength, &axis.TickNumSpace});

  const TLabelType labelType = axis.LabelType.Value;
  c.labelFixed->setChecked(labelType == TLabelType::ltFixed);
  c.labelExponential->setChecked(labelType == TLabelType::ltExponential);
  c.labelTime->setChecked(labelType == TLabelType::ltTimeAxis);
  // The three label radios are enabled from the label type's flag without Follow, and they are
  // hidden below when the type is not visible.
  for (QWidget* radio : {c.labelFixed, c.labelExponential, c.labelTime}) radio->setEnabled(axis.LabelType.Enabled);
  c.hours->setChecked(axis.TimeOptions.Contains(TTimeOption::toHour));
  c.minutes->setChecked(axis.TimeOptions.Contains(TTimeOption::toMin));
  c.seconds->setChecked(axis.TimeOptions.Contains(TTimeOption::toSec));
  c.milliseconds->setChecked(axis.TimeOptions.Contains(TTimeOption::toMSec));
  c.labelMinor->setChecked(axis.LabelMinor.Value);
  c.labelMajor->setChecked(axis.LabelMajor.Value);
  c.labelDecimals->setValue(axis.LabelNumDec.IntValue);
  c.labelFont->SetFont(axis.LabelFont.Value());
  Follow(c.labelMinor, axis.LabelMinor);
  Follow(c.labelMajor, axis.LabelMajor);
  Follow(c.labelDecimals, axis.LabelNumDec);
  Follow(c.labelFont, axis.LabelFont);
  ShowGroup(c.labelsGroup, {&axis.LabelType, &axis.LabelMinor, &axis.LabelMajor, &axis.LabelNumDec, &axis.LabelFont});
  // Runs after the radios are set, so the time boxes and buttons match the loaded label type.
  UpdateTimeControls();
  if (!axis.LabelType.Visible)
    for (QWidget* control : {c.labelFixed, c.labelExponential, c.labelTime}) control->hide();

  c.gridMinor->setChecked(axis.GridMinor.Value);
  c.gridMajor->setChecked(axis.GridMajor.Value);
  Follow(c.gridMinor, axis.GridMinor);
  Follow(c.gridMajor, axis.GridMajor);
  ReadLineStyle(axis.GridStyle, *c.gridStyle);
  ShowGroup(c.gridGroup, {&axis.GridMinor, &axis.GridMajor, &axis.GridStyle.PenStyle, &axis.GridStyle.Width,
                          &axis.GridStyle.Color});
  loading_ = false;
}

void TvlkAxisOptionsDlg::GetAxis(TvlkLogLinAxis& axis) {
  const TAxisDlgControls& c = c_;
  // Each property is written only when Editable allows it, so values that are shown but locked
  // stay as they were.
  if (Editable(axis.cMax)) axis.cMax.Value = c.maxEdit->AsDouble();
  if (Editable(axis.cMin)) axis.cMin.Value = c.minEdit->AsDouble();
  if (Editable(axis.AutoMaxMin)) axis.AutoMaxMin.Value = c.autoMaxMin->isChecked();
  // Written before the minor tick count, which reads the type just stored to choose between the
  // log list and the spin.
  if (Editable(axis.AxisType())) axis.SetAxisType(c.log->isChecked() ? TAxisType::atLog : TAxisType::atLinear);
  if (Editable(axis.Title)) axis.Title.Value = c.title->text().toStdString();
  if (Editable(axis.TitleFont)) axis.TitleFont.SetValue(c.titleFont->GetFont());
  WriteLength(axis.TitleMargin, c.titleMargin, c.titleMarginMM->isChecked());
  WriteLineStyle(axis.AxisStyle, *c.axisStyle);
  if (Editable(axis.AxisStyle.LineBetweenPts)) axis.AxisStyle.LineBetweenPts.Value = c.lineBetweenPts->isChecked();
  if (Editable(axis.MajorTickSpace)) axis.MajorTickSpace.Value = c.tickSpace->AsDouble();
  // On a log axis the list index is turned back into a count; an empty selection gives 8.
  if (Editable(axis.MinorTickPrMajor))
    axis.MinorTickPrMajor.IntValue = axis.AxisType().Value == TAxisType::atLog
                                         ? LogMinorTickCount(c.minorTickList->currentIndex())
                                         : c.minorTicks->value();
  // One unit choice applies to all three tick lengths.
  const bool lengthsInMM = c.tickLengthMM->isChecked();
  WriteLength(axis.MajorTickLength, c.majorTickLength, lengthsInMM);
  WriteLength(axis.MinorTickLength, c.minorTickLength, lengthsInMM);
  WriteLength(axis.TickNumSpace, c.tickNumSpace, lengthsInMM);
  if (Editable(axis.LabelType)) {
    if (c.labelFixed->isChecked()) {
      axis.LabelType.Value = TLabelType::ltFixed;
    } else if (c.labelExponential->isChecked()) {
      axis.LabelType.Value = TLabelType::ltExponential;
    } else {
      // Time options are replaced only when Time is chosen; with Fixed or Exponential the stored
      // options remain.
      axis.LabelType.Value = TLabelType::ltTimeAxis;
      // Built from scratch, so unchecked units are dropped from the stored set.
      TTimeOptions options;
      if (c.hours->isChecked()) options.Include(TTimeOption::toHour);
      if (c.minutes->isChecked()) options.Include(TTimeOption::toMin);
      if (c.seconds->isChecked()) options.Include(TTimeOption::toSec);
      if (c.milliseconds->isChecked()) options.Include(TTimeOption::toMSec);
      axis.TimeOptions = options;
    }
  }
  if (Editable(axis.LabelMinor)) axis.LabelMinor.Value = c.labelMinor->isChecked();
  if (Editable(axis.LabelMajor)) axis.LabelMajor.Value = c.labelMajor->isChecked();
  if (Editable(axis.LabelNumDec)) axis.LabelNumDec.IntValue = c.labelDecimals->value();
  if (Editable(axis.LabelFont)) axis.LabelFont.SetValue(c.labelFont->GetFont());
  if (Editable(axis.GridMajor)) axis.GridMajor.Value = c.gridMajor->isChecked();
  if (Editable(axis.GridMinor)) axis.GridMinor.Value = c.gridMinor->isChecked();
  WriteLineStyle(axis.GridStyle, *c.gridStyle);
}

void TvlkAxisOptionsDlg::accept() {
  // A limit still being edited is checked before the values are taken.
  if (c_.minEdit->hasFocus() || c_.maxEdit->hasFocus()) LimitExited();
  QDialog::accept();
}

void TvlkAxisOptionsDlg::ChooseLinear() {
  // The spin shows only if the property allows it; the log list is always hidden.
  c_.minorTicks->setVisible(minorTicksVisible_);
  c_.minorTickList->hide();
  // A linear axis accepts negative limits again, down to -kLimit.
  c_.minEdit->SetMin(-kLimit);
  c_.maxEdit->SetMin(-kLimit);
}

void TvlkAxisOptionsDlg::ChooseLog() {
  // The negated comparisons also reject a limit that is not a number, because any comparison with
  // it is false.
  const bool maxBad = !(c_.maxEdit->AsDouble() > kLogFloor);
  if (maxBad || !(c_.minEdit->AsDouble() > kLogFloor)) {
    (boxes_ ? *boxes_ : PlatformMessageBoxes()).Error(this, Tr("Numbers less than 1E-10 on log-axis are not allowed"));
    // The type goes back to Linear, and the first failing edit, maximum before minimum, gets focus
    // with its text selected.
    c_.linear->setChecked(true);
    ChooseLinear();
    TvlkNumInp* offending = maxBad ? c_.maxEdit : c_.minEdit;
    offending->selectAll();
    offending->setFocus();
    return;
  }
  // While log is chosen, the edits refuse limits below kLogFloor.
  c_.minEdit->SetMin(kLogFloor);
  c_.maxEdit->SetMin(kLogFloor);
  c_.minorTicks->hide();
  c_.minorTickList->setVisible(minorTicksVisible_);
  UpdateTickListFromSpin();
}

void TvlkAxisOptionsDlg::UpdateTickListFromSpin() {
  // A count missing from kLogMinorTicks clears the list selection.
  c_.minorTickList->setCurrentIndex(LogMinorTickIndex(c_.minorTicks->value()));
}

void TvlkAxisOptionsDlg::LimitChanged() {
  // Typing a limit switches auto off, except while SetAxis loads.
  if (!loading_) c_.autoMaxMin->setChecked(false);
}

void TvlkAxisOptionsDlg::LimitExited() {
  // Nothing is normalised while loading or while limits are automatic.
  if (loading_ || c_.autoMaxMin->isChecked()) return;
  double max = c_.maxEdit->AsDouble();
  double min = c_.minEdit->AsDouble();
  // Limits entered the wrong way round are swapped: max 2 and min 10 become max 10 and min 2.
  if (max < min) std::swap(max, min);
  // Equal limits are spread apart: 5 and 5 become min 5 and max 5 + 1e-11.
  if (max - min < kLogFloor) max = min + kLogFloor;
  c_.maxEdit->SetValue(max);
  c_.minEdit->SetValue(min);
  const double range = std::fabs(max - min);
  // A span such as -1.7e308 to 1.7e308 overflows to infinity, and then the tick spacing is left as
  // it was. Otherwise the spacing is reset to a tenth of the span, 0.8 for limits 2 and 10.
  if (std::isfinite(range)) {
    c_.tickSpace->SetRange(0, range);
    c_.tickSpace->SetValue(range / 10);
  }
  c_.autoMaxMin->setChecked(false);
}

void TvlkAxisOptionsDlg::UpdateTimeControls() {
  // The hour to millisecond boxes and the time-entry buttons appear only for Time labels.
  const bool time = c_.labelTime->isChecked();
  for (QWidget* box : {c_.hours, c_.minutes, c_.seconds, c_.milliseconds}) box->setVisible(time);
  for (QWidget* button : {c_.minTime, c_.maxTime, c_.tickSpaceTime}) button->setVisible(time);
}

void TvlkAxisOptionsDlg::EnterTime(TvlkNumInp* edit) {
  // The edit's own range bounds both the time dialog and the value it returns.
  const double upper = static_cast<double>(edit->Max());
  const double lower = static_cast<double>(edit->Min());
  const auto seconds = AskTimeWithDialog(upper, lower, edit->AsDouble(), this);
  // An empty result, as from a cancelled dialog, leaves the edit unchanged.
  if (!seconds) return;
  // The result is clamped into the edit's range before it is set.
  edit->SetValue(*seconds >= upper ? upper : *seconds <= lower ? lower : *seconds);
}

}  // namespace quelvor
