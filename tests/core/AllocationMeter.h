#pragma once
// Counts the bytes that operator new hands out in this test program, so a test
// can see the peak memory of an operation, and can make requests beyond a
// ceiling fail the way they fail on a machine without that much memory.

#include <cstddef>
#include <cstdint>

namespace quelvor::testing {

class AllocationMeter {
 public:
  static constexpr std::size_t NoCeiling = SIZE_MAX;

  // Measures from the bytes in use now; with a ceiling, a request that would
  // take the bytes in use more than `ceiling` beyond that throws std::bad_alloc.
  explicit AllocationMeter(std::size_t ceiling = NoCeiling);
  ~AllocationMeter();
  AllocationMeter(const AllocationMeter&) = delete;
  AllocationMeter& operator=(const AllocationMeter&) = delete;

  // Most bytes in use at once since construction, beyond those in use then.
  std::size_t Peak() const;

 private:
  std::size_t start_;
};

}  // namespace quelvor::testing
