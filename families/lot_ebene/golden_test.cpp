// Sheets of lot-ebene as they are kept in families/lot_ebene/golden/, byte for byte: a seed
// stands for its sheet, so a few settings in all seven forms are kept as files, and every change
// that moves one byte of them shows here, with the place where it begins. Each drawn sheet is
// made by one writer on one thread and in parts of two side by side on four threads, which must
// give the same bytes.
//
// AUFGABEN_UPDATE_GOLDEN=1 writes the kept files anew from what one writer makes; without it, a
// missing file is a failure. Review the change of the files in the commit that makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sheet/worksheet.h"

namespace aufgaben::lot_ebene {
namespace {

const std::filesystem::path kGoldenDir = LOT_EBENE_GOLDEN_DIR;

bool updating() {
  const char* update = std::getenv("AUFGABEN_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// Nothing where `got` is `kept`; else where it first differs, with some bytes of each there.
std::optional<std::string> difference(std::string_view kept, std::string_view got) {
  if (kept == got) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(kept.begin(), kept.end(), got.begin(), got.end()).first - kept.begin());
  const auto around = [&](std::string_view text) {
    const std::size_t from = at > 30 ? at - 30 : 0;
    return std::string(text.substr(from, std::min<std::size_t>(60, text.size() - from)));
  };
  std::ostringstream message;
  message << "first difference at byte " << at << " (kept " << kept.size() << " bytes, got "
          << got.size() << "): kept \"" << around(kept) << "\", got \"" << around(got) << "\"";
  return message.str();
}

struct Golden {
  std::string_view name;
  std::vector<std::string_view> arguments;
};

// The built-in plane; each form of E; the mirror point; a plane whose n is not primitive, in
// groups; planes of their own; the full 32-bit range; and every exercise of a small box.
const Golden kSettings[] = {
    {"eingebaut", {"--anzahl=5", "--seed=2027"}},
    {"normalenform_spiegelpunkt",
     {"--ebenenform=normalen", "--spiegelpunkt", "--anzahl=5", "--seed=5"}},
    {"parameterform_gruppen",
     {"--ebene=2,4,4,6", "--ebenenform=parameter", "--spiegelpunkt", "--anzahl=5", "--gruppen=2",
      "--seed=8", "--titel=Lot auf eine Ebene"}},
    {"zufallsebenen", {"--zufallsebenen", "--anzahl=5", "--seed=7"}},
    {"grenzen_32bit",
     {"--grenzen=-2147483648,2147483647", "--ebene=1,-2,3,4", "--anzahl=5", "--seed=4"}},
    {"alle_schmal", {"--ebene=0,0,1,0", "--grenzen=-1,1"}},
};

struct Form {
  std::string_view name;    // of --format
  std::string_view suffix;  // of its kept file
};
constexpr Form kForms[] = {
    {"text", ".txt"},  {"markdown", ".md"},       {"json", ".jsonl"},         {"html", ".html"},
    {"latex", ".tex"}, {"moodle", ".moodle.xml"}, {"uebung", ".uebung.html"},
};

std::string make(std::vector<std::string_view> arguments, std::uint64_t per_part,
                 unsigned threads) {
  arguments.insert(arguments.begin(), "--aufgabe=lot-ebene");
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] {
    ADD_FAILURE() << "a kept sheet draws its seed: each drawn setting must give one";
    return std::uint64_t{0};
  };
  environment.exercises_per_part = per_part;
  environment.threads = threads;
  environment.parts_as_texts = true;
  EXPECT_EQ(run_worksheet(arguments, out, err, environment), 0) << err.str();
  return out.str();
}

TEST(LotEbeneGolden, EveryFormIsAsKept) {
  for (const Golden& setting : kSettings) {
    for (const Form& form : kForms) {
      const std::string file = std::string(setting.name) + std::string(form.suffix);
      const std::string format = "--format=" + std::string(form.name);
      std::vector<std::string_view> arguments = setting.arguments;
      arguments.push_back(format);
      const std::string one = make(arguments, 0, 1);
      std::ifstream in(kGoldenDir / file, std::ios::binary);
      std::optional<std::string> kept;
      if (in) kept.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (updating() && kept != one) {
        std::ofstream out(kGoldenDir / file, std::ios::binary | std::ios::trunc);
        out << one;
        ASSERT_TRUE(out) << "could not write " << (kGoldenDir / file);
        kept = one;
      }
      if (!kept) {
        ADD_FAILURE() << "families/lot_ebene/golden/" << file
                      << " is missing; AUFGABEN_UPDATE_GOLDEN=1 writes it from the code of now";
        continue;
      }
      if (const auto differs = difference(*kept, one)) {
        ADD_FAILURE() << setting.name << ", " << form.name << ": " << file << ": " << *differs;
      }
      if (const auto differs = difference(*kept, make(arguments, 2, 4))) {
        ADD_FAILURE() << setting.name << ", " << form.name << ", in parts side by side: " << file
                      << ": " << *differs;
      }
    }
  }
}

// Every kept file belongs to a setting above: one left from a setting renamed or removed would
// look like a guard and guard nothing.
TEST(LotEbeneGolden, EachFileBelongsToASetting) {
  std::set<std::string> expected;
  for (const Golden& setting : kSettings) {
    for (const Form& form : kForms) {
      expected.insert(std::string(setting.name) + std::string(form.suffix));
    }
  }
  ASSERT_TRUE(std::filesystem::is_directory(kGoldenDir)) << kGoldenDir;
  for (const auto& entry : std::filesystem::directory_iterator(kGoldenDir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with('.')) {
      EXPECT_TRUE(expected.contains(name)) << "golden/" << name << " belongs to no setting";
    }
  }
}

}  // namespace
}  // namespace aufgaben::lot_ebene
