// The sheets of the family gerade-gerade as they are kept in families/gerade_gerade/golden/, byte
// for byte: a seed stands for its sheet, so a table of settings in every form is kept, and every
// change that moves one byte of them shows here, with the place where it begins. Each drawn
// sheet is made by one writer on one thread and again in parts of two side by side on four
// threads (every part made as a text and taken in its turn), which must give the same bytes.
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

namespace aufgaben {
namespace {

const std::filesystem::path kGoldenDir = AUFGABEN_GOLDEN_DIR;

bool updating() {
  const char* update = std::getenv("AUFGABEN_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// Where `got` first differs from `kept`, with a few bytes of each there; nothing where equal.
std::optional<std::string> difference(std::string_view kept, std::string_view got) {
  if (kept == got) return std::nullopt;
  const auto at = static_cast<std::size_t>(
      std::mismatch(kept.begin(), kept.end(), got.begin(), got.end()).first - kept.begin());
  const auto around = [&](std::string_view text) {
    const std::size_t from = at > 30 ? at - 30 : 0;
    return "\"" + std::string(text.substr(from, std::min<std::size_t>(60, text.size() - from))) +
           "\"";
  };
  std::ostringstream message;
  message << "first difference at byte " << at << " (kept " << kept.size() << " bytes, got "
          << got.size() << "): kept " << around(kept) << ", got " << around(got);
  return message.str();
}

struct GoldenSetting {
  std::string_view name;
  std::vector<std::string_view> arguments;
};
void PrintTo(const GoldenSetting& setting, std::ostream* os) { *os << setting.name; }

// Each case, the distance with whole feet and with whole distances, lines of their own in
// groups, a line along an axis, the full 32-bit range, and a sheet of every exercise.
const GoldenSetting kSettings[] = {
    {"eingebaut", {"--anzahl=6", "--seed=2027"}},
    {"abstand", {"--abstand", "--anzahl=6", "--seed=4"}},
    {"ganzer_abstand",
     {"--abstand", "--ganzer-abstand", "--aufpunkt=0,0,0", "--richtung=2,1,2",
      "--lage=windschief,schneidend", "--anzahl=5", "--seed=5"}},
    {"zufallsgeraden", {"--zufallsgeraden", "--abstand", "--anzahl=5", "--gruppen=2", "--seed=7"}},
    {"achse",
     {"--aufpunkt=1,-1,0", "--richtung=0,0,1", "--grenzen=-3,3", "--richtungsgrenze=2",
      "--anzahl=6", "--seed=10"}},
    {"grenzen_32bit", {"--grenzen=-2147483648,2147483647", "--anzahl=5", "--seed=4"}},
    {"alle", {"--lage=identisch", "--aufpunkt=0,0,0", "--richtung=1,1,0", "--grenzen=-2,2"}},
};

struct Form {
  std::string_view name;    // of --format
  std::string_view suffix;  // of its kept file
};
constexpr Form kForms[] = {
    {"text", ".txt"},  {"markdown", ".md"},       {"json", ".jsonl"},         {"html", ".html"},
    {"latex", ".tex"}, {"moodle", ".moodle.xml"}, {"uebung", ".uebung.html"},
};

struct Made {
  int status;
  std::string out;
  std::string err;
};

Made make(std::vector<std::string_view> arguments, std::uint64_t exercises_per_part,
          unsigned threads, bool parts_as_texts) {
  arguments.insert(arguments.begin(), "--aufgabe=gerade-gerade");
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] {
    ADD_FAILURE() << "a kept sheet draws its seed: each setting must give one";
    return std::uint64_t{0};
  };
  environment.exercises_per_part = exercises_per_part;
  environment.threads = threads;
  environment.parts_as_texts = parts_as_texts;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

class LinesGolden : public testing::TestWithParam<GoldenSetting> {};

TEST_P(LinesGolden, EveryFormIsAsKeptByOneWriterAndInParts) {
  const GoldenSetting& setting = GetParam();
  for (const Form& form : kForms) {
    const std::string file = std::string(setting.name) + std::string(form.suffix);
    const std::string format = "--format=" + std::string(form.name);
    std::vector<std::string_view> arguments = setting.arguments;
    arguments.push_back(format);
    const Made one = make(arguments, 0, 1, false);
    ASSERT_EQ(one.status, 0) << setting.name << " " << form.name << ": " << one.err;
    std::ifstream in(kGoldenDir / file, std::ios::binary);
    std::optional<std::string> kept;
    if (in) kept = std::string(std::istreambuf_iterator<char>(in), {});
    if (updating()) {
      if (kept != one.out) {
        std::ofstream write(kGoldenDir / file, std::ios::binary | std::ios::trunc);
        write << one.out;
        ASSERT_TRUE(write) << "could not write " << (kGoldenDir / file);
      }
      kept = one.out;
    }
    if (!kept) {
      ADD_FAILURE() << "families/gerade_gerade/golden/" << file
                    << " is missing; AUFGABEN_UPDATE_GOLDEN=1 writes it from the code of now";
      continue;
    }
    if (const auto differs = difference(*kept, one.out)) {
      ADD_FAILURE() << setting.name << ", " << form.name << ", one writer: " << file << ": "
                    << *differs;
    }
    const Made parts = make(arguments, 2, 4, true);
    EXPECT_EQ(parts.err, one.err) << setting.name << " " << form.name;
    if (const auto differs = difference(*kept, parts.out)) {
      ADD_FAILURE() << setting.name << ", " << form.name << ", in parts: " << file << ": "
                    << *differs;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, LinesGolden, testing::ValuesIn(kSettings),
                         [](const testing::TestParamInfo<GoldenSetting>& info) {
                           return std::string(info.param.name);
                         });

// Every kept file belongs to a setting above.
TEST(LinesGoldenFiles, EachBelongsToASetting) {
  std::set<std::string> expected;
  for (const GoldenSetting& setting : kSettings) {
    for (const Form& form : kForms) {
      expected.insert(std::string(setting.name) + std::string(form.suffix));
    }
  }
  ASSERT_TRUE(std::filesystem::is_directory(kGoldenDir)) << kGoldenDir;
  for (const auto& entry : std::filesystem::directory_iterator(kGoldenDir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with('.')) {
      EXPECT_TRUE(expected.contains(name)) << name;
    }
  }
}

}  // namespace
}  // namespace aufgaben
