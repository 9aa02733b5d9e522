/*
 * Turns a menu's top-level actions into a row of flat caption buttons on a tool bar. SetMenu frees
 * any old buttons and binds new ones, while RebuildButtons matches the button count to the current
 * action count and binds each button to the action at its index. Each button is added through
 * addWidget, and the action it returns is kept in placements_, parallel to buttons_.
 */
#include "controls/CvlkMenuBar.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace quelvor {

namespace {

// A caption button that drops its menu down at once and, like a menu bar's
// item, shows no arrow.
class MenuBarButton final : public QToolButton {
 public:
  explicit MenuBarButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::NoFocus);
    // A submenu is opened by the instant popup, so only an item without one is triggered here;
    // item_ is a QPointer and so is null once its action is destroyed.
    connect(this, &QToolButton::clicked, this, [this] {
      if (item_ && !item_->menu()) item_->trigger();
    });
  }

  void Bind(QAction* item) {
    item_ = item;
    setText(item->text());
    setMenu(item->menu());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // With a menu set, the style would otherwise draw a drop-down arrow.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  }

 private:
  QPointer<QAction> item_;
};

}  // namespace

TvlkMenuBar::TvlkMenuBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TvlkMenuBar::FreeLastButton() {
  delete placements_.back();  // its button with it
  placements_.pop_back();
  buttons_.pop_back();
}

void TvlkMenuBar::FreeButtons() {
  while (!buttons_.empty()) FreeLastButton();
}

void TvlkMenuBar::SetMenu(QWidget* menu) {
  if (menu == menu_) return;
  if (menu_) FreeButtons();
  menu_ = menu;
  if (menu_) BindButtons();
}

void TvlkMenuBar::RebuildButtons() {
  if (menu_) BindButtons();
}

void TvlkMenuBar::BindButtons() {
  const QList<QAction*> items = menu_->actions();
  while (buttons_.size() > static_cast<std::size_t>(items.size())) FreeLastButton();
  while (buttons_.size() < static_cast<std::size_t>(items.size())) {
    auto* button = new MenuBarButton(this);
    placements_.push_back(addWidget(button));
    buttons_.push_back(button);
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    static_cast<MenuBarButton*>(buttons_[i])->Bind(items[static_cast<qsizetype>(i)]);
  }
}

}  // namespace quelvor
