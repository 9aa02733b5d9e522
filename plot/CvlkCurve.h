#pragma once
// A named curve of a plot with its type and curve label.

#include <optional>
#include <string_view>
#include <vector>

#include "plot/CvlkACurve.h"

namespace quelvor {

class TvlkCurve : public TvlkACurve {
 public:
  explicit TvlkCurve(TvlkSurfaceView* surface = nullptr, TvlkPlotMessages* messages = nullptr);

  void SetCurveLabel(const TvlkCurveLabel& label) { CurveLabel.Assign(label); }
  void SetNameFont(const TDvlkFont& font) { NameFont.AssignValue(font); }
  void SetName(const TvlkString& name) { Name.AssignValue(name); }
  // Points, line style, label, type, name and name font.
  void Assign(const TvlkCurve& source);
  // Line style, curve label, name font and the point labels' fonts.
  void SetScaling(bool on);
  void SetScaleFactor(double factor);
  // Wider lines, black when asked, and symbol and label lengths kept in
  // their on-screen size for the printer; RestoreAfterPrint undoes it.
  void PrepareForPrint(double pixelsPerMMX, double pixelsPerMMY, int addWidth, bool allBlack);
  void RestoreAfterPrint(bool allBlack);

  // The pen first (wider for a labelled curve), then as a plain curve.
  void DrawLastSegment(TvlkSurfaceView& surface, TvlkCanvas& canvas) override;
  void Draw(TvlkSurfaceView& surface, TvlkCanvas& canvas) override;

  // Places and draws the curve label (nothing without a label type, with
  // fewer than two points or when the last drawing showed nothing), then the
  // point labels when the last drawing met any. Transparent leaves the curve
  // label's background unpainted. With placed (the boxes of the labels
  // drawn before) an inside label that would cover one of them moves along
  // the curve to the nearest point where it covers none, and its box is
  // added.
  void DrawLabel(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool transparent, std::vector<TRect>* placed = nullptr);

  // Extent of Name in NameFont.
  int NameWidth(TvlkCanvas& canvas) const;
  int NameHeight(TvlkCanvas& canvas) const;

  TvlkCurveLabel CurveLabel;
  int CurveType = 1;
  TvlkString Name;
  TDvlkFont NameFont;

  // Label placement of the last drawing pass.
  int LabelX = 0;
  int LabelY = 0;
  double LabelAngle = 0;
  TCurveCrossing MiddleCrossing;
  bool LabelFailed = false;

 private:
  void SetPenForLines(TvlkCanvas& canvas) const;
  void DrawCurveLabel(TvlkSurfaceView& surface, TvlkCanvas& canvas, bool transparent, std::vector<TRect>* placed);
  void DrawPointLabels(TvlkSurfaceView& surface, TvlkCanvas& canvas) const;
  std::optional<TPoint> PointPixel(const TvlkSurfaceView& surface, int index) const;
  bool FindMiddle(const TvlkSurfaceView& surface);
  bool ComputeLabelAngle(const TvlkSurfaceView& surface, int index, TLabelEnd end);
  double TextAngle() const;
  void PlaceOutsideLabel(TvlkSurfaceView& surface, TvlkCanvas& canvas, const TCurveCrossing& record,
                         std::string_view text);
  bool PlaceInsideLabel(const TvlkSurfaceView& surface, TvlkCanvas& canvas, TPoint anchor, bool middle,
                        std::string_view text);
  void SlideLabel(const TvlkSurfaceView& surface, TvlkCanvas& canvas, int index, TLabelEnd end, std::string_view text);
  void AvoidPlacedLabels(const TvlkSurfaceView& surface, TvlkCanvas& canvas, int index, TLabelEnd end,
                         std::string_view text, const std::vector<TRect>& placed);
  TRect LabelBox(TvlkCanvas& canvas, std::string_view text) const;
  // The first border the text box crosses: 1 right, 2 top, 3 left, 4 bottom.
  int CrossedBorder(TvlkCanvas& canvas, std::string_view text) const;

  int savedWidth_ = 0;
  ColorValue savedColor_ = 0;
  ColorValue savedLabelColor_ = 0;
  TvlkUnitValue savedSymSize_;
  TvlkUnitValue savedTickLength_;
  TvlkUnitValue savedTickSpace_;
};

}  // namespace quelvor
