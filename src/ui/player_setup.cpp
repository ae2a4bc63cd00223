/*
 * Reaches a player's node and the world's store through the component passed in.
 */
#include "ui/player_setup.hpp"

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/audio.hpp"
#include "engine/services/kv_store.hpp"

namespace Vessik::Duovex {

void RemoveSecondPlayer(engine::Component& self) {
  self.node().SetActive(false);
  self.node().Destroy();
}

bool ApplyStoredMute(engine::Component& self, engine::AudioSource* source, std::string_view key) {
  const bool muted = self.world().store().GetInt(key, 1) == 0;
  // Without a source the stored choice is still returned, so the caller's flag stays right.
  if (source != nullptr) source->SetMute(muted);
  return muted;
}

}  // namespace Vessik::Duovex
