// Gallery pages of the controls library.

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "GalleryRegistry.h"
#include "controls/CvlkCheckGroupBox.h"
#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/CvlkDropFileComponents.h"
#include "controls/CvlkEnabledGroupBox.h"
#include "controls/CvlkEnabledPanel.h"
#include "controls/CvlkMathLabel.h"
#include "controls/CvlkMenuBar.h"
#include "controls/CvlkNumInp.h"
#include "controls/CvlkSpin.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtColor.h"
#include "controls/vlkQtIniValues.h"
#include "controls/vlkQtText.h"

namespace quelvor {
namespace {

// A filled square with a frame, painted in a colour value.
class Swatch : public QWidget {
 public:
  // Fixed at 28 × 18 px, so every swatch in a grid is the same size.
  explicit Swatch(ColorValue color) : color_(color) { setFixedSize(28, 18); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The rectangle is shrunk by one pixel so that the frame drawn over it fits inside the widget.
    // ToQColor takes the palette so that system colours resolve against this widget.
    painter.fillRect(rect().adjusted(0, 0, -1, -1), ToQColor(color_, palette()));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  ColorValue color_;
};

// Lays out swatch-and-label pairs in a grid of `columns` pairs per row, each pair taking two grid
// columns. With 4 columns, item 5 lands in row 1, grid columns 2 and 3.
QGroupBox* SwatchGroup(const QString& title, const std::vector<std::pair<const char*, ColorValue>>& colors, int columns) {
  auto* group = new QGroupBox(title);
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(10);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const int row = static_cast<int>(i) / columns;
    const int column = static_cast<int>(i) % columns * 2;
    grid->addWidget(new Swatch(colors[i].second), row, column);
    // The names are translated here, when the labels are made.
    grid->addWidget(new QLabel(Tr(colors[i].first)), row, column + 1);
  }
  return group;
}

std::unique_ptr<QWidget> MakeColoursPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  layout->addWidget(SwatchGroup(Tr("Colours"),
                                {{"Black", clBlack}, {"Maroon", clMaroon}, {"Green", clGreen}, {"Olive", clOlive},
                                 {"Navy", clNavy}, {"Purple", clPurple}, {"Teal", clTeal}, {"Gray", clGray},
                                 {"Silver", clSilver}, {"Red", clRed}, {"Lime", clLime}, {"Yellow", clYellow},
                                 {"Blue", clBlue}, {"Fuchsia", clFuchsia}, {"Aqua", clAqua}, {"White", clWhite}},
                                4));
  layout->addWidget(SwatchGroup(Tr("System colours"),
                                {{"Window", clWindow}, {"Window text", clWindowText}, {"Button face", clBtnFace},
                                 {"Button text", clBtnText}, {"Highlight", clHighlight},
                                 {"Highlighted text", clHighlightText}, {"Button shadow", clBtnShadow},
                                 {"Button highlight", clBtnHighlight}, {"Grey text", clGrayText},
                                 {"Info background", clInfoBk}, {"Info text", clInfoText},
                                 {"Active caption", clActiveCaption}},
                                3));
  return page;
}

// Every pen and brush style of the settings files, drawn through the Qt mapping.
class PenBrushSampler : public QWidget {
 public:
  QSize sizeHint() const override {
    // Pens take one row each; brushes sit two per line, each three rows high. With 9 pens and 8
    // brushes, this gives max(9, 8/2·3 = 12) = 12 rows.
    const int rows = std::max(kPenNames.size(), kBrushNames.size() / 2 * 3);
    // The width covers the pen column, the line, two brush columns and a right margin.
    return {BrushLeft() + 2 * BrushColumnWidth() + kMargin, kMargin * 2 + static_cast<int>(rows) * RowHeight()};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int row = RowHeight();
    for (std::size_t i = 0; i < kPenNames.size(); ++i) {
      const int top = kMargin + static_cast<int>(i) * row;
      painter.setPen(palette().color(QPalette::Text));
      painter.drawText(QRect(kMargin, top, TextWidth(kPenNames), row), Qt::AlignVCenter, Tr(kPenNames[i]));
      // The pen style is the index itself, so the order of kPenNames must follow the values of
      // PenStyle.
      painter.setPen(ToQPen({static_cast<PenStyle>(i), clNavy, 1}, palette()));
      const int lineLeft = kMargin * 2 + TextWidth(kPenNames);
      painter.drawLine(lineLeft, top + row / 2, lineLeft + kLineLength, top + row / 2);
    }
    for (std::size_t i = 0; i < kBrushNames.size(); ++i) {
      // Brushes alternate between two columns, and each pair of them starts three rows lower. The
      // swatch square is two rows high.
      const int left = BrushLeft() + static_cast<int>(i % 2) * BrushColumnWidth();
      const int top = kMargin + static_cast<int>(i / 2) * 3 * row;
      painter.setPen(palette().color(QPalette::Text));
      // As with the pens, BrushStyle is taken from the index, so kBrushNames must keep the enum's
      // order.
      painter.setBrush(ToQBrush({static_cast<BrushStyle>(i), clMaroon}, palette()));
      painter.drawRect(left, top, 2 * row - 1, 2 * row - 1);
      painter.drawText(QRect(left + 2 * row + kMargin / 2, top, BrushColumnWidth(), 2 * row), Qt::AlignVCenter,
                       Tr(kBrushNames[i]));
    }
  }

 private:
  static constexpr int kMargin = 10;
  static constexpr int kLineLength = 90;
  // N_ only marks the names for translation; Tr translates them when they are drawn and measured.
  static constexpr std::array<const char*, 9> kPenNames = {N_("Solid"),        N_("Dash"),       N_("Dot"),
                                                           N_("Dash dot"),     N_("Dash dot dot"), N_("Clear"),
                                                           N_("Inside frame"), N_("User style"), N_("Alternate")};
  static constexpr std::array<const char*, 8> kBrushNames = {
      N_("Solid"),          N_("Clear"),     N_("Horizontal"), N_("Vertical"), N_("Forward diagonal"),
      N_("Backward diagonal"), N_("Cross"), N_("Diagonal cross")};

  template <std::size_t N>
  int TextWidth(const std::array<const char*, N>& names) const {
    int widest = 0;
    for (const char* name : names) widest = std::max(widest, fontMetrics().horizontalAdvance(Tr(name)));
    return widest;
  }
  int RowHeight() const { return fontMetrics().height() + 6; }
  // The brush block starts after the pen names, the line samples and four margins.
  int BrushLeft() const { return kMargin * 4 + TextWidth(kPenNames) + kLineLength; }
  int BrushColumnWidth() const { return 2 * RowHeight() + kMargin * 2 + TextWidth(kBrushNames); }
};

std::unique_ptr<QWidget> MakePensAndBrushesPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  auto* group = new QGroupBox(Tr("Pen and brush styles"));
  (new QVBoxLayout(group))->addWidget(new PenBrushSampler);
  layout->addWidget(group);
  return page;
}

// The data type and format are set before the value, so the value is shown in them.
TvlkNumInp* NumInp(long double value, TDataType type, TNumericType format = TNumericType::ntGeneral) {
  auto* edit = new TvlkNumInp;
  edit->SetDatatype(type);
  edit->SetNumericType(format);
  edit->SetValue(value);
  return edit;
}

std::unique_ptr<QWidget> MakeNumericEditPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  auto* group = new QGroupBox(Tr("Numeric edits"));
  auto* form = new QFormLayout(group);
  form->addRow(Tr("Temperature [\u00B0C]:"), NumInp(-10.5L, TDataType::dtDouble));
  auto* concentration = NumInp(30, TDataType::dtDouble, TNumericType::ntFixed);
  // The range limits concentration input to 0–60.
  concentration->SetRange(0, 60);
  form->addRow(Tr("Concentration [%]:"), concentration);
  auto* density = NumInp(1042.375L, TDataType::dtExtended, TNumericType::ntExponent);
  density->SetDigits(6);
  form->addRow(Tr("Density [kg/m\u00B3]:"), density);
  form->addRow(Tr("Polynomial order:"), NumInp(3, TDataType::dtByte));
  auto* tiny = NumInp(1.5e-7L, TDataType::dtExtended);
  form->addRow(Tr("Roughness [m]:"), tiny);
  auto* readOnly = NumInp(0.0254L, TDataType::dtDouble);
  readOnly->setReadOnly(true);
  form->addRow(Tr("Read only:"), readOnly);
  auto* disabled = NumInp(100, TDataType::dtInteger);
  disabled->setEnabled(false);
  form->addRow(Tr("Disabled:"), disabled);
  layout->addWidget(group);
  return page;
}

// The range is set before the value, so the value is taken within the new limits.
TvlkSpinEdit* Spin(int value, int min, int max) {
  auto* spin = new TvlkSpinEdit;
  spin->SetMinValue(min);
  spin->SetMaxValue(max);
  spin->SetValue(value);
  return spin;
}

std::unique_ptr<QWidget> MakeSpinEditPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  auto* group = new QGroupBox(Tr("Spin edits"));
  auto* form = new QFormLayout(group);
  form->addRow(Tr("Temperature order:"), Spin(3, 0, 10));
  auto* flat = Spin(2, 0, 10);
  flat->SetFlat(true);
  form->addRow(Tr("Flat:"), flat);
  auto* buttonsOnly = Spin(12, 1, 20);
  buttonsOnly->SetEditorEnabled(false);
  form->addRow(Tr("Buttons only:"), buttonsOnly);
  auto* readOnly = Spin(-4, 0, 0);
  readOnly->SetReadOnly(true);
  form->addRow(Tr("Read only:"), readOnly);
  auto* disabled = Spin(5, 0, 10);
  disabled->setEnabled(false);
  form->addRow(Tr("Disabled:"), disabled);
  // Fixed at its size hint, so the form row does not stretch the button pair.
  auto* pair = new TvlkSpinButton;
  pair->setFixedSize(pair->sizeHint());
  form->addRow(Tr("Spin button:"), pair);
  layout->addWidget(group);
  return page;
}

std::unique_ptr<QWidget> MakeNumericEditErrorPage() {
  // Works on the edit's model alone, with no widget. It has a range of -50 to 40, and the text
  // "150" is typed over the value -10.
  TvlkNumInpModel edit;
  edit.SetRange(-50, 40);
  edit.SetValue(-10);
  edit.SetText("150");
  std::string message;
  // The sink writes into the local `message`, which stays alive until MakeErrorBox has used it. It
  // is set before CheckOnLeaving so that the report is caught.
  edit.SetErrorSink([&](const std::string& text) { message = text; });
  edit.CheckOnLeaving();
  return MakeErrorBox(nullptr, ToQString(message));
}

// The top of a main window: the menu as a tool bar.
std::unique_ptr<QWidget> MakeMenuBarPage() {
  auto page = std::make_unique<QWidget>();
  // The hidden QMenuBar only supplies menus to TvlkMenuBar; each menu gets one "Open..." entry.
  auto* menu = new QMenuBar(page.get());
  menu->hide();
  for (const char* title : {N_("&File"), N_("&Edit"), N_("&Fluid"), N_("&Plot"), N_("&Options"), N_("&Help")}) {
    menu->addMenu(Tr(title))->addAction(Tr("&Open..."));
  }
  auto* layout = new QVBoxLayout(page.get());
  auto* bar = new TvlkMenuBar;
  bar->SetMenu(menu);
  layout->addWidget(bar);
  auto* body = new QLabel(Tr("Each menu of the window as a button of the bar."));
  body->setMinimumHeight(80);
  body->setMargin(16);
  body->setAlignment(Qt::AlignCenter);
  body->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(body, 1);
  return page;
}

// Check group boxes checked, unchecked (with an embossed caption) and collapsed,
// inside a disabled and an enabled panel.
QWidget* CheckBoxColumn(bool panelEnabled) {
  // The panel is enabled or disabled only after all its children are added. Qt disables every
  // child of a disabled widget.
  auto* panel = new TvlkEnabledPanel;
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(new QLabel(panelEnabled ? Tr("Enabled panel") : Tr("Disabled panel")));
  // Each box holds a caption, a line edit and a check box. The lambda returns the box so that
  // callers can collapse it.
  const auto addBox = [layout](const char* caption, bool checked, bool enabledCaption) {
    auto* box = new TvlkCheckGroupBox(Tr(caption));
    box->SetEnabledCaption(enabledCaption);
    auto* form = new QFormLayout(box);
    form->addRow(Tr("Capacity:"), new QLineEdit(QStringLiteral("12.5")));
    form->addRow(new QCheckBox(Tr("Show in notepad")));
    box->SetChecked(checked);
    layout->addWidget(box);
    return box;
  };
  addBox("Specify capacity:", true, false);
  addBox("Unchecked, embossed caption", false, true);
  addBox("Collapsed", true, false)->SetExpanded(false);
  auto* plain = new TvlkEnabledGroupBox(Tr("Enabled group box"));
  (new QVBoxLayout(plain))->addWidget(new QLineEdit(Tr("follows the panel")));
  layout->addWidget(plain);
  layout->addStretch();
  panel->setEnabled(panelEnabled);
  return panel;
}

std::unique_ptr<QWidget> MakeGroupBoxesPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QHBoxLayout(page.get());
  layout->addWidget(CheckBoxColumn(true));
  layout->addWidget(CheckBoxColumn(false));
  return page;
}

TvlkDoubleCheckListBox* CurveList(bool twoChecks, bool enabled) {
  auto* list = new TvlkDoubleCheckListBox;
  list->addItems({Tr("Density"), Tr("Viscosity"), Tr("Heat capacity"), Tr("Thermal conductivity")});
  list->SetTwoChecks(twoChecks);
  list->SetAllowGrayed(true);
  list->SetColoredChecks(true);
  const ColorValue colors[] = {clRed, clBlue, clGreen, clPurple};
  // Four colours match the four items added above, one per row.
  for (int i = 0; i < list->count(); ++i) list->SetCheckColor(i, colors[i]);
  list->SetState(0, csChecked);
  list->SetState(1, csGrayed);
  // The second check is set only when the list shows two checks.
  if (twoChecks) list->SetState2(2, csChecked);
  list->setEnabled(enabled);
  // The minimum width comes from the list's required width, plus 4 px.
  list->setMinimumWidth(list->GetRequiredWidth() + 4);
  return list;
}

std::unique_ptr<QWidget> MakeDoubleCheckListPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QGridLayout(page.get());
  layout->addWidget(new QLabel(Tr("Two checks, coloured")), 0, 0);
  layout->addWidget(CurveList(true, true), 1, 0);
  layout->addWidget(new QLabel(Tr("One check")), 0, 1);
  layout->addWidget(CurveList(false, true), 1, 1);
  layout->addWidget(new QLabel(Tr("Disabled")), 0, 2);
  layout->addWidget(CurveList(true, false), 1, 2);
  return page;
}

std::unique_ptr<QWidget> MakeDropFileListPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  auto* view = new TvlkDropFileListView;
  view->addItems({QStringLiteral("/home/user/fluids/brine.quelvor"), QStringLiteral("/home/user/Links/coolant.url")});
  auto* report = new QLabel(Tr("Drop a file on the list."));
  // The signal carries the dropped file and the drop position, which the label shows as "file (x,
  // y)".
  QObject::connect(view, &TvlkDropFileListView::fileDrop, report, [report](const QString& file, int x, int y) {
    report->setText(QStringLiteral("%1 (%2, %3)").arg(file).arg(x).arg(y));
  });
  layout->addWidget(view);
  layout->addWidget(report);
  return page;
}

const bool kGroupBoxesPage = gallery::RegisterPage("controls-group-boxes", "Group boxes", MakeGroupBoxesPage);
const bool kDoubleCheckPage =
    gallery::RegisterPage("controls-double-check-list", "Double check list box", MakeDoubleCheckListPage);
const bool kDropFilePage = gallery::RegisterPage("controls-drop-file-list", "Drop-file list view", MakeDropFileListPage);
// Formula labels: subscripts, superscripts, Greek letters and dots.
std::unique_ptr<QWidget> MakeMathLabelPage() {
  auto page = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(page.get());
  auto* group = new QGroupBox(Tr("Formula labels"));
  auto* form = new QFormLayout(group);
  // Each formula label is put in math mode; its enabled flag shows the disabled look.
  const auto addFormula = [&](const QString& description, const QString& caption, bool enabled) {
    auto* label = new TvlkMathLabel(caption);
    label->SetIsMath(true);
    label->setEnabled(enabled);
    form->addRow(description, label);
  };
  // The captions use the label's formula markup and pass through Tr like other texts.
  addFormula(Tr("Capacity:"), Tr("Capacity = m c;_;p;^; ;DELTA;T for liquid"), true);
  addFormula(Tr("Density:"), Tr(" ;rho; = m / V"), true);
  addFormula(Tr("Label with colon:"), Tr("DELTA;T [K]:"), true);
  addFormula(Tr("Indices:"), Tr("x;^;i;^;j;_; + y;_;1;_;2;^; + ;alpha;^;2"), true);
  addFormula(Tr("Dots:"), Tr("x;dot; = v; ;omega;dot;, b;dot"), true);
  addFormula(Tr("Greek:"), Tr("alpha;beta;gamma;delta;epsilon; ;GAMMA;DELTA;THETA;LAMBDA;SIGMA;PHI;PSI;OMEGA"), true);
  addFormula(Tr("Disabled:"), Tr("Q;_;0;^; = ;lambda; A ;DELTA;T"), false);
  layout->addWidget(group);
  return page;
}

const bool kMathLabelPage = gallery::RegisterPage("controls-math-label", "Formula labels", MakeMathLabelPage);
const bool kMenuBarPage = gallery::RegisterPage("controls-menu-bar", "Menu bar", MakeMenuBarPage);
const bool kNumericEditErrorPage =
    gallery::RegisterPage("controls-numeric-edit-error", "Numeric edit: error box", MakeNumericEditErrorPage);
const bool kSpinEditPage = gallery::RegisterPage("controls-spin-edit", "Spin edit", MakeSpinEditPage);
const bool kNumericEditPage = gallery::RegisterPage("controls-numeric-edit", "Numeric edit", MakeNumericEditPage);
const bool kColoursPage = gallery::RegisterPage("controls-colours", "Colours", MakeColoursPage);
const bool kPensPage = gallery::RegisterPage("controls-pens-and-brushes", "Pens and brushes", MakePensAndBrushesPage);

}  // namespace
}  // namespace quelvor
