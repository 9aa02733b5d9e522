/*
 * Builds and runs the text format dialog for a free text. The constructor lays out the controls,
 * and SetTextSettings then loads a text's values and remembers its surface, working position and
 * layout. Turning on an anchor radio converts that working position between data coordinates and
 * plot pixels. GetTextSettings writes the position back, and the other fields only where they are
 * editable. The sample widget reads the shared control struct and repaints whenever the angle, the
 * text or a font combo or spin changes.
 */
#include "plot/DvlkTextSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <numbers>

#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"
#include "plot/DvlkAxisset.h"
#include "plot/vlkDialogRules.h"
#include "plot/vlkGrphUtil.h"
#include "plot/vlkQPainterCanvas.h"

namespace quelvor {

namespace {

// Fixed size of the sample area, and the y coordinate of the baseline the rotated text is drawn
// on.
constexpr int kSampleWidth = 181;
constexpr int kSampleHeight = 156;
constexpr int kSampleBaseline = 90;

}  // namespace

// Only one turn is taken off, and only at 360 or above: 370 gives 10, 720 gives 360, and negative
// values pass unchanged.
int SampleAngle(int spinDegrees) { return spinDegrees >= 360 ? spinDegrees - 360 : spinDegrees; }

// The text in the chosen font, turned by the spin's angle.
class TvlkTextSample : public QWidget {
 public:
  // Keeps a reference to the dialog's control struct and reads the current text, font and angle
  // from it on every paint.
  TvlkTextSample(const TTextDlgControls& controls, QWidget* parent) : QWidget(parent), c_(controls) {
    setFixedSize(kSampleWidth, kSampleHeight);
  }

 protected:
  // Clears to the window colour, draws with the chosen font, and centres the text horizontally
  // around its unrotated width at the fixed baseline.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    TvlkQPainterCanvas canvas(painter);
    canvas.SetFont(c_.font->GetFont());
    const std::string text = ToUtf8(c_.text->text());
    // Degrees to radians after the one-turn reduction, so a spin value of 450 is drawn at 90
    // degrees, which is pi/2.
    const double radians = SampleAngle(c_.angle->value()) * std::numbers::pi / 180;
    RotatedTextOut(canvas, width() / 2 - canvas.TextWidth(text) / 2, kSampleBaseline, text, radians);
  }

 private:
  const TTextDlgControls& c_;
};

TvlkFormatTextDlg::TvlkFormatTextDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr("Text format"));
  BuildControls();
}

TvlkFormatTextDlg::~TvlkFormatTextDlg() = default;

// Grid rows: 0 text, 1 font, 2 background switch, 3 rotation and anchor on the left with the
// sample on the right, and 4 the buttons.
void TvlkFormatTextDlg::BuildControls() {
  TTextDlgControls& c = c_;
  auto* layout = new QGridLayout(this);
  auto* textLabel = new QLabel(Tr("Text:"), this);
  c.text = new QLineEdit(this);
  textLabel->setBuddy(c.text);
  layout->addWidget(textLabel, 0, 0);
  layout->addWidget(c.text, 0, 1, 1, 2);
  c.font = new TvlkFontControls(this);
  layout->addWidget(c.font, 1, 0, 1, 3);
  c.textInvisible = new QCheckBox(Tr("Text background invisible"), this);
  layout->addWidget(c.textInvisible, 2, 0, 1, 3);

  c.rotationGroup = new QGroupBox(Tr("Rotation"), this);
  auto* rotation = new QVBoxLayout(c.rotationGroup);
  c.angle = new QSpinBox(c.rotationGroup);
  // The full int range lets any stored angle be shown without clamping. SampleAngle and
  // SetTextSettings deal with large values.
  c.angle->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  rotation->addWidget(new QLabel(Tr("Rotation in degrees from horizontal:"), c.rotationGroup));
  rotation->addWidget(c.angle);
  c.anchorGroup = new QGroupBox(Tr("Text anchor"), this);
  auto* anchor = new QVBoxLayout(c.anchorGroup);
  c.screen = new QRadioButton(Tr("The screen"), c.anchorGroup);
  c.coordinates = new QRadioButton(Tr("Coordinates"), c.anchorGroup);
  anchor->addWidget(c.screen);
  anchor->addWidget(c.coordinates);
  auto* left = new QVBoxLayout;
  left->addWidget(c.rotationGroup);
  left->addWidget(c.anchorGroup);
  left->addStretch();
  layout->addLayout(left, 3, 0, 1, 2);

  auto* sampleGroup = new QGroupBox(Tr("Sample"), this);
  auto* sampleLayout = new QVBoxLayout(sampleGroup);
  // The sample is created after text, font and angle exist, because it dereferences them when it
  // paints.
  c.sample = new TvlkTextSample(c_, sampleGroup);
  sampleLayout->addWidget(c.sample);
  layout->addWidget(sampleGroup, 3, 2);

  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  c.help = AddHelpButton(*buttons.Row);
  c.ok = buttons.OK;
  c.cancel = buttons.Cancel;
  layout->addLayout(buttons.Row, 4, 0, 1, 3);

  connect(c.angle, &QSpinBox::valueChanged, c.sample, qOverload<>(&QWidget::update));
  connect(c.text, &QLineEdit::textChanged, c.sample, qOverload<>(&QWidget::update));
  // The font controls are reached through their child widgets. Only QComboBox and QSpinBox
  // children trigger a repaint, and other kinds of child do not.
  for (QObject* child : c.font->findChildren<QWidget*>()) {
    if (auto* combo = qobject_cast<QComboBox*>(child))
      connect(combo, &QComboBox::currentIndexChanged, c.sample, qOverload<>(&QWidget::update));
    if (auto* spin = qobject_cast<QSpinBox*>(child))
      connect(spin, &QSpinBox::valueChanged, c.sample, qOverload<>(&QWidget::update));
  }
  // toggled fires for the radio turned off as well as the one turned on. Only the radio turned on
  // converts, and only when the conversion is not muted.
  connect(c.screen, &QRadioButton::toggled, this, [this](bool on) {
    if (on && !muteAnchor_) AnchorToScreen();
  });
  connect(c.coordinates, &QRadioButton::toggled, this, [this](bool on) {
    if (on && !muteAnchor_) AnchorToCoordinates();
  });
}

// Keeps the file and context, and sets up the help button from the file alone.
void TvlkFormatTextDlg::SetHelp(std::string helpFile, int helpContext) {
  help_ = {std::move(helpFile), helpContext};
  SetHelpFile(c_.help, help_.File);
}

// Checks a radio without running the anchor conversion. It is used when loading settings and to
// flip a radio back after a failed conversion.
void TvlkFormatTextDlg::CheckAnchorMuted(QRadioButton* radio) {
  muteAnchor_ = true;
  radio->setChecked(true);
  muteAnchor_ = false;
}

void TvlkFormatTextDlg::SetTextSettings(const TvlkTextSettings& t) {
  TTextDlgControls& c = c_;
  // The surface is kept as a pointer and used later by the anchor conversions, so it must stay
  // alive while the dialog is in use.
  surface_ = &t.Surface();
  posX_ = t.PosX;
  posY_ = t.PosY;
  layout_ = t.Layout();
  c.text->setText(ToQString(t.Text.Value));
  Follow(c.text, t.Text);
  c.font->SetFont(t.Font.Value());
  Follow(c.font, t.Font);
  // Radians to whole degrees. Anything above 360 is shown as 0, so 3*pi (540 degrees) shows 0,
  // while negative angles are shown as they are.
  const int degrees = RoundToInt(t.Angle().Value * 180 / std::numbers::pi);
  c.angle->setValue(degrees > 360 ? 0 : degrees);
  c.angle->setEnabled(t.Angle().Enabled);
  c.rotationGroup->setVisible(t.Angle().Visible);
  for (QRadioButton* radio : {c.screen, c.coordinates}) radio->setEnabled(t.Anchor.Enabled);
  c.anchorGroup->setVisible(t.Anchor.Visible);
  // Muted because the loaded position is already in the loaded anchor's coordinates.
  CheckAnchorMuted(t.Anchor.Value == TTextAnchor::taScreen ? c.screen : c.coordinates);
  c.textInvisible->setChecked(t.TextInvisible.Value);
  Follow(c.textInvisible, t.TextInvisible);
}

// Data position to pixels through the surface. With no surface, or when the point has no pixel,
// the coordinates radio is checked again and the position is left alone. On success the surface's
// current layout is taken as well.
void TvlkFormatTextDlg::AnchorToScreen() {
  const auto pixel = surface_ != nullptr ? surface_->TryDataToPixel(posX_, posY_) : std::nullopt;
  if (!pixel) {
    CheckAnchorMuted(c_.coordinates);
    return;
  }
  posX_ = pixel->X;
  posY_ = pixel->Y;
  layout_ = surface_->GetLayout();
}

void TvlkFormatTextDlg::AnchorToCoordinates() {
  if (surface_ == nullptr) return CheckAnchorMuted(c_.screen);
  // A temporary settings object on the same surface turns the stored screen position and layout
  // into a pixel, which the surface then maps back to data.
  TvlkTextSettings working(*surface_);
  working.SetLayout(layout_, posX_, posY_);
  const auto pixel = working.ScreenToPixel();
  // A missing pixel becomes NaN, so the single finite check below catches both kinds of failure
  // and reverts to the screen radio.
  const TDataPoint data = pixel ? surface_->PixelToData(*pixel) : TDataPoint{NAN, NAN};
  if (!std::isfinite(data.X) || !std::isfinite(data.Y)) {
    CheckAnchorMuted(c_.screen);
    return;
  }
  posX_ = data.X;
  posY_ = data.Y;
}

// Layout and position are always written. Every other field is copied only where Editable allows
// it.
void TvlkFormatTextDlg::GetTextSettings(TvlkTextSettings& t) const {
  const TTextDlgControls& c = c_;
  t.SetLayout(layout_, posX_, posY_);
  if (Editable(t.Text)) t.Text.Value = ToUtf8(c.text->text());
  if (Editable(t.Font)) t.Font.SetValue(c.font->GetFont());
  if (Editable(t.Anchor))
    t.Anchor.Value = c.screen->isChecked() ? TTextAnchor::taScreen : TTextAnchor::taCoordinates;
  if (Editable(t.TextInvisible)) t.TextInvisible.Value = c.textInvisible->isChecked();
  if (Editable(t.Angle())) {
    const int degrees = c.angle->value();
    // A non-zero angle is stored in radians (45 becomes pi/4) and sets Placement to 1. Zero resets
    // Placement only if it was 1, and keeps any other placement.
    if (degrees != 0) {
      t.SetAngle(degrees * std::numbers::pi / 180);
      t.Placement = 1;
    } else {
      t.SetAngle(0);
      if (t.Placement == 1) t.Placement = 0;
    }
  }
}

// Modal. The text is changed only when the dialog is accepted.
bool EditTextWithDialog(TvlkTextSettings& text, const std::string& helpFile, int helpContext, QWidget* parent) {
  TvlkFormatTextDlg dialog(parent);
  dialog.SetHelp(helpFile, helpContext);
  dialog.SetTextSettings(text);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetTextSettings(text);
  return true;
}

}  // namespace quelvor
