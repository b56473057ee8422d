// Work split into parts that run side by side on the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace aufgaben {

// Calls fn(part) once for each part from 0 to parts - 1, on this thread and on one more for
// each further core (at most kMostThreads in all), and returns when every part is done. The
// threads take the parts in ascending order as they come free, so parts of uneven cost even
// out; results belong in a place of each part's own. The first exception thrown by a part is
// thrown here once all threads have stopped; the parts not yet begun are then left out. Where
// the platform has no threads (the WebAssembly page), every part runs on this thread, in order.
inline constexpr unsigned kMostThreads = 8;
void for_each_part(std::size_t parts, const std::function<void(std::size_t)>& fn);

}  // namespace aufgaben
