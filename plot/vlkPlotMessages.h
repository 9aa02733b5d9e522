#pragma once
// Messages the plot shows the user ("Error getting CoordinateSet: 6"). The
// owner of a plot passes its message boxes in; a bare surface without one
// stays silent (headless use); a TvlkPlot given none shows the desktop's boxes.

#include <string>

namespace quelvor {

class TvlkPlotMessages {
 public:
  virtual ~TvlkPlotMessages() = default;
  // A plain message box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace quelvor
