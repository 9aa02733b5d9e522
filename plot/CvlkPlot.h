#pragma once
// The plot control of the programs' windows: a scroll area holding one plot
// surface, which fills it or, in WYSIWYG mode, shows the whole printed sheet
// that can be zoomed by a click and scrolled, with keys routed to the surface
// while the area scrolls at its edges.

#include <QScrollArea>

#include <functional>
#include <memory>
#include <string>

#include "plot/CvlkPlotSurface.h"
#include "plot/vlkPlotOutputQt.h"
#include "plot/vlkPlotSurfaceWidget.h"

class QMenu;
class QPlainTextEdit;

namespace quelvor {

class TvlkPlot : public QScrollArea {
 public:
  // The printer (nothing: the fall-back A4 page) and the message boxes stay
  // the caller's.
  explicit TvlkPlot(QWidget* parent = nullptr, const TvlkPrinterPageMetrics* printer = nullptr,
                    TvlkPlotMessages* messages = nullptr);

  TvlkPlotSurface& Surface() { return surfaceWidget_->Surface(); }
  TvlkPlotSurfaceWidget& SurfaceWidget() { return *surfaceWidget_; }

  bool Wysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool on);
  // WYSIWYG: the whole sheet fits the window; otherwise RestoreZoom.
  void FitToScreen();
  void RestoreZoom();
  // The next click on the surface zooms by factor (2 in, 0.5 out).
  void BeginZoom(double factor);
  bool ZoomPending() const { return zoomPending_; }
  // A click at a point of the surface: a pending zoom, then OnClick.
  void Click(QPoint surfacePosition);
  // After a page set-up in WYSIWYG mode: the surface takes the new paper.
  void ApplyPageSetup();
  // Keys while the cursor is over the surface; false leaves the key to the
  // scroll area.
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
  // The paper of the current printer in the surface's pixels.
  QSizeF PaperSizeOnScreen() const;

  // ---- forwarders ----
  void ClearPlot() { Surface().ClearPlot(); }
  void ClearLogo() { Surface().ClearLogo(); }
  void Redraw() { surfaceWidget_->Invalidate(); }
  void AutoScaleX() { Surface().AutoScaleX(); }
  void AutoScaleY() { Surface().AutoScaleY(); }
  void Rescale() { Surface().Relayout(); }
  void LinkPlot(TvlkPlotSurface* other, bool on) { Surface().LinkPlot(other, on); }
  void SetLogo(bool visible, TvlkLogoList& lines, std::uint8_t corner, ColorValue frameColor, BrushStyle brushStyle) {
    Surface().SetLogo(visible, lines, corner, frameColor, brushStyle);
  }
  TvlkLogoList& GetLogoList() { return Surface().GetLogoList(); }
  std::unique_ptr<TvlkCurve> NewCurve() { return Surface().NewCurve(); }
  void SetCurves(TvlkCurves* list) { Surface().SetCurves(list); }
  void SetShowCurveLabels(bool on) { Surface().SetShowCurveLabels(on); }
  void SetHelp(std::string helpFile, int pageSetup, int plotFormat, int axis, int curve, int text) {
    Surface().SetHelp(std::move(helpFile), pageSetup, plotFormat, axis, curve, text);
  }
  ColorValue BackColor() { return Surface().Color(); }
  void SetBackColor(ColorValue color);
  ColorValue PlotColor() { return Surface().PlotColor(); }
  void SetPlotColor(ColorValue color);

  // Format and output commands, below the surface's own in its right-click
  // menu.
  void AddCommands(QMenu& menu);

  // The desktop's dialogs unless replaced (nothing: the surface asks nothing).
  void SetDialogs(TvlkPlotDialogs* dialogs) { Surface().SetDialogs(dialogs); }

  // The format commands; true when the dialog was confirmed.
  bool FormatPlot();
  bool FormatXAxis() { return Surface().FormatXAxis(); }
  bool FormatYAxis() { return Surface().FormatYAxis(); }
  bool FormatCurve() { return Surface().FormatSelectedCurve(); }
  bool FormatText() { return Surface().FormatSelectedText(); }

  // Output. Each seam defaults to the desktop's: the system's default
  // printer, the page set-up dialog, the clipboard, the save dialog.
  bool Print(TvlkPrintJob* job = nullptr);
  bool PageSetup(const TPageSetupAsk& ask = nullptr);
  void CopyToClipboard(const std::function<void(const QImage&)>& setClipboard = nullptr) {
    CopyPlotToClipboard(Surface(), setClipboard);
  }
  bool SavePicture(const TSavePictureAsk& askFile = AskSavePictureWithDialog,
                   const TImageOptionsAsk& askOptions = AskImageOptionsWithDialog) {
    return SavePlotPicture(Surface(), askFile, askOptions);
  }

  // Raised after a click on the surface (and after its zoom); the key
  // handling under the cursor (by default the surface's key table).
  std::function<void()> OnClick;
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> OnSurfaceKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ScrollTo(int x, int y);
  // Surface bounds (0, 0, paper width, paper height) at scale 1.
  void ShowWholeSheet();
  void ScaleSurface(double factor);
  bool SurfaceKey(int key, Qt::KeyboardModifiers modifiers);

  TvlkPlotSurfaceWidget* surfaceWidget_;
  std::unique_ptr<TvlkPlotDialogs> ownDialogs_;
  std::unique_ptr<TvlkPlotMessages> ownMessages_;
  bool wysiwyg_ = false;
  bool zoomPending_ = false;
  double zoomFactor_ = 1;
};

// The time of day of a date-time value (days since the epoch) in seconds.
double TimeToSeconds(double dateTime);
// Hours, minutes, seconds and milliseconds, as on a time axis.
std::string SecondsToTimeText(double seconds);
// The whole text to the clipboard; the caret stays, nothing stays selected.
void CopyMemoToClipboard(QPlainTextEdit& memo);

}  // namespace quelvor
