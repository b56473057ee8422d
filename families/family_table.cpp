#include "families/family_table.h"

#include <algorithm>

#include "families/lot_gerade/family.h"

namespace aufgaben {

std::span<const ExerciseFamily* const> exercise_families() {
  static const ExerciseFamily* const kFamilies[] = {
      &lot_gerade::family(),
  };
  return kFamilies;
}

const ExerciseFamily* find_family(std::string_view name) {
  for (const ExerciseFamily* family : exercise_families()) {
    if (family->name() == name) return family;
  }
  return nullptr;
}

}  // namespace aufgaben
