// The game's data files damaged in place: a value of the wrong type, a folder or a FIFO where a file should
// be. Each costs one error line and its defaults; the game starts, and nothing aborts or hangs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_game.hpp"
#include "engine/core/log.hpp"
#include "scene/game_session.hpp"
#include "support/temp_dir.hpp"

namespace Vessik::Duovex {
namespace {

namespace fs = std::filesystem;

// Every text file the game reads from its assets folder.
std::vector<fs::path> TextAssets(const fs::path& assets) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".json" || extension == ".tsv"))
      files.push_back(fs::relative(entry.path(), assets));
  }
  return files;
}

class DamagedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new support::TempDir();
    fs::copy(DUOVEX_ASSETS_DIR, assets(), fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    delete temp_;
    temp_ = nullptr;
  }
  static fs::path assets() { return temp_->path() / "assets"; }

  // Starts a session on the damaged assets and counts its error lines; `name` is put back afterwards.
  std::size_t ErrorsOfAStart(const fs::path& name) {
    engine::Log log;
    engine::LogCapture capture(log);
    SessionOptions options;
    options.assetsDir = assets();
    options.dataDir = temp_->path() / "data";
    options.storeOnThread = false;
    std::string error;
    auto session = GameSession::Create(options, log, error);
    EXPECT_NE(session, nullptr) << error;
    if (session) session->world().Frame(session->world().time().fixedDeltaTime);
    session.reset();
    const fs::path file = assets() / name;
    fs::remove_all(file);
    fs::copy_file(fs::path(DUOVEX_ASSETS_DIR) / name, file);
    return capture.errors().size();
  }

  static support::TempDir* temp_;
};

support::TempDir* DamagedAssets::temp_ = nullptr;

TEST_F(DamagedAssets, AValueOfTheWrongTypeIsOneLine) {
  std::ofstream(assets() / "maker_pages.json") << R"({"brelt": 12, "facebook": "https://example.org/"})";
  EXPECT_EQ(ErrorsOfAStart("maker_pages.json"), 1u);
}

// Each start must end (a FIFO read in the old way blocked it for ever) and must not abort; the files this
// game reads say why in a line (a few, such as palette.json for the picture generator or a page's own
// layouts, are not read here at all).
TEST_F(DamagedAssets, AFolderOrAFifoInPlaceOfAnyTextFileStartsTheGameWithALineForIt) {
  const std::vector<fs::path> files = TextAssets(assets());
  ASSERT_GE(files.size(), 25u);
  std::size_t told = 0;
  for (const fs::path& name : files) {
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(name.string() + (fifo ? " as a FIFO" : " as a folder"));
      const fs::path file = assets() / name;
      fs::remove(file);
      if (fifo) {
        ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
      } else {
        fs::create_directory(file);
      }
      if (ErrorsOfAStart(name) >= 1u) ++told;
    }
  }
  EXPECT_GE(told, 2 * (files.size() - 3));
}

TEST(DamagedDataFolder, AFifoNamedAsTheEventsFileDoesNotHoldTheStart) {
  support::TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "events.jsonl").c_str(), 0644), 0);
  engine::Log log;
  engine::LogCapture capture(log);
  SessionOptions options;
  options.assetsDir = DUOVEX_ASSETS_DIR;
  options.dataDir = dir.path();
  options.storeOnThread = false;
  std::string error;
  auto session = GameSession::Create(options, log, error);
  ASSERT_NE(session, nullptr) << error;
  session->StartPlay();  // the first event: start1
  session->Quit();
  const auto& errors = capture.errors();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& e) {
                            return e.find("events.jsonl is not a regular file") != std::string::npos;
                          }),
            1);
}

TEST(ScreenshotFolder, IsTheDataFolderElseTheStateFolderNeverTheCurrentOne) {
  EXPECT_EQ(ScreenshotFolder("/data", std::filesystem::path("/state")), "/data");
  EXPECT_EQ(ScreenshotFolder("", std::filesystem::path("/state")), "/state");
  EXPECT_EQ(ScreenshotFolder("", std::nullopt), "");
}

}  // namespace
}  // namespace Vessik::Duovex
