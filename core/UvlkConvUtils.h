#pragma once
// Process-wide registry of physical units.
//
// A conversion family (distance, temperature, ...) groups conversion types;
// a type is one unit of its family with a translatable description, a plain
// unit symbol and a rule that takes a value to the family's base unit and
// back. Families and types are numbered from 1 in registration order on two
// counters (types of all families share one). Type numbers are the unit codes
// stored in settings, documents and library calls, so they must stay stable:
// numbers are never reused, and ResetConvRegistry restarts only the type
// counter, so the same registration sequence after a reset gives every type
// its former number while families get new, higher numbers.
//
// Thread safety: every function may be called from any thread. Lookups take
// read locks, registrations and removals write locks; records handed out
// stay valid while held, even when the registry drops them meanwhile.
//
// Errors: registrations and conversions raise EConversionError (a factor of
// zero raises std::domain_error); lookups never raise.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quelvor {

using ConvFamilyNumber = std::uint16_t;
using ConvTypeNumber = std::uint16_t;

inline constexpr ConvFamilyNumber IllegalConvFamily = 0;
inline constexpr ConvTypeNumber IllegalConvType = 0;

// One double in, one double out: the rule of a function-pair type.
using TConvValueFunc = double (*)(double);

// Adding -0.0 changes no value (adding +0.0 turns -0.0 into +0.0): the
// shift of a rule that has none.
inline bool IsNeutralShift(double shift) { return shift == 0.0 && std::signbit(shift); }

// An affine conversion evaluated as ((x + Before) * Times) / Per + After, in
// that order. The neutral parts (-0.0 added, 1.0 multiplied or divided by)
// change no value, -0.0 and NaN included, so a rule reproduces the operations
// of a factor or of a formula written in that order bit for bit.
struct TLinearRule {
  double Before = -0.0;
  double Times = 1.0;
  double Per = 1.0;
  double After = -0.0;

  double Apply(double x) const {
    double y = (x + Before) * Times;
    if (Per != 1.0) y /= Per;
    return y + After;
  }
  bool IsIdentity() const;
  // The rule of `first` followed by `second`, where one rule gives the same
  // bits as the two applied in turn; none where it would round differently.
  static std::optional<TLinearRule> Chain(const TLinearRule& first, const TLinearRule& second);
};

// Both directions of a type whose functions are affine maps. SameBits:
// the rules give the functions' bits; otherwise they are the same map in an
// order a host's one multiply-add takes (THostConversion), and a unit set
// keeps the functions.
struct TLinearRules {
  TLinearRule ToBase;
  TLinearRule FromBase;
  bool SameBits = true;
};

class EConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TConvFamilyInfo {
 public:
  TConvFamilyInfo(ConvFamilyNumber number, std::string description)
      : number_(number), description_(std::move(description)) {}
  ConvFamilyNumber ConvFamily() const { return number_; }
  const std::string& Description() const { return description_; }

 private:
  ConvFamilyNumber number_;
  std::string description_;
};

class TConvTypeInfo {
 public:
  TConvTypeInfo(ConvFamilyNumber family, std::string description)
      : description_(std::move(description)), family_(family) {}
  virtual ~TConvTypeInfo() = default;
  TConvTypeInfo(const TConvTypeInfo&) = delete;
  TConvTypeInfo& operator=(const TConvTypeInfo&) = delete;

  virtual double ToBaseUnit(double value) const = 0;
  virtual double FromBaseUnit(double value) const = 0;
  // The two functions as affine rules (of the same bits where SameBits);
  // none when they are not known to be affine.
  virtual std::optional<TLinearRules> LinearRules() const { return std::nullopt; }

  const std::string& Description() const { return description_; }
  ConvFamilyNumber ConvFamily() const { return family_; }
  // IllegalConvType until the registry accepts the type.
  ConvTypeNumber ConvType() const { return number_; }

 private:
  friend struct ConvRegistryAccess;
  std::string description_;
  ConvFamilyNumber family_;
  ConvTypeNumber number_ = IllegalConvType;
};

// factor: the value of one unit of this type in the family's base unit.
class TConvTypeFactor final : public TConvTypeInfo {
 public:
  // Raises std::domain_error "<description> has a factor of zero".
  TConvTypeFactor(ConvFamilyNumber family, std::string description, double factor);
  double ToBaseUnit(double value) const override { return value * factor_; }
  double FromBaseUnit(double value) const override { return value / factor_; }
  std::optional<TLinearRules> LinearRules() const override {
    return TLinearRules{{.Times = factor_}, {.Per = factor_}};
  }
  double Factor() const { return factor_; }

 private:
  double factor_;
};

class TConvTypeProcs final : public TConvTypeInfo {
 public:
  // `rules`, when given, compute what the functions compute (bit for bit
  // where SameBits).
  TConvTypeProcs(ConvFamilyNumber family, std::string description, TConvValueFunc toBase,
                 TConvValueFunc fromBase, std::optional<TLinearRules> rules = std::nullopt)
      : TConvTypeInfo(family, std::move(description)), toBase_(toBase), fromBase_(fromBase), rules_(rules) {}
  double ToBaseUnit(double value) const override { return toBase_(value); }
  double FromBaseUnit(double value) const override { return fromBase_(value); }
  std::optional<TLinearRules> LinearRules() const override { return rules_; }

 private:
  TConvValueFunc toBase_;
  TConvValueFunc fromBase_;
  std::optional<TLinearRules> rules_;
};

// ---- Registration ----------------------------------------------------------

// Raises "Conversion family (<description>) already registered".
ConvFamilyNumber AddConvFamily(std::string_view description);

// Raise "Unknown conversion family ...", "Conversion type (...) already
// registered in ..." or, for a zero factor, std::domain_error.
ConvTypeNumber RegisterFactorType(ConvFamilyNumber family, std::string_view description,
                                  std::string_view symbol, double factor);
ConvTypeNumber RegisterProcType(ConvFamilyNumber family, std::string_view description,
                                TConvValueFunc toBase, TConvValueFunc fromBase,
                                std::string_view symbol, std::optional<TLinearRules> rules = std::nullopt);

// Frees every type of the family (with its symbol) and the family; their
// numbers are not handed out again. Does nothing for an unregistered number.
void RemoveConvFamily(ConvFamilyNumber family);

// Empties the registry and restarts the type numbering; the family counter
// keeps counting. Locks live for the whole process, so this is safe while
// other threads convert (they see unregistered types meanwhile).
void ResetConvRegistry();

// ---- Conversion ------------------------------------------------------------

// Always passes through the base unit, also for from == to. Raises
// "Incompatible conversion types [<from>, <to>]" when either type is
// unregistered or the two lie in different families; exceptions of a
// function-pair type pass through.
double ConvertValue(double value, ConvTypeNumber from, ConvTypeNumber to);

// Raises "Unknown conversion type [$XXXXXXXX]" for an unregistered type.
double ConvertFromBaseUnit(double value, ConvTypeNumber type);

// ---- Lookups (never raise) -------------------------------------------------

std::shared_ptr<const TConvFamilyInfo> GetConvFamilyInfo(ConvFamilyNumber family);
std::shared_ptr<const TConvTypeInfo> GetConvTypeInfo(ConvTypeNumber type);

// True when both types are registered and share their family.
bool SameConvFamily(ConvTypeNumber a, ConvTypeNumber b);

// "Illegal type" for 0, the description, else UnregisteredConvText(type).
std::string ConvTypeDescription(ConvTypeNumber type);
// "Illegal family" for 0, the description, else UnregisteredConvText(family).
std::string ConvFamilyDescription(ConvFamilyNumber family);
// "[$" + eight upper-case hex digits + "]": 400 gives "[$00000190]".
std::string UnregisteredConvText(unsigned number);

// Descriptions and symbols compare case-insensitively (UTF-8, Latin, Greek
// and Cyrillic letters folded).
// Over all families; empty when no type or more than one carries it.
std::optional<ConvTypeNumber> FindConvTypeByDescription(std::string_view description);
// The first type of the family with that description.
std::optional<ConvTypeNumber> FindConvType(ConvFamilyNumber family, std::string_view description);
std::optional<ConvFamilyNumber> FindConvFamily(std::string_view description);

// The symbol; "-" beyond the symbol list; empty for an empty slot.
std::string ConvTypeSymbol(ConvTypeNumber type);
// "[" + ConvTypeSymbol(type) + "]".
std::string ConvTypeBracketSymbol(ConvTypeNumber type);
// Symbol with or without its brackets -> lowest type carrying it, else IllegalConvType.
ConvTypeNumber SymbolToConvType(std::string_view symbol);
// "Density [kg/m^3]:" -> "Density [lb/ft^3]:"; a caption without "[" or "]" is returned unchanged.
std::string ReplaceBracketSymbol(std::string_view caption, ConvTypeNumber type);

// True when the two texts are equal ignoring letter case (the rule of every lookup).
bool SameConvText(std::string_view a, std::string_view b);

// ---- Translation of descriptions ------------------------------------------

// Descriptions are translated once, at registration time, by the registering
// code. The hook is the identity until a program installs its catalogue
// lookup; an empty function restores the identity. Symbols are never
// translated.
using ConvTranslator = std::function<std::string(std::string_view text)>;
void SetConvTranslator(ConvTranslator translator);
std::string TranslateConvText(std::string_view text);

}  // namespace quelvor
