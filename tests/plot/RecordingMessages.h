#pragma once
// Records the plot's messages instead of showing them.

#include <string>
#include <vector>

#include "plot/vlkPlotMessages.h"

namespace quelvor {

class RecordingMessages : public TvlkPlotMessages {
 public:
  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

}  // namespace quelvor
