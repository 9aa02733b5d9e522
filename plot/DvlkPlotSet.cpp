/*
 * Builds the plot format dialog and a preview widget that repaints from the dialog's live
 * controls. SetPlotSettings copies the caller's settings into the dialog's own settings_ and loads
 * every control from that copy. GetPlotSettings writes the controls back into a target object, but
 * only into fields its settings mark editable. PreviewGeometry turns the margin spins into preview
 * pixels, using settings_ for pixels per millimetre. The margin spins, the unit radios, the border
 * box and the colour combos are all wired to repaint the preview.
 */
#include "plot/DvlkPlotSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/vlkQtColor.h"
#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"
#include "plot/CvlkPlotSettings.h"
#include "plot/DvlkAxisset.h"
#include "plot/vlkDialogRules.h"

namespace quelvor {

namespace {

// Fixed size of the preview in pixels; paintEvent subtracts the margins from these edges.
constexpr int kPreviewWidth = 436;
constexpr int kPreviewHeight = 331;
// The preview shows the plot at half its size.
constexpr double kPreviewScale = 0.5;

// The range 0 to 100 applies in whichever unit, mm or pixels, is chosen.
QSpinBox* MakeMarginSpin(QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(0, 100);
  return spin;
}

}  // namespace

// The plot's margins, colours and border with a sample curve.
class TvlkPlotPreview : public QWidget {
 public:
  // Keeps references to the dialog and to its control block; BuildControls creates the preview as
  // the dialog's child, so both outlive it.
  TvlkPlotPreview(const TvlkPlotOptionsDlg& dialog, const TPlotDlgControls& controls, QWidget* parent)
      : QWidget(parent), dialog_(dialog), c_(controls) {
    setFixedSize(kPreviewWidth, kPreviewHeight);
  }

 protected:
  // Fills the whole widget with the background colour and the area inside the margins with the
  // plot colour. It draws the left and bottom axes in black and a diagonal sample curve in the
  // selected colour, and adds the top and right border only when the box is checked. Example:
  // width 436 with Left 10 and Right 20 gives a plot area from x 10 to x 416.
  void paintEvent(QPaintEvent*) override {
    // The geometry is read afresh on each paint, so the preview always shows the spins' current
    // values.
    const TPlotPreviewGeometry g = dialog_.PreviewGeometry();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(c_.backColor->Color()));
    const QPoint topLeft(g.Left, g.Top);
    const QPoint bottomLeft(g.Left, h - g.Bottom);
    const QPoint bottomRight(w - g.Right, h - g.Bottom);
    const QPoint topRight(w - g.Right, g.Top);
    painter.fillRect(QRect(topLeft, bottomRight), ToQColor(c_.plotColor->Color()));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(bottomLeft, bottomRight);
    painter.drawLine(topLeft, bottomLeft);
    painter.setPen(QPen(ToQColor(c_.selectColor->Color()), 1));
    painter.drawLine(bottomLeft, topRight);
    if (!c_.drawBorder->isChecked()) return;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(topLeft, topRight);
    painter.drawLine(topRight, bottomRight);
  }

 private:
  const TvlkPlotOptionsDlg& dialog_;
  const TPlotDlgControls& c_;
};

// settings_ exists before BuildControls runs, because PreviewGeometry reads it whenever the
// preview paints.
TvlkPlotOptionsDlg::TvlkPlotOptionsDlg(QWidget* parent)
    : QDialog(parent), settings_(std::make_unique<TvlkPlotSettings>(nullptr)) {
  setWindowTitle(Tr("Plot format"));
  BuildControls();
}

TvlkPlotOptionsDlg::~TvlkPlotOptionsDlg() = default;

void TvlkPlotOptionsDlg::BuildControls() {
  TPlotDlgControls& c = c_;
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);

  c.marginsGroup = new QGroupBox(Tr("Margins"), this);
  auto* margins = new QGridLayout(c.marginsGroup);
  c.marginsMM = new QRadioButton(Tr("Margins in &mm."), c.marginsGroup);
  c.marginsPixels = new QRadioButton(Tr("Margins in &pixels."), c.marginsGroup);
  margins->addWidget(c.marginsMM, 0, 0, 1, 2);
  margins->addWidget(c.marginsPixels, 1, 0, 1, 2);
  c.right = MakeMarginSpin(c.marginsGroup);
  c.top = MakeMarginSpin(c.marginsGroup);
  c.left = MakeMarginSpin(c.marginsGroup);
  c.bottom = MakeMarginSpin(c.marginsGroup);
  // The left and bottom spins are hidden and never placed in the layout. They still load and write
  // XLeft and YBottom, and they feed the preview geometry.
  c.left->hide();
  c.bottom->hide();
  c.rightLabel = new QLabel(Tr("X &Right = "), c.marginsGroup);
  c.topLabel = new QLabel(Tr("Y &Top = "), c.marginsGroup);
  c.rightLabel->setBuddy(c.right);
  c.topLabel->setBuddy(c.top);
  margins->addWidget(c.rightLabel, 2, 0);
  margins->addWidget(c.right, 2, 1);
  margins->addWidget(c.topLabel, 3, 0);
  margins->addWidget(c.top, 3, 1);
  left->addWidget(c.marginsGroup);

  c.drawBorder = new QCheckBox(Tr("Draw border"), this);
  c.textInvisible = new QCheckBox(Tr("Text background invisible"), this);
  left->addWidget(c.drawBorder);
  left->addWidget(c.textInvisible);

  auto* colors = new QGridLayout;
  // Each colour takes two grid rows, its label and then its control. For example, row 2 goes to
  // grid rows 4 and 5.
  const auto addColor = [&](TvlkColorControls*& control, const char* caption, int row) {
    control = new TvlkColorControls(this);
    auto* label = new QLabel(Tr(caption), this);
    label->setBuddy(control->combo());
    colors->addWidget(label, 2 * row, 0);
    colors->addWidget(control, 2 * row + 1, 0);
  };
  // The captions are passed untranslated; Tr inside the lambda translates them.
  addColor(c.backColor, N_("Background color:"), 0);
  addColor(c.plotColor, N_("Plot background color:"), 1);
  addColor(c.selectColor, N_("Selected curve color:"), 2);
  left->addLayout(colors);
  left->addStretch();

  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  c.help = AddHelpButton(*buttons.Row);
  c.ok = buttons.OK;
  c.cancel = buttons.Cancel;
  left->addLayout(buttons.Row);

  c.preview = new TvlkPlotPreview(*this, c_, this);
  layout->addWidget(c.preview, 0, Qt::AlignTop);

  // textInvisible is not connected because the preview draws no text.
  const auto repaint = [this] { c_.preview->update(); };
  for (QSpinBox* spin : {c.right, c.top, c.left, c.bottom}) connect(spin, &QSpinBox::valueChanged, this, repaint);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{c.marginsMM, c.marginsPixels, c.drawBorder})
    connect(button, &QAbstractButton::clicked, this, repaint);
  for (TvlkColorControls* color : {c.backColor, c.plotColor, c.selectColor})
    connect(color->combo(), &QComboBox::currentIndexChanged, this, repaint);
}

void TvlkPlotOptionsDlg::SetHelp(std::string helpFile, int helpContext) {
  help_ = {std::move(helpFile), helpContext};
  SetHelpFile(c_.help, help_.File);
}

// The source is copied into settings_ first, so that PreviewGeometry's per-millimetre scale
// matches these settings.
void TvlkPlotOptionsDlg::SetPlotSettings(const TvlkPlotSettings& source) {
  settings_->Assign(source);
  const TvlkPlotSettings& s = *settings_;
  TPlotDlgControls& c = c_;
  // The group is enabled when either shown margin is enabled, and visible when either is visible.
  c.marginsGroup->setEnabled(s.XRight.Enabled || s.YTop.Enabled);
  c.marginsGroup->setVisible(s.XRight.Visible || s.YTop.Visible);
  // Only XRight decides the unit, and all four spins are then shown in that unit. For example, in
  // pixel mode a margin shows its ScaledPixels value.
  const bool inMM = s.XRight.UnitType == TUnitType::utmm;
  (inMM ? c.marginsMM : c.marginsPixels)->setChecked(true);
  const auto shown = [inMM](const TvlkMarginValue& margin) { return inMM ? margin.MarginMM() : margin.ScaledPixels(); };
  c.right->setValue(shown(s.XRight));
  c.top->setValue(shown(s.YTop));
  c.left->setValue(shown(s.XLeft));
  c.bottom->setValue(shown(s.YBottom));
  c.left->setEnabled(s.XLeft.Enabled);
  c.bottom->setEnabled(s.YBottom.Enabled);
  // The right and top spins and their labels follow their settings, while the hidden left and
  // bottom spins take only Enabled.
  Follow(c.right, s.XRight);
  Follow(c.rightLabel, s.XRight);
  Follow(c.top, s.YTop);
  Follow(c.topLabel, s.YTop);
  c.drawBorder->setChecked(s.DrawBorder.Value);
  Follow(c.drawBorder, s.DrawBorder);
  c.textInvisible->setChecked(s.TextInvisible.Value);
  Follow(c.textInvisible, s.TextInvisible);
  c.backColor->SetColor(s.BackColor);
  c.backColor->setEnabled(s.EditBackgroundColor);
  c.plotColor->SetColor(source.PlotColor);
  c.selectColor->SetColor(s.CurveSelectColor);
  // A single repaint once every control is loaded, because setting colours may not emit the
  // signals the preview listens to.
  c.preview->update();
}

// Writes into the caller's object, not into settings_. EditBackgroundColor is tested on that
// target object.
void TvlkPlotOptionsDlg::GetPlotSettings(TvlkPlotSettings& s) const {
  const TPlotDlgControls& c = c_;
  s.CurveSelectColor = c.selectColor->Color();
  s.PlotColor = c.plotColor->Color();
  if (s.EditBackgroundColor) s.BackColor = c.backColor->Color();
  // Every editable margin gets its spin value and this one unit, so all margins share the unit
  // chosen in the dialog.
  const TUnitType unit = c.marginsMM->isChecked() ? TUnitType::utmm : TUnitType::utPix;
  const auto write = [unit](TvlkMarginValue& margin, const QSpinBox* spin) {
    if (!Editable(margin)) return;
    margin.SetMarginValue(spin->value());
    margin.UnitType = unit;
  };
  write(s.XRight, c.right);
  write(s.YTop, c.top);
  write(s.XLeft, c.left);
  write(s.YBottom, c.bottom);
  if (Editable(s.DrawBorder)) s.DrawBorder.Value = c.drawBorder->isChecked();
  if (Editable(s.TextInvisible)) s.TextInvisible.Value = c.textInvisible->isChecked();
}

// In mm mode a margin is multiplied by pixels per millimetre and then halved; in pixel mode it is
// only halved. Example: 20 mm at 4 px/mm gives 40 preview pixels, and 30 pixels gives 15.
TPlotPreviewGeometry TvlkPlotOptionsDlg::PreviewGeometry() const {
  const bool inMM = c_.marginsMM->isChecked();
  const double horizontal = inMM ? settings_->PixelsPerMMX() * kPreviewScale : kPreviewScale;
  const double vertical = inMM ? settings_->PixelsPerMMY() * kPreviewScale : kPreviewScale;
  return {RoundToInt(c_.left->value() * horizontal), RoundToInt(c_.right->value() * horizontal),
          RoundToInt(c_.top->value() * vertical), RoundToInt(c_.bottom->value() * vertical)};
}

// The dialog lives on the stack for a single modal run. On cancel the settings are left untouched.
bool EditPlotSettingsWithDialog(TvlkPlotSettings& settings, const std::string& helpFile, int helpContext,
                                QWidget* parent) {
  TvlkPlotOptionsDlg dialog(parent);
  dialog.SetHelp(helpFile, helpContext);
  dialog.SetPlotSettings(settings);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetPlotSettings(settings);
  return true;
}

}  // namespace quelvor
