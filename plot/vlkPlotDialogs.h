#pragma once
// The dialogs and questions the plot surface opens while the user edits a
// plot. The plot's owner passes them in; without them the surface asks
// nothing: a zoom rectangle takes the axes it preselects, format commands
// change nothing and deletes are not confirmed (nothing is deleted).

#include <string>

#include "plot/vlkGrphUtil.h"

namespace quelvor {

class TvlkCurve;
class TvlkLogLinAxis;
class TvlkPlotSettings;
class TvlkTextSettings;
struct TTextExtent;

// Which axes a zoom rectangle changes.
enum class TZoomAxes { zaX, zaY, zaBoth };

// The "Mouse select" dialog's values: the rectangle's rounded limits, the
// axes to change, the time format of an axis with time labels, and which
// axes are logarithmic (their limits must stay above zero).
struct TMouseSelectValues {
  double XMax = 0;
  double XMin = 0;
  double YMax = 0;
  double YMin = 0;
  TZoomAxes Axes = TZoomAxes::zaBoth;
  bool XTime = false;
  bool YTime = false;
  TTimeOptions XTimeOptions;
  TTimeOptions YTimeOptions;
  bool XLog = false;
  bool YLog = false;
};

// A dialog's help file and context.
struct TDialogHelp {
  std::string File;
  int Context = 0;
};

class TvlkPlotDialogs {
 public:
  virtual ~TvlkPlotDialogs() = default;
  // A warning with Yes and No; true for Yes.
  virtual bool ConfirmWarning(const std::string& text) = 0;
  // Each returns true when confirmed, having written the edited values back.
  virtual bool MouseSelect(TMouseSelectValues& values) = 0;
  // "Edit selected curve": line style, curve label, name and its font.
  virtual bool EditCurve(TvlkCurve& curve, const TDialogHelp& help) = 0;
  // The plot settings (background colour = the surface colour) for a plot
  // of the visible size.
  virtual bool EditPlotSettings(TvlkPlotSettings& settings, TTextExtent visibleSize, const TDialogHelp& help) = 0;
  virtual bool EditAxis(TvlkLogLinAxis& axis, const TDialogHelp& help) = 0;
  virtual bool EditText(TvlkTextSettings& text, const TDialogHelp& help) = 0;
};

}  // namespace quelvor
