// The rate prompt over a real board: the counting rule from level 8, the review routine and its fallback,
// the window's buttons, and board input held off while the window is open.
#include <gtest/gtest.h>

#include "game/progress_keys.hpp"
#include "services/rate_us_manger.hpp"
#include "support/board_fixture.hpp"
#include "support/service_doubles.hpp"

namespace Vessik::Plus {
namespace {

namespace keys = Duovex::keys;
using engine::ReviewErrorCode;
using support::Board;

// Puts a RateUsManger next to a real board. The review double and the opener are declared before
// the board so that they outlive the world holding pointers to them.
class RatePrompt : public ::testing::Test {
 protected:
  // Rebuilds everything, so a test may call it more than once. The level is stored first and the
  // extra preset runs after it, both before the world exists, so components start with these
  // values already in place.
  void Build(int levelPlayed, const Board::Preset& more = {}) {
    // Twenty equal levels with one dot to shoot at the top and one at the bottom, so a single shot
    // clears a board.
    board = std::make_unique<Board>(support::UniformTable(20, 1, 0, 1, 0), [&](engine::MemoryStore& s) {
      s.SetInt(keys::kLevelPlayed, levelPlayed);
      if (more) more(s);
    });
    engine::Node& node = board->world->CreateNode("RateUsManger");
    window = &board->world->CreateNode("RateUI");
    never = &window->CreateChild("BtnNever");
    rate = &node.AddComponentWith<RateUsManger>([&](RateUsManger& r) {
      r.RateUI = window;
      r.NeverBtn = never;
      r.Link = "market://details?id=com.brelt.duovex";
      r.review = &review;
    });
    board->world->SetUrlOpener(&opener);
    board->Frame();  // the controller starts: the window is closed
    board->Play();
  }
  // Returns -1 for a key that was never written, which keeps a missing key apart from a stored 0.
  int Stored(const char* key) const { return board->store.GetInt(key, -1); }
  // What the board does on each clear before it counts the level.
  void Clears(int n) {
    for (int i = 0; i < n; ++i) rate->RateUIAutoShow();
  }
  bool WindowOpen() const { return window->activeSelf(); }

  support::FakeReview review;
  support::RecordingUrlOpener opener;
  std::unique_ptr<Board> board;
  RateUsManger* rate = nullptr;
  engine::Node* window = nullptr;
  engine::Node* never = nullptr;
};

TEST_F(RatePrompt, StartsClosedWithBoardInputOn) {
  Build(8);
  EXPECT_EQ(RateUsManger::instance, rate);
  EXPECT_FALSE(WindowOpen());
  EXPECT_FALSE(never->activeSelf());
  EXPECT_TRUE(board->g().isGaming);
}

TEST_F(RatePrompt, ClearsBelowLevelEightCountNothing) {
  // Starts at 3 so that the twelve clears would pass the sixth count if level 7 counted at all.
  Build(7, [](engine::MemoryStore& s) { s.SetInt(keys::kShowRate, 3); });
  Clears(12);
  EXPECT_EQ(Stored(keys::kShowRate), 3);
  EXPECT_EQ(review.clients, 0);
  EXPECT_FALSE(WindowOpen());
}

TEST_F(RatePrompt, SixthCountedClearStartsTheReviewAndResetsTheCount) {
  Build(8);
  for (int i = 1; i <= 5; ++i) {
    // Taken afresh on each pass, so every single clear has to add exactly one flush rather than
    // five in total.
    const int flushes = board->store.flushCount();
    Clears(1);
    EXPECT_EQ(Stored(keys::kShowRate), i);
    EXPECT_EQ(board->store.flushCount(), flushes + 1) << "each count is saved at once";
  }
  EXPECT_EQ(review.clients, 0);
  Clears(1);
  EXPECT_EQ(review.requests.size(), 1u);
  EXPECT_EQ(Stored(keys::kShowRate), 0);
  // Reads the flushed copy too: a reset that lived only in memory would bring the prompt back
  // after a restart.
  EXPECT_EQ(std::get<int>(board->store.flushed().at(keys::kShowRate)), 0);
  EXPECT_FALSE(WindowOpen()) << "the window waits for the store's answer";
}

TEST_F(RatePrompt, AFailedRequestFallsBackToTheWindowWithTheNeverButton) {
  // Five clears are already counted, so the single one below is the sixth.
  Build(8, [](engine::MemoryStore& s) { s.SetInt(keys::kShowRate, 5); });
  review.requestError = ReviewErrorCode::StoreNotFound;
  Clears(1);
  review.CompleteRequests();
  // The review routine goes on with the world's frames, so a completed request shows its effect
  // only after one has run.
  board->Frame();
  EXPECT_TRUE(board->capture.Contains("requestFlowOperation:StoreNotFound"));
  // The value 0 is written here; had the key been left alone, Stored would give -1.
  EXPECT_EQ(Stored(keys::kInAppRate), 0);
  EXPECT_TRUE(WindowOpen());
  EXPECT_TRUE(never->activeSelf());
  EXPECT_FALSE(board->g().isGaming);
  EXPECT_TRUE(review.launches.empty());
}

TEST_F(RatePrompt, ALaunchWithoutErrorMakesTheNextPromptTheGamesOwnWindow) {
  Build(9);
  Clears(6);
  review.CompleteRequests();
  board->Frame();
  ASSERT_EQ(review.launches.size(), 1u);
  // The line must be missing before the launch completes, otherwise finding it afterwards would
  // not show that the routine waited.
  EXPECT_FALSE(board->capture.Contains("open review over !"));
  review.CompleteLaunches();
  board->Frame();
  EXPECT_TRUE(board->capture.Contains("open review over !"));
  EXPECT_EQ(Stored(keys::kInAppRate), 1);
  EXPECT_FALSE(WindowOpen());
  EXPECT_TRUE(board->g().isGaming);

  // The count restarted at 0 after the first prompt, so five clears stay below the limit and the
  // next one is the sixth again. With the stored flag at 1 it opens the window directly.
  Clears(5);
  EXPECT_FALSE(WindowOpen());
  Clears(1);
  EXPECT_TRUE(WindowOpen());
  EXPECT_TRUE(never->activeSelf());
  EXPECT_EQ(review.clients, 1) << "no second review flow";
  EXPECT_EQ(Stored(keys::kShowRate), 0);
}

TEST_F(RatePrompt, AFailedLaunchChangesNothing) {
  Build(8);
  review.launchError = ReviewErrorCode::ErrorLaunchingFlow;
  Clears(6);
  review.CompleteRequests();
  board->Frame();
  // Counted after the request has finished, so any line caused by the failed launch would show up
  // as a difference.
  const std::size_t lines = board->capture.lines().size();
  review.CompleteLaunches();
  board->Frames(2);
  // A failed launch leaves the key unwritten, unlike a failed request, which stores 0 and opens
  // the window.
  EXPECT_FALSE(board->store.HasKey(keys::kInAppRate));
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(board->capture.lines().size(), lines);
}

TEST_F(RatePrompt, AfterStorePageOrNeverNoClearCountsOrPrompts) {
  for (bool viaStore : {true, false}) {
    SCOPED_TRACE(viaStore ? "store page" : "never");
    // The double outlives each pass and must be reset so that its client count starts at zero. The
    // opener is not reset, which lets the check after the loop prove that only the store pass
    // opened a link.
    review = {};
    Build(8, [](engine::MemoryStore& s) { s.SetInt(keys::kShowRate, 2); });
    rate->RateUIShow();
    if (viaStore) {
      rate->OpenUrl();
      EXPECT_TRUE(WindowOpen()) << "the store page leaves the window open";
    } else {
      rate->NeverShow();
      EXPECT_FALSE(WindowOpen());
      EXPECT_TRUE(board->g().isGaming);
    }
    EXPECT_EQ(std::get<int>(board->store.flushed().at(keys::kAutoShowRate)), 1);
    // Starting from 2, four counted clears would reach the sixth, so twelve leave ample room for a
    // wrong prompt to appear.
    Clears(12);
    EXPECT_EQ(Stored(keys::kShowRate), 2);
    EXPECT_EQ(review.clients, 0);
  }
  EXPECT_EQ(opener.opened, std::vector<std::string>{"market://details?id=com.brelt.duovex"});
}

TEST_F(RatePrompt, TheSettingsEntryNeverShowsTheNeverButtonNorCounts) {
  // With 4 stored, any counting done by the manual entry would be visible as 5.
  Build(8, [](engine::MemoryStore& s) { s.SetInt(keys::kShowRate, 4); });
  rate->RateUIShow();
  EXPECT_TRUE(WindowOpen());
  EXPECT_FALSE(never->activeSelf());
  EXPECT_EQ(Stored(keys::kShowRate), 4);
}

TEST_F(RatePrompt, BoardTapsDoNothingWhileTheWindowIsOpen) {
  Build(8);
  rate->RateUIShow();
  // The queue length is compared as well as the shoot sound, so a tap that used up a dot silently
  // would still be caught.
  const int queued = board->g().topNums;
  board->Tap();
  board->Frames(30);
  EXPECT_EQ(board->hooks.shoot, 0);
  EXPECT_EQ(board->g().topNums, queued);

  rate->RateUIHide();
  EXPECT_FALSE(WindowOpen());
  EXPECT_FALSE(never->activeSelf());
  // The same tap now works, which shows that the window was what held the earlier one back.
  board->ShootAndWait();
  EXPECT_EQ(board->hooks.shoot, 1);
}

TEST_F(RatePrompt, TheReviewCanBeOpenedDirectly) {
  // Level 3 is below the automatic limit, so this shows that the direct call skips both the level
  // rule and the count.
  Build(3);
  rate->OpenReview();
  EXPECT_EQ(review.requests.size(), 1u);
  EXPECT_FALSE(board->store.HasKey(keys::kShowRate));
}

TEST_F(RatePrompt, TheBoardsRateCallOnAClearReachesThePrompt) {
  Build(8, [](engine::MemoryStore& s) { s.SetInt(keys::kShowRate, 1); });
  // Replaces the fixture's counting hook with the real controller, so the call travels from the
  // board's own clear. One shot clears level 8, which moves the level to 9 and the count from 1 to
  // 2.
  board->g().hooks.rateUIAutoShow = [this] { rate->RateUIAutoShow(); };
  board->ShootAndWait();
  board->Frames(60);  // the flash, then the next board
  EXPECT_EQ(board->g().levelPlayed(), 9);
  EXPECT_EQ(Stored(keys::kShowRate), 2);
}

}  // namespace
}  // namespace Vessik::Plus
