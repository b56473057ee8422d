// Work split into parts that run side by side on the machine's cores.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace aufgaben {

// Calls fn(part) once for each part from 0 to parts - 1, on this thread and on `threads` - 1
// more (at most kMostThreads in all), and returns when every part is done. The
// threads take the parts in ascending order as they come free, so parts of uneven cost even
// out; results belong in a place of each part's own. The first exception thrown by a part is
// thrown here once all threads have stopped; the parts not yet begun are then left out. Where
// the platform has no threads (the WebAssembly page), every part runs on this thread, in order.
inline constexpr unsigned kMostThreads = 8;
void for_each_part(unsigned threads, std::size_t parts, const std::function<void(std::size_t)>& fn);

// How many threads work side by side best: one per core this process may run on, at most
// kMostThreads; 1 where the platform has none. Read once, where a run begins, and handed to
// everything that spreads its work (WorksheetEnvironment::threads), so that every place of one
// run counts the same threads even where the process's cores change meanwhile.
unsigned side_by_side_threads();

// Parts made side by side and taken in order, such as the pieces of a sheet, which must reach
// the output in order, on `threads` threads (this one among them; at most kMostThreads). Each
// thread claims the next part as it comes free, so that a thread slowed by the output leaves
// more parts to the others. A part is made by here(p) on this thread where every part before it
// is taken, else by there(m, p, text) into a text (empty when handed over), which take(p, text)
// then takes on this thread in p's turn: on helper thread m, from 0 to threads - 2, or on this
// thread as m = threads - 1 while it would otherwise wait. So each maker m is used by one thread
// alone. At most two finished texts per thread wait. here and take return false to stop: nothing
// more is then made here or taken. An exception of a part stops the helpers and is thrown here once
// they have ended. With `always_as_texts` (for tests) and more than one thread, here() is never
// called: every part is made by there() as a text and taken in its turn.
void make_in_turn(unsigned threads, std::size_t parts, const std::function<bool(std::size_t)>& here,
                  const std::function<void(unsigned, std::size_t, std::string&)>& there,
                  const std::function<bool(std::size_t, const std::string&)>& take,
                  bool always_as_texts = false);

}  // namespace aufgaben
