/*
 * Implements the plot's dialog interface with Qt widgets: a Yes/No warning box, the mouse select
 * dialog filled from a TMouseSelectValues and read back into it, and the curve, plot settings,
 * axis and text editors, each handed to its own dialog function with the help file and context.
 * Every dialog opens over the parent widget. The message boxes, when given, go only to the mouse
 * select and axis dialogs.
 */
#include "plot/vlkPlotDialogsQt.h"

#include <QMessageBox>

#include "controls/vlkQtText.h"
#include "plot/DvlkAxisset.h"
#include "plot/DvlkCurvtxt.h"
#include "plot/DvlkMousel.h"
#include "plot/DvlkPlotSet.h"
#include "plot/DvlkTextSet.h"

namespace quelvor {

namespace {

// Maps the zoom axes onto the dialog's option letters; zaBoth, and any value the switch does not
// name, gives 'z'.
char SelectOption(TZoomAxes axes) {
  switch (axes) {
    case TZoomAxes::zaX: return 'x';
    case TZoomAxes::zaY: return 'y';
    case TZoomAxes::zaBoth: break;
  }
  return 'z';
}

// Reads the dialog's option number back: 1 is the x axis, 2 the y axis, any other number both.
TZoomAxes ZoomAxes(int option) {
  if (option == 1) return TZoomAxes::zaX;
  if (option == 2) return TZoomAxes::zaY;
  return TZoomAxes::zaBoth;
}

}  // namespace

bool TvlkQtPlotDialogs::ConfirmWarning(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, Tr("Warning"), ToQString(text), QMessageBox::Yes | QMessageBox::No, parent_);
  // No is the default button, so pressing Enter alone does not confirm the warning.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool TvlkQtPlotDialogs::MouseSelect(TMouseSelectValues& values) {
  TvlkMouseselectDlg dialog(parent_);
  // The log flags are passed so the dialog can hold those limits above zero, as TMouseSelectValues
  // requires.
  if (boxes_ != nullptr) dialog.SetMessageBoxes(*boxes_);
  dialog.SetLimits(values.XMin, values.XMax, values.YMin, values.YMax);
  dialog.SetSelectOption(SelectOption(values.Axes));
  if (values.XTime) dialog.SetXTimeMode();
  if (values.YTime) dialog.SetYTimeMode();
  dialog.SetLogAxes(values.XLog, values.YLog);
  // On cancel the values stay as they were passed in; only an accepted dialog writes the limits
  // and the axes back.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.GetLimits(values.XMin, values.XMax, values.YMin, values.YMax);
  values.Axes = ZoomAxes(dialog.GetSelectOption());
  return true;
}

bool TvlkQtPlotDialogs::EditCurve(TvlkCurve& curve, const TDialogHelp& help) {
  return EditCurveWithDialog(curve, help.File, help.Context, parent_);
}

bool TvlkQtPlotDialogs::EditPlotSettings(TvlkPlotSettings& settings, TTextExtent, const TDialogHelp& help) {
  return EditPlotSettingsWithDialog(settings, help.File, help.Context, parent_);
}

bool TvlkQtPlotDialogs::EditAxis(TvlkLogLinAxis& axis, const TDialogHelp& help) {
  return EditAxisWithDialog(axis, help.File, help.Context, parent_, boxes_);
}

bool TvlkQtPlotDialogs::EditText(TvlkTextSettings& text, const TDialogHelp& help) {
  return EditTextWithDialog(text, help.File, help.Context, parent_);
}

}  // namespace quelvor
