/*
 * Implements the plot control as a scroll area around one plot surface widget, wiring the
 * surface's clicks, keys, pointer moves, dialogs and messages to the area when it is built. In
 * WYSIWYG mode the widget is sized to the printer's paper in screen pixels, and fit-to-screen,
 * zoom clicks and page set-up change the widget's size and the surface's scale factor together so
 * drawing and geometry agree. Keys reach the surface only while the pointer is over it; near the
 * viewport's edges they first scroll by the plot settings' key intervals, and the pointer is then
 * kept inside the viewport. Small helpers convert day fractions to seconds and copy a text box to
 * the clipboard.
 */
#include "plot/CvlkPlot.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "controls/vlkFilePrint.h"
#include "controls/vlkMessageBoxes.h"
#include "controls/vlkQtText.h"
#include "plot/DvlkPrinset.h"
#include "plot/vlkGrphUtil.h"
#include "plot/vlkPlotDialogsQt.h"

namespace quelvor {

namespace {

constexpr double kSecondsPerDay = 86400;
// The cursor reaches the edge of the window within this many pixels.
constexpr int kEdge = 5;

int Round(double value) { return RoundToInt(value); }

// A magnifier with + (zoom in) or - (zoom out), its hot spot at (7, 7).
QCursor ZoomCursor(bool zoomIn) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The wide white strokes go under the narrower black ones, leaving a white rim that shows on
  // dark and light plots alike.
  painter.setPen(QPen(Qt::white, 4));
  painter.drawEllipse(QRect(1, 1, 13, 13));
  painter.drawLine(13, 13, 22, 22);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(1, 1, 13, 13));
  painter.setPen(QPen(Qt::black, 3));
  painter.drawLine(13, 13, 21, 21);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(4, 7, 11, 7);
  // The vertical bar turns the minus into a plus.
  if (zoomIn) painter.drawLine(7, 4, 7, 11);
  painter.end();
  return QCursor(pixmap, 7, 7);
}

TPlotKey PlotKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  switch (key) {
    case Qt::Key_Delete: return TPlotKey::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return TPlotKey::Return;
    case Qt::Key_Escape: return TPlotKey::Escape;
    case Qt::Key_Space: return TPlotKey::Space;
    case Qt::Key_Left: return TPlotKey::Left;
    case Qt::Key_Right: return TPlotKey::Right;
    case Qt::Key_Up: return TPlotKey::Up;
    case Qt::Key_Down: return TPlotKey::Down;
    // Plus and minus count only from the keypad; the main keyboard's keys give Other.
    case Qt::Key_Plus: return keypad ? TPlotKey::Add : TPlotKey::Other;
    case Qt::Key_Minus: return keypad ? TPlotKey::Subtract : TPlotKey::Other;
    default: return TPlotKey::Other;
  }
}

// Without a sink of the owner's, the plot's messages ("First select a curve", a failed print) would be lost.
class TvlkBoxPlotMessages : public TvlkPlotMessages {
 public:
  explicit TvlkBoxPlotMessages(QWidget* parent) : parent_(parent) {}
  // Each message shows as an error box parented to the plot.
  void ShowMessage(const std::string& text) override { PlatformMessageBoxes().Error(parent_, ToQString(text)); }

 private:
  QWidget* parent_;
};

}  // namespace

TvlkPlot::TvlkPlot(QWidget* parent, const TvlkPrinterPageMetrics* printer, TvlkPlotMessages* messages)
    : QScrollArea(parent), surfaceWidget_(new TvlkPlotSurfaceWidget(nullptr, printer, messages)) {
  setFrameShape(QFrame::NoFrame);
  setBackgroundRole(QPalette::Button);
  setFocusPolicy(Qt::StrongFocus);
  setAlignment(Qt::AlignCenter);
  // The scroll area takes the surface widget as its child, so the widget made without a parent is
  // not leaked.
  setWidget(surfaceWidget_);
  // Resizable: outside WYSIWYG mode the surface fills the viewport.
  setWidgetResizable(true);
  surfaceWidget_->OnClick = [this](QPoint position) { Click(position); };
  OnSurfaceKey = [this](int key, Qt::KeyboardModifiers modifiers) {
    return Surface().HandleKey(PlotKeyOf(key, modifiers), ShiftStateOf(modifiers));
  };
  // The surface moves the real pointer by its offsets relative to where the pointer is now.
  Surface().OnMoveCursor = [](int dx, int dy) { QCursor::setPos(QCursor::pos() + QPoint(dx, dy)); };
  ownDialogs_ = std::make_unique<TvlkQtPlotDialogs>(this);
  SetDialogs(ownDialogs_.get());
  // A sink of our own only when the caller gave none; one given was already handed to the surface
  // widget and stays the caller's.
  if (messages == nullptr) {
    ownMessages_ = std::make_unique<TvlkBoxPlotMessages>(this);
    Surface().SetMessages(ownMessages_.get());
  }
  // The surface's right-click menu gets the format and output commands appended.
  surfaceWidget_->ExtendContextMenu = [this](QMenu& menu) { AddCommands(menu); };
}

void TvlkPlot::AddCommands(QMenu& menu) {
  menu.addSeparator();
  connect(menu.addAction(Tr("Plot format...")), &QAction::triggered, this, [this] { FormatPlot(); });
  connect(menu.addAction(Tr("X-axis format...")), &QAction::triggered, this, [this] { FormatXAxis(); });
  connect(menu.addAction(Tr("Y-axis format...")), &QAction::triggered, this, [this] { FormatYAxis(); });
  menu.addSeparator();
  connect(menu.addAction(Tr("Page setup...")), &QAction::triggered, this, [this] { PageSetup(); });
  connect(menu.addAction(Tr("Print")), &QAction::triggered, this, [this] { Print(); });
  connect(menu.addAction(Tr("Copy to clipboard")), &QAction::triggered, this, [this] { CopyToClipboard(); });
  connect(menu.addAction(Tr("Save picture...")), &QAction::triggered, this, [this] { SavePicture(); });
}

void TvlkPlot::SetBackColor(ColorValue color) {
  Surface().SetColor(color);
  Redraw();
}

void TvlkPlot::SetPlotColor(ColorValue color) {
  Surface().SetPlotColor(color);
  Redraw();
}

QSizeF TvlkPlot::PaperSizeOnScreen() const {
  TvlkPlotSurface& surface = surfaceWidget_->Surface();
  const TPrinterPageInfo info = surface.PrintSettings().PageOf(surface.Printer());
  // A page reporting no resolution falls back to the default page's dpi, so the division never
  // uses 0.
  const int dpiX = info.DpiX > 0 ? info.DpiX : DefaultPrinterPageInfo.DpiX;
  const int dpiY = info.DpiY > 0 ? info.DpiY : DefaultPrinterPageInfo.DpiY;
  // Printer dots scaled by screen dpi over printer dpi: 4960 dots at 600 dpi on a 96 dpi screen
  // gives 793.6 pixels.
  return {static_cast<double>(info.PhysicalWidth) * surfaceWidget_->logicalDpiX() / dpiX,
          static_cast<double>(info.PhysicalHeight) * surfaceWidget_->logicalDpiY() / dpiY};
}

void TvlkPlot::ScrollTo(int x, int y) {
  horizontalScrollBar()->setValue(x);
  verticalScrollBar()->setValue(y);
}

void TvlkPlot::ShowWholeSheet() {
  ScrollTo(0, 0);
  // Scrolling back first, then fixing the widget's size so the area stops stretching it to the
  // viewport.
  setWidgetResizable(false);
  const QSizeF paper = PaperSizeOnScreen();
  surfaceWidget_->resize(Round(paper.width()), Round(paper.height()));
  Surface().SetScaleFactor(1);
}

void TvlkPlot::ScaleSurface(double factor) {
  // Factor rounded to hundredths, e.g. 0.333 to 0.33; it multiplies the current size, so repeated
  // zooms compound.
  const double scale = std::nearbyint(factor * 100) / 100;
  surfaceWidget_->resize(Round(surfaceWidget_->width() * scale), Round(surfaceWidget_->height() * scale));
}

void TvlkPlot::SetWysiwyg(bool on) {
  // Nothing changes when the mode is already the one asked for.
  if (on == wysiwyg_) return;
  wysiwyg_ = on;
  if (on) {
    ShowWholeSheet();
  } else {
    Surface().SetScaleFactor(1);
    setWidgetResizable(true);
  }
  Surface().SetPageMode(on);
  Redraw();
}

void TvlkPlot::RestoreZoom() {
  if (wysiwyg_)
    ShowWholeSheet();
  else
    setWidgetResizable(true);
  Redraw();
}

void TvlkPlot::FitToScreen() {
  if (!wysiwyg_) {
    RestoreZoom();
    return;
  }
  // The widget stays hidden while its size and scale change and is shown once both are set.
  surfaceWidget_->hide();
  setWidgetResizable(false);
  const QSizeF paper = PaperSizeOnScreen();
  // The sheet fits the window without scroll bars, so the size they leave
  // is the whole viewport.
  const QSize client = maximumViewportSize();
  // The tighter ratio wins: viewport 800x600, paper 794x1123 gives min(0.534, 1.008), so the
  // height fits and the width leaves room.
  const double c = std::min(client.height() / paper.height(), client.width() / paper.width());
  ScrollTo(0, 0);
  Surface().SetScaleFactor(c);
  surfaceWidget_->resize(Round(c * paper.width()), Round(c * paper.height()));
  surfaceWidget_->show();
  Redraw();
}

void TvlkPlot::BeginZoom(double factor) {
  zoomPending_ = true;
  zoomFactor_ = factor;
  Surface().ZoomPending = true;
  surfaceWidget_->setCursor(ZoomCursor(factor > 1));
}

void TvlkPlot::Click(QPoint surfacePosition) {
  setFocus();
  if (!zoomPending_) {
    if (OnClick) OnClick();
    return;
  }
  // The click in viewport coordinates; fx and fy are how far each scroll bar is along its range, 0
  // when there is none.
  const QPoint p = surfaceWidget_->mapTo(viewport(), surfacePosition);
  const int sw = surfaceWidget_->width();
  const int sh = surfaceWidget_->height();
  const int clientWidth = viewport()->width();
  const int clientHeight = viewport()->height();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  const double fx = horizontal->maximum() > 0 ? static_cast<double>(horizontal->value()) / horizontal->maximum() : 0;
  const double fy = vertical->maximum() > 0 ? static_cast<double>(vertical->value()) / vertical->maximum() : 0;
  const double factor = zoomFactor_;
  zoomPending_ = false;
  Surface().ZoomPending = false;
  surfaceWidget_->unsetCursor();
  setWidgetResizable(false);
  // A zoom that would leave the surface narrower or lower than the window fits the sheet instead,
  // e.g. 800 wide at 0.5 is 400, under a 700-pixel viewport.
  if (Round(sw * factor) < clientWidth || Round(sh * factor) < clientHeight) {
    FitToScreen();
  } else {
    ScrollTo(0, 0);
    Surface().SetScaleFactor(Surface().GetScaleFactor() * factor);
    ScaleSurface(factor);
    // The clicked point comes to the middle of the window, as it is once
    // scroll bars have appeared.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
    // Old offset plus click gives the point on the old surface, scaled and centred: sw 1600,
    // client 800, fx 0.5, p.x 400 gives (400+400)*2-400 = 1200.
    const double x = ((sw - clientWidth) * fx + p.x()) * factor - viewport()->width() / 2.0;
    const double y = ((sh - clientHeight) * fy + p.y()) * factor - viewport()->height() / 2.0;
    ScrollTo(Round(x), Round(y));
    Redraw();
  }
  // Raised after a zoom too, and without one.
  if (OnClick) OnClick();
}

bool TvlkPlot::FormatPlot() {
  // The plot format dialog gets the parent's size, or the plot's own when it has no parent.
  const QWidget* parent = parentWidget() != nullptr ? parentWidget() : this;
  return Surface().FormatPlot({parent->width(), parent->height()});
}

bool TvlkPlot::Print(TvlkPrintJob* job) {
  // A job of the caller's is printed into directly, its errors left to the caller.
  if (job != nullptr) return PrintPlot(Surface(), *job);
  QPrinter printer(QPrinter::HighResolution);
  TvlkQtPrinter systemJob(printer);
  try {
    return PrintThroughWriter(printer, [&] { return PrintPlot(Surface(), systemJob); });
  } catch (const std::exception& error) {
    // A failed print is shown through the surface's messages and reported as false.
    if (Surface().Messages() != nullptr) Surface().Messages()->ShowMessage(error.what());
    return false;
  }
}

bool TvlkPlot::PageSetup(const TPageSetupAsk& ask) {
  const TPageSetupAsk dialog = [this](TvlkPrintSettings& settings, const TDialogHelp& help) {
    return EditPrintSettingsWithDialog(settings, help.File, help.Context, Surface().Printer(), this);
  };
  // The dialog is the default when ask is empty; ApplyPageSetup runs as the callback after a
  // confirmed set-up.
  return PlotPageSetup(Surface(), ask ? ask : dialog, [this] { ApplyPageSetup(); });
}

void TvlkPlot::ApplyPageSetup() {
  // The scale is kept, the widget takes the new paper at scale 1, then the scale returns and the
  // widget shrinks by it: paper 794 wide at 0.5 gives 397.
  const double s = Surface().GetScaleFactor();
  Surface().SetScaleFactor(1);
  const QSizeF paper = PaperSizeOnScreen();
  surfaceWidget_->resize(Round(paper.width()), Round(paper.height()));
  ScrollTo(0, 0);
  Surface().SetScaleFactor(s);
  ScaleSurface(s);
  Redraw();
}

bool TvlkPlot::SurfaceKey(int key, Qt::KeyboardModifiers modifiers) {
  // False when no key handling is set.
  return OnSurfaceKey && OnSurfaceKey(key, modifiers);
}

bool TvlkPlot::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
  // Edges count as inside.
  if (!surfaceWidget_->geometry().adjusted(0, 0, 1, 1).contains(cursor)) return false;
  // Without scroll bars there is nothing to scroll, so the key goes straight to the surface.
  if (!horizontalScrollBar()->isVisible() && !verticalScrollBar()->isVisible()) return SurfaceKey(key, modifiers);
  const int clientWidth = viewport()->width();
  const int clientHeight = viewport()->height();
  const TvlkPlotSettings& settings = Surface().PlotSettings();
  QScrollBar* horizontal = horizontalScrollBar();
  QScrollBar* vertical = verticalScrollBar();
  // A pointer at or past the right edge, or within kEdge of the left, scrolls one key interval
  // that way; the same for y below.
  if (cursor.x() >= clientWidth)
    horizontal->setValue(horizontal->value() + settings.KeyIntX());
  else if (cursor.x() <= kEdge)
    horizontal->setValue(horizontal->value() - settings.KeyIntX());
  if (cursor.y() >= clientHeight)
    vertical->setValue(vertical->value() + settings.KeyIntY());
  else if (cursor.y() <= kEdge)
    vertical->setValue(vertical->value() - settings.KeyIntY());
  // The key reaches the surface only after the scrolling above.
  const bool handled = SurfaceKey(key, modifiers);
  QPoint after = viewport()->mapFromGlobal(QCursor::pos());
  // The pointer is pulled back between kEdge and the viewport size; max keeps clamp's bounds
  // ordered when the viewport is narrower than kEdge.
  after.setX(std::clamp(after.x(), kEdge, std::max(clientWidth, kEdge)));
  after.setY(std::clamp(after.y(), kEdge, std::max(clientHeight, kEdge)));
  QCursor::setPos(viewport()->mapToGlobal(after));
  return handled;
}

void TvlkPlot::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  // Keys the plot leaves go to the scroll area, which scrolls by the arrow keys.
  QScrollArea::keyPressEvent(event);
}

double TimeToSeconds(double dateTime) {
  // NaN and infinite values give 0.
  if (!std::isfinite(dateTime)) return 0;
  // Whole milliseconds of the day, as a decoded time has them.
  const double dayFraction = std::fabs(dateTime - std::trunc(dateTime));
  const double milliseconds = std::nearbyint(dayFraction * kSecondsPerDay * 1000);
  // A fraction rounding to a whole day wraps: 0.9999999999 becomes 86400000 ms, then 0.
  return std::fmod(milliseconds, kSecondsPerDay * 1000) / 1000;
}

std::string SecondsToTimeText(double seconds) {
  return FormatTimeLabel({TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec, TTimeOption::toMSec}, seconds);
}

void CopyMemoToClipboard(QPlainTextEdit& memo) {
  QTextCursor cursor = memo.textCursor();
  // The caret is noted before selectAll moves it, then set back on a cursor without a selection.
  const int caret = cursor.position();
  memo.selectAll();
  memo.copy();
  cursor.clearSelection();
  cursor.setPosition(caret);
  memo.setTextCursor(cursor);
}

}  // namespace quelvor
