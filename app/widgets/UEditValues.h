#pragma once
// What a numeric edit of the main program shows and what it stands for: a
// value written into an edit is the input while its text stands, not the
// rounded text; and the pipe geometry the pressure-drop page and the compare
// table share. Used by the window, its pages and the pipe dialogs alike.

#include <QString>

#include <optional>

#include "core/UvlkConvUtils.h"

namespace quelvor {

class TvlkNumInp;

// The pipe geometry the pressure-drop page and the compare table show, as
// the texts of their diameter, roughness and length edits, each with the
// value written under it while that text stands (a catalogue pipe's
// roughness shows rounded to nothing but is calculated with in full).
struct TPipeGeometry {
  QString Diameter;
  QString Roughness;
  QString Length;
  std::optional<double> DiameterValue = std::nullopt;
  std::optional<double> RoughnessValue = std::nullopt;
  std::optional<double> LengthValue = std::nullopt;
  friend bool operator==(const TPipeGeometry&, const TPipeGeometry&) = default;
};

// Writes a number given to an edit (a document's, a catalogue's) into it:
// held as it is and shown with the digits it takes (TvlkNumInpModel::SetValue).
// While the edit shows that text, the value itself is the input.
void ShowEditValue(TvlkNumInp& edit, double value);
// The same for a number the program computed or converted: held in full,
// shown by the computed rule (TvlkNumInpModel::SetComputedValue).
void ShowComputedEditValue(TvlkNumInp& edit, double value);
// From now on typing in the edit drops a value written by ShowEditValue or
// ShowPipeGeometry (handlers connected later see it dropped).
void FollowTyping(TvlkNumInp& edit);
// The value written by ShowEditValue while its text stands, else nothing.
std::optional<double> WrittenEditValue(const TvlkNumInp& edit);
// The edit's number: the value written while its text stands, else the
// text's number; nothing when the text is no number.
std::optional<double> EditValue(const TvlkNumInp& edit);

// The text ShowEditValue writes into the edit for value; the edit stays as
// it is.
QString WrittenEditText(const TvlkNumInp& edit, double value);

// A number's unit is of the kind of its quantity (temperature, velocity,
// mass flow, ...), and a conversion stays within one kind.
// The edit's number stands for a quantity of another kind from now on (a
// flow choice, a capacity item), shown in unit as it is: what was typed in
// the kind before and the value it was converted from are forgotten.
void ChangeEditKind(TvlkNumInp& edit, ConvTypeNumber unit);
// Converts the edit's number between two units of one kind, held as shown
// there; back in the unit it was given in, it is the number given again.
// Nothing for the same unit or a text that is no number. Units of two kinds
// are a change of kind (ChangeEditKind), never a conversion.
void ConvertEditValue(TvlkNumInp& edit, ConvTypeNumber from, ConvTypeNumber to);

// Marks an edit whose number lies outside its valid range: a red frame, and
// the hint (the range) as its tool tip. An empty hint takes the mark away.
void ShowRangeMark(TvlkNumInp& edit, const QString& hint);
bool HasRangeMark(const TvlkNumInp& edit);

// A roughness of a few thousandths of a millimetre shows its digits, not
// a rounded "0.00".
void ShowAllDigits(TvlkNumInp& edit);

// The geometry the three edits show, with their written values.
TPipeGeometry EditedPipeGeometry(const TvlkNumInp& diameter, const TvlkNumInp& roughness, const TvlkNumInp& length);

// Writes each text of geometry that differs from its edit's (empty texts
// are skipped) so that the edit's stored value is the text's number too: a
// later SetValue of the number shown before must still write it.
void ShowPipeGeometry(const TPipeGeometry& geometry, TvlkNumInp& diameter, TvlkNumInp& roughness, TvlkNumInp& length);

}  // namespace quelvor
