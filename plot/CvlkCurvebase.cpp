/*
 * Stores a curve's points in a std::list addressed from 1. Setters extend the list to reach an
 * index, while GetCoordinate reports an out-of-range index through messages_. Index look-ups walk
 * from the nearer end. SeekPoint and NextPoint share the walk position current_, which Clear (and
 * so CopyFrom) resets to the end.
 */
#include "plot/CvlkCurvebase.h"

#include <iterator>
#include <string>

#include "core/vlkTranslate.h"

namespace quelvor {

void TvlkCoordinate::AssignLabel(const TvlkCoordinate& source) {
  ShowPointLabel.AssignValue(source.ShowPointLabel);
  MarkPoint.AssignValue(source.MarkPoint);
  PointLabelText.AssignValue(source.PointLabelText);
  PointLabelFont.AssignValue(source.PointLabelFont);
  PointDirection.AssignValue(source.PointDirection);
}

void TCurveBase::Clear() {
  points_.clear();
  // Erased nodes would leave current_ dangling; at end, NextPoint gives nullptr until SeekPoint is
  // called.
  current_ = points_.end();
}

TvlkCoordinate& TCurveBase::AddCoordinate(TCoordinateSet point) { return points_.emplace_back(point); }

TCurveBase::Points::iterator TCurveBase::PointAt(int index) {
  const int count = GetCount();
  // With 5 points, index 4 exceeds 5 / 2 and is found as prev(end, 2), while index 2 is
  // next(begin, 1). The index must lie in 1 .. Count.
  if (count / 2 < index) return std::prev(points_.end(), count - index + 1);
  return std::next(points_.begin(), index - 1);
}

TCurveBase::Points::const_iterator TCurveBase::PointAt(int index) const {
  const int count = GetCount();
  if (count / 2 < index) return std::prev(points_.end(), count - index + 1);
  return std::next(points_.begin(), index - 1);
}

void TCurveBase::SetCoordinate(int index, TCoordinateSet point) {
  if (index < 1) return;
  while (GetCount() < index) AddCoordinate(point);
  PointAt(index)->SetCoordinate(point);
}

void TCurveBase::SetCoordinateValue(int index, int which, double value) {
  if (index < 1) return;
  while (GetCount() < index) AddCoordinate({value, value});
  TvlkCoordinate& target = *PointAt(index);
  (which == 1 ? target.X : target.Y) = value;
}

bool TCurveBase::GetCoordinate(int index, TCoordinateSet& point) const {
  if (index < 1 || index > GetCount()) {
    if (messages_ != nullptr)
      messages_->ShowMessage(TranslateText("Error getting CoordinateSet: ") + std::to_string(index));
    return false;
  }
  point = PointAt(index)->GetCoordinate();
  return true;
}

void TCurveBase::SeekPoint(int index) {
  current_ = index >= 1 && index <= GetCount() ? std::next(points_.begin(), index - 1) : points_.end();
}

const TCoordinateSet* TCurveBase::NextPoint() {
  if (current_ == points_.end()) return nullptr;
  currentPair_ = current_->GetCoordinate();
  ++current_;
  // The pointer refers to currentPair_, which the next call overwrites.
  return &currentPair_;
}

void TCurveBase::CopyFrom(const TCurveBase& source) {
  // Without this guard, Clear would empty source before the loop reads it.
  if (&source == this) return;
  Clear();
  for (const TvlkCoordinate& point : source) AddCoordinate(point.GetCoordinate()).AssignLabel(point);
}

}  // namespace quelvor
