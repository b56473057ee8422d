/*
 * Builds the lot-gerade family: the line g, the point R, the foot point F, the distance d(R, g)
 * and, on request, the mirror point R'. check() validates a request first. make_sheet() then turns
 * the request into a Setting through setting_of() and builds a LineSheet from it. select() wraps
 * the search's Selection in a LineSelection, and every later LineSheet method reads back an Item,
 * which is a line plus one exercise, from an ExerciseItem room. When the exercises share the
 * sheet's line, that line is held once: as a WholeSetting, and as a JSON fragment built in the
 * constructor.
 */
#include "families/lot_gerade/family.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "families/lot_gerade/scene.h"
#include "families/lot_gerade/selection.h"
#include "families/lot_gerade/words.h"
#include "family/own_givens_rules.h"
#include "search/whole_distance.h"
#include "search/worked_solution.h"
#include "sheet/formats/json_keys.h"
#include "sheet/formats/markup.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben::lot_gerade {
namespace {

// Components of --aufpunkt and --richtung are limited to the int32 range; setting_of stores them
// in doubles, which hold every such value exactly.
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Components of w for --zufallsgeraden lie in -5..5 unless --richtungsgrenze says otherwise:
// w . w stays at most 75 and every product of a solution one a learner works in the head,
// while the 1074 primitive directions with w1 != 0 give the lines variety.
constexpr std::int32_t kDefaultDirectionBound = 5;

// The order of rows is the order the engine gets from options(). --aufpunkt and --richtung carry
// hidden_with for --zufallsgeraden, while --richtungsgrenze carries shown_with for it. If the
// least/most bounds hold, setting_of's narrowing casts of --richtungsgrenze and --t-mindestens to
// int32 cannot overflow.
constexpr OptionRow kOptions[] = {
    {.name = "--aufpunkt",
     .grammar = OptionGrammar::kThreeWholes,
     .value = "X1,X2,X3",
     .help = "Aufpunkt A der Geraden g (Vorgabe 1,2,3)",
     .least = kMin32,
     .most = kMax32,
     .label = "Aufpunkt A",
     .parts = {"x\u2081", "x\u2082", "x\u2083"},
     .hidden_with = "--zufallsgeraden"},
    {.name = "--richtung",
     .grammar = OptionGrammar::kThreeWholes,
     .value = "W1,W2,W3",
     .help = "Richtungsvektor w, mit W1 ungleich 0 (Vorgabe -1,5,7)",
     .least = kMin32,
     .most = kMax32,
     .label = "Richtungsvektor w",
     .parts = {"w\u2081", "w\u2082", "w\u2083"},
     .hidden_with = "--zufallsgeraden"},
    {.name = "--alle",
     .grammar = OptionGrammar::kFlag,
     .help = "jeden Kandidaten nehmen, wie ihn aufgabengenerator auflistet,\n"
             "auch Wiederholungen und R = F",
     .label = "Jeden Kandidaten nehmen, auch Wiederholungen und R = F"},
    {.name = "--zufallsgeraden",
     .grammar = OptionGrammar::kFlag,
     .help = "jede Aufgabe mit einer eigenen, zufällig gezogenen Geraden g\n"
             "(A im Bereich, w ganzzahlig und teilerfremd; braucht --anzahl,\n"
             "höchstens 10000 Aufgaben)",
     .label = "Jede Aufgabe mit einer eigenen, zufällig gezogenen Geraden"},
    {.name = "--ganzer-abstand",
     .grammar = OptionGrammar::kFlag,
     .help = "nur Aufgaben, deren Abstand d(R, g) eine ganze Zahl über 0 ist, für das Rechnen\n"
             "ohne Taschenrechner (nur bei Geraden, deren w · w eine Summe zweier Quadrate ist;\n"
             "mit --alle ohne die Kandidaten mit R = F)",
     .label = "Nur Aufgaben mit ganzzahligem Abstand d(R, g)"},
    {.name = "--spiegelpunkt",
     .grammar = OptionGrammar::kFlag,
     .help = "auch den Spiegelpunkt R' von R an g fragen; nur Aufgaben, deren R' im Bereich liegt",
     .label = "Auch den Spiegelpunkt R\u2032 von R an g fragen"},
    {.name = "--richtungsgrenze",
     .grammar = OptionGrammar::kWhole,
     .value = "M",
     .help = "Komponenten von w bei --zufallsgeraden von -M bis M (Vorgabe 5)",
     .least = 1,
     .most = 1000000,
     .label = "Größter Betrag der Komponenten von w",
     .sheet_only = true,
     .shown_with = "--zufallsgeraden"},
    {.name = "--t-mindestens",
     .grammar = OptionGrammar::kWhole,
     .value = "N",
     .help = "nur Aufgaben mit |t| >= N, also F nicht nur einen Schritt von A (Vorgabe 1)",
     .least = 1,
     .most = kMax32,
     .label = "|t| mindestens"},
};

// The sheet's setting, from the options.
struct Setting {
  // Range (lower, upper), point A and direction w, all read by setting_of; without --aufpunkt or
  // --richtung, A and w keep the values Parameters starts with.
  Parameters parameters;
  bool all_candidates = false;
  bool own_lines = false;
  bool whole_distance = false;
  bool mirror = false;
  bool class_test = false;  // each exercise's JSON then names the family
  // Read only when own_lines is set; it goes to Selection::with_random_lines and into the sheet's
  // texts, never into the pool.
  std::int32_t direction_bound = kDefaultDirectionBound;
  // Least |t| of an exercise; the option's least of 1 keeps it at or above 1.
  std::int32_t least_t = 1;

  // The five fields that shape the search's pool. own_lines, direction_bound and class_test are
  // left out: select() and json_keys read them separately.
  Pool pool() const { return {parameters, all_candidates, least_t, whole_distance, mirror}; }
};

// Copies the request's range and options into a Setting; an option that is absent leaves its
// default. r.last takes the last occurrence when an option is given more than once. Option numbers
// are 0-based, while Parameters' vectors are indexed 1..3.
Setting setting_of(const SheetRequest& r) {
  Setting s;
  s.parameters.lower = r.lower;
  s.parameters.upper = r.upper;
  if (const OptionValue* v = r.last("--aufpunkt")) {
    for (int c = 1; c <= 3; ++c) s.parameters.A[c] = static_cast<double>(v->numbers[c - 1]);
  }
  if (const OptionValue* v = r.last("--richtung")) {
    for (int c = 1; c <= 3; ++c) s.parameters.w[c] = static_cast<double>(v->numbers[c - 1]);
  }
  s.all_candidates = r.has("--alle");
  s.own_lines = r.has("--zufallsgeraden");
  // Without a calculator every distance is whole; t is whole in every exercise.
  s.whole_distance = r.has("--ganzer-abstand") || r.calculator_free;
  s.mirror = r.has("--spiegelpunkt");
  s.class_test = r.class_test;
  if (const OptionValue* v = r.last("--richtungsgrenze")) {
    s.direction_bound = static_cast<std::int32_t>(v->numbers[0]);
  }
  if (const OptionValue* v = r.last("--t-mindestens")) {
    s.least_t = static_cast<std::int32_t>(v->numbers[0]);
  }
  return s;
}

// One exercise of a sheet, with the line it belongs to.
using Item = lot_gerade::Item;

// A drawn or listed selection of the family, as the engine sees it.
class LineSelection final : public ExerciseSelection {
 public:
  // The outcome is computed once, here. Its kind follows a fixed priority: too large, then gave
  // up, then too rare, then empty. A selection that is both too large and empty therefore reports
  // kTooLarge.
  LineSelection(Selection selection, const Parameters& line)
      : selection_(std::move(selection)), line_(line) {
    outcome_.available = selection_.available();
    outcome_.found = selection_.size();
    outcome_.futile = selection_.futile_lines();
    outcome_.rare = selection_.rare_lines();
    outcome_.direction_reach = selection_.direction_reach();
    using Kind = SelectionOutcome::Kind;
    outcome_.kind = selection_.too_large()  ? Kind::kTooLarge
                    : selection_.gave_up()  ? Kind::kGaveUp
                    : selection_.too_rare() ? Kind::kTooRare
                    : selection_.empty()    ? Kind::kEmpty
                                            : Kind::kSheet;
  }

  const SelectionOutcome& outcome() const override { return outcome_; }
  bool drawn() const override { return selection_.drawn(); }
  std::uint64_t size() const override { return selection_.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    into.make<Item>(selection_.item(index));
  }
  // One room serves every exercise: each one is made into it in turn, paired with the stored
  // line_. fn's bool result is handed back to the selection's own loop.
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    ExerciseItem room;
    selection_.for_each([&](const Exercise& e) {
      room.make<Item>(Item{line_, e});
      return fn(room);
    });
  }

 private:
  Selection selection_;
  // The sheet's parameters, paired with every exercise that for_each yields.
  Parameters line_;
  SelectionOutcome outcome_;
};

// The answers a learner gives: F, d(R, g) and, where asked, R'.
constexpr std::string_view kRootNotSimplified =
    "Die Wurzel lässt sich noch vereinfachen: Ziehe Quadratzahlen heraus, bis unter der Wurzel "
    "keine mehr steckt.";
constexpr std::string_view kSquareForDistance =
    "Das ist d², das Quadrat des Abstands; der Abstand ist die Wurzel daraus.";

// Order matters here: answer_forms() hands out the first two or three of kAnswers, and answers()
// fills its values in the same order F, d, R'.
const AnswerForm kFootPoint{.kind = AnswerKind::kPoint,
                            .label = "Fußpunkt F",
                            .page_label = "Fußpunkt F",
                            .name = "F",
                            .key = "f",
                            .verdict_wrong = "F stimmt noch nicht."};
const AnswerForm kDistance{
    .kind = AnswerKind::kRoot,
    .label = "Abstand d(R, g)",
    .page_label = "Abstand d(R, g), als Dezimalzahl oder Wurzel",
    .key = "d",
    .placeholder = "z. B. 8,6 oder √74",
    .instruction =
        "Den Abstand schreibst du genau als a · √b mit möglichst kleinem b, etwa 2 · √14 "
        "für √56; ist er ganzzahlig, dann ist b = 1.",
    .value_name = "d(R, g)",
    .unsimplified_hint = kRootNotSimplified,
    .square_hint = kSquareForDistance,
    .page_missing = "Bitte trage auch den Abstand ein.",
    .page_right = "Der Abstand ist richtig.",
    .page_wrong = "Der Abstand ist falsch.",
    .verdict_wrong = "F stimmt. Der Abstand noch nicht: d = |RF|, die Länge von R − F."};
const AnswerForm kMirrorPoint{.kind = AnswerKind::kPoint,
                              .label = "Spiegelpunkt R'",
                              .page_label = "Spiegelpunkt R′",
                              .name = "R′",
                              .key = "s",
                              .verdict_wrong = "R′ stimmt noch nicht."};
const AnswerForm kAnswers[] = {kFootPoint, kDistance, kMirrorPoint};

// JSON: whole numbers held in doubles, below 2^53.
using json::put;
// Truncates toward zero. That is exact for the whole numbers below 2^53 that the doubles hold
// here.
std::int64_t whole(double value) { return static_cast<std::int64_t>(value); }
// Negates in unsigned arithmetic, so the most negative int64 also prints. For example, -5 becomes
// '-' and then the digits of 5.
char* put_whole(char* at, std::int64_t value) {
  if (value < 0) *at++ = '-';
  return write_digits(
      at, value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
}
// Writes components 1..3 as "[x,y,z]" with no spaces. For example, A = (1, 2, 3) gives [1,2,3].
char* put_array(char* at, const Vector3& v) {
  *at++ = '[';
  for (int i = 1; i <= 3; ++i) {
    at = put_whole(at, whole(v[i]));
    *at++ = i < 3 ? ',' : ']';
  }
  return at;
}

class LineSheet final : public FamilySheet {
 public:
  // line_ is the whole-number form of the sheet's line, and kind_ keeps the flags that about()
  // needs. With a shared line, the ",\"A\":[…],\"w\":[…]" fragment is built once here and pasted
  // into every exercise's JSON. Six int32 components stay far below the 2 KiB buffer.
  explicit LineSheet(const Setting& setting)
      : setting_(setting), line_(whole_setting(setting.parameters)), kind_{setting.parameters.lower,
                                                                           setting.parameters.upper,
                                                                           setting.least_t,
                                                                           setting.own_lines,
                                                                           setting.all_candidates,
                                                                           setting.whole_distance,
                                                                           setting.mirror} {
    if (!setting_.own_lines) {
      char text[2 * 1024];
      char* end = put_array(put(text, ",\"A\":"), setting_.parameters.A);
      end = put_array(put(end, ",\"w\":"), setting_.parameters.w);
      shared_line_json_.assign(text, end);
    }
  }

  // Refuses only when a whole distance is asked for on a fixed line whose w has no directions of
  // whole length. With random lines, or without --ganzer-abstand, the search decides instead.
  std::optional<Refusal> refusal() const override {
    // A line without directions of whole length has no exercise with a whole distance, on any
    // range (search/whole_distance.h): said at once, without a search.
    if (!setting_.whole_distance || setting_.own_lines || has_whole_length_directions(line_.w)) {
      return std::nullopt;
    }
    return Refusal{"mit w = " + plain_text(column(line_.w)) +
                       " hat kein Lot eine ganzzahlige Länge, in keinem Bereich: w · w = " +
                       decimal(dot(line_.w, line_.w)) +
                       " ist keine Summe zweier Quadratzahlen, und nur dann gibt es senkrecht zu w "
                       "Richtungen mit ganzzahliger Länge",
                   "0\n"};
  }
  // The precision text is added only when the count is an estimate, not an exact total.
  std::string count(double precision, std::uint64_t max_trials, unsigned threads) const override {
    const PoolSize n = count_exercises(setting_.pool(), precision, max_trials, threads);
    return count_text(n) + (n.estimated ? ", " + precision_text(n) : "") + "\n";
  }
  // With random lines, every exercise draws its own line under direction_bound, and a missing size
  // is passed on as 0. Otherwise the selection is drawn from the pool of the one fixed line.
  std::unique_ptr<ExerciseSelection> select(std::optional<std::uint64_t> size, std::uint64_t seed,
                                            unsigned threads) const override {
    const Pool pool = setting_.pool();
    return std::make_unique<LineSelection>(
        setting_.own_lines ? Selection::with_random_lines(pool, setting_.direction_bound,
                                                          size.value_or(0), seed, threads)
                           : Selection(pool, size, seed, threads),
        setting_.parameters);
  }
  // The last word follows --alle: "Kandidaten" when every candidate is taken, "Aufgaben"
  // otherwise.
  OutcomeWords outcome_words() const override {
    return {"Geraden",
            std::string("kein Punkt R mit ganzzahligem Lot auf g im Bereich") +
                (setting_.whole_distance ? " und ganzzahligem Abstand" : "") +
                (setting_.mirror ? ", dessen Spiegelpunkt im Bereich liegt" : ""),
            "der Bereich ist zu schmal für einen Schritt |t| ≥ " + std::to_string(setting_.least_t),
            setting_.all_candidates ? "Kandidaten" : "Aufgaben"};
  }

  // Random lines give each exercise its own givens, so only a fixed line has givens shared by the
  // whole sheet.
  std::optional<Givens> shared_givens() const override {
    if (setting_.own_lines) return std::nullopt;
    return line_givens(line_.A, line_.w);
  }
  Phrase about(const SheetFacts& facts) const override { return lot_gerade::about(kind_, facts); }
  // The line (or the bound of the random lines' directions) and the range, then each option
  // that changes the pool, in brief words.
  std::string category_setting() const override {
    // For example, a fixed line with range -10..10, least_t 2 and --spiegelpunkt gives the line's
    // text followed by " -10 bis 10, |t| ≥ 2, mit Spiegelpunkt".
    std::string text = line_text();
    if (setting_.own_lines) {
      text += " (Richtungsgrenze " + std::to_string(setting_.direction_bound) + ")";
    }
    text += " " + std::to_string(setting_.parameters.lower) + " bis " +
            std::to_string(setting_.parameters.upper);
    if (setting_.least_t > 1) text += ", |t| ≥ " + std::to_string(setting_.least_t);
    if (setting_.whole_distance) text += ", ganzzahliger Abstand";
    if (setting_.mirror) text += ", mit Spiegelpunkt";
    if (setting_.all_candidates) text += ", jeder Kandidat";
    return text;
  }
  std::string_view question_name() const override { return "Lot auf g"; }
  // For example, random lines on -20..20 give "zufallsgeraden:-20..20".
  std::string storage_setting() const override {
    return (setting_.own_lines ? std::string("zufallsgeraden") : line_text()) + ":" +
           std::to_string(setting_.parameters.lower) + ".." +
           std::to_string(setting_.parameters.upper);
  }

  // Task shape is always 0. out must have room for every number that lot_gerade::task_numbers
  // returns, because the copy does not check its size.
  std::size_t task_numbers(const ExerciseItem& room, std::span<Int128> out,
                           std::uint32_t& shape) const override {
    shape = 0;
    const Item& item = room.as<Item>();
    const auto n = lot_gerade::task_numbers(exact_whole(item.line.A), exact_whole(item.line.w),
                                            exact_whole(item.exercise.R));
    std::copy(n.begin(), n.end(), out.begin());
    return n.size();
  }
  // On a fixed line, use_sheet_line replaces the read A and w with the sheet's own before the
  // givens and the task are worded.
  TaskWords task_words(std::span<const Int128> numbers, std::uint32_t) const override {
    TaskNumbers n = read_task_numbers(numbers);
    use_sheet_line(n.A, n.w);
    return {line_givens(n.A, n.w), task(n.R, setting_.mirror)};
  }
  // A fixed line reuses the whole-number line_ computed in the constructor; a random line converts
  // the item's own line.
  void work_out(const ExerciseItem& room, SolutionRoom& into) const override {
    const Item& item = room.as<Item>();
    into.make<WorkedSolution>(aufgaben::work_out(
        setting_.own_lines ? whole_setting(item.line) : line_, exact_whole(item.exercise.R)));
  }
  // The shape records whether the solution includes the mirror point; solution_words tests that
  // bit through kShapeMirror.
  std::size_t solution_numbers(const ExerciseItem& room, const SolutionRoom& solution,
                               std::span<Int128> out, std::uint32_t& shape) const override {
    const Item& item = room.as<Item>();
    const WorkedSolution& s = solution.as<WorkedSolution>();
    shape = solution_shape(s, setting_.mirror);
    const auto n =
        lot_gerade::solution_numbers(exact_whole(item.line.A), exact_whole(item.line.w), s);
    std::copy(n.begin(), n.end(), out.begin());
    return n.size();
  }
  SolutionWords solution_words(std::span<const Int128> numbers,
                               std::uint32_t shape) const override {
    SolutionNumbers n = read_solution_numbers(numbers);
    use_sheet_line(n.A, n.w);
    return {line_givens(n.A, n.w), solution_steps(n.A, n.w, n.solution, shape),
            result(n.solution, (shape & kShapeMirror) != 0)};
  }
  std::span<const AnswerForm> answer_forms(std::uint32_t) const override {
    // Two forms (F, d) without --spiegelpunkt and three with it, matching the size of the vector
    // that answers() returns.
    return std::span(kAnswers).first(setting_.mirror ? 3 : 2);
  }
  // values[0] holds F together with the typical mistakes that come with hints. values[1] holds d
  // as factor · √radicand, plus its square, which goes with kDistance's square_hint. values[2],
  // present only with the mirror point, holds R' and its own mistakes.
  std::vector<AnswerValue> answers(const ExerciseItem& room,
                                   const SolutionRoom& solution) const override {
    const Item& item = room.as<Item>();
    const WorkedSolution& s = solution.as<WorkedSolution>();
    const Whole3 A = exact_whole(item.line.A), w = exact_whole(item.line.w);
    const Whole3 R = exact_whole(item.exercise.R);
    std::vector<AnswerValue> values(setting_.mirror ? 3 : 2);
    values[0].point = s.F;
    for (const TypicalMistake& m : typical_mistakes(A, w, R, s)) {
      values[0].mistakes.push_back({.point = m.F, .whole = m.whole, .hint = m.hint});
    }
    values[1].factor = s.distance_factor;
    values[1].radicand = s.distance_radicand;
    values[1].square = s.distance_squared;
    if (setting_.mirror) {
      values[2].point = s.mirror;
      for (const MirrorMistake& m : mirror_mistakes(R, s)) {
        values[2].mistakes.push_back({.point = as_vector3(m.mirror), .hint = m.hint});
      }
    }
    return values;
  }
  void scene(const ExerciseItem& room, Scene& into) const override {
    const Item& item = room.as<Item>();
    perpendicular_scene(item.line, item.exercise, setting_.mirror, into);
  }
  // What a line's keys and numbers take: 17 numbers of at most 40 characters and the keys around
  // them.
  // 1 BE for each step but the checks: R − A, (R − A) · w, w · w, t, F and d, and R'.
  int exercise_points() const override { return setting_.mirror ? 7 : 6; }

  // Bytes per exercise that the caller reserves for json_keys.
  std::size_t json_room() const override { return 1024; }
  // Writes the keys in a fixed order: class-test tag, t, u, k, then A and w, then R, F, d2 and,
  // with --spiegelpunkt, R_strich. For example, R = (10, 7, -10) and F = (2, -3, -4) give R − F =
  // (8, 10, -6), so d2 = 64 + 100 + 36 = 200 and R' = 2F − R = (-6, -13, 2).
  char* json_keys(const ExerciseItem& room, char* at) const override {
    const Item& item = room.as<Item>();
    const Exercise& e = item.exercise;
    if (setting_.class_test) at = put(at, ",\"aufgabe\":\"lot-gerade\"");
    at = put(at, ",\"t\":");
    at = put_whole(at, whole(e.t));
    at = put_array(put(at, ",\"u\":"), e.u);
    at = put(at, ",\"k\":");
    at = put_whole(at, whole(e.k));
    if (setting_.own_lines) {
      at = put_array(put(at, ",\"A\":"), item.line.A);
      at = put_array(put(at, ",\"w\":"), item.line.w);
    } else {
      // Same text as the random-line branch writes, prepared once in the constructor.
      at = put(at, shared_line_json_);
    }
    at = put_array(put(at, ",\"R\":"), e.R);
    at = put_array(put(at, ",\"F\":"), e.F);
    // d(R, g)^2 = |R - F|^2 and R' = 2F - R from the search's F, which is the foot point the
    // worked solution finds: |R_i - F_i| < 2^33, so each square fits 64 bits, their sum 128.
    Int128 distance_squared = 0;
    for (int i = 1; i <= 3; ++i) {
      const Int128 d = whole(e.R[i]) - whole(e.F[i]);
      distance_squared += d * d;
    }
    at = write_magnitude(put(at, ",\"d2\":"), distance_squared);
    if (setting_.mirror) {
      at = put(at, ",\"R_strich\":[");
      for (int i = 1; i <= 3; ++i) {
        // Computed in int64 from the whole components; one of F's coordinates from the example
        // above gives 2·2 − 10 = -6.
        at = put_whole(at, 2 * whole(e.F[i]) - whole(e.R[i]));
        *at++ = i < 3 ? ',' : ']';
      }
    }
    return at;
  }

 private:
  // A and w of a sheet whose exercises share its line: the sheet's own, not the numbers'. Their
  // digits then go into the templates' text, and fewer numbers are filled in.
  void use_sheet_line(Whole3& A, Whole3& w) const {
    // With random lines, the numbers read back already hold each exercise's own A and w, so they
    // stay as they are.
    if (setting_.own_lines) return;
    A = line_.A;
    w = line_.w;
  }
  // With random lines there is no single line to print, so only the word "Zufallsgeraden" is
  // shown.
  std::string line_text() const {
    return setting_.own_lines
               ? std::string("Zufallsgeraden")
               : plain_text(point("A", line_.A)) + " " + plain_text(named_vector("w", line_.w));
  }

  Setting setting_;
  WholeSetting line_;
  SheetKind kind_;
  std::string shared_line_json_;  // A and w, where the exercises share the sheet's line
};

// Each level is a list of option strings, as a user would type them. From leicht to schwer, the
// range widens and the direction bound grows, and schwer also asks for |t| ≥ 2; all three use
// random lines.
const PracticeLevel kLevels[] = {
    {"leicht", {"--zufallsgeraden", "--richtungsgrenze=3", "--grenzen=-10,10"}},
    {"mittel", {"--zufallsgeraden", "--grenzen=-20,20"}},
    {"schwer", {"--zufallsgeraden", "--t-mindestens=2", "--richtungsgrenze=9", "--grenzen=-30,30"}},
};

class LineFamily final : public ExerciseFamily {
 public:
  std::string_view name() const override { return "lot-gerade"; }
  std::string_view title() const override { return "Lot von einem Punkt auf eine Gerade"; }
  std::string_view sheet_title() const override {
    return "Aufgabenblatt: Lot von einem Punkt auf eine Gerade";
  }
  std::span<const OptionRow> options() const override { return kOptions; }
  std::string_view usage() const override {
    return "Vom Punkt R wird das Lot auf die Gerade g: X = A + t · w gefällt; gesucht sind\n"
           "der Fußpunkt F, der Abstand d(R, g) und auf Wunsch der Spiegelpunkt R'.\n"
           "Ohne --alle kommt jede Aufgabe einmal vor: zwei Kandidaten mit demselben Punkt R\n"
           "sind dieselbe Aufgabe, und Punkte R auf der Geraden g fallen weg.\n";
  }
  // The checks run in order, and the first failure is returned along with the option it blames. w1
  // = 0 is tested before anything else, on whatever w setting_of produced, because the exercises
  // are built by solving u · w = 0 for u1.
  std::optional<OptionError> check(const SheetRequest& r) const override {
    const Setting s = setting_of(r);
    if (s.parameters.w[1] == 0) {
      return OptionError{
          "w1 darf nicht 0 sein: die Aufgaben entstehen, indem u · w = 0 nach u1 "
          "aufgelöst wird",
          "--richtung"};
    }
    // Random lines draw A and w themselves, so giving either one explicitly is rejected.
    if (s.own_lines && (r.has("--aufpunkt") || r.has("--richtung"))) {
      return OptionError{
          "--zufallsgeraden zieht A und w selbst: --aufpunkt und --richtung passen nicht dazu",
          "--zufallsgeraden"};
    }
    if (s.own_lines && s.all_candidates) {
      return OptionError{"--zufallsgeraden und --alle passen nicht zusammen", "--zufallsgeraden"};
    }
    if (s.own_lines) {
      // Passes the flag's name and two German phrases that the shared rules use in their messages.
      if (auto error = own_givens_rules(r, {"--zufallsgeraden", "einer Geraden", "Geraden"}))
        return error;
    }
    return std::nullopt;
  }
  std::unique_ptr<FamilySheet> make_sheet(const SheetRequest& r) const override {
    return std::make_unique<LineSheet>(setting_of(r));
  }
  std::span<const PracticeLevel> practice_levels() const override { return kLevels; }
  std::string_view own_givens_option() const override { return "--zufallsgeraden"; }
  std::vector<std::string_view> fixed_givens_options() const override {
    return {"--aufpunkt", "--richtung"};
  }
  std::string_view calculator_free() const override {
    return "jeder Abstand ganzzahlig (wie --ganzer-abstand)";
  }
  std::string_view points_help() const override {
    return "6 BE, je 1 für R − A, (R − A) · w, w · w, t, F und d; mit --spiegelpunkt 7";
  }
};

}  // namespace

// A function-local static: it is built once, on the first call, even when first calls race
// (C++11), and it lives until the program ends.
const ExerciseFamily& family() {
  static const LineFamily kFamily;
  return kFamily;
}

}  // namespace aufgaben::lot_gerade
