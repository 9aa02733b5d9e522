/*
 * Builds the page set-up dialog and a preview that draws the sheet at one pixel per millimetre.
 * The constructor builds the controls and reads the printer's page, or the fall-back page when no
 * printer is given, in portrait. SetPrintSettings takes the orientation, re-reads the page and
 * loads the controls. On showEvent, SetPrinterLimits re-reads the page and keeps the margin spins
 * inside the printable area; the settingLimits_ flag holds back repaints while it works.
 * GetPrintSettings writes back only the editable values.
 */
#include "plot/DvlkPrinset.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "controls/vlkDialogButtons.h"
#include "controls/vlkQtText.h"
#include "plot/CvlkPrintSettings.h"
#include "plot/vlkComType.h"
#include "plot/vlkDialogRules.h"

namespace quelvor {

namespace {

// Upper range for the margin spins until SetPrinterLimits replaces it with the printer's limits.
constexpr int kDesignMarginMax = 200;
// Hole marks: 6 by 6 pixels, 9 pixels from the paper's edge.
constexpr int kHoleSize = 6;
constexpr int kHoleEdge = 9;
// Hole offsets along the sheet's edge, in preview pixels, which are millimetres.
constexpr int kHolePositions[] = {25, 105, 185, 265};
// The axis lines of the sample plot stand this far inside the margins.
constexpr int kAxisInset = 10;

QSpinBox* MakeMarginSpin(QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(0, kDesignMarginMax);
  return spin;
}

// Values that are not editable keep what they had.
void WriteInteger(TvlkInteger& value, const QSpinBox* spin) {
  if (Editable(value)) value.IntValue = spin->value();
}

void WriteBoolean(TvlkBoolean& value, const QCheckBox* box) {
  if (Editable(value)) value.Value = box->isChecked();
}

// Sets the check first, then lets the control follow the value's flags.
void ReadBoolean(const TvlkBoolean& value, QCheckBox* box) {
  box->setChecked(value.Value);
  Follow(box, value);
}

}  // namespace

// The sheet in millimetres with the margins, a sample of axes and the holes.
class TvlkPagePreview : public QWidget {
 public:
  explicit TvlkPagePreview(const TvlkPagePrintSetupDlg& dialog, QWidget* parent)
      : QWidget(parent), dialog_(dialog) {}

 protected:
  // Draws the margin rectangle on a white sheet, with a 2-pixel pen when framed and 1 otherwise,
  // and then an L of two axis lines inset from it. Example: Width 210 with Right 20 puts the
  // rectangle's right edge at 190 and ends the x axis at 180.
  void paintEvent(QPaintEvent*) override {
    const TPagePreviewGeometry g = dialog_.PreviewGeometry();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, g.Frame ? 2 : 1));
    const int right = g.Width - g.Right;
    const int bottom = g.Height - g.Bottom;
    painter.drawRect(QRect(QPoint(g.Left, g.Top), QPoint(right, bottom)));
    painter.setPen(QPen(Qt::black, 1));
    const QPoint corner(g.Left + kAxisInset, bottom - kAxisInset);
    painter.drawLine(QPoint(g.Left + kAxisInset, g.Top + kAxisInset), corner);
    painter.drawLine(corner, QPoint(right - kAxisInset, bottom - kAxisInset));
    if (!g.Holes) return;
    for (int along : kHolePositions) {
      // In landscape the holes run along the top edge at y 9; otherwise they run down the left
      // edge at x 9.
      const QPoint at = g.Landscape ? QPoint(along, kHoleEdge) : QPoint(kHoleEdge, along);
      painter.drawEllipse(QRect(at, QSize(kHoleSize, kHoleSize)));
    }
  }

 private:
  const TvlkPagePrintSetupDlg& dialog_;
};

// The page is read here in portrait so the preview has a size before any settings arrive.
TvlkPagePrintSetupDlg::TvlkPagePrintSetupDlg(const TvlkPrinterPageMetrics* printer, QWidget* parent)
    : QDialog(parent), printer_(printer), hasPrinter_(printer) {
  setWindowTitle(Tr("Page setup"));
  BuildControls();
  // ReadPage resizes c_.preview, so it must run after BuildControls.
  ReadPage();
}

TvlkPagePrintSetupDlg::~TvlkPagePrintSetupDlg() = default;

void TvlkPagePrintSetupDlg::BuildControls() {
  TPageSetupDlgControls& c = c_;
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left);

  c.marginsGroup = new QGroupBox(Tr("Margins in mm"), this);
  auto* margins = new QGridLayout(c.marginsGroup);
  const auto addMargin = [&](QSpinBox*& spin, QLabel*& label, const char* caption, int row) {
    label = new QLabel(Tr(caption), c.marginsGroup);
    spin = MakeMarginSpin(c.marginsGroup);
    label->setBuddy(spin);
    margins->addWidget(label, row, 0);
    margins->addWidget(spin, row, 1);
  };
  addMargin(c.left, c.leftLabel, N_("Left = "), 0);
  addMargin(c.right, c.rightLabel, N_("Right = "), 1);
  addMargin(c.top, c.topLabel, N_("Top = "), 2);
  addMargin(c.bottom, c.bottomLabel, N_("Bottom = "), 3);
  left->addWidget(c.marginsGroup);

  c.framePlot = new QCheckBox(Tr("Frame plot"), this);
  c.indicateHoles = new QCheckBox(Tr("Indicate holes"), this);
  left->addWidget(c.framePlot);
  left->addWidget(c.indicateHoles);

  auto* add = new QGridLayout;
  c.addWidthLabel = new QLabel(Tr("Add :"), this);
  c.addWidth = new QSpinBox(this);
  c.addWidth->setRange(0, 65535);
  c.addWidthLabel->setBuddy(c.addWidth);
  // The caption is split over two lines.
  c.whenPrinting = new QLabel(Tr("to linewidth") + QLatin1Char('\n') + Tr("when printing"), this);
  add->addWidget(c.addWidthLabel, 0, 0);
  add->addWidget(c.addWidth, 0, 1);
  add->addWidget(c.whenPrinting, 0, 2);
  left->addLayout(add);
  c.allBlack = new QCheckBox(Tr("All curves is black"), this);
  left->addWidget(c.allBlack);
  left->addStretch();

  const TvlkDialogButtons buttons = MakeOKCancelButtons(*this);
  c.help = AddHelpButton(*buttons.Row);
  c.ok = buttons.OK;
  c.cancel = buttons.Cancel;
  left->addLayout(buttons.Row);

  c.preview = new TvlkPagePreview(*this, this);
  layout->addWidget(c.preview, 0, Qt::AlignTop);

  // A spin change repaints only outside SetPrinterLimits, so its four range and value changes end
  // in a single update. addWidth and allBlack repaint nothing because the preview does not draw
  // them.
  for (QSpinBox* spin : {c.left, c.right, c.top, c.bottom})
    connect(spin, &QSpinBox::valueChanged, this, [this] {
      if (!settingLimits_) c_.preview->update();
    });
  for (QCheckBox* box : {c.framePlot, c.indicateHoles})
    connect(box, &QCheckBox::toggled, c.preview, qOverload<>(&QWidget::update));
}

void TvlkPagePrintSetupDlg::SetHelp(std::string helpFile, int helpContext) {
  help_ = {std::move(helpFile), helpContext};
  SetHelpFile(c_.help, help_.File);
}

// The orientation is taken and the page re-read first, so the preview's size matches the settings.
// The margin group is enabled when any margin is enabled.
void TvlkPagePrintSetupDlg::SetPrintSettings(const TvlkPrintSettings& s) {
  TPageSetupDlgControls& c = c_;
  landscape_ = s.PaperOrientation.Landscape();
  ReadPage();
  c.marginsGroup->setEnabled(AnyEnabled({&s.XLeft, &s.XRight, &s.YTop, &s.YBottom}));
  ShowGroup(c.marginsGroup, {&s.XLeft, &s.XRight, &s.YTop, &s.YBottom});
  const auto readMargin = [](const TvlkInteger& value, QSpinBox* spin, QLabel* label) {
    spin->setValue(value.IntValue);
    Follow(spin, value);
    Follow(label, value);
  };
  readMargin(s.XLeft, c.left, c.leftLabel);
  readMargin(s.XRight, c.right, c.rightLabel);
  readMargin(s.YTop, c.top, c.topLabel);
  readMargin(s.YBottom, c.bottom, c.bottomLabel);
  ReadBoolean(s.FramePlot, c.framePlot);
  ReadBoolean(s.IndicateHoles, c.indicateHoles);
  ReadBoolean(s.AllBlack, c.allBlack);
  c.addWidth->setValue(s.AddWidth.ScaledValue());
  for (QWidget* control : {static_cast<QWidget*>(c.addWidth), static_cast<QWidget*>(c.addWidthLabel)})
    Follow(control, s.AddWidth);
  // The caption follows only the Visible flag of AddWidth.
  c.whenPrinting->setVisible(s.AddWidth.Visible);
}

void TvlkPagePrintSetupDlg::GetPrintSettings(TvlkPrintSettings& s) const {
  const TPageSetupDlgControls& c = c_;
  WriteInteger(s.XLeft, c.left);
  WriteInteger(s.XRight, c.right);
  WriteInteger(s.YTop, c.top);
  WriteInteger(s.YBottom, c.bottom);
  WriteBoolean(s.FramePlot, c.framePlot);
  WriteBoolean(s.IndicateHoles, c.indicateHoles);
  WriteInteger(s.AddWidth, c.addWidth);
  WriteBoolean(s.AllBlack, c.allBlack);
}

void TvlkPagePrintSetupDlg::ReadPage() {
  // The page is turned to the current orientation and converted to millimetres. The preview is
  // then sized to the sheet, which makes one pixel one millimetre.
  page_ = GetPrinterPageInfoMM(TurnedPageInfo(PageInfoOf(printer_), landscape_));
  c_.preview->setFixedSize(RoundToInt(page_.PhysicalWidth), RoundToInt(page_.PhysicalHeight));
}

void TvlkPagePrintSetupDlg::SetPrinterLimits() {
  ReadPage();
  const TPrinterPageInfoMM& p = page_;
  settingLimits_ = true;
  // The largest margin is the paper less twice its unprintable strip. Example: width 210 with 200
  // printable gives 190.
  const int maxX = RoundToInt(p.PhysicalWidth - 2 * (p.PhysicalWidth - p.PrintableWidth));
  const int maxY = RoundToInt(p.PhysicalHeight - 2 * (p.PhysicalHeight - p.PrintableHeight));
  // Each spin's minimum is the truncated unprintable strip plus one, and its maximum is never
  // below that minimum. The value is taken before setRange, which clamps the spin. Example: an
  // offset of 4.2 with a spin at 3 gives value 4 and range 5 to 190, so setValue(4) clamps the
  // spin to 5.
  const auto limit = [](QSpinBox* spin, float unprintable, int max) {
    // A margin inside the unprintable strip moves out of it.
    const int value = std::max(spin->value(), RoundToInt(unprintable));
    spin->setRange(TruncToInt(unprintable) + 1, std::max(max, TruncToInt(unprintable) + 1));
    spin->setValue(value);
  };
  limit(c_.left, p.OffsetX, maxX);
  limit(c_.right, p.RightMargin, maxX);
  limit(c_.top, p.OffsetY, maxY);
  limit(c_.bottom, p.BottomMargin, maxY);
  // The flag drops before the single repaint of the new limits.
  settingLimits_ = false;
  c_.preview->update();
}

// Landscape is only true with a printer and a sheet wider than it is tall, so on the fall-back
// page the holes always run down the left edge.
TPagePreviewGeometry TvlkPagePrintSetupDlg::PreviewGeometry() const {
  TPagePreviewGeometry g;
  g.Width = RoundToInt(page_.PhysicalWidth);
  g.Height = RoundToInt(page_.PhysicalHeight);
  g.Left = c_.left->value();
  g.Right = c_.right->value();
  g.Top = c_.top->value();
  g.Bottom = c_.bottom->value();
  g.Frame = c_.framePlot->isChecked();
  g.Holes = c_.indicateHoles->isChecked();
  g.Landscape = hasPrinter_ && page_.PhysicalWidth > page_.PhysicalHeight;
  return g;
}

// The limits are set on every show, before the base class shows the dialog.
void TvlkPagePrintSetupDlg::showEvent(QShowEvent* event) {
  SetPrinterLimits();
  QDialog::showEvent(event);
}

// The dialog lives on the stack for a single modal run. On cancel the settings are left untouched.
bool EditPrintSettingsWithDialog(TvlkPrintSettings& settings, const std::string& helpFile, int helpContext,
                                 const TvlkPrinterPageMetrics* printer, QWidget* parent) {
  TvlkPagePrintSetupDlg dialog(printer, parent);
  dialog.SetHelp(helpFile, helpContext);
  dialog.SetPrintSettings(settings);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetPrintSettings(settings);
  return true;
}

}  // namespace quelvor
