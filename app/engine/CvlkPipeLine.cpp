/*
 * Checks, loads and saves the pipe catalogue and a pipe line's dimensions and fittings, and adds
 * the fittings' losses to a computed pressure drop. TPipes holds one TPipeTypes category per ini
 * section, and each category holds its pipe types, read from 1-based keys. TvlkPipeLine reads and
 * writes the same 0-based fitting keys through either ini store with one template. Loads never
 * throw on bad values: they take a fallback and return readable problem lines, which
 * ShortenedProblemList can cap. Fitting names are stored in the untranslated form of the standard
 * table and translated only for display.
 */
#include "app/engine/CvlkPipeLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "core/CvlkBinaryIniFile.h"
#include "core/CvlkQuelvor.h"
#include "core/CvlkQuelvorFluid.h"
#include "core/CvlkSafeIniFile.h"
#include "core/vlkFileUtil.h"
#include "core/vlkNumeric.h"
#include "core/vlkStrUtil.h"
#include "core/vlkTranslate.h"

namespace quelvor {
namespace {

// Each standard fitting's untranslated name and loss coefficient. The position matters: Load gives
// fitting i below StandardFittingCount this entry's name and coefficient when its keys are
// missing, and EarlierTranslatedNames follows the same index order.
constexpr std::array<TStandardFitting, StandardFittingCount> StandardFittingTable = {{
    {N_("Globe valve, fully open"), 10},
    {N_("Angle valve, fully open"), 2},
    {N_("Gate valve, fully open"), 0.15},
    {N_("Gate valve, 1/4 closed"), 0.26},
    {N_("Gate valve, 1/2 closed"), 2.1},
    {N_("Gate valve, 3/4 closed"), 17},
    {N_("Swing check valve"), 2},
    {N_("180° bend, flanged"), 0.2},
    {N_("180° bend, threaded"), 0.2},
    {N_("90° elbow, flanged"), 0.3},
    {N_("90° elbow, threaded"), 1.5},
    {N_("90° elbow, flanged, long radius"), 0.2},
    {N_("90° elbow, threaded, long radius"), 0.7},
    {N_("45° elbow, threaded"), 0.4},
}};

// The names earlier builds stored the standard fittings under when they ran
// in German or French, in index order.
constexpr std::array<std::array<std::string_view, StandardFittingCount>, 2> EarlierTranslatedNames = {{
    {"Ventil (Geradsitz), voll geöffnet", "Eckventil, voll geöffnet", "Schieber, voll geöffnet",
     "Schieber, 1/4 geschlossen", "Schieber, 1/2 geschlossen", "Schieber, 3/4 geschlossen", "Rückschlagklappe",
     "180°-Bogen, geflanscht", "180°-Bogen, geschraubt", "90°-Winkel, geflanscht", "90°-Winkel, geschraubt",
     "90°-Bogen, geflanscht, großer Radius", "90°-Bogen, geschraubt, großer Radius", "45°-Winkel, geschraubt"},
    {"Robinet à soupape, entièrement ouvert", "Robinet d'équerre, entièrement ouvert",
     "Robinet-vanne, entièrement ouvert", "Robinet-vanne, fermé au 1/4", "Robinet-vanne, fermé à 1/2",
     "Robinet-vanne, fermé aux 3/4", "Clapet anti-retour à battant", "Coude à 180°, à brides",
     "Coude à 180°, fileté", "Coude à 90°, à brides", "Coude à 90°, fileté",
     "Coude à 90°, à brides, grand rayon", "Coude à 90°, fileté, grand rayon", "Coude à 45°, fileté"},
}};

// Looks names up against the standard fittings in the language current when
// it was made.
class StandardNameLookup {
 public:
  // Translates every name once, so Stored compares without translating again; Load builds one
  // lookup for a whole section.
  StandardNameLookup() {
    for (std::size_t i = 0; i < StandardFittingTable.size(); ++i)
      translated_[i] = TranslateText(StandardFittingTable[i].Name);
  }

  // Maps the untranslated name, its current translation or a listed translation at the same index
  // to the untranslated name; any other name comes back unchanged. For example, the current
  // translation of "Swing check valve" returns "Swing check valve".
  std::string Stored(std::string_view name) const {
    for (std::size_t i = 0; i < StandardFittingTable.size(); ++i) {
      const bool standard = name == StandardFittingTable[i].Name || name == translated_[i] ||
                            std::any_of(EarlierTranslatedNames.begin(), EarlierTranslatedNames.end(),
                                        [&](const auto& names) { return names[i] == name; });
      if (standard) return StandardFittingTable[i].Name;
    }
    return std::string(name);
  }

 private:
  // Parallel to StandardFittingTable, one translation per index.
  std::array<std::string, StandardFittingCount> translated_;
};

// Builds numbered keys, e.g. Indexed("Type_", 3) gives "Type_3".
std::string Indexed(std::string_view key, int index) { return std::string(key) + std::to_string(index); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Rejects NaN, infinities and the NA marker alike, so a later "< 0" test only ever sees real
// numbers.
bool Usable(double value) { return std::isfinite(value) && !IsNA(value); }

// Zero is a valid coefficient; the message quotes the name the caller passes.
void CheckKValue(const std::string& name, double value) {
  if (!Usable(value) || value < 0)
    throw EPipeDataError(Quoted(name) + ": " + TranslateText("the loss coefficient must be a number not below zero"));
}

// The range is inclusive at both ends.
void CheckNumber(const std::string& name, int number) {
  if (number < 0 || number > MaxFittingNumber)
    throw EPipeDataError(Quoted(name) + ": " +
                         TranslateTextWith(N_("the number %1 lies outside its range of 0 to %2"),
                                           std::to_string(number), std::to_string(MaxFittingNumber)));
}

// A text-form document names a whole number that is none; the settings
// files' counts are read as they always were.
std::optional<std::string> NoWholeNumberText(const TvlkSafeIniFile&, std::string_view, std::string_view) {
  // The overload is picked by the store type inside the Load template, so with the text-form store
  // every whole-number check reports nothing.
  return std::nullopt;
}
std::optional<std::string> NoWholeNumberText(const TvlkBinaryIniFile& file, std::string_view section,
                                             std::string_view key) {
  return file.NoWholeNumberText(section, key);
}

// Only space and tab count as blanks for the edge test.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The ini store trims names and ends a section name at its first ']'.
bool UsableSectionName(std::string_view name) {
  // An empty name passes. " Steel" is refused for its leading blank, while "Steel pipes" passes.
  return name.find_first_of("[]\r\n") == std::string_view::npos &&
         (name.empty() || (!IsBlank(name.front()) && !IsBlank(name.back())));
}

}  // namespace

// Keeps the first `shown` problems and replaces the rest with one summary line. For example, 25
// problems with shown = 20 give 21 entries, the last being "... and 5 more". With shown = 0, only
// the summary remains.
std::vector<std::string> ShortenedProblemList(std::vector<std::string> problems, std::size_t shown) {
  if (problems.size() <= shown) return problems;
  const std::size_t more = problems.size() - shown;
  problems.resize(shown);
  problems.push_back(TranslateTextWith(N_("... and %1 more"), std::to_string(more)));
  return problems;
}

// Only the first failing check is reported, and an empty string means the info is valid. Dout
// equal to Din passes, which gives a wall of zero thickness.
std::string PipeTypeInfoProblem(const TPipeTypeInfo& info) {
  if (!Usable(info.Din) || info.Din <= 0) return TranslateText("The inner diameter must be above zero");
  if (!Usable(info.Dout) || info.Dout <= 0) return TranslateText("The outer diameter must be above zero");
  if (info.Dout < info.Din) return TranslateText("The outer diameter must not be smaller than the inner diameter");
  if (!Usable(info.t) || info.t < 0) return TranslateText("The wall thickness must not be negative");
  if (!Usable(info.Eps) || info.Eps < 0) return TranslateText("The roughness must not be negative");
  return {};
}

TPipeTypeInfo MakePipeTypeInfo(double Din, double Dout, double Eps) {
  // The wall thickness is derived, not passed: Din 0.100 and Dout 0.114 give t = 0.007.
  const TPipeTypeInfo info{Din, Dout, (Dout - Din) / 2, Eps};
  if (const std::string problem = PipeTypeInfoProblem(info); !problem.empty()) throw EPipeDataError(problem);
  return info;
}

// ---------------------------------------------------------------- TPipeTypes

void TPipeTypes::AddType(std::string name, const TPipeTypeInfo& info) {
  // Checks before storing, so the list never holds an invalid type and a failed call leaves it
  // unchanged.
  if (const std::string problem = PipeTypeInfoProblem(info); !problem.empty())
    throw EPipeDataError(Quoted(name) + ": " + problem);
  types_.push_back({std::move(name), info});
}

void TPipeTypes::ReplaceType(int index, std::string name, const TPipeTypeInfo& info) {
  // at() throws for an index outside the list before anything is checked or changed.
  TPipeType& type = types_.at(static_cast<std::size_t>(index));
  if (const std::string problem = PipeTypeInfoProblem(info); !problem.empty())
    throw EPipeDataError(Quoted(name) + ": " + problem);
  type = {std::move(name), info};
}

void TPipeTypes::Delete(int index) {
  types_.erase(types_.begin() + static_cast<std::ptrdiff_t>(index >= 0 && index < Count() ? index : Count()));
}

// Replaces the category's whole content from one section. Language codes are compared with
// SameText, so "DE" and "de" count as one code.
std::vector<std::string> TPipeTypes::LoadFromIni(const TvlkSafeIniFile& ini, const std::string& section,
                                                 std::string_view languageCode) {
  std::vector<std::string> problems;
  types_.clear();
  SectionName = section;
  DescriptionUK = ini.ReadString(section, "Description_uk", "");
  // A missing text for the current language falls back to the "uk" text.
  Description = ini.ReadString(section, "Description_" + std::string(languageCode), DescriptionUK);
  OtherDescriptions.clear();
  constexpr std::string_view descriptionKey = "Description_";
  for (const std::string& key : ini.ReadSection(section)) {
    // Skips keys that are exactly the prefix or lack it, so OtherDescriptions only keeps codes
    // other than the current one and "uk", and Save can write them back unchanged.
    if (key.size() <= descriptionKey.size() || !SameText(std::string_view(key).substr(0, descriptionKey.size()), descriptionKey))
      continue;
    const std::string code = key.substr(descriptionKey.size());
    if (SameText(code, languageCode) || SameText(code, "uk")) continue;
    OtherDescriptions.emplace_back(code, ini.ReadString(section, key, ""));
  }
  Units = SymbolToConvType(ini.ReadString(section, "units", ""));
  // Type keys are 1-based. A negative or zero count reads no types.
  const int count = ini.ReadInteger(section, "NTypes", 0);
  for (int i = 1; i <= count; ++i) {
    // A count far beyond the keys present is a damaged file: stop at the
    // first type that has no key at all.
    if (!ini.ValueExists(section, Indexed("Type_", i)) && !ini.ValueExists(section, Indexed("Din_", i))) {
      // For example, NTypes=5 with only three types present reports "(3 / 5)" and keeps those
      // three.
      problems.push_back("[" + section + "]: " + TranslateText("fewer pipe types than NTypes says") + " (" +
                         std::to_string(i - 1) + " / " + std::to_string(count) + ")");
      break;
    }
    std::string name = ini.ReadString(section, Indexed("Type_", i), "");
    const TPipeTypeInfo info{ini.ReadFloat(section, Indexed("Din_", i), 0), ini.ReadFloat(section, Indexed("Dout_", i), 0),
                             ini.ReadFloat(section, Indexed("t_", i), 0), ini.ReadFloat(section, Indexed("Eps_", i), 0)};
    // A bad type is reported and dropped while the others are still read, so indexes in the list
    // may differ from the file's numbering.
    if (const std::string problem = PipeTypeInfoProblem(info); !problem.empty()) {
      problems.push_back("[" + section + "] " + Quoted(name) + ": " + problem + "; " +
                         TranslateText("the pipe type is left out"));
      continue;
    }
    types_.push_back({std::move(name), info});
  }
  return problems;
}

// Writes the same 1-based keys LoadFromIni reads. It does not clear the section; SaveToFile clears
// the whole store first.
void TPipeTypes::SaveToIni(TvlkSafeIniFile& ini, std::string_view languageCode) const {
  const std::string& section = SectionName;
  ini.WriteString(section, "Description_" + std::string(languageCode), Description);
  if (!DescriptionUK.empty()) ini.WriteString(section, "Description_uk", DescriptionUK);
  for (const auto& [code, text] : OtherDescriptions)
    if (!SameText(code, languageCode)) ini.WriteString(section, "Description_" + code, text);
  ini.WriteString(section, "units", ConvTypeBracketSymbol(Units));
  ini.WriteInteger(section, "NTypes", Count());
  for (int i = 1; i <= Count(); ++i) {
    const TPipeType& type = types_[static_cast<std::size_t>(i - 1)];
    ini.WriteString(section, Indexed("Type_", i), type.Name);
    ini.WriteFloat(section, Indexed("Din_", i), type.Info.Din);
    ini.WriteFloat(section, Indexed("Dout_", i), type.Info.Dout);
    ini.WriteFloat(section, Indexed("t_", i), type.Info.t);
    ini.WriteFloat(section, Indexed("Eps_", i), type.Info.Eps);
  }
}

// -------------------------------------------------------------------- TPipes

void TPipes::Add(TPipeTypes category) {
  // The category name becomes its section name, so it must survive the store's trimming and
  // bracket parsing. Names are unique case-insensitively, and Add throws before adding anything.
  const std::string& name = category.SectionName;
  if (!UsableSectionName(name))
    throw EPipeDataError(Quoted(name) + ": " +
                         TranslateText("a category name may not contain brackets or line breaks, nor begin or end "
                                       "with a blank"));
  for (const TPipeTypes& existing : categories_)
    if (SameText(existing.SectionName, name))
      throw EPipeDataError(Quoted(name) + ": " + TranslateText("a category of this name exists already"));
  categories_.push_back(std::move(category));
}

void TPipes::Delete(int index) {
  // An index outside the list is ignored.
  if (index >= 0 && index < Count()) categories_.erase(categories_.begin() + index);
}

std::vector<std::string> TPipes::LoadFromFile(const std::string& path, std::string_view languageCode) {
  // Cleared before the store is opened, so an open that throws leaves no categories.
  categories_.clear();
  const TvlkSafeIniFile ini(path);
  std::vector<std::string> problems;
  // One category per section, in file order. A category whose types were all dropped is still
  // kept.
  for (const std::string& section : ini.ReadSections()) {
    TPipeTypes category;
    for (std::string& problem : category.LoadFromIni(ini, section, languageCode)) problems.push_back(std::move(problem));
    categories_.push_back(std::move(category));
  }
  return problems;
}

std::vector<std::string> TPipes::LoadFromFileOrShipped(const std::string& path, const std::string& shippedPath,
                                                       std::string_view languageCode) {
  // Only file errors are caught; any other exception leaves this call. The returned list starts
  // with the error and a notice, then the shipped file's own problems.
  try {
    return LoadFromFile(path, languageCode);
  } catch (const EvlkFileError& error) {
    std::vector<std::string> problems{error.what(), TranslateText(N_("The program's own pipe catalogue is shown."))};
    try {
      for (std::string& problem : LoadFromFile(shippedPath, languageCode)) problems.push_back(std::move(problem));
    } catch (const EvlkFileError& shippedError) {
      // Both files failed: the catalogue is empty and both errors are returned.
      categories_.clear();
      problems.emplace_back(shippedError.what());
    }
    return problems;
  }
}

void TPipes::SaveToFile(const std::string& path, std::string_view languageCode) const {
  // The file is created for its owner only. Clear removes deleted categories and keys before each
  // category writes its section.
  TvlkSafeIniFile ini(path, TFileAccess::OwnerOnly);
  ini.Clear();
  for (const TPipeTypes& category : categories_) category.SaveToIni(ini, languageCode);
  ini.UpdateFile();
}

// -------------------------------------------------------------- TvlkPipeLine

const std::array<TStandardFitting, StandardFittingCount>& StandardFittings() { return StandardFittingTable; }

// Builds a fresh lookup on each call, so the current language at call time decides which
// translations are recognised.
std::string StoredFittingName(std::string_view name) { return StandardNameLookup().Stored(name); }

// Only an exact untranslated standard name is translated. A user's own name is shown verbatim,
// even if it equals a translation.
std::string ShownFittingName(const std::string& storedName) {
  const bool standard = std::any_of(StandardFittingTable.begin(), StandardFittingTable.end(),
                                    [&](const TStandardFitting& fitting) { return storedName == fitting.Name; });
  return standard ? TranslateText(storedName) : storedName;
}

TvlkPipeLine::TvlkPipeLine() {
  // The untranslated names serve as Load's defaults for the first StandardFittingCount records.
  for (std::size_t i = 0; i < StandardFittingTable.size(); ++i) standardNames_[i] = StandardFittingTable[i].Name;
}

void TvlkPipeLine::AddFitting(const TFitting& fitting) {
  // Named as the user sees it: a standard fitting in the current language.
  CheckKValue(ShownFittingName(fitting.Name), fitting.KValue);
  CheckNumber(ShownFittingName(fitting.Name), fitting.Number);
  fittings_.push_back(fitting);
}

void TvlkPipeLine::SetNumber(int index, int number) {
  // at() throws on a bad index before the check; the coefficient is not checked again here.
  TFitting& fitting = fittings_.at(static_cast<std::size_t>(index));
  CheckNumber(ShownFittingName(fitting.Name), number);
  fitting.Number = number;
}

std::optional<double> TLineDimension::In(ConvTypeNumber unit) const {
  // No conversion happens when the units match or either one is unknown, so a value loaded with
  // IllegalConvType passes through unchanged. A conversion that gives a non-finite result yields
  // nullopt.
  if (unit == Unit || Unit == IllegalConvType || unit == IllegalConvType) return Value;
  const double converted = ConvertValue(Value, Unit, unit);
  if (!std::isfinite(converted)) return std::nullopt;
  return converted;
}

void TvlkPipeLine::GivenIn(ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit, ConvTypeNumber lengthUnit) {
  // Only labels the stored values; nothing is converted. This is how a reader states the units of
  // a freshly loaded file.
  Diameter.Unit = diameterUnit;
  Roughness.Unit = roughnessUnit;
  Length.Unit = lengthUnit;
}

TvlkPipeLine TvlkPipeLine::ExpressedIn(ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit,
                                       ConvTypeNumber lengthUnit) const {
  // Works on a copy. A dimension whose conversion fails becomes NAValue, but still carries the new
  // unit.
  TvlkPipeLine line = *this;
  const auto express = [](TLineDimension& dimension, ConvTypeNumber unit) {
    dimension = {dimension.In(unit).value_or(NAValue), unit};
  };
  express(line.Diameter, diameterUnit);
  express(line.Roughness, roughnessUnit);
  express(line.Length, lengthUnit);
  return line;
}

void TvlkPipeLine::Assign(const TvlkPipeLine& other) {
  // Copies every listed field, the fittings included; assigning a line to itself does nothing.
  if (this == &other) return;
  Diameter = other.Diameter;
  Roughness = other.Roughness;
  Length = other.Length;
  PipeKind = other.PipeKind;
  PipeType = other.PipeType;
  TypeName = other.TypeName;
  KindName = other.KindName;
  fittings_ = other.fittings_;
}

template <typename Ini>
std::vector<std::string> TvlkPipeLine::Load(Ini& ini, const std::string& section) {
  std::vector<std::string> problems;
  const auto problem = [&](std::string_view key, const std::string& text) {
    problems.push_back("[" + section + "] " + std::string(key) + ": " + text);
  };
  // A key named with its text as the file writes it ("Diameter=abc").
  const auto written = [&](const std::string& key) {
    const std::optional<std::string> text = ini.WrittenText(section, key);
    // The key alone when the store has no text for it.
    return text ? key + "=" + *text : key;
  };
  const auto nonNegative = [&](const std::string& key) {
    const std::string named = written(key);
    // A settings file reads a text that is no number as 0: named all the same.
    const std::optional<std::string> text = ini.WrittenText(section, key);
    // A missing key reads as 0 without a report. A key whose text is no number gets NAValue as its
    // default and is therefore reported.
    const double value = ini.ReadFloat(section, key, text ? NAValue : 0.0);
    if (Usable(value) && value >= 0) return value;
    problem(named, TranslateText("must be a number not below zero; 0 is taken"));
    return 0.0;
  };

  // Asked before the read, which in a text-form document stores a typed value.
  struct TWholeNumber {
    int value;
    std::string written;  // as the file writes it
  };
  const auto wholeNumber = [&](const std::string& key, int fallback, const std::string& what = {}) {
    // The NoWholeNumberText check reports only for the binary store; the read below then yields
    // the fallback.
    if (const std::optional<std::string> text = NoWholeNumberText(ini, section, key))
      problem(key + "=" + *text, what + TranslateTextWith(N_("must be a whole number; %1 is taken"),
                                                          std::to_string(fallback)));
    const std::optional<std::string> text = ini.WrittenText(section, key);
    const int value = ini.ReadInteger(section, key, fallback);
    // A text that is no whole number reads as the fallback, and is named so.
    return TWholeNumber{value, text && TextToInt(*text) ? *text : std::to_string(value)};
  };

  // Cleared first, because the loop below only appends.
  fittings_.clear();
  // In the units of the file, which its reader tells (GivenIn).
  Diameter = {nonNegative("Diameter"), IllegalConvType};
  Roughness = {nonNegative("Roughness"), IllegalConvType};
  Length = {nonNegative("Length"), IllegalConvType};
  PipeKind = wholeNumber("PipeKind", 0).value;
  PipeType = wholeNumber("PipeType", 0).value;
  TypeName = ini.ReadString(section, "TypeName", "");
  KindName = ini.ReadString(section, "KindName", "");

  // The fittings the section holds, up to its last record of any key.
  int held = MaxPipeLineFittings;
  // Counts down from MaxPipeLineFittings to one past the highest index with any of the four keys.
  // For example, keys up to Name_4 give held = 5, even with gaps below.
  const auto holdsRecord = [&](int i) {
    return std::ranges::any_of(std::array{"Name_", "KValue_", "Number_", "Standard_"},
                               [&](const char* key) { return ini.ValueExists(section, Indexed(key, i)); });
  };
  while (held > 0 && !holdsRecord(held - 1)) --held;
  // Without an NFittings key the fallback is StandardFittingCount, so a section missing it reads
  // the standard fittings from the table defaults.
  const bool counted = ini.ValueExists(section, "NFittings");
  // A count that is no number takes the fittings the section holds.
  const TWholeNumber counting = wholeNumber("NFittings", counted ? held : StandardFittingCount);
  int count = counting.value;
  // For the binary store a present count that differs from held is replaced by held. Otherwise an
  // out-of-range count is clamped; for example, NFittings=-3 is reported and gives 0 fittings.
  if (std::is_same_v<std::remove_const_t<Ini>, TvlkBinaryIniFile> && counted && count != held) {
    // A document writes every fitting it counts: a count that differs is
    // damaged, and the fittings the document holds are its own.
    problem("NFittings=" + counting.written,
            TranslateTextWith(N_("fittings in the document: %1; only those are read"), std::to_string(held)));
    count = held;
  } else if (count < 0 || count > MaxPipeLineFittings) {
    problem("NFittings", TranslateText("the number of fittings is out of range") + " (" + counting.written + ")");
    count = std::clamp(count, 0, MaxPipeLineFittings);
  }
  // count is already between 0 and MaxPipeLineFittings here, so the cast cannot wrap.
  fittings_.reserve(static_cast<std::size_t>(count));
  const StandardNameLookup standardNames;
  for (int i = 0; i < count; ++i) {
    const bool standard = i < StandardFittingCount;
    TFitting fitting;
    const std::string defaultName = standard ? standardNames_[static_cast<std::size_t>(i)] : std::string();
    // The name is normalised to its untranslated form, so a standard fitting saved under a
    // translation is matched again.
    fitting.Name = standardNames.Stored(ini.ReadString(section, Indexed("Name_", i), defaultName));
    const double defaultK = standard ? StandardFittingTable[static_cast<std::size_t>(i)].KValue : 0.0;
    // Taken before the read, so a report quotes the file's text rather than the value that
    // replaced it.
    const std::string kValueKey = written(Indexed("KValue_", i));
    // A missing coefficient takes the table value for the first positions and 0 beyond them.
    fitting.KValue = ini.ReadFloat(section, Indexed("KValue_", i), defaultK);
    // A negative or endless loss coefficient would give a negative or endless
    // equivalent length and pressure drop, shown as if they were numbers.
    if (!Usable(fitting.KValue) || fitting.KValue < 0) {
      problem(kValueKey, Quoted(fitting.Name) + ": " +
                                         TranslateTextWith(N_("the loss coefficient must be a number not below zero; %1 is taken"),
                                                           ShownNumber(defaultK)));
      fitting.KValue = defaultK;
    }
    // Reports are prefixed with the fitting's quoted name.
    const TWholeNumber number = wholeNumber(Indexed("Number_", i), 0, Quoted(fitting.Name) + ": ");
    fitting.Number = number.value;
    if (const std::optional<std::string> text = NoWholeNumberText(ini, section, Indexed("Standard_", i)))
      problem(Indexed("Standard_", i) + "=" + *text,
              Quoted(fitting.Name) + ": " + TranslateTextWith(N_("must be a whole number; %1 is taken"), "0"));
    // A missing or unreadable flag gives false.
    fitting.Standard = ini.ReadBool(section, Indexed("Standard_", i), false);
    // number.written keeps the text of the file in the message, while the fitting takes 0.
    if (fitting.Number < 0 || fitting.Number > MaxFittingNumber) {
      problem(Indexed("Number_", i), Quoted(fitting.Name) + ": " +
                                         TranslateTextWith(N_("the number %1 lies outside its range of 0 to %2; 0 is taken"),
                                                           number.written,
                                                           std::to_string(MaxFittingNumber)));
      fitting.Number = 0;
    }
    fittings_.push_back(std::move(fitting));
  }
  return problems;
}

template <typename Ini>
void TvlkPipeLine::Save(Ini& ini, const std::string& section) const {
  ini.WriteFloat(section, "Diameter", Diameter.Value);
  ini.WriteFloat(section, "Roughness", Roughness.Value);
  ini.WriteFloat(section, "Length", Length.Value);
  ini.WriteInteger(section, "PipeKind", PipeKind);
  ini.WriteInteger(section, "PipeType", PipeType);
  ini.WriteString(section, "TypeName", TypeName);
  ini.WriteString(section, "KindName", KindName);
  ini.WriteInteger(section, "NFittings", Count());
  for (int i = 0; i < Count(); ++i) {
    const TFitting& fitting = fittings_[static_cast<std::size_t>(i)];
    ini.WriteString(section, Indexed("Name_", i), fitting.Name);
    ini.WriteFloat(section, Indexed("KValue_", i), fitting.KValue);
    ini.WriteInteger(section, Indexed("Number_", i), fitting.Number);
    ini.WriteBool(section, Indexed("Standard_", i), fitting.Standard);
  }
}

// The wrappers instantiate the Load and Save templates for the two stores, so the templates can
// stay in this file.
std::vector<std::string> TvlkPipeLine::LoadFromIni(const TvlkSafeIniFile& ini, const std::string& section) {
  return Load(ini, section);
}

std::vector<std::string> TvlkPipeLine::LoadFromBinaryIni(TvlkBinaryIniFile& file, const std::string& section) {
  return Load(file, section);
}

void TvlkPipeLine::SaveToIni(TvlkSafeIniFile& ini, const std::string& section) const { Save(ini, section); }

void TvlkPipeLine::SaveToBinaryIni(TvlkBinaryIniFile& file, const std::string& section) const { Save(file, section); }

bool IsLinePipe(const TvlkPipeLine& line, double diameter, double roughness, ConvTypeNumber diameterUnit,
                ConvTypeNumber roughnessUnit) {
  // Uses a relative tolerance of 1e-9, and a failed conversion never matches. Two zeros match,
  // since 0 <= 0.
  const auto same = [](std::optional<double> a, double b) {
    return a && std::abs(*a - b) <= 1e-9 * std::max(std::abs(*a), std::abs(b));
  };
  // A line with an empty KindName never matches.
  return !line.KindName.empty() && same(line.Diameter.In(diameterUnit), diameter) &&
         same(line.Roughness.In(roughnessUnit), roughness);
}

TvlkPipeLine StandardPipeLine() {
  TvlkPipeLine line;
  for (const TStandardFitting& standard : StandardFittingTable)
    line.AddFitting(TFitting{standard.Name, standard.KValue, 0, false});
  return line;
}

std::vector<std::string> LoadDefaultFittings(const std::string& path, TvlkPipeLine& line) {
  const TvlkSafeIniFile ini(path);
  // The loaded values keep the unknown unit until the caller uses GivenIn.
  return line.LoadFromIni(ini, std::string(FittingsSection));
}

void SaveDefaultFittings(const std::string& path, const TvlkPipeLine& line) {
  // The store is not cleared, so keys of the fittings section are overwritten and other sections
  // stay. UpdateFile writes it out.
  TvlkSafeIniFile ini(path, TFileAccess::OwnerOnly);
  line.SaveToIni(ini, std::string(FittingsSection));
  ini.UpdateFile();
}

// ----------------------------------------------------- equivalent length

double FittingsLossCoefficient(const TvlkPipeLine& line) {
  double K = 0;
  // Each coefficient is weighted by its count: 4 elbows at 0.3 and 1 valve at 2 give K = 3.2.
  for (const TFitting& fitting : line.Fittings()) K += fitting.KValue * fitting.Number;
  return K;
}

TFittingsPressureDrop EquivalentLengthPressureDrop(const TvlkPipeLine& line, double D, double L, double dp, double f) {
  // Invalid or non-positive inputs yield NA length and drop; the factor is returned as given
  // whenever it is usable, even when it is 0.
  if (!Usable(D) || !Usable(L) || !Usable(dp) || !Usable(f) || D <= 0 || L <= 0 || f <= 0)
    return {NAValue, NAValue, Usable(f) ? f : NAValue};
  // The drop per unit length stays fixed, so the drop scales with the equivalent length.
  const double dpPerMetre = dp / L;
  // Each fitting adds D·K·n/f of pipe. For example, D 0.1, L 100, dp 5000, f 0.02 and ΣK·n = 1.2
  // add 6, which gives L 106 and dp 5300.
  for (const TFitting& fitting : line.Fittings()) L += D * fitting.KValue * fitting.Number / f;
  return {L, L * dpPerMetre, f};
}

bool AddFittingsPressureDrop(const TvlkQuelvor& fluids, const TvlkPipeLine& line, double D, double& L, double& dp,
                             double& f) {
  // The fluid keeps the factor of its last drop computed: a call that gave
  // no drop (a state out of range, a negative length) leaves an earlier one.
  const TvlkQuelvorFluid* fluid = fluids.Fluid();
  // With no fluid, or an unusable dp, the factor is NA, so every result becomes NA.
  const TFittingsPressureDrop result =
      EquivalentLengthPressureDrop(line, D, L, dp, fluid && Usable(dp) ? fluid->FrictionFactor : NAValue);
  L = result.L;
  dp = result.dp;
  f = result.FrictionFactor;
  // L, dp and f are overwritten in place, even when no drop results; the return value tells
  // whether dp is a number.
  return !IsNA(result.dp);
}

}  // namespace quelvor
