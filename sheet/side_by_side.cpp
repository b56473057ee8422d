/*
 * Runs numbered parts of work on several threads in two ways. for_each_part hands out parts
 * through a shared atomic counter, so each thread takes the next free part. make_in_turn has
 * helper threads make parts ahead in a fixed round-robin, while the calling thread makes its own
 * share and takes the helpers' texts strictly in part order. Under Emscripten everything runs on
 * the calling thread. A part's exception is caught on its own thread and rethrown on the caller.
 */
#include "sheet/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace aufgaben {

unsigned side_by_side_threads() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  // hardware_concurrency may report 0; clamping keeps the count from 1 to kMostThreads.
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
#endif
}

void for_each_part(std::size_t parts, const std::function<void(std::size_t)>& fn) {
  // next++ gives each part to exactly one thread; failed stops all threads from claiming further
  // parts once one throws, and the lock keeps only the first exception.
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
  // The caller works too, so there are at most parts - 1 helpers: with 8 threads and 3 parts, 2
  // helpers; with 0 parts, none.
  const std::size_t helpers =
      std::min<std::size_t>(side_by_side_threads() - 1, parts > 0 ? parts - 1 : 0);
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
  // Joining before the rethrow means no thread still uses the lambda's captured locals once this
  // function leaves.
  for (std::thread& thread : threads) thread.join();
#endif
  if (first_failure) std::rethrow_exception(first_failure);
}

namespace {

#ifndef __EMSCRIPTEN__
// One helper of make_in_turn: its two texts, each full (made, not yet taken) or empty.
struct Helper {
  std::mutex lock;
  std::condition_variable changed;
  std::string texts[2];
  // Two slots let the helper make its next text while the caller is still taking the previous one.
  bool full[2] = {false, false};
  std::exception_ptr failure;  // of the part it was making
  bool failed = false;
  std::thread thread;
};
#endif

}  // namespace

// here(part) makes a part on this thread, there(h, part, text) makes one on helper h into text,
// and take(text) consumes a helper's text in part order; false from here or take ends the run
// early.
void make_in_turn(std::size_t parts, const std::function<bool(std::size_t)>& here,
                  const std::function<void(unsigned, std::size_t, std::string&)>& there,
                  const std::function<bool(const std::string&)>& take) {
  const unsigned threads = side_by_side_threads();
  if (threads == 1 || parts < 2) {
    for (std::size_t part = 0; part < parts; ++part) {
      if (!here(part)) return;
    }
    return;
  }
#ifndef __EMSCRIPTEN__
  std::atomic<bool> stop{false};
  std::vector<std::unique_ptr<Helper>> helpers;
  // Each Helper sits behind a unique_ptr because its mutex and condition variable cannot be moved
  // when the vector grows.
  for (unsigned h = 0; h + 1 < threads; ++h) helpers.push_back(std::make_unique<Helper>());
  // Part p of helper h is p = h + 1 + i * threads; its text is texts[i % 2].
  auto make = [&](unsigned h) {
    Helper& helper = *helpers[h];
    // With threads = 4, helper 0 makes parts 1, 5, 9 with i = 0, 1, 2, in slots 0, 1, 0.
    for (std::size_t part = h + 1, i = 0; part < parts; part += threads, ++i) {
      const std::size_t slot = i % 2;
      {
        std::unique_lock<std::mutex> hold(helper.lock);
        // Waits until the caller has emptied this slot, or until the run ends.
        helper.changed.wait(hold, [&] { return !helper.full[slot] || stop; });
      }
      if (stop) return;
      try {
        helper.texts[slot].clear();
        there(h, part, helper.texts[slot]);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(helper.lock);
        helper.failure = std::current_exception();
        helper.failed = true;
        // Marking the slot full wakes the caller's wait, which then sees failed and rethrows.
        helper.full[slot] = true;
        helper.changed.notify_all();
        return;
      }
      const std::lock_guard<std::mutex> hold(helper.lock);
      helper.full[slot] = true;
      helper.changed.notify_all();
    }
  };
  // Ends the helpers however this thread leaves: told to stop, woken and joined.
  struct Ending {
    std::atomic<bool>& stop;
    std::vector<std::unique_ptr<Helper>>& helpers;
    // Runs on every way out of the loop below, including a rethrow. Notifying under each helper's
    // lock means a helper that is about to wait sees stop rather than missing the wake-up.
    ~Ending() {
      stop = true;
      for (const std::unique_ptr<Helper>& helper : helpers) {
        {
          const std::lock_guard<std::mutex> hold(helper->lock);
          helper->changed.notify_all();
        }
        if (helper->thread.joinable()) helper->thread.join();
      }
    }
  } ending{stop, helpers};
  for (unsigned h = 0; h < helpers.size(); ++h) {
    try {
      // If no thread can be made, this one stays unjoinable, and the loop below makes that
      // helper's parts itself.
      helpers[h]->thread = std::thread(make, h);
    } catch (const std::system_error&) {
      // No thread to be had: this one makes every part of that helper itself below.
    }
  }
  for (std::size_t part = 0; part < parts; ++part) {
    // With threads = 4, part 6 belongs to helpers[1] (h = 2), in slot (6 / 4) % 2 = 1, which
    // matches that helper's i = 1.
    const std::size_t h = part % threads;
    if (h == 0) {
      if (!here(part)) return;
      continue;
    }
    Helper& helper = *helpers[h - 1];
    if (!helper.thread.joinable()) {
      if (!here(part)) return;
      continue;
    }
    const std::size_t slot = (part / threads) % 2;
    {
      std::unique_lock<std::mutex> hold(helper.lock);
      helper.changed.wait(hold, [&] { return helper.full[slot]; });
      // Leaving through the rethrow releases the lock and runs Ending's destructor, which stops
      // and joins every helper.
      if (helper.failed) std::rethrow_exception(helper.failure);
    }
    // take runs outside the lock, so the helper can meanwhile fill its other slot.
    const bool go_on = take(helper.texts[slot]);
    {
      const std::lock_guard<std::mutex> hold(helper.lock);
      // Freeing the slot lets the helper make the part `threads` * 2 further on in it.
      helper.full[slot] = false;
      helper.changed.notify_all();
    }
    if (!go_on) return;
  }
#endif
}

}  // namespace aufgaben
