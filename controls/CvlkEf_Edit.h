// An edit with a caption label that moves, shows, hides and enables together
// with it. The label is a math label, so a caption may be a formula.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <stdexcept>

#include "controls/CvlkMathLabel.h"

namespace quelvor {

// A math label that reports its own size, place, caption and font changes to
// the edit it belongs to.
class TvlkEnhLabel : public TvlkMathLabel {
  Q_OBJECT

 public:
  explicit TvlkEnhLabel(QWidget* parent = nullptr);

  void SetChangeHook(std::function<void()> hook) { changeHook_ = std::move(hook); }
  virtual void NotifyLabelChange();

  // With AutoSize the label takes its caption's size after each change.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  // Sets the caption and reports the change (QLabel::setText is not virtual,
  // so captions go through here).
  void SetCaption(const QString& caption);
  // Reports a change of the caption's look made on the math label itself.
  void LayoutChanged();

 signals:
  void Clicked();

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void CaptionOrFontChanged();

  std::function<void()> changeHook_;
  bool autoSize_ = true;
  bool pressed_ = false;
};

class EvlkLabeledControl : public std::runtime_error {
 public:
  EvlkLabeledControl(int code, const QString& controlName);
  int Code() const { return code_; }

 private:
  int code_;
};

class TvlkCustomLblEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Where the label sits (a member type: plot labels have positions of their own).
  enum class TLabelPos { lpCustom, lpTop, lpLeft, lpBottom, lpRight };

  explicit TvlkCustomLblEdit(QWidget* parent = nullptr);
  ~TvlkCustomLblEdit() override;

  // A hidden TvlkEnhLabel on the edit's parent, named "el_" + the edit's name,
  // focusing the edit; nothing when a label is attached already.
  void CreateLabel();
  // Places the attached label beside the edit by LabelPos and LabelMargin.
  void PlaceLabel();
  // Destroys the attached label.
  void FreeLabel();

  QString LabelText() const;
  void SetLabelText(const QString& text);
  bool LabelIsMath() const;
  void SetLabelIsMath(bool value);
  TLabelPos LabelPos() const { return labelPos_; }
  void SetLabelPos(TLabelPos value);
  int LabelMargin() const { return labelMargin_; }
  void SetLabelMargin(int value);
  bool LabelColon() const { return labelColon_; }
  void SetLabelColon(bool value);
  TvlkMathLabel* LabelComponent() const { return label_; }
  void SetLabelComponent(TvlkMathLabel* label);

  void setVisible(bool visible) override;

 protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void LabelChanged();
  void Renamed(const QString& newName);
  void SetCaption(const QString& caption);

  QPointer<TvlkMathLabel> label_;
  bool reposition_ = true;
  TLabelPos labelPos_ = TLabelPos::lpLeft;
  int labelMargin_ = 8;
  bool labelColon_ = true;
  QString name_;
};

// The labelled edit of forms and dialogs, with its label properties exposed.
class TvlkLblEdit : public TvlkCustomLblEdit {
  Q_OBJECT
  Q_PROPERTY(QString LabelText READ LabelText WRITE SetLabelText STORED false)
  Q_PROPERTY(bool LabelIsMath READ LabelIsMath WRITE SetLabelIsMath STORED false)
  Q_PROPERTY(int LabelMargin READ LabelMargin WRITE SetLabelMargin)
  Q_PROPERTY(bool LabelColon READ LabelColon WRITE SetLabelColon)

 public:
  explicit TvlkLblEdit(QWidget* parent = nullptr);
};

}  // namespace quelvor
