/*
 * Replaces the global operator new and delete so that each block is counted by the size
 * malloc_usable_size reports, keeping a running total of live bytes and the highest total reached;
 * live_bytes, peak_bytes and reset_peak read or reset these two counters.
 */
#include "search/allocation_counting.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void* counted_allocation(std::size_t size) {
  // A request of 0 asks malloc for 1 byte, so that a null result from malloc always means failure
  // and leads to bad_alloc.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  // Adding the usable size rather than the requested one lets counted_release subtract exactly the
  // same amount.
  const std::size_t now = live += malloc_usable_size(p);
  // A failed exchange reloads high, so the loop ends once peak is at least now.
  for (std::size_t high = peak; now > high && !peak.compare_exchange_weak(high, now);) {
  }
  return p;
}

void counted_release(void* p) {
  if (p == nullptr) return;
  live -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocation(size); }
void* operator new[](std::size_t size) { return counted_allocation(size); }
void operator delete(void* p) noexcept { counted_release(p); }
void operator delete[](void* p) noexcept { counted_release(p); }
void operator delete(void* p, std::size_t) noexcept { counted_release(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_release(p); }

namespace aufgaben {

std::size_t live_bytes() { return live; }
std::size_t peak_bytes() { return peak; }
void reset_peak() { peak = live.load(); }

}  // namespace aufgaben
