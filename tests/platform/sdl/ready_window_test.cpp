// A loaded interstitial is kept ready while the level plays: its window is filled with the game it will
// show and its pictures and texts are loaded a piece a frame, so that the frame that shows it (the one that
// also starts the next board) loads nothing.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/ui/ui.hpp"
#include "services/iad.hpp"
#include "support/render_fixture.hpp"

namespace {

engine::Node* ReadyWindow(const engine::World& world, std::string_view name) {
  const auto& ready = world.readyWindows();
  const auto at =
      std::find_if(ready.begin(), ready.end(), [name](const engine::Node* n) { return n->name() == name; });
  return at == ready.end() ? nullptr : *at;
}

std::size_t Loaded(support::DrawnSession& d) {
  return d.renderer.textures().size() + d.renderer.labels().size();
}

TEST(ReadyWindow, ALoadedInterstitialShowsWithoutLoadingAnything) {
  support::DrawnSession d({390.0f, 844.0f});
  d.session->StartPlay();
  d.Frames(60);  // the interstitial loads in half a second
  engine::Node* window = ReadyWindow(d.session->world(), "AdInterstitial");
  ASSERT_NE(window, nullptr) << "a loaded interstitial is kept ready";
  ASSERT_FALSE(window->activeSelf());
  const auto* name = window->Find("Card/Name") != nullptr
                         ? window->Find("Card/Name")->GetComponent<engine::Label>()
                         : nullptr;
  ASSERT_NE(name, nullptr);
  ASSERT_FALSE(name->text.empty()) << "filled with the game it will show";

  // A piece a frame: a drawn frame loads at most one of the window's parts.
  std::size_t before = Loaded(d);
  int framesLoading = 0;
  for (int i = 0; i < 20; ++i) {
    d.Frames(1);
    const std::size_t now = Loaded(d);
    if (now != before) ++framesLoading;
    before = now;
  }
  EXPECT_GE(framesLoading, 2) << "the window's parts were not loaded a piece a frame";
  EXPECT_EQ(d.renderer.labels().TexturesOf(name->text), 1u);

  Vessik::Plus::IAD::IADs->AdToShow->Show();
  d.Frames(1);
  ASSERT_TRUE(window->activeInHierarchy());
  EXPECT_EQ(Loaded(d), before) << "the frame that shows it loads nothing";
  EXPECT_EQ(d.renderer.labels().TexturesOf(name->text), 1u);
  EXPECT_EQ(ReadyWindow(d.session->world(), "AdInterstitial"), window) << "kept on the list while it shows";
}

}  // namespace
