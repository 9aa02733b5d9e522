/*
 * Hosts a plot surface in a Qt widget: the surface draws through a canvas whose painter stays open
 * on a cached RGB32 image, and each paint copies that image to the widget before the surface
 * paints its overlay straight onto the widget. Invalidate marks the cache dirty so the next paint
 * redraws the plot, while a resize rebuilds the image and passes the new size to the surface.
 * Mouse events become the surface's button, shift state and pixel coordinates. A right press that
 * no mode takes opens a context menu instead, and the owner's callbacks run after the surface has
 * handled each event.
 */
#include "plot/vlkPlotSurfaceWidget.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "controls/vlkQtColor.h"
#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

constexpr double kMetresPerInch = 0.0254;
// A new surface, before any layout gives it another size.
constexpr int kInitialSize = 200;

// Any button other than right or left maps to the middle button.
TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return TMouseButton::mbRight;
  return button == Qt::LeftButton ? TMouseButton::mbLeft : TMouseButton::mbMiddle;
}

}  // namespace

// Only the Shift, Alt and Control modifiers pass through; any other modifier is dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::AltModifier),
          modifiers.testFlag(Qt::ControlModifier)};
}

TvlkPlotSurfaceWidget::TvlkPlotSurfaceWidget(QWidget* parent, const TvlkPrinterPageMetrics* printer,
                                             TvlkPlotMessages* messages)
    : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  resize(kInitialSize, kInitialSize);
  // The painter has to be open on the image before the canvas wraps it.
  RecreateCache();
  canvas_ = std::make_unique<TvlkQPainterCanvas>(cachePainter_);
  surface_ = std::make_unique<TvlkPlotSurface>(*canvas_, printer, messages);
  // OnRepaint redraws the cached plot at the next paint, while OnRefresh only repaints the widget
  // from the existing cache, which is enough for the overlay.
  surface_->OnRepaint = [this] { Invalidate(); };
  surface_->OnRefresh = [this] { update(); };
  if (const QScreen* screen = this->screen()) {
    // The minimum is a fifth of the screen each way, e.g. a 1920x1080 screen gives 384x216, and it
    // is set on both the surface and the widget.
    const QSize fifth = screen->size() / 5;
    surface_->SetMinimumSize(fifth.width(), fifth.height());
    setMinimumSize(fifth);
  }
  // Runs after the minimum size is set, so the surface gets the widget's size as that minimum may
  // have grown it.
  surface_->Resize(width(), height());
}

TvlkPlotSurfaceWidget::~TvlkPlotSurfaceWidget() {
  // The surface goes before the canvas it draws through, and the painter is ended last, while the
  // image it paints on still exists.
  surface_.reset();
  canvas_.reset();
  if (cachePainter_.isActive()) cachePainter_.end();
}

void TvlkPlotSurfaceWidget::Invalidate() {
  dirty_ = true;
  update();
}

void TvlkPlotSurfaceWidget::RecreateCache() {
  // The painter is bound to the old image, so it must end before that image is replaced.
  if (cachePainter_.isActive()) cachePainter_.end();
  // At least 1x1, so a widget of zero width or height still gets a valid image.
  cache_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  // Text on the plot has the size of the screen's other text.
  const int dotsPerMeterX = static_cast<int>(std::lround(logicalDpiX() / kMetresPerInch));
  const int dotsPerMeterY = static_cast<int>(std::lround(logicalDpiY() / kMetresPerInch));
  // Dots per metre are dpi over metres per inch: at 96 dpi that is 96 / 0.0254, about 3780.
  cache_.setDotsPerMeterX(dotsPerMeterX);
  cache_.setDotsPerMeterY(dotsPerMeterY);
  cache_.fill(Qt::white);
  cachePainter_.begin(&cache_);
  // A new image is blank, so the next paint has to draw the plot again.
  dirty_ = true;
}

void TvlkPlotSurfaceWidget::DrawCache() {
  dirty_ = false;
  // Source mode makes the background fill replace every pixel, including any marks left on the
  // image, instead of blending with them.
  cachePainter_.setCompositionMode(QPainter::CompositionMode_Source);
  cachePainter_.fillRect(cache_.rect(), ToQColor(surface_->Color()));
  surface_->DrawPlot(*canvas_);
}

void TvlkPlotSurfaceWidget::paintEvent(QPaintEvent*) {
  if (dirty_) DrawCache();
  QPainter painter(this);
  painter.drawImage(0, 0, cache_);
  // The overlay goes onto the widget's painter, not the cache, so the next paint drops it without
  // redrawing the plot.
  TvlkQPainterCanvas overlay(painter);
  surface_->DrawOverlay(overlay);
}

void TvlkPlotSurfaceWidget::resizeEvent(QResizeEvent*) {
  RecreateCache();
  surface_->Resize(width(), height());
}

void TvlkPlotSurfaceWidget::ShowCursorOfSurface() {
  switch (surface_->Cursor()) {
    case TSurfaceCursor::Arrow:
      setCursor(Qt::ArrowCursor);
      break;
    case TSurfaceCursor::CrossHair:
      setCursor(Qt::CrossCursor);
      break;
    case TSurfaceCursor::Zoom:
      break;  // the plot control's zoom cursor stays
  }
}

void TvlkPlotSurfaceWidget::ShowContextMenu(QPoint position) {
  // No menu appears before the plot has been drawn once.
  if (!surface_->Plotted()) return;
  QMenu menu(this);
  const QAction* zoom = menu.addAction(Tr("Zoom with a rectangle"));
  const QAction* autoRange = menu.addAction(Tr("Auto range the axis here"));
  if (ExtendContextMenu) ExtendContextMenu(menu);
  const QAction* chosen = menu.exec(mapToGlobal(position));
  if (chosen == zoom) ArmZoomRect();
  // Sends a right press with only Alt set at the menu's position, the same as an Alt + right click
  // there.
  if (chosen == autoRange)
    surface_->HandleMouseDown(TMouseButton::mbRight, {false, true, false}, position.x(), position.y());
}

void TvlkPlotSurfaceWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Remembers a left press so the release can tell whether it was a click.
  pressed_ = event->button() == Qt::LeftButton;
  TShiftState shift = ShiftStateOf(event->modifiers());
  const TMouseButton button = ButtonOf(event->button());
  // An armed zoom turns this one left press into Alt + left and then disarms.
  if (button == TMouseButton::mbLeft && zoomArmed_) {
    shift.Alt = true;
    zoomArmed_ = false;
  }
  // While a zoom is pending, presses skip the surface, but the owner's callback still runs.
  if (!surface_->ZoomPending) {
    // The surface takes the right press while a polyline being drawn has points, or when
    // CursorAutoMaxMin is on and Alt is held; otherwise it opens the menu.
    const bool rightTaken = (surface_->DrawPolylineMode() && surface_->RubberLine.PointCount > 0) ||
                            (surface_->PlotSettings().CursorAutoMaxMin && shift.Alt);
    if (button == TMouseButton::mbRight && !rightTaken)
      ShowContextMenu(at);
    else
      surface_->HandleMouseDown(button, shift, at.x(), at.y());
  }
  if (OnMouseDown) OnMouseDown(*event);
  QWidget::mousePressEvent(event);
}

void TvlkPlotSurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  surface_->HandleMouseMove(ShiftStateOf(event->modifiers()), at.x(), at.y());
  ShowCursorOfSurface();
  if (OnMouseMove) OnMouseMove(*event);
  QWidget::mouseMoveEvent(event);
}

void TvlkPlotSurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (!surface_->ZoomPending) surface_->HandleMouseUp(at.x(), at.y());
  if (OnMouseUp) OnMouseUp(*event);
  // A click is a left press released inside the widget; a drag released outside it is not a click.
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(at);
  pressed_ = false;
  if (click && OnClick) OnClick(at);
  QWidget::mouseReleaseEvent(event);
}

void TvlkPlotSurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The surface formats what lies at the cursor before the owner's callback runs.
  surface_->FormatAtCursor();
  if (OnDblClick) OnDblClick();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace quelvor
