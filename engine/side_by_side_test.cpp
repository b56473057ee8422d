#include "engine/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace aufgaben {
namespace {

// The thread counts the tests run with: one, and several whatever the machine has, so that
// the paths side by side run on a machine of one core too.
constexpr unsigned kThreadCounts[] = {1, 2, 4};

// Every part runs once, however many parts there are to the threads, and each writes its own
// place without a lock.
TEST(SideBySide, RunsEveryPartOnce) {
  for (const unsigned threads : kThreadCounts) {
    for (const std::size_t parts : {0, 1, 2, 3, 64, 1000}) {
      std::vector<int> runs(parts);
      for_each_part(threads, parts, [&](std::size_t part) { ++runs[part]; });
      EXPECT_EQ(runs, std::vector<int>(parts, 1)) << parts << " parts, " << threads << " threads";
    }
  }
}

// A part that throws reaches the caller, and the parts not yet begun are left out: on one thread
// none after it, on several only those begun before the others saw it (each part takes a while,
// so that a part not left out would show).
TEST(SideBySide, HandsTheFirstExceptionToTheCaller) {
  for (const unsigned threads : kThreadCounts) {
    std::atomic<int> ran{0};
    EXPECT_THROW(for_each_part(threads, 100,
                               [&](std::size_t part) {
                                 ++ran;
                                 if (part == 7) throw std::runtime_error("Teil 7");
                                 std::this_thread::sleep_for(std::chrono::microseconds(300));
                               }),
                 std::runtime_error);
    if (threads == 1) {
      EXPECT_EQ(ran.load(), 8);
    } else {
      EXPECT_GE(ran.load(), 8) << threads;
      EXPECT_LT(ran.load(), 50) << threads;
    }
  }
}

// Parts made here and by helpers reach the taker in their order, each once, however slow the
// one or the other is; a stop ends the run without a later part.
TEST(SideBySide, MakesInTurn) {
  for (const unsigned threads : kThreadCounts) {
    for (const std::size_t parts : {0, 1, 2, 3, 50}) {
      for (const int slow : {0, 1, 2}) {
        std::string out;
        auto pause = [&](bool here) {
          if ((slow == 1 && here) || (slow == 2 && !here)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        };
        std::atomic<int> made_there{0};
        make_in_turn(
            threads, parts,
            [&](std::size_t part) {
              pause(true);
              out += std::to_string(part);
              out += ',';
              return true;
            },
            [&](unsigned maker, std::size_t part, std::string& text) {
              pause(false);
              ++made_there;
              EXPECT_LT(maker, threads);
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
        EXPECT_EQ(out, expected) << parts << " " << slow << " " << threads;
        // With helpers and a slow sheet's thread, some parts surely come as texts.
        if (threads > 1 && slow == 1 && parts == 50) {
          EXPECT_GT(made_there.load(), 0) << threads;
        }
        if (threads == 1) {
          EXPECT_EQ(made_there.load(), 0);
        }
      }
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
      4, 100,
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
  EXPECT_THROW(make_in_turn(
                   2, 20,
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
