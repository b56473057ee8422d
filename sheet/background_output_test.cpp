#include "sheet/background_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace aufgaben {
namespace {

// Pieces of every size, from one character to several blocks, as a sheet writes them.
std::string write_pieces(std::ostream& out, std::uint64_t seed, std::size_t total) {
  std::mt19937_64 random(seed);
  std::string expected;
  while (expected.size() < total) {
    const std::size_t size =
        random() % 8 == 0 ? random() % (3 * BackgroundOutput::kBlock) : random() % 200;
    std::string piece(size, '\0');
    for (char& c : piece) c = static_cast<char>('a' + random() % 26);
    if (size == 1) {
      out.put(piece[0]);
    } else {
      out.write(piece.data(), static_cast<std::streamsize>(size));
    }
    expected += piece;
  }
  return expected;
}

TEST(BackgroundOutput, PassesEveryByteOnInOrder) {
  for (const std::size_t total :
       {std::size_t{0}, std::size_t{1000}, 20 * BackgroundOutput::kBlock}) {
    std::stringbuf target;
    std::string expected;
    {
      BackgroundOutput background(target);
      std::ostream out(&background);
      expected = write_pieces(out, total, total);
      // A flush in the middle writes what came so far.
      out.flush();
      EXPECT_EQ(target.str(), expected);
      expected += write_pieces(out, total + 1, total / 2);
      EXPECT_TRUE(out.flush());
    }
    EXPECT_EQ(target.str(), expected) << total;
  }
}

// Takes `room` bytes, then fails as a full disk does.
class FullTarget : public std::streambuf {
 public:
  explicit FullTarget(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const auto take = std::min(room_ - taken.size(), static_cast<std::size_t>(count));
    taken.append(text, take);
    return static_cast<std::streamsize>(take);
  }
  int_type overflow(int_type c) override {
    const char one = traits_type::to_char_type(c);
    return xsputn(&one, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::size_t room_;
};

TEST(BackgroundOutput, ALostWriteFailsTheStreamAndEverythingAfter) {
  for (const std::size_t room : {std::size_t{10}, 5 * BackgroundOutput::kBlock + 7}) {
    FullTarget target(room);
    std::string expected;
    {
      BackgroundOutput background(target);
      std::ostream out(&background);
      expected = write_pieces(out, room, 12 * BackgroundOutput::kBlock);
      // The failure shows itself a block or two after the bytes it lost, and at the flush.
      EXPECT_FALSE(out.good()) << room;
      EXPECT_FALSE(out.flush());
    }
    // Read once the thread has ended: a stream that failed is not synced by its flush.
    EXPECT_EQ(target.taken, expected.substr(0, room));
  }
  // A short text that fails is reported by the flush alone.
  FullTarget target(3);
  BackgroundOutput background(target);
  std::ostream out(&background);
  out << "four";
  EXPECT_TRUE(out.good());
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(target.taken, "fou");
}

}  // namespace
}  // namespace aufgaben
