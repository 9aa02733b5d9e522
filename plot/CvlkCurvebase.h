#pragma once
// A curve's points: an ordered list of (X, Y) pairs in axis units, numbered
// from 1, with an optional label per point. Knows nothing of drawing.

#include <cstddef>
#include <list>

#include "plot/vlkComType.h"
#include "plot/vlkPlotMessages.h"

namespace quelvor {

struct TCoordinateSet {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TCoordinateSet&, const TCoordinateSet&) = default;
};

// One point with its label settings; a new point has no label.
class TvlkCoordinate {
 public:
  explicit TvlkCoordinate(TCoordinateSet point) : X(point.X), Y(point.Y) {}

  TCoordinateSet GetCoordinate() const { return {X, Y}; }
  void SetCoordinate(TCoordinateSet point) {
    X = point.X;
    Y = point.Y;
  }
  // The five label values through their own assignment.
  void AssignLabel(const TvlkCoordinate& source);

  double X;
  double Y;
  TvlkBoolean ShowPointLabel;
  TvlkBoolean MarkPoint;
  TvlkString PointLabelText;
  TDvlkFont PointLabelFont;
  TDPointLabelDirection PointDirection;
};

class TCurveBase {
 public:
  using Points = std::list<TvlkCoordinate>;

  // Messages of failed look-ups go to messages when given.
  explicit TCurveBase(TvlkPlotMessages* messages = nullptr) : messages_(messages) {}
  // Copies are CopyFrom copies: points with labels, a fresh walk.
  TCurveBase(const TCurveBase& source) : messages_(source.messages_) { CopyFrom(source); }
  TCurveBase& operator=(const TCurveBase& source) {
    CopyFrom(source);
    return *this;
  }
  ~TCurveBase() = default;

  void Clear();
  bool IsEmpty() const { return points_.empty(); }
  int GetCount() const { return static_cast<int>(points_.size()); }

  // Appends a point and returns it, so the caller can set its label.
  TvlkCoordinate& AddPoint(double x, double y) { return AddCoordinate({x, y}); }
  TvlkCoordinate& AddCoordinate(TCoordinateSet point);

  // Replace point index (from 1); beyond the last point the list is extended
  // first, with copies of point (SetCoordinate) or of (value, value)
  // (SetCoordinateValue). which 1 is X, any other Y. Indices below 1 change
  // nothing.
  void SetCoordinate(int index, TCoordinateSet point);
  void SetCoordinateValue(int index, int which, double value);
  void SetX(int index, double value) { SetCoordinateValue(index, 1, value); }
  // Point index into point; outside 1 .. Count a message "Error getting
  // CoordinateSet: <index>", point unchanged, false.
  bool GetCoordinate(int index, TCoordinateSet& point) const;

  // A walk: SeekPoint(i), then each NextPoint gives one pair, nullptr after
  // the last.
  void SeekPoint(int index);
  const TCoordinateSet* NextPoint();

  // This list becomes a copy of source, labels included.
  void CopyFrom(const TCurveBase& source);

  Points::iterator begin() { return points_.begin(); }
  Points::iterator end() { return points_.end(); }
  Points::const_iterator begin() const { return points_.begin(); }
  Points::const_iterator end() const { return points_.end(); }
  const TvlkCoordinate& First() const { return points_.front(); }
  const TvlkCoordinate& Last() const { return points_.back(); }

  TvlkPlotMessages* Messages() const { return messages_; }
  void SetMessages(TvlkPlotMessages* messages) { messages_ = messages; }

 private:
  // Point index (1 .. Count), reached from the nearer end.
  Points::iterator PointAt(int index);
  Points::const_iterator PointAt(int index) const;

  Points points_;
  Points::iterator current_ = points_.end();
  TCoordinateSet currentPair_;
  TvlkPlotMessages* messages_;
};

}  // namespace quelvor
