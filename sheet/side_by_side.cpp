#include "sheet/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace aufgaben {

void for_each_part(std::size_t parts, const std::function<void(std::size_t)>& fn) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr first_failure;
  std::mutex failure_lock;
  auto work = [&] {
    for (std::size_t part = next++; part < parts && !failed; part = next++) {
      try {
        fn(part);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!first_failure) first_failure = std::current_exception();
        failed = true;
      }
    }
  };
#ifdef __EMSCRIPTEN__
  work();
#else
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>(std::min(cores, kMostThreads) - 1,
                                                    parts > 0 ? parts - 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the others, this one among them, do the parts
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
#endif
  if (first_failure) std::rethrow_exception(first_failure);
}

}  // namespace aufgaben
