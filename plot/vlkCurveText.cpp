/*
 * Writes a plot curve's points as text. FormatCurveValue renders each coordinate, and CurveText
 * joins the pairs with the separator that TCurveTextFormat::Separator takes from its code.
 * SaveCurveToAsciiFile writes the whole text in one call. SaveCurveToFile ties these to a plot
 * surface: it needs a selected curve, asks for file and format through the caller's callback,
 * checks the separator and writes. It then reports through the surface's message sink when there
 * is one, and leaves select-curve mode.
 */
#include "plot/vlkCurveText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/vlkFileUtil.h"
#include "core/vlkTranslate.h"
#include "plot/CvlkPlotSurface.h"

namespace quelvor {

// Codes not listed here, csSpace and also 4, fall to the default and give a single blank; csOther
// returns OtherText even when it is empty.
std::string TCurveTextFormat::Separator() const {
  switch (SeparatorCode) {
    case csComma:
      return ",";
    case csSemicolon:
      return ";";
    case csTab:
      return "\t";
    case csOther:
      return OtherText;
    default:
      return " ";
  }
}

std::string FormatCurveValue(double value, int characters, int decimals) {
  characters = std::clamp(characters, 1, 18);
  decimals = std::clamp(decimals, 0, 18);
  char buffer[64];
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  // Rounded to the significant digits first, then written with the decimals.
  std::snprintf(buffer, sizeof buffer, "%.*e", characters - 1, value);
  // Example with characters 4: 123456.789 is rounded through 1.235e+05 to 123500. Its exponent 5
  // means six whole digits, more than 4, so the text is 1.235E+05. With decimals 5, 3.14159 rounds
  // to 3.142 and prints as 3.14200.
  const double rounded = std::strtod(buffer, nullptr);
  const int exponent = rounded == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
  if (exponent + 1 > characters) {
    std::snprintf(buffer, sizeof buffer, "%.*E", characters - 1, value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    // Too few decimals for the value (0.000123 as 0.00012, -3e-7 as -0):
    // the shortest text that reads back the same.
    if (std::strtod(buffer, nullptr) != rounded) {
      const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, rounded).ptr;
      *end = '\0';
    }
  }
  std::string text(buffer);
  std::erase(text, ' ');
  return text;
}

bool IsUsableCurveSeparator(std::string_view separator) {
  return !separator.empty() && separator.find_first_of("0123456789.+-eE") == std::string_view::npos;
}

std::string CurveText(const TCurveBase& curve, const TCurveTextFormat& format) {
  const std::string separator = format.Separator();
  std::string text;
  // An empty curve gives an empty string; every line ends in CR LF on every platform.
  for (const TvlkCoordinate& point : curve) {
    text += FormatCurveValue(point.X, format.Characters, format.Decimals);
    text += separator;
    text += FormatCurveValue(point.Y, format.Characters, format.Decimals);
    text += "\r\n";
  }
  return text;
}

bool SaveCurveToAsciiFile(const TCurveBase& curve, const std::string& fileName, const TCurveTextFormat& format,
                          TDocumentPlace* place) {
  // Any std::exception from building or writing the text becomes false, with no reason passed on.
  try {
    WriteFileAtomically(fileName, CurveText(curve, format), true, TFileAccess::Inherit, place);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveCurveToFile(TvlkPlotSurface& surface, const TCurveTextAsk& ask) {
  const auto show = [&](const char* text) {
    if (surface.Messages() != nullptr) surface.Messages()->ShowMessage(TranslateText(text));
  };
  // Returns before select-curve mode is switched off or the plot repainted.
  if (surface.SelectedCurve == nullptr) {
    show(N_("First select a curve"));
    return false;
  }
  bool written = false;
  // An empty callback counts as a cancel; a cancel still ends select-curve mode and repaints
  // below.
  if (std::optional<TCurveTextExport> answer = ask ? ask() : std::nullopt) {
    if (!IsUsableCurveSeparator(answer->Format.Separator())) {
      show(N_("The separator must not be empty nor hold digits, signs, points or \"e\": the numbers would not read back."));
    } else {
      written = SaveCurveToAsciiFile(*surface.SelectedCurve, answer->FileName, answer->Format, &answer->Place);
      if (!written) show(N_("File error, could not open file!"));
      // Written whole where its folder went meanwhile: said where.
      const std::string note = written ? answer->Place.WrittenElsewhereNote(answer->FileName) : std::string();
      if (!note.empty() && surface.Messages() != nullptr) surface.Messages()->ShowMessage(note);
    }
  }
  surface.SetSelectCurveMode(false);
  if (surface.OnRepaint) surface.OnRepaint();
  return written;
}

}  // namespace quelvor
