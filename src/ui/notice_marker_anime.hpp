#pragma once
// The beat of a notice marker: while shown, its node swells and settles about once a second, in real time,
// so it keeps beating while the game is paused and whatever the board's tweens do. With the settings
// panel's reduced motion on, it stands still.

#include "engine/core/component.hpp"

namespace Vessik::Duovex {

class NoticeMarkerAnime : public engine::Component {
 public:
  float period = 1.1f;      // seconds of one beat
  float amplitude = 0.14f;  // the largest extra scale

  void Update() override;
};

}  // namespace Vessik::Duovex
