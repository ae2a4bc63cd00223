// Text backend: font choice per script, bidirectional order, shaping, wrapping, bad input and the font cache.
// Needs only TTF_Init (no video driver) and the Noto fonts of fonts-noto-core and fonts-noto-cjk.

#include "platform/desktop/fontconfig_font_library.hpp"
#include "platform/sdl/text/char_class.hpp"
#include "platform/sdl/text/glyph_coverage.hpp"
#include "platform/sdl/text/text_renderer.hpp"
#include "platform/sdl/text/utf8.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// Lays out and draws short texts in many scripts with the installed fonts, then checks the lines,
// runs and pixels that come out. The fixture keeps one font library for the whole suite, so fonts
// opened by one test can serve the next. Lay only measures, while RenderText gives the same layout
// together with a surface. A layout holds lines, and a line holds its runs from left to right, so
// helpers turn them back into writing order where a test needs the text. The last test builds its
// own library, because it counts open fonts from zero.
class TextRenderTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. If TTF_Init fails, the assertion returns before
  // the library is made and the pointer stays null.
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    fonts_ = new FontconfigFontLibrary();
  }
  // The library goes first: its open fonts must be closed while SDL_ttf is still running.
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
    TTF_Quit();
  }

  static TextLayout Lay(std::string_view text, TextStyle style = {}) {
    return LayOutText(*fonts_, text, style);
  }

  static FontLibrary* fonts_;
};

FontLibrary* TextRenderTest::fonts_ = nullptr;

std::vector<std::string> VisualRunTexts(const TextLine& line) {
  std::vector<std::string> texts;
  for (const TextRun& run : line.runs) texts.push_back(run.utf8);
  return texts;
}

// Alpha is the top byte of each 32-bit pixel. Rows are stepped by pitch, in bytes, because a row
// may be longer than its visible pixels.
int CountInkedPixels(const SDL_Surface& surface) {
  int inked = 0;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) inked += (row[x] >> 24) != 0 ? 1 : 0;
  }
  return inked;
}

// Runs in logical order, as the text was written.
std::u32string LogicalText(const TextLayout& layout) {
  // These point into the layout, which must stay alive until the text is joined. Within a
  // right-to-left line the runs are stored against the writing order, so they are sorted by the
  // index of their first character.
  std::vector<const TextRun*> runs;
  for (const TextLine& line : layout.lines) {
    for (const TextRun& run : line.runs) runs.push_back(&run);
  }
  std::sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->firstChar < b->firstChar; });
  std::u32string text;
  for (const TextRun* run : runs) text += DecodeUtf8Lossy(run->utf8);
  return text;
}

// Lets a wrapped text be compared with its source whether or not the space at a line break was
// kept.
std::u32string WithoutSpaces(std::u32string text) {
  std::erase_if(text, [](char32_t c) { return IsBreakingSpace(c); });
  return text;
}

// An empty language leaves the choice to the characters alone; the family must match exactly.
struct FamilyCase {
  const char* text;
  const char* language;
  const char* family;
};

TEST_F(TextRenderTest, ChoosesTheNotoFamilyOfEachScript) {
  const FamilyCase cases[] = {
      {"Level 12", "", "Noto Sans"},          {"Уровень 12", "", "Noto Sans"},
      {"Επίπεδο", "", "Noto Sans"},           {"Cấp độ 12", "", "Noto Sans"},
      {"المستوى", "", "Noto Sans Arabic"},    {"स्तर १२", "", "Noto Sans Devanagari"},
      {"স্তর", "", "Noto Sans Bengali"},       {"நிலை", "", "Noto Sans Tamil"},
      {"ระดับ", "", "Noto Sans Thai"},         {"关卡", "zh-CN", "Noto Sans CJK SC"},
      {"關卡", "zh-TW", "Noto Sans CJK TC"},  {"レベル", "ja", "Noto Sans CJK JP"},
      {"레벨", "ko", "Noto Sans CJK KR"},     {"关卡", "", "Noto Sans CJK SC"},
      {"第12レベル", "", "Noto Sans CJK JP"},  // kana make the Han characters Japanese too
  };
  for (const FamilyCase& c : cases) {
    TextStyle style;
    style.language = c.language;
    const TextLayout layout = Lay(c.text, style);
    // The loop below looks only at the first line, so a second one would go unchecked.
    ASSERT_EQ(layout.lines.size(), 1u) << c.text;
    for (const TextRun& run : layout.lines[0].runs) {
      ASSERT_TRUE(run.font) << c.text;
      EXPECT_EQ(run.font->Face().family, c.family) << c.text << " run [" << run.utf8 << "]";
    }
    EXPECT_TRUE(FindMissingGlyphs(layout).empty()) << c.text;
  }
}

// Punctuation shared by scripts is Common and joins the run before it; when that run's face lacks the glyph
// (the Arabic question mark after a Latin name), the face of a neighbouring run is used, not any other font.
TEST_F(TextRenderTest, SharedPunctuationTakesANeighbouringRunsFace) {
  const TextLayout layout = Lay("هل تستمتع بلعبة Duovex؟ شكرًا");
  EXPECT_TRUE(FindMissingGlyphs(layout).empty());
  for (const TextRun& run : layout.lines[0].runs) {
    ASSERT_TRUE(run.font);
    const std::string& family = run.font->Face().family;
    EXPECT_TRUE(family == "Noto Sans" || family == "Noto Sans Arabic")
        << family << " for [" << run.utf8 << "]";
    // Both families are allowed for the other runs, but the run holding the mark must be in the
    // Arabic face, that of the word before the Latin name.
    if (run.utf8.find("؟") != std::string::npos) {
      EXPECT_EQ(family, "Noto Sans Arabic");
    }
  }
}

TEST_F(TextRenderTest, CjkDesignsAreDifferentFacesOfOneCollection) {
  TextStyle simplified;
  simplified.language = "zh-CN";
  TextStyle traditional;
  traditional.language = "zh-TW";
  // The font handle is copied out of a temporary layout and goes on holding the font once that
  // layout is gone.
  const auto sc = Lay("关卡", simplified).lines[0].runs[0].font;
  const auto tc = Lay("关卡", traditional).lines[0].runs[0].font;
  ASSERT_TRUE(sc && tc);
  // One file with two face indexes: a font cache keyed by file and size alone would draw both
  // languages in the same design.
  EXPECT_EQ(sc->Face().file, tc->Face().file);
  EXPECT_NE(sc->Face().index, tc->Face().index);
  EXPECT_NE(sc.get(), tc.get());
}

// The expected runs are listed from the leftmost, not in the order they are written.
struct BidiCase {
  const char* text;
  bool rightToLeft;
  std::vector<std::string> visualRuns;
};

TEST_F(TextRenderTest, OrdersRunsVisuallyWithNumbersAndLatinInArabic) {
  // In the first case the word is written before the number, but the paragraph runs right to left,
  // so "12" stands leftmost and the word keeps its space. In the second, 2024 follows Latin
  // letters and stays in their run, while the final "!" takes the paragraph's direction and lands
  // at the far left. The third begins with digits, yet is still right to left, because digits do
  // not set the direction and the first letter is Arabic.
  const BidiCase cases[] = {
      {"المستوى 12", true, {"12", "المستوى "}},
      {"مرحبا ABC 2024!", true, {"!", "ABC 2024", "مرحبا "}},
      {"12 المستوى", true, {" المستوى", "12"}},
      {"Level 12", false, {"Level 12"}},
  };
  for (const BidiCase& c : cases) {
    const TextLayout layout = Lay(c.text);
    EXPECT_EQ(layout.rightToLeft, c.rightToLeft) << c.text;
    ASSERT_EQ(layout.lines.size(), 1u) << c.text;
    EXPECT_EQ(VisualRunTexts(layout.lines[0]), c.visualRuns) << c.text;
    // The tally can start at 0 because a single line is as wide as its layout, so alignment does
    // not shift it.
    int x = 0;
    for (const TextRun& run : layout.lines[0].runs) {
      EXPECT_EQ(run.x, x) << c.text << " [" << run.utf8 << "] starts where the run on its left ends";
      x += run.width;
    }
  }
}

// Compares only the four bytes of each visible pixel; the padding up to the pitch may differ
// between equal pictures.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                    static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                    static_cast<std::size_t>(a.w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

TEST_F(TextRenderTest, ArabicRunsAreShapedRightToLeft) {
  const TextLayout layout = Lay("المستوى 12");
  // The digits take the Arabic script from the word beside them but keep their own left-to-right
  // direction. Being visually first, they are run 0 and the word is run 1.
  for (const TextRun& run : layout.lines[0].runs) {
    EXPECT_EQ(run.script, MakeScript("Arab")) << run.utf8;
    EXPECT_EQ(run.rightToLeft, run.utf8 != "12") << run.utf8;
  }
  // The direction really reaches the shaper: the same word shaped left to right comes out mirrored.
  const TextRun& word = layout.lines[0].runs[1];
  const SDL_Color black{0, 0, 0, 255};
  // Face, script and colour are the same in both calls, so a difference in the pixels can only
  // come from the direction flag.
  const SurfacePtr rtl = word.font->Render(word.utf8, word.script, true, black);
  const SurfacePtr ltr = word.font->Render(word.utf8, word.script, false, black);
  ASSERT_TRUE(rtl && ltr);
  EXPECT_FALSE(SamePixels(*rtl, *ltr));
}

// Shaping joins Arabic letters and forms Indic clusters (conjuncts, reordered and two-part vowel signs), so a
// shaped word is narrower than its code points set one by one, where every mark stands on a dotted circle.
TEST_F(TextRenderTest, ShapesJoiningAndIndicScriptsAsClusters) {
  const char* const words[] = {"سلامتی", "हिन्दी", "क्षत्रिय", "ক্ষমা", "বাংলা", "கொண்டு", "தமிழ்"};
  for (const char* word : words) {
    TextStyle style;
    style.pixelSize = 32;
    const RenderedText shaped = RenderText(*fonts_, word, style);
    ASSERT_TRUE(shaped.surface) << word;
    EXPECT_GT(CountInkedPixels(*shaped.surface), 0) << word;
    EXPECT_TRUE(FindMissingGlyphs(shaped.layout).empty()) << word;
    int oneByOne = 0;
    // Each code point is laid out as a text of its own, so nothing can join or combine with a
    // neighbour.
    for (char32_t c : DecodeUtf8Lossy(word)) oneByOne += Lay(EncodeUtf8(std::u32string(1, c)), style).width;
    // Integer form of "under nine tenths": if the single characters add up to 100 pixels, the
    // shaped word may take 89 at most.
    EXPECT_LT(shaped.layout.width * 10, oneByOne * 9)
        << word << ": " << shaped.layout.width << " vs " << oneByOne;
  }
}

// The line count is a lower bound, since the exact number depends on the font's metrics.
struct WrapCase {
  const char* text;
  int maxWidth;
  std::size_t minLines;
};

TEST_F(TextRenderTest, WrapsWithinTheWidthWithoutLosingOrSplittingCharacters) {
  // The cases break in different ways: at spaces, between Han or kana characters, in Thai written
  // without spaces, and inside one long word that offers no break at all.
  const WrapCase cases[] = {
      {"The quick brown fox jumps over the lazy dog", 200, 3},
      {"الثعلب البني السريع يقفز فوق الكلب الكسول 12 مرة", 200, 3},
      {"これは日本語の長い文章です。折り返しを確認します。", 200, 3},
      {"关卡说明：完成所有任务即可解锁新的关卡。", 150, 3},
      {"ภาษาไทยไม่มีการเว้นวรรคระหว่างคำในประโยคเดียวกัน", 180, 3},
      {"Supercalifragilisticexpialidocious", 120, 3},
      {"हिन्दी में एक लंबा वाक्य जो कई पंक्तियों में टूटेगा", 160, 3},
  };
  for (const WrapCase& c : cases) {
    TextStyle style;
    style.maxWidth = c.maxWidth;
    const TextLayout layout = Lay(c.text, style);
    EXPECT_GE(layout.lines.size(), c.minLines) << c.text;
    EXPECT_LE(layout.width, c.maxWidth) << c.text;
    // Below zero, so that a first line whose top is 0 passes the strict comparison.
    int previousTop = -1;
    for (const TextLine& line : layout.lines) {
      EXPECT_LE(line.width, c.maxWidth) << c.text;
      EXPECT_GT(line.top, previousTop) << c.text;
      previousTop = line.top;
      ASSERT_FALSE(line.runs.empty()) << c.text;
    }
    // Equal text in writing order shows that no character was lost, doubled or moved when the
    // lines were cut.
    EXPECT_EQ(WithoutSpaces(LogicalText(layout)), WithoutSpaces(DecodeUtf8Lossy(c.text))) << c.text;
    // No line starts inside a cluster.
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
      // In a right-to-left line the front run is not the first one written, so the smallest index
      // is searched for. The assertion above guarantees at least one run, so SIZE_MAX never
      // reaches the lookup.
      std::size_t first = SIZE_MAX;
      for (const TextRun& run : layout.lines[i].runs) first = std::min(first, run.firstChar);
      // The index counts code points, not bytes, hence the decoding.
      const char32_t c0 = DecodeUtf8Lossy(c.text)[first];
      EXPECT_FALSE(IsMark(c0)) << c.text << " line " << i;
      // These three Thai vowels belong to the consonant before them but are letters, not marks, so
      // IsMark does not catch them. The ideographic full stop and comma must not open a line
      // either.
      EXPECT_FALSE(c0 == U'\u0E30' || c0 == U'\u0E32' || c0 == U'\u0E33' || c0 == U'。' || c0 == U'，')
          << c.text << " line " << i;
    }
  }
}

TEST_F(TextRenderTest, UnwrappedTextStaysOnOneLineAndLineFeedsBreak) {
  // The default style sets no limit on the width, so even a long sentence is not wrapped.
  EXPECT_EQ(Lay("The quick brown fox jumps over the lazy dog").lines.size(), 1u);
  const TextLayout twoLines = Lay("Level\n12");
  ASSERT_EQ(twoLines.lines.size(), 2u);
  EXPECT_GT(twoLines.lines[1].baseline, twoLines.lines[0].baseline + twoLines.lines[0].descent);
  // A carriage return with its line feed is one break; counting both would give three lines.
  EXPECT_EQ(Lay("a\r\nb").lines.size(), 2u);
}

TEST_F(TextRenderTest, MarksStackedBelowTheFontAreNotCutOff) {
  // Three dots below one letter reach further down than the font's own descent.
  const TextLayout stacked = Lay("g\u0323\u0323\u0323");
  const TextRun& run = stacked.lines[0].runs[0];
  EXPECT_GT(run.height, Lay("g").height);
  // Baseline less ascent is the top of the run, and adding its height gives its bottom edge, which
  // the layout must reach or the lowest dots would be cut off.
  EXPECT_GE(stacked.height, stacked.baseline - run.font->Ascent() + run.height);
}

TEST_F(TextRenderTest, AlignsLinesWithinTheWidestLine) {
  struct AlignCase {
    const char* text;
    TextAlign align;
    bool shortLineAtRight;
    bool centred;
  };
  // Start and End follow the direction of the paragraph, so Start puts the short Arabic line at
  // the right; Left and Right name the side itself.
  const AlignCase cases[] = {
      {"Level twelve\nA", TextAlign::Start, false, false},
      {"Level twelve\nA", TextAlign::Right, true, false},
      {"Level twelve\nA", TextAlign::End, true, false},
      {"Level twelve\nA", TextAlign::Center, false, true},
      {"المستوى الثاني\nب", TextAlign::Start, true, false},
      {"المستوى الثاني\nب", TextAlign::Left, false, false},
  };
  for (const AlignCase& c : cases) {
    TextStyle style;
    style.align = c.align;
    const TextLayout layout = Lay(c.text, style);
    ASSERT_EQ(layout.lines.size(), 2u);
    const TextLine& shortLine = layout.lines[1];
    // With a layout 100 wide and a short line of 20, this gives 40 when centred, 80 at the right
    // and 0 at the left. An odd remainder rounds down.
    const int expected = c.centred ? (layout.width - shortLine.width) / 2
                                   : (c.shortLineAtRight ? layout.width - shortLine.width : 0);
    EXPECT_EQ(shortLine.x, expected) << c.text << " align " << static_cast<int>(c.align);
    // Run positions count from the left edge of the layout, so they already include the offset of
    // their line.
    EXPECT_EQ(shortLine.runs.front().x, shortLine.x);
  }
}

TEST_F(TextRenderTest, SurfaceMatchesTheMeasureAndHoldsStraightAlphaInTheTextColour) {
  TextStyle style;
  style.color = {200, 100, 50, 255};
  style.pixelSize = 30;
  const RenderedText text = RenderText(*fonts_, "Duovex المستوى 12", style);
  ASSERT_TRUE(text.surface);
  // Laid out separately, to show that a size measured beforehand is the size of the drawn surface.
  const TextLayout measured = Lay("Duovex المستوى 12", style);
  EXPECT_EQ(text.surface->w, measured.width);
  EXPECT_EQ(text.surface->h, measured.height);
  EXPECT_EQ(text.surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_GT(text.layout.baseline, 0);
  EXPECT_LT(text.layout.baseline, text.layout.height);
  int opaque = 0;
  for (int y = 0; y < text.surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(text.surface->pixels) +
                                                      y * text.surface->pitch);
    for (int x = 0; x < text.surface->w; ++x) {
      // 200, 100, 50 is C8 64 32 in hex. Premultiplied, a pixel at about half alpha would hold
      // 643219 instead. Fully transparent pixels must carry the colour too.
      ASSERT_EQ(row[x] & 0x00FFFFFFu, 0x00C86432u) << "colour must not be premultiplied at " << x << "," << y;
      opaque += (row[x] >> 24) == 255 ? 1 : 0;
    }
  }
  // Some pixel must be fully opaque, so a text drawn faint or not at all fails here.
  EXPECT_GT(opaque, 0);
}

TEST_F(TextRenderTest, SurvivesInvalidUtf8ControlsAndEmptyText) {
  // Among these are a lone surrogate, overlong forms, a value above U+10FFFF and sequences cut
  // short. The string with a zero byte needs its explicit length, or it would end after the "a".
  // The 200 stray bytes also have to wrap within 50 pixels.
  const std::string cases[] = {
      "",
      "\n\n",
      "\xff\xfe",
      "abc\xc3",
      "\xed\xa0\x80",
      "\xe0\x80\x80",
      "\xc0\xaf",
      std::string("a\0b", 3),
      "\x01\x7f\t",
      "\xf4\x90\x80\x80 12",
      std::string(200, '\x80'),
  };
  for (const std::string& text : cases) {
    TextStyle style;
    style.maxWidth = 50;
    const RenderedText rendered = RenderText(*fonts_, text, style);
    // Holds for the empty text as well: it still gives a surface, a line and a height above zero.
    ASSERT_TRUE(rendered.surface);
    EXPECT_FALSE(rendered.layout.lines.empty());
    EXPECT_GT(rendered.layout.height, 0);
    EXPECT_TRUE(FindMissingGlyphs(rendered.layout).empty()) << "the replacement mark has a glyph";
  }
}

TEST_F(TextRenderTest, ReportsCharactersNoFontHas) {
  const TextLayout layout = Lay("A\u0378B");  // U+0378 is unassigned
  const std::vector<MissingGlyph> missing = FindMissingGlyphs(layout);
  // Only the middle character is reported; the letters on either side have glyphs.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].character, U'\u0378');
  EXPECT_EQ(missing[0].index, 1u);
}

TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachBadSubpart) {
  // A sequence cut short becomes one mark, as E2 82 does, and the "z" after E4 B8 survives. Where
  // the second byte can never follow the first, each byte gets its own mark: ED allows only 80 to
  // 9F next and F4 only 80 to 8F, so ED A0 80 gives three and F4 90 80 80 gives four. C0 starts no
  // valid sequence at all.
  const struct {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"Lv 12", U"Lv 12"},
      {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", U"é中\U0001F600"},
      {"\xE2\x82", U"\uFFFD"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a\xE4\xB8z", U"a\uFFFDz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeUtf8Lossy(c.in), c.out) << c.in;
    // Encoding is checked only where nothing was replaced, since the mark does not remember the
    // bytes it stands for.
    if (c.out.find(kReplacementCharacter) == std::u32string::npos) {
      EXPECT_EQ(EncodeUtf8(c.out), c.in);
    }
  }
}

TEST(FontLibraryTest, OpensFontsLazilyCachesThemAndReleasesUnusedOnes) {
  ASSERT_EQ(TTF_Init(), 0);
  {
    // Declared first in the block, so it is destroyed after the layouts that hold its fonts, and
    // all of them are gone before TTF_Quit.
    FontconfigFontLibrary fonts;
    EXPECT_EQ(fonts.OpenFontCount(), 0u);
    TextStyle style;
    auto latin = std::make_unique<TextLayout>(LayOutText(fonts, "Level 12", style));
    EXPECT_EQ(fonts.OpenFontCount(), 1u) << "only Noto Sans is opened for Latin text; the CJK file is not";
    TextLayout japanese = LayOutText(fonts, "レベル 12", style);
    // The count is two whichever of the two faces the digits take.
    EXPECT_EQ(fonts.OpenFontCount(), 2u);
    const TextLayout again = LayOutText(fonts, "Level 13", style);
    EXPECT_EQ(again.lines[0].runs[0].font, latin->lines[0].runs[0].font) << "cached per face and size";
    style.pixelSize = 40;
    (void)LayOutText(fonts, "Level 12", style);
    // This layout was thrown away at once, which leaves the 40-pixel font with no holder outside
    // the library.
    EXPECT_EQ(fonts.OpenFontCount(), 3u) << "another size is another font";

    EXPECT_EQ(fonts.Release(), 1u) << "only the 40-pixel font is no longer held";
    // Assigning an empty layout drops the last hold on the CJK font, so the next Release can close
    // it. The open count thus goes from three to two and then to one.
    japanese = TextLayout{};
    EXPECT_EQ(fonts.Release(), 1u);
    EXPECT_EQ(fonts.OpenFontCount(), 1u) << "Noto Sans is still held by two layouts";
  }
  TTF_Quit();
}

}  // namespace
}  // namespace platform
