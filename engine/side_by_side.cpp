#include "engine/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace aufgaben {

unsigned side_by_side_threads() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
  // The cores this process may run on, which a container or taskset may make fewer than the
  // machine's: more threads than those would only take turns on them.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&allowed));
  }
#endif
  return std::clamp(cores, 1u, kMostThreads);
#endif
}

void for_each_part(unsigned threads, std::size_t parts,
                   const std::function<void(std::size_t)>& fn) {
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
  static_cast<void>(threads);
  work();
#else
  threads = std::clamp(threads, 1u, kMostThreads);
  const std::size_t helpers = std::min<std::size_t>(threads - 1, parts > 0 ? parts - 1 : 0);
  std::vector<std::thread> running;
  running.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      running.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the others, this one among them, do the parts
    }
  }
  work();
  for (std::thread& thread : running) thread.join();
#endif
  if (first_failure) std::rethrow_exception(first_failure);
}

void make_in_turn(unsigned threads, std::size_t parts, const std::function<bool(std::size_t)>& here,
                  const std::function<void(unsigned, std::size_t, std::string&)>& there,
                  const std::function<bool(std::size_t, const std::string&)>& take,
                  bool always_as_texts) {
#ifdef __EMSCRIPTEN__
  threads = 1;
#endif
  threads = std::clamp(threads, 1u, kMostThreads);
  if (threads == 1 || parts < 2) {
    for (std::size_t part = 0; part < parts; ++part) {
      if (!here(part)) return;
    }
    return;
  }
#ifdef __EMSCRIPTEN__
  // One thread: every part was made here above.
  static_cast<void>(there);
  static_cast<void>(take);
  static_cast<void>(always_as_texts);
#else
  // Every thread claims the next part as it comes free. The texts wait in `made` until this
  // thread takes them in their turn; no part is claimed for a text while kAhead texts per
  // thread wait.
  constexpr std::size_t kAhead = 2;
  std::mutex lock;
  // Each side is woken only when it may go on: a helper when there is room for a text again,
  // this thread when the part it waits for has come. Woken for every change, threads on a
  // machine of few cores spent more time trading it than making texts.
  std::condition_variable room;
  std::condition_variable arrived;
  std::map<std::size_t, std::string> made;
  std::vector<std::string> spare;  // taken texts, for their room
  std::size_t claimed = 0;
  std::size_t wanted = 0;  // the part this thread takes next, read by the helpers
  bool stop = false;
  std::exception_ptr failure;
  const std::size_t most_waiting = kAhead * threads;
  // Claims a part and makes its text as `maker`, the lock held before and after.
  auto make_one = [&](unsigned maker, std::unique_lock<std::mutex>& hold) {
    const std::size_t part = claimed++;
    std::string text;
    if (!spare.empty()) {
      text = std::move(spare.back());
      spare.pop_back();
    }
    hold.unlock();
    text.clear();
    std::exception_ptr failed;
    try {
      there(maker, part, text);
    } catch (...) {
      failed = std::current_exception();
    }
    hold.lock();
    if (failed) {
      if (!failure) failure = failed;
      stop = true;
      room.notify_all();
      arrived.notify_all();
    } else {
      made.emplace(part, std::move(text));
      if (part == wanted) arrived.notify_one();
    }
  };
  auto help = [&](unsigned h) {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      room.wait(hold, [&] { return made.size() < most_waiting || stop; });
      if (stop || claimed >= parts) return;
      make_one(h, hold);
    }
  };
  std::vector<std::thread> helpers;
  // Ends the helpers however this thread leaves: told to stop, woken and joined.
  struct Ending {
    std::mutex& lock;
    std::condition_variable& room;
    bool& stop;
    std::vector<std::thread>& helpers;
    ~Ending() {
      {
        const std::lock_guard<std::mutex> hold(lock);
        stop = true;
      }
      room.notify_all();
      for (std::thread& helper : helpers) helper.join();
    }
  } ending{lock, room, stop, helpers};
  for (unsigned h = 0; h + 1 < threads; ++h) {
    try {
      helpers.emplace_back(help, h);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the parts go to those there are, this one among them
    }
  }
  const unsigned own = threads - 1;  // this thread's maker of texts
  std::unique_lock<std::mutex> hold(lock);
  while (wanted < parts) {
    if (failure) std::rethrow_exception(failure);
    if (const auto found = made.find(wanted); found != made.end()) {
      // Its text, made by a helper or here, in its turn.
      std::string text = std::move(found->second);
      made.erase(found);
      room.notify_one();
      hold.unlock();
      const bool go_on = take(wanted, text);
      hold.lock();
      spare.push_back(std::move(text));
      if (!go_on) return;
      ++wanted;
    } else if (claimed == wanted && !always_as_texts) {
      // Nobody's yet: made here, straight into the output.
      ++claimed;
      hold.unlock();
      const bool go_on = here(wanted);
      hold.lock();
      if (!go_on) return;
      ++wanted;
    } else if (claimed < parts && (made.size() < most_waiting || claimed == wanted)) {
      // A helper is making it: rather than wait, a later part is made here as a text (or, with
      // always_as_texts, the part this thread waits for, which nobody makes yet).
      make_one(own, hold);
    } else {
      arrived.wait(hold, [&] { return made.count(wanted) > 0 || failure; });
    }
  }
#endif
}

}  // namespace aufgaben
