/*
 * Keeps the list of exercise families in a function-local static vector, filled on its first use
 * with the four known families, the default first. Lookups scan it in order, and tests may append
 * more.
 */
#include "families/family_table.h"

#include <algorithm>
#include <vector>

#include "families/gerade_ebene/family.h"
#include "families/gerade_gerade/family.h"
#include "families/lot_ebene/family.h"
#include "families/lot_gerade/family.h"

namespace aufgaben {
namespace {

std::vector<const ExerciseFamily*>& table() {
  static std::vector<const ExerciseFamily*> families = {
      &lot_gerade::family(),
      &lot_ebene::family(),
      &gerade_ebene::family(),
      &gerade_gerade::family(),
  };
  return families;
}

}  // namespace

std::span<const ExerciseFamily* const> exercise_families() { return table(); }

const ExerciseFamily* find_family(std::string_view name) {
  for (const ExerciseFamily* family : exercise_families()) {
    // The first match wins, so a later entry with a duplicate name is never found.
    if (family->name() == name) return family;
  }
  return nullptr;
}

bool add_family_for_tests(const ExerciseFamily& family) {
  table().push_back(&family);
  return true;
}

}  // namespace aufgaben
