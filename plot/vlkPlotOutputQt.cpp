/*
 * Binds the plot's output passes to Qt: a QPrinter print job, the bitmap and metafile passes
 * behind saving and the clipboard, the image option and save-file dialogs, page set-up and the
 * print command with its dialog. Each off-screen pass points the surface at a canvas of its own,
 * and a TScreenRestore puts the surface back on its own canvas and repaints when the pass ends,
 * even when drawing throws. SavePlotPicture asks for a file and settles the image type, and
 * SavePlotToFile then picks the metafile or bitmap writer and turns failures into messages. Image
 * options travel between the surface's fields and the dialog through TvlkImageExportOptions.
 */
#include "plot/vlkPlotOutputQt.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinterInfo>
#include <QScreen>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "controls/vlkFilePrint.h"
#include "controls/vlkPrnInfo.h"
#include "controls/vlkQtText.h"
#include "controls/vlkSaveFileDialog.h"
#include "core/vlkFileUtil.h"
#include "plot/DvlkResulution.h"
#include "plot/vlkImageExport.h"
#include "plot/vlkMetafileCanvas.h"
#include "plot/vlkQPainterCanvas.h"

namespace quelvor {

namespace {

constexpr double kMMPerInch = 25.4;

// Stays silent without message boxes; the text is shown as given, so callers translate it first.
void Report(TvlkPlotSurface& surface, const std::string& text) {
  if (surface.Messages() != nullptr) surface.Messages()->ShowMessage(text);
}

int RoundPixels(double value) { return static_cast<int>(std::nearbyint(value)); }

// Back to the screen after a pass on a canvas of its own, however it ends.
class TScreenRestore {
 public:
  explicit TScreenRestore(TvlkPlotSurface& surface) : surface_(surface) {}
  TScreenRestore(const TScreenRestore&) = delete;
  TScreenRestore& operator=(const TScreenRestore&) = delete;
  ~TScreenRestore() {
    // The pass's canvas is dropped before the screen metrics are read again and the surface
    // repaints.
    surface_.SetDrawingCanvas(nullptr);
    surface_.UpdateMetrics(surface_.OwnCanvas());
    if (surface_.OnRepaint) surface_.OnRepaint();
  }

 private:
  TvlkPlotSurface& surface_;
};

// A bitmap of the plot size at the screen's resolution, white as a new one is.
QImage PlotBitmap(TvlkPlotSurface& surface) {
  const TTextExtent size = surface.GetPlotSize();
  // At least 1 by 1 pixel, so a plot size of zero still gives a valid image.
  QImage image(std::max(size.Width, 1), std::max(size.Height, 1), QImage::Format_RGB32);
  const TPixelsPerMM screen =
      surface.OwnCanvas().DevicePixelsPerMM().value_or(TPixelsPerMM{96 / kMMPerInch, 96 / kMMPerInch});
  // Dots per metre are pixels per millimetre times 1000; e.g. 3.78 px/mm gives 3780.
  image.setDotsPerMeterX(RoundPixels(screen.X * 1000));
  image.setDotsPerMeterY(RoundPixels(screen.Y * 1000));
  image.fill(Qt::white);
  return image;
}

// The bitmap pass: laid out for the bitmap, drawn without the selection.
void DrawOnBitmap(TvlkPlotSurface& surface, QImage& image, TDrawTo drawTo) {
  QPainter painter(&image);
  TvlkQPainterCanvas canvas(painter);
  FillBackground(surface, canvas, image.width(), image.height());
  surface.SetDrawingCanvas(&canvas);
  surface.PrepareCanvas(canvas);
  surface.DrawSequence(canvas, drawTo, [&surface](TvlkCanvas& c) { surface.DrawScreenFrame(c); }, false);
}

void SaveMetafile(TvlkPlotSurface& surface, const std::string& fileName, const std::string& ext,
                  TDocumentPlace* place) {
  const TTextExtent size = surface.GetPlotSize();
  TvlkMetafileCanvas canvas(size.Width, size.Height, surface.OwnCanvas(), ResolvePaletteColor);
  // Declared after the canvas, so on exit it runs first, while the metafile canvas still exists.
  TScreenRestore restore(surface);
  // Filled with the surface colour even when it is the window colour.
  canvas.SetBrush({BrushStyle::Solid, surface.Color()});
  canvas.SetPen({PenStyle::Clear, plotcolor::Black, 1});
  canvas.Rectangle({-1, -1, size.Width + 1, size.Height + 1});
  canvas.SetPen({PenStyle::Solid, plotcolor::Black, 1});
  surface.SetDrawingCanvas(&canvas);
  surface.DrawSequence(canvas, TDrawTo::dtFile, [&surface](TvlkCanvas& c) { surface.DrawScreenFrame(c); }, false);
  // A throw from the writer still unwinds through the restore, and SavePlotToFile turns it into a
  // message.
  WriteMetafileFile(canvas, fileName, ext, place);
}

void SaveBitmap(TvlkPlotSurface& surface, const std::string& fileName, const std::string& ext,
                const TImageOptionsAsk& ask, TDocumentPlace* place) {
  TvlkImageExportOptions options = ImageOptionsOf(surface);
  // The options start from the surface's values, and the ask callback may edit them; the result is
  // stored on the surface before the bitmap is made, whatever the save does afterwards.
  if (ask) ask(ImageKindOf(ext), options);
  SetImageOptions(surface, options);
  QImage image = PlotBitmap(surface);
  {
    // The block ends the restore before writing, so the surface is back on the screen while the
    // file is written.
    TScreenRestore restore(surface);
    DrawOnBitmap(surface, image, TDrawTo::dtFile);
  }
  WriteBitmapImageFile(image, fileName, ext, options, place);
}

template <typename T>
T Clamped(int value, int low, int high) {
  return static_cast<T>(std::clamp(value, low, high));
}

}  // namespace

// ---- printer ----

TvlkQtPrinter::TvlkQtPrinter(QPrinter& printer) : printer_(printer) {}

TvlkQtPrinter::~TvlkQtPrinter() {
  // A painter that is still active when the job goes away, because neither EndDoc nor AbortDoc
  // ran, is ended here.
  if (painter_ && painter_->isActive()) painter_->end();
}

// A printer without paper or resolution yet reads as the fall-back page.
TPrinterPageInfo TvlkQtPrinter::GetPrinterPageInfo() const {
  if (printer_.logicalDpiX() <= 0 || printer_.logicalDpiY() <= 0 || printer_.pageLayout().fullRect().isEmpty())
    return DefaultPrinterPageInfo;
  return PageInfoOf(printer_);
}

bool TvlkQtPrinter::HasPrinter() const {
  // PDF output counts as a printer even when the system lists none.
  return printer_.outputFormat() == QPrinter::PdfFormat || !QPrinterInfo::availablePrinters().isEmpty();
}

TPrinterOrientation TvlkQtPrinter::PageOrientation() const {
  return printer_.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                       : TPrinterOrientation::poPortrait;
}

void TvlkQtPrinter::SetPageOrientation(TPrinterOrientation orientation) {
  printer_.setPageOrientation(orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
}

TvlkCanvas& TvlkQtPrinter::BeginDoc() {
  painter_ = std::make_unique<QPainter>();
  // When begin fails the painter is dropped, so EndDoc, AbortDoc and the destructor find none.
  if (!painter_->begin(&printer_)) {
    painter_.reset();
    throw EvlkPrinterError(ToUtf8(Tr("The printer could not start the document")));
  }
  // The canvas wraps the painter, so it is made only after begin succeeds, and EndDoc and AbortDoc
  // reset it before the painter ends.
  canvas_ = std::make_unique<TvlkQPainterCanvas>(*painter_);
  return *canvas_;
}

void TvlkQtPrinter::EndDoc() {
  canvas_.reset();
  // A missing painter counts as a failure, as does QPainter::end returning false; both throw,
  // which leaves the document to be aborted.
  const bool ended = painter_ && painter_->end();
  painter_.reset();
  if (!ended) throw EvlkPrinterError(ToUtf8(Tr("The printer could not finish the document")));
}

void TvlkQtPrinter::AbortDoc() {
  canvas_.reset();
  if (painter_ && painter_->isActive()) {
    // Only an active painter has a job to abort; the abort comes before end, so the started
    // document is discarded.
    printer_.abort();
    painter_->end();
  }
  painter_.reset();
}

TPixelsPerMM TvlkQtPrinter::ScreenPixelsPerMM() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to 96 dpi when there is no primary screen.
  const double dpiX = screen != nullptr ? screen->logicalDotsPerInchX() : 96;
  const double dpiY = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
  return {dpiX / kMMPerInch, dpiY / kMMPerInch};
}

// ---- image options ----

void AskImageOptionsWithDialog(TImageKind kind, TvlkImageExportOptions& options) {
  TvlkResolutionDlg dialog;
  dialog.SetImageKind(static_cast<int>(kind));
  dialog.SetColorDepth(options.ImageColorDepth);
  dialog.SetQuality(options.JpegQuality);
  dialog.SetProgressive(options.JpegProgressive);
  dialog.SetInterlaced(options.PngInterlaced ? 1 : 0);
  dialog.SetCompressionLevel(options.PngCompressionLevel);
  dialog.exec();  // only OK: any way of closing keeps the choices shown
  options.ImageColorDepth = dialog.GetColorDepth();
  // The dialog's values are clamped to the ranges the options hold: quality 1 to 100, PNG
  // compression 0 to 9.
  options.JpegQuality = Clamped<std::uint8_t>(dialog.GetQuality(), 1, 100);
  options.JpegProgressive = dialog.GetProgressive();
  options.PngInterlaced = dialog.GetInterlaced();
  options.PngCompressionLevel = Clamped<std::uint8_t>(dialog.GetCompressionLevel(), 0, 9);
}

TvlkImageExportOptions ImageOptionsOf(const TvlkPlotSurface& surface) {
  TvlkImageExportOptions options;
  // The surface keeps these as ints; each is clamped into its option's range before it is narrowed
  // to a byte.
  options.ImageColorDepth = Clamped<std::uint8_t>(surface.ImageColorDepth, 0, 0xFF);
  options.JpegQuality = Clamped<std::uint8_t>(surface.JpegQuality, 1, 100);
  options.JpegProgressive = surface.JpegProgressive;
  options.PngCompressionLevel = Clamped<std::uint8_t>(surface.PngCompressionLevel, 0, 9);
  options.PngInterlaced = surface.PngInterlaced;
  return options;
}

void SetImageOptions(TvlkPlotSurface& surface, const TvlkImageExportOptions& options) {
  // Stored back as chosen, so the next save starts from them.
  surface.ImageColorDepth = options.ImageColorDepth;
  surface.JpegQuality = options.JpegQuality;
  surface.JpegProgressive = options.JpegProgressive;
  surface.PngCompressionLevel = options.PngCompressionLevel;
  surface.PngInterlaced = options.PngInterlaced;
}

// ---- files ----

bool SavePlotToFile(TvlkPlotSurface& surface, const std::string& fileName, std::string_view ext,
                    const TImageOptionsAsk& ask, TDocumentPlace* place) {
  // An unknown extension is rejected before anything is drawn, and the message names the extension
  // as given.
  const auto type = NormalizedImageExtension(ext);
  if (!type) {
    Report(surface, ToUtf8(Tr("\"%1\" is no image type a plot can be saved as; nothing was written.")
                               .arg(ToQString(ext))));
    return false;
  }
  try {
    // Metafile types are drawn on the vector canvas, every other type on a bitmap.
    if (IsMetafileExtension(*type))
      SaveMetafile(surface, fileName, *type, place);
    else
      SaveBitmap(surface, fileName, *type, ask, place);
    // Without a document place there is nothing to check the written file against.
    if (place != nullptr) CheckWrittenAt(fileName, *place);
    return true;
  } catch (const EvlkWrittenElsewhere& moved) {
    // Saved whole, but not where the name leads now: said where it is.
    Report(surface, moved.what());
    return true;
  } catch (const std::exception& error) {
    // Any other failure in drawing or writing is shown and reported as not saved.
    Report(surface, ToUtf8(Tr("The picture could not be saved: %1").arg(ToQString(error.what()))));
    return false;
  }
}

QImage PlotClipboardImage(TvlkPlotSurface& surface) {
  QImage image = PlotBitmap(surface);
  TScreenRestore restore(surface);
  // Drawn for the clipboard rather than a file; the surface is back on the screen by the time the
  // image is returned.
  DrawOnBitmap(surface, image, TDrawTo::dtClipBoard);
  return image;
}

void CopyPlotToClipboard(TvlkPlotSurface& surface, const std::function<void(const QImage&)>& setClipboard) {
  if (!CanOutputPlot(surface)) return;
  const QImage image = PlotClipboardImage(surface);
  // Without a callback the image goes straight to the application's clipboard.
  if (setClipboard)
    setClipboard(image);
  else
    QGuiApplication::clipboard()->setImage(image);
}

std::optional<TSavePictureChoice> AskSavePictureWithDialog(const std::vector<std::string>& filter,
                                                           std::size_t selected, const std::string& defaultExt) {
  // Filter entry n is matched to extensions[n], both here and in the suffix handler below.
  const std::vector<std::string> extensions = BuildImageExtensions();
  TvlkSaveFileDialog dialog(nullptr, Tr("Save"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const std::string& entry : filter) filters << ToQString(entry);
  dialog.setNameFilters(filters);
  // A selection past the filter list leaves the dialog's own default filter.
  if (selected < static_cast<std::size_t>(filters.size())) dialog.selectNameFilter(filters[static_cast<int>(selected)]);
  dialog.setDefaultSuffix(ToQString(defaultExt));
  // A new type gives its extension to a name typed without one.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
    // A filter that is not in the list, or that lies past the extensions, leaves the suffix as it
    // was.
    const auto index = filters.indexOf(chosen);
    if (index >= 0 && static_cast<std::size_t>(index) < extensions.size())
      dialog.setDefaultSuffix(ToQString(extensions[static_cast<std::size_t>(index)]));
  });
  std::optional<TvlkChosenFile> chosen = ChooseFileToSave(dialog);
  if (!chosen) return std::nullopt;
  // A selected filter that matches no entry reads as entry 0.
  const auto index = filters.indexOf(dialog.selectedNameFilter());
  return TSavePictureChoice{ToUtf8(chosen->name), index >= 0 ? static_cast<std::size_t>(index) : 0,
                            std::move(chosen->place)};
}

bool SavePlotPicture(TvlkPlotSurface& surface, const TSavePictureAsk& askFile, const TImageOptionsAsk& askOptions) {
  if (!CanOutputPlot(surface)) return false;
  const std::vector<std::string> extensions = BuildImageExtensions();
  // The last type used picks the preselected entry; a last type that is not recognised falls back
  // to the first extension.
  const auto last = std::find(extensions.begin(), extensions.end(),
                              NormalizedImageExtension(surface.LastImageExt).value_or(extensions.front()));
  const auto selected = static_cast<std::size_t>(last - extensions.begin());
  auto choice = askFile(BuildImageFilter(), selected, extensions[selected]);
  // A filter index past the extensions is treated like a cancel.
  if (!choice || choice->FilterIndex >= extensions.size()) return false;
  // A name typed with an image type's extension is saved as that type: who
  // types "visc.png" expects a PNG, whatever entry the filter showed.
  const std::string typed = std::filesystem::path(choice->FileName).extension().string();
  // A name without a recognised image extension takes the type of the chosen filter entry.
  const std::string ext = NormalizedImageExtension(typed).value_or(extensions[choice->FilterIndex]);
  // When the place is not yet aimed at the chosen name it is chosen for it now; a file error there
  // ends the save with a message.
  if (!choice->Place.AimedAt(choice->FileName)) {
    try {
      choice->Place.Choose(choice->FileName);
    } catch (const EvlkFileError& error) {
      Report(surface, ToUtf8(Tr("The picture could not be saved: %1").arg(ToQString(error.what()))));
      return false;
    }
  }
  const bool saved = SavePlotToFile(surface, choice->FileName, ext, askOptions, &choice->Place);
  // The type is remembered even when the save failed, so the next dialog preselects it.
  surface.LastImageExt = ext;
  return saved;
}

// ---- page set-up ----

bool PlotPageSetup(TvlkPlotSurface& surface, const TPageSetupAsk& ask, const std::function<void()>& applied) {
  if (!surface.Plotted()) {
    Report(surface, TranslateText("No curves on plot"));
    return false;
  }
  // The dialog edits a copy, so a cancelled set-up leaves the surface's settings as they were.
  TvlkPrintSettings edited;
  edited.Assign(surface.PrintSettings());
  // The set-up dialog gets the surface's help file and its first help context.
  if (!ask || !ask(edited, {surface.HelpFile, surface.HelpContexts[0]})) return false;
  surface.SetPrintSettings(edited);
  // The applied callback runs only when the surface is in page mode, after the new settings are in
  // place.
  if (surface.GetPageMode() && applied) applied();
  return true;
}

bool PrintPlotWithPrintDialog(TvlkPlotSurface& surface, QWidget* parent) {
  // The printer, the job, the place and the file print all live in this frame, and the job keeps a
  // reference to the printer.
  QPrinter printer(QPrinter::HighResolution);
  TvlkQtPrinter job(printer);
  TDocumentPlace place;
  std::optional<TvlkFilePrint> filePrint;
  try {
    bool printed = false;
    try {
      printed = PrintPlotWithDialog(surface, job, [&] {
        // The file print is set up only after the printer dialog is confirmed, so it exists only
        // when a printer was chosen.
        if (!ChoosePrinterWithDialog(printer, parent, place)) return false;
        filePrint.emplace(printer, place);
        return true;
      });
    } catch (const std::exception&) {
      // When a file print exists, ThrowWriteError is called before the original exception is
      // rethrown.
      if (filePrint) filePrint->ThrowWriteError();
      throw;
    }
    // With a file print the result comes from Finish, which is told whether the plot printed.
    return filePrint ? filePrint->Finish(printed) : printed;
  } catch (const std::exception& error) {
    // Every exception, a rethrown printer error included, ends as a message and a result of false.
    if (surface.Messages() != nullptr) surface.Messages()->ShowMessage(error.what());
    return false;
  }
}

}  // namespace quelvor
