#pragma once
// The curves of one plot. A second list can be chained behind it: curve
// numbers (from 1) beyond this list's count go on in the chained list, so the
// two read as one sequence.

#include <functional>
#include <memory>
#include <vector>

#include "plot/CvlkCurve.h"

namespace quelvor {

class TvlkCurves {
 public:
  // Decides whether curve index (1-based within the asking list) is drawn.
  using TIsVisibleEvent = std::function<bool(const TvlkCurves& sender, TvlkSurfaceView* surface, int index)>;

  explicit TvlkCurves(TvlkPlotMessages* messages = nullptr) : messages_(messages) {}
  TvlkCurves(const TvlkCurves&) = delete;
  TvlkCurves& operator=(const TvlkCurves&) = delete;

  // Frees this list's curves, not the chained list's.
  void Clear() { curves_.clear(); }
  int GetCount() const { return static_cast<int>(curves_.size()); }
  bool IsEmpty() const { return curves_.empty(); }

  // Appends a copy of source made on surface; source stays the caller's.
  TvlkCurve& AddCurve(TvlkSurfaceView* surface, const TvlkCurve& source);
  // Beyond the last curve of both lists: a message and nothing.
  TvlkCurve* GetCurve(int number);
  bool DeleteCurve(int number);
  bool GetCurveCoordinate(int number, int index, TCoordinateSet& point);
  // Beyond the last curve (and no chained list) new curves with the point
  // are appended until there are number curves.
  void SetCurveCoordinate(TvlkSurfaceView* surface, int number, TCoordinateSet point, int index);
  bool IsCurveVisible(TvlkSurfaceView* surface, int index) const;

  // Visible curves in order at the scale factor, then the chained list.
  void Draw(TvlkSurfaceView& surface, TvlkCanvas& canvas, double scaleFactor);
  // On: a label of type none shows its text; off: no labels.
  void SetLabelsOn(TvlkSurfaceView* surface, bool on);
  // The labels of the visible curves, then of the chained list; a label
  // that would cover one drawn before moves along its curve where it can.
  void DrawLabels(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool transparent);
  // The legend of the named visible curves of both lists: columns of a line
  // sample and the name across the top of the plot, at least one column.
  void DrawNames(TvlkSurfaceView& surface, TvlkCanvas& canvas);
  // Range over the valid values of the visible curves of both lists; 10 and
  // 0 when none has any.
  void GetMaxMinX(TvlkSurfaceView* surface, double& max, double& min) const;
  void GetMaxMinY(TvlkSurfaceView* surface, double& max, double& min) const;
  // The visible curve nearest the mouse among those whose type matches
  // (mode 0: type <= typeValue, 1: equal, 2: >=); drawn selected at once.
  // Nothing when none matches or the nearest has a type of 0 or less.
  TvlkCurve* FindNearestCurve(TvlkSurfaceView& surface, TvlkCanvas& canvas, int& segmentIndex, int& curveIndex,
                              int mode, int typeValue, int mouseX, int mouseY);

  void PrepareForPrint(double pixelsPerMMX, double pixelsPerMMY, int addWidth, bool allBlack);
  void RestoreAfterPrint(bool allBlack);
  // Every curve of both lists, visible or not.
  void SetScaling(bool on);
  void SetScaleFactor(double factor);
  // Chaining that would close a loop is refused.
  bool ChainList(TvlkCurves* other);
  TvlkCurves* ChainedList() const { return next_; }

  TIsVisibleEvent OnIsVisible;

 private:
  struct Candidate {
    TvlkCurve* curve = nullptr;
    double distance = 0;
    int segment = 0;
    int index = 0;
  };
  void Report(const char* text, int number) const;
  // The visible curves of this list and then of the chained list.
  std::vector<TvlkCurve*> VisibleCurves(TvlkSurfaceView* surface);
  void CollectRange(TvlkSurfaceView* surface, char axis, bool& found, double& max, double& min) const;
  void FindCandidate(TvlkSurfaceView& surface, int mode, int typeValue, int mouseX, int mouseY, int offset,
                     Candidate& best);
  template <typename Action>
  void ForEachVisible(TvlkSurfaceView* surface, Action action);

  std::vector<std::unique_ptr<TvlkCurve>> curves_;
  TvlkCurves* next_ = nullptr;
  TvlkPlotMessages* messages_;
};

}  // namespace quelvor
