#pragma once
// Layout helpers shared by the programs' main windows.

#include <QSize>

class QMainWindow;
class QWidget;

namespace quelvor {

// Puts the window's pages in its client area over a spacer of the designed
// least size: the pages' layouts may still ask for more (large fonts, long
// translations).
void SetCentralPages(QMainWindow& window, QWidget* pages, QSize leastClientSize);

}  // namespace quelvor
