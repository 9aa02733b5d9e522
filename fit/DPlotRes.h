#pragma once
// "Results": one fit of the data-fit program as a plot of the measured data
// against the fitted model, per concentration for a solution with the fits
// midway between concentrations and the property along the freezing curve.
// The main window hands over the fit and the axis texts and shows the dialog;
// every showing builds the plot anew. Everything else is the plot library's,
// reached through the page plot control.

#include <QDialog>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fit/vlkResultCurves.h"
#include "plot/CvlkPagePlotControl.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;

namespace quelvor {

class TvlkDoubleCheckListBox;
class TvlkPlotMessages;

// The colours of the results plot, entries 1 to 15.
ColorValue ResultColor(int index);

class TPlotResDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPlotResDlg(QWidget* parent = nullptr);
  ~TPlotResDlg() override;

  // The fits stay the caller's and must live while the dialog shows them.
  void SetFit(const TvlkFit* fit, const TvlkFit* freezeFit, const std::string& xTitle, const std::string& yTitle,
              double xFrom, double xTo);
  std::string TradeName;
  std::string Reference;
  int XDecimals = 3;
  int YDecimals = 3;

  // The plot from the fit handed over last (run by every showing).
  void BuildPlot();
  // The curves the three buttons choose, and the last curve.
  void ShowSelectedCurves();

  TvlkPagePlotControl& PagePlotControl() { return *pagePlotControl_; }
  TvlkDoubleCheckListBox& CurveList() { return *curveList_; }
  QToolButton& DataButton() { return *dataButton_; }
  QToolButton& FitButton() { return *fitButton_; }
  QToolButton& OtherButton() { return *otherButton_; }
  QWidget& ButtonPanel() { return *buttonPanel_; }
  QLabel& PanelX() { return *panelX_; }
  QLabel& PanelY() { return *panelY_; }
  // The action of a menu or tool-bar command by its English caption.
  QAction* Action(const char* caption) const;
  // The readouts after the mouse moved over the plot.
  void ShowMousePosition(TvlkPlot& plot);
  void SetXDecimals(int decimals);
  void SetYDecimals(int decimals);

  // Texts again after a language change.
  void RetranslateUi();
  // The designed client area, or what the texts need when that is more.
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct TCommand;
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateLeftPanel();
  QWidget* CreatePlotPanel();
  void AddResultCurve(const TResultCurve& curve);
  void SetTitleBlock();
  TvlkPlot& ActivePlot() { return pagePlotControl_->GetActivePlot(); }
  TvlkPlotSurface& ActiveSurface() { return ActivePlot().Surface(); }
  QMenu* DecimalsMenu(bool x);

  TResultPlotData data_;
  // Kinds of the curves built for the fit, by curve number.
  std::map<int, TResultCurve::TKind> curveKinds_;
  std::string xTitle_;
  std::string yTitle_;
  std::unique_ptr<TvlkPlotMessages> messages_;
  std::vector<std::pair<QAction*, const char*>> actions_;
  std::vector<std::pair<QMenu*, const char*>> menus_;
  QWidget* toolBar_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* buttonPanel_ = nullptr;
  QToolButton* dataButton_ = nullptr;
  QToolButton* fitButton_ = nullptr;
  QToolButton* otherButton_ = nullptr;
  TvlkDoubleCheckListBox* curveList_ = nullptr;
  TvlkPagePlotControl* pagePlotControl_ = nullptr;
  QLabel* panelX_ = nullptr;
  QLabel* panelY_ = nullptr;
  std::array<QMenu*, 2> decimalsMenus_{};
};

}  // namespace quelvor
