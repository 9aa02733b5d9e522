/*
 * Feeds synthetic drag-enter and drop events to a drop-file list view's viewport and checks the
 * path and the x and y arguments of its fileDrop signal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "controls/CvlkDropFileComponents.h"

namespace quelvor {
namespace {

// Sends a drop of `urls` at `at` in viewport coordinates; true when accepted.
bool Drop(TvlkDropFileListView& view, const QList<QUrl>& urls, QPoint at) {
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &enter);
  // A refused enter means the view wants no drop, so no drop event is sent.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &drop);
  return drop.isAccepted();
}

TEST(DropFileListView, ReportsTheFirstFileOnceWithItsClientPoint) {
  TvlkDropFileListView view;
  view.resize(200, 150);
  QSignalSpy drops(&view, &TvlkDropFileListView::fileDrop);
  const QString longPath = "/tmp/" + QString(300, QLatin1Char('d')) + "/fluid link.quelvor";
  // The web address comes first and is passed over; only the long local path containing a space is
  // reported, not the two files after it.
  const QList<QUrl> urls = {QUrl("https://example.org/x"), QUrl::fromLocalFile(longPath),
                            QUrl::fromLocalFile("/tmp/b.quelvor"), QUrl::fromLocalFile("/tmp/c.url")};
  EXPECT_TRUE(Drop(view, urls, QPoint(0, 0)));
  EXPECT_TRUE(Drop(view, {QUrl::fromLocalFile("/tmp/c.url")}, QPoint(17, 42)));
  ASSERT_EQ(drops.count(), 2);
  EXPECT_EQ(drops[0][0].toString(), longPath);
  EXPECT_EQ(drops[0][1].toInt(), 0);
  EXPECT_EQ(drops[0][2].toInt(), 0);
  EXPECT_EQ(drops[1][0].toString(), "/tmp/c.url");
  EXPECT_EQ(drops[1][1].toInt(), 17);
  EXPECT_EQ(drops[1][2].toInt(), 42);
}

TEST(DropFileListView, DropWithoutReceiverOrWithoutFilesDoesNothing) {
  TvlkDropFileListView view;
  view.addItem("kept");
  // Nothing is connected to fileDrop yet, so the drop is still accepted but adds no item to the
  // list.
  EXPECT_TRUE(Drop(view, {QUrl::fromLocalFile("/tmp/a.quelvor")}, QPoint(5, 5)));
  EXPECT_EQ(view.count(), 1);
  QSignalSpy drops(&view, &TvlkDropFileListView::fileDrop);
  // A drop holding no local file emits nothing; whether it is accepted is not checked.
  Drop(view, {QUrl("https://example.org/x")}, QPoint(5, 5));
  EXPECT_EQ(drops.count(), 0);
}

}  // namespace
}  // namespace quelvor
