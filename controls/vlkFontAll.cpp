/*
 * Keeps one unfiltered font list for the whole process, built on first use by a replaceable
 * builder, and gives each caller a filtered copy of it.
 */
#include "controls/vlkFontAll.h"

#include <optional>

namespace quelvor {

namespace {

TvlkFontList ScreenFontList() {
  TvlkFontList list;
  GetFontList(TFontDevice::fdBoth, {}, 0, list, 0);
  return list;
}

std::function<TvlkFontList()>& Builder() {
  // By default the full list (both devices, no options, no size limits), so the filter can still
  // narrow it for any caller.
  static std::function<TvlkFontList()> builder = ScreenFontList;
  return builder;
}

std::optional<TvlkFontList>& FontCache() {
  static std::optional<TvlkFontList> cache;
  return cache;
}

}  // namespace

void GetCachedFontList(TFontDevice device, TDisplayFontOptions options, int minSize, TvlkFontList& list, int maxSize) {
  list.clear();
  auto& cache = FontCache();
  if (!cache) {
    try {
      cache = Builder()();
    } catch (...) {
      cache.reset();
      return;
    }
  }
  list = *cache;  // the filter trims a copy, never the cache
  FilterFontList(device, options, minSize, list, maxSize);
}

void SetFontCacheBuilder(std::function<TvlkFontList()> builder) {
  Builder() = std::move(builder);
  // Dropped so that the next call builds the list with the new builder.
  FontCache().reset();
}

void ClearFontCache() { FontCache().reset(); }

}  // namespace quelvor
