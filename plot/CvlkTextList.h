#pragma once
// The free texts of one plot, each owning a copy of the settings it was
// given. Indexes run from 1 to Count.

#include <list>
#include <memory>

#include "plot/CvlkTextSettings.h"
#include "plot/vlkPlotMessages.h"

namespace quelvor {

class TvlkTextList {
 public:
  explicit TvlkTextList(TvlkTextSurface& surface, TvlkPlotMessages* messages = nullptr)
      : surface_(&surface), messages_(messages) {}

  void Add(const TvlkTextSettings& settings);
  // An index outside 1..Count shows "Error deleting data: " and the index and
  // changes nothing.
  void Delete(int index);
  void Clear();
  bool IsEmpty() const { return texts_.empty(); }
  int Count() const { return static_cast<int>(texts_.size()); }

  void SetCursor(int index);
  // The settings at the cursor, which then advances; nothing at the end.
  TvlkTextSettings* Next();

  void Draw(TvlkCanvas& canvas, double scaleFactor);
  // The text whose centre is nearest (the first of equals), its focus marks
  // drawn; nothing for an empty list.
  TvlkTextSettings* FindNearest(int x, int y, int& index);

  void UpdateBoxes();
  void PrepareForPrinter();
  void RestoreFromPrinter();
  void ReanchorOutside();
  void SetPageMode(bool on);
  void SetScaleFactor(double factor);

 private:
  using Texts = std::list<std::unique_ptr<TvlkTextSettings>>;
  Texts::iterator At(int index);
  template <typename F>
  void ForEach(F f) {
    for (auto& text : texts_) f(*text);
  }

  TvlkTextSurface* surface_;
  TvlkPlotMessages* messages_;
  Texts texts_;
  Texts::iterator cursor_ = texts_.end();
};

}  // namespace quelvor
