/*
 * Builds the "Results" dialog: a menu bar and a wrapping tool bar driven by one set of actions,
 * and a splitter with the curve-kind buttons and curve check list on the left and the page plot
 * control with x and y read-outs on the right. CreateActions must run before CreateMenus and
 * CreateToolBar, because they look actions up by English caption; RetranslateUi then sets every
 * text. SetFit only stores the fit, and each show rebuilds the plot with BuildPlot. BuildPlot
 * records each curve's kind in curveKinds_, which ShowSelectedCurves uses to check curves by the
 * three buttons. Mouse moves refresh the read-outs with XDecimals and YDecimals, which are set
 * from right-click menus.
 */
#include "fit/DPlotRes.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/vlkFlowLayout.h"
#include "controls/vlkQtColor.h"
#include "controls/vlkQtText.h"
#include "core/vlkStrUtil.h"
#include "fit/DvlkSeperat.h"
#include "fit/UvlkCurveFiles.h"
#include "plot/vlkCurveText.h"
#include "plot/vlkPlotOutput.h"
#include "plot/vlkPlotOutputQt.h"

namespace quelvor {

namespace {

// The palette ResultColor picks from, in order of its 1-based index.
constexpr std::array<ColorValue, NumResultColors> kResultColors{
    clBlack, clBlue, clRed,    clGreen,  clPurple, clFuchsia, clAqua,  clGray,
    clLime,  clSilver, clMaroon, clNavy, clOlive,  clTeal,    clYellow};

// The plot's messages as error boxes over the dialog.
class TResultMessages : public TvlkPlotMessages {
 public:
  explicit TResultMessages(QWidget* parent) : parent_(parent) {}
  // Each message is shown as a critical box titled with the dialog's current window title.
  void ShowMessage(const std::string& text) override {
    QMessageBox::critical(parent_, parent_->windowTitle(), ToQString(text));
  }

 private:
  QWidget* parent_;
};

Font ArialFont(int size, bool bold) {
  Font font;
  font.name = "Arial";
  font.size = size;
  font.styles.bold = bold;
  return font;
}

}  // namespace

ColorValue ResultColor(int index) {
  // The index is clamped to 1..NumResultColors before the 0-based lookup. An index of 0 or below
  // gives the first entry (clBlack), and an index past the end gives the last entry.
  return kResultColors[static_cast<std::size_t>(std::clamp(index, 1, NumResultColors) - 1)];
}

// One command of the menus and the tool bar.
struct TPlotResDlg::TCommand {
  // The English caption serves both as the key that Action searches for and as the source text
  // that RetranslateUi translates.
  const char* Caption;
  std::function<void()> Run;
};

TPlotResDlg::TPlotResDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("PlotResDlg");
  // The messages object is created before any plot page uses it. The destructor relies on this
  // object outliving the pages.
  messages_ = std::make_unique<TResultMessages>(this);
  CreateActions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menuBar = new QMenuBar(this);
  // setMenuBar places the menu bar above every other item of the layout.
  layout->setMenuBar(menuBar);
  CreateMenus();
  // menus_ is filled by CreateMenus in menu-bar order.
  for (const auto& [menu, caption] : menus_) menuBar->addMenu(menu);
  CreateToolBar();
  layout->addWidget(toolBar_);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  // The left panel must be built first, because CreatePlotPanel passes curveList_ to the plot
  // control.
  splitter_->addWidget(CreateLeftPanel());
  splitter_->addWidget(CreatePlotPanel());
  // Stretch factor 1 on the plot panel makes extra width go to the plot when the dialog grows.
  splitter_->setStretchFactor(1, 1);
  layout->addWidget(splitter_, 1);
  setMinimumSize(755, 426);
  // The texts are set before buttonPanel_'s size hint is read below, because the button widths
  // depend on them.
  RetranslateUi();
  // 185 pixels, or what the three buttons need at a larger font.
  const int left = std::max(185, buttonPanel_->sizeHint().width() + 4);
  splitter_->widget(0)->setMinimumWidth(left);
  // The plot gets the rest of the designed width. With the left panel at 185 pixels, the plot gets
  // 570.
  splitter_->setSizes({left, 755 - left});
  // sizeHint is at least 755 by 426, so the dialog opens at no less than its designed size.
  resize(sizeHint());
}

TPlotResDlg::~TPlotResDlg() {
  // The plot pages hold the messages; they go first.
  delete splitter_;
}

// Each dimension is raised on its own. A hint of 900 by 300 becomes 900 by 426.
QSize TPlotResDlg::sizeHint() const { return QDialog::sizeHint().expandedTo(QSize(755, 426)); }

QWidget* TPlotResDlg::CreateLeftPanel() {
  auto* panel = new QWidget(this);
  panel->setMinimumWidth(60);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  buttonPanel_ = new QWidget(panel);
  buttonPanel_->setObjectName("BtnPanel");
  auto* buttons = new QHBoxLayout(buttonPanel_);
  buttons->setContentsMargins(0, 0, 0, 0);
  // Each kind button starts checked. A click on any of them re-runs ShowSelectedCurves with all
  // three states.
  const auto makeButton = [&](const char* name) {
    auto* button = new QToolButton(buttonPanel_);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setChecked(true);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this] { ShowSelectedCurves(); });
    buttons->addWidget(button);
    return button;
  };
  dataButton_ = makeButton("DataBtn");
  fitButton_ = makeButton("FitBtn");
  otherButton_ = makeButton("Fit2Btn");
  layout->addWidget(buttonPanel_);
  curveList_ = new TvlkDoubleCheckListBox(panel);
  curveList_->setObjectName("LBCurves");
  layout->addWidget(curveList_, 1);
  return panel;
}

QWidget* TPlotResDlg::CreatePlotPanel() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pagePlotControl_ = new TvlkPagePlotControl(panel);
  pagePlotControl_->setObjectName("PagePlotControl");
  pagePlotControl_->SetCurveListBox(curveList_);
  // The curve list box given above is the one AddResultCurve and ShowSelectedCurves read back by
  // position.
  pagePlotControl_->SetShowDataWindow(true);
  pagePlotControl_->CurveImport = DataFileCurveImport(this);
  // Every mouse move over a plot refreshes both read-outs.
  pagePlotControl_->OnPlotMouseMove = [this](TvlkPlot& plot, QMouseEvent&) { ShowMousePosition(plot); };
  layout->addWidget(pagePlotControl_, 1);

  auto* status = new QStatusBar(panel);
  status->setSizeGripEnabled(false);
  panelX_ = new QLabel(status);
  panelY_ = new QLabel(status);
  // Index 0 of decimalsMenus_ belongs to x and index 1 to y. SetXDecimals and SetYDecimals use the
  // same indexes.
  for (const bool x : {true, false}) {
    QLabel* label = x ? panelX_ : panelY_;
    label->setMinimumWidth(180);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    decimalsMenus_[x ? 0 : 1] = DecimalsMenu(x);
    // A right-click on a read-out opens its decimals menu at the cursor.
    connect(label, &QWidget::customContextMenuRequested, this, [this, label, x](const QPoint& at) {
      decimalsMenus_[x ? 0 : 1]->popup(label->mapToGlobal(at));
    });
    status->addWidget(label);
  }
  layout->addWidget(status);
  return panel;
}

// Builds ten exclusive checkable entries for 0 to 9 decimals. Each entry's position in actions()
// equals its decimals count, which SetXDecimals and SetYDecimals rely on. Entry 3 starts checked,
// matching the default of 3.
QMenu* TPlotResDlg::DecimalsMenu(bool x) {
  auto* menu = new QMenu(this);
  auto* group = new QActionGroup(menu);
  for (int decimals = 0; decimals <= 9; ++decimals) {
    QAction* item = menu->addAction(QString::number(decimals));
    item->setCheckable(true);
    item->setChecked(decimals == 3);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, x, decimals] {
      x ? SetXDecimals(decimals) : SetYDecimals(decimals);
    });
  }
  return menu;
}

void TPlotResDlg::SetXDecimals(int decimals) {
  // The clamp keeps at() in range: 12 becomes 9 and -1 becomes 0. Checking the entry keeps the
  // menu in step when the value is set from code. The read-outs change only at the next mouse
  // move.
  XDecimals = std::clamp(decimals, 0, 9);
  decimalsMenus_[0]->actions().at(XDecimals)->setChecked(true);
}

void TPlotResDlg::SetYDecimals(int decimals) {
  YDecimals = std::clamp(decimals, 0, 9);
  decimalsMenus_[1]->actions().at(YDecimals)->setChecked(true);
}

void TPlotResDlg::CreateActions() {
  // These lambdas look up the active page each time a command runs, not when the actions are
  // created, so a command acts on whichever page is active at that moment.
  const auto plot = [this] { return &ActivePlot(); };
  const auto surface = [this] { return &ActiveSurface(); };
  // "&Curve Names", "Curve &Labels" and "&Wysiwyg mode" get their behaviour from the toggled
  // connections below, so their Run is empty.
  const std::vector<TCommand> commands{
      {N_("Add Plot"), [] {}},
      {N_("Load Curve..."), [this] { pagePlotControl_->LoadCurvesDlg(); }},
      {N_("Save Curve..."), [=, this] { SaveCurveToFile(*surface(), [this] { return AskCurveTextExportWithDialog(this); }); }},
      {N_("&Save Image..."), [=] { plot()->SavePicture(); }},
      {N_("&Page Setup..."), [=] { plot()->PageSetup(); }},
      {N_("Print..."), [=, this] { PrintPlotWithPrintDialog(*surface(), this); }},
      {N_("Exit"), [this] { accept(); }},
      {N_("Select &Curve (Ctrl + Click)"), [=] { surface()->SetSelectCurveMode(true); }},
      {N_("Select &Text (Shift + Click)"), [=] { surface()->SetSelectTextMode(true); }},
      {N_("Delete Curve"), [=] { surface()->DeleteSelectedCurve(); }},
      {N_("Delete Text"), [=] { surface()->DeleteSelectedText(); }},
      {N_("Copy to Clipboard"), [=] { plot()->CopyToClipboard(); }},
      {N_("&Polyline"), [=] { surface()->SetDrawPolylineMode(true); }},
      {N_("&Text"), [=] { surface()->SetDrawTextMode(true); }},
      {N_("Zoom &In"), [=] { plot()->BeginZoom(2); }},
      {N_("Zoom &Out"), [=] { plot()->BeginZoom(0.5); }},
      {N_("Restore &Zoom"), [=] { plot()->RestoreZoom(); }},
      {N_("&Fit to Screen"), [=] { plot()->FitToScreen(); }},
      {N_("&Redraw"), [=] { plot()->Redraw(); }},
      {N_("Measure"), [=] { surface()->SetMeasureMode(true); }},
      {N_("&Curve Names"), [] {}},
      {N_("Curve &Labels"), [] {}},
      {N_("&Wysiwyg mode"), [] {}},
      {N_("&Plot..."), [=] { plot()->FormatPlot(); }},
      {N_("&X-Axis... (Doubleclick below axis)"), [=] { surface()->FormatXAxis(); }},
      {N_("&Y-Axis... (Doubleclick left of axis)"), [=] { surface()->FormatYAxis(); }},
      {N_("&Curve... (Doubleclick on selected curve)"), [=] { surface()->FormatSelectedCurve(); }},
      {N_("&Text... (Doubleclick on selected text)"), [=] { surface()->FormatSelectedText(); }},
  };
  for (const TCommand& command : commands) {
    auto* action = new QAction(this);
    // Each action calls its command's Run when triggered. Captions must be unique, because Action
    // returns the first match.
    connect(action, &QAction::triggered, this, command.Run);
    actions_.emplace_back(action, command.Caption);
  }
  Action("Copy to Clipboard")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Action("&Redraw")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  QAction* names = Action("&Curve Names");
  names->setCheckable(true);
  // BuildPlot reads this action's checked state again, so the choice survives each rebuild.
  connect(names, &QAction::toggled, this, [this](bool on) {
    ActiveSurface().SetDisplayCurveNames(on);
    ActivePlot().Redraw();
  });
  QAction* labels = Action("Curve &Labels");
  labels->setCheckable(true);
  // Curve labels start on. BuildPlot also applies this state on every rebuild.
  labels->setChecked(true);
  connect(labels, &QAction::toggled, this, [this](bool on) {
    ActivePlot().SetShowCurveLabels(on);
    ActivePlot().Redraw();
  });
  QAction* wysiwyg = Action("&Wysiwyg mode");
  wysiwyg->setCheckable(true);
  connect(wysiwyg, &QAction::toggled, this, [this](bool on) { ActivePlot().SetWysiwyg(on); });
  // The wysiwyg command is in neither a menu list nor the tool-bar list, so it is added to the
  // dialog itself.
  addAction(wysiwyg);
}

QAction* TPlotResDlg::Action(const char* caption) const {
  // Captions are compared by text, not by pointer. An unknown caption gives null.
  for (const auto& [action, text] : actions_)
    if (std::string_view(text) == caption) return action;
  return nullptr;
}

void TPlotResDlg::CreateMenus() {
  const auto menu = [this](const char* caption, std::initializer_list<const char*> items) {
    auto* m = new QMenu(this);
    for (const char* item : items) {
      // "Delete Plot" has no command. It becomes a plain action named "DeletePlot", which
      // RetranslateUi finds by that name.
      if (std::string_view(item) == "Delete Plot") {
        m->addAction(Tr(item))->setObjectName("DeletePlot");
        continue;
      }
      m->addAction(Action(item));
    }
    menus_.emplace_back(m, caption);
  };
  // This menu must stay first, because RetranslateUi looks for "DeletePlot" only in
  // menus_.front().
  menu(N_("&Plot"), {"Add Plot", "Delete Plot", "Load Curve...", "Save Curve...", "&Save Image...",
                     "&Page Setup...", "Print..."});
  menu(N_("&Edit"), {"Select &Curve (Ctrl + Click)", "Select &Text (Shift + Click)", "Delete Curve", "Delete Text",
                     "Copy to Clipboard"});
  menu(N_("&Draw"), {"&Polyline", "&Text"});
  menu(N_("&View"), {"Zoom &In", "Zoom &Out", "Restore &Zoom", "&Fit to Screen", "&Redraw", "Measure",
                     "&Curve Names", "Curve &Labels"});
  menu(N_("&Format"), {"&Plot...", "&X-Axis... (Doubleclick below axis)", "&Y-Axis... (Doubleclick left of axis)",
                       "&Curve... (Doubleclick on selected curve)", "&Text... (Doubleclick on selected text)"});
}

void TPlotResDlg::CreateToolBar() {
  toolBar_ = new QWidget(this);
  toolBar_->setObjectName("ToolBar");
  // Rows that wrap: every button stays in sight at any width and language.
  auto* rows = new TvlkFlowLayout(toolBar_);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(0);
  for (const char* caption : {"&Page Setup...", "Print...", "&Polyline", "&Text", "Zoom &In", "Zoom &Out",
                              "Restore &Zoom", "&Fit to Screen", "Measure", "Exit"}) {
    auto* button = new QToolButton(toolBar_);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A button with a default action shows the action's text, follows each retranslation, and
    // triggers the action when clicked.
    button->setDefaultAction(Action(caption));
    rows->addWidget(button);
  }
}

void TPlotResDlg::RetranslateUi() {
  setWindowTitle(Tr("Results"));
  for (const auto& [action, caption] : actions_) action->setText(Tr(caption));
  for (const auto& [menu, caption] : menus_) menu->setTitle(Tr(caption));
  // Only the first menu, "&Plot", holds the "DeletePlot" entry.
  for (QMenu* m : {menus_.front().first})
    for (QAction* a : m->actions())
      if (a->objectName() == "DeletePlot") a->setText(Tr("Delete Plot"));
  dataButton_->setText(Tr("Data"));
  fitButton_->setText(Tr("Fit at data"));
  otherButton_->setText(Tr("Other"));
  panelX_->setText(Tr(" x = "));
  panelY_->setText(Tr(" y = "));
}

void TPlotResDlg::SetFit(const TvlkFit* fit, const TvlkFit* freezeFit, const std::string& xTitle,
                         const std::string& yTitle, double xFrom, double xTo) {
  // Only the pointers and range are kept; nothing is drawn until the next show.
  data_ = TResultPlotData{fit, freezeFit, xFrom, xTo};
  xTitle_ = xTitle;
  yTitle_ = yTitle;
}

void TPlotResDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The plot is rebuilt on every show, so a fit handed over while the dialog is hidden appears at
  // the next show.
  BuildPlot();
  // The read-outs told the position on the plot shown before.
  panelX_->setText(Tr(" x = "));
  panelY_->setText(Tr(" y = "));
}

void TPlotResDlg::SetTitleBlock() {
  TvlkLogoList& logo = ActivePlot().GetLogoList();
  logo.Clear();
  // An empty TradeName leaves the title block cleared.
  if (TradeName.empty()) return;
  const Font nameFont = ArialFont(15, true);
  const Font referenceFont = ArialFont(8, false);
  TvlkLogoList lines;
  lines.AddLine({TradeName, &nameFont});
  // The second line is indented by two spaces, and only the "Ref: " prefix is translated.
  lines.AddLine({"  " + TranslateText("Ref: ") + Reference, &referenceFont});
  ActivePlot().SetLogo(true, lines, 1, clBlack, BrushStyle::Clear);
}

void TPlotResDlg::AddResultCurve(const TResultCurve& result) {
  std::unique_ptr<TvlkCurve> curve = pagePlotControl_->NewCurve();
  curve->Name.Value = result.Name;
  // Freeze curves are always blue. Other curves take their colour from the palette through
  // ColorIndex.
  curve->SetColor(result.Kind == TResultCurve::TKind::Freeze ? clBlue : ResultColor(result.ColorIndex));
  // Data curves show only points, as small symbols without lines between them.
  if (result.Kind == TResultCurve::TKind::Data) {
    curve->LineStyle.LineBetweenPts.Value = false;
    curve->LineStyle.Symbols.Value = true;
    curve->LineStyle.SymSize.UnitValue = 2;
    curve->LineStyle.SymbolType = 1;
  }
  if (!result.Label.empty()) {
    TvlkCurveLabel& label = curve->CurveLabel;
    label.Font().SetValue(ArialFont(8, false));
    label.FrontText().Value = result.Label;
    label.SetLabelPos(TLabelPos::lpInside);
    label.SetLabelEnd(TLabelEnd::leMiddle);
    label.Orientation().Value = TLabelOrientation::loAngular;
    label.TextInvisible().Value = true;
  }
  // Points are added in the order of result.Points.
  for (const auto& [x, y] : result.Points) curve->AddPoint(x, y);
  pagePlotControl_->AddCurve(*curve);
  // AddCurve puts the new curve last in curveList_, so the last list position gives its curve
  // number, which is the key for its kind.
  curveKinds_[pagePlotControl_->GetCurveIndex(curveList_->count() - 1)] = result.Kind;
}

void TPlotResDlg::BuildPlot() {
  pagePlotControl_->ClearCurves();
  // Both are cleared together, so no kind from an earlier fit attaches to a new curve number.
  curveKinds_.clear();
  TvlkPlotTabSheet& page = pagePlotControl_->GetActiveSheet();
  page.SetXGridMajor(true);
  page.SetYGridMajor(true);
  TvlkPlot& plot = page.Plot();
  plot.Surface().SetMessages(messages_.get());
  // The tab shows the fit's name, or nothing when no fit was handed over.
  pagePlotControl_->setTabText(0, data_.Fit != nullptr ? ToQString(data_.Fit->Name) : QString());
  SetTitleBlock();
  TvlkPlotSurface& surface = plot.Surface();
  surface.XAxis().LabelType.Value = TLabelType::ltFixed;
  surface.XAxis().Title.Value = xTitle_;
  surface.YAxis().Title.Value = yTitle_;
  surface.SetDisplayCurveNames(Action("&Curve Names")->isChecked());

  for (const TResultCurve& curve : BuildResultCurves(data_)) AddResultCurve(curve);

  plot.AutoScaleX();
  plot.AutoScaleY();
  const bool logarithmic = data_.Fit != nullptr && data_.Fit->LogY;
  // The minimum is set to 1e-8 before switching to a log axis, because a log axis cannot start at
  // zero or below. Y is then scaled again under the new axis type.
  if (logarithmic) surface.YAxis().cMin.Value = 1e-8;
  surface.YAxis().SetAxisType(logarithmic ? TAxisType::atLog : TAxisType::atLinear);
  plot.AutoScaleY();
  plot.Rescale();

  // Every rebuild shows all kinds again.
  for (QToolButton* button : {dataButton_, fitButton_, otherButton_}) button->setChecked(true);
  // The kind buttons appear only for a fit with at least two independent variables. They are
  // hidden when there is no fit.
  buttonPanel_->setVisible(data_.Fit != nullptr && data_.Fit->GetNumIndep() >= 2);
  plot.SetShowCurveLabels(Action("Curve &Labels")->isChecked());
  plot.Redraw();
}

void TPlotResDlg::ShowSelectedCurves() {
  TListedCurveKinds kinds;
  for (int i = 0; i < curveList_->count(); ++i) {
    // Curves that BuildPlot did not create, such as loaded ones, have no entry and get nullopt,
    // which leaves the choice to ResultCurvesShown.
    const auto kind = curveKinds_.find(pagePlotControl_->GetCurveIndex(i));
    kinds.push_back(kind == curveKinds_.end() ? std::nullopt : std::optional(kind->second));
  }
  const std::vector<bool> shown =
      ResultCurvesShown(kinds, dataButton_->isChecked(), fitButton_->isChecked(), otherButton_->isChecked());
  // shown is expected to hold one entry per listed curve, in list order.
  for (int i = 0; i < curveList_->count(); ++i) pagePlotControl_->SetCurveChecked(i, shown[static_cast<std::size_t>(i)]);
  pagePlotControl_->UpdateCheckedCurves();
}

void TPlotResDlg::ShowMousePosition(TvlkPlot& plot) {
  const auto readout = [](const char* prefix, double value, int decimals) {
    std::string text = FormatCurveValue(value, 10, decimals);
    // The decimal point is swapped for the locale's separator. With a comma separator, "12.345"
    // becomes "12,345".
    std::replace(text.begin(), text.end(), '.', DecimalSeparator());
    return Tr(prefix) + ToQString(text);
  };
  panelX_->setText(readout(" x = ", plot.Surface().GetMouseX(), XDecimals));
  panelY_->setText(readout(" y = ", plot.Surface().GetMouseY(), YDecimals));
}

}  // namespace quelvor
