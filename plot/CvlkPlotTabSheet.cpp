/*
 * Builds one plot page: a frameless plot filling the widget above a bar that holds a label, a
 * data-window drop-down and a horizontal scroll bar. Setup must run first, because it creates
 * every child widget the other methods use. Picking a drop-down entry goes through SetDataWindow,
 * which asks the data-window model for the X range, tick spacing and scroll bar state. Moving the
 * scroll bar goes through Scrolled, which asks the same model for the shifted range. Curve
 * visibility lives in the page flags reached through the stored callback, and the optional curve
 * list box mirrors those flags in both directions.
 */
#include "plot/CvlkPlotTabSheet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/CvlkDoubleCheckListBox.h"
#include "controls/vlkQtText.h"

namespace quelvor {

TvlkPlotTabSheet::TvlkPlotTabSheet(QWidget* parent, std::function<TvlkPageFlags&(const TvlkPlotTabSheet&)> flags)
    : QWidget(parent), flags_(std::move(flags)) {}

// Children are created before RetranslateUi and the signal connections. SetDataWindow comes last
// because it touches the plot, the drop-down and the scroll bar together.
void TvlkPlotTabSheet::Setup(TvlkCurves& curves, const TvlkPrinterPageMetrics* printer) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  plot_ = new TvlkPlot(this, printer);
  plot_->setFrameShape(QFrame::NoFrame);
  layout->addWidget(plot_, 1);

  // The bar: label, drop-down and the scroll bar filling the rest.
  bar_ = new QWidget(this);
  auto* barLayout = new QHBoxLayout(bar_);
  barLayout->setContentsMargins(5, 2, 2, 2);
  label_ = new QLabel(bar_);
  dataWindowBox_ = new QComboBox(bar_);
  dataWindowBox_->setFixedWidth(126);
  dataWindowBox_->setMaxVisibleItems(20);
  scrollBar_ = new QScrollBar(Qt::Horizontal, bar_);
  // 25 pixels, or the drop-down's height with a large font.
  bar_->setFixedHeight(std::max(25, dataWindowBox_->sizeHint().height() + 4));
  barLayout->addWidget(label_);
  barLayout->addWidget(dataWindowBox_);
  barLayout->addWidget(scrollBar_, 1);
  // Keeps the drop-down beside its label while the scroll bar is hidden.
  barLayout->addStretch(0);
  layout->addWidget(bar_);
  RetranslateUi();
  // The drop-down row is cast straight to TDataWindow, so the entries must stay in enum order,
  // which is how RetranslateUi adds them.
  connect(dataWindowBox_, &QComboBox::activated, this,
          [this](int index) { SetDataWindow(static_cast<TDataWindow>(index)); });
  connect(scrollBar_, &QScrollBar::valueChanged, this, &TvlkPlotTabSheet::Scrolled);

  TvlkPlotSurface& surface = plot_->Surface();
  surface.PlotSettings().DrawBorder.Value = true;
  surface.SetDisplayCurveNames(true);
  surface.LogCoordinates = false;
  // The dialogs' Help opens the user manual beside the program.
  plot_->SetHelp(ToUtf8(QCoreApplication::applicationDirPath()) + "/Quelvor Properties Users Manual.pdf", 90, 100,
                 110, 140, 180);
  plot_->SetCurves(&curves);
  surface.PlotSettings().XRight.SetMarginValue(15);
  surface.XAxis().Title.Value = "DefaultTime";
  surface.XAxis().AutoMaxMin.Value = true;
  surface.XAxis().LabelType.Value = TLabelType::ltTimeAxis;
  surface.YAxis().AutoMaxMin.Value = true;
  TvlkPrintSettings& print = surface.PrintSettings();
  print.AddWidth.IntValue = 3;
  print.PaperOrientation.SetValue(TPrinterOrientation::poLandscape);
  print.XLeft.IntValue = 15;
  print.XRight.IntValue = 15;
  print.YTop.IntValue = 25;
  print.YBottom.IntValue = 15;
  SetDataWindow(TDataWindow::dwAuto);
}

void TvlkPlotTabSheet::RetranslateUi() {
  label_->setText(Tr("Data window:"));
  label_->adjustSize();
  // Before the first fill the drop-down is empty and reports -1, so the clamp makes the first call
  // select row 0. Later calls keep the user's row across the refill.
  const int current = std::max(dataWindowBox_->currentIndex(), 0);
  dataWindowBox_->clear();
  for (int i = 0; i < DataWindowCount; ++i) {
    dataWindowBox_->addItem(Tr(std::string(DataWindowEntry(static_cast<TDataWindow>(i)).Text).c_str()));
  }
  dataWindowBox_->setCurrentIndex(current);
}

void TvlkPlotTabSheet::RefreshListBoxes() {
  if (curveListBox_ != nullptr) {
    curveListBox_->SetTwoChecks(false);
    for (int i = 0; i < curveListBox_->count(); ++i) {
      // Flags are indexed from 0 while list box items carry 1-based curve numbers, hence the minus
      // one.
      const bool checked = Flags().CurveChecked.Get(CurveIndexOfItem(i) - 1);
      curveListBox_->SetChecked(i, checked);
      // The callback fires once per item, with the state just shown.
      if (OnUpdateSelected1) OnUpdateSelected1(*this, i, checked);
    }
    curveListBox_->viewport()->update();
  }
  plot_->Redraw();
}

int TvlkPlotTabSheet::CurveIndexOfItem(int item) const {
  // Without a list box the result is 0.
  return curveListBox_ != nullptr ? curveListBox_->ItemData(item) : 0;
}

void TvlkPlotTabSheet::CurveCheckClicked() {
  if (curveListBox_ == nullptr) return;
  const int item = curveListBox_->currentRow();
  // currentRow is -1 when no row is current; the flags then stay untouched.
  if (item < 0) return;
  Flags().CurveChecked.Set(CurveIndexOfItem(item) - 1, curveListBox_->GetChecked(item));
  AutoRange();
}

void TvlkPlotTabSheet::AutoRange() {
  // X is refitted only while the data window allows it; Y always is. Rescale applies the new
  // limits before Redraw paints.
  if (AutoScaleX) plot_->AutoScaleX();
  plot_->AutoScaleY();
  plot_->Rescale();
  plot_->Redraw();
}

void TvlkPlotTabSheet::SetXGridMajor(bool on) { plot_->Surface().XAxis().GridMajor.Value = on; }
void TvlkPlotTabSheet::SetYGridMajor(bool on) { plot_->Surface().YAxis().GridMajor.Value = on; }
void TvlkPlotTabSheet::SetXGridColor(ColorValue color) { plot_->Surface().XAxis().GridStyle.Color.Value = color; }
void TvlkPlotTabSheet::SetYGridColor(ColorValue color) { plot_->Surface().YAxis().GridStyle.Color.Value = color; }

// Copies appearance only: two margins, the border and text flags, the selection colour and both
// colours. Axes, curves and print settings are left alone.
void TvlkPlotTabSheet::CopyPlotLook(TvlkPlotSurface& target, const TvlkPlotSurface& source) {
  TvlkPlotSettings& to = target.PlotSettings();
  const TvlkPlotSettings& from = source.PlotSettings();
  to.XRight.AssignValue(from.XRight);
  to.YTop.AssignValue(from.YTop);
  to.DrawBorder.Value = from.DrawBorder.Value;
  to.TextInvisible.Value = from.TextInvisible.Value;
  to.CurveSelectColor = from.CurveSelectColor;
  target.SetColor(source.Color());
  target.SetPlotColor(source.PlotColor());
}

void TvlkPlotTabSheet::SetDataWindow(TDataWindow window) {
  TvlkPlotSurface& surface = plot_->Surface();
  TvlkLogLinAxis& xAxis = surface.XAxis();
  dataWindowBox_->setCurrentIndex(static_cast<int>(window));
  // The range shown now is read before AutoScaleX overwrites it with the full data extent, so the
  // model receives both to choose from.
  const double shownMin = xAxis.cMin.Value;
  const double shownMax = xAxis.cMax.Value;
  plot_->AutoScaleX();
  xAxis.TimeOptions = {TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec};
  const TDataWindowView view = dataWindow_.Choose(window, shownMin, shownMax, xAxis.cMin.Value, xAxis.cMax.Value);
  AutoScaleX = view.AutoScaleX;
  scrollBar_->setVisible(view.ScrollVisible);
  // setRange and setValue can emit valueChanged; this flag makes Scrolled ignore those signals so
  // the range from the model is not replaced.
  updating_ = true;
  if (view.ScrollVisible) {
    scrollBar_->setRange(view.ScrollMin, view.ScrollMax);
    scrollBar_->setValue(view.ScrollPosition);
  }
  if (view.SetXRange) {
    xAxis.cMin.Value = view.XMin;
    xAxis.cMax.Value = view.XMax;
  }
  // Tick spacing comes from the model even when it leaves the X range alone.
  xAxis.MajorTickSpace.Value = view.MajorTick;
  xAxis.MinorTickPrMajor.IntValue = view.MinorTicks;
  updating_ = false;
  // AutoRange runs after AutoScaleX was taken from the model, so a fixed window keeps its X range
  // and only Y is refitted.
  AutoRange();
  if (OnDataWindowChange) OnDataWindowChange(*this, window);
}

void TvlkPlotTabSheet::Scrolled(int position) {
  if (updating_) return;
  TvlkLogLinAxis& xAxis = plot_->Surface().XAxis();
  double xMin = 0;
  double xMax = 0;
  // The model turns the scroll position into new X limits; only Rescale follows, with no
  // autoscaling.
  dataWindow_.ScrolledRange(position, xMin, xMax);
  xAxis.cMin.Value = xMin;
  xAxis.cMax.Value = xMax;
  plot_->Rescale();
  plot_->Redraw();
}

void TvlkPlotTabSheet::SetShowDataWindow(bool show) { bar_->setVisible(show); }

}  // namespace quelvor
