// Text that differs from exercise to exercise only in its whole numbers, rendered once for each
// pattern of their signs and then filled in.
//
// The steps of a solution, the task and the result are trees of formulae that every form
// renders with its own markup; building and rendering a tree costs microseconds, its text a few
// hundred bytes. What the text of one such piece depends on is the shape of its tree, which the
// caller names by `kind` (mirror point or not, a whole distance or a root, ...), and its numbers,
// each of which appears as its digits with markup around them that depends on its sign alone:
// a negative factor gets parentheses, a negative number a minus sign of the form's own, and so
// on. So for each kind and pattern of signs the piece is rendered once more with markers in
// place of the numbers, 19-digit numbers of the same signs that no sheet holds, and cut at the
// markers' digits into literal text and places for numbers. Every later piece of that kind and
// pattern is its literal text with its own digits between: a copy and a conversion per number.
//
// Order of work: a pattern's first piece is rendered directly (most patterns of a short sheet
// come once); its second makes the template, and is rendered directly too and compared with
// the filled template. A render function that looks at more than the signs (which the contract
// forbids) is caught there where that piece shows it: in a debug build by an assertion, in a
// release build by rendering that pattern directly from then on. The tests hold every form's
// pieces to their direct rendering (sheet/formats/formats_test.cpp).
//
// Cost: a lookup in a hash table and the copies, after the first two pieces of a pattern; the
// memory of the templates, a few hundred bytes each, grows with the patterns seen (at most
// 2^count per kind), never with the number of pieces.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "search/whole_numbers.h"
#include "sheet/formats/sheet_output.h"

namespace aufgaben {

class NumberTemplates {
 public:
  // At most this many numbers per piece: their signs make one word of the key.
  static constexpr std::size_t kMostNumbers = 32;

  // Writes to `out` what `render(values, text)` appends to an empty `text`. `render` must
  // depend on each value through its sign (below 0 or not) and its decimal digits alone, and
  // the same `kind` (at least 1) must always come with the same render function and number of
  // values.
  template <typename Render>
  void write(std::uint32_t kind, std::span<const Int128> values, const Render& render,
             SheetOutput& out) {
    write_with(kind, values, RenderRef(render), out);
  }

  // From now on every piece is rendered directly, as the templates would fill it: for tests that
  // compare the two.
  void render_directly() { direct_ = true; }

 private:
  // The render function, called without a copy of it.
  class RenderRef {
   public:
    template <typename Render>
    explicit RenderRef(const Render& render)
        : object_(&render),
          call_([](const void* object, std::span<const Int128> values, std::string& text) {
            (*static_cast<const Render*>(object))(values, text);
          }) {}
    void operator()(std::span<const Int128> values, std::string& text) const {
      call_(object_, values, text);
    }

   private:
    const void* object_;
    void (*call_)(const void*, std::span<const Int128>, std::string&);
  };
  struct Piece {
    std::uint32_t begin, length;  // literal text in `text`
    int slot;                     // the value written after it, or -1
  };
  // A pattern not seen yet, seen once, with its template, or rendered directly for good.
  enum class State { kNew, kSeen, kMade, kDirect };
  struct Template {
    State state = State::kNew;
    std::size_t room = 0;  // the most a filled template takes
    std::string text;
    std::vector<Piece> pieces;
  };

  void write_with(std::uint32_t kind, std::span<const Int128> values, const RenderRef& render,
                  SheetOutput& out);
  // The template of `values`' pattern, from a rendering with markers; false where the filled
  // template is not `direct`, what `render` writes for `values`.
  static bool make(std::span<const Int128> values, const RenderRef& render, std::string_view direct,
                   Template& made);
  static void fill(const Template& t, std::span<const Int128> values, std::string& text);
  // Writes the filled template at `at`, which has t.room bytes of room; returns its end.
  static char* fill_into(const Template& t, std::span<const Int128> values, char* at);
  static void fill(const Template& t, std::span<const Int128> values, SheetOutput& out);

  // The template of `key`, made empty where it is new: an open-addressed table of keys (0 for
  // a free place, which no key is: kinds start at 1), half full at most, beside the templates.
  Template& find(std::uint64_t key);

  std::vector<std::uint64_t> keys_ = std::vector<std::uint64_t>(64, 0);
  std::vector<std::uint32_t> places_ = std::vector<std::uint32_t>(64, 0);
  std::vector<Template> templates_;
  bool direct_ = false;
  std::string scratch_;
};

}  // namespace aufgaben
