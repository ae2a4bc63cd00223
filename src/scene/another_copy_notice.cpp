/*
 * Recognises the start-up error by its opening words and builds the notice shown for it. The
 * language is settled first, from the stored choice, then the device's language, then English; the
 * text is looked up after that, and a built-in sentence stands behind the table, so the notice is
 * never empty.
 */
#include "scene/another_copy_notice.hpp"

#include <optional>
#include <variant>

#include "engine/core/log.hpp"
#include "engine/text/language.hpp"
#include "engine/text/localization.hpp"
#include "game/progress_keys.hpp"
#include "platform/sqlite/sqlite_store.hpp"

namespace Vessik::Duovex {
namespace {

constexpr std::string_view kAnotherCopy = "another copy of Duovex";
constexpr const char* kNoticeKey = "TxtAlreadyRunning";
constexpr const char* kEnglishNotice =
    "Duovex is already open. Your progress stays with that copy: close it to play here.";

// An empty folder, a failed read, an absent key or a value that is not a string all end as no
// language, which sends the caller on to the device's language.
std::optional<engine::Language> StoredLanguage(const std::filesystem::path& dataDir, engine::Log& quiet) {
  if (dataDir.empty()) return std::nullopt;
  const auto entries = platform::SqliteStore::ReadEntries(dataDir, quiet);
  if (!entries) return std::nullopt;
  for (const engine::StoredEntry& entry : *entries) {
    if (entry.key != keys::kUserLanguage) continue;
    if (const auto* name = std::get_if<std::string>(&entry.value)) return engine::ParseLanguage(*name);
  }
  return std::nullopt;
}

}  // namespace

// Only the start is compared, so details may follow it in the error; rewording that opening at its
// source means changing the prefix here too.
bool IsAnotherCopyError(std::string_view error) { return error.starts_with(kAnotherCopy); }

std::string AnotherCopyNotice(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
                              std::string_view deviceLanguage) {
  engine::Log quiet;  // the second copy has said its one line already
  std::optional<engine::Language> language = StoredLanguage(dataDir, quiet);
  if (!language) language = engine::ParseLanguage(deviceLanguage);
  engine::Localization texts(quiet);
  texts.LoadFile(assetsDir / "texts.tsv");
  std::string notice = texts.GetTextIn(language.value_or(engine::Language::English), kNoticeKey);
  // Covers a language whose row or column has no text for this key.
  if (notice.empty()) notice = texts.GetTextIn(engine::Language::English, kNoticeKey);
  return notice.empty() ? kEnglishNotice : notice;
}

}  // namespace Vessik::Duovex
