#include "sheet/formats/number_template.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>

#include "sheet/formats/number_text.h"

namespace aufgaben {
namespace {

// Marker i stands for value i: 7315000000000000000 + i, of the value's sign. In a rendering with
// markers every number is a marker, and what the render functions write beside their numbers
// holds no run of 19 digits (the writers keep seeds, which may have as many, out of their
// templates), so each occurrence of a marker's digits is that value's place.
constexpr std::int64_t kMarkerBase = 7'315'000'000'000'000'000;
constexpr std::size_t kMarkerDigits = 19;

std::string marker_digits(std::size_t slot) {
  char digits[24];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, kMarkerBase + static_cast<std::int64_t>(slot))
          .ptr;
  return std::string(digits, end);
}

std::uint64_t signs_of(std::span<const Int128> values) {
  std::uint64_t signs = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    signs |= static_cast<std::uint64_t>(values[i] < 0) << i;
  }
  return signs;
}

}  // namespace

void NumberTemplates::write_with(std::uint32_t kind, std::span<const Int128> values,
                                 const RenderRef& render, SheetOutput& out) {
  assert(values.size() <= kMostNumbers);
  const std::uint64_t key = static_cast<std::uint64_t>(kind) << kMostNumbers | signs_of(values);
  assert(kind >= 1);
  if (direct_) {
    scratch_.clear();
    render(values, scratch_);
    out << scratch_;
    return;
  }
  Template& t = find(key);
  if (t.state == State::kMade) return fill(t, values, out);
  scratch_.clear();
  render(values, scratch_);
  out << scratch_;
  // The first piece of a pattern only marks it as seen; the second makes its template.
  if (t.state == State::kNew) {
    t.state = State::kSeen;
  } else if (t.state == State::kSeen) {
    t.state = make(values, render, scratch_, t) ? State::kMade : State::kDirect;
    assert(t.state == State::kMade && "the render function looks at more than the signs");
  }
}

NumberTemplates::Template& NumberTemplates::find(std::uint64_t key) {
  const std::size_t mask = keys_.size() - 1;
  std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
  while (keys_[at] != 0) {
    if (keys_[at] == key) return templates_[places_[at]];
    at = (at + 1) & mask;
  }
  if (2 * (templates_.size() + 1) > keys_.size()) {
    // Twice the places, every key placed anew.
    std::vector<std::uint64_t> keys(2 * keys_.size(), 0);
    std::vector<std::uint32_t> places(keys.size(), 0);
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == 0) continue;
      std::size_t to =
          static_cast<std::size_t>((keys_[i] * 0x9E3779B97F4A7C15ULL) >> 20) & (keys.size() - 1);
      while (keys[to] != 0) to = (to + 1) & (keys.size() - 1);
      keys[to] = keys_[i];
      places[to] = places_[i];
    }
    keys_ = std::move(keys);
    places_ = std::move(places);
    return find(key);
  }
  keys_[at] = key;
  places_[at] = static_cast<std::uint32_t>(templates_.size());
  return templates_.emplace_back();
}

bool NumberTemplates::make(std::span<const Int128> values, const RenderRef& render,
                           std::string_view direct, Template& t) {
  std::vector<Int128> markers(values.size());
  std::vector<std::string> digits(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    markers[i] = values[i] < 0 ? -(kMarkerBase + static_cast<Int128>(i)) : kMarkerBase + i;
    digits[i] = marker_digits(i);
  }
  std::string marked;
  render(markers, marked);
  // Every place of a marker, in the order of the text.
  std::vector<std::pair<std::size_t, int>> places;
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t at = marked.find(digits[i]); at != std::string::npos;
         at = marked.find(digits[i], at + kMarkerDigits)) {
      places.emplace_back(at, static_cast<int>(i));
    }
  }
  std::sort(places.begin(), places.end());
  std::size_t from = 0;
  for (const auto& [at, slot] : places) {
    t.pieces.push_back(
        {static_cast<std::uint32_t>(t.text.size()), static_cast<std::uint32_t>(at - from), slot});
    t.text.append(marked, from, at - from);
    from = at + kMarkerDigits;
  }
  t.pieces.push_back({static_cast<std::uint32_t>(t.text.size()),
                      static_cast<std::uint32_t>(marked.size() - from), -1});
  t.text.append(marked, from, std::string::npos);
  // Room for the text, every number and the last block of 16 bytes; the padding read by it.
  t.room = t.text.size() + places.size() * 40 + 16;
  t.text.append(16, '\0');
  // The filled template against the direct rendering of the same values.
  std::string filled;
  fill(t, values, filled);
  if (filled == direct) return true;
  t.text.clear();
  t.pieces.clear();
  return false;
}

char* NumberTemplates::fill_into(const Template& t, std::span<const Int128> values, char* at) {
  // The literal text in blocks of 16 bytes, which may run past a piece's end into room that
  // what follows overwrites (the text has 16 bytes of padding for the last), and each number's
  // digits straight after.
  const char* text = t.text.data();
  for (const Piece& piece : t.pieces) {
    for (std::uint32_t i = 0; i < piece.length; i += 16) {
      std::memcpy(at + i, text + piece.begin + i, 16);
    }
    at += piece.length;
    if (piece.slot < 0) continue;
    const Int128 value = values[static_cast<std::size_t>(piece.slot)];
    at = write_magnitude(at, value < 0 ? -value : value);
  }
  return at;
}

void NumberTemplates::fill(const Template& t, std::span<const Int128> values, std::string& text) {
  const std::size_t from = text.size();
  text.resize(from + t.room);
  text.resize(static_cast<std::size_t>(fill_into(t, values, text.data() + from) - text.data()));
}

void NumberTemplates::fill(const Template& t, std::span<const Int128> values, SheetOutput& out) {
  if (t.room > SheetOutput::kCapacity) {
    std::string text;
    fill(t, values, text);
    out << text;
    return;
  }
  out.commit(fill_into(t, values, out.reserve(t.room)));
}

}  // namespace aufgaben
