#include "engine/core/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The portable float forms stand in for std::from_chars/to_chars where the library lacks them: they must
// accept and refuse the same texts and give the same values.
TEST(NumberText, PortableParseAgreesWithTheStandardOne) {
  const char* texts[] = {"0",          "-0",
                         "1.5",        "-2.25",
                         "1e-07",      "3.4028235e38",
                         "0.1",        "7.",
                         ".5",         "",
                         "+5",         " 7",
                         "1.0x",       "0x10",
                         "1.5 ",       "abc",
                         "1e",         "--1",
                         "1e999",      "-.5",
                         "0.000",      "1e+",
                         "1e-",        "12345678901234567890",
                         "5.e3",       "0e999",
                         "1e22",       "1e23",
                         "1e-22",      "1E+05",
                         "-",          ".",
                         "1.2.3",      "1e-5000",
                         "16777217",   "9007199254740993",
                         "0.30000001", "1.50000000000000000000",
                         "2e-10",      "4e10",
                         "7e11"};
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

// Bit for bit the value the C library's strtof/strtod gives, which the portable form read before it took its
// exact short cut.
template <class T>
::testing::AssertionResult ReadsAsTheCLibraryDoes(const std::string& text) {
  T portable{};
  if (!ParseFloatPortable(text, portable)) return ::testing::AssertionFailure() << text << " is refused";
  T library;
  if constexpr (std::is_same_v<T, float>) {
    library = std::strtof(text.c_str(), nullptr);
  } else {
    library = std::strtod(text.c_str(), nullptr);
  }
  using Bits = std::conditional_t<std::is_same_v<T, float>, std::uint32_t, std::uint64_t>;
  if (std::bit_cast<Bits>(portable) == std::bit_cast<Bits>(library)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << text << " reads as " << portable << ", the C library's " << library;
}

// Decimals of up to nine significant digits and powers of ten around the ones the short cut takes, with
// the halfway values where rounding is hardest among them.
TEST(NumberText, PortableParseReadsEveryShortDecimalBitForBitAsTheCLibrary) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 40000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 9);
    std::uint64_t whole = random() % 1000000000;
    std::string text = std::to_string(whole).substr(0, static_cast<std::size_t>(digits));
    const int point = static_cast<int>(random() % (text.size() + 1));
    text.insert(static_cast<std::size_t>(point), ".");
    if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 51) - 25);
    if (random() % 2 == 0) text.insert(0, "-");
    ASSERT_TRUE(ReadsAsTheCLibraryDoes<float>(text));
    ASSERT_TRUE(ReadsAsTheCLibraryDoes<double>(text));
  }
  // Halfway between two floats: 2^24 + 1 and the like need the round-to-even the library does.
  for (const char* text : {"16777217", "16777219", "0.5000000298023223876953125", "3355443.3", "8388608.5"}) {
    EXPECT_TRUE(ReadsAsTheCLibraryDoes<float>(text));
    EXPECT_TRUE(ReadsAsTheCLibraryDoes<double>(text));
  }
}

// Every number field of the shipped level table reads as it did through the C library.
TEST(NumberText, TheLevelTablesNumbersReadBitForBitAsTheCLibrary) {
  std::ifstream file(std::filesystem::path(DUOVEX_ASSETS_DIR) / "levels.tsv");
  ASSERT_TRUE(file) << "levels.tsv";
  std::string line;
  std::getline(file, line);  // the header
  int fields = 0;
  while (std::getline(file, line)) {
    std::istringstream row(line);
    std::string field;
    while (std::getline(row, field, '\t')) {
      ASSERT_TRUE(ReadsAsTheCLibraryDoes<float>(field));
      ++fields;
    }
  }
  EXPECT_EQ(fields, 1200 * 12);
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
