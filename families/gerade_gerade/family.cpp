/*
 * Connects the gerade-gerade family to the sheet framework. setting_of turns a SheetRequest into a
 * Setting plus the sheet's case list and line mode. LinesFamily::check refuses bad option
 * combinations, and make_sheet builds a LinesSheet from the same setting. LinesSheet answers the
 * framework's calls mostly by handing its SheetSetting or an item's lines to the family's helpers
 * (count_lines, select_exercises, worked_of, exercise_of, the number and word builders). When the
 * exercises share one line (own_ false), A_ and w_ stand for that line throughout, and
 * use_sheet_line puts them back into numbers read from storage. divides_exactly, solution_numbers
 * and answers all read the Worked that work_out makes in the solution room.
 */
#include "families/gerade_gerade/family.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "families/gerade_gerade/scene.h"
#include "families/gerade_gerade/selection.h"
#include "families/gerade_gerade/words.h"
#include "family/limits.h"
#include "family/own_givens_rules.h"
#include "search/whole_distance.h"
#include "sheet/formats/json_keys.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben::gerade_gerade {
namespace {

// The least and most values allowed for --aufpunkt and --richtung. setting_of narrows their
// numbers to int32 with static_cast, which keeps a value only when it lies in this range.
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();

// The order must match the Case enumerators. setting_of compares --lage choice indices with
// static_cast<size_t>(lage), and answers stores static_cast<size_t>(item.lage) as the chosen index
// into kCase.choices.
constexpr std::string_view kCaseNames[] = {"identisch", "parallel", "schneidend", "windschief"};

// The most of --richtungsgrenze is kMostDirectionBound, the bound on v under which the exercise
// arithmetic stays exact in 128 bits.
constexpr OptionRow kOptions[] = {
    {.name = "--aufpunkt",
     .grammar = OptionGrammar::kThreeWholes,
     .value = "X1,X2,X3",
     .help = "Aufpunkt A der gegebenen Geraden g (Vorgabe 1,2,3)",
     .least = kMin32,
     .most = kMax32,
     .label = "Aufpunkt A",
     .parts = {"x\u2081", "x\u2082", "x\u2083"},
     .hidden_with = "--zufallsgeraden"},
    {.name = "--richtung",
     .grammar = OptionGrammar::kThreeWholes,
     .value = "W1,W2,W3",
     .help = "Richtungsvektor w von g, nicht der Nullvektor (Vorgabe -1,5,7)",
     .least = kMin32,
     .most = kMax32,
     .label = "Richtungsvektor w",
     .parts = {"w\u2081", "w\u2082", "w\u2083"},
     .hidden_with = "--zufallsgeraden"},
    {.name = "--zufallsgeraden",
     .grammar = OptionGrammar::kFlag,
     .help = "jede Aufgabe mit einer eigenen, zufällig gezogenen Geraden g\n"
             "(A im Bereich, w ganzzahlig und teilerfremd; braucht --anzahl,\n"
             "höchstens 10000 Aufgaben)",
     .label = "Jede Aufgabe mit einer eigenen, zufällig gezogenen Geraden"},
    {.name = "--lage",
     .grammar = OptionGrammar::kChoices,
     .value = "LAGEN",
     .help = "nur diese Lagen von g und h, durch Kommas getrennt: %s\n"
             "(Vorgabe alle vier; jede Aufgabe eine der Lagen, jede gleich wahrscheinlich)",
     .names = kCaseNames,
     .label = "Lagen von g und h",
     .unknown = "%o: unbekannte Lage: '%v' (%s)"},
    {.name = "--abstand",
     .grammar = OptionGrammar::kFlag,
     .help = "bei windschiefen Geraden auch die Fußpunkte P auf g und Q auf h des\n"
             "gemeinsamen Lots und den Abstand d(g, h) fragen; nur solche, deren\n"
             "P und Q ganzzahlig im Bereich liegen",
     .label = "Bei windschiefen Geraden auch Fußpunkte und Abstand fragen"},
    {.name = "--ganzer-abstand",
     .grammar = OptionGrammar::kFlag,
     .help = "mit --abstand: nur windschiefe Geraden mit ganzzahligem Abstand d(g, h)\n"
             "(nur bei Geraden g, deren w · w eine Summe zweier Quadrate ist)",
     .label = "Nur windschiefe Geraden mit ganzzahligem Abstand",
     .shown_with = "--abstand"},
    {.name = "--richtungsgrenze",
     .grammar = OptionGrammar::kWhole,
     .value = "M",
     .help = "Komponenten des Richtungsvektors v von h (mit --zufallsgeraden auch\n"
             "von w) von -M bis M (Vorgabe 5, bei gegebenem w mindestens dessen\n"
             "größte Komponente nach Kürzen, damit es parallele Geraden gibt)",
     .least = 1,
     .most = kMostDirectionBound,
     .label = "Größter Betrag der Komponenten von v"},
};

// The sheet's setting, from the options.
struct FamilySetting {
  // The Setting itself, plus whether each exercise draws its own line and which cases the sheet
  // asks.
  SheetSetting sheet;
  // True only when --richtungsgrenze was given. refusal uses it to name either the option or the
  // default bound in its message.
  bool bound_given = false;
};

// Where an option is repeated, r.last makes its last value win. Options that are absent leave the
// Setting's defaults.
FamilySetting setting_of(const SheetRequest& r) {
  FamilySetting f;
  Setting& s = f.sheet.setting;
  s.lower = r.lower;
  s.upper = r.upper;
  if (const OptionValue* v = r.last("--aufpunkt")) {
    // Point32 is indexed from 1 here, while the option's numbers start at 0.
    for (int c = 1; c <= 3; ++c) s.A[c] = static_cast<std::int32_t>(v->numbers[c - 1]);
  }
  if (const OptionValue* v = r.last("--richtung")) {
    for (int c = 1; c <= 3; ++c) s.w[c] = static_cast<std::int32_t>(v->numbers[c - 1]);
  }
  f.sheet.own_lines = r.has("--zufallsgeraden");
  s.distance = r.has("--abstand");
  // Without a calculator a distance asked for is whole.
  s.whole_distance = r.has("--ganzer-abstand") || (r.calculator_free && r.has("--abstand"));
  // Walks kCases rather than the given choices. The sheet's cases therefore come in kCases order,
  // each at most once, however often or in whatever order --lage named them.
  if (const OptionValue* v = r.last("--lage")) {
    for (const Case lage : kCases) {
      if (std::find(v->choices.begin(), v->choices.end(), static_cast<std::size_t>(lage)) !=
          v->choices.end()) {
        f.sheet.cases.push_back(lage);
      }
    }
  } else {
    f.sheet.cases.assign(kCases.begin(), kCases.end());
  }
  // An explicit bound always wins. Otherwise, for a fixed nonzero w, the bound may be raised so
  // that h can have g's direction. For example, w = (2, 10, 14) has gcd 2, so along = 7; if 7
  // exceeds kDefaultDirectionBound and is at most kMostDirectionBound, the bound becomes 7. A
  // larger along leaves the default in place, and refusal then reports the parallel cases.
  if (const OptionValue* v = r.last("--richtungsgrenze")) {
    s.direction_bound = static_cast<std::int32_t>(v->numbers[0]);
    f.bound_given = true;
  } else if (!f.sheet.own_lines && !(s.w == Point32{})) {
    // At least g's own direction, so that parallel lines have one, where a bound can hold it:
    // its largest component once w is primitive (from w alone, as the setting is not checked
    // yet).
    const Whole3 w = convert<Int128>(s.w);
    const Int128 along = max_norm(w) / gcd3(w);
    if (along > kDefaultDirectionBound && along <= kMostDirectionBound) {
      s.direction_bound = static_cast<std::int32_t>(along);
    }
  }
  return f;
}

// The two cases in which h has g's direction, so v must reach g's primitive direction within the
// bound.
bool parallel_case(Case lage) { return lage == Case::kIdentical || lage == Case::kParallel; }

// "identisch, parallel oder windschief".
std::string either_of(const std::vector<Case>& cases, std::string_view last_word) {
  std::string text;
  // Commas between names and last_word before the last one. For example, {identisch, parallel,
  // windschief} with "oder" gives "identisch, parallel oder windschief". One case gives its bare
  // name, and no case gives "".
  for (std::size_t i = 0; i < cases.size(); ++i) {
    text += (i == 0                  ? ""
             : i + 1 == cases.size() ? " " + std::string(last_word) + " "
                                     : ", ") +
            std::string(name(cases[i]));
  }
  return text;
}

// The answers a learner gives: the case, and S where the lines meet, or P, Q and d(g, h) of skew
// lines with the distance.
const AnswerForm kCase{.kind = AnswerKind::kChoice,
                       .label = "Lage von g und h",
                       .page_label = "Die Geraden g und h sind",
                       .key = "l",
                       .choices = {kCaseNames[0], kCaseNames[1], kCaseNames[2], kCaseNames[3]},
                       .page_missing = "Bitte wähle die Lage der Geraden.",
                       .page_right = "Die Lage stimmt.",
                       .page_wrong = "Die Lage stimmt nicht.",
                       .verdict_wrong = "Die Lage stimmt noch nicht."};
const AnswerForm kMeeting{.kind = AnswerKind::kPoint,
                          .label = "Schnittpunkt S",
                          .page_label = "Schnittpunkt S",
                          .name = "S",
                          .key = "s",
                          .verdict_wrong = "S stimmt noch nicht."};
const AnswerForm kFootOnG{.kind = AnswerKind::kPoint,
                          .label = "Fußpunkt P auf g",
                          .page_label = "Fußpunkt P auf g",
                          .name = "P",
                          .key = "p",
                          .verdict_wrong = "P stimmt noch nicht."};
const AnswerForm kFootOnH{.kind = AnswerKind::kPoint,
                          .label = "Fußpunkt Q auf h",
                          .page_label = "Fußpunkt Q auf h",
                          .name = "Q",
                          .key = "q",
                          .verdict_wrong = "Q stimmt noch nicht."};
const AnswerForm kDistance{
    .kind = AnswerKind::kRoot,
    .label = "Abstand d(g, h)",
    .page_label = "Abstand d(g, h), als Dezimalzahl oder Wurzel",
    .key = "d",
    .placeholder = "z. B. 8,6 oder √74",
    .instruction =
        "Den Abstand schreibst du genau als a · √b mit möglichst kleinem b, etwa 2 · √14 "
        "für √56; ist er ganzzahlig, dann ist b = 1.",
    .value_name = "d(g, h)",
    .unsimplified_hint = kRootNotSimplified,
    .square_hint = kSquareForDistance,
    .page_missing = "Bitte trage auch den Abstand ein.",
    .page_right = "Der Abstand ist richtig.",
    .page_wrong = "Der Abstand ist falsch.",
    .verdict_wrong =
        "P und Q stimmen. Der Abstand noch nicht: d(g, h) = |PQ|, die Länge von Q − P."};
// The three lists answer_forms chooses from. Their order (case first, then S, or P, Q and d) must
// match the order in which answers pushes its values.
const AnswerForm kCaseOnly[] = {kCase};
const AnswerForm kCaseAndMeeting[] = {kCase, kMeeting};
const AnswerForm kCaseAndPerpendicular[] = {kCase, kFootOnG, kFootOnH, kDistance};

// JSON.
using json::put;
using json::put_array;
using json::put_whole;
// Writes a 32-bit point through the Int128 overload from json.
char* put_array(char* at, const Point32& p) { return put_array(at, convert<Int128>(p)); }
// A whole number as a number, a fraction as a string "p/q".
char* put_fraction(char* at, const Fraction& f) {
  // A whole value is written as its numerator alone, as a JSON number. For example, numerator -3
  // over denominator 2 becomes the string "-3/2".
  if (f.is_whole()) return put_whole(at, f.numerator);
  *at++ = '"';
  at = put_whole(at, f.numerator);
  *at++ = '/';
  at = put_whole(at, f.denominator);
  *at++ = '"';
  return at;
}

Whole3 whole(const Point32& p) { return convert<Int128>(p); }

// One sheet of the family, made from a FamilySetting and answering every framework call for it.
class LinesSheet final : public FamilySheet {
 public:
  explicit LinesSheet(const FamilySetting& f)
      : sheet_(f.sheet),
        bound_given_(f.bound_given),
        own_(f.sheet.own_lines),
        distance_(f.sheet.setting.distance),
        A_(whole(f.sheet.setting.A)),
        w_(whole(f.sheet.setting.w)) {
    // kind_ collects what about() needs to describe the sheet, including the cases that have no
    // exercises.
    const Setting& s = sheet_.setting;
    kind_ = {s.lower,   s.upper,          s.direction_bound, own_,
             distance_, s.whole_distance, sheet_.cases,      cases_without_exercises(sheet_)};
    // For a fixed line, the A and w JSON keys are built once here and copied into every item by
    // json_keys. Each coordinate comes from a 32-bit value, so the text stays well under the 256
    // bytes.
    if (!own_) {
      char text[256];
      char* end = put_array(put(text, ",\"A\":"), A_);
      end = put_array(put(end, ",\"w\":"), w_);
      shared_line_json_.assign(text, end);
    }
  }

  // Returns nothing as soon as one listed case may have exercises, so a refusal comes only when
  // every listed case is impossible. Own lines are never refused, as each exercise draws its line.
  std::optional<Refusal> refusal() const override {
    // Cases that have no exercise on any range: parallel directions beyond the bound, and skew
    // lines of whole distance where no direction normal to w has a whole length
    // (search/whole_distance.h). Said at once where every listed case is one of them.
    if (own_) return std::nullopt;
    const Setting& s = sheet_.setting;
    const Geometry g = geometry_of(s);
    // g.along is the direction h would need in the parallel cases. It is too long once its largest
    // component passes the bound.
    const bool beyond_bound = max_norm(g.along) > s.direction_bound;
    const bool no_whole_length = s.whole_distance && !has_whole_length_directions(g.w0);
    std::vector<Case> parallels;
    bool skew = false;
    for (const Case lage : sheet_.cases) {
      if (parallel_case(lage) && beyond_bound) {
        parallels.push_back(lage);
      } else if (lage == Case::kSkew && no_whole_length) {
        skew = true;
      } else {
        return std::nullopt;
      }
    }
    const std::string w_text = plain_text(column(w_));
    std::string message;
    // parallels can hold both cases only when identisch and parallel were both listed, since each
    // case appears once in sheet_.cases.
    if (!parallels.empty()) {
      message = "mit w = " + w_text + " und " +
                (bound_given_ ? "--richtungsgrenze " : "der Richtungsgrenze ") +
                std::to_string(s.direction_bound) + " gibt es keine " +
                (parallels.size() == 2              ? "identischen oder parallelen"
                 : parallels[0] == Case::kIdentical ? "identischen"
                                                    : "parallelen") +
                " Geraden h, in keinem Bereich: ihr Richtungsvektor wäre " +
                plain_text(column(g.along)) + ", mit einer Komponente über " +
                std::to_string(s.direction_bound);
    }
    if (skew) {
      if (!message.empty()) message += "; und ";
      message += "mit w = " + w_text +
                 " hat das gemeinsame Lot windschiefer Geraden nie eine ganzzahlige Länge, in "
                 "keinem Bereich: w · w = " +
                 decimal(dot(w_, w_)) +
                 " ist keine Summe zweier Quadratzahlen, und nur dann gibt es senkrecht zu w "
                 "Richtungen mit ganzzahliger Länge";
    }
    // The count reported for the refusal: "0" for each case, named when the sheet lists more than
    // one.
    std::string count;
    for (const Case lage : sheet_.cases) {
      count += sheet_.cases.size() > 1 ? std::string(name(lage)) + ": 0\n" : "0\n";
    }
    return Refusal{message, count};
  }
  std::string count(double precision, std::uint64_t max_trials, unsigned threads) const override {
    return count_lines(sheet_, precision, max_trials, threads);
  }
  std::unique_ptr<ExerciseSelection> select(std::optional<std::uint64_t> size, std::uint64_t seed,
                                            unsigned threads) const override {
    return select_exercises(sheet_, size, seed, threads);
  }
  // The reason names the listed cases joined by "oder". A skew case asked with the distance adds
  // the extra conditions its exercises must meet.
  OutcomeWords outcome_words() const override {
    const Setting& s = sheet_.setting;
    std::string reason =
        "keine Gerade h mit Aufpunkt im Bereich in der Lage " + either_of(sheet_.cases, "oder");
    const bool skew =
        std::find(sheet_.cases.begin(), sheet_.cases.end(), Case::kSkew) != sheet_.cases.end();
    if (skew && s.distance) {
      reason += s.whole_distance ? " (windschief mit ganzzahligen Fußpunkten im Bereich und "
                                   "ganzzahligem Abstand)"
                                 : " (windschief mit ganzzahligen Fußpunkten im Bereich)";
    }
    return {"Geraden", reason, "der Bereich hält keine Gerade", "Aufgaben"};
  }

  std::optional<Givens> shared_givens() const override {
    // With own lines there is no single line that every exercise shares.
    if (own_) return std::nullopt;
    return line_givens(A_, w_);
  }
  Phrase about(const SheetFacts& facts) const override {
    return gerade_gerade::about(kind_, facts);
  }
  // "A(1 | 2 | 3) w(−1 | 5 | 7) -10 bis 10, v bis 7, schneidend und windschief, mit Abstand":
  // the line, the range and every option that changes the sheet.
  std::string category_setting() const override {
    const Setting& s = sheet_.setting;
    std::string text = line_text() + " " + std::to_string(s.lower) + " bis " +
                       std::to_string(s.upper) + (own_ ? ", v und w bis " : ", v bis ") +
                       std::to_string(s.direction_bound);
    if (sheet_.cases.size() < kCases.size()) text += ", " + either_of(sheet_.cases, "und");
    if (distance_) text += s.whole_distance ? ", mit ganzzahligem Abstand" : ", mit Abstand";
    return text;
  }
  std::string_view question_name() const override { return "Lage zweier Geraden"; }
  // A compact key of every option that changes the sheet. For own lines with range -10 to 10 and
  // bound 5 it reads "zufallsgeraden:-10..10:M5:", then the first character of each case name in
  // sheet order, then ":abstand" when the distance is asked.
  std::string storage_setting() const override {
    const Setting& s = sheet_.setting;
    std::string text = (own_ ? std::string("zufallsgeraden") : line_text()) + ":" +
                       std::to_string(s.lower) + ".." + std::to_string(s.upper) + ":M" +
                       std::to_string(s.direction_bound) + ":";
    for (const Case lage : sheet_.cases) text += name(lage).substr(0, 1);
    if (distance_) text += s.whole_distance ? ":ganzer-abstand" : ":abstand";
    return text;
  }

  std::size_t task_numbers(const ExerciseItem& room, std::span<Int128> out,
                           std::uint32_t& shape) const override {
    const Item& item = room.as<Item>();
    // The shape carries the item's case and whether the distance is asked, and is passed on to
    // task_words.
    shape = task_shape(item.lage, distance_);
    return gerade_gerade::task_numbers(numbers_of(item), own_, out);
  }
  TaskWords task_words(std::span<const Int128> numbers, std::uint32_t) const override {
    // The numbers are read back into Numbers, and for a fixed line A and w are then replaced by
    // the sheet's own.
    Numbers n;
    read_task_numbers(numbers, own_, n);
    use_sheet_line(n);
    return {line_givens(n.A, n.w), task(n.B, n.v, distance_)};
  }
  // Every quotient of the steps whole: the rows' r and s, s and t of the system, the third row,
  // and s and t of the feet (S, P and Q are whole in every exercise).
  bool divides_exactly(const ExerciseItem&, const SolutionRoom& solution) const override {
    const Worked& x = solution.as<Worked>();
    // Returns false at the first of these quotients whose q is not 1.
    for (int i = 0; i < 3; ++i) {
      if (x.r[i].q != 1 || x.point_test[i].q != 1) return false;
    }
    return x.s.q == 1 && x.t.q == 1 && x.third_g.q == 1 && x.third_h.q == 1 && x.foot_s.q == 1 &&
           x.foot_t.q == 1;
  }
  // 6 BE, spread over the steps but the checks; with the distance 9.
  int exercise_points() const override { return distance_ ? 9 : 6; }
  // Uses the item's own line placed into the sheet's setting by with_line, so own-line items are
  // worked against their own g.
  void work_out(const ExerciseItem& room, SolutionRoom& into) const override {
    const Item& item = room.as<Item>();
    into.make<Worked>(worked_of(setting_of(item), item.key));
  }
  std::size_t solution_numbers(const ExerciseItem& room, const SolutionRoom& solution,
                               std::span<Int128> out, std::uint32_t& shape) const override {
    // n carries the item's lines and the Worked that work_out made. complete(n) is called on it
    // before the shape and the numbers are taken from it.
    Numbers n = numbers_of(room.as<Item>());
    n.worked = solution.as<Worked>();
    complete(n);
    shape = solution_shape(n.A, n.w, n.B, n.v, n.worked);
    return gerade_gerade::solution_numbers(n, shape, own_, out);
  }
  SolutionWords solution_words(std::span<const Int128> numbers,
                               std::uint32_t shape) const override {
    Numbers n;
    read_solution_numbers(numbers, shape, own_, n);
    use_sheet_line(n);
    return {line_givens(n.A, n.w), solution_steps(n, shape, own_), result(n, shape)};
  }
  std::span<const AnswerForm> answer_forms(std::uint32_t shape) const override {
    // Only intersecting lines, and skew lines with the distance, ask more than the case.
    // Identical, parallel and distance-free skew lines ask the case alone, which must agree with
    // what answers pushes.
    switch (case_of_shape(shape)) {
      case Case::kIntersecting:
        return kCaseAndMeeting;
      case Case::kSkew:
        if (distance_) return kCaseAndPerpendicular;
        return kCaseOnly;
      default:
        return kCaseOnly;
    }
  }
  std::vector<AnswerValue> answers(const ExerciseItem& room,
                                   const SolutionRoom& solution) const override {
    const Item& item = room.as<Item>();
    const Worked& x = solution.as<Worked>();
    const Setting s = setting_of(item);
    // The first value is always the case. Its mistakes come from case_mistakes for the right case.
    std::vector<AnswerValue> values(1);
    values[0].choice = static_cast<std::size_t>(item.lage);
    values[0].mistakes = case_mistakes(item.lage);
    // Copies each PointMistake's point, whole flag and hint into the answer's mistakes, alongside
    // the right point.
    const auto point_value = [&](const Whole3& right, const std::vector<PointMistake>& mistakes) {
      AnswerValue value;
      value.point = right;
      for (const PointMistake& m : mistakes) {
        value.mistakes.push_back({.point = m.point, .whole = m.whole, .hint = m.hint});
      }
      return value;
    };
    if (item.lage == Case::kIntersecting) {
      values.push_back(point_value(x.S, meeting_mistakes(s, item.key, x)));
    } else if (item.lage == Case::kSkew && distance_) {
      values.push_back(point_value(x.P, foot_mistakes(s, item.key, x, true)));
      values.push_back(point_value(x.Q, foot_mistakes(s, item.key, x, false)));
      // The distance answer holds both the factor and radicand of its root form and the square d2.
      AnswerValue d;
      d.factor = x.factor;
      d.radicand = x.radicand;
      d.square = x.d2;
      values.push_back(d);
    }
    return values;
  }
  void scene(const ExerciseItem& room, Scene& into) const override {
    const Item& item = room.as<Item>();
    two_lines_scene(setting_of(item), item.key, into);
  }
  // Seven points of at most 3 * 12 characters, two fractions, d^2 and the keys around them.
  std::size_t json_room() const override { return 1024; }
  // Writes the item's keys: the line (per item or shared), B, v, the case, and for intersecting or
  // skew-with-distance items the computed S, or the feet and d².
  char* json_keys(const ExerciseItem& room, char* at) const override {
    const Item& item = room.as<Item>();
    at = put(at, ",\"aufgabe\":\"gerade-gerade\"");
    if (own_) {
      at = put_array(put(at, ",\"A\":"), item.A);
      at = put_array(put(at, ",\"w\":"), item.w);
    } else {
      at = put(at, shared_line_json_);
    }
    at = put_array(put(at, ",\"B\":"), item.key.B);
    at = put_array(put(at, ",\"v\":"), item.key.v);
    at = put(put(put(at, ",\"lage\":\""), name(item.lage)), "\"");
    // Other cases carry no points, so exercise_of is not called for them.
    if (item.lage != Case::kIntersecting && !(item.lage == Case::kSkew && distance_)) return at;
    // exercise_of gives the meeting and the perpendicular only where their points are whole and
    // 32-bit. Where it does not, their keys are left out.
    const Exercise e = exercise_of(setting_of(item), item.key);
    if (e.meeting) {
      at = put_fraction(put(at, ",\"s\":"), e.meeting->s);
      at = put_whole(put(at, ",\"t\":"), e.meeting->t);
      at = put_array(put(at, ",\"S\":"), e.meeting->S);
    }
    if (e.perpendicular) {
      at = put_array(put(at, ",\"F_g\":"), e.perpendicular->F_g);
      at = put_array(put(at, ",\"F_h\":"), e.perpendicular->F_h);
      at = put_whole(put(at, ",\"d2\":"), e.perpendicular->d_squared);
    }
    return at;
  }

 private:
  // The sheet's setting with g replaced by the item's A and w.
  Setting setting_of(const Item& item) const { return with_line(sheet_.setting, item.A, item.w); }
  static Numbers numbers_of(const Item& item) {
    Numbers n;
    n.A = whole(item.A);
    n.w = whole(item.w);
    n.B = whole(item.key.B);
    n.v = whole(item.key.v);
    return n;
  }
  // A and w of a sheet whose exercises share its line: the sheet's own, not the numbers'. Their
  // digits then go into the templates' text.
  void use_sheet_line(Numbers& n) const {
    if (own_) return;
    n.A = A_;
    n.w = w_;
  }
  // The line as shown in category_setting and storage_setting: named A and w for a fixed line, a
  // single word for own lines.
  std::string line_text() const {
    return own_ ? std::string("Zufallsgeraden")
                : plain_text(point("A", A_)) + " " + plain_text(named_vector("w", w_));
  }

  SheetSetting sheet_;
  bool bound_given_;
  // Copy of sheet_.own_lines. When it is false, A_ and w_ are the shared line.
  bool own_;
  bool distance_;
  Whole3 A_, w_;
  SheetKind kind_;
  // Left empty when own_ is true.
  std::string shared_line_json_;  // A and w, where the exercises share the sheet's line
};

// Every level uses --zufallsgeraden, so each exercise draws its own g. Only "schwer" asks the feet
// and the distance.
const PracticeLevel kLevels[] = {
    {"leicht", {"--zufallsgeraden", "--richtungsgrenze=3", "--grenzen=-10,10"}},
    {"mittel", {"--zufallsgeraden", "--grenzen=-20,20"}},
    {"schwer", {"--zufallsgeraden", "--abstand", "--richtungsgrenze=4", "--grenzen=-30,30"}},
};

class LinesFamily final : public ExerciseFamily {
 public:
  std::string_view name() const override { return "gerade-gerade"; }
  std::string_view title() const override { return "Gegenseitige Lage zweier Geraden"; }
  std::string_view sheet_title() const override {
    return "Aufgabenblatt: Gegenseitige Lage zweier Geraden";
  }
  std::span<const OptionRow> options() const override { return kOptions; }
  std::string_view usage() const override {
    return "Zur Geraden g: X = A + s · w ist die Gerade h: X = B + t · v gegeben; gesucht\n"
           "ist ihre Lage (identisch, parallel, schneidend oder windschief), der\n"
           "Schnittpunkt S, wo sie sich schneiden, und mit --abstand bei windschiefen\n"
           "die Fußpunkte P, Q des gemeinsamen Lots und der Abstand d(g, h). Jede Gerade h\n"
           "kommt einmal vor, mit B im Bereich und v ganzzahlig, teilerfremd und mit\n"
           "positiver erster Komponente, die nicht 0 ist.\n";
  }
  // The checks run in this order and the first failing one is reported, with the option to blame.
  std::optional<OptionError> check(const SheetRequest& r) const override {
    const FamilySetting f = setting_of(r);
    const Setting& s = f.sheet.setting;
    const bool own = f.sheet.own_lines;
    if (!own && s.w == Point32{}) {
      return OptionError{"w darf nicht der Nullvektor sein: g braucht eine Richtung", "--richtung"};
    }
    if (own && (r.has("--aufpunkt") || r.has("--richtung"))) {
      return OptionError{
          "--zufallsgeraden zieht A und w selbst: --aufpunkt und --richtung passen nicht dazu",
          "--zufallsgeraden"};
    }
    // whole_distance is also set by calculator_free together with --abstand, which already implies
    // distance. So this error fires only for an explicit --ganzer-abstand without --abstand.
    if (s.whole_distance && !s.distance) {
      return OptionError{
          "--ganzer-abstand gilt dem Abstand windschiefer Geraden: er braucht "
          "--abstand",
          "--ganzer-abstand"};
    }
    // The distance belongs only to skew lines, so --abstand needs windschief among the --lage
    // cases.
    if (s.distance &&
        std::find(f.sheet.cases.begin(), f.sheet.cases.end(), Case::kSkew) == f.sheet.cases.end()) {
      return OptionError{
          "--abstand fragt nach dem Abstand windschiefer Geraden: --lage ohne "
          "windschief passt nicht dazu",
          "--abstand"};
    }
    // Own lines also follow the shared rules for drawn givens, worded for lines.
    if (own) {
      if (auto error = own_givens_rules(r, {"--zufallsgeraden", "einer Geraden", "Geraden"}))
        return error;
    }
    return std::nullopt;
  }
  std::unique_ptr<FamilySheet> make_sheet(const SheetRequest& r) const override {
    return std::make_unique<LinesSheet>(setting_of(r));
  }
  std::span<const PracticeLevel> practice_levels() const override { return kLevels; }
  std::string_view own_givens_option() const override { return "--zufallsgeraden"; }
  std::vector<std::string_view> fixed_givens_options() const override {
    return {"--aufpunkt", "--richtung"};
  }
  std::string_view cases_option() const override { return "--lage"; }
  std::string_view calculator_free() const override {
    return "jeder Quotient ganzzahlig; mit --abstand ein ganzzahliger Abstand (wie\n"
           "--ganzer-abstand)";
  }
  std::string_view points_help() const override { return "6 BE, mit --abstand 9"; }
};

}  // namespace

// One LinesFamily, built on the first call and returned by reference on every call.
const ExerciseFamily& family() {
  static const LinesFamily kFamily;
  return kFamily;
}

}  // namespace aufgaben::gerade_gerade
