#pragma once
// The pipe catalogue ("Pipes.dat": categories of named pipe types with their
// dimensions) and the pipe line (the chosen pipe and its fittings, kept in
// "Fittings.dat" and in input documents), with the pressure drop of a pipe
// line through its equivalent length.

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/UvlkConvUtils.h"

namespace quelvor {

class TvlkSafeIniFile;
class TvlkBinaryIniFile;
class TvlkQuelvor;

// The first `shown` problems of a list and, when there are more, a line
// saying how many more: a damaged file may have thousands.
std::vector<std::string> ShortenedProblemList(std::vector<std::string> problems, std::size_t shown = 20);

// Pipe data that would make every later calculation meaningless (a diameter
// that is not above zero, a negative fitting count); the message says which
// value and why.
class EPipeDataError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Dimensions of one pipe type, all in the unit of its category.
struct TPipeTypeInfo {
  double Din = 0;
  double Dout = 0;
  double t = 0;    // wall thickness
  double Eps = 0;  // roughness
  friend bool operator==(const TPipeTypeInfo&, const TPipeTypeInfo&) = default;
};

// Empty when the dimensions are usable, else the reason they are not.
std::string PipeTypeInfoProblem(const TPipeTypeInfo& info);

// A pipe type from inner and outer diameter and roughness; the wall is half
// their difference. Throws EPipeDataError for unusable dimensions.
TPipeTypeInfo MakePipeTypeInfo(double Din, double Dout, double Eps);

// One category of the catalogue: pipe types in order, one length unit for
// all their values.
class TPipeTypes {
 public:
  struct TPipeType {
    std::string Name;
    TPipeTypeInfo Info;
    friend bool operator==(const TPipeType&, const TPipeType&) = default;
  };

  std::string SectionName;    // category name and section of "Pipes.dat"
  std::string Description;    // in the current language
  std::string DescriptionUK;  // English
  // The descriptions in the other languages of the file (code, text), in
  // file order: kept, so that saving in one language loses none of them.
  std::vector<std::pair<std::string, std::string>> OtherDescriptions;
  ConvTypeNumber Units = IllegalConvType;

  int Count() const { return static_cast<int>(types_.size()); }
  const std::string& TypeName(int index) const { return types_.at(static_cast<std::size_t>(index)).Name; }
  const TPipeTypeInfo& GetTypeInfo(int index) const { return types_.at(static_cast<std::size_t>(index)).Info; }
  const std::vector<TPipeType>& Types() const { return types_; }

  // Throws EPipeDataError for unusable dimensions; the category is unchanged then.
  void AddType(std::string name, const TPipeTypeInfo& info);
  void ReplaceType(int index, std::string name, const TPipeTypeInfo& info);
  void Delete(int index);
  void Clear() { types_.clear(); }

  // Reads one category; languageCode selects "Description_" + code (default
  // the English description). Types with unusable dimensions are left out,
  // each with a message in the returned list.
  std::vector<std::string> LoadFromIni(const TvlkSafeIniFile& ini, const std::string& section,
                                       std::string_view languageCode);
  void SaveToIni(TvlkSafeIniFile& ini, std::string_view languageCode) const;

  // Category name, a blank and the description, as lists show it.
  std::string Caption() const { return SectionName + " " + Description; }

  friend bool operator==(const TPipeTypes&, const TPipeTypes&) = default;

 private:
  std::vector<TPipeType> types_;
};

// The whole catalogue in file order.
class TPipes {
 public:
  int Count() const { return static_cast<int>(categories_.size()); }
  TPipeTypes& GetCategory(int index) { return categories_.at(static_cast<std::size_t>(index)); }
  const TPipeTypes& GetCategory(int index) const { return categories_.at(static_cast<std::size_t>(index)); }
  // Throws EPipeDataError when the name is taken (letter case ignored) or
  // cannot stand as a section name.
  void Add(TPipeTypes category);
  void Delete(int index);
  void Clear() { categories_.clear(); }

  // Replaces the catalogue by the file's categories, one per section in file
  // order; a missing file gives an empty catalogue. Returns the messages of
  // the types left out.
  // Throws EvlkFileError for a file that cannot be read.
  std::vector<std::string> LoadFromFile(const std::string& path, std::string_view languageCode);
  // LoadFromFile of the user's catalogue; when it cannot be read, the
  // shipped one in its place and, first, the message naming the user's file
  // and the reason. Never throws for a file.
  std::vector<std::string> LoadFromFileOrShipped(const std::string& path, const std::string& shippedPath,
                                                 std::string_view languageCode);
  // Writes exactly this catalogue to path, replacing the old file in one step
  // (a failed write keeps it), readable by the user alone; throws EvlkFileError.
  void SaveToFile(const std::string& path, std::string_view languageCode) const;

  friend bool operator==(const TPipes&, const TPipes&) = default;

 private:
  std::vector<TPipeTypes> categories_;
};

struct TFitting {
  std::string Name;
  double KValue = 0;  // loss coefficient
  int Number = 0;     // how many of this fitting the line holds, 0 .. MaxFittingNumber
  bool Standard = false;

  void Assign(const TFitting& other) { *this = other; }
  friend bool operator==(const TFitting&, const TFitting&) = default;
};

inline constexpr int StandardFittingCount = 14;
// More of one fitting than any pipe line holds.
inline constexpr int MaxFittingNumber = 9999;

struct TStandardFitting {
  const char* Name;  // English; translated where shown
  double KValue;
};
// The standard fittings in index order with their default loss coefficients.
const std::array<TStandardFitting, StandardFittingCount>& StandardFittings();

// A pipe line keeps a standard fitting under its English name, whatever the
// language, and shows it translated: a document or "Fittings.dat" saved in
// one language reads back in any other.
//
// The name a fitting is kept under: for a standard fitting named in English,
// in the current language or in a language earlier builds stored, its
// English name; any other name as it is.
std::string StoredFittingName(std::string_view name);
// The name a fitting is shown under: a standard fitting's in the current language.
std::string ShownFittingName(const std::string& storedName);

// More fittings than any pipe line holds: a count beyond it in a file is
// taken as damaged and cut to this.
inline constexpr int MaxPipeLineFittings = 10000;

// One dimension of a line's pipe: the number as it was given, in the unit it
// was given in. A unit switch only changes how it is shown, so no sequence
// of switches moves it.
struct TLineDimension {
  double Value = 0;
  // IllegalConvType while the unit of a number read is not yet told.
  ConvTypeNumber Unit = IllegalConvType;

  // The number in unit: converted where it was given in another; nothing
  // where no double holds it there.
  std::optional<double> In(ConvTypeNumber unit) const;

  friend bool operator==(const TLineDimension&, const TLineDimension&) = default;
};

// The chosen pipe and its fittings in line order.
class TvlkPipeLine {
 public:
  TvlkPipeLine();

  TLineDimension Diameter;
  TLineDimension Roughness;
  TLineDimension Length;
  int PipeKind = 0;  // catalogue category index
  int PipeType = 0;  // type index within the category
  std::string TypeName;
  std::string KindName;  // category caption; empty when no pipe was chosen

  // The English names of the standard fittings, index 0 .. 13.
  const std::array<std::string, StandardFittingCount>& StandardNames() const { return standardNames_; }

  int Count() const { return static_cast<int>(fittings_.size()); }
  const TFitting& GetFitting(int index) const { return fittings_.at(static_cast<std::size_t>(index)); }
  const std::vector<TFitting>& Fittings() const { return fittings_; }
  // Throws EPipeDataError for a count outside 0 .. MaxFittingNumber.
  void AddFitting(const TFitting& fitting);
  void SetNumber(int index, int number);
  void Clear() { fittings_.clear(); }

  // Clear, then read the keys of section. Values that fail the checks
  // (negative counts, negative diameter, a fitting count beyond
  // MaxPipeLineFittings) take their read default; a document's fitting count
  // that differs from the records it holds takes the records. The returned
  // messages say which.
  std::vector<std::string> LoadFromIni(const TvlkSafeIniFile& ini, const std::string& section);
  std::vector<std::string> LoadFromBinaryIni(TvlkBinaryIniFile& file, const std::string& section);
  void SaveToIni(TvlkSafeIniFile& ini, const std::string& section) const;
  void SaveToBinaryIni(TvlkBinaryIniFile& file, const std::string& section) const;

  void Assign(const TvlkPipeLine& other);

  // The pipe's numbers read (a file keeps them in its units) stand in these.
  void GivenIn(ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit, ConvTypeNumber lengthUnit);
  // The line with its pipe's numbers in these units, as a file written in
  // them keeps it; a number no double holds there is not available.
  TvlkPipeLine ExpressedIn(ConvTypeNumber diameterUnit, ConvTypeNumber roughnessUnit,
                           ConvTypeNumber lengthUnit) const;

  friend bool operator==(const TvlkPipeLine&, const TvlkPipeLine&) = default;

 private:
  template <typename Ini>
  std::vector<std::string> Load(Ini& ini, const std::string& section);
  template <typename Ini>
  void Save(Ini& ini, const std::string& section) const;

  std::array<std::string, StandardFittingCount> standardNames_;
  std::vector<TFitting> fittings_;
};

// True while the line has a catalogue pipe and diameter and roughness (in
// the units given) are its own: a typed diameter is another pipe.
bool IsLinePipe(const TvlkPipeLine& line, double diameter, double roughness, ConvTypeNumber diameterUnit,
                ConvTypeNumber roughnessUnit);

// Section names of the pipe line in "Fittings.dat" and in input documents.
inline constexpr std::string_view FittingsSection = "Fittings";
inline constexpr std::string_view CompFittingsSection = "CmpFittings";

// No pipe, and the 14 standard fittings with number 0: the default fittings
// when "Fittings.dat" has none.
TvlkPipeLine StandardPipeLine();
// Reads the default fittings of "Fittings.dat" (section "Fittings"); a
// missing file or section gives the 14 standard fittings with number 0.
std::vector<std::string> LoadDefaultFittings(const std::string& path, TvlkPipeLine& line);
// Writes line as the default fittings, keeping the rest of the file, readable
// by the user alone; throws EvlkFileError (the old file is kept then).
void SaveDefaultFittings(const std::string& path, const TvlkPipeLine& line);

// Length and pressure drop of pipe and fittings together.
struct TFittingsPressureDrop {
  double L;                // equivalent length: pipe plus fittings
  double dp;               // pressure drop of pipe and fittings
  double FrictionFactor;   // Darcy factor the fittings were converted with
};

// The loss coefficient of all the line's fittings: each one's K times its number.
double FittingsLossCoefficient(const TvlkPipeLine& line);

// Pipe pressure drop dp over length L of diameter D (m), friction factor f of
// that calculation: each fitting adds D·K·Number/f to the length, and the
// pressure drop grows in proportion. Returns NA values when L, D or f is not
// above zero or a value is not available.
TFittingsPressureDrop EquivalentLengthPressureDrop(const TvlkPipeLine& line, double D, double L, double dp, double f);

// The same with the friction factor of the catalogue's current fluid, which
// has just computed dp over L; L and dp are replaced by the results and f
// receives the friction factor (NA without a drop dp). False (L and dp NA)
// when they cannot be formed.
bool AddFittingsPressureDrop(const TvlkQuelvor& fluids, const TvlkPipeLine& line, double D, double& L, double& dp,
                             double& f);

}  // namespace quelvor
