// Text from outside in a log line: it stays one line of valid UTF-8, whatever bytes it held.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace {

TEST(LogPrintable, ControlBytesBackslashesAndBrokenUtf8AreWrittenAsHexAndLongTextIsCut) {
  struct Case {
    std::string text;
    std::string printed;
  };
  const Case cases[] = {
      {"LEVEL", "LEVEL"},
      {"line\nbreak\t\x1b[31m", "line\\x0abreak\\x09\\x1b[31m"},
      {"a\\b", "a\\x5cb"},
      {"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x94\x94", "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x94\x94"},
      {"\xff\xc3", "\\xff\\xc3"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Printable(c.text), c.printed) << c.text;
  EXPECT_EQ(engine::Printable(std::string(500, 'k'), 10), std::string(10, 'k') + "...");
}

}  // namespace
