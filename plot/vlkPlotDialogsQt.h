#pragma once
// The plot dialogs of the desktop: what a plot control hands its surface so
// that the mouse modes, keys and menus open the format dialogs, the mouse
// select dialog and the delete question.

#include "plot/vlkPlotDialogs.h"

class QWidget;

namespace quelvor {

class TvlkMessageBoxes;

class TvlkQtPlotDialogs : public TvlkPlotDialogs {
 public:
  // The dialogs open over parent; errors go to boxes (the desktop's when
  // nothing is given). Neither is owned.
  explicit TvlkQtPlotDialogs(QWidget* parent, TvlkMessageBoxes* boxes = nullptr) : parent_(parent), boxes_(boxes) {}

  bool ConfirmWarning(const std::string& text) override;
  bool MouseSelect(TMouseSelectValues& values) override;
  bool EditCurve(TvlkCurve& curve, const TDialogHelp& help) override;
  bool EditPlotSettings(TvlkPlotSettings& settings, TTextExtent visibleSize, const TDialogHelp& help) override;
  bool EditAxis(TvlkLogLinAxis& axis, const TDialogHelp& help) override;
  bool EditText(TvlkTextSettings& text, const TDialogHelp& help) override;

 private:
  QWidget* parent_;
  TvlkMessageBoxes* boxes_;
};

}  // namespace quelvor
