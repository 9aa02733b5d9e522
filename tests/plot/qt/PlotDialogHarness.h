#pragma once
// A shown, drawn plot for the dialog tests, and a helper that acts on the next
// modal dialog once its event loop runs.

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "plot/CvlkPlot.h"

namespace quelvor::testing {

// An A4 printer at 10 pixels per mm whose unprintable strips are given in mm.
class FakePrinterMetrics : public TvlkPrinterPageMetrics {
 public:
  FakePrinterMetrics(double leftMM, double rightMM, double topMM, double bottomMM, bool landscape = false) {
    const int w = landscape ? 2970 : 2100;
    const int h = landscape ? 2100 : 2970;
    info_.PhysicalWidth = w;
    info_.PhysicalHeight = h;
    info_.OffsetX = static_cast<int>(std::lround(leftMM * 10));
    info_.RightMargin = static_cast<int>(std::lround(rightMM * 10));
    info_.OffsetY = static_cast<int>(std::lround(topMM * 10));
    info_.BottomMargin = static_cast<int>(std::lround(bottomMM * 10));
    info_.PrintableWidth = w - info_.OffsetX - info_.RightMargin;
    info_.PrintableHeight = h - info_.OffsetY - info_.BottomMargin;
    info_.PixelsPerMMX = info_.PixelsPerMMY = 10;
    info_.DpiX = info_.DpiY = 254;
  }
  TPrinterPageInfo GetPrinterPageInfo() const override { return info_; }

 private:
  TPrinterPageInfo info_;
};

// Both axes 0..10 and two crossing curves, shown and drawn once.
struct DialogPlot {
  explicit DialogPlot(const TvlkPrinterPageMetrics* printer = nullptr) : plot(nullptr, printer) {
    plot.resize(500, 400);
    for (TvlkLogLinAxis* axis : {&Surface().XAxis(), &Surface().YAxis()}) {
      axis->cMin.Value = 0;
      axis->cMax.Value = 10;
      axis->MajorTickSpace.Value = 2;
    }
    for (const auto& points : {std::vector<TCoordinateSet>{{1, 1}, {9, 9}}, std::vector<TCoordinateSet>{{1, 9}, {9, 1}}}) {
      TvlkCurve curve(&Surface());
      for (const TCoordinateSet& point : points) curve.AddCoordinate(point);
      Surface().GetCurves().AddCurve(&Surface(), curve);
    }
    plot.show();
    QApplication::processEvents();
    plot.SurfaceWidget().grab();
  }
  TvlkPlotSurface& Surface() { return plot.Surface(); }
  TvlkCurve& Curve(int i) { return *Surface().GetCurves().GetCurve(i); }

  TvlkPlot plot;
};

// Once a modal dialog of the type runs (within five seconds), hands it to act
// (which presses a button). Events processed before the dialog opens, as a
// synthetic mouse move does, do not disturb it.
template <typename Dialog>
void OnNextModal(std::function<void(Dialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, ticks] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr && ++*ticks < 1000) return;
    timer->stop();
    timer->deleteLater();
    if (dialog == nullptr) {
      ADD_FAILURE() << "the expected dialog did not open";
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      return;
    }
    act(*dialog);
  });
  timer->start();
}

}  // namespace quelvor::testing
