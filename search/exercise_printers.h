// Readable test failure messages for the shared records.
#pragma once

#include <ostream>

#include "search/exercise.h"

namespace aufgaben {

// Components are read at indices 1 to 3, the numbering the shared records use throughout.
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v[1] << ", " << v[2] << ", " << v[3] << ")";
}

// Gives the line by anchor and direction, then the range written as lower..upper.
inline std::ostream& operator<<(std::ostream& os, const Parameters& p) {
  return os << "A=" << p.A << " w=" << p.w << " range " << p.lower << ".." << p.upper;
}

// Shows every field, so a failed comparison of two exercises shows which fields differ.
inline std::ostream& operator<<(std::ostream& os, const Exercise& e) {
  return os << "t=" << e.t << " u=" << e.u << " k=" << e.k << " F=" << e.F << " R=" << e.R;
}

}  // namespace aufgaben
