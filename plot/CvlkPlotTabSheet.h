#pragma once
// One page of the page plot control: a plot drawing from the control's shared
// curve lists, showing the curves its flags tick, and an optional bar with
// which a sliding window of the X axis is chosen and scrolled.

#include <QWidget>

#include <functional>

#include "plot/CvlkPlot.h"
#include "plot/vlkPlotTabSheetModel.h"

class QComboBox;
class QLabel;
class QListWidgetItem;
class QScrollBar;

namespace quelvor {

class TvlkDoubleCheckListBox;

class TvlkPlotTabSheet : public QWidget {
 public:
  // flags: where this page's flags live (the page plot control's model).
  TvlkPlotTabSheet(QWidget* parent, std::function<TvlkPageFlags&(const TvlkPlotTabSheet&)> flags);

  // Plot draws from curves (the hold list chained behind them); the
  // defaults, then the automatic data window.
  // The plot is laid out for the printer's page (nothing: the fall-back
  // page), which stays the caller's.
  void Setup(TvlkCurves& curves, const TvlkPrinterPageMetrics* printer = nullptr);

  TvlkPlot& Plot() { return *plot_; }
  TvlkPageFlags& Flags() { return flags_(*this); }

  void SetCurveListBox(TvlkDoubleCheckListBox* listBox) { curveListBox_ = listBox; }
  // Shows this page's flags in the curve list box, then redraws.
  void RefreshListBoxes();
  // The selected item's first check into the flags, then the axes rescale.
  void CurveCheckClicked();
  // The 1-based curve number kept with a list box item.
  int CurveIndexOfItem(int item) const;

  void SetXGridMajor(bool on);
  void SetYGridMajor(bool on);
  void SetXGridColor(ColorValue color);
  void SetYGridColor(ColorValue color);
  static void CopyPlotLook(TvlkPlotSurface& target, const TvlkPlotSurface& source);

  void SetDataWindow(TDataWindow window);
  TDataWindow DataWindow() const { return dataWindow_.DataWindow(); }
  void SetShowDataWindow(bool show);
  bool AutoScaleX = true;

  QComboBox& DataWindowBox() { return *dataWindowBox_; }
  QScrollBar& DataScrollBar() { return *scrollBar_; }
  QWidget& DataWindowBar() { return *bar_; }
  // Re-reads the bar's texts after a language change.
  void RetranslateUi();

  std::function<void(TvlkPlotTabSheet& page, int item, bool checked)> OnUpdateSelected1;
  std::function<void(TvlkPlotTabSheet& page, TDataWindow window)> OnDataWindowChange;

 private:
  void Scrolled(int position);
  void AutoRange();

  std::function<TvlkPageFlags&(const TvlkPlotTabSheet&)> flags_;
  TvlkPlot* plot_ = nullptr;
  QWidget* bar_ = nullptr;
  QLabel* label_ = nullptr;
  QComboBox* dataWindowBox_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
  TvlkDoubleCheckListBox* curveListBox_ = nullptr;
  TvlkDataWindowModel dataWindow_;
  bool updating_ = false;
};

}  // namespace quelvor
