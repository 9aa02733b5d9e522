#pragma once
// The rules of the numeric edit without a widget: the value between two limits
// in a chosen data type, the text written from it in a chosen format, the key
// filter and the check when the focus leaves. TvlkNumInp (CvlkNumInp.h) shows
// the text and forwards keys and focus changes here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quelvor {

// Ordinals are those of form descriptions and settings; keep the order.
enum class TValidate : std::uint8_t { vaMessage, vaSilent, vaNone };
enum class TNumericType : std::uint8_t { ntGeneral, ntExponent, ntFixed };
enum class TDataType : std::uint8_t { dtByte, dtDouble, dtExtended, dtInteger, dtLongint, dtReal, dtShortint, dtSingle, dtWord };

bool IsIntegerType(TDataType type);
bool IsFloatType(TDataType type);

// Lowest and highest value of a data type; dtExtended has no range.
struct TDataTypeRange {
  long double lowest;
  long double highest;
};
std::optional<TDataTypeRange> DataTypeRange(TDataType type);

// What the formats below give for an infinity or NaN.
inline constexpr std::string_view kNotAvailableText = "NA";

// Number texts with the given decimal separator. Digits (significant digits)
// is taken as 1 to 18, exponent digits as 0 to 4, decimals as 0 to 18.
// General: shortest text of at most `digits` significant digits; scientific
// ("1.5E-7", "1E13") when the integer part has more than `digits` digits or
// the magnitude is below 0.00001.
std::string FormatGeneral(long double value, int digits, int exponentDigits, char separator);
// "d.ddd…E+xx": `digits` significant digits, the exponent's sign always shown.
std::string FormatExponent(long double value, int digits, int exponentDigits, char separator);
// Exactly `decimals` digits after the separator; the general scientific form
// when the integer part has more than `digits` digits.
std::string FormatFixed(long double value, int digits, int decimals, char separator);

// Replaces %1, %2, ... of a (translated) message by the arguments in one pass,
// so an argument is never read as a format.
std::string FillPositional(std::string_view message, std::initializer_list<std::string_view> arguments);

// The message of a value refused for lying outside its limits, each given as
// shown; the numeric edit's and the spin edit's.
std::string OutOfRangeText(std::string_view value, std::string_view min, std::string_view max);

class TvlkNumInpModel {
 public:
  static constexpr long double kDefaultMax = 1.1e4932L;
  // Characters a number may have: a full double with its exponent
  // ("-1.7976931348623157e+308") fits. A longer text is no number, named when
  // the field is left, not cut.
  static constexpr int kTextLimit = 32;
  static constexpr long double kDefaultMin = -1.1e4932L;

  // Shows an error message (the widget's error box); may be empty.
  using ErrorSink = std::function<void(const std::string& message)>;
  // Told after the model wrote its text (not after SetText).
  using TextWritten = std::function<void(const std::string& text)>;

  // Defaults: 2 decimals, 12 digits, limits ±1.1e4932, general format,
  // dtExtended, value 0 shown as "0", validation with a message.
  TvlkNumInpModel();
  virtual ~TvlkNumInpModel() = default;

  void SetErrorSink(ErrorSink sink) { showError_ = std::move(sink); }
  void SetTextWritten(TextWritten written) { textWritten_ = std::move(written); }

  // ---- The quantity. A field holds a number at full precision; its unit,
  // basis and decimals only change how it is shown. Four ways set it, as a
  // caller can tell them apart: typed (SetText), saved with its text
  // (SetSavedValue), given (SetValue) and computed (SetComputedValue). Only
  // a computed number is shown by the computed rule; a typed one keeps every
  // digit typed. Every use reads Number() or StoredValue(), never the shown
  // text.

  // The text as shown; the decimal separator is the program's.
  const std::string& Text() const { return text_; }
  // Typed by the user: a text that converts becomes the held number at once
  // (neither limited nor rounded), so whoever reacts to the change reads the
  // new number; an incomplete text ("", "-") keeps the last good value.
  void SetText(std::string text);
  // The widget's text set by the program rather than typed: as SetText, and
  // its number is also the one KeepLastGoodNumber goes back to.
  void SetShownText(std::string text);
  // Off for an edit whose value is only the one accepted when it was left.
  void SetValueFollowsText(bool follows) { valueFollowsText_ = follows; }
  // True when the text converts (for an integer type: to a whole number).
  bool TextIsNumber() const { return ParseText().has_value(); }
  // The number held: for a text the field wrote, the quantity it was written
  // from at full precision (not the rounded text); for a typed one, its
  // number. Nothing while the text holds none (being typed, "-3O", longer
  // than kTextLimit), which a reader names instead of taking an earlier value.
  std::optional<long double> Number() const;
  // An owner whose empty field means "no value" lets it be left empty: no
  // message, the stored value untouched.
  void SetEmptyAllowed(bool allowed) { emptyAllowed_ = allowed; }
  bool EmptyAllowed() const { return emptyAllowed_; }
  // A number, or an allowed empty text: the field may be left with it.
  bool TextIsAccepted() const;

  // Number() when there is one; else the last held value.
  long double GetValue();
  long double StoredValue() const { return value_; }
  // A number a document kept with the text its field showed it with (with
  // '.' for the decimal separator): where that text reads as the number it
  // is the user's, shown with that text again; else it was shown rounded,
  // by the computed rule, and is shown so again. Never put onto a limit: one
  // outside them is held and shown as typed, for the field's check to name.
  // Without a text, as SetValue but never put onto a limit.
  void SetSavedValue(long double value, std::string_view shownText);
  // The text shown, with '.' for the decimal separator, as a document keeps
  // it (SetSavedValue).
  std::string SavedText() const;
  // A number given by the program that does not know who made it (a
  // catalogue's, a plot's axis limit): held as it is (put silently onto the
  // nearer limit when it lies outside them, unless validation is off) and
  // shown with the digits it takes to read back as it, except that one with
  // more digits than 15 or with a conversion's noise digits
  // (9.343399999999999) is shown as a computed one. Non-finite values are
  // ignored.
  void SetValue(long double value);
  // A field hidden or disabled by a choice: a text that is no number gives
  // way, without a message, to the number last shown.
  void KeepLastGoodNumber();
  // A number the program computed or converted: held at full precision and
  // shown to the field's decimals and to at least four significant digits
  // (27.3 mm in inches "1.075", not "1.07"), or whole where its exact decimal form takes at most two digits
  // more (9.3434, 0.035102); a general field to its digits. Never with the
  // noise digits of arithmetic.
  void SetComputedValue(long double value);

  // ---- Presentation across units and modes. The owner names the unit or
  // mode a number is shown in by a code of its own (the basis, 0 until set).
  // The user's number (typed or given) is remembered with its basis until
  // he edits the field again, so switching a unit or mode and back returns it.
  int Basis() const { return basis_; }
  // The same quantity shown in another basis, `value` being the held number
  // converted into it at full precision (nothing where there is none): the
  // user's number of that basis comes back as it was; else value is shown
  // as computed.
  void ShowInBasis(int basis, std::optional<long double> value);
  // The number now stands in basis with no conversion (it means something
  // else: another fluid's); what was typed in any basis is forgotten.
  void SetBasis(int basis);
  // True while the number is the user's: typed, given, or brought back.
  bool ShowsTyped() const { return origin_ != TOrigin::Computed; }
  // True while the quantity is one the user gave (typed, a document's number,
  // or one of those brought back or shown in another basis), not one the
  // program proposed (SetComputedValue, SetValue, ShowNoNumber): an owner
  // moves only a proposal onto its ranges.
  bool UsersQuantity() const { return usersQuantity_; }
  // The text now stands as the program's proposal, not as the user's.
  void TakeAsProposed() { usersQuantity_ = false; }
  // Another field's input now decides this one: what was typed is forgotten.
  void ForgetTyped();
  // A text of the program's that holds no number ("" or "-", a counterpart
  // there is none of): the stored value and what was typed stay.
  void ShowNoNumber(std::string text);
  // The quantity shown in another basis where it has no number there (a
  // conversion beyond what a double holds): "NA", no number; what was typed
  // comes back in its own basis.
  void ShowNotAvailableInBasis(int basis);
  // Converts a number into another basis: value in basis `from` into `to`;
  // nothing where no double holds it there.
  using BasisConversion = std::function<std::optional<long double>(long double value, int from, int to)>;
  // The same quantity in another basis, converted by convert from the number
  // first converted (not from one converted already): the user's number of
  // that basis comes back as it was, and back in the basis it was converted
  // from the number is that one again, shown as it was (a computed one by
  // the computed rule). Nothing happens for the same basis or without a
  // number to convert.
  void ConvertToBasis(int basis, const BasisConversion& convert);

  long double Min() const { return min_; }
  long double Max() const { return max_; }
  // Order-dependent: a minimum above the maximum becomes the maximum (and the
  // reverse), and the value is pulled onto the changed limit.
  void SetMin(long double min);
  void SetMax(long double max);
  // Both limits at once (given in either order), then the value pulled inside.
  void SetRange(long double lower, long double upper);

  int Decimals() const { return decimals_; }
  void SetDecimals(int decimals);
  int Digits() const { return digits_; }
  void SetDigits(int digits);
  TNumericType NumericType() const { return numericType_; }
  // Only for float types.
  void SetNumericType(TNumericType type);
  TDataType Datatype() const { return datatype_; }
  void SetDatatype(TDataType type);
  TValidate Validate() const { return validate_; }
  // Switching validation on puts a value outside the limits onto the nearer one.
  void SetValidate(TValidate validate);

  // Writes the stored value as text (integer types round it, ties to even):
  // the user's number in the chosen format with as many more digits as it
  // takes to read back as it (0.125 shows "0.125" with 2 decimals), a
  // computed one by SetComputedValue's rule.
  virtual void UpdateText();
  // Limits and a value outside the data type's range are brought inside it;
  // the value onto the nearer limit.
  virtual void ClampToDatatype();
  // 0 outside the type's range; integer types rounded ties to even.
  virtual std::uint8_t AsByte() const;
  virtual double AsDouble() const;
  virtual std::int16_t AsInteger() const;
  virtual std::int32_t AsLongint() const;
  // The six-byte real's precision (40 significant bits).
  virtual double AsReal() const;
  virtual std::int8_t AsShortint() const;
  virtual float AsSingle() const;
  virtual std::uint16_t AsWord() const;
  // True when the value may be stored; otherwise the message (vaMessage) or
  // the value put onto the nearer limit (vaSilent).
  virtual bool ValidateValue(long double value);

  enum class KeyRoute {
    Discard,  // dropped
    Normal,   // into the text through the normal key-press path
    Direct,   // into the text without the key-press notification
  };
  // Every character typed goes into the text as typed, in every data type:
  // what the text means is decided when it is read (UserTextToFloat), and a
  // text that is no number ("1O", "0x10") is named when the field is left.
  // So no character is dropped or changed on the way into another number.
  // Digits, signs and backspace take the direct path; control characters
  // (Return, the clipboard shortcuts) are no text and are dropped.
  static KeyRoute FilterKey(char32_t key);

  enum class LeaveCheck { Accepted, NotANumber, Refused };
  // The check when the focus leaves: a text that is no number is reported
  // and the value is again the one last shown; an accepted number is stored
  // and the text rewritten from it.
  LeaveCheck CheckOnLeaving();

  // The texts of the error messages.
  static std::string NotNumericMessage(std::string_view text);
  static std::string TooLongMessage(std::string_view text);
  // The message that names text as no number of the field.
  static std::string NoNumberMessage(std::string_view text);
  std::string OutOfRangeMessage(long double value) const;

 private:
  void WriteText(std::string text);
  void PullValueInside();
  long double WithinLimits(long double value) const;
  std::optional<long double> ParseText() const;
  long double Rounded() const;
  bool LooksComputed(long double value) const;
  std::string FormattedText(long double value, int digits, int decimals) const;
  std::string ReadBackText(long double value) const;
  std::string ComputedText(long double value) const;
  // The text the field writes for a number of the present origin.
  std::string OwnText(long double value) const;
  // Who gave the number: its text is the user's, or written from it.
  // Given: by the program, not knowing who made it (SetValue).
  enum class TOrigin : std::uint8_t { Typed, Given, Computed };
  // Put onto the nearer limit unless `limited` is false.
  void Hold(long double value, TOrigin origin, bool limited = true);
  // SetComputedValue's showing, also for a quantity of the user's converted.
  void ShowComputed(long double value);
  struct TExactForm {
    int digits;
    int exponent;
  };
  static TExactForm ExactForm(long double value);

  int decimals_ = 2;
  int digits_ = 12;
  long double max_ = kDefaultMax;
  long double min_ = kDefaultMin;
  TNumericType numericType_ = TNumericType::ntGeneral;
  TDataType datatype_ = TDataType::dtExtended;
  long double value_ = 0;
  long double shownValue_ = 0;  // the value when the text was last written from it
  TValidate validate_ = TValidate::vaMessage;
  bool emptyAllowed_ = false;
  bool valueFollowsText_ = true;
  bool notAvailable_ = false;  // "NA" shown: the value held is of another basis
  TOrigin origin_ = TOrigin::Given;
  int basis_ = 0;
  struct TTyped {
    std::string text;
    long double value;
    int basis;
    TOrigin origin;
  };
  std::optional<TTyped> typed_;
  // The number a converted one was converted from, in its basis, while the
  // field shows the conversion (ConvertToBasis); any other number set
  // forgets it.
  struct TConvertedFrom {
    long double value;
    int basis;
    TOrigin origin;
  };
  std::optional<TConvertedFrom> convertedFrom_;
  bool usersQuantity_ = false;
  std::string text_ = "0";
  ErrorSink showError_;
  TextWritten textWritten_;
};

}  // namespace quelvor
