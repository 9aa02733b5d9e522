#include "plot/vlkPlotSurfaceWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "controls/vlkQtColor.h"

namespace quelvor {

namespace {

constexpr double kMetresPerInch = 0.0254;
// A new surface, before any layout gives it another size.
constexpr int kInitialSize = 200;

}  // namespace

TvlkPlotSurfaceWidget::TvlkPlotSurfaceWidget(QWidget* parent, const TvlkPrinterPageMetrics* printer,
                                             TvlkPlotMessages* messages)
    : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  resize(kInitialSize, kInitialSize);
  RecreateCache();
  canvas_ = std::make_unique<TvlkQPainterCanvas>(cachePainter_);
  surface_ = std::make_unique<TvlkPlotSurface>(*canvas_, printer, messages);
  surface_->OnRepaint = [this] { Invalidate(); };
  surface_->OnRefresh = [this] { update(); };
  if (const QScreen* screen = this->screen()) {
    const QSize fifth = screen->size() / 5;
    surface_->SetMinimumSize(fifth.width(), fifth.height());
    setMinimumSize(fifth);
  }
  surface_->Resize(width(), height());
}

TvlkPlotSurfaceWidget::~TvlkPlotSurfaceWidget() {
  surface_.reset();
  canvas_.reset();
  if (cachePainter_.isActive()) cachePainter_.end();
}

void TvlkPlotSurfaceWidget::Invalidate() {
  dirty_ = true;
  update();
}

void TvlkPlotSurfaceWidget::RecreateCache() {
  if (cachePainter_.isActive()) cachePainter_.end();
  cache_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  // Text on the plot has the size of the screen's other text.
  const int dotsPerMeterX = static_cast<int>(std::lround(logicalDpiX() / kMetresPerInch));
  const int dotsPerMeterY = static_cast<int>(std::lround(logicalDpiY() / kMetresPerInch));
  cache_.setDotsPerMeterX(dotsPerMeterX);
  cache_.setDotsPerMeterY(dotsPerMeterY);
  cache_.fill(Qt::white);
  cachePainter_.begin(&cache_);
  dirty_ = true;
}

void TvlkPlotSurfaceWidget::DrawCache() {
  dirty_ = false;
  cachePainter_.setCompositionMode(QPainter::CompositionMode_Source);
  cachePainter_.fillRect(cache_.rect(), ToQColor(surface_->Color()));
  surface_->DrawPlot(*canvas_);
}

void TvlkPlotSurfaceWidget::paintEvent(QPaintEvent*) {
  if (dirty_) DrawCache();
  QPainter painter(this);
  painter.drawImage(0, 0, cache_);
  TvlkQPainterCanvas overlay(painter);
  surface_->DrawOverlay(overlay);
}

void TvlkPlotSurfaceWidget::resizeEvent(QResizeEvent*) {
  RecreateCache();
  surface_->Resize(width(), height());
}

void TvlkPlotSurfaceWidget::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QWidget::mousePressEvent(event);
}

void TvlkPlotSurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && OnClick) OnClick(event->position().toPoint());
  QWidget::mouseReleaseEvent(event);
}

void TvlkPlotSurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDblClick) OnDblClick();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace quelvor
