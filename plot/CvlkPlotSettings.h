#pragma once
// Margins, colours, switches, size and resolution of one plot. Margins know
// their unit (millimetres or pixels), convert themselves to pixels for any
// device, and in page mode add the print margin and the page scale.

#include "controls/vlkPrnInfo.h"
#include "plot/CvlkPrintSettings.h"
#include "plot/vlkComType.h"
#include "plot/vlkPlotCanvas.h"

namespace quelvor {

class TvlkMarginValue : public TvlkDialogValue {
 public:
  TvlkMarginValue() = default;
  TvlkMarginValue(int value, TUnitType unitType) : UnitType(unitType), marginValue_(value) {}

  void AssignValue(const TvlkDialogValue& source) override;

  int MarginValue() const { return marginValue_; }
  // Also the page value while in page mode.
  void SetMarginValue(int value);
  int PageValue() const { return pageValue_; }
  bool Scaling() const { return scaling_; }
  // Page mode on or off; switching on starts the page value at the margin.
  void SetScaling(bool on);
  double ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(double factor);

  // The page value in page mode, else the margin value.
  int CurrentValue() const { return scaling_ ? pageValue_ : marginValue_; }
  void ResetPageValue();
  // A pixel count stored in the margin's unit (page value in page mode).
  void SetPixels(int pixels);

  // The margin in pixels at PixelsPerMM, with the print margin and the page
  // scale in page mode. Without a resolution the result is about 0.
  int ToPixels() const;
  int ToMMValue() const;
  // The margin value (scaled in page mode) in pixels, without print margin.
  int ScaledPixels() const;
  int MarginMM() const;

  TUnitType UnitType = TUnitType::utmm;
  // Added in page mode: the page margin beyond the printer's border.
  TvlkUnitValue PrintMargin{0, TUnitType::utmm};
  // Pixels per millimetre across this margin.
  double PixelsPerMM = 0;

 private:
  bool HasResolution() const { return PixelsPerMM >= 1e-20; }

  int marginValue_ = 0;
  int pageValue_ = 0;
  bool scaling_ = false;
  double scaleFactor_ = 1.0;
};

class TvlkPlotSettings;

// The surface that owns the settings, as far as they need it.
class TvlkPlotSettingsOwner {
 public:
  virtual ~TvlkPlotSettingsOwner() = default;
  virtual int ControlWidth() const = 0;
  virtual int ControlHeight() const = 0;
  virtual ColorValue ControlColor() const = 0;
  virtual TvlkPlotSettings& PlotSettings() = 0;
};

class TvlkPlotSettings {
 public:
  // printer may be nothing: the fall-back page is used.
  explicit TvlkPlotSettings(TvlkPlotSettingsOwner* control, const TvlkPrinterPageMetrics* printer = nullptr);

  // Everything but PlotColor, PrintPage and the link.
  void Assign(const TvlkPlotSettings& source);

  double PixelsPerMMX() const { return pixelsPerMMX_; }
  double PixelsPerMMY() const { return pixelsPerMMY_; }
  // x goes to the left and right margins, y to the top and bottom ones.
  void SetResolution(double x, double y);
  int KeyIntX() const { return keyIntX_; }
  int KeyIntY() const { return keyIntY_; }
  // Kept between 1 and the control's width (height).
  void SetKeyIntX(int value);
  void SetKeyIntY(int value);
  double ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(double factor);
  bool PageMode() const { return pageMode_; }
  void SetPageMode(bool on);

  // Fills the plot rectangle with PlotColor unless it is the window colour.
  void PaintBackground(TvlkCanvas& canvas) const;
  // The print margins beyond the printer's borders, for page mode on screen
  // (from the paper edge) or for printing (PrintPage: from the printable area,
  // plot size and resolution of the printer).
  void SetPrintMargins(const TvlkPrintSettings& printSettings);
  // Margins in millimetres while printing, so they keep their physical size.
  void SaveMarginsForPrint();
  void RestoreMargins();
  void LinkPlots(TvlkPlotSettingsOwner* other, bool on);

  TvlkPlotSettingsOwner* Control() const { return control_; }
  const TvlkPrinterPageMetrics* Printer() const { return printer_; }
  void SetPrinter(const TvlkPrinterPageMetrics* printer) { printer_ = printer; }

  TvlkMarginValue XLeft{10, TUnitType::utPix};
  TvlkMarginValue XRight{10, TUnitType::utmm};
  TvlkMarginValue YTop{10, TUnitType::utmm};
  TvlkMarginValue YBottom{10, TUnitType::utPix};
  bool EditBackgroundColor = true;
  ColorValue BackColor = plotcolor::Window;
  TvlkBoolean DrawBorder{true};
  int PlotHeight = 0;
  int PlotWidth = 0;
  bool FormatXAxisMode = true;
  bool FormatYAxisMode = true;
  ColorValue CurveSelectColor = plotcolor::ActiveCaption;
  bool DisplayCurveNames = false;
  bool CoordinateMode = true;
  bool CurveChangeColor = true;
  bool CursorMaxMin = true;
  bool CursorAutoMaxMin = true;
  bool TextChangeFormat = true;
  TvlkBoolean TextInvisible{false};
  ColorValue PlotColor = plotcolor::Window;
  bool PrintPage = false;
  bool Linked = false;
  TvlkPlotSettingsOwner* LinkedSurface = nullptr;

 private:
  TvlkPlotSettingsOwner* control_;
  const TvlkPrinterPageMetrics* printer_;
  TvlkMarginValue savedXLeft_;
  TvlkMarginValue savedXRight_;
  TvlkMarginValue savedYTop_;
  TvlkMarginValue savedYBottom_;
  double pixelsPerMMX_ = 0;
  double pixelsPerMMY_ = 0;
  bool pageMode_ = false;
  double scaleFactor_ = 1.0;
  int keyIntX_ = 1;
  int keyIntY_ = 1;
};

}  // namespace quelvor
