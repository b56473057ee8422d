// Counts every allocation of the test executable that links it, so that tests can hold code to
// a memory bound. Linking this replaces the global operator new and delete.
#pragma once

#include <cstddef>

namespace aufgaben {

// Bytes allocated and not yet released.
std::size_t live_bytes();

// The most bytes that were live at once since the last reset_peak().
std::size_t peak_bytes();
void reset_peak();

}  // namespace aufgaben
