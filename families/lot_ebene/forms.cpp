/*
 * Finds the whole point P of E nearest the centre of the range's cube, and a parameter form built
 * from the reduced basis of E's lattice, with the signs of u and v fixed afterwards.
 */
#include "families/lot_ebene/forms.h"

#include "search/affine_plane_lattice.h"

namespace aufgaben::lot_ebene {
namespace {

Box range_box(const Setting& setting) {
  const Interval side{setting.lower, setting.upper};
  return {{side, side, side}};
}

}  // namespace

Whole3 cross(const Whole3& a, const Whole3& b) {
  return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]};
}

std::optional<Whole3> normal_point(const Setting& setting) {
  // A gcd of 0 means n = 0, which describes no plane.
  if (normal_gcd(setting) == 0) return std::nullopt;
  return AffinePlaneLattice(normal(setting), setting.C).in_box(range_box(setting)).near_centre();
}

std::optional<ParameterForm> parameter_form(const Setting& setting) {
  const std::optional<Whole3> P = normal_point(setting);
  if (!P) return std::nullopt;
  const AffinePlaneLattice plane(normal(setting), setting.C);
  ParameterForm form{*P, plane.basis().b1, plane.basis().b2};
  for (int i = 1; i <= 3; ++i) {
    if (form.u[i] != 0) {
      if (form.u[i] < 0) form.u = Int128{-1} * form.u;
      break;
    }
  }
  // Negating v keeps |u . v| and the lattice it spans, so the basis stays reduced while u x v
  // becomes +n0.
  if (cross(form.u, form.v) != plane.primitive_normal()) form.v = Int128{-1} * form.v;
  return form;
}

}  // namespace aufgaben::lot_ebene
