// Local reminders: cancelled at creation and on return, the eight rows in order on going away and at quit,
// the texts kept in the language of their first use, and the reminders switch.
#include <gtest/gtest.h>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/text/localization.hpp"
#include "services/notification.hpp"
#include "support/service_doubles.hpp"

namespace Vessik::Plus {
namespace {

// Gives each test a world with one Notification wired to a recording service. The members are
// destroyed in reverse order, so the world goes before the service, texts, store and log that it
// points at; keep world last.
class Reminders : public ::testing::Test {
 protected:
  Reminders() : capture(log), texts(log) {
    texts.LoadFile(std::string(DUOVEX_ASSETS_DIR) + "/texts.tsv");
    world = std::make_unique<engine::World>(log, store);
    world->SetLocalization(&texts);
  }
  Notification& Create() {
    // The service pointer is set inside the callback because creation itself already cancels
    // reminders: the first test expects that call to be recorded by the time Create returns.
    return world->CreateNode("Notification").AddComponentWith<Notification>([&](Notification& n) {
      n.service = &service;
    });
  }

  engine::Log log;
  engine::LogCapture capture;
  engine::MemoryStore store;
  engine::Localization texts;
  support::RecordingNotifications service;
  std::unique_ptr<engine::World> world;
};

TEST_F(Reminders, CreationCancelsWhatAnEarlierRunLeft) {
  // Something must be pending before the component exists, otherwise the empty list below would
  // prove nothing.
  service.Send({});
  Create();
  EXPECT_TRUE(service.pending.empty());
  EXPECT_EQ(service.cancels, 1);
}

TEST_F(Reminders, GoingAwayHandsOverTheEightRowsInOrder) {
  Create();
  world->NotifyPause(true);
  EXPECT_TRUE(capture.Contains("OnApplicationPause:True"));
  struct Row {
    double delay;
    const char* key;
  };
  // Delays are in seconds and deliberately unsorted: 259200 is three days, 604800 seven days, 4500
  // is 75 minutes and 86400 one day. Each of the four texts appears twice.
  const Row rows[] = {{259200, "Notice03"}, {604800, "Notice04"}, {4500, "Notice01"},  {86400, "Notice02"},
                      {150000, "Notice03"}, {300000, "Notice04"}, {40000, "Notice01"}, {20000, "Notice02"}};
  // An assertion rather than an expectation, because the loop indexes eight entries and a shorter
  // list would be read past its end.
  ASSERT_EQ(service.pending.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const engine::LocalNotification& n = service.pending[i];
    EXPECT_EQ(n.delaySeconds, rows[i].delay);
    EXPECT_EQ(n.title, texts.GetText("NoticeTitle"));
    EXPECT_EQ(n.text, texts.GetText(rows[i].key));
    EXPECT_FALSE(n.text.empty());
    EXPECT_EQ(n.smallIcon, 0);
    EXPECT_FLOAT_EQ(n.smallIconColor.r, 1.0f);
    EXPECT_FLOAT_EQ(n.smallIconColor.g, 0.3f);
    EXPECT_FLOAT_EQ(n.smallIconColor.b, 0.15f);
    EXPECT_FLOAT_EQ(n.smallIconColor.a, 1.0f);
  }
}

TEST_F(Reminders, ComingBackAMinuteLaterLeavesNoReminder) {
  Create();
  world->NotifyPause(true);
  // 3600 frames of 1/60 second make the minute of game time.
  for (int i = 0; i < 3600; ++i) world->Frame(1.0f / 60.0f);
  world->NotifyPause(false);
  EXPECT_TRUE(capture.Contains("OnApplicationPause:False"));
  EXPECT_TRUE(service.pending.empty());
}

TEST_F(Reminders, GoingAwayThenQuittingSchedulesThemTwice) {
  Create();
  world->NotifyPause(true);
  // Counted after the pause has written its own line, so the comparison below sees only what
  // quitting adds.
  const std::size_t lines = capture.lines().size();
  world->NotifyQuit();
  // Eight from the pause plus eight from quitting: the second batch neither replaces nor cancels
  // the first.
  EXPECT_EQ(service.pending.size(), 16u);
  EXPECT_EQ(capture.lines().size(), lines) << "quitting writes no log line";
}

TEST_F(Reminders, TheLanguageOfTheFirstUseIsKeptUntilRestart) {
  Create();
  world->NotifyPause(true);
  const std::string english = service.pending[0].text;
  world->NotifyPause(false);
  texts.ChangeLanguage(engine::Language::French);
  // If both languages gave the same text, the check that the English one is kept would pass
  // without any caching. Notice03 is the key because it is the text of row one, which is
  // pending[0].
  ASSERT_NE(texts.GetText("Notice03"), english);
  world->NotifyPause(true);
  EXPECT_EQ(service.pending[0].text, english);

  // The next run reads the texts afresh.
  auto next = std::make_unique<engine::World>(log, store);
  next->SetLocalization(&texts);
  support::RecordingNotifications nextService;
  next->CreateNode("Notification").AddComponentWith<Notification>([&](Notification& n) {
    n.service = &nextService;
  });
  next->NotifyPause(true);
  // The texts object is still set to French, so a new component in a new world must pick up
  // French. The kept text therefore belongs to one run and is not shared between components.
  EXPECT_EQ(nextService.pending[0].text, texts.GetText("Notice03"));
}

TEST_F(Reminders, TheSettingsSwitchTurnsSendingOff) {
  Notification& n = Create();
  EXPECT_TRUE(n.remindersOn()) << "on by default";
  // The switch is changed after the component was created, so it has to be read when sending and
  // not once at startup.
  store.SetInt(kRemindersKey, 0);
  world->NotifyPause(true);
  world->NotifyQuit();
  EXPECT_TRUE(service.sent.empty());
  store.SetInt(kRemindersKey, 1);
  world->NotifyPause(true);
  EXPECT_EQ(service.sent.size(), 8u);
}

}  // namespace
}  // namespace Vessik::Plus
