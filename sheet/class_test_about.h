// What a class test of several families says of itself: its range, its families with their
// counts, how it was drawn, and whether it is to be worked without a calculator. Its exercises
// name their own families (SheetEntry::family), so it holds none of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "family/exercise_family.h"

namespace aufgaben {

struct ClassTestPart {
  std::string name;             // "lot-gerade"
  std::string title;            // "Lot von einem Punkt auf eine Gerade"
  std::uint64_t exercises = 0;  // on each group's sheet
  const FamilySheet* sheet = nullptr;
};

class ClassTestAbout final : public SheetAbout {
 public:
  ClassTestAbout(std::vector<ClassTestPart> parts, std::int32_t lower, std::int32_t upper,
                 bool calculator_free)
      : parts_(std::move(parts)), lower_(lower), upper_(upper), calculator_free_(calculator_free) {}

  // Each exercise gives its own: those of different families never share their givens.
  std::optional<Givens> shared_givens() const override { return std::nullopt; }
  Phrase about(const SheetFacts& facts) const override;
  // "lot-gerade:2 (A(1 | 2 | 3) w(−1 | 5 | 7) -10 bis 10), lot-ebene:1 (…), -10 bis 10": each
  // part with its family's own setting, so that two class tests that differ in any option
  // never share a quiz's category; and for the practice page's key.
  std::string category_setting() const override;
  std::string storage_setting() const override;
  std::string_view question_name() const override { return "Klassenarbeit"; }

 private:
  std::vector<ClassTestPart> parts_;
  std::int32_t lower_, upper_;
  bool calculator_free_;
};

}  // namespace aufgaben
