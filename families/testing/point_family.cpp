/*
 * Builds a minimal exercise family whose pool is every whole point of a cube of coordinates,
 * asking for the sum of the point's coordinates and for that sum's parity. Pool turns an index
 * into a point, so drawing, listing and counting all work by index arithmetic without storing
 * points. PointSheet wraps the pool, hands the stored Key to each exercise, and computes every
 * number, phrase, answer and JSON key from that point. PointFamily creates the sheets, and
 * point_family returns one shared instance.
 */
#include "families/testing/point_family.h"

#include <cstring>
#include <string>

#include "engine/pool_draw.h"
#include "search/random_numbers.h"
#include "sheet/formats/number_text.h"

namespace aufgaben::testing {
namespace {

// The pool: every whole point of the box [L, U]^3, in ascending (x1, x2, x3); a trial draws one
// of them, so Z is the pool and every trial hits.
struct Key {
  Point32 P;
  friend bool operator==(const Key&, const Key&) = default;
};
// Mixes the three coordinates by multiplication and XOR, so keys that compare equal under
// operator== also hash equal.
std::size_t hash(const Key& key) {
  return static_cast<std::size_t>(static_cast<std::uint32_t>(key.P[1]) * 0x9E3779B97F4A7C15ULL ^
                                  static_cast<std::uint32_t>(key.P[2]) * 0xC2B2AE3D27D4EB4FULL ^
                                  static_cast<std::uint32_t>(key.P[3]));
}

// Index i in [0, side³) stands for one point, so the pool's size, its sampling and its listing all
// come from that one mapping.
class Pool {
 public:
  // The sizes are kept as Int128, and side is upper − lower + 1. For −10..10 that gives 21 and
  // 9261 points.
  Pool(std::int32_t lower, std::int32_t upper) : L_(lower), side_(Int128{upper} - lower + 1) {}
  Int128 proposal_size() const { return side_ * side_ * side_; }
  std::optional<Key> trial(std::mt19937_64& engine) const {
    // Always returns a point, because every index below proposal_size decodes to one.
    return at(uniform_below_128(engine, proposal_size()));
  }
  Int128 listing_cost() const { return proposal_size(); }
  void list(std::size_t part, std::size_t parts,
            const std::function<void(const Key&)>& take) const {
    const Int128 n = proposal_size();
    // Part p of `parts` covers [n·p/parts, n·(p+1)/parts), so the parts tile [0, n) without gaps
    // or overlap. With n = 64 and parts = 3 they are [0,21), [21,42) and [42,64).
    for (Int128 i = n * part / parts; i < n * (part + 1) / parts; ++i) take(at(i));
  }
  std::optional<Int128> exact_size() const { return proposal_size(); }

 private:
  // Reads i as three base-side digits, most significant first. With lower 0, upper 3 (side 4) and
  // i = 27, the result is x1 = 27/16 = 1, x2 = 27/4 % 4 = 2 and x3 = 27 % 4 = 3, which gives (1,
  // 2, 3).
  Key at(Int128 i) const {
    return {{static_cast<std::int32_t>(L_ + i / (side_ * side_)),
             static_cast<std::int32_t>(L_ + i / side_ % side_),
             static_cast<std::int32_t>(L_ + i % side_)}};
  }
  Int128 L_, side_;
};

const AnswerForm kSum{.kind = AnswerKind::kWhole,
                      .label = "Summe s",
                      .page_label = "Summe s der Koordinaten",
                      .name = "die Summe",
                      .key = "s",
                      .placeholder = "z. B. 7",
                      .page_missing = "Bitte trage die Summe ein.",
                      .page_right = "Die Summe ist richtig.",
                      .page_wrong = "Die Summe ist falsch.",
                      .verdict_wrong = "Die Summe stimmt noch nicht."};

const AnswerForm kParity{.kind = AnswerKind::kChoice,
                         .label = "Die Summe ist",
                         .page_label = "Die Summe ist",
                         .key = "p",
                         .choices = {"gerade", "ungerade"},
                         .page_missing = "Bitte wähle, ob die Summe gerade ist.",
                         .page_right = "Das stimmt.",
                         .page_wrong = "Das stimmt nicht.",
                         .verdict_wrong = "Gerade oder ungerade: das stimmt noch nicht."};
// The answer forms in the order they are asked; answers() returns its values in the same order:
// sum, then parity.
const AnswerForm kAnswers[] = {kSum, kParity};

// The exercise item holds the Key stored by select's converter; its 32-bit point is widened here.
Whole3 point_of(const ExerciseItem& item) { return convert<Int128>(item.as<Key>().P); }
Int128 sum_of(const Whole3& P) { return P[1] + P[2] + P[3]; }

class PointSheet final : public FamilySheet {
 public:
  explicit PointSheet(const SheetRequest& r)
      : pool_(r.lower, r.upper), lower_(r.lower), upper_(r.upper) {}
  // Counts the pool using the shared counting routine, then appends a newline.
  std::string count(double precision, std::uint64_t trials, unsigned threads) const override {
    return count_text(count_pool(pool_, precision, trials, threads)) + "\n";
  }
  std::unique_ptr<ExerciseSelection> select(std::optional<std::uint64_t> size, std::uint64_t seed,
                                            unsigned threads) const override {
    return std::make_unique<PoolSelection<Pool>>(
        pool_, size, seed, threads,
        [](const Key& key, ExerciseItem& into) { into.make<Key>(key); });
  }
  OutcomeWords outcome_words() const override { return {"Punkte", "kein Punkt", "", "Aufgaben"}; }
  std::optional<Givens> shared_givens() const override { return std::nullopt; }
  Phrase about(const SheetFacts& facts) const override {
    return {words("Punkte zwischen " + std::to_string(lower_) + " und " + std::to_string(upper_) +
                  ", " + count_text(facts.available) + " zur Wahl.")};
  }
  std::string category_setting() const override { return storage_setting(); }
  std::string_view question_name() const override { return "Punkt"; }
  std::string storage_setting() const override {
    return std::to_string(lower_) + ".." + std::to_string(upper_);
  }
  // The task consists of the point's three coordinates only, with shape 0; task_words reads them
  // back from n[0] to n[2].
  std::size_t task_numbers(const ExerciseItem& item, std::span<Int128> out,
                           std::uint32_t& shape) const override {
    shape = 0;
    const Whole3 P = point_of(item);
    std::copy(P.components.begin(), P.components.end(), out.begin());
    return 3;
  }
  TaskWords task_words(std::span<const Int128> n, std::uint32_t) const override {
    return {{{words("Gegeben ist der Punkt")}, point("P", {n[0], n[1], n[2]})},
            {words("Berechne die Summe "), math(symbol("s")), words(" seiner Koordinaten.")}};
  }
  // The solution room holds a single Int128, the coordinate sum, which solution_numbers and
  // answers read back.
  void work_out(const ExerciseItem& item, SolutionRoom& into) const override {
    into.make<Int128>(sum_of(point_of(item)));
  }
  // The layout is P at indices 0–2 and the sum at index 3; solution_words relies on these indices.
  std::size_t solution_numbers(const ExerciseItem& item, const SolutionRoom& s,
                               std::span<Int128> out, std::uint32_t& shape) const override {
    shape = 0;
    const Whole3 P = point_of(item);
    out[0] = P[1], out[1] = P[2], out[2] = P[3], out[3] = s.as<Int128>();
    return 4;
  }
  SolutionWords solution_words(std::span<const Int128> n, std::uint32_t) const override {
    // This is static because the step stores a pointer to the label, which must outlive the
    // returned steps.
    static const Formula kLabel = symbol("s");
    std::vector<SolutionStep> steps;
    steps.push_back({"", &kLabel, nullptr,
                     terms(sum(terms(number(n[0]), number(n[1]), number(n[2]))), number(n[3]))});
    return {task_words(n, 0).givens, std::move(steps), {words("Summe "), math(number(n[3]))}};
  }
  std::span<const AnswerForm> answer_forms(std::uint32_t) const override { return kAnswers; }
  // The sum answer and the parity answer, each with one typical mistake.
  std::vector<AnswerValue> answers(const ExerciseItem& item, const SolutionRoom& s) const override {
    AnswerValue value;
    value.whole = s.as<Int128>();
    // Dropping x3 changes the sum only when x3 ≠ 0. For P = (1, 2, 3) the sum is 6 and the mistake
    // is 3; with x3 = 0 the mistake would equal the right sum, so none is added.
    const Int128 forgotten = value.whole - point_of(item)[3];
    if (forgotten != value.whole) {
      value.mistakes.push_back({.value = forgotten, .hint = "Die dritte Koordinate fehlt."});
    }
    AnswerValue parity;
    // Choice 0 is "gerade". A negative odd sum such as −3 has remainder −1, which is not 0, so it
    // still maps to 1, "ungerade". The mistake is the other choice.
    parity.choice = value.whole % 2 == 0 ? 0 : 1;
    parity.mistakes.push_back({.choice = 1 - parity.choice, .hint = "Teile die Summe durch 2."});
    return {value, parity};
  }
  void scene(const ExerciseItem& item, Scene& into) const override {
    // Resets the scene first, so nothing from an earlier exercise remains; label_order gets one
    // empty entry for the point.
    into = Scene();
    into.points.push_back({"P", as_vector3(point_of(item)), {}});
    into.label_order.push_back({});
  }
  std::size_t json_room() const override { return 256; }
  // Writes the keys with a leading comma and no terminating NUL at `at`, then returns the position
  // just past them. For P = (1, 2, 3) this writes ,"aufgabe":"punkte","P":[1,2,3],"s":6.
  char* json_keys(const ExerciseItem& item, char* at) const override {
    const Whole3 P = point_of(item);
    std::string keys = ",\"aufgabe\":\"punkte\",\"P\":[" + decimal(P[1]) + "," + decimal(P[2]) +
                       "," + decimal(P[3]) + "],\"s\":" + decimal(sum_of(P));
    std::memcpy(at, keys.data(), keys.size());
    return at + keys.size();
  }

 private:
  Pool pool_;
  std::int32_t lower_, upper_;
};

const PracticeLevel kLevels[] = {{"leicht", {"--grenzen=0,3"}}};

// No options, and check accepts every request; the range comes from the SheetRequest's lower and
// upper bounds.
class PointFamily final : public ExerciseFamily {
 public:
  std::string_view name() const override { return "punkte"; }
  std::string_view title() const override { return "Summe der Koordinaten eines Punkts"; }
  std::string_view sheet_title() const override { return "Punkte"; }
  std::span<const OptionRow> options() const override { return {}; }
  std::string_view usage() const override { return "Die Summe der Koordinaten eines Punkts P.\n"; }
  std::optional<OptionError> check(const SheetRequest&) const override { return std::nullopt; }
  std::unique_ptr<FamilySheet> make_sheet(const SheetRequest& r) const override {
    return std::make_unique<PointSheet>(r);
  }
  std::span<const PracticeLevel> practice_levels() const override { return kLevels; }
};

}  // namespace

// A function-local static, built on the first call and shared by every caller.
const ExerciseFamily& point_family() {
  static const PointFamily kFamily;
  return kFamily;
}

}  // namespace aufgaben::testing
