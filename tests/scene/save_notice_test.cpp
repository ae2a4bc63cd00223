// The save notice: hidden while saving works, shown (once, with one log line) while it fails, gone again when
// it works; shown for good when progress lives in memory only.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/text/language.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sqlite/background_store.hpp"
#include "scene/game_session.hpp"
#include "scene/save_notice.hpp"
#include "support/file_size_limit.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

// Starts a whole session on the game's own assets, with progress kept under `data`. The error text
// is dropped, and callers use the result without a null check.
std::unique_ptr<GameSession> Session(const std::filesystem::path& data, engine::Log& log) {
  SessionOptions options;
  options.assetsDir = DUOVEX_ASSETS_DIR;
  options.dataDir = data;
  std::string error;
  return GameSession::Create(options, log, error);
}

// A notice that is missing from the tree counts as hidden, and so does one whose parent is
// inactive.
bool NoticeShown(GameSession& session) {
  const engine::Node* notice = session.world().Find(SaveNotice::kNodeName);
  return notice != nullptr && notice->activeInHierarchy();
}

TEST(SaveNoticeTest, FollowsTheStoresFailures) {
  support::TempDir dir;
  engine::Log log;
  engine::LogCapture capture(log);
  auto session = Session(dir.path() / "data", log);
  // The cast to a reference throws if the session runs on another kind of store, so the test
  // cannot go on without the background writer it is about.
  auto& store = dynamic_cast<platform::BackgroundStore&>(session->store());
  session->world().Frame(1.0f / 60.0f);
  EXPECT_FALSE(NoticeShown(*session));

  {
    // Each value is 64 KiB against a limit of 16 KiB, so the writes cannot succeed. The limit
    // lasts until the end of this block.
    support::FileSizeLimit full(16 * 1024);  // the disk is full
    for (int level = 2; level < 5; ++level) {
      // The letter changes with each round, c, d and then e, so every flush has a new value to
      // write.
      store.SetString("padding", std::string(64 * 1024, static_cast<char>('a' + level)));
      store.Flush();
      // Writing happens in the background. The result has to be in before the frame in which the
      // notice looks at it.
      store.WaitUntilWritten();
      session->world().Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(NoticeShown(*session));
    // Three failed rounds, but one line: a lasting failure is reported when it begins.
    EXPECT_EQ(capture.errors().size(), 1u);
  }

  store.DeleteKey("padding");
  store.Flush();
  store.WaitUntilWritten();
  session->world().Frame(1.0f / 60.0f);
  EXPECT_FALSE(NoticeShown(*session));
}

TEST(SaveNoticeTest, StaysWhenProgressLivesInMemoryOnly) {
  support::TempDir dir;
  // A plain file stands where the data folder should be, so no folder can be opened there.
  std::ofstream(dir.path() / "not-a-folder") << "x";
  engine::Log log;
  auto session = Session(dir.path() / "not-a-folder", log);
  // No frame has run yet, so the notice must already be up when the session is created.
  EXPECT_TRUE(NoticeShown(*session));
}

TEST(SaveNoticeTest, SpeaksThePlayersLanguage) {
  support::TempDir dir;
  engine::Log log;
  auto session = Session(dir.path() / "data", log);
  session->localization().ChangeLanguage(engine::Language::German);
  session->world().Frame(1.0f / 60.0f);
  const engine::Node* text = session->scene().canvas->Find("SaveNoticeWatcher/SaveNotice/Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<engine::Label>()->text, "Fortschritt kann gerade nicht gespeichert werden");
}

}  // namespace
}  // namespace Vessik::Duovex
