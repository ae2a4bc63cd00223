/*
 * Exercises the translation table and the language enum: parsing tab-separated rows, looking texts
 * up by language and key, filling placeholders, and telling bound labels and listeners about a
 * change. The base fixture builds a LogCapture and a Localization from one Log, so a test can feed
 * rows in as a string and then compare the returned row count, the captured error lines and the
 * lookups. A derived fixture preloads a small English and French table and records callbacks in
 * events_, where the order of entries matters as much as their content. Tests clear the capture or
 * the event list after their setup, so that the assertions see just the step under test.
 */
#include "engine/text/localization.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/text/language.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// ---------------------------------------------------------------------------------------------------------------
// Language names

struct NamedLanguage {
  int number;
  std::string_view name;
};

// The numbers are written out instead of being taken from the enumerators, so an enumerator that
// moves to another value fails here even though its name still parses.
constexpr NamedLanguage kLanguageTable[] = {
    {0, "English"},    {1, "French"},      {2, "Spanish"},  {3, "Italian"},    {4, "German"},
    {5, "Korean"},     {6, "Chinese"},     {7, "Japanese"}, {8, "Russian"},    {9, "Portuguese"},
    {10, "Polish"},    {11, "Bengali"},    {12, "Bosnian"}, {13, "Catalan"},   {14, "Czech"},
    {15, "Welsh"},     {16, "Danish"},     {17, "Finnish"}, {18, "Hindi"},     {19, "Croatian"},
    {20, "Hungarian"}, {21, "Indonesian"}, {22, "Dutch"},   {23, "Slovak"},    {24, "Albanian"},
    {25, "Serbian"},   {26, "Swedish"},    {27, "Swahili"}, {28, "Tamil"},     {29, "Thai"},
    {30, "Turkish"},   {31, "Vietnamese"}, {32, "Arabic"},  {33, "ChineseTW"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters for bytes above 0x7F: std::tolower has undefined behaviour
  // for a negative char value.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

TEST(LanguageTest, EveryLanguageHasItsNumberAndNameAndParsesIgnoringCase) {
  // Fails as soon as kLanguageCount and this table disagree, so a language added to the enum alone
  // cannot slip past the loop below.
  ASSERT_EQ(std::size(kLanguageTable), static_cast<std::size_t>(kLanguageCount));
  EXPECT_EQ(static_cast<int>(Language::English), 0);
  EXPECT_EQ(static_cast<int>(Language::ChineseTW), 33);
  // Each row is checked in both directions, number to name and name to number, and the parse is
  // repeated in lower and upper case.
  for (const NamedLanguage& entry : kLanguageTable) {
    SCOPED_TRACE(std::string(entry.name));
    const auto language = static_cast<Language>(entry.number);
    EXPECT_EQ(LanguageName(language), entry.name);
    EXPECT_EQ(ParseLanguage(entry.name), language);
    EXPECT_EQ(ParseLanguage(Lower(entry.name)), language);
    EXPECT_EQ(ParseLanguage(Upper(entry.name)), language);
  }
}

TEST(LanguageTest, NamesThatAreNoLanguageAreRejected) {
  // Near misses in every direction: a cut-off name, a longer one, spaces around or inside it, a
  // number as text, and a non-ASCII letter. Together they pin down that the whole name must match
  // and that nothing is trimmed.
  for (std::string_view bad : {"", "Greek", "ChineseSimplified", "ChineseTraditional", " French", "French ",
                               "Englis", "EnglishX", "Chinese TW", "null", "0", "Fr\xC3\xA9nch"}) {
    SCOPED_TRACE(std::string(bad));
    EXPECT_EQ(ParseLanguage(bad), std::nullopt);
  }
  // 34 is the first number past ChineseTW (33) and -1 lies just below English. Both must give an
  // empty name and not index outside the names.
  EXPECT_EQ(LanguageName(static_cast<Language>(34)), "");
  EXPECT_EQ(LanguageName(static_cast<Language>(-1)), "");
}

// ---------------------------------------------------------------------------------------------------------------
// Loading

class LocalizationTest : public ::testing::Test {
 protected:
  // Declared first because members are constructed in declaration order and the two below are
  // built from it.
  Log log_;
  LogCapture capture_{log_};
  Localization l10n_{log_};
};

TEST_F(LocalizationTest, LoadsRowsSkippingCommentsAndBlankLinesAndDecodesEscapes) {
  // Mixes a byte order mark, CRLF and LF line ends, a comment, a blank line and a last row without
  // a newline in one input. A stray carriage return or mark left in a field would break the
  // comparisons below.
  const std::string content =
      "\xEF\xBB\xBF"
      "language\tkey\ttext\r\n"
      "# the menu\n"
      "\n"
      "English\tBtnYes\tYes\r\n"
      "french\tBtnYes\tOui\n"
      "English\tRateUsTxt\tLine one\\nLine two\\tTabbed \\\\ back\\\\n\n"
      "English\tEmpty\t\n"
      "Arabic\tBtnYes\t\xD9\x86\xD8\xB9\xD9\x85";  // no newline at the end
  // The header, the comment and the blank line do not count, while the row with an empty text
  // does: two rows for BtnYes in English and French, then RateUsTxt, Empty and the Arabic row make
  // 5.
  EXPECT_EQ(l10n_.LoadText(content, "menu.tsv"), 5);
  // Calling front() here is fine although the list should be empty: the streamed message is
  // evaluated only when the expectation fails.
  EXPECT_TRUE(capture_.errors().empty()) << capture_.errors().front();

  EXPECT_EQ(l10n_.GetText("BtnYes"), "Yes");
  EXPECT_EQ(l10n_.GetTextIn(Language::French, "BtnYes"), "Oui");
  EXPECT_EQ(l10n_.GetTextIn(Language::Arabic, "BtnYes"), "\xD9\x86\xD8\xB9\xD9\x85");
  // Escapes are decoded once, from left to right. The row ends in two backslashes and an n, which
  // become one backslash and the letter n; a second pass, or a search for \n first, would produce
  // a line break there.
  EXPECT_EQ(l10n_.GetText("RateUsTxt"), "Line one\nLine two\tTabbed \\ back\\n");
  // GetText returns an empty string both for an empty text and for a missing key, so HasText is
  // what tells the two apart.
  EXPECT_TRUE(l10n_.HasText(Language::English, "Empty"));
  EXPECT_FALSE(l10n_.HasText(Language::French, "RateUsTxt"));
  EXPECT_EQ(l10n_.GetText("Missing"), "");
  EXPECT_EQ(l10n_.TextCount(), 5);

  // The visiting order is by language number, then by key, and not the order of the rows: Empty
  // comes before RateUsTxt although it was loaded after it, and Arabic (32) follows French (1).
  std::vector<std::string> seen;
  l10n_.ForEachText([&](Language language, std::string_view key, std::string_view) {
    seen.push_back(std::string(LanguageName(language)) + "/" + std::string(key));
  });
  EXPECT_THAT(seen, ElementsAre("English/BtnYes", "English/Empty", "English/RateUsTxt", "French/BtnYes",
                                "Arabic/BtnYes"));
}

TEST_F(LocalizationTest, EachMalformedRowIsOneErrorWithItsLineAndTheGoodRowsStillLoad) {
  const std::string content =
      "language\tkey\ttext\n"              // 1
      "English\tBtnYes\tYes\n"             // 2
      "English\tBtnNo\n"                   // 3: too few columns
      "English\tBtnNow\tNow\textra\n"      // 4: too many columns
      "Klingon\tBtnYes\tHIja'\n"           // 5: unknown language
      "French\t\tOui\n"                    // 6: empty key
      "French\tBtnLater\tPlus \\x tard\n"  // 7: unknown escape
      "French\tBtnNever\tJamais\\\n"       // 8: lone backslash at the end
      "english\tBtnYes\tYes again\n"       // 9: duplicate of line 2 (language matched ignoring case)
      "German\tBtnYes\tJ\xC3\n"            // 10: cut-off UTF-8 sequence
      "French\tBtnYes\tOui\n";             // 11
  EXPECT_EQ(l10n_.LoadText(content, "texts.tsv"), 2);
  // An ASSERT, since the checks below index into the list and must not run on a shorter one.
  ASSERT_EQ(capture_.errors().size(), 8u);
  const int expectedLines[] = {3, 4, 5, 6, 7, 8, 9, 10};
  for (std::size_t i = 0; i < std::size(expectedLines); ++i) {
    EXPECT_TRUE(capture_.errors()[i].starts_with("texts.tsv:" + std::to_string(expectedLines[i]) + ": "))
        << capture_.errors()[i];
  }
  EXPECT_NE(capture_.errors()[2].find("Klingon"), std::string::npos);
  EXPECT_NE(capture_.errors()[6].find("line 2"), std::string::npos) << "names the first occurrence";

  EXPECT_EQ(l10n_.GetText("BtnYes"), "Yes") << "the first of two duplicates is kept";
  EXPECT_EQ(l10n_.GetTextIn(Language::French, "BtnYes"), "Oui");
  EXPECT_EQ(l10n_.TextCount(), 2);
}

TEST_F(LocalizationTest, AMissingHeaderIsReportedButTheRowsLoad) {
  EXPECT_EQ(l10n_.LoadText("# comment\nEnglish\tBtnYes\tYes\nEnglish\tBtnNo\tNo\n", "raw"), 2);
  ASSERT_EQ(capture_.errors().size(), 1u);
  EXPECT_TRUE(capture_.errors()[0].starts_with("raw:2: "));

  capture_.Clear();
  // Empty content has no header either: one error and zero rows.
  EXPECT_EQ(l10n_.LoadText("", "empty"), 0);
  EXPECT_EQ(capture_.errors().size(), 1u);
}

TEST_F(LocalizationTest, LoadFileReadsTheFileAndAMissingFileIsOneErrorAndAnEmptyTable) {
  const std::filesystem::path dir = std::filesystem::path(DUOVEX_BINARY_DIR) / "localization_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "texts.tsv";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it. Binary mode keeps the line ends as written on every platform.
  std::ofstream(file, std::ios::binary) << "language\tkey\ttext\nEnglish\tBtnYes\tYes\n";
  EXPECT_EQ(l10n_.LoadFile(file), 1);
  EXPECT_EQ(l10n_.GetText("BtnYes"), "Yes");
  EXPECT_TRUE(capture_.errors().empty());

  const std::filesystem::path missing = dir / "absent.tsv";
  // Loaded into the same object that already holds BtnYes, so the checks below can show that the
  // failed load emptied the table.
  EXPECT_EQ(l10n_.LoadFile(missing), 0);
  ASSERT_EQ(capture_.errors().size(), 1u);
  EXPECT_NE(capture_.errors()[0].find("absent.tsv"), std::string::npos);
  EXPECT_EQ(l10n_.TextCount(), 0) << "a failed load leaves no stale texts behind";
  EXPECT_EQ(l10n_.GetText("BtnYes"), "");
}

// ---------------------------------------------------------------------------------------------------------------
// Formatted text

TEST_F(LocalizationTest, FormattedTextReplacesPlaceholdersByTheirArguments) {
  // The Plain row collects braces that look like placeholders. Only {01} among them is digits
  // directly between two braces.
  l10n_.LoadText(
      "language\tkey\ttext\n"
      "English\tTxtLevelNum\tLevel {0}\n"
      "English\tTwo\t{1} of {0}, again {1}\n"
      "English\tShort\t{0} and {1} and {2}\n"
      "English\tPlain\t{x} {} { 0} {0 {-1} {01}\n"
      "English\tEmpty\t\n",
      "fmt");

  EXPECT_EQ(l10n_.GetFormattedText("TxtLevelNum", {12}), "Level 12");
  EXPECT_EQ(l10n_.GetFormattedText("TxtLevelNum", {-3}), "Level -3");
  // Larger than a 32-bit integer can hold, so the argument has to travel as 64 bits from the call
  // to the output.
  EXPECT_EQ(l10n_.GetFormattedText("TxtLevelNum", {9000000000LL}), "Level 9000000000");
  EXPECT_EQ(l10n_.GetFormattedText("Two", {3, 4}), "4 of 3, again 4");
  EXPECT_EQ(l10n_.GetFormattedText("Short", {7}), "7 and {1} and {2}") << "unmatched placeholders stay";
  // {01} reads as index 1 despite its leading zero and takes the second argument, 6. A space, a
  // sign, a letter or a missing closing brace leaves the characters as they are.
  EXPECT_EQ(l10n_.GetFormattedText("Plain", {5, 6}), "{x} {} { 0} {0 {-1} 6");
  EXPECT_EQ(l10n_.GetFormattedText("TxtLevelNum", {}), "Level {0}");

  // The first argument itself looks like a placeholder. If the result were scanned again, its {1}
  // would turn into b.
  const std::vector<std::string> words = {"{1}", "b"};
  EXPECT_EQ(l10n_.GetFormattedText("Two", words), "b of {1}, again b") << "arguments are not expanded again";

  // A missing key and an empty text both give no value, unlike GetText, which returns an empty
  // string.
  EXPECT_EQ(l10n_.GetFormattedText("Missing", {1}), std::nullopt);
  EXPECT_EQ(l10n_.GetFormattedText("Empty", {1}), std::nullopt);
  l10n_.ChangeLanguage(Language::French);
  EXPECT_EQ(l10n_.GetFormattedText("TxtLevelNum", {12}), std::nullopt) << "no English fallback";
}

TEST(PlaceholderTest, IndicesAreListedInOrderWithRepeats) {
  EXPECT_THAT(PlaceholderIndices("{1} of {0}, again {1}"), ElementsAre(1, 0, 1));
  // The unclosed {0 is given up and the scan goes on to the brace after it, so {12} is still
  // found; the lone brace at the end adds nothing.
  EXPECT_THAT(PlaceholderIndices("{x} {} {0 {12}}{"), ElementsAre(12));
  EXPECT_TRUE(PlaceholderIndices("{99999999999999999999}").empty()) << "too long to be an index";
}

// ---------------------------------------------------------------------------------------------------------------
// Change of language, bindings and listeners

class LocalizationChangeTest : public LocalizationTest {
 protected:
  // BtnNo has no French row on purpose of the tests below: after a change to French its bindings
  // receive an empty text.
  void SetUp() override {
    l10n_.LoadText(
        "language\tkey\ttext\n"
        "English\tBtnYes\tYes\n"
        "English\tBtnNo\tNo\n"
        "English\tHello\thello_en.ogg\n"
        "English\tLocalizedSprite\tflag_en.png\n"
        "French\tBtnYes\tOui\n"
        "French\tHello\thello_fr.ogg\n"
        "French\tLocalizedSprite\tflag_fr.png\n",
        "change");
  }
  // Bind applies its text at once, so entries pile up during registration; tests that care about a
  // later change clear the list first.
  std::vector<std::string> events_;
};

TEST_F(LocalizationChangeTest, ChangeRefreshesEveryBindingBeforeAnyListener) {
  // Registered before both bindings and yet called after them, so the order depends on the kind of
  // callback and not on registration. Unlike Bind, AddListener does not call back at once, as the
  // first expectation shows.
  l10n_.AddListener([&] { events_.push_back("listener:" + l10n_.GetText("BtnYes")); });
  l10n_.Bind("BtnYes", [&](const std::string& text) { events_.push_back("yes:" + text); });
  l10n_.Bind("BtnNo", [&](const std::string& text) { events_.push_back("no:" + text); });
  EXPECT_THAT(events_, ElementsAre("yes:Yes", "no:No")) << "a binding is applied at once";

  events_.clear();
  l10n_.ChangeLanguage(Language::French);
  EXPECT_EQ(l10n_.CurrentLanguage(), Language::French);
  EXPECT_THAT(events_, ElementsAre("yes:Oui", "no:", "listener:Oui"));
  // Audio and picture names are rows of the same table and follow the current language like any
  // text.
  EXPECT_EQ(l10n_.GetAudio("Hello"), "hello_fr.ogg");
  EXPECT_EQ(l10n_.GetPicture("LocalizedSprite"), "flag_fr.png");

  events_.clear();
  l10n_.ChangeLanguage(Language::French);
  EXPECT_EQ(events_.size(), 3u) << "confirming the current language refreshes too";
}

TEST_F(LocalizationChangeTest, RemovedBindingsAndListenersAreNoLongerCalled) {
  const auto binding = l10n_.Bind("BtnYes", [&](const std::string& text) { events_.push_back(text); });
  const auto listener = l10n_.AddListener([&] { events_.push_back("listener"); });
  l10n_.Unbind(binding);
  l10n_.RemoveListener(listener);
  // Drops the entry written when Bind applied the text, which was before Unbind.
  events_.clear();
  l10n_.ChangeLanguage(Language::French);
  EXPECT_TRUE(events_.empty());
}

TEST_F(LocalizationChangeTest, CallbacksMayRemoveThemselvesAndOthersDuringAChange) {
  // The callbacks capture these by reference, so they see the ids assigned after registration. The
  // first call of each binding comes from inside Bind, before its id is stored; the test for "Oui"
  // keeps that call from unbinding with an unset id.
  Localization::BindingId self{}, third{};
  Localization::ListenerId listenerSelf{}, listenerOther{};
  // 200 characters exceed the usual in-object buffer of std::string, so the text lives on the heap
  // and reading it after the closure is destroyed would be a detectable error.
  self = l10n_.Bind("BtnYes", [&, big = std::string(200, 'x')](const std::string& text) {
    events_.push_back("self:" + text);
    if (text == "Oui") {
      l10n_.Unbind(self);  // destroys this very callback's stored copy
      l10n_.Unbind(third);
      events_.push_back(big.substr(0, 1));  // captured state must still be alive
    }
  });
  l10n_.Bind("BtnYes", [&](const std::string& text) {
    events_.push_back("second:" + text);
    if (text == "Oui") l10n_.Bind("BtnNo", [&](const std::string& t) { events_.push_back("added:" + t); });
  });
  third = l10n_.Bind("BtnYes", [&](const std::string& text) { events_.push_back("third:" + text); });
  listenerSelf = l10n_.AddListener([&] {
    events_.push_back("listener");
    l10n_.RemoveListener(listenerSelf);
    l10n_.RemoveListener(listenerOther);
  });
  listenerOther = l10n_.AddListener([&] { events_.push_back("other"); });

  events_.clear();
  l10n_.ChangeLanguage(Language::French);
  // third was unbound before its turn and is skipped. The binding added midway shows up once, from
  // Bind itself, with the empty French BtnNo; the running pass does not call it again.
  // listenerOther was removed by the listener before it.
  EXPECT_THAT(events_, ElementsAre("self:Oui", "x", "second:Oui", "added:", "listener"));

  events_.clear();
  l10n_.ChangeLanguage(Language::English);
  // Only second and the added binding are left. The text is now Yes, so second does not add
  // another one.
  EXPECT_THAT(events_, ElementsAre("second:Yes", "added:No"));
}

// The outer change hands Oui to the first binding, which switches back to English; the inner
// change sets both labels to Yes. When the outer pass resumes it must not give the second label
// the French text it began with.
TEST_F(LocalizationChangeTest, ANestedChangeLeavesEveryLabelInTheFinalLanguage) {
  std::string first, second;
  l10n_.Bind("BtnYes", [&](const std::string& text) {
    first = text;
    if (text == "Oui") l10n_.ChangeLanguage(Language::English);
  });
  l10n_.Bind("BtnYes", [&](const std::string& text) { second = text; });
  l10n_.ChangeLanguage(Language::French);
  EXPECT_EQ(l10n_.CurrentLanguage(), Language::English);
  EXPECT_EQ(first, "Yes");
  EXPECT_EQ(second, "Yes");
}

TEST_F(LocalizationChangeTest, AnInvalidLanguageIsRefusedAndChangesNothing) {
  l10n_.ChangeLanguage(Language::French);
  // Added after the valid change, so an entry in events_ could only come from the refused one.
  // Starting from French also shows that a refusal does not fall back to English.
  l10n_.AddListener([&] { events_.push_back("listener"); });
  capture_.Clear();
  l10n_.ChangeLanguage(static_cast<Language>(kLanguageCount));
  EXPECT_EQ(l10n_.CurrentLanguage(), Language::French);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(capture_.errors().size(), 1u);
}

TEST_F(LocalizationChangeTest, ReloadingRefreshesBoundLabels) {
  std::string label;
  l10n_.Bind("BtnYes", [&](const std::string& text) { label = text; });
  // No language change takes place here; the load itself pushes the new text to the binding, which
  // outlives the old table.
  l10n_.LoadText("language\tkey\ttext\nEnglish\tBtnYes\tYes please\n", "reload");
  EXPECT_EQ(label, "Yes please");
  EXPECT_FALSE(l10n_.HasText(Language::French, "BtnYes")) << "a load replaces the whole table";
}

TEST_F(LocalizationTest, FollowOnSceneIsLoadedOnlyWhenSet) {
  l10n_.LoadFollowOnScene();  // nothing set: no effect, no crash
  int loads = 0;
  // The hook replaces itself while it is running, so the caller must not depend on the stored
  // function after the call begins. The second load then finds nothing set and the count stays at
  // 1.
  l10n_.SetFollowOnScene([&] {
    ++loads;
    l10n_.SetFollowOnScene(nullptr);  // the new scene takes the hook down while it runs
  });
  l10n_.LoadFollowOnScene();
  l10n_.LoadFollowOnScene();
  EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace engine
