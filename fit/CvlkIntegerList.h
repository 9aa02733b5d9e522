#pragma once
// List of 32-bit integers addressed from a base index.

#include <cstdint>

#include "fit/vlkBasedList.h"

namespace quelvor {

class TvlkIntegerList : public TvlkBasedList<std::int32_t> {
 public:
  explicit TvlkIntegerList(int baseIndex = 0) : TvlkBasedList(baseIndex, 0) {}
};

}  // namespace quelvor
