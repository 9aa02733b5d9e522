/*
 * Lets the list take desktop file drops: each drag stage accepts only when FirstLocalFile finds a
 * local path and otherwise passes the event to the list, and the drop emits fileDrop with that
 * path and the drop point.
 */
#include "controls/CvlkDropFileComponents.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace quelvor {
namespace {

// Gives an empty string when there is no data, no URLs or no local file among them; any local
// files after the first are skipped.
QString FirstLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

TvlkDropFileListView::TvlkDropFileListView(QWidget* parent) : QListWidget(parent) {
  setAcceptDrops(true);
  setDropIndicatorShown(false);
}

void TvlkDropFileListView::dragEnterEvent(QDragEnterEvent* event) {
  if (FirstLocalFile(event->mimeData()).isEmpty()) return QListWidget::dragEnterEvent(event);
  event->acceptProposedAction();
}

void TvlkDropFileListView::dragMoveEvent(QDragMoveEvent* event) {
  if (FirstLocalFile(event->mimeData()).isEmpty()) return QListWidget::dragMoveEvent(event);
  event->acceptProposedAction();
}

void TvlkDropFileListView::dropEvent(QDropEvent* event) {
  const QString file = FirstLocalFile(event->mimeData());
  if (file.isEmpty()) return QListWidget::dropEvent(event);
  event->acceptProposedAction();
  // Drag events arrive at the viewport, whose origin is the client area's.
  const QPoint at = event->position().toPoint();
  emit fileDrop(file, at.x(), at.y());
}

}  // namespace quelvor
