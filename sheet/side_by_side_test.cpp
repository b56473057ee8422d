#include "sheet/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace aufgaben {
namespace {

// Every part runs once, however many parts there are to the threads, and each writes its own
// place without a lock.
TEST(SideBySide, RunsEveryPartOnce) {
  for (const std::size_t parts : {0, 1, 2, 3, 64, 1000}) {
    std::vector<int> runs(parts);
    for_each_part(parts, [&](std::size_t part) { ++runs[part]; });
    EXPECT_EQ(runs, std::vector<int>(parts, 1)) << parts;
  }
}

// A part that throws leaves the others unharmed and its exception reaches the caller.
TEST(SideBySide, HandsTheFirstExceptionToTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(for_each_part(100,
                             [&](std::size_t part) {
                               ++ran;
                               if (part == 7) throw std::runtime_error("Teil 7");
                             }),
               std::runtime_error);
  EXPECT_GE(ran.load(), 8);
  EXPECT_LE(ran.load(), 100);
}

// Parts made here and by helpers reach the taker in their order, each once, however slow the
// one or the other is; a stop ends the run without a later part.
TEST(SideBySide, MakesInTurn) {
  for (const std::size_t parts : {0, 1, 2, 3, 50}) {
    for (const int slow : {0, 1, 2}) {
      std::string out;
      auto pause = [&](bool here) {
        if ((slow == 1 && here) || (slow == 2 && !here)) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      };
      make_in_turn(
          parts,
          [&](std::size_t part) {
            pause(true);
            out += std::to_string(part);
            out += ',';
            return true;
          },
          [&](unsigned, std::size_t part, std::string& text) {
            pause(false);
            EXPECT_TRUE(text.empty());
            text = std::to_string(part);
            text += ',';
          },
          [&](std::size_t part, const std::string& text) {
            EXPECT_EQ(text, std::to_string(part) + ",");
            out += text;
            return true;
          });
      std::string expected;
      for (std::size_t part = 0; part < parts; ++part) {
        expected += std::to_string(part);
        expected += ',';
      }
      EXPECT_EQ(out, expected) << parts << " " << slow;
    }
  }
}

TEST(SideBySide, AStopOrAnExceptionEndsTheParts) {
  std::string out;
  auto there = [](unsigned, std::size_t part, std::string& text) {
    text = std::to_string(part);
    text += ',';
  };
  make_in_turn(
      100,
      [&](std::size_t part) {
        out += std::to_string(part);
        out += ',';
        return out.size() < 20;
      },
      there,
      [&](std::size_t, const std::string& text) {
        out += text;
        return out.size() < 20;
      });
  EXPECT_GE(out.size(), 20u);
  EXPECT_LE(out.size(), 23u);
  EXPECT_TRUE(std::string("0,1,2,3,4,5,6,7,8,9,10,").starts_with(out)) << out;
  // A helper's part that throws: this thread is slow, so that the helper surely has one.
  if (side_by_side_threads() == 1) return;  // no helper to throw
  EXPECT_THROW(make_in_turn(
                   20,
                   [](std::size_t) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     return true;
                   },
                   [](unsigned, std::size_t, std::string&) { throw std::runtime_error("Teil"); },
                   [](std::size_t, const std::string&) { return true; }),
               std::runtime_error);
}

}  // namespace
}  // namespace aufgaben
