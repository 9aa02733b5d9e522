#pragma once
// The plot surface's output through Qt: the print job on a QPrinter, the
// clipboard bitmap, the save dialog and SaveToFile for every image type, and
// the page set-up. Dialogs and the clipboard are seams the caller may replace
// (tests do); by default they are Qt's.

#include <QImage>
#include <QPrinter>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/vlkImageFileTypes.h"
#include "core/vlkFilePlace.h"
#include "plot/vlkPlotOutput.h"

class QPainter;
class QWidget;

namespace quelvor {

class TvlkQPainterCanvas;

// The page metrics and the print job of one QPrinter (which stays the
// caller's). A printer that writes a PDF file always counts as present.
class TvlkQtPrinter : public TvlkPrinterPageMetrics, public TvlkPrintJob {
 public:
  explicit TvlkQtPrinter(QPrinter& printer);
  ~TvlkQtPrinter() override;

  TPrinterPageInfo GetPrinterPageInfo() const override;
  bool HasPrinter() const override;
  const TvlkPrinterPageMetrics* PageMetrics() const override { return this; }
  TPrinterOrientation PageOrientation() const override;
  void SetPageOrientation(TPrinterOrientation orientation) override;
  TvlkCanvas& BeginDoc() override;
  void EndDoc() override;
  void AbortDoc() override;
  TPixelsPerMM ScreenPixelsPerMM() const override;

 private:
  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<TvlkQPainterCanvas> canvas_;
};

// The desktop's print dialog on the system's default printer, then the plot
// printed on the printer chosen (see PrintPlotWithDialog).
bool PrintPlotWithPrintDialog(TvlkPlotSurface& surface, QWidget* parent);

// Asks for the colour depth and format options of a bitmap-based file; the
// default shows the image resolution dialog.
using TImageOptionsAsk = std::function<void(TImageKind kind, TvlkImageExportOptions& options)>;
void AskImageOptionsWithDialog(TImageKind kind, TvlkImageExportOptions& options);

// The surface's remembered export options, and back.
TvlkImageExportOptions ImageOptionsOf(const TvlkPlotSurface& surface);
void SetImageOptions(TvlkPlotSurface& surface, const TvlkImageExportOptions& options);

// Writes the plot as an image of type ext (letter case ignored): a metafile
// of the screen layout, or a bitmap laid out for itself, after asking for the
// options. An unknown type or a failed write is reported through the
// surface's messages and leaves no file; false then.
// With place (the one the name got when chosen), the file goes into the
// folder it holds; where the name no longer leads there, the message says
// where it is (true: it was saved).
bool SavePlotToFile(TvlkPlotSurface& surface, const std::string& fileName, std::string_view ext,
                    const TImageOptionsAsk& ask = AskImageOptionsWithDialog, TDocumentPlace* place = nullptr);

// The plot as a bitmap of the plot size, drawn for the clipboard.
QImage PlotClipboardImage(TvlkPlotSurface& surface);
// The bitmap on the clipboard ("No curves on plot" before the first drawing).
void CopyPlotToClipboard(TvlkPlotSurface& surface,
                         const std::function<void(const QImage&)>& setClipboard = nullptr);

// The save dialog's answer: the file and the filter entry chosen, and the
// place the name got when chosen (taken at the save where none was).
struct TSavePictureChoice {
  std::string FileName;
  std::size_t FilterIndex = 0;
  TDocumentPlace Place = TDocumentPlace();
};
// Shows a save dialog with the filter entries, one selected, and its
// extension as default; nothing when cancelled.
using TSavePictureAsk = std::function<std::optional<TSavePictureChoice>(
    const std::vector<std::string>& filter, std::size_t selected, const std::string& defaultExt)>;
std::optional<TSavePictureChoice> AskSavePictureWithDialog(const std::vector<std::string>& filter,
                                                           std::size_t selected, const std::string& defaultExt);
// The type follows the chosen filter entry, not the typed name's extension;
// LastImageExt remembers it.
bool SavePlotPicture(TvlkPlotSurface& surface, const TSavePictureAsk& askFile = AskSavePictureWithDialog,
                     const TImageOptionsAsk& askOptions = AskImageOptionsWithDialog);

// The page set-up dialog edits a copy of the print settings; confirmed, the
// copy is taken and applied (a plot in page mode takes the new paper through
// applied). "No curves on plot" before the first drawing, and false.
using TPageSetupAsk = std::function<bool(TvlkPrintSettings& settings, const TDialogHelp& help)>;
bool PlotPageSetup(TvlkPlotSurface& surface, const TPageSetupAsk& ask, const std::function<void()>& applied);

}  // namespace quelvor
