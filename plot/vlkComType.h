#pragma once
// Enumerations of the plot library and its setting values. Every adjustable
// plot setting is a small value object with Enabled and Visible switches,
// which the plot dialogs read to enable and show the control that edits it;
// settings are copied only through AssignValue. Length values and fonts can
// be scaled by a factor (page mode keeps the proportions of the sheet).

#include <cstdint>
#include <string>

#include "core/CvlkSafeIniFile.h"
#include "plot/vlkPlotCanvas.h"

namespace quelvor {

enum class TLabelType { ltFixed, ltExponential, ltTimeAxis };
enum class TAxisType { atLinear, atLog };
enum class TUnitType { utmm, utPix };
enum class TTextAnchor { taScreen, taCoordinates };
enum class TCurveLabelType { ltNone, ltOnlyText, ltTextValue };
enum class TLabelOrientation { loVert, loHorz, loAngular };
enum class TLabelPos { lpInside, lpOutside };
enum class TLabelEnd { leFirst, leLast, leMiddle };
enum class TPointLabelDirection {
  pldNorth,
  pldNorthEast,
  pldEast,
  pldSouthEast,
  pldSouth,
  pldSouthWest,
  pldWest,
  pldNorthWest
};
enum class TWaterMarkPos {
  wmUpLeft,
  wmUpCenter,
  wmUpRight,
  wmLeft,
  wmCenter,
  wmRight,
  wmDownLeft,
  wmDownCenter,
  wmDownRight
};
enum class TPrinterOrientation { poPortrait, poLandscape };

// Pixel arithmetic: rounding halves to even, truncation toward zero, both
// clamped to the int range (NaN gives 0), so no length overflows a pixel.
int RoundToInt(double value);
int TruncToInt(double value);

// Fixed-point text with the given decimals (0 to 18), no thousands separator.
std::string FormatFixed(double value, int decimals, char decimalSeparator);

class TvlkDialogValue {
 public:
  virtual ~TvlkDialogValue() = default;

  // Copies Enabled and Visible; descendants copy their own members too. A
  // source of another class throws std::bad_cast and changes nothing.
  virtual void AssignValue(const TvlkDialogValue& source);

  bool Enabled = true;
  bool Visible = true;

 protected:
  TvlkDialogValue() = default;
  TvlkDialogValue(const TvlkDialogValue&) = default;
  TvlkDialogValue& operator=(const TvlkDialogValue&) = default;
};

// A setting with one plain Value.
template <typename T>
class TvlkValue : public TvlkDialogValue {
 public:
  TvlkValue() = default;
  explicit TvlkValue(T value) : Value(std::move(value)) {}

  void AssignValue(const TvlkDialogValue& source) override {
    const auto& typed = dynamic_cast<const TvlkValue&>(source);
    TvlkDialogValue::AssignValue(source);
    Value = typed.Value;
  }

  T Value{};
};

using TvlkDouble = TvlkValue<double>;
using TvlkString = TvlkValue<std::string>;
using TvlkBoolean = TvlkValue<bool>;
using TDvlkColor = TvlkValue<ColorValue>;
using TDvlkPenStyle = TvlkValue<PenStyle>;
using TDvlkLabelType = TvlkValue<TLabelType>;
using TDPointLabelDirection = TvlkValue<TPointLabelDirection>;
using TDvlkAxisType = TvlkValue<TAxisType>;
using TDvlkTextAnchor = TvlkValue<TTextAnchor>;
using TDvlkCurveLabelType = TvlkValue<TCurveLabelType>;
using TDvlkLabelPos = TvlkValue<TLabelPos>;
using TDvlkLabelEnd = TvlkValue<TLabelEnd>;
using TDvlkLabelOrientation = TvlkValue<TLabelOrientation>;

class TvlkInteger : public TvlkDialogValue {
 public:
  TvlkInteger() = default;
  explicit TvlkInteger(int value) : IntValue(value) {}

  void AssignValue(const TvlkDialogValue& source) override;
  // IntValue, or IntValue times ScaleFactor truncated while Scaling.
  int ScaledValue() const;

  int IntValue = 0;
  double ScaleFactor = 1.0;
  bool Scaling = false;
};

// A length in millimetres or pixels.
class TvlkUnitValue : public TvlkDialogValue {
 public:
  TvlkUnitValue() = default;
  TvlkUnitValue(int value, TUnitType unitType) : UnitValue(value), UnitType(unitType) {}

  void AssignValue(const TvlkDialogValue& source) override;
  // UnitValue, or UnitValue times ScaleFactor rounded while Scaling.
  int ScaledValue() const;
  // The (scaled) length in pixels of a device with this resolution.
  int ToPixels(double pixelsPerMM) const;
  // The unscaled length in millimetres; a pixel length on a device without a
  // resolution gives 0.
  int ToMM(double pixelsPerMM) const;

  int UnitValue = 0;
  TUnitType UnitType = TUnitType::utmm;
  double ScaleFactor = 1.0;
  bool Scaling = false;
};

class TDvlkFont : public TvlkDialogValue {
 public:
  TDvlkFont();

  void AssignValue(const TvlkDialogValue& source) override;
  const Font& Value() const { return font_; }
  void SetValue(const Font& font) { font_ = font; }
  // The font as drawn: its size times ScaleFactor, truncated, while Scaling.
  Font ScaledFont() const;
  void ApplyTo(TvlkCanvas& canvas) const;

  double ScaleFactor = 1.0;
  bool Scaling = false;

 private:
  Font font_;
};

// The orientation a plot is printed in. The value is the plot's own: a print
// job hands it to its printer when it starts (also a PDF printer on a machine
// without printers).
class TDvlkPrinterOrientation : public TvlkDialogValue {
 public:
  void AssignValue(const TvlkDialogValue& source) override;
  TPrinterOrientation Value() const { return value_; }
  void SetValue(TPrinterOrientation orientation) { value_ = orientation; }
  bool Landscape() const { return value_ == TPrinterOrientation::poLandscape; }

 private:
  TPrinterOrientation value_ = TPrinterOrientation::poPortrait;
};

// Pen and symbols of a curve (or of an axis or grid).
class TvlkLineStyle : public TvlkDialogValue {
 public:
  TvlkLineStyle();

  void AssignValue(const TvlkDialogValue& source) override;
  // Pen colour, width (plus LabeledAddWidth for a labelled curve) and style.
  void SetPen(TvlkCanvas& canvas, bool labeled) const;
  // Scaling switch and factor of Width and SymSize.
  void SetScaling(bool on);
  void SetScaleFactor(double factor);

  TvlkInteger Width{1};
  TDvlkColor Color{plotcolor::Black};
  TDvlkPenStyle PenStyle{quelvor::PenStyle::Solid};
  TvlkBoolean LineBetweenPts{true};
  TvlkBoolean ShouldDraw{true};
  TvlkBoolean Symbols{false};
  TvlkUnitValue SymSize{2, TUnitType::utmm};
  // 0 square, 1 circle, 2 triangle, 3 star, 4 to 6 the first three filled.
  std::uint8_t SymbolType = 0;
  TvlkInteger SymFreq{1};
  TvlkInteger LabeledAddWidth{0};
};

// The label settings of one curve. While LabelEnd is leMiddle, LabelPos is
// lpInside.
class TvlkCurveLabel {
 public:
  TvlkCurveLabel();

  void Assign(const TvlkCurveLabel& source);
  // FrontText, the value with NumLength significant digits and NumDecimals
  // decimals, and BackText, joined without separators for ltTextValue;
  // FrontText alone otherwise.
  std::string GetText() const;
  std::string GetText(char decimalSeparator) const;
  // Scaling switch and factor of Font, TickLength and TickSpace.
  void SetScaling(bool on);
  void SetScaleFactor(double factor);

  TDvlkFont& Font() { return font_; }
  const TDvlkFont& Font() const { return font_; }
  TvlkInteger& NumLength() { return numLength_; }
  const TvlkInteger& NumLength() const { return numLength_; }
  TvlkInteger& NumDecimals() { return numDecimals_; }
  const TvlkInteger& NumDecimals() const { return numDecimals_; }
  TvlkString& FrontText() { return frontText_; }
  const TvlkString& FrontText() const { return frontText_; }
  TvlkString& BackText() { return backText_; }
  const TvlkString& BackText() const { return backText_; }
  TvlkDouble& Value() { return value_; }
  const TvlkDouble& Value() const { return value_; }
  TDvlkCurveLabelType& LabelType() { return labelType_; }
  const TDvlkCurveLabelType& LabelType() const { return labelType_; }
  TDvlkLabelOrientation& Orientation() { return orientation_; }
  const TDvlkLabelOrientation& Orientation() const { return orientation_; }
  TvlkUnitValue& TickLength() { return tickLength_; }
  const TvlkUnitValue& TickLength() const { return tickLength_; }
  TvlkUnitValue& TickSpace() { return tickSpace_; }
  const TvlkUnitValue& TickSpace() const { return tickSpace_; }
  TvlkBoolean& TextInvisible() { return textInvisible_; }
  const TvlkBoolean& TextInvisible() const { return textInvisible_; }

  // Position and end go through their setters, which keep the rule above.
  const TDvlkLabelPos& LabelPos() const { return labelPos_; }
  void SetLabelPos(const TDvlkLabelPos& labelPos);
  void SetLabelPos(TLabelPos labelPos);
  const TDvlkLabelEnd& LabelEnd() const { return labelEnd_; }
  void SetLabelEnd(const TDvlkLabelEnd& labelEnd);
  void SetLabelEnd(TLabelEnd labelEnd);

 private:
  void KeepMiddleInside();

  TDvlkFont font_;
  TvlkInteger numLength_;
  TvlkInteger numDecimals_;
  TvlkString frontText_;
  TvlkString backText_;
  TvlkDouble value_;
  TDvlkCurveLabelType labelType_;
  TDvlkLabelPos labelPos_;
  TDvlkLabelEnd labelEnd_;
  TDvlkLabelOrientation orientation_{TLabelOrientation::loAngular};
  TvlkUnitValue tickLength_{8, TUnitType::utPix};
  TvlkUnitValue tickSpace_{0, TUnitType::utPix};
  TvlkBoolean textInvisible_;
};

}  // namespace quelvor
