#pragma once
// The two axes of a plot: the axis line (TvlkAxis), title, limits, ticks,
// labels and grid (TvlkAxisTickGrid), and the linear or logarithmic scale
// with the label events (TvlkLogLinAxis). An axis ranges itself to data,
// draws itself through the canvas and the surface view, and tells the plot
// how much room its labels need.

#include <functional>
#include <string>

#include "plot/CvlkPlotSettings.h"
#include "plot/vlkComType.h"
#include "plot/vlkGrphUtil.h"
#include "plot/vlkPlotCanvas.h"
#include "plot/vlkSurfaceView.h"

namespace quelvor {

class TvlkAxis {
 public:
  virtual ~TvlkAxis() = default;

  // Copies the line style, kind and plot edges; descendants copy their own
  // settings. A source of another class throws std::bad_cast.
  virtual void AssignAxis(const TvlkAxis& source);
  // The axis line along the bottom (kind 0) or left (kind 1) of the plot area.
  virtual void Draw(TvlkCanvas& canvas, TvlkSurfaceView& surface, const TvlkPlotSettings& settings);

  bool IsHorizontal() const { return AxisKind == 0; }

  TvlkLineStyle AxisStyle;
  std::uint8_t AxisKind = 0;
  int PlotTop = 0;
  int PlotBottom = 0;
  int PlotLeft = 0;
  int PlotRight = 0;

 protected:
  explicit TvlkAxis(std::uint8_t kind) : AxisKind(kind) {}
  TvlkAxis(const TvlkAxis&) = default;
  TvlkAxis& operator=(const TvlkAxis&) = default;

  ColorValue savedAxisColor_ = plotcolor::Black;
};

class TvlkAxisTickGrid : public TvlkAxis {
 public:
  void AssignAxis(const TvlkAxis& source) override;
  void Draw(TvlkCanvas& canvas, TvlkSurfaceView& surface, const TvlkPlotSettings& settings) override;

  // Scaling of the title margin, title font, tick lengths, tick space and
  // label font (page mode), not of the two line styles.
  virtual void SetScaling(bool on);
  virtual void SetScaleFactor(double factor);
  // Room for the vertical axis's labels (tick, widest limit label, space)
  // and for the horizontal axis's labels (tick, text height, space).
  virtual int GetLabelWidth(TvlkCanvas& canvas);
  virtual int GetLabelHeight(TvlkCanvas& canvas);
  // 0 for a title of blanks only.
  int GetTitleLength() const;
  // The title as drawn: "DefaultTime" on a time axis reads "Time [hh:mm:ss]".
  std::string DrawnTitle() const;

  // Lengths kept in their on-screen size on the printer, colours black when
  // asked, grid pen wider by addWidth; RestoreFromPrinter undoes it.
  void PrepareForPrinter(double printerPixelsPerMMX, double printerPixelsPerMMY, bool allBlack, int addWidth);
  void RestoreFromPrinter(double screenPixelsPerMMX, double screenPixelsPerMMY, bool allBlack, int addWidth);

  // The text of a tick label at value.
  virtual std::string LabelText(double value) const;

  TvlkString Title;
  TDvlkFont TitleFont;
  TvlkUnitValue TitleMargin{4, TUnitType::utPix};
  TvlkDouble cMax;
  TvlkDouble cMin;
  TvlkBoolean AutoMaxMin;
  TvlkUnitValue MajorTickLength{8, TUnitType::utPix};
  TvlkUnitValue TickNumSpace{0, TUnitType::utPix};
  TvlkDouble MajorTickSpace;
  TvlkInteger MinorTickPrMajor{9};
  TvlkUnitValue MinorTickLength{4, TUnitType::utPix};
  TDvlkLabelType LabelType;
  TvlkInteger LabelNumDec{2};
  TDvlkFont LabelFont;
  TvlkBoolean LabelMinor{false};
  TvlkBoolean LabelMajor{true};
  TvlkBoolean GridMajor{false};
  TvlkBoolean GridMinor{false};
  TvlkLineStyle GridStyle;
  TTimeOptions TimeOptions{TTimeOption::toHour, TTimeOption::toMin, TTimeOption::toSec};

  double PixelsPerMMX = 0;
  double PixelsPerMMY = 0;
  int LabelsBottom = 0;  // horizontal axis: the labels' bottom line
  int LabelsLeft = 0;    // vertical axis: left of the labels

 protected:
  explicit TvlkAxisTickGrid(std::uint8_t kind);

  // Pixels per millimetre across the axis (lengths of ticks and margins).
  double AcrossPixelsPerMM() const { return IsHorizontal() ? PixelsPerMMY : PixelsPerMMX; }

 private:
  struct SavedForPrint {
    TvlkUnitValue titleMargin, majorTickLength, tickNumSpace, minorTickLength;
    ColorValue titleColor = 0, gridColor = 0, labelColor = 0;
  };
  SavedForPrint saved_;
};

class TvlkLogLinAxis : public TvlkAxisTickGrid {
 public:
  using TGetLabelTextEvent = std::function<std::string(const TvlkLogLinAxis& sender, double value)>;
  using TGetLabelMaxEvent = std::function<std::string(const TvlkLogLinAxis& sender, TvlkCanvas& canvas)>;

  // kind 0: horizontal axis, 1: vertical axis.
  explicit TvlkLogLinAxis(std::uint8_t kind);

  void AssignAxis(const TvlkAxis& source) override;
  void Draw(TvlkCanvas& canvas, TvlkSurfaceView& surface, const TvlkPlotSettings& settings) override;
  int GetLabelWidth(TvlkCanvas& canvas) override;
  std::string LabelText(double value) const override;

  const TDvlkAxisType& AxisType() const { return axisType_; }
  // Linear whenever a limit is at or below 1e-11.
  void SetAxisType(const TDvlkAxisType& axisType);
  void SetAxisType(TAxisType axisType);

  // Ranges the axis to the data limits; non-finite limits change nothing.
  void SetAutoRange(double min, double max);
  // Sets the margin on the axis's side to the room its labels and title
  // need; true when the margin changed.
  bool FitMargin(TvlkCanvas& canvas, TvlkPlotSettings& settings);

  // Pixel of a value on this axis (after Draw has set the plot edges).
  int ValueToPixel(double value) const;

  TGetLabelTextEvent OnGetLabelText;
  TGetLabelMaxEvent OnGetMaxStr;

 private:
  bool FitOwnMargin(TvlkCanvas& canvas, TvlkPlotSettings& settings);
  void DrawLinearTicks(TvlkCanvas& canvas, TvlkSurfaceView& surface);
  void DrawLogTicks(TvlkCanvas& canvas, TvlkSurfaceView& surface);
  void DrawTick(TvlkCanvas& canvas, TvlkSurfaceView& surface, double value, bool minor, bool labelled);
  // True when the labels of two ticks leave a small gap between them.
  bool LabelsKeepClear(TvlkCanvas& canvas, double a, double b) const;

  TDvlkAxisType axisType_;
};

// The surface that owns a plot's axes, as the linked-margin fitting needs it.
class TvlkAxesOwner : public TvlkPlotSettingsOwner {
 public:
  virtual TvlkLogLinAxis& VerticalAxis() = 0;
};

}  // namespace quelvor
