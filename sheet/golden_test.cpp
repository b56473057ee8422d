// Sheets and draws as they are kept in sheet/golden/, byte for byte.
//
// A seed stands for its sheet: a teacher who keeps the seed of last year's exam, or of the key
// to a sheet handed out, gets the same exercises again in every form. So the sheets of a table
// of settings, in every form, and the draws of every kind of pool are kept as files, and every
// change that moves one byte of them shows here, with the place where it begins.
//
// Each sheet is made in process by one writer on one thread, and with its drawn exercises
// written in parts of two side by side on four threads (WorksheetEnvironment), which must give
// the same bytes; every drawn setting has more than two parts' worth per group (five or six),
// below which one writer writes it whatever the environment says. Whether a part is made
// beside the sheet's writer and taken in its turn is the scheduler's choice, so it is made once
// as the threads come to the parts, and once with every part made as a text and taken in its
// turn (WorksheetEnvironment::parts_as_texts), which runs that path on one core too; the sizes
// of the writes to the sheet's stream show that it did. Each is made with --aufgabe=lot-gerade
// as well, which is the default.
// The draws are the points R (and the line, where each exercise has its own) that
// the family lot-gerade's selection draws for a seed, on one thread and on four.
//
// AUFGABEN_UPDATE_GOLDEN=1 writes the kept files anew from what one writer makes (the parts
// are still compared with it); without it, a missing file is a failure. Review the change of
// the files in the commit that makes it: each is a sheet a reader can open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "families/lot_gerade/selection.h"
#include "sheet/worksheet.h"

namespace aufgaben {
namespace {

const std::filesystem::path kGoldenDir = AUFGABEN_GOLDEN_DIR;

bool updating() {
  const char* update = std::getenv("AUFGABEN_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// The bytes around `at`, printable ASCII as it is and every other byte escaped, so that a
// message stays one short line whatever the text holds.
std::string excerpt(std::string_view text, std::size_t at) {
  constexpr std::size_t kAround = 24;
  const std::size_t from = at > kAround ? at - kAround : 0;
  const std::size_t to = std::min(text.size(), at + kAround);
  std::string shown = "\"";
  for (std::size_t i = from; i < to; ++i) {
    if (i == at) shown += "[>]";
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      shown += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  if (at >= text.size()) shown += "[>] (the end)";
  return shown + "\"";
}

// Nothing where `got` is `kept`; else where it first differs, with a few bytes of each there.
std::optional<std::string> difference(std::string_view kept, std::string_view got) {
  if (kept == got) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(kept.begin(), kept.end(), got.begin(), got.end()).first - kept.begin());
  std::ostringstream message;
  message << "first difference at byte " << at << " (kept " << kept.size() << " bytes, got "
          << got.size() << "): kept " << excerpt(kept, at) << ", got " << excerpt(got, at);
  return message.str();
}

std::optional<std::string> read_kept(const std::string& name) {
  std::ifstream in(kGoldenDir / name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_kept(const std::string& name, std::string_view text) {
  std::ofstream out(kGoldenDir / name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  ASSERT_TRUE(out) << "could not write " << (kGoldenDir / name);
}

// What is kept under `name`: written from `made` when updating, else read; a failure where
// it is missing.
std::optional<std::string> kept_or_update(const std::string& name, const std::string& made) {
  const std::optional<std::string> kept = read_kept(name);
  if (updating()) {
    if (kept != made) write_kept(name, made);
    return made;
  }
  if (!kept) {
    ADD_FAILURE() << "sheet/golden/" << name
                  << " is missing; AUFGABEN_UPDATE_GOLDEN=1 writes it from the code of now";
  }
  return kept;
}

// ---------------------------------------------------------------------------------------------
// The sheets.

struct GoldenSetting {
  std::string_view name;
  std::vector<std::string_view> arguments;
  bool drawn = true;       // with --anzahl: its sheet is written in parts side by side
  bool estimated = false;  // its header tells an estimated pool
};
void PrintTo(const GoldenSetting& setting, std::ostream* os) { *os << setting.name; }

// A handful of exercises each (more than four per group, so that parts of two make three), to
// keep the files small; the widest and the filtered settings with pools that are estimated.
const GoldenSetting kSettings[] = {
    {"eingebaut", {"--anzahl=6", "--seed=2027"}},
    {"gruppen",
     {"--anzahl=5", "--gruppen=2", "--seed=8", "--titel=Klassenarbeit <3> & \"50 %\" $x_1$"}},
    {"loesungen", {"--anzahl=5", "--teil=loesungen", "--seed=11"}},
    {"aufgaben", {"--anzahl=5", "--teil=aufgaben", "--seed=11", "--titel=Übung zum Lot"}},
    {"zufallsgeraden", {"--zufallsgeraden", "--anzahl=5", "--seed=7"}},
    {"t_mindestens", {"--t-mindestens=2", "--grenzen=-20,20", "--anzahl=5", "--seed=3"}},
    {"spiegelpunkt", {"--spiegelpunkt", "--anzahl=5", "--seed=5"}},
    {"ganzer_abstand",
     {"--ganzer-abstand", "--aufpunkt=0,0,0", "--richtung=2,1,2", "--anzahl=5", "--seed=4"}},
    {.name = "alle_schmal",
     .arguments = {"--alle", "--aufpunkt=0,0,0", "--richtung=1,0,0", "--grenzen=-1,1"},
     .drawn = false},
    {"alle_anzahl", {"--alle", "--anzahl=6", "--seed=1"}},
    {.name = "grenzen_1000",
     .arguments = {"--grenzen=-1000,1000", "--anzahl=5", "--seed=2027"},
     .estimated = true},
    {.name = "grenzen_32bit",
     .arguments = {"--grenzen=-2147483648,2147483647", "--anzahl=5", "--seed=4"},
     .estimated = true},
    {.name = "geschaetzt",
     .arguments = {"--spiegelpunkt", "--ganzer-abstand", "--aufpunkt=0,0,0", "--richtung=2,1,2",
                   "--grenzen=-1000,1000", "--anzahl=5", "--seed=9"},
     .estimated = true},
};

struct Form {
  std::string_view name;    // of --format
  std::string_view suffix;  // of its kept file
};
constexpr Form kForms[] = {
    {"text", ".txt"},  {"markdown", ".md"},       {"json", ".jsonl"},         {"html", ".html"},
    {"latex", ".tex"}, {"moodle", ".moodle.xml"}, {"uebung", ".uebung.html"},
};

// A stream that keeps its bytes and the size of each write it is handed. A sheet's writer hands
// its stream the blocks of its buffer, and, in parts side by side, each part made beside it as
// one write of its own in its turn: so the sizes differ from those of one writer exactly where
// such a part was taken.
class KeepingBuffer final : public std::streambuf {
 public:
  std::string bytes;
  std::vector<std::size_t> writes;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    bytes.append(text, static_cast<std::size_t>(n));
    writes.push_back(static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    bytes.push_back(traits_type::to_char_type(c));
    writes.push_back(1);
    return c;
  }
};

struct Made {
  int status;
  std::string out;
  std::string err;
  std::vector<std::size_t> writes;  // the size of each write to the stream of the sheet
};

Made make(std::vector<std::string_view> arguments, std::uint64_t exercises_per_part,
          unsigned threads, bool parts_as_texts = false) {
  KeepingBuffer kept;
  std::ostream out(&kept);
  std::ostringstream err;
  WorksheetEnvironment environment;
  environment.random_seed = [] {
    ADD_FAILURE() << "a kept sheet draws its seed: each setting must give one";
    return std::uint64_t{0};
  };
  environment.exercises_per_part = exercises_per_part;
  environment.threads = threads;
  environment.parts_as_texts = parts_as_texts;
  const int status = run_worksheet(arguments, out, err, environment);
  return {status, std::move(kept.bytes), err.str(), std::move(kept.writes)};
}

class GoldenSheet : public testing::TestWithParam<GoldenSetting> {};

TEST_P(GoldenSheet, EveryFormIsAsKeptByOneWriterAndInParts) {
  const GoldenSetting& setting = GetParam();
  for (const Form& form : kForms) {
    const std::string file = std::string(setting.name) + std::string(form.suffix);
    const std::string format = "--format=" + std::string(form.name);
    std::vector<std::string_view> arguments = setting.arguments;
    arguments.push_back(format);
    const Made one = make(arguments, 0, 1);
    ASSERT_EQ(one.status, 0) << setting.name << " " << form.name << ": " << one.err;
    if (form.name == "text") {
      // The table is what it says: the widest ranges and the filtered one of them tell an
      // estimated pool in their header, the others an exact one.
      EXPECT_EQ(one.out.find(" von etwa ") != std::string::npos, setting.estimated) << setting.name;
    }
    const std::optional<std::string> kept = kept_or_update(file, one.out);
    if (!kept) continue;
    if (const auto differs = difference(*kept, one.out)) {
      ADD_FAILURE() << setting.name << ", " << form.name << ", one writer: sheet/golden/" << file
                    << ": " << *differs;
    }
    // In parts side by side: as the threads come to them, and every part made as a text and
    // taken in its turn, which runs that path on one core too. Only a drawn sheet of more than
    // two parts per group is written in parts at all. Naming the default family changes nothing.
    for (const bool as_texts : {false, true}) {
      for (const bool named : {false, true}) {
        std::vector<std::string_view> run_arguments = arguments;
        if (named) run_arguments.push_back("--aufgabe=lot-gerade");
        const Made parts = make(run_arguments, 2, 4, as_texts);
        const std::string run = std::string(as_texts ? "every part as a text" : "in parts") +
                                (named ? ", --aufgabe=lot-gerade" : "");
        EXPECT_EQ(parts.status, 0) << setting.name << " " << form.name << ": " << parts.err;
        EXPECT_EQ(parts.err, one.err) << setting.name << " " << form.name;
        if (const auto differs = difference(*kept, parts.out)) {
          ADD_FAILURE() << setting.name << ", " << form.name << ", " << run << ": sheet/golden/"
                        << file << ": " << *differs;
        }
        const bool taken = parts.writes != one.writes;
        if (!setting.drawn) {
          EXPECT_FALSE(taken) << setting.name << ", " << form.name
                              << ": a sheet of every exercise was written in parts";
        } else if (as_texts) {
          EXPECT_TRUE(taken) << setting.name << ", " << form.name
                             << ": no part was taken in its turn: the path in parts never ran";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, GoldenSheet, testing::ValuesIn(kSettings),
                         [](const testing::TestParamInfo<GoldenSetting>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------
// The draws.

struct DrawSetting {
  std::string_view name;
  lot_gerade::Pool pool;
  std::uint64_t size;
  std::uint64_t seed;
  // Listed and shuffled (an exact count), or drawn by the sampler without listing (estimated).
  bool listed = false;
  // With a line of its own for each exercise, w up to this bound; 0 for the pool's line.
  std::int32_t own_lines_bound = 0;
};

Parameters line(Vector3 A, Vector3 w, std::int32_t lower, std::int32_t upper) {
  Parameters p;
  p.A = A;
  p.w = w;
  p.lower = lower;
  p.upper = upper;
  return p;
}

constexpr std::int32_t kLowest = -2147483647 - 1, kHighest = 2147483647;

// Every way a sheet draws: from a listed pool, by the sampler on wide ranges, filtered by the
// mirror point and by whole distances (the directions of whole length drawn directly, with the
// strata of small and of large gcds), with |t| bounded below, on lines of their own, and among
// all candidates, listed and drawn directly.
const DrawSetting kDraws[] = {
    {"gelistet", {line({1, 2, 3}, {-1, 5, 7}, -20, 20)}, 40, 2027, true},
    {"gelistet_t_mindestens", {line({1, 2, 3}, {-1, 5, 7}, -25, 25), false, 2}, 40, 3, true},
    {"gezogen_1000000", {line({1, 2, 3}, {-1, 5, 7}, -1000000, 1000000)}, 40, 2027},
    {"gezogen_32bit", {line({1, 2, 3}, {-1, 5, 7}, kLowest, kHighest)}, 40, 4},
    {"gezogen_t_mindestens", {line({1, 2, 3}, {-1, 5, 7}, -1000000, 1000000), false, 3}, 40, 6},
    {"spiegelpunkt_1000000",
     {line({1, 2, 3}, {-1, 5, 7}, -1000000, 1000000), false, 1, false, true},
     40,
     5},
    {"spiegelpunkt_32bit",
     {line({1, 2, 3}, {-1, 5, 7}, kLowest, kHighest), false, 1, false, true},
     40,
     5},
    {"ganzer_abstand_1000000",
     {line({0, 0, 0}, {2, 1, 2}, -1000000, 1000000), false, 1, true},
     40,
     4},
    {"ganzer_abstand_32bit",
     {line({0, 0, 0}, {2, 1, 2}, kLowest, kHighest), false, 1, true},
     40,
     4},
    {"ganzer_abstand_grosser_ggt",
     {line({1, 2, 3}, {-3, 4, -4}, -1000000, 1000000), false, 1, true},
     30,
     8},
    {"zufallsgeraden", {line({1, 2, 3}, {-1, 5, 7}, -10, 10)}, 40, 7, false, 5},
    {"zufallsgeraden_weit", {line({1, 2, 3}, {-1, 5, 7}, -1000, 1000), false, 2}, 40, 9, false, 9},
    {"zufallsgeraden_ganzer_abstand",
     {line({1, 2, 3}, {-1, 5, 7}, -20, 20), false, 1, true},
     30,
     4,
     false,
     5},
    {"alle_gelistet", {line({1, 2, 3}, {-1, 5, 7}, -10, 10), true}, 40, 1, true},
    {"alle_direkt_1000", {line({1, 2, 3}, {-1, 5, 7}, -1000, 1000), true}, 40, 1},
    {"alle_direkt_32bit", {line({1, 2, 3}, {-1, 5, 7}, kLowest, kHighest), true}, 40, 2},
};

std::string point_text(const Vector3& v) {
  std::ostringstream text;
  text << '(' << static_cast<std::int64_t>(v[1]) << ',' << static_cast<std::int64_t>(v[2]) << ','
       << static_cast<std::int64_t>(v[3]) << ')';
  return text.str();
}

// The line of draws.txt for `setting`: its name, then each exercise's R in the order drawn, or
// A, w and R where each has a line of its own.
std::string draw_line(const DrawSetting& setting, unsigned threads) {
  const lot_gerade::Selection selection =
      setting.own_lines_bound > 0
          ? lot_gerade::Selection::with_random_lines(setting.pool, setting.own_lines_bound,
                                                     setting.size, setting.seed, threads)
          : lot_gerade::Selection(setting.pool, setting.size, setting.seed, threads);
  EXPECT_EQ(selection.size(), setting.size) << setting.name;
  if (setting.own_lines_bound == 0) {
    EXPECT_EQ(selection.available().estimated, !setting.listed) << setting.name;
  }
  std::string text = std::string(setting.name) + ":";
  for (std::size_t i = 0; i < selection.size(); ++i) {
    const lot_gerade::Item item = selection.item(i);
    text += ' ';
    if (setting.own_lines_bound > 0) {
      text += "A" + point_text(item.line.A) + " w" + point_text(item.line.w) + " R";
    }
    text += point_text(item.exercise.R);
  }
  return text + "\n";
}

TEST(PinnedDraws, EachKindOfPoolDrawsAsKept) {
  std::string one, four;
  for (const DrawSetting& setting : kDraws) {
    one += draw_line(setting, 1);
    four += draw_line(setting, 4);
  }
  const std::optional<std::string> kept = kept_or_update("draws.txt", one);
  if (!kept) return;
  // Line by line, so that a failure names the setting.
  for (const auto& [threads, made] : {std::pair{1, &one}, std::pair{4, &four}}) {
    std::istringstream kept_lines(*kept), made_lines(*made);
    std::string kept_line, made_line;
    while (true) {
      const bool more_kept = static_cast<bool>(std::getline(kept_lines, kept_line));
      const bool more_made = static_cast<bool>(std::getline(made_lines, made_line));
      if (!more_kept && !more_made) break;
      const std::string name = made_line.substr(0, made_line.find(':'));
      if (const auto differs = difference(more_kept ? kept_line : "", more_made ? made_line : "")) {
        ADD_FAILURE() << "draws of " << (more_made ? name : "(none)") << " on " << threads
                      << " thread(s), its line in sheet/golden/draws.txt: " << *differs;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------

// Every kept file belongs to a setting above: one left from a setting renamed or removed would
// look like a guard and guard nothing.
TEST(GoldenFiles, EachBelongsToASetting) {
  std::set<std::string> expected = {"draws.txt"};
  for (const GoldenSetting& setting : kSettings) {
    for (const Form& form : kForms)
      expected.insert(std::string(setting.name) + std::string(form.suffix));
  }
  ASSERT_TRUE(std::filesystem::is_directory(kGoldenDir)) << kGoldenDir;
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(kGoldenDir)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with('.')) found.insert(name);
  }
  for (const std::string& name : found) {
    EXPECT_TRUE(expected.contains(name)) << "sheet/golden/" << name << " belongs to no setting";
  }
}

}  // namespace
}  // namespace aufgaben
