/*
 * Makes the window's client area a one-cell grid with no margins, where a spacer and the pages
 * share the cell, so the client area never shrinks below the spacer's size.
 */
#include "controls/vlkQtLayout.h"

#include <QGridLayout>
#include <QMainWindow>
#include <QSpacerItem>
#include <QWidget>

namespace quelvor {

void SetCentralPages(QMainWindow& window, QWidget* pages, QSize leastClientSize) {
  auto* client = new QWidget;
  auto* layout = new QGridLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  // The spacer's Minimum policies let it grow with the pages but never shrink below
  // leastClientSize.
  layout->addItem(new QSpacerItem(leastClientSize.width(), leastClientSize.height(), QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  0, 0);
  layout->addWidget(pages, 0, 0);
  window.setCentralWidget(client);
}

}  // namespace quelvor
