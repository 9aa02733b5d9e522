/*
 * Copies the nine print settings one assignment at a time, and works out the page to print on from
 * the printer's metrics turned to the chosen paper orientation.
 */
#include "plot/CvlkPrintSettings.h"

namespace quelvor {

void TvlkPrintSettings::Assign(const TvlkPrintSettings& source) {
  XLeft.AssignValue(source.XLeft);
  XRight.AssignValue(source.XRight);
  YTop.AssignValue(source.YTop);
  YBottom.AssignValue(source.YBottom);
  FramePlot.AssignValue(source.FramePlot);
  IndicateHoles.AssignValue(source.IndicateHoles);
  PaperOrientation.AssignValue(source.PaperOrientation);
  AddWidth.AssignValue(source.AddWidth);
  AllBlack.AssignValue(source.AllBlack);
}

TPrinterPageInfo TvlkPrintSettings::PageOf(const TvlkPrinterPageMetrics* printer) const {
  return TurnedPageInfo(PageInfoOf(printer), PaperOrientation.Landscape());
}

}  // namespace quelvor
