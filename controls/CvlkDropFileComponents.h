#pragma once
// A list view that accepts files dragged from the desktop and reports the
// first file of each drop with its drop point. What a file means is the
// owner's business.

#include <QListWidget>

namespace quelvor {

class TvlkDropFileListView : public QListWidget {
  Q_OBJECT

 public:
  explicit TvlkDropFileListView(QWidget* parent = nullptr);

 signals:
  // The first local file of a drop, its full path, and the drop point in the
  // list's client area (0, 0 at its top-left corner).
  void fileDrop(const QString& fileName, int x, int y);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace quelvor
