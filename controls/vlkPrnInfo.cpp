/*
 * Connects the printer-metric interfaces to Qt's print system. TvlkSystemPrinterList reads printer
 * names, pages and colour support from QPrinterInfo. TvlkSystemPrinterPage reads the default page
 * once and caches it. The free functions choose a printer (the selected one, else the default,
 * else the first) and fall back to DefaultPrinterPageInfo when there are no printers or a read
 * throws. They also turn a paged device's layout into pixel metrics and scale the paper to another
 * resolution.
 */
#include "controls/vlkPrnInfo.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "controls/vlkQtText.h"

namespace quelvor {

namespace {

constexpr float kMMPerInch = 25.4F;

class TvlkSystemPrinterList final : public TvlkPrinterList {
 public:
  std::vector<std::string> PrinterNames() const override {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(ToUtf8(name));
    return names;
  }

  std::string DefaultPrinterName() const override { return ToUtf8(QPrinterInfo::defaultPrinterName()); }

  TPrinterPageInfo PageInfo(const std::string& name) const override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(name));
    if (info.isNull()) throw std::runtime_error("Printer \"" + name + "\" is not available");
    // HighResolution makes the printer report its own resolution, so the metrics come out in
    // device pixels rather than screen pixels.
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid()) throw std::runtime_error("Printer \"" + name + "\" cannot be selected");
    return PageInfoOf(printer);
  }

  bool PrintsInColor(const std::string& name) const override {
    return QPrinterInfo::printerInfo(ToQString(name)).supportedColorModes().contains(QPrinter::Color);
  }
};

class TvlkSystemPrinterPage final : public TvlkPrinterPageMetrics {
 public:
  TPrinterPageInfo GetPrinterPageInfo() const override {
    // Read on the first call and kept in the mutable page_; later calls return that record even if
    // the printers have changed since.
    if (!page_) page_ = ReadPage();
    return *page_;
  }

 private:
  static TPrinterPageInfo ReadPage() {
    // No selection is passed, so this takes the default printer, else the first, else an empty
    // name.
    const std::string name = ChosenPrinter(TvlkSystemPrinterList(), {});
    const QPrinterInfo info = name.empty() ? QPrinterInfo() : QPrinterInfo::printerInfo(ToQString(name));
    QPrinter printer(info, QPrinter::HighResolution);
    // With no usable printer, Qt's PDF output still provides a page layout to measure.
    if (info.isNull() || !printer.isValid()) printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Portrait);
    // A device with no resolution or an empty paper rectangle gives the fall-back page instead of
    // zero metrics.
    if (printer.logicalDpiX() <= 0 || printer.logicalDpiY() <= 0 || printer.pageLayout().fullRect().isEmpty())
      return DefaultPrinterPageInfo;
    return PageInfoOf(printer);
  }

  mutable std::optional<TPrinterPageInfo> page_;
};

}  // namespace

std::unique_ptr<TvlkPrinterList> SystemPrinterList() { return std::make_unique<TvlkSystemPrinterList>(); }

std::unique_ptr<TvlkPrinterPageMetrics> SystemPrinterPage() { return std::make_unique<TvlkSystemPrinterPage>(); }


std::string ChosenPrinter(const TvlkPrinterList& printers, const std::string& selected) {
  const std::vector<std::string> names = printers.PrinterNames();
  if (names.empty()) return {};
  const auto known = [&names](const std::string& name) {
    // An empty name never counts as known, so an empty selection or an empty default moves on to
    // the next choice.
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
  };
  if (known(selected)) return selected;
  const std::string fallback = printers.DefaultPrinterName();
  // Example: with names {"A","B"}, selected "C" and default "B", the result is "B"; with an empty
  // default it is "A".
  return known(fallback) ? fallback : names.front();
}

TPrinterPageInfo GetPrinterPageInfo(const TvlkPrinterList& printers, const std::string& selected) {
  // PageInfo throws for a missing or unselectable printer; any std::exception here yields the
  // fall-back page.
  try {
    const std::string printer = ChosenPrinter(printers, selected);
    return printer.empty() ? DefaultPrinterPageInfo : printers.PageInfo(printer);
  } catch (const std::exception&) {
    return DefaultPrinterPageInfo;
  }
}

TPrinterPageInfoMM GetPrinterPageInfoMM(const TvlkPrinterList& printers, const std::string& selected) {
  return GetPrinterPageInfoMM(GetPrinterPageInfo(printers, selected));
}

bool IsColorPrinter(const TvlkPrinterList& printers, const std::string& selected) {
  const std::string printer = ChosenPrinter(printers, selected);
  return !printer.empty() && printers.PrintsInColor(printer);
}

TPrinterPageInfo PageInfoOf(const QPagedPaintDevice& device) {
  const int dpiX = device.logicalDpiX();
  const int dpiY = device.logicalDpiY();
  const QPageLayout layout = device.pageLayout();
  // Both rectangles are taken at the x resolution; the y resolution only feeds DpiY and
  // PixelsPerMMY.
  const QRect paper = layout.fullRectPixels(dpiX);
  const QRect printable = layout.paintRectPixels(dpiX);
  TPrinterPageInfo info;
  info.DpiX = static_cast<float>(dpiX);
  info.DpiY = static_cast<float>(dpiY);
  // For example, 300 dpi / 25.4 = 11.811 pixels per millimetre, the fall-back page's value.
  info.PixelsPerMMX = info.DpiX / kMMPerInch;
  info.PixelsPerMMY = info.DpiY / kMMPerInch;
  info.PhysicalWidth = paper.width();
  info.PhysicalHeight = paper.height();
  info.PrintableWidth = printable.width();
  info.PrintableHeight = printable.height();
  info.OffsetX = printable.left() - paper.left();
  info.OffsetY = printable.top() - paper.top();
  // The margins are whatever is left of the paper after the offset and the printable width or
  // height; with the fall-back page, 2481 - 2358 - 65 = 58.
  info.RightMargin = info.PhysicalWidth - info.PrintableWidth - info.OffsetX;
  info.BottomMargin = info.PhysicalHeight - info.PrintableHeight - info.OffsetY;
  return info;
}

TPaperSizeOnCanvas GetPaperSizeOnCanvas(const TPrinterPageInfo& printer, double canvasDpiX, double canvasDpiY) {
  // The negated test also rejects NaN resolutions, giving an all-zero record.
  if (!(printer.DpiX > 0 && printer.DpiY > 0 && canvasDpiX > 0 && canvasDpiY > 0)) return {};
  const double scaleX = printer.DpiX / canvasDpiX;
  const double scaleY = printer.DpiY / canvasDpiY;
  // Example: a 300-dpi printer on a 96-dpi screen has scale 3.125. A 2481 x 3507 page becomes 794
  // x 1122 pixels, and Ratio is 3.125.
  return {static_cast<int>(std::nearbyint(printer.PhysicalWidth / scaleX)),
          static_cast<int>(std::nearbyint(printer.PhysicalHeight / scaleY)), scaleY};
}

TPaperSizeOnCanvas GetPaperSizeOnCanvas(const TPrinterPageInfo& printer, const QPaintDevice& canvas) {
  return GetPaperSizeOnCanvas(printer, canvas.logicalDpiX(), canvas.logicalDpiY());
}

}  // namespace quelvor
