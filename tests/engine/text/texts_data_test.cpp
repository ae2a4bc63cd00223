// Checks the game's real texts file: it must load cleanly and hold every key in every language, and no
// translation may lose or invent a placeholder of the English text.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/text/language.hpp"
#include "engine/text/localization.hpp"

namespace engine {
namespace {

constexpr std::string_view kTextKeys[] = {
    "AppName",      "BtnChose",     "BtnClose",     "BtnDownload",     "BtnFollow",    "BtnLater",
    "BtnNever",     "BtnNow",       "BtnOpen",      "BtnStart",        "BtnYes",       "Notice01",
    "Notice02",     "Notice03",     "Notice04",     "NoticeTitle",     "RateUsTxt",    "ShareMsg",
    "TitleUnlock",  "TxtInvite",    "TxtLanguage",  "TxtLevelNum",     "TxtLvNum",     "TxtMoregame",
    "TxtOpenLink",  "TxtRateUs",    "TxtSetting",   "TxtUnlockDetail", "TitleMission", "TxtMission01",
    "TxtMission02", "TxtMission03", "TxtMission04", "TxtMission05",    "TxtMission06",
};
// Labels of the screens beyond that list: the settings panel's controls and the share panel's, the web
// page's loading screen, and the notices of progress that cannot be saved and of a second copy.
constexpr std::string_view kScreenKeys[] = {
    "BtnHome",      "BtnReplay",    "TxtSound",   "TxtMusic",      "TxtOutcomeCue",     "TxtReduceMotion",
    "TxtReminders", "TxtWebsite",   "TxtShare",   "BtnCopy",       "BtnSave",           "BtnEmail",
    "TxtNoPicture", "TxtVibration", "TxtLoading", "TxtSaveFailed", "TxtAlreadyRunning",
};
// The daily challenge's texts, beyond the lists above.
constexpr std::string_view kDailyKeys[] = {
    "TxtDaily",       "TxtDailyCaption", "TxtDailyDate",  "TxtMonth01",       "TxtMonth02",    "TxtMonth03",
    "TxtMonth04",     "TxtMonth05",      "TxtMonth06",    "TxtMonth07",       "TxtMonth08",    "TxtMonth09",
    "TxtMonth10",     "TxtMonth11",      "TxtMonth12",    "TitleDailyResult", "TxtDailyTries", "TxtDailyTime",
    "TxtDailyStreak", "TxtDailyBest",    "TxtDailyShare",
};
constexpr std::string_view kAssetKeys[] = {"Hello", "LocalizedSprite"};

const std::filesystem::path kTextsFile = std::filesystem::path(DUOVEX_ASSETS_DIR) / "texts.tsv";

class TextsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(kTextsFile)) << "missing texts file " << kTextsFile;
    loaded_ = l10n_.LoadFile(kTextsFile);
  }
  Log log_;
  LogCapture capture_{log_};
  Localization l10n_{log_};
  int loaded_ = 0;
};

TEST_F(TextsDataTest, LoadsWithoutAnyErrorLine) {
  EXPECT_GT(loaded_, 0);
  for (const std::string& error : capture_.errors()) ADD_FAILURE() << error;
}

TEST_F(TextsDataTest, EveryLanguageHasEveryKeyWithText) {
  ASSERT_EQ(std::size(kTextKeys), 35u);
  for (int i = 0; i < kLanguageCount; ++i) {
    const auto language = static_cast<Language>(i);
    for (std::string_view key : kScreenKeys)
      EXPECT_FALSE(l10n_.GetTextIn(language, key).empty())
          << LanguageName(language) << " has no text for " << key;
    for (std::string_view key : kTextKeys) {
      EXPECT_FALSE(l10n_.GetTextIn(language, key).empty())
          << LanguageName(language) << " has no text for " << key;
    }
    for (std::string_view key : kDailyKeys) {
      EXPECT_FALSE(l10n_.GetTextIn(language, key).empty())
          << LanguageName(language) << " has no text for " << key;
    }
    for (std::string_view key : kAssetKeys) {
      EXPECT_FALSE(l10n_.GetTextIn(language, key).empty())
          << LanguageName(language) << " has no asset for " << key;
    }
  }
}

TEST_F(TextsDataTest, HoldsNoKeyOutsideTheKnownList) {
  std::set<std::string_view> known(std::begin(kTextKeys), std::end(kTextKeys));
  known.insert(std::begin(kDailyKeys), std::end(kDailyKeys));
  known.insert(std::begin(kAssetKeys), std::end(kAssetKeys));
  known.insert(std::begin(kScreenKeys), std::end(kScreenKeys));
  l10n_.ForEachText([&](Language language, std::string_view key, std::string_view) {
    EXPECT_TRUE(known.contains(key)) << LanguageName(language) << " has an unknown key " << key;
  });
}

TEST_F(TextsDataTest, EveryTranslationKeepsTheEnglishPlaceholders) {
  auto placeholders = [](std::string_view text) {
    const std::vector<int> indices = PlaceholderIndices(text);
    return std::set<int>(indices.begin(), indices.end());
  };
  l10n_.ForEachText([&](Language language, std::string_view key, std::string_view text) {
    const std::set<int> english = placeholders(l10n_.GetTextIn(Language::English, key));
    EXPECT_EQ(placeholders(text), english) << LanguageName(language) << " " << key << ": \"" << text << "\"";
  });
  // The level caption is formatted with the level number; without {0} the number would never show.
  EXPECT_EQ(placeholders(l10n_.GetTextIn(Language::English, "TxtLevelNum")), std::set<int>{0});
}

}  // namespace
}  // namespace engine
