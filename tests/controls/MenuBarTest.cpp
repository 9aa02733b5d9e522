/*
 * Tests the menu bar that mirrors a QMenuBar's top-level items as tool buttons. Each button
 * carries its item's caption and is bound to that item's submenu, or triggers the item when it has
 * none. Setting the same menu again keeps the existing buttons, and another menu's items are taken
 * over. RebuildButtons picks up renamed, added and removed items. Deleting the QMenuBar leaves the
 * buttons in place but unbound.
 */
#include "controls/CvlkMenuBar.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace quelvor {
namespace {

// Members are initialised in declaration order, so the bar exists before the menus are added to
// it. The unique_ptr lets a test delete the bar mid-test.
struct MainMenu {
  std::unique_ptr<QMenuBar> bar = std::make_unique<QMenuBar>();
  QMenu* file = bar->addMenu("&File");
  QMenu* edit = bar->addMenu("&Edit");
  QAction* help = bar->addAction("&Help");  // an item without a submenu
};

QStringList Captions(const TvlkMenuBar& bar) {
  QStringList captions;
  for (int i = 0; i < bar.ButtonCount(); ++i) captions << bar.Button(i)->text();
  return captions;
}

TEST(MenuBar, OneButtonPerTopLevelItemBoundToItsSubmenu) {
  MainMenu menu;
  TvlkMenuBar bar;
  bar.SetMenu(menu.bar.get());
  EXPECT_EQ(Captions(bar), (QStringList{"&File", "&Edit", "&Help"}));
  EXPECT_EQ(bar.Button(0)->menu(), menu.file);
  EXPECT_EQ(bar.Button(1)->menu(), menu.edit);
  EXPECT_EQ(bar.Button(2)->menu(), nullptr);
  QSignalSpy triggered(menu.help, &QAction::triggered);
  QTest::mouseClick(bar.Button(2), Qt::LeftButton);
  EXPECT_EQ(triggered.count(), 1);

  QToolButton* first = bar.Button(0);
  bar.SetMenu(menu.bar.get());
  // The same pointer keeps even the button objects, not just equal captions.
  EXPECT_EQ(bar.Button(0), first) << "setting the same menu again does nothing";

  MainMenu other;
  other.bar->addMenu("&Window");
  bar.SetMenu(other.bar.get());
  // The other menu's four items replace the first menu's three, and each button is bound to the
  // new submenus.
  EXPECT_EQ(Captions(bar), (QStringList{"&File", "&Edit", "&Help", "&Window"}));
  EXPECT_EQ(bar.Button(0)->menu(), other.file);
}

TEST(MenuBar, RebuildTakesOverNewCaptionsAndNewItems) {
  MainMenu menu;
  TvlkMenuBar bar;
  bar.SetMenu(menu.bar.get());
  menu.file->setTitle("&Datei");  // a language change
  QMenu* tools = menu.bar->addMenu("&Tools");
  // Renaming and adding items is not seen until RebuildButtons is called.
  EXPECT_EQ(bar.ButtonCount(), 3) << "nothing changes before the rebuild";
  bar.RebuildButtons();
  EXPECT_EQ(Captions(bar), (QStringList{"&Datei", "&Edit", "&Help", "&Tools"}));
  EXPECT_EQ(bar.Button(3)->menu(), tools);

  menu.bar->removeAction(tools->menuAction());
  menu.bar->removeAction(menu.help);
  bar.RebuildButtons();
  EXPECT_EQ(Captions(bar), (QStringList{"&Datei", "&Edit"})) << "no button left bound to a removed item";
}

TEST(MenuBar, FreeingTheMenuKeepsTheButtons) {
  MainMenu menu;
  TvlkMenuBar bar;
  bar.SetMenu(menu.bar.get());
  // Deleting the bar also deletes its menus, so Menu() and each button's menu become null while
  // the count stays 3.
  menu.bar.reset();
  EXPECT_EQ(bar.Menu(), nullptr);
  EXPECT_EQ(bar.ButtonCount(), 3);
  EXPECT_EQ(bar.Button(0)->menu(), nullptr);
  QTest::mouseClick(bar.Button(2), Qt::LeftButton);  // its item is gone: nothing happens
  bar.RebuildButtons();
  EXPECT_EQ(bar.ButtonCount(), 3);
}

TEST(MenuBar, AButtonDropsDownItsSubmenu) {
  MainMenu menu;
  menu.file->addAction("&Open");
  TvlkMenuBar bar;
  bar.SetMenu(menu.bar.get());
  bar.show();
  bool shown = false;
  // The zero-timeout timer runs once the event loop turns after the click. It records whether the
  // File menu is showing and closes it.
  QTimer::singleShot(0, [&] {
    shown = menu.file->isVisible();
    menu.file->close();
  });
  QTest::mouseClick(bar.Button(0), Qt::LeftButton);
  // The wait gives the timer a chance to run if the click returned before it did.
  QTest::qWait(10);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace quelvor
