#pragma once
// The widget that shows a plot surface. The surface draws into a cached
// image through its own canvas (a painter on that image, which also serves
// measuring and Xor focus marks between paints); a paint shows the image and
// then paints the rubber shapes over it, so moving one repaints no plot.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <memory>

#include "plot/CvlkPlotSurface.h"
#include "plot/vlkQPainterCanvas.h"

class QMenu;

namespace quelvor {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

class TvlkPlotSurfaceWidget : public QWidget {
 public:
  explicit TvlkPlotSurfaceWidget(QWidget* parent = nullptr, const TvlkPrinterPageMetrics* printer = nullptr,
                                 TvlkPlotMessages* messages = nullptr);
  ~TvlkPlotSurfaceWidget() override;

  TvlkPlotSurface& Surface() { return *surface_; }
  const TvlkPlotSurface& Surface() const { return *surface_; }
  // The plot drawn anew at the next paint.
  void Invalidate();
  // The cached picture of the last pass.
  const QImage& CachedImage() const { return cache_; }

  // Window managers keep Alt + drag and Alt + right click for themselves:
  // the context menu offers both. After ArmZoomRect the next left drag opens
  // a zoom rectangle as with Alt held.
  void ArmZoomRect() { zoomArmed_ = true; }

  // A click and a double click on the surface. Keys go to the plot control,
  // which holds the focus.
  std::function<void(QPoint position)> OnClick;
  std::function<void()> OnDblClick;
  // Every press, move and release after the surface has handled it
  // (surface pixels), for the owner's read-outs.
  std::function<void(QMouseEvent& event)> OnMouseDown;
  std::function<void(QMouseEvent& event)> OnMouseMove;
  std::function<void(QMouseEvent& event)> OnMouseUp;
  // The owner's commands below the surface's own in the right-click menu.
  std::function<void(QMenu& menu)> ExtendContextMenu;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void RecreateCache();
  void ShowCursorOfSurface();
  // The context menu, for a right press no mode takes.
  void ShowContextMenu(QPoint position);
  void DrawCache();

  QImage cache_;
  QPainter cachePainter_;
  std::unique_ptr<TvlkQPainterCanvas> canvas_;
  std::unique_ptr<TvlkPlotSurface> surface_;
  bool dirty_ = true;
  bool pressed_ = false;
  bool zoomArmed_ = false;
};

}  // namespace quelvor
