#pragma once
// TvlkGroupBox collapses to its caption strip by a chevron toggle in its
// top-right corner; TvlkCheckGroupBox adds a check box to the caption, and
// while it is unchecked everything inside is disabled. The check box is
// reached by Tab (before the controls inside) and flipped by Space. The plain group box
// draws nothing itself: it is the base of the check group box.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>

namespace quelvor {

// The two chevrons of the toggle as two polylines of three points each.
using TvlkChevron = std::array<QPoint, 3>;
std::array<TvlkChevron, 2> ToggleChevron(int frameRight, int frameTop, int d, bool pointingUp);

class TvlkGroupBox : public QWidget {
  Q_OBJECT

 public:
  explicit TvlkGroupBox(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  bool Collapsable() const { return collapsable_; }
  void SetCollapsable(bool collapsable);
  // Before the first paint a write is kept and applied by that paint, since
  // the collapsed height depends on the frame that painting lays out.
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded);

  // The frame, from half the caption height down to the bottom edge.
  QRect FrameRect() const;
  // The 11 x 13 square at the frame's top-right corner.
  QRect ToggleArea() const { return toggleArea_; }
  int CollapsedHeight() const { return FrameRect().top() + 13; }
  // Wide enough for the check box, the caption and the chevrons.
  QSize minimumSizeHint() const override;

 signals:
  void collapseExpand();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void DrawToggle(class QPainter& painter, const QColor& color);
  void SetToggleArea(const QRect& area) { toggleArea_ = area; }
  virtual void EnabledChanged();

 private:
  void ApplyExpanded(bool expanded);
  void UpdateMargins();

  QString caption_;
  bool collapsable_ = true;
  bool expanded_ = true;
  int expandedHeight_ = 0;
  bool painted_ = false;
  QRect toggleArea_;
  bool pendingExpand_ = false;
  bool pendingExpanded_ = true;
};

class TvlkCheckGroupBox : public TvlkGroupBox {
  Q_OBJECT

 public:
  explicit TvlkCheckGroupBox(QWidget* parent = nullptr);
  explicit TvlkCheckGroupBox(const QString& caption, QWidget* parent = nullptr);

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool FireOnCheckAtPropChange() const { return fireOnCheckAtPropChange_; }
  void SetFireOnCheckAtPropChange(bool fire) { fireOnCheckAtPropChange_ = fire; }
  bool EnabledCaption() const { return enabledCaption_; }
  void SetEnabledCaption(bool enabledCaption);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat);

  // The title's check box, centred on the caption's line.
  QRect CheckBoxRect() const;
  // Where a click flips Checked: the check box and the caption strip after it.
  QRect CaptionHitArea() const;

 signals:
  void check();  // the user or, with FireOnCheckAtPropChange, code changed Checked
  void clicked();
  void mouseDown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void childEvent(QChildEvent* event) override;
  void EnabledChanged() override;

 private:
  QRect CaptionRect() const;
  void PaintFrame(QPainter& painter, const QRect& captionRect) const;
  void PaintCheckBox(QPainter& painter) const;
  void PaintCaption(QPainter& painter, const QRect& captionRect) const;
  void PassEnabledOn();
  // The user flipped the check box (a click on the caption, or Space).
  void UserToggled();

  bool checked_ = false;
  bool fireOnCheckAtPropChange_ = false;
  bool enabledCaption_ = false;
  bool flat_ = false;
  bool toggleHot_ = false;
};

}  // namespace quelvor
