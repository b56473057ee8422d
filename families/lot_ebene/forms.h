// How the plane E: n . x = C stands on a sheet besides its coordinate form: the normal form
// E: (X - P) . n = 0 and the parameter form E: X = P + r * u + s * v, with a whole point P of E
// in the range and whole u, v that span E's lattice.
//
// The whole points of E are P + Lambda, Lambda = {u in Z^3 : n . u = 0}
// (search/affine_plane_lattice.h), so u and v span them exactly when they are a basis of
// Lambda, that is when u x v = +-n0: the mesh of a basis of Lambda has the area |n0|. The
// reduced basis of search/plane_lattice.h is such a basis with the shortest u and a v as short
// as u allows (2 * |u . v| <= u . u), so that the learner's n = u x v comes from small numbers.
#pragma once

#include <optional>

#include "families/lot_ebene/setting.h"
#include "search/whole_setting.h"

namespace aufgaben::lot_ebene {

// P: the whole point of E nearest to the centre of the range's box where it lies in the box,
// else the middle one of E's points in the box (search/affine_plane_lattice.h, near_centre).
// Nothing where E has no whole point in the box.
std::optional<Whole3> normal_point(const Setting& setting);

struct ParameterForm {
  Whole3 P;  // as normal_point
  Whole3 u;  // the shortest whole direction of E, its first component that is not 0 positive
  Whole3 v;  // with u a reduced basis of E's lattice, u x v = n0 (n0 = n / gcd(n))
};

// Nothing where E has no whole point in the box.
std::optional<ParameterForm> parameter_form(const Setting& setting);

// a x b.
Whole3 cross(const Whole3& a, const Whole3& b);

}  // namespace aufgaben::lot_ebene
