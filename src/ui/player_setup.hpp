#pragma once
// Steps of the creation rule shared by the two audio players (one live player per kind for the whole run).

#include <string_view>

namespace engine {
class AudioSource;
class Component;
}  // namespace engine

namespace Vessik::Duovex {

// A second player of a kind: hides its whole object at once (so it never starts or plays) and destroys it at
// the end of the frame.
void RemoveSecondPlayer(engine::Component& self);

// Reads the integer under `key` (default 1) and mutes `source` when it is 0, unmutes it otherwise. Returns
// whether it muted. Objects of this world live for the whole run (there is no other scene to load), so
// nothing else is needed to keep a player across screens.
bool ApplyStoredMute(engine::Component& self, engine::AudioSource* source, std::string_view key);

}  // namespace Vessik::Duovex
