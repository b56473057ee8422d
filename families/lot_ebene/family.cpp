/*
 * Builds the exercise family in which a perpendicular is dropped from a point R onto a plane E,
 * asking for the foot F, the distance d(R, E) and, if wanted, the mirror point R′. PlaneFamily
 * checks the options and hands setting_of's result to a PlaneSheet. That sheet either lists one
 * Pool for a fixed plane or, with --zufallsebenen, lets OwnPlaneSelection draw a plane for each
 * exercise. Every exercise travels as an Item, the plane as its form shows it plus R. work_out
 * stores a Worked solution, and the task and solution are flattened into Int128 numbers plus a
 * shape word. Those numbers are read back into words against plane_, while answers lists the
 * expected values together with typical mistakes.
 */
#include "families/lot_ebene/family.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/own_givens.h"
#include "engine/pool_draw.h"
#include "families/lot_ebene/forms.h"
#include "families/lot_ebene/pool.h"
#include "families/lot_ebene/scene.h"
#include "families/lot_ebene/setting.h"
#include "families/lot_ebene/solution.h"
#include "families/lot_ebene/words.h"
#include "family/limits.h"
#include "family/own_givens_rules.h"
#include "search/whole_distance.h"
#include "sheet/formats/formula.h"
#include "sheet/formats/json_keys.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::lot_ebene {
namespace {

// The 32-bit pair bounds N1..N3 of --ebene, both for the refusal in check() and for the clamp in
// setting_of; the 64-bit pair is the range the option row itself allows, so C may use all 64 bits.
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// Components of n for --zufallsebenen lie in -5..5 unless --richtungsgrenze says otherwise: n . n
// stays at most 75, and among the 577 primitive normals (with their first component that is not
// 0 positive) there are 27 of whole length for --ganzer-abstand.
constexpr std::int32_t kDefaultDirectionBound = 5;

// Each row gives the parser an option's grammar, its allowed range, its help text and its labels
// on the page; --ebene is admitted over the full 64-bit range here, and the tighter 32-bit rule
// for its normal is applied by check().
constexpr OptionRow kOptions[] = {
    {.name = "--ebene",
     .grammar = OptionGrammar::kFourWholes,
     .value = "N1,N2,N3,C",
     .help = "die Ebene E: N1 x1 + N2 x2 + N3 x3 = C, n = (N1, N2, N3) nicht 0\n"
             "(Vorgabe 2,1,2,9: |n| = 3, jeder Abstand ganzzahlig)",
     .least = kMin64,
     .most = kMax64,
     .label = "Ebene E: n\u2081x\u2081 + n\u2082x\u2082 + n\u2083x\u2083 = C",
     .parts = {"n\u2081", "n\u2082", "n\u2083", "C"},
     .hidden_with = "--zufallsebenen"},
    {.name = "--ebenenform",
     .grammar = OptionGrammar::kChoice,
     .value = "FORM",
     .help = "wie E auf dem Blatt steht und von welcher Form die Lösung ausgeht:\n"
             "%s (Vorgabe koordinaten)",
     .names = kPlaneFormNames,
     .label = "Form der Ebene auf dem Blatt",
     .sheet_only = true,
     .unknown = "%o: unbekannte Form der Ebene: '%v' (%s)"},
    {.name = "--zufallsebenen",
     .grammar = OptionGrammar::kFlag,
     .help = "jede Aufgabe mit einer eigenen, zufällig gezogenen Ebene E\n"
             "(n ganzzahlig und teilerfremd, E durch einen Punkt des Bereichs;\n"
             "braucht --anzahl, höchstens 10000 Aufgaben)",
     .label = "Jede Aufgabe mit einer eigenen, zufällig gezogenen Ebene"},
    {.name = "--ganzer-abstand",
     .grammar = OptionGrammar::kFlag,
     .help = "nur Aufgaben, deren Abstand d(R, E) eine ganze Zahl ist, für das Rechnen\n"
             "ohne Taschenrechner (nur bei Ebenen, deren n0 · n0 eine Quadratzahl ist,\n"
             "mit n0 = n / ggT(n))",
     .label = "Nur Aufgaben mit ganzzahligem Abstand d(R, E)"},
    {.name = "--spiegelpunkt",
     .grammar = OptionGrammar::kFlag,
     .help = "auch den Spiegelpunkt R' von R an E fragen; nur Aufgaben, deren R' im\n"
             "Bereich liegt",
     .label = "Auch den Spiegelpunkt R\u2032 von R an E fragen"},
    {.name = "--richtungsgrenze",
     .grammar = OptionGrammar::kWhole,
     .value = "M",
     .help = "Komponenten von n bei --zufallsebenen von -M bis M (Vorgabe 5)",
     .least = 1,
     .most = 1000000,
     .label = "Größter Betrag der Komponenten von n",
     .sheet_only = true,
     .shown_with = "--zufallsebenen"},
};

// The sheet's setting, from the options.
struct SheetSetting {
  Setting plane;  // the plane of --ebene (or the built-in one), the range and the filters
  // The default form matches the help text of --ebenenform, whose default is the coordinate form.
  PlaneForm form = PlaneForm::kCoordinates;
  bool own_planes = false;
  // Read only when planes are drawn: the PlaneSheet constructor narrows it to reach_, and
  // category_setting prints it.
  std::int32_t direction_bound = kDefaultDirectionBound;
};

// r.last takes the last occurrence of an option, so a repeated --ebene or --richtungsgrenze
// overrides the earlier ones; lower and upper are copied first because every pool and draw filters
// points by this range.
SheetSetting setting_of(const SheetRequest& r) {
  SheetSetting s;
  s.plane.lower = r.lower;
  s.plane.upper = r.upper;
  if (const OptionValue* v = r.last("--ebene")) {
    // Refused by check() where N1, N2, N3 pass 32 bits.
    for (int i = 1; i <= 3; ++i) {
      // The clamp keeps the narrowing cast defined; since check() has already refused any
      // component outside 32 bits, it leaves accepted values unchanged.
      s.plane.n[i] = static_cast<std::int32_t>(
          std::clamp(v->numbers[static_cast<std::size_t>(i - 1)], kMin32, kMax32));
    }
    // C is not narrowed: the plane n · X = C may have a right side far beyond 32 bits.
    s.plane.C = v->numbers[3];
  }
  if (const OptionValue* v = r.last("--ebenenform")) {
    // The first choice is used as the enum value, so kPlaneFormNames, kFormWords and PlaneForm
    // must list the forms in the same order.
    s.form = static_cast<PlaneForm>(v->choices[0]);
  }
  s.own_planes = r.has("--zufallsebenen");
  // Without a calculator the normal has a whole length, so that every distance is whole.
  s.plane.whole_distance = r.has("--ganzer-abstand") || r.calculator_free;
  s.plane.mirror = r.has("--spiegelpunkt");
  if (const OptionValue* v = r.last("--richtungsgrenze")) {
    // The option row limits M to 1..1000000, so the cast to 32 bits cannot lose anything.
    s.direction_bound = static_cast<std::int32_t>(v->numbers[0]);
  }
  return s;
}

// The plane as the sheet's form shows it and its solution works with it. In the parameter form
// the learner's n is u x v = n0, so the steps work with n0 and C0 = C / gcd(n), the same plane.
// Nothing of P, u and v where E has no whole point in the range (and so no exercise).
PlaneGivens givens_of(const Setting& plane, PlaneForm form) {
  // The coordinate form needs only n and C, so P, u and v stay empty there; the normal form adds a
  // point P when normal_point finds one.
  PlaneGivens g{normal(plane), plane.C, {}, {}, {}};
  if (form == PlaneForm::kNormal) {
    if (const std::optional<Whole3> P = normal_point(plane)) g.P = *P;
  } else if (form == PlaneForm::kParametric) {
    if (const std::optional<ParameterForm> f = parameter_form(plane)) {
      // Example: n = (2 | 4 | 6), C = 10 gives k = 2, n0 = (1 | 2 | 3) and C0 = 5, the same plane
      // written with the primitive normal that u × v yields.
      const Int128 k = normal_gcd(plane);
      g.n = primitive_normal(plane);
      g.C = plane.C / k;
      g.P = f->P;
      g.u = f->u;
      g.v = f->v;
    }
  }
  return g;
}

// One exercise of a sheet, with the plane it belongs to as the sheet shows it.
struct Item {
  // The plane already in the form the sheet prints; with a fixed plane every Item carries a copy
  // of the same plane_.
  PlaneGivens plane;
  Point32 R;
};

// The plane of an item as a setting of the sheet's range and filters.
Setting setting_for(const Setting& sheet, const PlaneGivens& plane) {
  // Keeps the sheet's range and filters (whole distance, mirror) and swaps in the item's n and C,
  // so solving and scenes see the exercise's own plane; in the parameter form that is the
  // primitive normal and C0.
  Setting s = sheet;
  s.n = convert<std::int32_t>(plane.n);
  s.C = plane.C;
  return s;
}

// A plane of its own, as the draw of the sheet keeps it.
struct OwnPlane {
  Point32 n;
  Int128 C = 0;
  // Together with hash below, the defaulted equality over n and C lets the drawing compare planes
  // by value.
  friend bool operator==(const OwnPlane&, const OwnPlane&) = default;
};
// Packs n1 and n2 into one 64-bit word, then mixes in n3 and both 64-bit halves of C by
// multiplication. Three xor-shift-multiply rounds follow, so planes that differ in any component
// spread over the whole result.
std::size_t hash(const OwnPlane& plane) {
  const auto bits = [](std::int32_t x) {
    // Going through uint32 first stops a negative component from sign-extending: −1 becomes
    // 0x00000000FFFFFFFF, so after the shift by 32 it cannot overwrite the bits of n2.
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
  };
  std::uint64_t z = (bits(plane.n[1]) << 32 | bits(plane.n[2])) ^
                    (bits(plane.n[3]) * 0x9E3779B97F4A7C15u) ^ static_cast<std::uint64_t>(plane.C) ^
                    static_cast<std::uint64_t>(plane.C >> 64) * 0xC2B2AE3D27D4EB4Fu;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return static_cast<std::size_t>(z ^ (z >> 31));
}

// The exercises of a sheet whose planes are their own: drawn at once, each with its plane as
// the sheet shows it.
class OwnPlaneSelection final : public ExerciseSelection {
 public:
  // Draws the planes and their exercises once in the constructor and keeps every Item; later calls
  // only read items_.
  OwnPlaneSelection(const SheetSetting& s, std::int32_t reach, std::uint64_t size,
                    std::uint64_t seed) {
    const Setting& sheet = s.plane;
    // random_plane draws a normal with components up to reach and a plane through a point of the
    // range, honouring the whole-distance filter; an empty result counts as a failed draw. The
    // lambdas capture sheet by reference, which is valid because they are used only inside this
    // constructor.
    const std::function<std::optional<OwnPlane>(std::mt19937_64&)> draw =
        [&](std::mt19937_64& engine) -> std::optional<OwnPlane> {
      const std::optional<Setting> plane =
          random_plane(engine, sheet.lower, sheet.upper, reach, sheet.whole_distance);
      if (!plane) return std::nullopt;
      return OwnPlane{plane->n, plane->C};
    };
    // Each drawn plane's pool is built with the sheet's range and filters, so its exercises obey
    // the same rules as a fixed plane's.
    const std::function<Pool(const OwnPlane&)> pool_of = [&](const OwnPlane& plane) {
      Setting p = sheet;
      p.n = plane.n;
      p.C = plane.C;
      return Pool(p);
    };
    const DrawnOwn<OwnPlane, Key> drawn =
        draw_with_own_givens<OwnPlane, Pool>(size, seed, draw, pool_of);
    outcome_ = drawn.outcome;
    // The engine says 1 where givens were drawn; the normals were drawn up to `reach`.
    if (outcome_.direction_reach >= 1) outcome_.direction_reach = reach;
    items_.reserve(drawn.exercises.size());
    for (const OwnExercise<OwnPlane, Key>& e : drawn.exercises) {
      Setting p = sheet;
      p.n = e.givens.n;
      p.C = e.givens.C;
      // Each exercise's plane is turned into givens of the sheet's form, so a parameter-form sheet
      // prints the primitive normal and C0 for every drawn plane.
      items_.push_back({givens_of(p, s.form), e.key.R});
    }
  }

  const SelectionOutcome& outcome() const override { return outcome_; }
  // True because every item already exists after construction, unlike a pool that is enumerated on
  // demand.
  bool drawn() const override { return true; }
  std::uint64_t size() const override { return items_.size(); }
  void item(std::size_t index, ExerciseItem& into) const override {
    into.make<Item>(items_[index]);
  }
  // One ExerciseItem is reused for all items; the loop stops as soon as fn returns false.
  void for_each(const std::function<bool(const ExerciseItem&)>& fn) const override {
    ExerciseItem room;
    for (const Item& item : items_) {
      room.make<Item>(item);
      if (!fn(room)) return;
    }
  }

 private:
  SelectionOutcome outcome_;
  std::vector<Item> items_;
};

// A worked solution as the sheet keeps it: the steps' numbers and the typical mistakes of F.
struct Worked {
  StepValues values;
  RationalPoint wrong_sign, not_divided, wrong_side;
};

Worked worked_of(const Solution& x) {
  Worked w;
  w.values = step_values(x);
  w.wrong_sign = x.mistakes.F_wrong_sign;
  w.not_divided = x.mistakes.F_not_divided;
  w.wrong_side = x.mistakes.F_C_wrong_side;
  return w;
}

// The answers a learner gives: F, d(R, E) (a root, or one whole number where it is whole) and,
// where asked, R'.
constexpr std::string_view kRootNotSimplified =
    "Die Wurzel lässt sich noch vereinfachen: Ziehe Quadratzahlen heraus, bis unter der Wurzel "
    "keine mehr steckt.";
// Shared by the root and the whole answer of the distance: it is the verdict when F is right and
// only d is wrong.
constexpr std::string_view kDistanceVerdict =
    "F stimmt. Der Abstand noch nicht: d(R, E) = |RF|, die Länge von F − R.";

const AnswerForm kFootPoint{.kind = AnswerKind::kPoint,
                            .label = "Fußpunkt F",
                            .page_label = "Fußpunkt F",
                            .name = "F",
                            .key = "f",
                            .verdict_wrong = "F stimmt noch nicht."};
const AnswerForm kRootDistance{
    .kind = AnswerKind::kRoot,
    .label = "Abstand d(R, E)",
    .page_label = "Abstand d(R, E), als Dezimalzahl oder Wurzel",
    .key = "d",
    .placeholder = "z. B. 8,6 oder √74",
    .instruction =
        "Den Abstand schreibst du genau als a · √b mit möglichst kleinem b, etwa 2 · √14 "
        "für √56; ist er ganzzahlig, dann ist b = 1.",
    .value_name = "d(R, E)",
    .unsimplified_hint = kRootNotSimplified,
    .square_hint = kHintSquare,
    .page_missing = "Bitte trage auch den Abstand ein.",
    .page_right = "Der Abstand ist richtig.",
    .page_wrong = "Der Abstand ist falsch.",
    .verdict_wrong = kDistanceVerdict};
const AnswerForm kWholeDistance{.kind = AnswerKind::kWhole,
                                .label = "Abstand d(R, E)",
                                .page_label = "Abstand d(R, E), eine ganze Zahl",
                                .name = "den Abstand",
                                .key = "d",
                                .placeholder = "z. B. 6",
                                .page_missing = "Bitte trage auch den Abstand ein.",
                                .page_right = "Der Abstand ist richtig.",
                                .page_wrong = "Der Abstand ist falsch.",
                                .verdict_wrong = kDistanceVerdict};
const AnswerForm kMirrorPoint{.kind = AnswerKind::kPoint,
                              .label = "Spiegelpunkt R'",
                              .page_label = "Spiegelpunkt R′",
                              .name = "R′",
                              .key = "s",
                              .verdict_wrong = "R′ stimmt noch nicht."};
// The order F, d, R′ matters: answer_forms cuts the list after 2 or 3 entries, and answers fills
// values[0..2] in this same order.
const AnswerForm kRootAnswers[] = {kFootPoint, kRootDistance, kMirrorPoint};
const AnswerForm kWholeAnswers[] = {kFootPoint, kWholeDistance, kMirrorPoint};

// A rational point as a mistake of a point's answer.
AnswerMistake mistake_of(const RationalPoint& p, std::string_view hint) {
  AnswerMistake m;
  const double q = static_cast<double>(p.denominator);
  for (int i = 1; i <= 3; ++i) m.point[i] = static_cast<double>(p.numerator[i]) / q;
  m.whole = p.is_whole();
  m.hint = hint;
  return m;
}

// JSON: whole numbers of up to 128 bits.
using json::put;
using json::put_array;
using json::put_whole;

// Indexed by the PlaneForm value, so the order coordinates, normal, parameter must match the enum.
constexpr std::string_view kFormWords[] = {"Koordinatenform", "Normalenform", "Parameterform"};

class PlaneSheet final : public FamilySheet {
 public:
  // pool_ is built from the sheet's plane even when planes are drawn, where it stays unused by
  // select.
  explicit PlaneSheet(const SheetSetting& setting)
      : setting_(setting),
        plane_(givens_of(setting.plane, setting.form)),
        pool_(setting.plane),
        kind_{setting.plane.lower, setting.plane.upper, setting.own_planes,
              setting.plane.whole_distance, setting.plane.mirror} {
    // Normals with a component beyond (U - L), or half of it with the mirror point, have no
    // exercise: F + k * n0 leaves the range for every k != 0. They are not drawn.
    const std::int64_t width = std::int64_t{setting.plane.upper} - setting.plane.lower;
    // The width is taken in 64 bits so that upper − lower cannot overflow. Example: range −10..10
    // gives width 20, halved to 10 with the mirror point, and with M = 5 the reach is 5. For range
    // −2..2 with the mirror point the reach is min(5, 2) = 2.
    reach_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(setting.direction_bound, setting.plane.mirror ? width / 2 : width));
  }

  // Drawn planes are never refused here; a fixed plane is refused when lot_ebene::refusal finds no
  // whole point on it or no whole distance under the filter.
  std::optional<aufgaben::Refusal> refusal() const override {
    if (setting_.own_planes) return std::nullopt;
    const std::optional<lot_ebene::Refusal> why = lot_ebene::refusal(setting_.plane);
    if (!why) return std::nullopt;
    const Whole3 n = normal(setting_.plane);
    // Example: n = (2 | 4 | 6), C = 5: gcd 2 does not divide 5, so n · X = 5 has no whole solution
    // in any range.
    if (*why == lot_ebene::Refusal::kNoWholePoints) {
      return aufgaben::Refusal{
          "die Ebene " + plain_text(plane_coordinates("E", n, setting_.plane.C)) +
              " hat keinen Punkt mit ganzzahligen Koordinaten, in keinem Bereich: "
              "ggT(" +
              decimal(n[1]) + ", " + decimal(n[2]) + ", " + decimal(n[3]) +
              ") = " + decimal(normal_gcd(setting_.plane)) + " teilt " + decimal(setting_.plane.C) +
              " nicht",
          "0\n"};
    }
    // kNoWholeDistances; n = 0 is refused by check().
    const Whole3 n0 = primitive_normal(setting_.plane);
    // Example: n = (1 | 1 | 1) gives n0 · n0 = 3, not a square, so |n0| = √3 and no distance is
    // whole however wide the range.
    return aufgaben::Refusal{
        "mit n = " + plain_text(column(n)) +
            " ist kein Abstand d(R, E) ganzzahlig, in keinem Bereich: jeder ist ein ganzes "
            "Vielfaches von |n0| = " +
            plain_text(root(number(dot(n0, n0)))) +
            " mit n0 = n / ggT(n) = " + plain_text(column(n0)) +
            ", und n0 · n0 = " + decimal(dot(n0, n0)) + " ist keine Quadratzahl",
        "0\n"};
  }
  // The precision text is appended only when count_pool estimated the size rather than counting
  // it.
  std::string count(double precision, std::uint64_t max_trials, unsigned threads) const override {
    const PoolSize n = count_pool(pool_, precision, max_trials, threads);
    return count_text(n) + (n.estimated ? ", " + precision_text(n) : "") + "\n";
  }
  // With drawn planes an absent size becomes 0, which is handed to the drawing as is. The help
  // text of --zufallsebenen asks for --anzahl. Otherwise each key of the pool is wrapped as an
  // Item with the shared plane_ and the key's R.
  std::unique_ptr<ExerciseSelection> select(std::optional<std::uint64_t> size, std::uint64_t seed,
                                            unsigned threads) const override {
    if (setting_.own_planes) {
      return std::make_unique<OwnPlaneSelection>(setting_, reach_, size.value_or(0), seed);
    }
    return std::make_unique<PoolSelection<Pool>>(pool_, size, seed, threads,
                                                 [this](const Key& key, ExerciseItem& into) {
                                                   into.make<Item>(Item{plane_, key.R});
                                                 });
  }
  // The second and third phrases gain the mirror point's words only when R′ is asked, so they
  // state the stricter condition that emptied the sheet.
  OutcomeWords outcome_words() const override {
    return {"Ebenen",
            std::string("kein Punkt R im Bereich hat einen ganzzahligen Fußpunkt F auf E im "
                        "Bereich") +
                (setting_.plane.mirror ? " und einen Spiegelpunkt R' im Bereich" : ""),
            setting_.plane.mirror ? "der Bereich ist zu schmal für ein Lot mit Spiegelpunkt"
                                  : "der Bereich ist zu schmal für ein Lot",
            "Aufgaben"};
  }

  // Only a fixed plane is common to all exercises; drawn planes appear in each exercise's own task
  // instead.
  std::optional<Givens> shared_givens() const override {
    if (setting_.own_planes) return std::nullopt;
    return plane_givens(setting_.form, plane_, coefficient_classes(plane_.n));
  }
  Phrase about(const SheetFacts& facts) const override { return lot_ebene::about(kind_, facts); }
  // The plane (or the bound of the random planes' normals) and the range, then each option
  // that changes the sheet, in brief words.
  std::string category_setting() const override {
    std::string text = plane_text();
    if (setting_.own_planes) {
      text += " (Richtungsgrenze " + std::to_string(setting_.direction_bound) + ")";
    }
    text +=
        " " + std::to_string(setting_.plane.lower) + " bis " + std::to_string(setting_.plane.upper);
    if (setting_.form != PlaneForm::kCoordinates) {
      text += ", " + std::string(kFormWords[static_cast<int>(setting_.form)]);
    }
    if (setting_.plane.whole_distance) text += ", ganzzahliger Abstand";
    if (setting_.plane.mirror) text += ", mit Spiegelpunkt";
    return text;
  }
  std::string_view question_name() const override { return "Lot auf E"; }
  // The pieces come in a fixed order: givens, form name, ":spiegelpunkt", ":ganzer-abstand", then
  // "L..U". Two sheets with the same options therefore get the same text.
  std::string storage_setting() const override {
    const Whole3 n = normal(setting_.plane);
    return (setting_.own_planes ? std::string("zufallsebenen")
                                : decimal(n[1]) + "," + decimal(n[2]) + "," + decimal(n[3]) + "," +
                                      decimal(setting_.plane.C)) +
           ":" + std::string(kPlaneFormNames[static_cast<int>(setting_.form)]) +
           (setting_.plane.mirror ? ":spiegelpunkt" : "") +
           (setting_.plane.whole_distance ? ":ganzer-abstand" : "") + ":" +
           std::to_string(setting_.plane.lower) + ".." + std::to_string(setting_.plane.upper);
  }

  // The shape carries one bit for a whole |n| and the coefficient classes above kTaskClassesShift.
  // Example: n = (2 | 1 | 2) has n · n = 9, so the bit is set. task_words recovers the classes by
  // the shift, and answer_forms reads the bit.
  std::size_t task_numbers(const ExerciseItem& room, std::span<Int128> out,
                           std::uint32_t& shape) const override {
    const Item& item = room.as<Item>();
    const Whole3& n = item.plane.n;
    shape = (whole_length(n) ? kTaskWholeDistance : 0) | coefficient_classes(n)
                                                             << kTaskClassesShift;
    return lot_ebene::task_numbers(setting_.form, setting_.own_planes, item.plane,
                                   convert<Int128>(item.R), out);
  }
  // Reads the numbers back the way task_numbers wrote them for this form and own_planes, with
  // plane_ passed alongside them.
  TaskWords task_words(std::span<const Int128> numbers, std::uint32_t shape) const override {
    const TaskNumbers n = read_task_numbers(setting_.form, setting_.own_planes, numbers, plane_);
    return {plane_givens(setting_.form, n.plane, shape >> kTaskClassesShift),
            task(n.R, setting_.plane.mirror)};
  }
  // Solves with setting_for, so the item's own plane and R, not the sheet's plane, decide F, d and
  // R′.
  void work_out(const ExerciseItem& room, SolutionRoom& into) const override {
    const Item& item = room.as<Item>();
    into.make<Worked>(
        worked_of(lot_ebene::work_out(setting_for(setting_.plane, item.plane), {item.R})));
  }
  // Exact when the parameter s of the solution is whole, the condition the calculator-free text of
  // the family also names.
  bool divides_exactly(const ExerciseItem&, const SolutionRoom& solution) const override {
    return solution.as<Worked>().values.s.denominator == 1;
  }
  // From a coordinate form 6 BE, spread over the steps but the checks; one more for C of a
  // normal form, two for n and C of a parameter form, one more for R'.
  int exercise_points() const override {
    const int form = setting_.form == PlaneForm::kNormal       ? 1
                     : setting_.form == PlaneForm::kParametric ? 2
                                                               : 0;
    return 6 + form + (setting_.plane.mirror ? 1 : 0);
  }
  // The shape packs what the steps need from the values, the normal and the mirror flag;
  // solution_words takes the coefficient classes back out above kShapeClassesShift.
  std::size_t solution_numbers(const ExerciseItem& room, const SolutionRoom& solution,
                               std::span<Int128> out, std::uint32_t& shape) const override {
    const Item& item = room.as<Item>();
    const StepValues& v = solution.as<Worked>().values;
    shape = solution_shape(v, item.plane.n, setting_.plane.mirror);
    return lot_ebene::solution_numbers(setting_.form, setting_.own_planes, shape, item.plane, v,
                                       out);
  }
  SolutionWords solution_words(std::span<const Int128> numbers,
                               std::uint32_t shape) const override {
    const SolutionNumbers n =
        read_solution_numbers(setting_.form, setting_.own_planes, shape, numbers, plane_);
    return {plane_givens(setting_.form, n.plane, shape >> kShapeClassesShift),
            solution_steps(setting_.form, n.plane, n.values, shape), result(n.values, shape)};
  }
  // Example: a task shape with the whole-distance bit and no mirror point gives F and the whole
  // distance; without the bit the distance is asked as a root.
  std::span<const AnswerForm> answer_forms(std::uint32_t task_shape) const override {
    return std::span(task_shape & kTaskWholeDistance ? kWholeAnswers : kRootAnswers)
        .first(setting_.plane.mirror ? 3 : 2);
  }
  std::vector<AnswerValue> answers(const ExerciseItem& room,
                                   const SolutionRoom& solution) const override {
    const Item& item = room.as<Item>();
    const Worked& w = solution.as<Worked>();
    const StepValues& v = w.values;
    std::vector<AnswerValue> values(setting_.plane.mirror ? 3 : 2);
    // F, and each typical mistake that gives another point than F and than the ones before it.
    values[0].point = v.F;
    const RationalPoint F = RationalPoint::whole(v.F);
    std::vector<RationalPoint> seen = {F};
    // Each wrong foot is offered only once: a mistake equal to F or to an earlier mistake is
    // skipped, so at most three entries follow.
    for (const auto& [point, hint] :
         {std::pair{w.wrong_sign, kHintWrongSign}, std::pair{w.not_divided, kHintNotDivided},
          std::pair{w.wrong_side, kHintWrongSide}}) {
      if (std::find(seen.begin(), seen.end(), point) != seen.end()) continue;
      seen.push_back(point);
      values[0].mistakes.push_back(mistake_of(point, hint));
    }
    // d: a root, or a whole number with |n . R - C| and d^2 as its mistakes.
    AnswerValue& d = values[1];
    d.factor = v.d_factor;
    d.radicand = v.d_radicand;
    d.square = v.d_squared;
    d.whole = v.d_factor;
    // A whole answer exists only when |n| is whole. Example: n = (2 | 1 | 2) with |n · R − C| = 9
    // gives d = 3 and d² = 9. That adds the hesse mistake 9, and d² is left out because it equals
    // hesse.
    if (whole_length(item.plane.n)) {
      if (v.hesse != v.d_factor)
        d.mistakes.push_back({.value = v.hesse, .hint = kHintHesseNotDivided});
      if (v.d_squared != v.d_factor && v.d_squared != v.hesse) {
        d.mistakes.push_back({.value = v.d_squared, .hint = kHintSquare});
      }
    }
    if (setting_.plane.mirror) {
      values[2].point = v.mirror;
      const Whole3 R = v.R;
      // Geometrically R′ = 2F − R, and F + R and 2R − F are the two wrong combinations. Example: R
      // = (1 | 1 | 1), F = (3 | 1 | 1) give R′ = (5 | 1 | 1), F + R = (4 | 2 | 2) and 2R − F = (−1
      // | 1 | 1).
      const Whole3 sum = v.F + R, twice = Int128{2} * R - v.F;
      if (!(sum == v.mirror)) {
        values[2].mistakes.push_back({.point = as_vector3(sum), .hint = kHintMirrorSum});
      }
      if (!(twice == v.mirror) && !(twice == sum)) {
        values[2].mistakes.push_back({.point = as_vector3(twice), .hint = kHintMirrorTwice});
      }
    }
    return values;
  }
  void scene(const ExerciseItem& room, Scene& into) const override {
    const Item& item = room.as<Item>();
    // The exercise is worked out again from the item's plane and R, so the scene matches what
    // work_out computed.
    const Exercise e = exercise_of(setting_for(setting_.plane, item.plane), {item.R});
    perpendicular_scene(item.plane.n, e.R, e.F, setting_.plane.mirror, into);
  }
  // At most 19 numbers of at most 40 characters, and the keys around them.
  std::size_t json_room() const override { return 1024; }
  // Every key begins with a comma, so the text continues an object the caller has already begun;
  // at most the room of json_room is written.
  char* json_keys(const ExerciseItem& room, char* at) const override {
    const Item& item = room.as<Item>();
    const Setting plane = setting_for(setting_.plane, item.plane);
    const Exercise e = exercise_of(plane, {item.R});
    // The plane as given: the sheet's own, or the exercise's (whose n is primitive).
    const Whole3 n = setting_.own_planes ? item.plane.n : normal(setting_.plane);
    const Int128 C = setting_.own_planes ? item.plane.C : setting_.plane.C;
    at = put(at, ",\"aufgabe\":\"lot-ebene\",\"n\":");
    at = put_array(at, n);
    at = put_whole(put(at, ",\"c\":"), C);
    at = put_array(put(at, ",\"R\":"), e.R);
    at = put_array(put(at, ",\"F\":"), e.F);
    at = put_whole(put(at, ",\"k\":"), e.k);
    at = put_whole(put(at, ",\"d2\":"), e.d_squared);
    if (setting_.plane.mirror) at = put_array(put(at, ",\"R_strich\":"), e.R_mirror);
    // P is written for the normal and the parameter form, u and v only for the parameter form, as
    // givens_of filled them.
    if (setting_.form != PlaneForm::kCoordinates) at = put_array(put(at, ",\"P\":"), item.plane.P);
    if (setting_.form == PlaneForm::kParametric) {
      at = put_array(put(at, ",\"u\":"), item.plane.u);
      at = put_array(put(at, ",\"v\":"), item.plane.v);
    }
    return at;
  }

 private:
  // |n| is whole exactly when n · n is a square: (2 | 1 | 2) gives 9 and is whole, (1 | 1 | 1)
  // gives 3 and is not.
  static bool whole_length(const Whole3& n) { return is_square(dot(n, n)); }
  std::string plane_text() const {
    return setting_.own_planes
               ? std::string("Zufallsebenen")
               : plain_text(plane_coordinates("E", normal(setting_.plane), setting_.plane.C));
  }

  SheetSetting setting_;
  PlaneGivens plane_;  // the sheet's plane as its form shows it
  Pool pool_;          // the sheet's plane's, empty with planes of their own
  SheetKind kind_;
  std::int32_t reach_ = 0;  // the bound of the normals drawn for planes of their own
};

// Every level draws its planes; the harder levels add the normal or parameter form, the mirror
// point and wider ranges, while "leicht" keeps distances whole with small normals.
const PracticeLevel kLevels[] = {
    {"leicht", {"--zufallsebenen", "--ganzer-abstand", "--richtungsgrenze=3", "--grenzen=-10,10"}},
    {"mittel", {"--zufallsebenen", "--ebenenform=normalen", "--grenzen=-15,15"}},
    {"schwer", {"--zufallsebenen", "--ebenenform=parameter", "--spiegelpunkt", "--grenzen=-20,20"}},
};

class PlaneFamily final : public ExerciseFamily {
 public:
  // The same name appears as "aufgabe" in json_keys.
  std::string_view name() const override { return "lot-ebene"; }
  std::string_view title() const override { return "Lot von einem Punkt auf eine Ebene"; }
  std::string_view sheet_title() const override {
    return "Aufgabenblatt: Lot von einem Punkt auf eine Ebene";
  }
  std::span<const OptionRow> options() const override { return kOptions; }
  std::string_view usage() const override {
    return "Vom Punkt R wird das Lot auf die Ebene E: n · X = C gefällt; gesucht sind der\n"
           "Fußpunkt F, der Abstand d(R, E) und auf Wunsch der Spiegelpunkt R'. Jeder Punkt R\n"
           "im Bereich, dessen Fußpunkt F ganzzahlig im Bereich liegt, ist eine Aufgabe, und\n"
           "jede kommt einmal vor; Punkte R auf E fallen weg.\n";
  }
  // The checks run in order: the 32-bit range of N1..N3, then the zero normal, then --ebene
  // together with --zufallsebenen, then --richtungsgrenze without it, then the shared rules for
  // drawn givens. The first failure is returned, for example --ebene=0,0,0,5 fails at the zero
  // normal.
  std::optional<OptionError> check(const SheetRequest& r) const override {
    if (const OptionValue* v = r.last("--ebene")) {
      for (std::size_t i = 0; i < 3; ++i) {
        if (v->numbers[i] < kMin32 || v->numbers[i] > kMax32) {
          return OptionError{"--ebene: N1, N2 und N3 liegen zwischen " + std::to_string(kMin32) +
                                 " und " + std::to_string(kMax32) + ", nicht " +
                                 std::to_string(v->numbers[i]),
                             "--ebene"};
        }
      }
      if (v->numbers[0] == 0 && v->numbers[1] == 0 && v->numbers[2] == 0) {
        return OptionError{
            "--ebene: n = (0 | 0 | 0) ist kein Normalenvektor; N1, N2 und N3 dürfen nicht alle "
            "0 sein",
            "--ebene"};
      }
    }
    const bool own = r.has("--zufallsebenen");
    if (own && r.has("--ebene")) {
      return OptionError{"--zufallsebenen zieht die Ebenen selbst: --ebene passt nicht dazu",
                         "--zufallsebenen"};
    }
    if (!own && r.has("--richtungsgrenze")) {
      return OptionError{"--richtungsgrenze gilt nur mit --zufallsebenen", "--richtungsgrenze"};
    }
    if (own) {
      if (auto error = own_givens_rules(r, {"--zufallsebenen", "einer Ebene", "Ebenen"}))
        return error;
    }
    return std::nullopt;
  }
  std::unique_ptr<FamilySheet> make_sheet(const SheetRequest& r) const override {
    return std::make_unique<PlaneSheet>(setting_of(r));
  }
  std::span<const PracticeLevel> practice_levels() const override { return kLevels; }
  std::string_view own_givens_option() const override { return "--zufallsebenen"; }
  std::vector<std::string_view> fixed_givens_options() const override { return {"--ebene"}; }
  // setting_of turns calculator_free into whole_distance, which is the first half of this text.
  std::string_view calculator_free() const override {
    return "ein Normalenvektor ganzer Länge (wie --ganzer-abstand), s ganzzahlig";
  }
  std::string_view points_help() const override {
    return "6 BE aus der Koordinatenform, aus der Normalenform 7, aus der Parameterform 8;\n"
           "mit --spiegelpunkt eine mehr";
  }
};

}  // namespace

// A function-local static: built on the first call, and every call returns the same instance.
const ExerciseFamily& family() {
  static const PlaneFamily kFamily;
  return kFamily;
}

}  // namespace aufgaben::lot_ebene
