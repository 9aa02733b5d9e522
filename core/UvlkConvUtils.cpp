/*
 * Keeps a process-wide registry of numbered conversion families and types, plus a symbol for each
 * type, behind three reader-writer locks. Registration hands out increasing numbers and stores
 * records in slots indexed by them. Lookups return shared_ptr copies, so a caller can convert
 * after the lock is released. A conversion goes from the source type to its family's base unit and
 * then to the target type. Descriptions and symbols are matched case-insensitively over UTF-8 by
 * SameConvText. An optional translator hook, with its own lock, rewrites texts.
 */
#include "core/UvlkConvUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace quelvor {

struct ConvRegistryAccess {
  // RegisterType uses this to stamp a type record with its number before the record becomes a
  // shared const pointer.
  static void SetNumber(TConvTypeInfo& type, ConvTypeNumber number) { type.number_ = number; }
};

namespace {

// Lists are indexed by number; slot 0 is never filled; empty slots are
// unregistered numbers. Lock order: family, type, symbol. Writers call the
// unlocked lookups below, so a writer never re-takes a lock it holds.
struct Registry {
  std::shared_mutex familyLock;
  std::shared_mutex typeLock;
  std::shared_mutex symbolLock;
  std::vector<std::shared_ptr<const TConvFamilyInfo>> families;
  std::vector<std::shared_ptr<const TConvTypeInfo>> types;
  std::vector<std::shared_ptr<const std::string>> symbols;
  // NextNumber pre-increments these counters, so the first number handed out is 1 and slot 0 stays
  // empty.
  ConvFamilyNumber familyCounter = 0;
  ConvTypeNumber typeCounter = 0;

  // Separate from the registry locks and never held together with them, so it has no place in the
  // lock order.
  std::mutex translatorLock;
  ConvTranslator translator;
};

// Never destroyed: a thread may still convert while the process ends.
Registry& TheRegistry() {
  // Function-local static initialisation happens once even with concurrent first callers, so every
  // thread gets the same instance.
  static Registry* registry = new Registry;
  return *registry;
}

// ---- Case-insensitive comparison of UTF-8 texts ---------------------------

// Decodes one code point; an invalid sequence yields its first byte as is.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  // Leads 0xC0 and 0xC1 and those above 0xF4 get no continuation bytes and fall through as stray
  // bytes.
  const int extra = (lead >= 0xC2 && lead <= 0xDF)   ? 1
                    : (lead >= 0xE0 && lead <= 0xEF) ? 2
                    : (lead >= 0xF0 && lead <= 0xF4) ? 3
                                                     : 0;
  // The whole sequence must lie inside the text, so a multibyte sequence cut off at the end is
  // read byte by byte.
  if (extra > 0 && pos + extra < text.size()) {
    // The lead keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes. For example, C3 A9 gives 3
    // << 6 | 0x29 = 0xE9.
    char32_t cp = lead & (0x3F >> extra);
    bool valid = true;
    for (int i = 1; i <= extra; ++i) {
      valid = valid && (byte(pos + i) & 0xC0) == 0x80;
      cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (valid) {
      pos += extra + 1;
      return cp;
    }
  }
  pos += 1;
  return lead < 0x80 ? lead : 0x110000 + lead;  // a stray byte never equals a decoded letter
}

char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  // 0xD7 is skipped because it sits in the upper-case block but has no lower-case partner.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 letters
  // Case pairs here alternate: upper case is even and lower case odd, except in 0x139–0x148 and
  // 0x179–0x17E, where upper case is odd. For example, 0x100 folds to 0x101 and 0x139 to 0x13A.
  // The listed exceptions are returned unchanged.
  if (c >= 0x100 && c <= 0x17F) {                               // Latin Extended-A
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool upper = oddUpper ? (c % 2 == 1) : (c % 2 == 0);
    return upper ? c + 1 : c;
  }
  if (c == 0xB5) return 0x3BC;                                      // micro sign as Greek mu
  // 0x3A2 is a gap in the Greek capitals, so it is left alone.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;     // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                   // Cyrillic
  // This block's lower-case forms lie 0x50 higher, so 0x401 folds to 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// ---- Unlocked lookups: callers hold the matching lock ---------------------

template <typename Record>
std::shared_ptr<const Record> Slot(const std::vector<std::shared_ptr<const Record>>& list,
                                   unsigned number) {
  // A number past the end reads like an empty slot, so callers need no bounds check.
  return number < list.size() ? list[number] : nullptr;
}

std::optional<ConvFamilyNumber> FindFamilyUnlocked(const Registry& r, std::string_view description) {
  for (const auto& family : r.families)
    if (family && SameConvText(family->Description(), description)) return family->ConvFamily();
  return std::nullopt;
}

std::optional<ConvTypeNumber> FindTypeUnlocked(const Registry& r, ConvFamilyNumber family,
                                               std::string_view description) {
  for (const auto& type : r.types)
    if (type && type->ConvFamily() == family && SameConvText(type->Description(), description))
      return type->ConvType();
  return std::nullopt;
}

std::string TypeDescriptionUnlocked(const Registry& r, ConvTypeNumber type) {
  if (type == IllegalConvType) return "Illegal type";
  if (const auto info = Slot(r.types, type)) return info->Description();
  return UnregisteredConvText(type);
}

std::string FamilyDescriptionUnlocked(const Registry& r, ConvFamilyNumber family) {
  if (family == IllegalConvFamily) return "Illegal family";
  if (const auto info = Slot(r.families, family)) return info->Description();
  return UnregisteredConvText(family);
}

// Grows the list to number + 16 slots when the number does not fit.
template <typename Record>
void StoreInSlot(std::vector<std::shared_ptr<const Record>>& list, unsigned number,
                 std::shared_ptr<const Record> record) {
  // With the headroom, the next 15 numbers fit without another resize. For example, number 1 in an
  // empty list makes 17 slots.
  if (number >= list.size()) list.resize(number + 16);
  list[number] = std::move(record);
}

template <typename Counter>
Counter NextNumber(Counter& counter, const char* what) {
  // Throws instead of wrapping to 0, which would reuse slot 0 and clash with numbers already
  // handed out.
  if (counter == std::numeric_limits<Counter>::max())
    throw EConversionError(std::string("No free conversion ") + what + " number");
  return ++counter;
}

// The symbol list is sized by the highest symbol stored, not by the type list.
void SetConvTypeSymbolUnlocked(Registry& r, ConvTypeNumber type, std::string_view symbol) {
  // Grown to exactly type + 1 slots, so ConvTypeSymbol tells a number beyond the highest stored
  // symbol ("-") from an empty slot below it ("").
  if (type >= r.symbols.size()) r.symbols.resize(type + 1u);
  r.symbols[type] = std::make_shared<const std::string>(symbol);
}

void FreeConvTypeUnlocked(Registry& r, ConvTypeNumber type) {
  // An unregistered type returns here, so its symbol slot, if any, is left untouched.
  if (!Slot(r.types, type)) return;
  r.types[type].reset();
  // The caller already holds the type lock exclusively, so taking the symbol lock here keeps the
  // type-then-symbol order.
  std::unique_lock symbolGuard(r.symbolLock);
  if (type < r.symbols.size()) r.symbols[type].reset();
}

void ClearConvTypesAndFamilies(Registry& r) {
  {
    // The type lock is released before the family lock is taken, so this thread never waits for
    // the family lock while holding a later lock in the order.
    std::unique_lock typeGuard(r.typeLock);
    r.types.clear();
  }
  std::unique_lock familyGuard(r.familyLock);
  r.families.clear();
}

void ClearConvSymbols(Registry& r) {
  std::unique_lock symbolGuard(r.symbolLock);
  r.symbols.clear();
}

ConvTypeNumber RegisterType(ConvFamilyNumber family, std::unique_ptr<TConvTypeInfo> record,
                            std::string_view symbol) {
  Registry& r = TheRegistry();
  // Holding the family read lock keeps the family registered until the type is in.
  std::shared_lock familyGuard(r.familyLock);
  std::unique_lock typeGuard(r.typeLock);
  // Duplicates are checked only within the family; the same description in another family is
  // allowed, and FindConvTypeByDescription then treats it as ambiguous.
  if (FindTypeUnlocked(r, family, record->Description()))
    throw EConversionError("Conversion type (" + record->Description() + ") already registered in " +
                           FamilyDescriptionUnlocked(r, family));
  // The number is taken only after the duplicate check passes, so a rejected record uses up no
  // number.
  const ConvTypeNumber number = NextNumber(r.typeCounter, "type");
  ConvRegistryAccess::SetNumber(*record, number);
  StoreInSlot(r.types, number, std::shared_ptr<const TConvTypeInfo>(std::move(record)));
  // The type lock is still held here, so no type lookup can see the new number before its symbol
  // is stored.
  std::unique_lock symbolGuard(r.symbolLock);
  SetConvTypeSymbolUnlocked(r, number, symbol);
  return number;
}

void RequireFamily(ConvFamilyNumber family) {
  // Runs before the type record is built, so an unknown family is reported ahead of a zero factor.
  if (!GetConvFamilyInfo(family))
    throw EConversionError("Unknown conversion family " + UnregisteredConvText(family));
}

}  // namespace

namespace {

// Only a shift: adding it is the whole rule.
std::optional<double> ShiftOnly(const TLinearRule& rule) {
  // Accepts only a rule without scaling where IsNeutralShift holds for at least one shift, and
  // returns the other shift as the whole offset.
  if (rule.Times != 1.0 || rule.Per != 1.0) return std::nullopt;
  if (IsNeutralShift(rule.Before)) return rule.After;
  if (IsNeutralShift(rule.After)) return rule.Before;
  return std::nullopt;
}

}  // namespace

bool TLinearRule::IsIdentity() const { return IsNeutralShift(Before) && Times == 1.0 && Per == 1.0 && IsNeutralShift(After); }

// Returns one rule equal to applying first and then second, for the few shapes handled below, and
// nothing for every other pair.
std::optional<TLinearRule> TLinearRule::Chain(const TLinearRule& first, const TLinearRule& second) {
  if (second.IsIdentity()) return first;
  if (first.IsIdentity()) return second;
  // A shift after a rule that ends without one, or before one that starts without one.
  if (const auto shift = ShiftOnly(second); shift && IsNeutralShift(first.After)) {
    TLinearRule chained = first;
    chained.After = *shift;
    return chained;
  }
  if (const auto shift = ShiftOnly(first); shift && IsNeutralShift(second.Before)) {
    TLinearRule chained = second;
    chained.Before = *shift;
    return chained;
  }
  // A product and then a quotient, each alone: (x * a) / b.
  const bool firstScales = IsNeutralShift(first.Before) && IsNeutralShift(first.After) && first.Per == 1.0;
  const bool secondDivides = IsNeutralShift(second.Before) && IsNeutralShift(second.After) && second.Times == 1.0;
  // For example, Times 1000 followed by Per 60 chains to Times 1000, Per 60.
  if (firstScales && secondDivides) return TLinearRule{.Times = first.Times, .Per = second.Per};
  return std::nullopt;
}

TConvTypeFactor::TConvTypeFactor(ConvFamilyNumber family, std::string description, double factor)
    : TConvTypeInfo(family, std::move(description)), factor_(factor) {
  // A zero factor fails at construction, before RegisterType takes any lock, so no such record
  // reaches the registry.
  if (factor == 0.0) throw std::domain_error(Description() + " has a factor of zero");
}

// ---- Registration ----------------------------------------------------------

ConvFamilyNumber AddConvFamily(std::string_view description) {
  Registry& r = TheRegistry();
  std::unique_lock familyGuard(r.familyLock);
  // Case-insensitive match, so "Length" and "LENGTH" count as the same family.
  if (FindFamilyUnlocked(r, description))
    throw EConversionError("Conversion family (" + std::string(description) + ") already registered");
  const ConvFamilyNumber number = NextNumber(r.familyCounter, "family");
  StoreInSlot(r.families, number,
              std::make_shared<const TConvFamilyInfo>(number, std::string(description)));
  return number;
}

ConvTypeNumber RegisterFactorType(ConvFamilyNumber family, std::string_view description,
                                  std::string_view symbol, double factor) {
  RequireFamily(family);
  return RegisterType(family, std::make_unique<TConvTypeFactor>(family, std::string(description), factor),
                      symbol);
}

ConvTypeNumber RegisterProcType(ConvFamilyNumber family, std::string_view description,
                                TConvValueFunc toBase, TConvValueFunc fromBase,
                                std::string_view symbol, std::optional<TLinearRules> rules) {
  RequireFamily(family);
  // Both directions are required, since ConvertValue calls ToBaseUnit on the source type and
  // FromBaseUnit on the target.
  if (!toBase || !fromBase)
    throw EConversionError("Conversion type (" + std::string(description) + ") has no conversion function");
  return RegisterType(family,
                      std::make_unique<TConvTypeProcs>(family, std::string(description), toBase, fromBase, rules),
                      symbol);
}

void RemoveConvFamily(ConvFamilyNumber family) {
  Registry& r = TheRegistry();
  // The exclusive family lock is held through the type removal, so a RegisterType for this family
  // either finished before or fails RequireFamily after.
  std::unique_lock familyGuard(r.familyLock);
  if (!Slot(r.families, family)) return;
  {
    std::unique_lock typeGuard(r.typeLock);
    // Resetting elements during the loop is fine because the vector is never resized here. Each
    // type number is read before its slot is reset.
    for (const auto& type : r.types)
      if (type && type->ConvFamily() == family) FreeConvTypeUnlocked(r, type->ConvType());
  }
  // Neither counter goes back, so the numbers of removed types and families are not handed out
  // again.
  r.families[family].reset();
}

void ResetConvRegistry() {
  Registry& r = TheRegistry();
  ClearConvTypesAndFamilies(r);
  ClearConvSymbols(r);
  std::unique_lock typeGuard(r.typeLock);
  // Only the type counter restarts, so after a reset a new type can get a number that an earlier
  // type had.
  r.typeCounter = 0;
}

// ---- Conversion ------------------------------------------------------------

double ConvertValue(double value, ConvTypeNumber from, ConvTypeNumber to) {
  Registry& r = TheRegistry();
  std::shared_ptr<const TConvTypeInfo> fromInfo;
  std::shared_ptr<const TConvTypeInfo> toInfo;
  {
    std::shared_lock typeGuard(r.typeLock);
    fromInfo = Slot(r.types, from);
    toInfo = Slot(r.types, to);
    // An unregistered number on either side, or types from different families, throw. Converting a
    // type to itself still goes through the base unit.
    if (!fromInfo || !toInfo || fromInfo->ConvFamily() != toInfo->ConvFamily())
      throw EConversionError("Incompatible conversion types [" + TypeDescriptionUnlocked(r, from) + ", " +
                             TypeDescriptionUnlocked(r, to) + "]");
  }
  return toInfo->FromBaseUnit(fromInfo->ToBaseUnit(value));
}

double ConvertFromBaseUnit(double value, ConvTypeNumber type) {
  const auto info = GetConvTypeInfo(type);
  if (!info) throw EConversionError("Unknown conversion type " + UnregisteredConvText(type));
  return info->FromBaseUnit(value);
}

// ---- Lookups ---------------------------------------------------------------

std::shared_ptr<const TConvFamilyInfo> GetConvFamilyInfo(ConvFamilyNumber family) {
  Registry& r = TheRegistry();
  std::shared_lock familyGuard(r.familyLock);
  return Slot(r.families, family);
}

std::shared_ptr<const TConvTypeInfo> GetConvTypeInfo(ConvTypeNumber type) {
  Registry& r = TheRegistry();
  std::shared_lock typeGuard(r.typeLock);
  return Slot(r.types, type);
}

bool SameConvFamily(ConvTypeNumber a, ConvTypeNumber b) {
  Registry& r = TheRegistry();
  std::shared_lock typeGuard(r.typeLock);
  const auto infoA = Slot(r.types, a);
  const auto infoB = Slot(r.types, b);
  // Unregistered or out-of-range numbers are in no family, so any such number gives false.
  return infoA && infoB && infoA->ConvFamily() == infoB->ConvFamily();
}

std::string ConvTypeDescription(ConvTypeNumber type) {
  Registry& r = TheRegistry();
  std::shared_lock typeGuard(r.typeLock);
  return TypeDescriptionUnlocked(r, type);
}

std::string ConvFamilyDescription(ConvFamilyNumber family) {
  Registry& r = TheRegistry();
  std::shared_lock familyGuard(r.familyLock);
  return FamilyDescriptionUnlocked(r, family);
}

std::string UnregisteredConvText(unsigned number) {
  char text[16];
  // "[$" plus 8 hex digits plus "]" and the terminator make 12 bytes, which fit in 16. For
  // example, 5 gives "[$00000005]".
  std::snprintf(text, sizeof text, "[$%08X]", number);
  return text;
}

std::optional<ConvTypeNumber> FindConvTypeByDescription(std::string_view description) {
  Registry& r = TheRegistry();
  std::shared_lock typeGuard(r.typeLock);
  std::optional<ConvTypeNumber> found;
  for (const auto& type : r.types) {
    if (!type || !SameConvText(type->Description(), description)) continue;
    // No match and more than one match both give nothing, so callers cannot tell them apart.
    if (found) return std::nullopt;  // ambiguous across families
    found = type->ConvType();
  }
  return found;
}

std::optional<ConvTypeNumber> FindConvType(ConvFamilyNumber family, std::string_view description) {
  Registry& r = TheRegistry();
  std::shared_lock typeGuard(r.typeLock);
  return FindTypeUnlocked(r, family, description);
}

std::optional<ConvFamilyNumber> FindConvFamily(std::string_view description) {
  Registry& r = TheRegistry();
  std::shared_lock familyGuard(r.familyLock);
  return FindFamilyUnlocked(r, description);
}

std::string ConvTypeSymbol(ConvTypeNumber type) {
  Registry& r = TheRegistry();
  std::shared_lock symbolGuard(r.symbolLock);
  // "-" is only for numbers past the symbol list. A freed or never-used slot inside it gives an
  // empty string.
  if (type >= r.symbols.size()) return "-";
  const auto& symbol = r.symbols[type];
  return symbol ? *symbol : std::string();
}

std::string ConvTypeBracketSymbol(ConvTypeNumber type) {
  std::string text = "[";
  text += ConvTypeSymbol(type);
  text += ']';
  return text;
}

ConvTypeNumber SymbolToConvType(std::string_view symbol) {
  // One leading '[' and one trailing ']' are stripped independently, so "[m", "m]" and "[m]" all
  // look up "m".
  if (symbol.starts_with('[')) symbol.remove_prefix(1);
  if (symbol.ends_with(']')) symbol.remove_suffix(1);
  Registry& r = TheRegistry();
  std::shared_lock symbolGuard(r.symbolLock);
  // The lowest matching number wins. An empty symbol matches the first type stored with an empty
  // symbol.
  for (std::size_t number = 0; number < r.symbols.size(); ++number)
    if (r.symbols[number] && SameConvText(*r.symbols[number], symbol))
      return static_cast<ConvTypeNumber>(number);
  return IllegalConvType;
}

std::string ReplaceBracketSymbol(std::string_view caption, ConvTypeNumber type) {
  const std::size_t open = caption.find('[');
  if (open == std::string_view::npos) return std::string(caption);
  const std::size_t close = caption.find(']');
  if (close == std::string_view::npos) return std::string(caption);
  std::string result(caption);
  // Only the first '[' and the first ']' count. When ']' comes first, nothing is erased and the
  // bracket symbol is inserted at the '['. For example, "Length [m]" for a type with symbol "km"
  // gives "Length [km]".
  if (close > open) result.erase(open, close - open + 1);
  result.insert(std::min(open, result.size()), ConvTypeBracketSymbol(type));
  return result;
}

// ASCII folds to ASCII and nothing else does, so two ASCII bytes are
// compared as they stand: registering the standard units compares every
// description with those of its family.
bool SameConvText(std::string_view a, std::string_view b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  std::size_t posA = 0;
  std::size_t posB = 0;
  while (posA < a.size() && posB < b.size()) {
    const auto byteA = static_cast<unsigned char>(a[posA]);
    const auto byteB = static_cast<unsigned char>(b[posB]);
    if (byteA < 0x80 && byteB < 0x80) {
      if (lower(byteA) != lower(byteB)) return false;
      ++posA;
      ++posB;
    } else if (FoldCase(NextCodePoint(a, posA)) != FoldCase(NextCodePoint(b, posB))) {
      return false;
    }
  }
  // Both texts must be used up, so "km" and "kms" differ, and two empty texts match.
  return posA == a.size() && posB == b.size();
}

// ---- Translation -----------------------------------------------------------

void SetConvTranslator(ConvTranslator translator) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.translatorLock);
  r.translator = std::move(translator);
}

std::string TranslateConvText(std::string_view text) {
  Registry& r = TheRegistry();
  ConvTranslator translator;
  {
    std::lock_guard guard(r.translatorLock);
    // The translator is copied and called outside the lock, so a slow translator does not block
    // SetConvTranslator. A new translator applies only to later calls, and with none set the text
    // comes back unchanged.
    translator = r.translator;
  }
  return translator ? translator(text) : std::string(text);
}

}  // namespace quelvor
