#pragma once
// The small notice that tells the player their progress cannot be saved right now (a full disk, a read-only
// file, no usable progress file at all). With a store behind a writer thread it follows the store's state
// every frame: shown while saving fails, gone once it works again; the store's reports reach the log from
// here too, on the game's thread. Without one (progress kept in memory only) it stays shown.

#include "engine/core/component.hpp"

namespace engine {
class Node;
}
namespace platform {
class BackgroundStore;
}

namespace Vessik::Duovex {

class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kNodeName = "SaveNotice";
  static constexpr const char* kText = "Progress cannot be saved right now";
  static constexpr const char* kTextKey = "TxtSaveFailed";  // the notice in the player's language

  platform::BackgroundStore* store = nullptr;  // not owned; outlives the scene; null: never saved
  engine::Node* notice = nullptr;              // the label's node, shown while saving fails

  void Update() override;
};

// Adds the notice near the bottom of `canvas`, watching `store` (hidden until it fails), or shown for good
// when `store` is null.
SaveNotice& AddSaveNotice(engine::Node& canvas, platform::BackgroundStore* store);

}  // namespace Vessik::Duovex
