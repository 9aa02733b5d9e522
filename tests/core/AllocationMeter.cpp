/*
 * Replaces the program's global operator new and delete so every heap block passes through one
 * shared counter of bytes in use, counted by malloc_usable_size rather than by the requested size.
 * After each allocation a compare-exchange loop raises the running peak. An optional ceiling makes
 * a request throw std::bad_alloc before malloc is called. AllocationMeter resets the peak and sets
 * the ceiling relative to the bytes in use at its construction, and clears the ceiling when
 * destroyed. Two meters alive at once share these globals, and the later reset wins.
 */
#include "tests/core/AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Bytes held by live blocks, each counted at its usable size.
std::atomic<std::size_t> inUse{0};
// Highest inUse seen since the last meter construction.
std::atomic<std::size_t> peak{0};
// Absolute limit on inUse; NoCeiling means no limit.
std::atomic<std::size_t> ceiling{quelvor::testing::AllocationMeter::NoCeiling};

void* Allocate(std::size_t size) {
  // operator new must return a distinct block even for zero bytes.
  if (size == 0) size = 1;
  const std::size_t limit = ceiling.load();
  // Example: 1000 bytes in use and a ceiling of 1050 rejects a 60-byte request.
  if (limit != quelvor::testing::AllocationMeter::NoCeiling && inUse.load() + size > limit) throw std::bad_alloc();
  void* block = std::malloc(size);
  if (!block) throw std::bad_alloc();
  // Adding the usable size lets Release subtract exactly the same amount for the same block.
  const std::size_t now = inUse.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
  std::size_t seen = peak.load();
  // On failure compare_exchange_weak reloads seen, so the loop also ends once another thread has
  // stored a higher peak.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (!block) return;
  inUse.fetch_sub(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
// The library's temporary buffers (std::stable_sort) come from the nothrow
// forms and go back through plain delete: both ends must be ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Nothrow callers expect nullptr, not an exception, when the ceiling refuses.
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

namespace quelvor::testing {

// Example: with 1000 bytes in use and limit 500, the ceiling becomes 1500 and Peak starts at 0.
AllocationMeter::AllocationMeter(std::size_t limit) : start_(inUse.load()) {
  peak.store(start_);
  ceiling.store(limit == NoCeiling ? NoCeiling : start_ + limit);
}

AllocationMeter::~AllocationMeter() { ceiling.store(NoCeiling); }

std::size_t AllocationMeter::Peak() const { return peak.load() - start_; }

}  // namespace quelvor::testing
