/*
 * Builds the three texts a class test gives of itself from its parts: a German sentence with the
 * range, the counts and titles, how the exercises were drawn and the calculator rule; a readable
 * category setting; and a colon-joined storage key. Each part adds its count and its family
 * sheet's own setting.
 */
#include "sheet/class_test_about.h"

#include "family/formula.h"

namespace aufgaben {

Phrase ClassTestAbout::about(const SheetFacts& facts) const {
  Phrase phrase = {words("Alle Werte liegen zwischen "), math(number(lower_)), words(" und "),
                   math(number(upper_)), words(". Die Arbeit enthält ")};
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    const ClassTestPart& part = parts_[p];
    // The last part is joined by " und ", the others by commas: "2 Aufgaben …, 1 Aufgabe … und 3
    // Aufgaben …".
    if (p > 0) phrase.push_back(words(p + 1 == parts_.size() ? " und " : ", "));
    phrase.push_back(math(number(static_cast<Int128>(part.exercises))));
    phrase.push_back(
        words((part.exercises == 1 ? " Aufgabe „" : " Aufgaben „") + part.title + "“"));
  }
  // Where the options fix a family's line or plane, its exercises share it.
  bool own = true;
  // One part whose sheet shares its givens drops the clause for the whole test.
  for (const ClassTestPart& part : parts_) own = own && !part.sheet->shared_givens();
  if (own) phrase.push_back(words(", jede mit ihren eigenen Vorgaben"));
  if (facts.seed) phrase.push_back(words(", ausgewählt mit Seed " + std::to_string(*facts.seed)));
  phrase.push_back(words("."));
  if (calculator_free_) {
    phrase.push_back(words(" Ohne Hilfsmittel: jede Zahl der Lösungen liegt zwischen "));
    phrase.push_back(math(number(-kCalculatorFreeMost)));
    phrase.push_back(words(" und "));
    phrase.push_back(math(number(kCalculatorFreeMost)));
    phrase.push_back(words("."));
  }
  return phrase;
}

std::string ClassTestAbout::category_setting() const {
  std::string setting;
  for (std::size_t p = 0; p < parts_.size(); ++p) {
    setting += (p > 0 ? ", " : "") + parts_[p].name + ":" + std::to_string(parts_[p].exercises) +
               " (" + parts_[p].sheet->category_setting() + ")";
  }
  setting += ", " + std::to_string(lower_) + " bis " + std::to_string(upper_);
  if (calculator_free_) setting += ", hilfsmittelfrei";
  return setting;
}

std::string ClassTestAbout::storage_setting() const {
  std::string setting = "klassenarbeit";
  // Each part adds name, count and its sheet's key, so a change in any of them changes the key.
  for (const ClassTestPart& part : parts_) {
    setting += ":" + part.name + "=" + std::to_string(part.exercises) + "=" +
               part.sheet->storage_setting();
  }
  return setting + (calculator_free_ ? ":hilfsmittelfrei" : "");
}

}  // namespace aufgaben
