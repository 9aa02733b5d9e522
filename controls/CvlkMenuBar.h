#pragma once
// A flat tool bar that shows the top-level items of a menu as caption buttons,
// so a window can carry its menu as a tool bar. The menu is a QMenuBar (or a
// QMenu) whose actions are the top-level items; a button drops down its
// item's submenu, or triggers the item when it has none.

#include <QPointer>
#include <QToolBar>

#include <vector>

class QToolButton;

namespace quelvor {

class TvlkMenuBar : public QToolBar {
  Q_OBJECT

 public:
  explicit TvlkMenuBar(QWidget* parent = nullptr);

  // The menu shown (not owned); nothing once the menu is destroyed, while its
  // buttons stay.
  QWidget* Menu() const { return menu_; }
  // Nothing when it is the current menu; otherwise the old buttons are freed
  // and one button is made per top-level item.
  void SetMenu(QWidget* menu);
  // Binds every button again to the item of its index, so buttons take over
  // the items' current captions (after a language change) and items added
  // since get buttons; buttons beyond the items are freed.
  void RebuildButtons();

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QToolButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

 private:
  void FreeLastButton();
  void FreeButtons();
  void BindButtons();

  QPointer<QWidget> menu_;
  std::vector<QToolButton*> buttons_;
  std::vector<QAction*> placements_;  // the tool bar's actions that hold the buttons
};

}  // namespace quelvor
