#pragma once
// What a numeric edit of the main program shows and what it stands for: the
// number its model holds, not the rounded text; and how the edits show the
// pipe the pressure-drop page and the compare table share. Used by the window, its pages and the pipe
// dialogs alike.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "app/engine/UPipeGeometry.h"
#include "core/UvlkConvUtils.h"

namespace quelvor {

class TvlkNumInp;

// Every number below is held by the edit's model (TvlkNumInpModel) alone,
// with who gave it; the edit shows the model's text.
// A number given to an edit (a document's, a catalogue's): held as it is
// and shown with the digits it takes (TvlkNumInpModel::SetValue).
void ShowEditValue(TvlkNumInp& edit, double value);
// The same for a number the program computed or converted: held in full,
// shown by the computed rule (TvlkNumInpModel::SetComputedValue).
void ShowComputedEditValue(TvlkNumInp& edit, double value);
// The same for a number a document kept with the text its field showed it
// with: shown so again (TvlkNumInpModel::SetSavedValue).
void ShowSavedEditValue(TvlkNumInp& edit, double value, std::string_view shownText);
// The text an edit showing a number shows, as a document keeps it beside
// the number (TvlkNumInpModel::SavedText); empty while it holds none.
std::string SavedEditText(const TvlkNumInp& edit);
// The edit's number (TvlkNumInpModel::Number): the quantity held, not its
// rounded text; nothing when the text is no number.
std::optional<double> EditValue(const TvlkNumInp& edit);

// The text ShowEditValue writes into the edit for value, or with a text
// kept beside it ShowSavedEditValue, as the edit shows it once left; the
// edit stays as it is.
QString WrittenEditText(const TvlkNumInp& edit, double value, std::string_view shownText = {});

// A number's unit is of the kind of its quantity (temperature, velocity,
// mass flow, ...), and a conversion stays within one kind.
// The edit's number stands for a quantity of another kind from now on (a
// flow choice, a capacity item), shown in unit as it is: what was typed in
// the kind before and the number it was converted from are forgotten.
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

// Shows one quantity of the shared pipe in unit: in the unit typed, the
// text typed (with the number it was typed as); in the unit given, the
// number given; in another, the number converted from the one held, as a
// computed one. An edit that already shows it is left as it is.
void ShowPipeQuantity(TvlkNumInp& edit, const TPipeQuantity& quantity, ConvTypeNumber unit);

// What the user made of the edit's text, in unit, for the shared pipe.
void TypePipeQuantity(TPipeGeometry& geometry, TPipeDimension dimension, const TvlkNumInp& edit, ConvTypeNumber unit);

}  // namespace quelvor
