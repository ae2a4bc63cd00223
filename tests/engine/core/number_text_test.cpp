#include "engine/core/number_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// The portable float forms stand in for std::from_chars/to_chars where the library lacks them: they must
// accept and refuse the same texts and give the same values.
TEST(NumberText, PortableParseAgreesWithTheStandardOne) {
  const char* texts[] = {
      "0",  "-0", "1.5",  "-2.25", "1e-07", "3.4028235e38", "0.1", "7.",  ".5",    "",
      "+5", " 7", "1.0x", "0x10",  "1.5 ",  "abc",          "1e",  "--1", "1e999", "12345678901234567890"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    float standard = 0.0f, portable = 0.0f;
    const bool standardOk = engine::ParseFloat(text, standard);
    EXPECT_EQ(engine::ParseFloatPortable(text, portable), standardOk);
    if (standardOk) {
      EXPECT_EQ(portable, standard);
    }
    double standardD = 0.0, portableD = 0.0;
    const bool standardDOk = engine::ParseFloat(text, standardD);
    EXPECT_EQ(engine::ParseFloatPortable(text, portableD), standardDOk);
    if (standardDOk) {
      EXPECT_EQ(portableD, standardD);
    }
  }
}

TEST(NumberText, PortableShortestTextReadsBackExactlyAndIsAsShort) {
  const float values[] = {0.0f,        0.25f, 1.5f,      -3.0f,       0.1f,
                          1.0f / 3.0f, 1e-7f, 123456.7f, 16777216.0f, std::numeric_limits<float>::max()};
  for (const float v : values) {
    const std::string portable = engine::ShortestTextPortable(v);
    SCOPED_TRACE(portable);
    float back = 0.0f;
    ASSERT_TRUE(engine::ParseFloat(portable, back));
    EXPECT_EQ(back, v);
    // Same significant digits as the standard's shortest form; only the notation may differ.
    const std::string standard = engine::ShortestText(v);
    auto digits = [](const std::string& s) {
      std::string d;
      for (const char c : s.substr(0, s.find_first_of("eE"))) {
        if (c >= '1' && c <= '9')
          d += c;
        else if (c == '0' && !d.empty())
          d += c;
      }
      while (!d.empty() && d.back() == '0') d.pop_back();
      return d;
    };
    EXPECT_EQ(digits(portable), digits(standard)) << standard;
  }
}

TEST(NumberText, WholeNumbersMustFillTheText) {
  std::int32_t n = 0;
  EXPECT_TRUE(engine::ParseNumber("-5", n));
  EXPECT_EQ(n, -5);
  for (const char* text : {"", "+5", " 7", "1.0", "3000000000"})
    EXPECT_FALSE(engine::ParseNumber(text, n)) << text;
}

}  // namespace
}  // namespace engine
