#include "ui/haptics.hpp"

#include <array>

#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"
#include "engine/services/vibrator.hpp"
#include "ui/setting_toggles.hpp"

namespace Vessik::Duovex {

namespace {

// Long enough to feel on a phone's motor (a tick under 10 ms is lost on many) and short enough not to
// blur into the next shot; a failure is a buzz, a clear two ticks.
constexpr std::array<int, 1> kTick{14};
constexpr std::array<int, 1> kBuzz{120};
constexpr std::array<int, 3> kDoubleTick{14, 70, 14};
constexpr std::array<int, 1> kSoftTick{7};
constexpr std::array<int, 1> kSoftBuzz{45};
constexpr std::array<int, 3> kSoftDoubleTick{7, 70, 7};

}  // namespace

std::span<const int> Haptics::Pattern(Cue cue, bool reduced) {
  switch (cue) {
    case Cue::Landed:
      return reduced ? std::span<const int>(kSoftTick) : std::span<const int>(kTick);
    case Cue::Failed:
      return reduced ? std::span<const int>(kSoftBuzz) : std::span<const int>(kBuzz);
    case Cue::Cleared:
      return reduced ? std::span<const int>(kSoftDoubleTick) : std::span<const int>(kDoubleTick);
  }
  return {};
}

void Haptics::Play(Cue cue) {
  if (vibrator == nullptr) return;
  engine::KeyValueStore& store = world().store();
  if (store.GetInt(kHapticsKey, 1) == 0) return;
  vibrator->Vibrate(Pattern(cue, store.GetInt(kReduceMotionKey, 0) != 0));
}

}  // namespace Vessik::Duovex
