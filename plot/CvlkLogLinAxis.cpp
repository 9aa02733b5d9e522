/*
 * Draws plot axes in three layers. TvlkAxis takes the plot rectangle in pixels from the settings'
 * margins and draws the axis line along the bottom or left edge. TvlkAxisTickGrid adds label and
 * title sizing, the title, and a printer mode whose saved values let RestoreFromPrinter undo
 * PrepareForPrinter. TvlkLogLinAxis picks a range, maps values to pixels on a linear or base-10
 * scale, and draws each tick with its label and grid line. Ticks depend on the rectangle that Draw
 * stores first.
 */
#include "plot/CvlkLogLinAxis.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {

namespace {

// Limits at or below kTiny rule out a log scale, and a span below kTiny is widened to it before
// drawing.
constexpr double kTiny = 1e-11;
// A typed step far below the range must not draw for ever.
constexpr int kMaxTicks = 20000;
constexpr int kMaxDecades = 700;
// A minimum this close to a power of ten (relatively) starts its decade.
constexpr double kDecadeTolerance = 1e-9;

// Also true for an empty title, since find_first_not_of then gives npos.
bool TitleIsBlank(const std::string& title) { return title.find_first_not_of(' ') == std::string::npos; }

// Fixed-point label without blanks; a value that rounds to zero shows no sign.
std::string FixedLabel(double value, int decimals) {
  std::string text = FormatFixed(value, decimals, DecimalSeparator());
  // Example: -0.00 holds only a sign, zeros and separators, so it becomes 0.00.
  if (text.starts_with('-') && text.find_first_not_of("-0.,") == std::string::npos) text.erase(0, 1);
  return RemoveSpaces(text);
}

// The steps between the minor ticks of a logarithmic decade, in units of
// the decade's power P: the first `firstSteps` are u, the rest v.
struct DecadeSteps {
  double u;
  double v;
  int firstSteps;

  // Example with 10 minor ticks (u = 0.5 P, v = P, firstSteps 4): offsets run 0.5, 1, 1.5, 2 P,
  // then 3 P up to 8 P. Ticks at P plus these fall on 1.5 P, 2 P, … 9 P.
  double Offset(int j) const { return j <= firstSteps ? j * u : firstSteps * u + (j - firstSteps) * v; }
  DecadeSteps NextDecade() const { return {u * 10, v * 10, firstSteps}; }
};

DecadeSteps StepsForMinorTicks(int minorTicks, double p) {
  const double g = 10 * p;
  switch (minorTicks) {
    case 1:
      // One minor tick: offset 4 P puts it at 5 P, and the next offset, 9 P, reaches G.
      return {4 * p, 5 * p, 1};
    case 4: {
      // Four ticks: u = P and v = 2 P, giving ticks at 2, 4, 6 and 8 P.
      const double u = (g - p) / 9;
      return {u, (g - p - u) / 4, 1};
    }
    case 10:
      return {0.5 * p, p, 4};
    case 44:
      // Steps of 0.2 P: ticks from 1.2 P up to 9.8 P.
      return {2 * g / 100, 2 * g / 100, 1};
    default:  // 8, 17 and 89
      // Equal steps of 9 P / (m + 1): 8 ticks fall on 2 P to 9 P, 17 on every 0.5 P, 89 on every
      // 0.1 P.
      return {(g - p) / (minorTicks + 1), (g - p) / (minorTicks + 1), 1};
  }
}

bool IsLogMinorTickCount(int m) { return m == 1 || m == 4 || m == 8 || m == 10 || m == 17 || m == 44 || m == 89; }

}  // namespace

// ---- TvlkAxis ----

void TvlkAxis::AssignAxis(const TvlkAxis& source) {
  AxisStyle.AssignValue(source.AxisStyle);
  AxisKind = source.AxisKind;
  PlotTop = source.PlotTop;
  PlotBottom = source.PlotBottom;
  PlotLeft = source.PlotLeft;
  PlotRight = source.PlotRight;
}

void TvlkAxis::Draw(TvlkCanvas& canvas, TvlkSurfaceView& surface, const TvlkPlotSettings& settings) {
  AxisStyle.SetPen(canvas, false);
  // The rectangle lies inside the margins: with PlotHeight 400 and a bottom margin of 50 pixels,
  // PlotBottom is 350. ValueToPixel reads these values.
  PlotTop = settings.YTop.ToPixels();
  PlotBottom = settings.PlotHeight - settings.YBottom.ToPixels();
  PlotLeft = settings.XLeft.ToPixels();
  PlotRight = settings.PlotWidth - settings.XRight.ToPixels();
  if (IsHorizontal()) {
    surface.MoveToPixel(canvas, {PlotLeft, PlotBottom});
    surface.LineToPixel(canvas, {PlotRight, PlotBottom});
  } else {
    surface.MoveToPixel(canvas, {PlotLeft, PlotTop});
    surface.LineToPixel(canvas, {PlotLeft, PlotBottom});
  }
  surface.EndLine();
}

// ---- TvlkAxisTickGrid ----

TvlkAxisTickGrid::TvlkAxisTickGrid(std::uint8_t kind) : TvlkAxis(kind) { GridStyle.Color.Value = plotcolor::Silver; }

void TvlkAxisTickGrid::AssignAxis(const TvlkAxis& source) {
  // The reference cast throws std::bad_cast for another type. It runs before any member is copied,
  // so a failed assignment changes nothing.
  const auto& typed = dynamic_cast<const TvlkAxisTickGrid&>(source);
  TvlkAxis::AssignAxis(source);
  Title.AssignValue(typed.Title);
  TitleFont.AssignValue(typed.TitleFont);
  TitleMargin.AssignValue(typed.TitleMargin);
  PixelsPerMMX = typed.PixelsPerMMX;
  PixelsPerMMY = typed.PixelsPerMMY;
  LabelsLeft = typed.LabelsLeft;
  LabelsBottom = typed.LabelsBottom;
  cMax.AssignValue(typed.cMax);
  cMin.AssignValue(typed.cMin);
  AutoMaxMin.AssignValue(typed.AutoMaxMin);
  MajorTickLength.AssignValue(typed.MajorTickLength);
  TickNumSpace.AssignValue(typed.TickNumSpace);
  MajorTickSpace.AssignValue(typed.MajorTickSpace);
  MinorTickPrMajor.AssignValue(typed.MinorTickPrMajor);
  MinorTickLength.AssignValue(typed.MinorTickLength);
  LabelType.AssignValue(typed.LabelType);
  LabelNumDec.AssignValue(typed.LabelNumDec);
  LabelFont.AssignValue(typed.LabelFont);
  LabelMinor.AssignValue(typed.LabelMinor);
  LabelMajor.AssignValue(typed.LabelMajor);
  GridMajor.AssignValue(typed.GridMajor);
  GridMinor.AssignValue(typed.GridMinor);
  GridStyle.AssignValue(typed.GridStyle);
  TimeOptions = typed.TimeOptions;
}

void TvlkAxisTickGrid::SetScaling(bool on) {
  // Only the title margin and font, the two tick lengths, the label spacing and the label font
  // follow scaling; line styles do not.
  TitleMargin.Scaling = TitleFont.Scaling = MajorTickLength.Scaling = on;
  TickNumSpace.Scaling = MinorTickLength.Scaling = LabelFont.Scaling = on;
}

void TvlkAxisTickGrid::SetScaleFactor(double factor) {
  TitleMargin.ScaleFactor = TitleFont.ScaleFactor = MajorTickLength.ScaleFactor = factor;
  TickNumSpace.ScaleFactor = MinorTickLength.ScaleFactor = LabelFont.ScaleFactor = factor;
}

std::string TvlkAxisTickGrid::LabelText(double value) const {
  switch (LabelType.Value) {
    case TLabelType::ltExponential:
      return FormatExpLabel(LabelNumDec.IntValue, value);
    case TLabelType::ltTimeAxis:
      return FormatTimeLabel(TimeOptions, value);
    case TLabelType::ltFixed:
      break;
  }
  // Fixed is also the fall-back for any other label type.
  return FixedLabel(value, LabelNumDec.IntValue);
}

int TvlkAxisTickGrid::GetLabelWidth(TvlkCanvas& canvas) {
  LabelFont.ApplyTo(canvas);
  // Only the labels of cMax and cMin are measured. The result adds the major tick length, the
  // label spacing and 2 pixels.
  const int widest = std::max(canvas.TextWidth(LabelText(cMax.Value)), canvas.TextWidth(LabelText(cMin.Value)));
  return MajorTickLength.ToPixels(PixelsPerMMX) + widest + TickNumSpace.ToPixels(PixelsPerMMX) + 2;
}

int TvlkAxisTickGrid::GetLabelHeight(TvlkCanvas& canvas) {
  LabelFont.ApplyTo(canvas);
  return MajorTickLength.ToPixels(PixelsPerMMY) + canvas.TextHeight("99") + TickNumSpace.ToPixels(PixelsPerMMY);
}

int TvlkAxisTickGrid::GetTitleLength() const {
  // A title of only spaces counts as none; callers read a length above 0 as "a title is drawn".
  return TitleIsBlank(Title.Value) ? 0 : static_cast<int>(Title.Value.size());
}

std::string TvlkAxisTickGrid::DrawnTitle() const {
  // Example: with hours, minutes and seconds set, parts becomes hh:mm:ss. No separator goes before
  // the first part.
  if (LabelType.Value != TLabelType::ltTimeAxis || !SameText(Title.Value, "DefaultTime")) return Title.Value;
  std::string parts;
  const auto add = [&parts](const char* separator, const char* part) {
    if (!parts.empty()) parts += separator;
    parts += part;
  };
  if (TimeOptions.Contains(TTimeOption::toDays)) add("", "dd");
  if (TimeOptions.Contains(TTimeOption::toHour)) add("-", "hh");
  if (TimeOptions.Contains(TTimeOption::toMin)) add(":", "mm");
  if (TimeOptions.Contains(TTimeOption::toSec)) add(":", "ss");
  if (TimeOptions.Contains(TTimeOption::toMSec)) add(".", "ms");
  return TranslateText("Time") + " [" + parts + "]";
}

void TvlkAxisTickGrid::Draw(TvlkCanvas& canvas, TvlkSurfaceView& surface, const TvlkPlotSettings& settings) {
  TvlkAxis::Draw(canvas, surface, settings);
  if (IsHorizontal()) {
    // DrawTick draws horizontal labels at LabelsBottom, so it is set here before any tick. The
    // title sits a title margin below it.
    LabelsBottom = PlotBottom + GetLabelHeight(canvas);
    if (GetTitleLength() > 0) {
      TitleFont.ApplyTo(canvas);
      const std::string title = DrawnTitle();
      surface.DrawTextBottomCenter(
          canvas, {(PlotLeft + PlotRight) / 2, LabelsBottom + TitleMargin.ToPixels(PixelsPerMMY) + canvas.TextHeight(title)},
          title);
    }
  } else {
    // LabelsLeft is the left edge of the widest label; the title is drawn vertically a title
    // margin to its left.
    LabelsLeft = PlotLeft - GetLabelWidth(canvas);
    if (GetTitleLength() > 0) {
      TitleFont.ApplyTo(canvas);
      const std::string title = DrawnTitle();
      surface.DrawVerticalText(canvas,
                               {LabelsLeft - TitleMargin.ToPixels(PixelsPerMMX),
                                canvas.TextWidth(title) / 2 + (PlotTop + PlotBottom) / 2},
                               title);
    }
  }
}

void TvlkAxisTickGrid::PrepareForPrinter(double printerPixelsPerMMX, double printerPixelsPerMMY, bool allBlack,
                                         int addWidth) {
  // Colours are saved only under allBlack, so RestoreFromPrinter must get the same allBlack and
  // addWidth as this call.
  if (allBlack) {
    savedAxisColor_ = AxisStyle.Color.Value;
    saved_.titleColor = TitleFont.Value().color;
    saved_.gridColor = GridStyle.Color.Value;
    saved_.labelColor = LabelFont.Value().color;
    AxisStyle.Color.Value = GridStyle.Color.Value = plotcolor::Black;
    Font title = TitleFont.Value();
    title.color = plotcolor::Black;
    TitleFont.SetValue(title);
    Font label = LabelFont.Value();
    label.color = plotcolor::Black;
    LabelFont.SetValue(label);
  }
  // Each length is saved, then turned into millimetres at the current resolution so it keeps its
  // size on the printer. RestoreFromPrinter copies the saved values back.
  const double across = AcrossPixelsPerMM();
  const std::pair<TvlkUnitValue*, TvlkUnitValue*> lengths[] = {{&TitleMargin, &saved_.titleMargin},
                                                               {&MajorTickLength, &saved_.majorTickLength},
                                                               {&TickNumSpace, &saved_.tickNumSpace},
                                                               {&MinorTickLength, &saved_.minorTickLength}};
  for (auto [length, saved] : lengths) {
    saved->AssignValue(*length);
    length->UnitValue = length->ToMM(across);
    length->UnitType = TUnitType::utmm;
  }
  GridStyle.Width.IntValue += addWidth;
  PixelsPerMMX = printerPixelsPerMMX;
  PixelsPerMMY = printerPixelsPerMMY;
}

void TvlkAxisTickGrid::RestoreFromPrinter(double screenPixelsPerMMX, double screenPixelsPerMMY, bool allBlack,
                                          int addWidth) {
  if (allBlack) {
    AxisStyle.Color.Value = savedAxisColor_;
    GridStyle.Color.Value = saved_.gridColor;
    Font title = TitleFont.Value();
    title.color = saved_.titleColor;
    TitleFont.SetValue(title);
    Font label = LabelFont.Value();
    label.color = saved_.labelColor;
    LabelFont.SetValue(label);
  }
  TitleMargin.AssignValue(saved_.titleMargin);
  MajorTickLength.AssignValue(saved_.majorTickLength);
  TickNumSpace.AssignValue(saved_.tickNumSpace);
  MinorTickLength.AssignValue(saved_.minorTickLength);
  GridStyle.Width.IntValue -= addWidth;
  PixelsPerMMX = screenPixelsPerMMX;
  PixelsPerMMY = screenPixelsPerMMY;
}

// ---- TvlkLogLinAxis ----

TvlkLogLinAxis::TvlkLogLinAxis(std::uint8_t kind) : TvlkAxisTickGrid(kind) {}

void TvlkLogLinAxis::AssignAxis(const TvlkAxis& source) {
  const auto& typed = dynamic_cast<const TvlkLogLinAxis&>(source);
  // The cast comes first, so a wrong source leaves this axis untouched. SetAxisType runs after the
  // base copy because its check reads the copied cMax and cMin.
  TvlkAxisTickGrid::AssignAxis(source);
  SetAxisType(typed.axisType_);
}

void TvlkLogLinAxis::SetAxisType(const TDvlkAxisType& axisType) {
  axisType_.AssignValue(axisType);
  // A log type falls back to linear when either limit is at or below kTiny.
  if (cMax.Value <= kTiny || cMin.Value <= kTiny) axisType_.Value = TAxisType::atLinear;
}

void TvlkLogLinAxis::SetAxisType(TAxisType axisType) {
  TDvlkAxisType value = axisType_;
  value.Value = axisType;
  SetAxisType(value);
}

std::string TvlkLogLinAxis::LabelText(double value) const {
  // The handler is asked only for fixed labels, and its spaces are removed like those of a
  // built-in label.
  if (LabelType.Value == TLabelType::ltFixed && OnGetLabelText) {
    std::string text = OnGetLabelText(*this, value);
    return RemoveSpaces(text);
  }
  return TvlkAxisTickGrid::LabelText(value);
}

int TvlkLogLinAxis::GetLabelWidth(TvlkCanvas& canvas) {
  // With a handler, its longest string is measured instead of the labels of cMax and cMin.
  if (LabelType.Value != TLabelType::ltFixed || !OnGetMaxStr) return TvlkAxisTickGrid::GetLabelWidth(canvas);
  LabelFont.ApplyTo(canvas);
  const int widest = canvas.TextWidth(OnGetMaxStr(*this, canvas));
  return MajorTickLength.ToPixels(PixelsPerMMX) + widest + TickNumSpace.ToPixels(PixelsPerMMX) + 2;
}

void TvlkLogLinAxis::SetAutoRange(double min, double max) {
  // Infinite or NaN limits leave the range and the steps as they were.
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  // A logarithmic axis cannot show a limit at or below zero.
  if (axisType_.Value == TAxisType::atLog && (min <= kTiny || max <= kTiny)) axisType_.Value = TAxisType::atLinear;
  TAxisSteps steps{MajorTickSpace.Value, 0, MinorTickPrMajor.IntValue, LabelNumDec.IntValue};
  if (axisType_.Value == TAxisType::atLog) {
    const TLeadDigit low = GetLeadDigit(min);
    const TLeadDigit high = GetLeadDigit(max);
    // On a log axis: 8 minor ticks, and decimals taken from a negative power of the minimum;
    // otherwise LabelNumDec keeps its value. The limits are rebuilt from the lead digits and
    // powers of min and max.
    steps.Step = (max - min) / 10;
    steps.MinorTicks = 8;
    if (low.Power < 0) steps.NumDec = -low.Power;
    min = (low.Lead - 1) * Pow10(low.Power);
    max = high.Lead * Pow10(high.Power);
  } else if (LabelType.Value == TLabelType::ltTimeAxis) {
    GetNiceTimeRange(min, max, AxisKind == 1, steps, TimeOptions);
  } else {
    GetNiceRange(min, max, AxisKind == 1, steps);
  }
  cMin.Value = min;
  cMax.Value = max;
  LabelNumDec.IntValue = steps.NumDec;
  MajorTickSpace.Value = steps.Step;
  MinorTickPrMajor.IntValue = steps.MinorTicks;
}

int TvlkLogLinAxis::ValueToPixel(double value) const {
  // The log scale is used only when the value and both limits are positive; otherwise the value is
  // placed linearly, even on a log axis.
  const bool log = axisType_.Value == TAxisType::atLog && value > 0 && cMin.Value > 0 && cMax.Value > 0;
  const double from = log ? std::log10(cMin.Value) : cMin.Value;
  const double to = log ? std::log10(cMax.Value) : cMax.Value;
  const double at = log ? std::log10(value) : value;
  // A zero span, or a NaN, puts the value at the left or bottom edge instead of dividing by zero.
  if (!(std::fabs(to - from) > 0)) return IsHorizontal() ? PlotLeft : PlotBottom;
  // Example: cMin 0, cMax 10, PlotLeft 50, PlotRight 550 puts value 2.5 at 50 + 125 = 175. On a
  // log axis from 1 to 100, value 10 lands halfway.
  if (IsHorizontal()) return PlotLeft + RoundToInt((at - from) * (PlotRight - PlotLeft) / (to - from));
  return PlotBottom - RoundToInt((at - from) * (PlotBottom - PlotTop) / (to - from));
}

void TvlkLogLinAxis::Draw(TvlkCanvas& canvas, TvlkSurfaceView& surface, const TvlkPlotSettings& settings) {
  TvlkAxisTickGrid::Draw(canvas, surface, settings);
  // The widened span is stored in cMax, so ValueToPixel and the tick step see a nonzero span.
  if (std::fabs(cMax.Value - cMin.Value) < kTiny) cMax.Value = cMin.Value + kTiny;
  if (axisType_.Value == TAxisType::atLog && (cMax.Value <= kTiny || cMin.Value <= kTiny))
    axisType_.Value = TAxisType::atLinear;
  if (axisType_.Value == TAxisType::atLog)
    DrawLogTicks(canvas, surface);
  else
    DrawLinearTicks(canvas, surface);
}

void TvlkLogLinAxis::DrawLinearTicks(TvlkCanvas& canvas, TvlkSurfaceView& surface) {
  const double min = cMin.Value;
  // Adding kTiny to cMax keeps a tick that rounding puts just above the maximum.
  const double limit = cMax.Value + kTiny;
  // A step below kTiny makes the whole range one step, with ticks at the two limits only.
  const double step = MajorTickSpace.Value < kTiny ? cMax.Value - cMin.Value : MajorTickSpace.Value;
  const int minorTicks = std::max(MinorTickPrMajor.IntValue, 0);
  // Minor ticks divide the step actually drawn.
  const double minorStep = step / (minorTicks + 1);
  int drawn = 0;
  // Ticks at min + k step: no accumulated error adds or drops a tick.
  for (int k = 0; drawn < kMaxTicks; ++k) {
    const double major = min + k * step;
    if (!(major <= limit)) break;
    DrawTick(canvas, surface, major, false, LabelMajor.Value);
    ++drawn;
    // Example: min 0, step 2 and 3 minor ticks give minorStep 0.5 and ticks at 0, 0.5, 1, 1.5, 2
    // and so on. kMaxTicks counts majors and minors together.
    for (int i = 1; i <= minorTicks && drawn < kMaxTicks; ++i) {
      const double minor = major + i * minorStep;
      if (minor > limit) break;
      DrawTick(canvas, surface, minor, true, LabelMinor.Value);
      ++drawn;
    }
  }
}

void TvlkLogLinAxis::DrawLogTicks(TvlkCanvas& canvas, TvlkSurfaceView& surface) {
  // A count StepsForMinorTicks cannot handle is replaced by 8, and the 8 is stored.
  if (!IsLogMinorTickCount(MinorTickPrMajor.IntValue)) MinorTickPrMajor.IntValue = 8;
  const int m = MinorTickPrMajor.IntValue;
  const double min = cMin.Value;
  const double limit = cMax.Value + kTiny;
  const TLeadDigit lead = GetLeadDigit(min);
  const double p = Pow10(lead.Power);
  const double g = 10 * p;
  // Majors stand at powers of ten: 150 or 120 starts no decade.
  const bool decadeStart = lead.Lead == 2 && std::fabs(min - p) <= kDecadeTolerance * p;
  DecadeSteps steps = StepsForMinorTicks(m, p);
  // A minor tick's label is left out where it would touch the label before
  // it or the next decade's: close to a decade the ticks crowd.
  std::optional<double> lastLabel;
  // A tick gets a label if minor labels are on, or if it stands in for a major label and major
  // labels are on. The clearance checks can then only remove that label.
  const auto drawMinor = [&](double tick, bool labelAsMajor, double nextDecade) {
    bool labelled = LabelMinor.Value || (labelAsMajor && LabelMajor.Value);
    if (labelled && lastLabel) labelled = LabelsKeepClear(canvas, *lastLabel, tick);
    if (labelled && LabelMajor.Value && nextDecade <= limit) labelled = LabelsKeepClear(canvas, tick, nextDecade);
    DrawTick(canvas, surface, tick, true, labelled);
    if (labelled) lastLabel = tick;
  };
  // When min starts its decade, min itself is drawn as the first major tick.
  double decade = min;
  if (!decadeStart) {
    // The partial decade from cMin up to G, its first tick labelled.
    int j = 0;
    while (j < m && p + steps.Offset(j) < min) ++j;
    bool first = true;
    for (; j <= m; ++j) {
      const double tick = p + steps.Offset(j);
      if (!(tick < g && tick <= limit)) break;
      // The last tick before the limit is labelled too, so the range's upper end is marked.
      const bool lastBeforeEnd = p + steps.Offset(j + 1) > limit;
      drawMinor(tick, first || lastBeforeEnd, g);
      first = false;
    }
    decade = g;
    steps = steps.NextDecade();
  }
  for (int d = 0; d < kMaxDecades && decade <= limit; ++d) {
    DrawTick(canvas, surface, decade, false, LabelMajor.Value);
    if (LabelMajor.Value) lastLabel = decade;
    const double next = 9 * decade < kTiny ? decade + (cMax.Value - cMin.Value) : decade * 10;
    for (int j = 1; j <= m; ++j) {
      const double tick = decade + steps.Offset(j);
      if (tick > limit) break;
      // Inside a full decade, only the last tick before the limit stands in for a major label.
      drawMinor(tick, decade + steps.Offset(j + 1) > limit, next);
    }
    decade = next;
    steps = steps.NextDecade();
  }
}

bool TvlkLogLinAxis::LabelsKeepClear(TvlkCanvas& canvas, double a, double b) const {
  LabelFont.ApplyTo(canvas);
  const std::string textA = LabelText(a);
  const std::string textB = LabelText(b);
  // Example: labels 30 and 20 pixels wide need 25 pixels plus the gap (at least 2) between their
  // ticks on a horizontal axis.
  const int gap = std::max(2, canvas.TextHeight("0") / 4);
  const int room = IsHorizontal() ? (canvas.TextWidth(textA) + canvas.TextWidth(textB) + 1) / 2
                                  : (canvas.TextHeight(textA) + canvas.TextHeight(textB) + 1) / 2;
  return std::abs(ValueToPixel(a) - ValueToPixel(b)) >= room + gap;
}

void TvlkLogLinAxis::DrawTick(TvlkCanvas& canvas, TvlkSurfaceView& surface, double value, bool minor,
                              bool labelled) {
  const int pos = ValueToPixel(value);
  // Ticks point outward: below a horizontal axis, left of a vertical one.
  const TvlkUnitValue& length = minor ? MinorTickLength : MajorTickLength;
  AxisStyle.SetPen(canvas, false);
  if (IsHorizontal()) {
    surface.MoveToPixel(canvas, {pos, PlotBottom});
    surface.LineToPixel(canvas, {pos, PlotBottom + length.ToPixels(PixelsPerMMY)});
  } else {
    surface.MoveToPixel(canvas, {PlotLeft, pos});
    surface.LineToPixel(canvas, {PlotLeft - length.ToPixels(PixelsPerMMX), pos});
  }
  surface.EndLine();
  LabelFont.ApplyTo(canvas);
  if (labelled) {
    const std::string text = LabelText(value);
    if (IsHorizontal()) {
      surface.DrawTextBottomCenter(canvas, {pos, LabelsBottom}, text);
    } else {
      // Vertical labels stop short by the major tick length and spacing even on minor ticks, so
      // every label's right edge lines up.
      const int x = PlotLeft - MajorTickLength.ToPixels(PixelsPerMMX) - TickNumSpace.ToPixels(PixelsPerMMX) -
                    canvas.TextWidth(text) - 2;
      surface.DrawTextLeftMiddle(canvas, {x, pos}, text);
    }
  }
  if (minor ? GridMinor.Value : GridMajor.Value) {
    GridStyle.SetPen(canvas, false);
    if (IsHorizontal()) {
      surface.MoveToPixel(canvas, {pos, PlotTop});
      surface.LineToPixel(canvas, {pos, PlotBottom});
    } else if (pos != PlotBottom) {
      surface.MoveToPixel(canvas, {PlotLeft, pos});
      surface.LineToPixel(canvas, {PlotRight, pos});
    }
    surface.EndLine();
  }
}

bool TvlkLogLinAxis::FitOwnMargin(TvlkCanvas& canvas, TvlkPlotSettings& settings) {
  const bool horizontal = IsHorizontal();
  // A horizontal axis sizes the bottom margin; a vertical one sizes the left margin.
  TvlkMarginValue& margin = horizontal ? settings.YBottom : settings.XLeft;
  if (settings.PageMode()) margin.ResetPageValue();
  const int before = margin.CurrentValue();
  int needed = horizontal ? GetLabelHeight(canvas) : GetLabelWidth(canvas);
  if (GetTitleLength() > 0) {
    TitleFont.ApplyTo(canvas);
    const std::string title = DrawnTitle();
    needed += horizontal ? TitleMargin.ToPixels(PixelsPerMMY) + canvas.TextHeight(title)
                         : TitleMargin.ToPixels(PixelsPerMMX) + canvas.TextHeight(title);
  }
  const int letter = horizontal ? canvas.TextHeight("A") : canvas.TextWidth("A");
  const bool scaled = settings.PageMode() && margin.ScaleFactor() > 0;
  // One letter's size is added as room. In page mode the needed part is divided by the scale
  // factor: needed 60 at factor 2 sets 30 plus the letter.
  margin.SetPixels(letter + (scaled ? RoundToInt(needed / margin.ScaleFactor()) : needed));
  return margin.CurrentValue() != before;
}

bool TvlkLogLinAxis::FitMargin(TvlkCanvas& canvas, TvlkPlotSettings& settings) {
  if (IsHorizontal() && settings.PageMode()) settings.XLeft.ResetPageValue();
  if (!IsHorizontal() && settings.PageMode()) settings.YBottom.ResetPageValue();
  bool changed = FitOwnMargin(canvas, settings);
  // Only a vertical axis with linked settings goes further; a linked surface that is not a
  // TvlkAxesOwner gives nullptr from the cast.
  auto* other = IsHorizontal() || !settings.Linked ? nullptr : dynamic_cast<TvlkAxesOwner*>(settings.LinkedSurface);
  if (other == nullptr || &other->PlotSettings() == &settings) return changed;
  TvlkPlotSettings& otherSettings = other->PlotSettings();
  // A linked margin with no resolution borrows this one's, so its ToPixels below has a scale.
  if (otherSettings.XLeft.PixelsPerMM == 0) otherSettings.XLeft.PixelsPerMM = settings.XLeft.PixelsPerMM;
  other->VerticalAxis().FitOwnMargin(canvas, otherSettings);
  const int own = settings.XLeft.ToPixels();
  const int theirs = otherSettings.XLeft.ToPixels();
  // Both left margins take the larger value, so the two plots' vertical axes stand at the same x.
  // Raising the other margin does not count as a change here.
  if (own < theirs) {
    settings.XLeft.SetPixels(theirs);
    changed = true;
  } else if (theirs < own) {
    otherSettings.XLeft.SetPixels(own);
  }
  return changed;
}

}  // namespace quelvor
