// Every text of every language in the game's text file is drawn offscreen with the backend's font choice:
// no character may lack a glyph (it would show as a box) and no text may come out blank.

#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/sdl/text/glyph_coverage.hpp"
#include "platform/sdl/text/text_renderer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr const char* kTextsFile = DUOVEX_ASSETS_DIR "/texts.tsv";

struct TextRow {
  int lineNumber;
  std::string language;
  std::string key;
  std::string text;
};

std::string Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size() && (field[i + 1] == 'n' || field[i + 1] == '\\')) {
      out.push_back(field[i + 1] == 'n' ? '\n' : '\\');
      ++i;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

// Rows of the file; its header and comment lines are checked and dropped, asset rows skipped.
std::vector<TextRow> ReadTexts(std::istream& in) {
  std::vector<TextRow> rows;
  std::string line;
  bool headerSeen = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!headerSeen) {
      EXPECT_EQ(line, "language\tkey\ttext") << kTextsFile << ":" << number;
      headerSeen = true;
      continue;
    }
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) {
      ADD_FAILURE() << kTextsFile << ":" << number << ": not three tab-separated fields";
      continue;
    }
    TextRow row{number, line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1),
                Unescape(line.substr(tab2 + 1))};
    if (row.key == "Hello" || row.key == "LocalizedSprite") continue;  // audio and picture asset names
    rows.push_back(std::move(row));
  }
  return rows;
}

// The text as a label shows it: placeholders {0}, {1}, ... filled with numbers.
std::string Formatted(std::string text) {
  for (int i = 0; i < 10; ++i) {
    const std::string placeholder = "{" + std::to_string(i) + "}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
      text.replace(at, placeholder.size(), std::to_string(12 + i));
    }
  }
  return text;
}

// Han characters are drawn in the design of the language, as the game's labels will be.
std::string LanguageTag(const std::string& language) {
  static const std::map<std::string, std::string> tags = {
      {"Chinese", "zh-CN"}, {"ChineseTW", "zh-TW"}, {"Japanese", "ja"}, {"Korean", "ko"}};
  const auto it = tags.find(language);
  return it == tags.end() ? std::string() : it->second;
}

bool HasInk(const SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] >> 24) != 0) return true;
    }
  }
  return false;
}

std::string Hex(char32_t c) {
  std::ostringstream out;
  out << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(c);
  return out.str();
}

class AllLanguagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    std::ifstream in(kTextsFile);
    ASSERT_TRUE(in) << "the game's texts are missing: " << kTextsFile;
    rows_ = ReadTexts(in);
    ASSERT_FALSE(rows_.empty()) << kTextsFile << " holds no text";
  }
  void TearDown() override { TTF_Quit(); }

  std::vector<TextRow> rows_;
};

TEST_F(AllLanguagesTest, EveryLanguageOfTheGameHasTexts) {
  const std::set<std::string> expected = {
      "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",   "Chinese",
      "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",  "Catalan",
      "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian", "Hungarian",
      "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",  "Swahili",
      "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW"};
  std::set<std::string> found;
  for (const TextRow& row : rows_) found.insert(row.language);
  for (const std::string& language : expected)
    EXPECT_TRUE(found.count(language)) << language << " has no text";
  for (const std::string& language : found)
    EXPECT_TRUE(expected.count(language)) << "unknown language " << language;
}

TEST_F(AllLanguagesTest, EveryTextIsDrawnWithoutMissingGlyphs) {
  FontconfigFontLibrary
      fonts;  // one library for the whole file: every face, the CJK collection too, opens once
  for (const TextRow& row : rows_) {
    SCOPED_TRACE(std::string(kTextsFile) + ":" + std::to_string(row.lineNumber) + " " + row.language + " " +
                 row.key);
    TextStyle style;
    style.pixelSize = 28;
    style.maxWidth = 480;
    style.language = LanguageTag(row.language);
    const RenderedText rendered = RenderText(fonts, Formatted(row.text), style);
    for (const MissingGlyph& missing : FindMissingGlyphs(rendered.layout)) {
      ADD_FAILURE() << "no glyph for " << Hex(missing.character) << " at " << missing.index << " in "
                    << (missing.family.empty() ? "(no font)" : missing.family);
    }
    ASSERT_TRUE(rendered.surface);
    EXPECT_TRUE(HasInk(*rendered.surface)) << "blank text: [" << row.text << "]";
  }
}

}  // namespace
}  // namespace platform
