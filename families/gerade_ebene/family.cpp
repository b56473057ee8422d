#include "families/gerade_ebene/family.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "engine/case_draw.h"
#include "engine/own_givens.h"
#include "engine/pool_draw.h"
#include "families/gerade_ebene/pool.h"
#include "families/gerade_ebene/scene.h"
#include "families/gerade_ebene/solution.h"
#include "families/gerade_ebene/words.h"
#include "families/lot_ebene/setting.h"
#include "family/own_givens_rules.h"
#include "search/random_numbers.h"
#include "sheet/formats/json_keys.h"
#include "sheet/formats/number_text.h"
#include "sheet/formats/sheet_words.h"

namespace aufgaben::gerade_ebene {
namespace {

constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// The normals of --zufallsebenen have components in -5..5: n . w stays below 76 for the default
// directions, and the 1200-odd primitive normals give the planes variety.
constexpr std::int32_t kRandomNormalBound = 5;

constexpr std::string_view kCaseNames[] = {"schneidend", "parallel", "enthalten"};

constexpr OptionRow kOptions[] = {
    {.name = "--ebene",
     .grammar = OptionGrammar::kFourWholes,
     .value = "N1,N2,N3,C",
     .help = "die Ebene E: N1 x1 + N2 x2 + N3 x3 = C, n = (N1, N2, N3) nicht 0\n"
             "(Vorgabe 2,1,2,9)",
     .least = kMin64,
     .most = kMax64,
     .label = "Ebene E: n₁x₁ + n₂x₂ + n₃x₃ = C",
     .parts = {"n\u2081", "n\u2082", "n\u2083", "C"},
     .hidden_with = "--zufallsebenen"},
    {.name = "--ebenenform",
     .grammar = OptionGrammar::kChoice,
     .value = "FORM",
     .help = "wie E auf dem Blatt steht: %s (Vorgabe koordinaten)",
     .names = kPlaneFormNames,
     .label = "Form der Ebene auf dem Blatt",
     .unknown = "%o: unbekannte Form: '%v' (%s)"},
    {.name = "--zufallsebenen",
     .grammar = OptionGrammar::kFlag,
     .help = "jede Aufgabe mit einer eigenen, zufällig gezogenen Ebene E\n"
             "(n teilerfremd mit Komponenten von -5 bis 5, E durch einen Punkt des\n"
             "Bereichs; braucht --anzahl, höchstens 10000 Aufgaben)",
     .label = "Jede Aufgabe mit einer eigenen, zufällig gezogenen Ebene"},
    {.name = "--lage",
     .grammar = OptionGrammar::kChoices,
     .value = "LAGEN",
     .help = "nur Geraden dieser Lagen zu E, eine oder mehrere durch Kommas getrennt:\n"
             "%s (Vorgabe alle drei); jede Aufgabe\n"
             "nimmt eine von ihnen, jede Lage mit Aufgaben gleich wahrscheinlich",
     .names = kCaseNames,
     .label = "Lagen von g und E",
     .unknown = "%o: unbekannte Lage: '%v' (%s)"},
    {.name = "--richtungsgrenze",
     .grammar = OptionGrammar::kWhole,
     .value = "M",
     .help = "Komponenten des Richtungsvektors w von -M bis M (Vorgabe 5)",
     .least = kLeastDirectionBound,
     .most = kMostDirectionBound,
     .label = "Größter Betrag der Komponenten von w"},
    {.name = "--t-mindestens",
     .grammar = OptionGrammar::kWhole,
     .value = "N",
     .help = "nur Schnittpunkte mit |t| >= N, S also nicht nur einen Schritt von A\n"
             "(Vorgabe 1)",
     .least = 1,
     .most = kMax32,
     .label = "|t| mindestens"},
};

// The sheet's setting, from the options.
struct SheetSetting {
  Setting plane;  // E, the range, M and the least |t|
  bool own_planes = false;
  PlaneForm form = PlaneForm::kCoordinates;
  std::vector<Case> cases;  // the cases listed, in the order of kCases
};

SheetSetting setting_of(const SheetRequest& r) {
  SheetSetting s;
  s.plane.lower = r.lower;
  s.plane.upper = r.upper;
  if (const OptionValue* v = r.last("--ebene")) {
    // The normal's components are checked to lie in 32 bits before a sheet is made.
    for (int i = 1; i <= 3; ++i) {
      s.plane.n[i] = static_cast<std::int32_t>(
          std::clamp<std::int64_t>(v->numbers[static_cast<std::size_t>(i - 1)], kMin32, kMax32));
    }
    s.plane.C = v->numbers[3];
  }
  if (const OptionValue* v = r.last("--richtungsgrenze")) {
    s.plane.direction_bound = static_cast<std::int32_t>(v->numbers[0]);
  }
  if (const OptionValue* v = r.last("--t-mindestens")) {
    s.plane.least_t = static_cast<std::int32_t>(v->numbers[0]);
  }
  if (const OptionValue* v = r.last("--ebenenform")) {
    s.form = static_cast<PlaneForm>(v->choices[0]);
  }
  s.own_planes = r.has("--zufallsebenen");
  std::array<bool, 3> listed = {true, true, true};
  if (const OptionValue* v = r.last("--lage")) {
    listed = {false, false, false};
    for (const std::size_t c : v->choices) listed[c] = true;
  }
  for (std::size_t c = 0; c < kCases.size(); ++c) {
    if (listed[c]) s.cases.push_back(kCases[c]);
  }
  return s;
}

bool lists(const SheetSetting& s, Case c) {
  return std::find(s.cases.begin(), s.cases.end(), c) != s.cases.end();
}

// One case's pool as the engine draws from it: the pool's contract, where an exact size beyond
// the 64 bits the engine counts in is said as none (it is then estimated by trials, as the
// engine can say it).
//
// A pool `drawn_alone` gives one exercise to givens of their own, which the engine draws from a
// listing wherever that costs at most kListCost (2^17 steps). A trial hits with a chance of at
// least 1/52 (pool.h), so the one exercise takes some 52 trials of O(log^2) each, far less than
// such a listing; such a pool says its listing costs more than kListCost unless it is shorter
// than those trials, and the engine draws by trials, uniformly as ever.
class CasePool {
 public:
  CasePool(const Setting& setting, Case lage, bool drawn_alone = false)
      : pool_(setting, lage), drawn_alone_(drawn_alone) {}

  Int128 proposal_size() const { return pool_.proposal_size(); }
  double approximate_proposal_size() const { return pool_.approximate_proposal_size(); }
  std::optional<Key> trial(std::mt19937_64& engine) const { return pool_.trial(engine); }
  Int128 listing_cost() const {
    const Int128 cost = pool_.listing_cost();
    constexpr Int128 kTrialsOfOne = 64;
    return drawn_alone_ && cost > kTrialsOfOne ? std::max(cost, kListCost + 1) : cost;
  }
  void list(std::size_t part, std::size_t parts,
            const std::function<void(const Key&)>& take) const {
    pool_.list(part, parts, take);
  }
  std::optional<Int128> exact_size() const {
    const std::optional<Int128> exact = pool_.exact_size();
    if (exact && *exact > static_cast<Int128>(std::numeric_limits<std::uint64_t>::max())) {
      return std::nullopt;
    }
    return exact;
  }

 private:
  Pool pool_;
  bool drawn_alone_;
};

// One exercise of a sheet: the line, its case and the plane it belongs to (the sheet's, or its
// own), with the points and directions of the plane's form.
struct Item {
  Key key;
  Case lage = Case::kIntersecting;
  PlaneForm form = PlaneForm::kCoordinates;
  Point32 n;
  Int128 C = 0;
  Point64 P, u, v;  // as the form shows them, else 0
};

Item item_of(const Key& key, Case lage, const ShownPlane& shown, const Point32& n, Int128 C) {
  Item item;
  item.key = key;
  item.lage = lage;
  item.form = shown.form;
  item.n = n;
  item.C = C;
  item.P = convert<std::int64_t>(shown.P);
  item.u = convert<std::int64_t>(shown.u);
  item.v = convert<std::int64_t>(shown.v);
  return item;
}

// The plane of an item as its form shows it: the parameter form's n = u x v and C = n . P.
ShownPlane shown_of(const Item& item) {
  ShownPlane p;
  p.form = item.form;
  p.P = convert<Int128>(item.P);
  p.u = convert<Int128>(item.u);
  p.v = convert<Int128>(item.v);
  if (item.form == PlaneForm::kParametric) {
    p.n = {p.u[2] * p.v[3] - p.u[3] * p.v[2], p.u[3] * p.v[1] - p.u[1] * p.v[3],
           p.u[1] * p.v[2] - p.u[2] * p.v[1]};
    p.C = dot(p.n, p.P);
  } else {
    p.n = convert<Int128>(item.n);
    p.C = item.C;
  }
  return p;
}

// The exercises of one plane: drawn from the listed cases' pools, each exercise's case equally
// likely among those with exercises left (engine/case_draw.h), or every exercise of each case
// in turn; with what the draw found in each case.
class SharedPlaneSelection final : public ExerciseSelection {
 public:
  SharedPlaneSelection(const std::vector<CasePool>& pools, const std::vector<Case>& cases,
                       const ShownPlane& shown, const Setting& plane,
                       std::optional<std::uint64_t> size, std::uint64_t seed, unsigned threads)
      : pools_(pools), cases_(cases), shown_(shown), n_(plane.n), C_(plane.C) {
    std::vector<const CasePool*> each;
    for (const CasePool& pool : pools) each.push_back(&pool);
    drawn_ = size.has_value();
    if (drawn_) {
      DrawnCases<Key> d = draw_from_cases(each, *size, seed, threads);
      keys_ = std::move(d.keys);
      outcome_ = d.outcome;
      available_ = std::move(d.available);
      return;
    }
    bool empty = true;
    for (std::size_t which = 0; which < each.size(); ++which) {
      const DrawnKeys<Key> d =
          draw_from_pool(*each[which], std::nullopt, case_seed(seed, which), threads);
      available_.push_back(d.outcome.available);
      empty = empty && d.outcome.kind == SelectionOutcome::Kind::kEmpty;
    }
    outcome_.available = sum_of(available_);
    outcome_.kind = empty ? SelectionOutcome::Kind::kEmpty : SelectionOutcome::Kind::kSheet;
  }

  const SelectionOutcome& outcome() const override { return outcome_; }
  bool drawn() const override { return drawn_; }
  std::uint64_t size() const override { return keys_.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    const CaseKey<Key>& k = keys_[index];
    into.make<Item>(item_of(k.key, cases_[k.which], shown_, n_, C_));
  }
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    ExerciseItem room;
    bool go_on = true;
    for (std::size_t which = 0; which < pools_.size() && go_on; ++which) {
      pools_[which].list(0, 1, [&](const Key& key) {
        if (!go_on) return;
        room.make<Item>(item_of(key, cases_[which], shown_, n_, C_));
        go_on = fn(room);
      });
    }
  }
  // What each listed case holds, as the draw found it.
  const std::vector<PoolSize>& available() const { return available_; }

 private:
  const std::vector<CasePool>& pools_;
  const std::vector<Case>& cases_;
  ShownPlane shown_;
  Point32 n_;
  Int128 C_;
  bool drawn_ = false;
  std::vector<CaseKey<Key>> keys_;
  SelectionOutcome outcome_;
  std::vector<PoolSize> available_;
};

// Whether a plane through a point of the range can have lines of case `c` at all: a line that
// meets E needs a step |t| >= least_t within the range, and one parallel to E a point of the
// range off E, which a range of one point does not have.
bool possible_in_range(const SheetSetting& s, Case c) {
  const Int128 width = Int128{s.plane.upper} - s.plane.lower;
  switch (c) {
    case Case::kIntersecting:
      return s.plane.least_t <= width;
    case Case::kParallel:
      return width > 0;
    case Case::kContained:
      return true;
  }
  return true;
}

// The givens of an exercise with a plane of its own: the plane and the case it was given.
struct OwnGivens {
  Point32 n;
  Int128 C = 0;
  Case lage = Case::kIntersecting;
  friend bool operator==(const OwnGivens&, const OwnGivens&) = default;
};
std::size_t hash(const OwnGivens& g) {
  // |C| < 2^63 for the planes drawn: its low 64 bits tell them apart.
  const auto c = static_cast<std::uint64_t>(g.C);
  return hash(Key{g.n,
                  {static_cast<std::int32_t>(c), static_cast<std::int32_t>(c >> 32),
                   static_cast<std::int32_t>(g.lage)}});
}

// A plane of its own for each exercise (lot_ebene::random_plane: n primitive with components up
// to kRandomNormalBound, E through a uniform point of the range), then one of the listed cases
// whose pool for that plane is not empty, each equally likely, then an exercise uniformly from
// that pool (engine/own_givens.h). A plane whose listed cases are all empty is given the first
// of them, which the draw counts as givens without an exercise.
class OwnPlaneSelection final : public ExerciseSelection {
 public:
  OwnPlaneSelection(const SheetSetting& setting, std::uint64_t size, std::uint64_t seed)
      : form_(setting.form), lower_(setting.plane.lower), upper_(setting.plane.upper) {
    std::optional<std::pair<OwnGivens, CasePool>> last;  // the pool of the givens just drawn
    const Setting base = setting.plane;
    const bool any_possible = std::any_of(setting.cases.begin(), setting.cases.end(),
                                          [&](Case c) { return possible_in_range(setting, c); });
    const std::function<std::optional<OwnGivens>(std::mt19937_64&)> draw_givens =
        [&](std::mt19937_64& engine) -> std::optional<OwnGivens> {
      if (!any_possible) return std::nullopt;
      const std::optional<lot_ebene::Setting> plane = lot_ebene::random_plane(
          engine, base.lower, base.upper, kRandomNormalBound, /*whole_length=*/false);
      if (!plane) return std::nullopt;
      const Setting s = with_plane(base, *plane);
      std::vector<std::pair<Case, CasePool>> open;
      for (const Case c : setting.cases) {
        CasePool pool(s, c, /*drawn_alone=*/true);
        if (pool.proposal_size() > 0) open.emplace_back(c, std::move(pool));
      }
      OwnGivens givens{plane->n, plane->C, setting.cases.front()};
      if (open.empty()) {
        last.reset();
        return givens;
      }
      auto& chosen = open[uniform_below(engine, open.size())];
      givens.lage = chosen.first;
      last.emplace(givens, std::move(chosen.second));
      return givens;
    };
    const std::function<CasePool(const OwnGivens&)> pool_of = [&](const OwnGivens& g) {
      if (last && last->first == g) return std::move(last->second);
      Setting s = base;
      s.n = g.n;
      s.C = g.C;
      return CasePool(s, g.lage, /*drawn_alone=*/true);
    };
    drawn_ = draw_with_own_givens<OwnGivens, CasePool, Key>(size, seed, draw_givens, pool_of);
    // The engine's placeholder for "directions were drawn": the bound they were drawn with.
    if (drawn_.outcome.direction_reach == 1) {
      drawn_.outcome.direction_reach = setting.plane.direction_bound;
    }
  }

  const SelectionOutcome& outcome() const override { return drawn_.outcome; }
  bool drawn() const override { return true; }
  std::uint64_t size() const override { return drawn_.exercises.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    const OwnExercise<OwnGivens, Key>& e = drawn_.exercises[index];
    into.make<Item>(make(e));
  }
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    ExerciseItem room;
    for (const OwnExercise<OwnGivens, Key>& e : drawn_.exercises) {
      room.make<Item>(make(e));
      if (!fn(room)) return;
    }
  }

 private:
  Item make(const OwnExercise<OwnGivens, Key>& e) const {
    Setting s;
    s.n = e.givens.n;
    s.C = e.givens.C;
    // A random plane passes through a point of the range, which every form finds.
    const std::optional<ShownPlane> shown = shown_plane(form_, with_range(s));
    return item_of(e.key, e.givens.lage, shown.value_or(ShownPlane{}), e.givens.n, e.givens.C);
  }
  Setting with_range(Setting s) const {
    s.lower = lower_;
    s.upper = upper_;
    return s;
  }

  PlaneForm form_;
  std::int32_t lower_, upper_;
  DrawnOwn<OwnGivens, Key> drawn_;
};

// The answers a learner gives: the case, and S where g meets E.
const AnswerForm kForms[] = {
    {.kind = AnswerKind::kChoice,
     .label = "Lage von g und E",
     .page_label = "Lage von g und E",
     .key = "l",
     .choices = {kChoices.begin(), kChoices.end()},
     .page_missing = "Bitte wähle die Lage von g und E.",
     .page_right = "Die Lage ist richtig.",
     .page_wrong = "Die Lage ist falsch.",
     .verdict_wrong = "Die Lage stimmt noch nicht: n · w ≠ 0 heißt, g schneidet E; bei n · w = 0 "
                      "entscheidet, ob A in E liegt."},
    {.kind = AnswerKind::kPoint,
     .label = "Schnittpunkt S",
     .page_label = "Schnittpunkt S",
     .name = "S",
     .key = "s",
     .verdict_wrong = "S stimmt noch nicht."},
};

// JSON.
using json::put;
using json::put_array;
using json::put_whole;

std::string joined_names(const std::vector<Case>& cases) {
  std::string text;
  for (const Case c : cases) text += (text.empty() ? "" : ",") + std::string(case_name(c));
  return text;
}

class LineSheet final : public FamilySheet {
 public:
  LineSheet(const SheetSetting& setting, bool count_only)
      : setting_(setting), count_only_(count_only) {
    kind_ = {setting.plane.lower,   setting.plane.upper, setting.plane.direction_bound,
             setting.plane.least_t, setting.own_planes,  setting.cases};
    if (setting_.own_planes) return;
    shown_ = shown_plane(setting_.form, setting_.plane);
    for (const Case c : setting_.cases) pools_.emplace_back(setting_.plane, c);
  }

  std::optional<Refusal> refusal() const override {
    if (setting_.own_planes) return std::nullopt;
    const Setting& s = setting_.plane;
    const lot_ebene::Setting plane = plane_setting(s);
    if (!lot_ebene::has_whole_points(plane) &&
        (!lists(setting_, Case::kParallel) ||
         (!count_only_ && setting_.form != PlaneForm::kCoordinates))) {
      const Whole3 n = convert<Int128>(s.n);
      std::string message =
          plain_text(plane_coordinates("E", n, s.C)) + " hat keinen ganzzahligen Punkt: ggT(" +
          decimal(n[1]) + ", " + decimal(n[2]) + ", " + decimal(n[3]) +
          ") = " + decimal(lot_ebene::normal_gcd(plane)) + " teilt " + decimal(s.C) + " nicht";
      if (!lists(setting_, Case::kParallel)) {
        message +=
            "; so hat keine Gerade einen ganzzahligen Schnittpunkt mit E oder liegt in E, in "
            "keinem Bereich (Geraden parallel zu E gibt es: --lage parallel)";
      } else {
        message += "; in der " + form_words() +
                   " braucht E einen ganzzahligen Punkt P (--ebenenform koordinaten geht)";
      }
      return Refusal{message, zero_counts()};
    }
    if (!count_only_ && !shown_) {
      return Refusal{"E hat im Bereich " + std::to_string(s.lower) + " bis " +
                         std::to_string(s.upper) + " keinen ganzzahligen Punkt, und in der " +
                         form_words() +
                         " braucht E einen solchen Punkt P (ein größerer Bereich oder "
                         "--ebenenform koordinaten geht)",
                     zero_counts()};
    }
    return std::nullopt;
  }
  std::string count(double precision, std::uint64_t max_trials, unsigned threads) const override {
    std::string text;
    for (std::size_t i = 0; i < pools_.size(); ++i) {
      const PoolSize n = count_pool(pools_[i], precision, max_trials, threads);
      if (pools_.size() > 1) text += std::string(case_name(setting_.cases[i])) + ": ";
      text += count_text(n) + (n.estimated ? ", " + precision_text(n) : "") + "\n";
    }
    return text;
  }
  std::unique_ptr<ExerciseSelection> select(std::optional<std::uint64_t> size, std::uint64_t seed,
                                            unsigned threads) const override {
    if (setting_.own_planes) {
      // check() gives a sheet of planes of their own a size.
      return std::make_unique<OwnPlaneSelection>(setting_, size.value_or(0), seed);
    }
    auto selection = std::make_unique<SharedPlaneSelection>(
        pools_, setting_.cases, shown_.value_or(ShownPlane{}), setting_.plane, size, seed, threads);
    const std::lock_guard<std::mutex> lock(mutex_);
    each_ = selection->available();
    return selection;
  }
  OutcomeWords outcome_words() const override {
    static constexpr std::string_view kClauses[] = {"E schneidet", "zu E parallel ist",
                                                    "in E liegt"};
    std::string reason = "keine Gerade im Bereich, die ";
    for (std::size_t i = 0; i < setting_.cases.size(); ++i) {
      reason += i == 0 ? "" : i + 1 == setting_.cases.size() ? " oder " : ", ";
      reason += kClauses[static_cast<int>(setting_.cases[i])];
    }
    if (setting_.plane.least_t > 1 && lists(setting_, Case::kIntersecting)) {
      reason += " (Schnittpunkte mit |t| ≥ " + std::to_string(setting_.plane.least_t) + ")";
    }
    // Where no plane through the range can have the listed cases.
    std::string narrow = "der Bereich ist zu schmal";
    if (lists(setting_, Case::kIntersecting)) {
      narrow += " für einen Schritt |t| ≥ " + std::to_string(setting_.plane.least_t);
    }
    if (lists(setting_, Case::kParallel)) {
      narrow += std::string(lists(setting_, Case::kIntersecting) ? " und" : "") +
                " für eine Gerade neben E";
    }
    return {"Ebenen", reason, narrow, "Aufgaben"};
  }

  std::optional<Givens> shared_givens() const override {
    if (setting_.own_planes || !shown_) return std::nullopt;
    return plane_givens(*shown_);
  }
  Phrase about(const SheetFacts& facts) const override {
    std::vector<PoolSize> each;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      each = each_;
    }
    return gerade_ebene::about(kind_, facts, each);
  }
  // The plane as shown (or "Zufallsebenen" with their form), the range, and each option that
  // differs from its default: "E: 2x₁ + x₂ + 2x₃ = 9 -10 bis 10, w bis 3, |t| ≥ 2, parallel".
  std::string category_setting() const override {
    const Setting& s = setting_.plane;
    std::string text;
    if (setting_.own_planes || !shown_) {
      text = "Zufallsebenen";
      if (setting_.form != PlaneForm::kCoordinates) text += " in " + form_words();
    } else {
      text = plain_text(plane_givens(*shown_).equation);
    }
    text += " " + std::to_string(s.lower) + " bis " + std::to_string(s.upper);
    if (s.direction_bound != Setting{}.direction_bound) {
      text += ", w bis " + std::to_string(s.direction_bound);
    }
    if (s.least_t > 1) text += ", |t| ≥ " + std::to_string(s.least_t);
    if (setting_.cases.size() < kCases.size()) {
      for (const Case c : setting_.cases) text += ", " + std::string(case_name(c));
    }
    return text;
  }
  std::string_view question_name() const override { return "Gerade und Ebene"; }
  std::string storage_setting() const override {
    const Setting& s = setting_.plane;
    std::string plane = "zufallsebenen";
    if (!setting_.own_planes) {
      plane = "ebene " + std::to_string(s.n[1]) + "," + std::to_string(s.n[2]) + "," +
              std::to_string(s.n[3]) + "," + decimal(s.C);
    }
    return plane + ":" + std::string(kPlaneFormNames[static_cast<int>(setting_.form)]) + ":" +
           std::to_string(s.lower) + ".." + std::to_string(s.upper) + ":M" +
           std::to_string(s.direction_bound) + ":t" + std::to_string(s.least_t) + ":" +
           joined_names(setting_.cases);
  }

  std::size_t task_numbers(const ExerciseItem& room, std::span<Int128> out,
                           std::uint32_t& shape) const override {
    const Item& item = room.as<Item>();
    const ShownPlane plane = shown_of(item);
    shape = task_shape(item.lage, plane);
    return write_task_numbers({plane, convert<Int128>(item.key.A), convert<Int128>(item.key.w)},
                              shape, out);
  }
  TaskWords task_words(std::span<const Int128> numbers, std::uint32_t shape) const override {
    return gerade_ebene::task_words(read_task_numbers(numbers, shape), shape);
  }
  // A parallel line's distance |n . A - C| / |n| is the one division that may not come out
  // whole: t and S are whole in every exercise.
  bool divides_exactly(const ExerciseItem&, const SolutionRoom& solution) const override {
    const Worked& x = solution.as<Worked>();
    return x.lage != Case::kParallel || (x.norm != 0 && x.distance_denominator == 1);
  }
  // 5 BE from a coordinate form, spread over the steps but the checks; one more for C of a
  // normal form, two for n and C of a parameter form.
  int exercise_points() const override {
    return setting_.form == PlaneForm::kNormal       ? 6
           : setting_.form == PlaneForm::kParametric ? 7
                                                     : 5;
  }
  void work_out(const ExerciseItem& room, SolutionRoom& into) const override {
    const Item& item = room.as<Item>();
    into.make<Worked>(gerade_ebene::work_out(shown_of(item), item.key));
  }
  std::size_t solution_numbers(const ExerciseItem&, const SolutionRoom& solution,
                               std::span<Int128> out, std::uint32_t& shape) const override {
    const Worked& x = solution.as<Worked>();
    shape = solution_shape(x);
    return write_solution_numbers(x, shape, out);
  }
  SolutionWords solution_words(std::span<const Int128> numbers,
                               std::uint32_t shape) const override {
    return gerade_ebene::solution_words(read_solution_numbers(numbers, shape), shape);
  }
  std::span<const AnswerForm> answer_forms(std::uint32_t task_shape) const override {
    return std::span(kForms).first(case_in(task_shape) == Case::kIntersecting ? 2 : 1);
  }
  std::vector<AnswerValue> answers(const ExerciseItem& room,
                                   const SolutionRoom& solution) const override {
    const Item& item = room.as<Item>();
    const Worked& x = solution.as<Worked>();
    std::vector<AnswerValue> values(item.lage == Case::kIntersecting ? 2 : 1);
    values[0].choice = static_cast<std::size_t>(item.lage);
    if (const std::optional<ChoiceMistake> m = choice_mistake(item.lage)) {
      values[0].mistakes.push_back(
          {.choice = static_cast<std::size_t>(m->chosen), .hint = m->hint});
    }
    if (item.lage == Case::kIntersecting) {
      values[1].point = x.S;
      for (const PointMistake& m : point_mistakes(x)) {
        values[1].mistakes.push_back({.point = as_vector3(m.S), .whole = true, .hint = m.hint});
      }
    }
    return values;
  }
  void scene(const ExerciseItem& room, Scene& into) const override {
    const Item& item = room.as<Item>();
    Setting s;
    s.n = item.n;
    s.C = item.C;
    Whole3 S;
    if (item.lage == Case::kIntersecting) S = exercise_of(s, item.key).S;
    line_plane_scene(item.lage, convert<Int128>(item.n), item.C, convert<Int128>(item.key.A),
                     convert<Int128>(item.key.w), S, into);
  }
  // What the keys take: 14 numbers of at most 40 characters and the keys around them.
  std::size_t json_room() const override { return 768; }
  char* json_keys(const ExerciseItem& room, char* at) const override {
    const Item& item = room.as<Item>();
    at = put(at, ",\"aufgabe\":\"gerade-ebene\",\"n\":");
    at = put_array(at, convert<Int128>(item.n));
    at = put_whole(put(at, ",\"c\":"), item.C);
    at = put_array(put(at, ",\"A\":"), convert<Int128>(item.key.A));
    at = put_array(put(at, ",\"w\":"), convert<Int128>(item.key.w));
    at = put(put(put(at, ",\"lage\":\""), case_name(item.lage)), "\"");
    if (item.lage == Case::kIntersecting) {
      Setting s;
      s.n = item.n;
      s.C = item.C;
      const Exercise e = exercise_of(s, item.key);
      at = put_whole(put(at, ",\"t\":"), e.t);
      at = put_array(put(at, ",\"S\":"), e.S);
    }
    return at;
  }

 private:
  // "Normalenform" or "Parameterform".
  std::string form_words() const {
    return setting_.form == PlaneForm::kNormal ? "Normalenform" : "Parameterform";
  }
  // What --zaehlen prints for a setting refused: 0 for each listed case.
  std::string zero_counts() const {
    if (setting_.cases.size() == 1) return "0\n";
    std::string text;
    for (const Case c : setting_.cases) text += std::string(case_name(c)) + ": 0\n";
    return text;
  }

  SheetSetting setting_;
  bool count_only_;
  SheetKind kind_;
  std::optional<ShownPlane> shown_;  // the sheet's plane in its form, where it has one
  std::vector<CasePool> pools_;      // of the listed cases, for the sheet's plane
  // What the last selection found in each listed case, for the sentence about the sheet: set
  // by select(), which comes before any writer asks.
  mutable std::mutex mutex_;
  mutable std::vector<PoolSize> each_;
};

const PracticeLevel kLevels[] = {
    {"leicht", {"--richtungsgrenze=2", "--grenzen=-6,6"}},
    {"mittel", {"--zufallsebenen", "--richtungsgrenze=3", "--grenzen=-10,10"}},
    {"schwer",
     {"--zufallsebenen", "--ebenenform=parameter", "--t-mindestens=2", "--grenzen=-15,15"}},
};

class LineFamily final : public ExerciseFamily {
 public:
  std::string_view name() const override { return "gerade-ebene"; }
  std::string_view title() const override { return "Lage einer Geraden zu einer Ebene"; }
  std::string_view sheet_title() const override {
    return "Aufgabenblatt: Lage von Gerade und Ebene";
  }
  std::span<const OptionRow> options() const override { return kOptions; }
  std::string_view usage() const override {
    return "Die Gerade g: X = A + t · w und die Ebene E: n · X = C: schneidet g die Ebene E,\n"
           "ist g parallel zu E, oder liegt g in E? Wo sie sich schneiden, ist auch der\n"
           "Schnittpunkt S gesucht, mit t ganzzahlig und nicht 0 und S im Bereich. A liegt im\n"
           "Bereich, w ist ganzzahlig und teilerfremd, seine erste Komponente, die nicht 0\n"
           "ist, positiv; jede Gerade kommt einmal vor.\n";
  }
  std::optional<OptionError> check(const SheetRequest& r) const override {
    if (const OptionValue* v = r.last("--ebene")) {
      bool zero = true;
      for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t c = v->numbers[i];
        if (c < kMin32 || c > kMax32) {
          return OptionError{"--ebene: N1, N2 und N3 liegen von " + std::to_string(kMin32) +
                                 " bis " + std::to_string(kMax32) + ", nicht " + std::to_string(c),
                             "--ebene"};
        }
        zero = zero && c == 0;
      }
      if (zero) {
        return OptionError{
            "--ebene: n = (0, 0, 0) ist kein Normalenvektor; N1, N2 und N3 "
            "dürfen nicht alle 0 sein",
            "--ebene"};
      }
    }
    const bool own = r.has("--zufallsebenen");
    if (own && r.has("--ebene")) {
      return OptionError{"--zufallsebenen zieht E selbst: --ebene passt nicht dazu",
                         "--zufallsebenen"};
    }
    if (own) {
      if (auto error = own_givens_rules(r, {"--zufallsebenen", "einer Ebene", "Ebenen"}))
        return error;
    }
    return std::nullopt;
  }
  std::unique_ptr<FamilySheet> make_sheet(const SheetRequest& r) const override {
    return std::make_unique<LineSheet>(setting_of(r), r.count_only);
  }
  std::span<const PracticeLevel> practice_levels() const override { return kLevels; }
  std::string_view own_givens_option() const override { return "--zufallsebenen"; }
  std::vector<std::string_view> fixed_givens_options() const override { return {"--ebene"}; }
  std::string_view cases_option() const override { return "--lage"; }
  std::string_view calculator_free() const override {
    return "S ganzzahlig (stets), bei einer parallelen Geraden |n| und der Abstand ganzzahlig";
  }
  std::string_view points_help() const override {
    return "5 BE aus der Koordinatenform, aus der Normalenform 6, aus der Parameterform 7";
  }
};

}  // namespace

const ExerciseFamily& family() {
  static const LineFamily kFamily;
  return kFamily;
}

}  // namespace aufgaben::gerade_ebene
