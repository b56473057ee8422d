// gerade-ebene's sheets as they are kept in families/gerade_ebene/golden/, byte for byte: a seed
// stands for its sheet, so a few settings in every form are kept as files, and every change that
// moves one byte of them shows here, with the place where it begins. Each sheet is made by one
// writer on one thread and again in parts of two side by side on four threads, which must give
// the same bytes.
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
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/worksheet.h"

namespace aufgaben {
namespace {

const std::filesystem::path kGoldenDir = AUFGABEN_GOLDEN_DIR;

bool updating() {
  const char* update = std::getenv("AUFGABEN_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// Nothing where `got` is `kept`; else where it first differs, with the bytes around it.
std::optional<std::string> difference(std::string_view kept, std::string_view got) {
  if (kept == got) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(kept.begin(), kept.end(), got.begin(), got.end()).first - kept.begin());
  auto around = [&](std::string_view text) {
    const std::size_t from = at > 30 ? at - 30 : 0;
    return "\"" + std::string(text.substr(from, std::min<std::size_t>(60, text.size() - from))) +
           "\"";
  };
  std::ostringstream message;
  message << "first difference at byte " << at << " (kept " << kept.size() << " bytes, got "
          << got.size() << "): kept " << around(kept) << ", got " << around(got);
  return message.str();
}

struct Setting {
  std::string_view name;
  std::vector<std::string_view> arguments;
};
void PrintTo(const Setting& setting, std::ostream* os) { *os << setting.name; }

// A handful of exercises each, more than four per group so that parts of two make three: the
// built-in plane, each form of the plane, planes of their own, the cases listed apart, and the
// widest range.
const Setting kSettings[] = {
    {"eingebaut", {"--anzahl=6", "--seed=2027"}},
    {"normalenform_gruppen", {"--ebenenform=normalen", "--anzahl=5", "--gruppen=2", "--seed=8"}},
    {"zufallsebenen_parameterform",
     {"--zufallsebenen", "--ebenenform=parameter", "--anzahl=5", "--seed=7"}},
    {"schneidend_t_mindestens",
     {"--lage=schneidend", "--t-mindestens=2", "--grenzen=-20,20", "--anzahl=5", "--seed=3"}},
    {"parallel_enthalten",
     {"--lage=parallel,enthalten", "--ebene=1,-2,0,3", "--anzahl=5", "--seed=4"}},
    {"grenzen_32bit", {"--grenzen=-2147483648,2147483647", "--anzahl=5", "--seed=9"}},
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
          unsigned threads) {
  arguments.insert(arguments.begin(), "--aufgabe=gerade-ebene");
  std::ostringstream out, err;
  WorksheetEnvironment environment;
  environment.random_seed = [] {
    ADD_FAILURE() << "a kept sheet draws its seed: each setting must give one";
    return std::uint64_t{0};
  };
  environment.exercises_per_part = exercises_per_part;
  environment.threads = threads;
  environment.parts_as_texts = threads > 1;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, out.str(), err.str()};
}

class GoldenSheet : public testing::TestWithParam<Setting> {};

TEST_P(GoldenSheet, EveryFormIsAsKeptByOneWriterAndInParts) {
  const Setting& setting = GetParam();
  for (const Form& form : kForms) {
    const std::string file = std::string(setting.name) + std::string(form.suffix);
    const std::string format = "--format=" + std::string(form.name);
    std::vector<std::string_view> arguments = setting.arguments;
    arguments.push_back(format);
    const Made one = make(arguments, 0, 1);
    ASSERT_EQ(one.status, 0) << setting.name << " " << form.name << ": " << one.err;
    const std::filesystem::path path = kGoldenDir / file;
    if (updating()) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << one.out;
      ASSERT_TRUE(out) << "could not write " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      ADD_FAILURE() << path << " is missing; AUFGABEN_UPDATE_GOLDEN=1 writes it from the code "
                    << "of now";
      continue;
    }
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const auto differs = difference(kept, one.out)) {
      ADD_FAILURE() << setting.name << ", " << form.name << ", one writer: " << file << ": "
                    << *differs;
    }
    const Made parts = make(arguments, 2, 4);
    EXPECT_EQ(parts.status, 0) << setting.name << " " << form.name << ": " << parts.err;
    EXPECT_EQ(parts.err, one.err) << setting.name << " " << form.name;
    if (const auto differs = difference(kept, parts.out)) {
      ADD_FAILURE() << setting.name << ", " << form.name << ", in parts: " << file << ": "
                    << *differs;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, GoldenSheet, testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aufgaben
