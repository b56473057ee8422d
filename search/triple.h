// Three coordinates of one number type, indexed 1 to 3 as the texts name them (x1..x3,
// w1..w3). One shape for every point and vector of the code: doubles where the dialogue shows
// them (Vector3), 128-bit integers where the arithmetic must be exact (Whole3), and 64- or
// 32-bit integers where points are delivered or kept by the million.
#pragma once

#include <array>
#include <cassert>
#include <compare>
#include <cstddef>
#include <type_traits>

namespace aufgaben {

template <typename T>
struct Triple {
  constexpr Triple() = default;
  constexpr Triple(T c1, T c2, T c3) : components{c1, c2, c3} {}

  // Indices outside 1..3 are a programming error.
  constexpr T& operator[](int i) {
    assert(i >= 1 && i <= 3);
    return components[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator[](int i) const {
    assert(i >= 1 && i <= 3);
    return components[static_cast<std::size_t>(i - 1)];
  }
  friend constexpr bool operator==(const Triple&, const Triple&) = default;
  friend constexpr auto operator<=>(const Triple&, const Triple&) = default;

  std::array<T, 3> components{};
};

template <typename T>
constexpr Triple<T> operator+(const Triple<T>& a, const Triple<T>& b) {
  return {a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}
template <typename T>
constexpr Triple<T> operator-(const Triple<T>& a, const Triple<T>& b) {
  return {a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}
template <typename T>
constexpr Triple<T> operator*(std::type_identity_t<T> s, const Triple<T>& a) {
  return {s * a[1], s * a[2], s * a[3]};
}
template <typename T>
constexpr T dot(const Triple<T>& a, const Triple<T>& b) {
  return a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// The same coordinates in another type, each converted as static_cast converts it: the caller
// knows that they fit.
template <typename To, typename From>
constexpr Triple<To> convert(const Triple<From>& v) {
  return {static_cast<To>(v[1]), static_cast<To>(v[2]), static_cast<To>(v[3])};
}

}  // namespace aufgaben
