// What start-up decodes ahead of the first draw: the pictures shown, not those of hidden nodes.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/sprite.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/ui/ui.hpp"
#include "platform/sdl/asset_preload.hpp"

namespace platform {
namespace {

TEST(PicturesUnder, OnlyShownPicturesEachOnceWhateverHidesTheRest) {
  engine::Log log;
  engine::MemoryStore store;
  engine::World world(log, store);
  engine::Node& shown = world.CreateNode("Menu");
  shown.CreateChild("A").AddComponent<engine::Image>().picture = "images/button.png";
  shown.CreateChild("B").AddComponent<engine::Image>().picture = "images/button.png";
  shown.CreateChild("C").AddComponent<engine::SpriteRenderer>().picture = "images/dot.png";
  shown.CreateChild("Plain").AddComponent<engine::Image>();  // a rectangle: no picture at all

  engine::Node& popup = world.CreateNode("Popup");
  popup.CreateChild("Panel").AddComponent<engine::Image>().picture = "images/panel.png";
  popup.SetActive(false);  // hidden by its parent
  engine::Node& off = shown.CreateChild("Off");
  off.AddComponent<engine::SpriteRenderer>().picture = "images/rim.png";
  off.SetActive(false);  // hidden itself

  EXPECT_EQ(platform::PicturesUnder(world.root()),
            (std::vector<std::string>{"images/button.png", "images/dot.png"}));
}

}  // namespace
}  // namespace platform
