#pragma once
// The device's share sheet: the app hands it a text or a picture and is told nothing of what the player
// then does with it.

#include <string>
#include <string_view>

namespace engine {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void ShareText(std::string_view text) = 0;
  // `picture` is an asset name of the game's pictures ("images/share.png").
  virtual void ShareImage(std::string_view picture) = 0;
};

}  // namespace engine
