// The rules among the options of every family that can give each exercise givens of its own
// (a line or a plane, drawn for each): such a sheet has nothing to count, is always drawn, and
// holds at most kMostOwnGivens exercises over all its groups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "family/exercise_family.h"
#include "family/limits.h"
#include "family/option_row.h"

namespace aufgaben {

// The family's words for its givens: the flag ("--zufallsebenen"), one of them in the dative
// ("einer Ebene") and its plural ("Ebenen").
struct OwnGivensWords {
  std::string_view option;
  std::string_view one;
  std::string_view plural;
};

// The first of the rules that `r` breaks with givens of their own, as one German line naming its
// option; nothing where it keeps them.
inline std::optional<OptionError> own_givens_rules(const SheetRequest& r, const OwnGivensWords& w) {
  const std::string option(w.option);
  if (r.count_only) {
    return OptionError{"--zaehlen zählt die Aufgaben " + std::string(w.one) + "; mit " + option +
                           " hat jede Aufgabe ihre eigene, da gibt es nichts zu zählen",
                       w.option};
  }
  if (!r.count) return OptionError{option + " braucht --anzahl", "--anzahl"};
  if (static_cast<std::uint64_t>(*r.count) >
      kMostOwnGivens / static_cast<std::uint64_t>(r.groups)) {
    return OptionError{
        option + ": höchstens " + std::to_string(kMostOwnGivens) + " Aufgaben mit eigenen " +
            std::string(w.plural) + " auf einem Blatt (--anzahl mal --gruppen), nicht " +
            std::to_string(*r.count) + (r.groups > 1 ? " mal " + std::to_string(r.groups) : ""),
        "--anzahl"};
  }
  return std::nullopt;
}

}  // namespace aufgaben
