// The process-wide cache of the screen's font families.
#pragma once

#include <functional>

#include "controls/vlkFontUtil.h"

namespace quelvor {

// A filtered copy of the cache, which is built on first use; a failed build
// leaves it absent (and the list empty) so that the next call tries again.
void GetCachedFontList(TFontDevice device, TDisplayFontOptions options, int minSize, TvlkFontList& list, int maxSize);

// Replaces how the cache is built (tests); nothing restores the screen list.
void SetFontCacheBuilder(std::function<TvlkFontList()> builder);
void ClearFontCache();

}  // namespace quelvor
