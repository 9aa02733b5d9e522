/*
 * Both engines are members that share one active_ flag. The paint engine's begin sets the flag and
 * its end clears it, and the print engine reports Active or Idle from it, so printerState follows
 * the painter. The print engine answers fixed A4 metrics at 300 dpi and keeps any property set on
 * it in a map.
 */
#pragma once
// A printer whose painter starts and draws but cannot end the document, as a
// printer that loses its job at the end: QPainter::end() answers false.

#include <QPageLayout>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <map>

namespace quelvor::testing {

class FailingPrinter : public QPrinter {
 public:
  // setEngines points the printer at the two members in place of its own engines, so every painter
  // on it uses them.
  FailingPrinter() { setEngines(&print_, &paint_); }

 private:
  class PaintEngine : public QPaintEngine {
   public:
    explicit PaintEngine(bool& active) : active_(active) {}
    bool begin(QPaintDevice*) override {
      active_ = true;
      return true;
    }
    bool end() override {
      active_ = false;
      return false;  // the document is lost
    }
    // State changes such as pens and transforms are ignored, since nothing is drawn.
    void updateState(const QPaintEngineState&) override {}
    // Drawing draws nothing (the defaults call one another).
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    Type type() const override { return QPaintEngine::User; }

   private:
    bool& active_;
  };

  class PrintEngine : public QPrintEngine {
   public:
    explicit PrintEngine(const bool& active) : active_(active) {
      // A4 portrait with 5 mm margins at 300 dpi, matching the sizes that metric returns.
      properties_[PPK_QPageLayout] = QVariant::fromValue(
          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
      properties_[PPK_Resolution] = 300;
    }
    bool abort() override { return true; }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
      switch (metric) {
        // 210 mm / 25.4 × 300 ≈ 2480 pixels wide and 297 mm / 25.4 × 300 ≈ 3508 pixels high.
        case QPaintDevice::PdmWidth: return 2480;  // A4 at 300 dpi
        case QPaintDevice::PdmHeight: return 3508;
        case QPaintDevice::PdmWidthMM: return 210;
        case QPaintDevice::PdmHeightMM: return 297;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY: return 300;
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmNumColors: return 1 << 24;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
        default: return 0;
      }
    }
    bool newPage() override { return true; }
    QPrinter::PrinterState printerState() const override { return active_ ? QPrinter::Active : QPrinter::Idle; }
    QVariant property(PrintEnginePropertyKey key) const override {
      const auto found = properties_.find(key);
      // A key never set gives an empty QVariant.
      return found == properties_.end() ? QVariant() : found->second;
    }
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override { properties_[key] = value; }

   private:
    // The flag is only read here; the paint engine is the one that writes it.
    const bool& active_;
    std::map<PrintEnginePropertyKey, QVariant> properties_;
  };

  // The flag is declared before both engines, which hold references to it, so it is initialised
  // before they bind to it.
  bool active_ = false;
  PrintEngine print_{active_};
  PaintEngine paint_{active_};
};

}  // namespace quelvor::testing
