// The pieces of a family's keys of a JSON line (FamilySheet::json_keys), each written straight
// into the room the writer reserved and returning its end: a text as it stands, a whole number
// in decimal with '-' where negative, and a point as [x1,x2,x3].
#pragma once

#include <cstring>
#include <string_view>

#include "search/whole_numbers.h"
#include "search/whole_setting.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::json {

inline char* put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

inline char* put_whole(char* at, Int128 value) {
  if (value < 0) *at++ = '-';
  return write_magnitude(at, value < 0 ? -value : value);
}

inline char* put_array(char* at, const Whole3& v) {
  *at++ = '[';
  for (int i = 1; i <= 3; ++i) {
    at = put_whole(at, v[i]);
    *at++ = i < 3 ? ',' : ']';
  }
  return at;
}

}  // namespace aufgaben::json
