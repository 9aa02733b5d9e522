#pragma once
// A curve's points as a text file: one line per point, x and y in fixed
// notation with a chosen separator, always with '.' decimals so the file
// reads the same in every locale. The data-fit program saves the selected
// curve of a plot this way.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/vlkFilePlace.h"
#include "plot/CvlkCurvebase.h"

namespace quelvor {

class TvlkPlotSurface;

// Separator codes of the export dialog.
enum TCurveSeparator : int { csSpace = 0, csComma = 1, csSemicolon = 2, csTab = 3, csOther = 5 };

struct TCurveTextFormat {
  int SeparatorCode = csSpace;
  std::string OtherText;  // the separator of csOther: any characters, or none
  int Characters = 10;    // significant digits
  int Decimals = 5;

  std::string Separator() const;
};

// The value rounded to characters significant digits, in fixed notation with
// decimals digits after the point, or with as many more as the rounded value
// needs to read back the same (shortest form); exponent form when the whole
// part has more digits than characters. No blanks.
std::string FormatCurveValue(double value, int characters, int decimals);

// A separator that cannot be read as part of a number: not empty, and no
// digit, sign, point or exponent letter.
bool IsUsableCurveSeparator(std::string_view separator);

// Every point as "x<separator>y" and CR LF.
std::string CurveText(const TCurveBase& curve, const TCurveTextFormat& format);

// Writes (replaces) the file, through place when one is given (into the
// folder held since the name was chosen); false when it cannot be written
// (the old file is then kept). A curve without points gives an empty file.
bool SaveCurveToAsciiFile(const TCurveBase& curve, const std::string& fileName, const TCurveTextFormat& format,
                          TDocumentPlace* place = nullptr);

// The export dialog's answer: the file, its place taken when it was chosen,
// and the format.
struct TCurveTextExport {
  std::string FileName;
  TCurveTextFormat Format;
  TDocumentPlace Place = TDocumentPlace();
};
// Asks for the file and format; nothing when cancelled.
using TCurveTextAsk = std::function<std::optional<TCurveTextExport>()>;

// The selected curve of the plot to a text file: "First select a curve"
// without one; "File error, could not open file!" when writing fails. The
// curve is then drawn unselected and select-curve mode is off. True when a
// file was written.
bool SaveCurveToFile(TvlkPlotSurface& surface, const TCurveTextAsk& ask);

}  // namespace quelvor
