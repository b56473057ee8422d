#include "sheet/string_sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace aufgaben {
namespace {

// A part that fails leaves its writer with bytes it has not handed over; the sink no longer
// points at the part's text, which is gone, so the bytes written later are dropped. Under
// AddressSanitizer a sink that kept the pointer fails here with a use after free.
TEST(StringSink, WritesIntoThePartsTextAndNowhereAfterIt) {
  StringSink sink;
  std::ostream stream(&sink);
  stream << "Kopf";  // before any part: dropped
  std::string first;
  {
    const WritingInto into(sink, first);
    stream << "Teil 1";
    stream.put('.');
  }
  EXPECT_EQ(first, "Teil 1.");
  auto failing_part = [&] {
    auto text = std::make_unique<std::string>();
    const WritingInto into(sink, *text);
    stream << "Teil 2";
    throw std::runtime_error("Teil 2");
  };
  EXPECT_THROW(failing_part(), std::runtime_error);
  stream << "nach dem Teil";
  stream.put('!');
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(first, "Teil 1.");
}

}  // namespace
}  // namespace aufgaben
