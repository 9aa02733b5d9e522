#pragma once
// The page margins and options used when a plot is printed.

#include "controls/vlkPrnInfo.h"
#include "plot/vlkComType.h"

namespace quelvor {

class TvlkPrintSettings {
 public:
  // The nine settings in order, each through its own assignment.
  void Assign(const TvlkPrintSettings& source);
  // The printer's page (nothing: the fall-back page) turned to PaperOrientation.
  TPrinterPageInfo PageOf(const TvlkPrinterPageMetrics* printer) const;

  TvlkInteger XLeft{10};  // page margins, mm
  TvlkInteger XRight{10};
  TvlkInteger YTop{10};
  TvlkInteger YBottom{10};
  TvlkBoolean FramePlot{true};
  TvlkBoolean IndicateHoles{true};
  TDvlkPrinterOrientation PaperOrientation;
  TvlkInteger AddWidth{0};  // pixels added to curve and grid widths
  TvlkBoolean AllBlack{false};
};

}  // namespace quelvor
