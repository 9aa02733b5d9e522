#pragma once
// The rules of the spin edit without a widget: an integer held as text,
// limited to MinValue..MaxValue (no limit while the two are equal), stepped by
// Increment, and the characters the editor lets through (every one typed, so
// that a text that is no whole number is named, never read as the digits
// left of it). A text that is no integer reads as the last good value. The
// entered value is the one the owner acts on: written by the owner or a
// step, or a typed text once it is complete; a text on the way to it ("1" of
// "12") is not entered, and a typed number outside the limits is refused, not
// put onto the nearer one. The repeat timing of the spin buttons is here too.

#include <cstdint>
#include <optional>
#include <string>

namespace quelvor {

class TvlkSpinEditModel {
 public:
  TvlkSpinEditModel() = default;
  virtual ~TvlkSpinEditModel() = default;

  const std::string& Text() const { return text_; }
  // The user changed the text; a text that reads as a 32-bit integer
  // (UserTextToWhole) becomes the last good value.
  void SetText(std::string text);

  // The text as an integer, or the last good value when it is none.
  int GetValue() const { return lastGood_; }
  // The text becomes the decimal form of the value limited to the range,
  // which is entered.
  void SetValue(std::int64_t value);
  int EnteredValue() const { return entered_; }

  enum class TextCheck { Accepted, NotWhole, OutOfRange };
  // Whether the text can be entered: a whole number within the limits.
  TextCheck CheckText() const;
  // An accepted text is entered and written again from its value; another
  // one is not.
  TextCheck Enter();
  // The message for a text that cannot be entered, naming it as typed, and
  // for a number outside the limits the range; empty for an accepted text.
  std::string RefusalMessage() const;
  // The text of the entered value, in place of a text that was refused.
  void Revert() { SetValue(entered_); }

  int MinValue() const { return minValue_; }
  void SetMinValue(int value) { minValue_ = value; }
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value) { maxValue_ = value; }
  int Increment() const { return increment_; }
  void SetIncrement(int value) { increment_ = value; }
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool enabled) { editorEnabled_ = enabled; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // The value within the limits (no limit when MinValue equals MaxValue),
  // and within the 32-bit range.
  int Limited(std::int64_t value) const;
  // The text is a whole number, inside the limits or not.
  bool TextIsInteger() const { return typed_.has_value(); }
  bool WithinLimits(std::int64_t value) const { return Limited(value) == value; }

  // False for a read-only edit (the caller beeps); otherwise steps by Increment.
  virtual bool StepUp();
  virtual bool StepDown();
  virtual bool AcceptsChar(char32_t key) const;

 private:
  std::string text_ = "0";
  std::optional<std::int64_t> typed_ = 0;  // the text's whole number
  int lastGood_ = 0;
  int entered_ = 0;
  int minValue_ = 0;
  int maxValue_ = 0;
  int increment_ = 1;
  bool editorEnabled_ = true;
  bool readOnly_ = false;
};

// When a held spin button clicks again: first 400 ms after the press, then
// every 100 ms, each time only while the button is shown pressed and still
// holds the mouse.
struct TvlkRepeatTiming {
  static constexpr int kFirstDelayMs = 400;
  static constexpr int kRepeatMs = 100;
};

// Minimum height of the spin edit from the heights of the edit's font, the
// system font and a window border.
int SpinEditMinimumHeight(int fontHeight, int systemFontHeight, int borderHeight);

// Up and down halves of a spin button of the given size: the down half starts
// one pixel above the middle, or one below when flat.
struct TvlkSpinHalves {
  int upHeight;
  int downTop;
  int downHeight;
};
TvlkSpinHalves SpinButtonHalves(int height, bool flat);

}  // namespace quelvor
