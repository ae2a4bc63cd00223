/*
 * Stateless helpers that reach node, store and source through what the caller passes.
 */
#include "ui/player_setup.hpp"

#include "engine/audio.hpp"
#include "engine/node.hpp"
#include "engine/world.hpp"

namespace Vessik::Duovex {

void RemoveSecondPlayer(engine::Component& self) {
  self.node().SetActive(false);
  self.node().Destroy();
}

bool ApplyStoredMute(engine::Component& self, engine::AudioSource* source, std::string_view key) {
  // An absent key reads as 1, and a nonzero value leaves the sound on.
  const bool muted = self.world().store().GetInt(key, 1) == 0;
  if (source != nullptr) source->SetMute(muted);
  return muted;
}

}  // namespace Vessik::Duovex
