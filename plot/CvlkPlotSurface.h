#pragma once
// The plot surface: owns the axes, curves, free texts, title block and the
// plot and print settings of one x-y plot, lays the plot out for a canvas
// (resolution, margins fitted to the labels, scale), converts between data
// and pixels, and runs the one drawing sequence that the screen, the printer,
// the clipboard and image files share. It knows no toolkit: the widget that
// shows it hands in the canvas of the surface and asks it to draw.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/vlkPrnInfo.h"
#include "plot/CvlkCurves.h"
#include "plot/CvlkLogLinAxis.h"
#include "plot/CvlkLogolist.h"
#include "plot/CvlkPlotSettings.h"
#include "plot/CvlkPrintSettings.h"
#include "plot/CvlkRectInfo.h"
#include "plot/CvlkTextList.h"
#include "plot/CvlkTextSettings.h"
#include "plot/vlkPicture.h"
#include "plot/vlkPlotDialogs.h"
#include "plot/vlkPlotMessages.h"

namespace quelvor {

enum class TDrawTo { dtScreen, dtFile, dtClipBoard, dtPrinter };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
// Keys the surface reads; the widget maps its key codes onto them.
enum class TPlotKey { Delete, Return, Escape, Space, Left, Right, Up, Down, Add, Subtract, Other };
enum class TSurfaceCursor { Arrow, CrossHair, Zoom };

struct TShiftState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};

class TvlkPlotSurface : public TvlkTextSurface, public TvlkAxesOwner {
 public:
  // A handler may draw on the canvas with the surface's conversions.
  using TDrawMsg = std::function<void(TvlkPlotSurface& sender, TvlkCanvas& canvas, TDrawTo drawTo)>;
  // Drawn between the plot background and the axes of a pass.
  using TFrameStep = std::function<void(TvlkCanvas& canvas)>;

  // ownCanvas is the surface's canvas outside a drawing pass (measuring,
  // focus marks); it and the printer (nothing: the fall-back page) and the
  // message boxes stay the caller's.
  explicit TvlkPlotSurface(TvlkCanvas& ownCanvas, const TvlkPrinterPageMetrics* printer = nullptr,
                           TvlkPlotMessages* messages = nullptr);
  TvlkPlotSurface(const TvlkPlotSurface&) = delete;
  TvlkPlotSurface& operator=(const TvlkPlotSurface&) = delete;
  ~TvlkPlotSurface() override;

  // ---- size and layout ----
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A fifth of the screen, given by the widget.
  void SetMinimumSize(int width, int height);
  int MinimumWidth() const { return minWidth_; }
  int MinimumHeight() const { return minHeight_; }
  // A new size of the control (raised to the minimum), then UpdateSize.
  void Resize(int width, int height);
  void UpdateSize();

  void SetPlotSize(int height, int width);
  TTextExtent GetPlotSize() const { return {settings_.PlotWidth, settings_.PlotHeight}; }
  void SetPixelsPerMM(double x, double y);
  TPixelsPerMM GetPixelsPerMM() const { return {settings_.PixelsPerMMX(), settings_.PixelsPerMMY()}; }
  void SetScaleFactor(double factor);
  double GetScaleFactor() const { return settings_.ScaleFactor(); }
  // Before the first paint the request is kept and applied after it.
  void SetPageMode(bool on);
  bool GetPageMode() const { return settings_.PageMode(); }

  void UpdateMetrics(TvlkCanvas& canvas);
  void ComputeScale();
  bool AdjustMargins(TvlkCanvas& canvas);
  void PrepareCanvas(TvlkCanvas& canvas);
  void Relayout();
  void AutoScaleX();
  void AutoScaleY();
  void LinkPlot(TvlkPlotSurface* other, bool on);

  double XScale() const { return xScale_; }
  double YScale() const { return yScale_; }

  // ---- coordinates ----
  TPoint DataToPixel(double x, double y) const override;
  TDataPoint PixelToData(TPoint pixel) const override;
  TPlotLayout GetLayout() const override;
  TPlotArea PlotArea() const override;

  // ---- drawing services ----
  void DrawFocusMark(TDataPoint point) override;
  // Xor dotted rectangle through the four corners (pixels).
  void DrawZoomRect(TvlkCanvas& canvas, int x1, int y1, int x2, int y2) const;
  int PrinterMMToPixelsX(double mm) const;
  int MMToPixelsY(double mm) const;

  // ---- drawing ----
  // The screen pass on the surface's canvas: layout, the sequence, Plotted.
  void DrawPlot(TvlkCanvas& canvas);
  // The items of a pass on a canvas laid out already, between OnBeforePlot
  // and OnAfterPlot: background, frame step, axes, border, curves, labels,
  // legend, title block, texts, and the selection when asked.
  void DrawSequence(TvlkCanvas& canvas, TDrawTo drawTo, const TFrameStep& frameStep, bool drawSelection);
  // Page frame in page mode, else the watermark: the frame step of the screen.
  void DrawScreenFrame(TvlkCanvas& canvas);
  void DrawPageFrame(TvlkCanvas& canvas, bool frame);
  void DrawWaterMark(TvlkCanvas& canvas);
  void DrawPlotBorder(TvlkCanvas& canvas);
  void DrawTitleBlock(TvlkCanvas& canvas);
  // The rubber shapes over a drawn plot (painted after every repaint).
  void DrawOverlay(TvlkCanvas& canvas) const;
  static TRect GetWaterMarkRect(TWaterMarkPos position, int left, int top, int right, int bottom,
                                double pictureWidth, double pictureHeight);

  // The canvas items draw on and measure with: the pass's while one runs,
  // else the own one. Printing sets the printer's for its job.
  TvlkCanvas& SurfaceCanvas() override { return drawingCanvas_ != nullptr ? *drawingCanvas_ : *ownCanvas_; }
  void SetDrawingCanvas(TvlkCanvas* canvas) { drawingCanvas_ = canvas; }
  TvlkCanvas& OwnCanvas() { return *ownCanvas_; }

  // ---- mouse modes, selection and editing ----
  // Each does nothing before the plot is drawn; switching one on switches
  // the other four off.
  void SetSelectCurveMode(bool on);
  void SetDrawPolylineMode(bool on);
  void SetMeasureMode(bool on);
  // Nothing while the plot has no free text.
  void SetSelectTextMode(bool on);
  void SetDrawTextMode(bool on);
  bool SelectCurveMode() const { return selectCurveMode_; }
  bool DrawPolylineMode() const { return drawPolylineMode_; }
  bool MeasureMode() const { return measureMode_; }
  bool SelectTextMode() const { return selectTextMode_; }
  bool DrawTextMode() const { return drawTextMode_; }

  // Surface pixels.
  void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void HandleMouseMove(TShiftState shift, int x, int y);
  void HandleMouseUp(int x, int y);
  // A double click or Return: format the selection or the axis under the cursor.
  void FormatAtCursor();
  // True when the key was used.
  bool HandleKey(TPlotKey key, TShiftState shift);
  // The cursor the surface shows after the last move.
  TSurfaceCursor Cursor() const { return cursor_; }
  // The data point under the mouse, holding its last value inside the plot.
  double GetMouseX();
  double GetMouseY();

  bool SelectCurve(TvlkCurve* curve);
  bool FormatSelectedCurve();
  bool FormatPlot(TTextExtent parentSize);
  bool FormatXAxis();
  bool FormatYAxis();
  bool FormatSelectedText();
  void DeleteSelectedCurve();
  void DeleteCurveAt(int index);
  void DeleteSelectedText();
  // Rounds the range to the power of ten of its width (on a logarithmic axis
  // each end outward to a whole digit), within the axis's limits.
  void RoundZoomRange(double& lo, double& hi, char axis) const;
  void EndPolyline();
  void CancelPolyline();
  bool DraggingText() const { return draggingText_; }
  const std::array<TPoint, 4>& DragCorners() const { return dragCorners_; }
  int MeasureCount() const { return measureCount_; }

  using TMeasureMsg = std::function<void(double x1, double y1, double x2, double y2)>;
  using TCurveMsg = std::function<void(TvlkPlotSurface& sender, TvlkCurve& curve)>;
  using TOnCurveFormat = std::function<void(TvlkPlotSurface& sender, TvlkCurve& oldCurve, TvlkCurve& newCurve)>;
  using TOnFormatAxis = std::function<void(TvlkPlotSurface& sender, int axis, double oldMax, double oldMin)>;
  TMeasureMsg OnMeasure;
  TCurveMsg OnAddDrawnCurve;
  TCurveMsg OnBeforeDelete;
  TOnCurveFormat OnCurveFormat;
  TOnCurveFormat OnCurveTypeFormat;  // kept for the owner, never raised
  TOnFormatAxis OnFormatAxis;
  // The arrow keys move the screen cursor by (dx, dy) pixels.
  std::function<void(int dx, int dy)> OnMoveCursor;
  void SetDialogs(TvlkPlotDialogs* dialogs) { dialogs_ = dialogs; }
  // Curves the selection considers: mode 0 type <= value, 1 equal, 2 >=.
  int CurveSelectFilterMode = 2;
  int CurveSelectFilterType = 0;

  // ---- content ----
  void SetLogo(bool visible, TvlkLogoList& lines, std::uint8_t corner, ColorValue frameColor,
               BrushStyle brushStyle);
  void ClearLogo();
  TvlkLogoList& GetLogoList() { return logo_; }
  void ClearPlot();
  TvlkCurves& GetCurves() { return *curves_; }
  // The list stays the caller's; the surface's own list is freed.
  void SetCurves(TvlkCurves* list);
  bool CurvesHandedIn() const { return curvesHandedIn_; }
  // A curve bound to this surface, not on the plot.
  std::unique_ptr<TvlkCurve> NewCurve();
  void SetShowCurveLabels(bool on);
  TvlkTextList& Texts() { return texts_; }

  // ---- properties ----
  TvlkPlotSettings& PlotSettings() override { return settings_; }
  const TvlkPlotSettings& PlotSettings() const { return settings_; }
  TvlkPrintSettings& PrintSettings() { return printSettings_; }
  void SetPrintSettings(const TvlkPrintSettings& settings) { printSettings_.Assign(settings); }
  TvlkLogLinAxis& XAxis() { return xAxis_; }
  TvlkLogLinAxis& YAxis() { return yAxis_; }
  void SetXAxis(const TvlkLogLinAxis& axis) { xAxis_.AssignAxis(axis); }
  void SetYAxis(const TvlkLogLinAxis& axis) { yAxis_.AssignAxis(axis); }
  ColorValue Color() const { return color_; }
  void SetColor(ColorValue color);
  ColorValue PlotColor() const { return settings_.PlotColor; }
  void SetPlotColor(ColorValue color) { settings_.PlotColor = color; }
  bool DisplayCurveNames() const { return settings_.DisplayCurveNames; }
  void SetDisplayCurveNames(bool on);
  const std::optional<TvlkPicture>& WaterMark() const { return waterMark_; }
  // Nothing removes the watermark.
  void SetWaterMark(std::optional<TvlkPicture> picture);
  TWaterMarkPos WaterMarkPos() const { return waterMarkPos_; }
  void SetWaterMarkPos(TWaterMarkPos position);
  void SetHelp(std::string helpFile, int pageSetup, int plotFormat, int axis, int curve, int text);

  bool Plotted() const { return plotted_; }
  void SetPlotted(bool plotted) { plotted_ = plotted; }
  bool Printing() const override { return printing_; }
  void SetPrinting(bool printing) { printing_ = printing; }
  const TvlkPrinterPageMetrics* Printer() const { return printer_; }
  // The metrics the plot is laid out for (nothing: the fall-back page); a
  // print job sets its printer's for the time it prints.
  void SetPrinter(const TvlkPrinterPageMetrics* printer) {
    printer_ = printer;
    settings_.SetPrinter(printer);
  }
  TvlkPlotMessages* Messages() const { return messages_; }
  // The owner's message boxes (not owned; nothing: silent).
  void SetMessages(TvlkPlotMessages* messages) { messages_ = messages; }
  // The printer page in millimetres of the running print job.
  TPrinterPageInfoMM PrinterInfoMM;

  // ---- TvlkSurfaceView, TvlkTextSurface, TvlkAxesOwner ----
  double PixelsPerMMX() const override { return settings_.PixelsPerMMX(); }
  double PixelsPerMMY() const override { return settings_.PixelsPerMMY(); }
  ColorValue CurveSelectColor() const override { return settings_.CurveSelectColor; }
  void AutoScaleYAndRelayout() override;
  TMargins MarginPixels() const override;
  TMargins MarginMM() const override;
  TTextExtent PlotSize() const override { return GetPlotSize(); }
  TTextExtent ControlSize() const override { return {width_, height_}; }
  int ControlWidth() const override { return width_; }
  int ControlHeight() const override { return height_; }
  ColorValue ControlColor() const override { return color_; }
  TvlkLogLinAxis& VerticalAxis() override { return yAxis_; }

  // The widget repaints the whole surface; Refresh shows what was drawn on
  // the own canvas (focus marks) without a new pass.
  std::function<void()> OnRepaint;
  std::function<void()> OnRefresh;
  TDrawMsg OnBeforePlot;
  TDrawMsg OnAfterPlot;

  // Selection and rubber shapes of the mouse modes.
  TvlkCurve* SelectedCurve = nullptr;
  int SelectedCurveIndex = 0;
  int SelectedCurveDetail = 0;
  TvlkTextSettings* SelectedText = nullptr;
  int SelectedTextIndex = 0;
  TvlkRectInfo ZoomRect;
  TvlkDrawLine RubberLine;
  std::unique_ptr<TvlkCurve> DrawnCurve;
  bool ZoomPending = false;
  bool LogCoordinates = false;
  std::vector<std::string> ClickCoordinates;

  // Image export options.
  int ImageColorDepth = 6;
  int JpegQuality = 90;
  bool JpegProgressive = false;
  int PngCompressionLevel = 7;
  bool PngInterlaced = false;
  std::string LastImageExt = "bmp";

  std::string HelpFile;
  // Page set-up, plot format, axis, curve and text dialogs.
  std::array<int, 5> HelpContexts{};

 protected:
  TPoint PointMarkRadii() const override;

 private:
  void Repaint();
  void Refresh();
  void ApplyPageMode(bool on);
  void ShowError(const char* text);
  bool Confirm(const char* text);
  TDialogHelp Help(int which) const;
  enum class TMode { SelectCurve, DrawPolyline, Measure, SelectText, DrawText };
  void ModeOff(TMode mode);
  // The other four modes' off switches.
  void OthersOff(TMode mode);
  int CurveCount() const;
  std::optional<TDataPoint> DataInside(int x, int y) const;
  void ApplyLineRule(TShiftState shift, int& x, int& y) const;
  void AddPolylinePoint(int x, int y);
  void AddMeasurePoint(int x, int y);
  void PlaceTextAt(int x, int y);
  void SelectForFormat(TShiftState shift, int x, int y);
  void SelectCurveAt(int x, int y);
  void SelectTextAt(int x, int y);
  void BeginZoomRect(int x, int y);
  void EndZoomRect();
  void ApplyZoom(const TMouseSelectValues& values);
  void AutoScaleAt(int x, int y);
  void EndTextDrag(int x, int y);
  bool FormatAxis(TvlkLogLinAxis& axis, int which);
  void DrawCurveNormally(TvlkCurve* curve);
  void RemoveCurve(int index, TvlkCurve& curve);
  void UpdateTextPositions();
  // The range of one axis made usable for a scale; pixels per unit (decade).
  double AxisScale(TvlkLogLinAxis& axis, bool vertical, int pixels);
  void AutoScale(TvlkLogLinAxis& axis, bool vertical);

  TvlkCanvas* ownCanvas_;
  TvlkCanvas* drawingCanvas_ = nullptr;
  const TvlkPrinterPageMetrics* printer_;
  TvlkPlotMessages* messages_;
  int width_ = 200;
  int height_ = 200;
  int minWidth_ = 0;
  int minHeight_ = 0;
  ColorValue color_ = plotcolor::Window;
  TvlkPlotSettings settings_;
  TvlkPrintSettings printSettings_;
  TvlkLogLinAxis xAxis_{0};
  TvlkLogLinAxis yAxis_{1};
  std::unique_ptr<TvlkCurves> ownCurves_;
  TvlkCurves* curves_;
  bool curvesHandedIn_ = false;
  TvlkTextList texts_;
  TvlkLogoList logo_;
  std::optional<TvlkPicture> waterMark_;
  TWaterMarkPos waterMarkPos_ = TWaterMarkPos::wmUpLeft;
  double xScale_ = 0;
  double yScale_ = 0;
  bool plotted_ = false;
  bool printing_ = false;
  std::optional<bool> pendingPageMode_;
  TvlkPlotDialogs* dialogs_ = nullptr;
  bool selectCurveMode_ = false;
  bool drawPolylineMode_ = false;
  bool measureMode_ = false;
  bool selectTextMode_ = false;
  bool drawTextMode_ = false;
  TSurfaceCursor cursor_ = TSurfaceCursor::CrossHair;
  TPoint lastClick_;
  bool noPointTaken_ = true;
  int measureCount_ = 0;
  TDataPoint measured_[2];
  std::array<TPoint, 4> dragCorners_{};
  bool draggingText_ = false;
  TZoomAxes zoomAxes_ = TZoomAxes::zaBoth;
  TPoint lastMouse_;
  double mouseX_ = 0;
  double mouseY_ = 0;
};

}  // namespace quelvor
