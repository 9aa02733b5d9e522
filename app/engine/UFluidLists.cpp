/*
 * Turns the fluid registry into plain lists for the window's choosers: a tree of fluid types with
 * their fluids, every trade name, the same names without ice slurries, and the entry to start on.
 * Every sort uses SortKey, which folds accented Latin letters in UTF-8 to plain lower-case ones so
 * that accented names sort with their base letter.
 */
#include "app/engine/UFluidLists.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "core/CvlkQuelvorIceSlurry.h"
#include "core/vlkStrUtil.h"

namespace quelvor {

namespace {

// The letters U+00C0 to U+00FF without their accents, lower case ('.' for
// the signs among them); Æ, æ and ß spell two letters.
constexpr std::string_view kLatin1Letters = "aaaaaa.ceeeeiiiidnooooo.ouuuuy..aaaaaa.ceeeeiiiidnooooo.ouuuuy.y";

// Translated type names sort as a reader of the language expects: "Éthanol"
// with the E, not after Z.
std::string SortKey(const std::string& text) {
  std::string key;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    // Bytes C3 80 to C3 BF are the two-byte UTF-8 form of U+00C0 to U+00FF, so next - 0x80 indexes
    // the 64-letter table; "É" (C3 89) gives index 9, which is 'e'.
    if (c == 0xC3 && next >= 0x80 && next <= 0xBF) {
      ++i;
      const char letter = kLatin1Letters[next - 0x80];
      if (next == 0x86 || next == 0xA6) {
        key += "ae";
      } else if (next == 0x9F) {
        key += "ss";
      } else if (letter != '.') {
        key += letter;
      } else {
        // The signs keep both of their bytes unchanged in the key.
        key += text.substr(i - 1, 2);
      }
    } else if (c == 0xC5 && (next == 0x92 || next == 0x93)) {
      ++i;
      key += "oe";
    } else {
      // Every other byte, including those of other multibyte letters, is lowered one at a time.
      key += static_cast<char>(std::tolower(c));
    }
  }
  return key;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string keyA = SortKey(a);
  const std::string keyB = SortKey(b);
  // When the keys are equal the raw text decides, so "Ethanol" ('E' is 0x45) sorts before
  // "Éthanol" (0xC3) and the order stays strict.
  return keyA != keyB ? keyA < keyB : a < b;
}

void SortItems(std::vector<TFluidListItem>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const TFluidListItem& a, const TFluidListItem& b) { return LessIgnoringCase(a.Text, b.Text); });
}

// A throw-away instance of the entry's class tells its kind.
bool IsIceSlurry(const TFluidInfo& info) {
  if (info.FluidClass == nullptr) return false;
  const std::unique_ptr<TvlkQuelvorFluid> fluid = info.FluidClass();
  return dynamic_cast<const TvlkQuelvorIceSlurry*>(fluid.get()) != nullptr;
}

}  // namespace

std::vector<TFluidCategory> FluidTree(const TFluidsList& registry) {
  std::vector<std::string> types;
  registry.ListFluidTypes(types);
  std::stable_sort(types.begin(), types.end(), LessIgnoringCase);
  std::vector<TFluidCategory> tree;
  TFluidCategory untyped;
  for (const std::string& type : types) {
    // All blank types share one untyped category, which is appended last only if it ends up
    // holding fluids.
    TFluidCategory& category = IsBlank(type) ? untyped : tree.emplace_back(TFluidCategory{type, {}});
    registry.ListFluidsByType(type, category.Fluids);
  }
  if (!untyped.Fluids.empty()) tree.push_back(std::move(untyped));
  for (TFluidCategory& category : tree) SortItems(category.Fluids);
  return tree;
}

std::vector<TFluidListItem> SortedTradeNames(const TFluidsList& registry) {
  std::vector<TFluidListItem> items;
  registry.ListTradeNames(items);
  SortItems(items);
  return items;
}

std::vector<TFluidListItem> ReferenceFluids(const TFluidsList& registry) {
  std::vector<TFluidListItem> items = SortedTradeNames(registry);
  // An entry without Info is kept.
  std::erase_if(items, [](const TFluidListItem& item) { return item.Info != nullptr && IsIceSlurry(*item.Info); });
  return items;
}

int InitialFluidIndex(const TFluidsList& registry) {
  int index = 0;
  while (index + 1 < registry.Count() && IsIceSlurry(registry.Entry(index))) ++index;
  return index;
}

}  // namespace quelvor
