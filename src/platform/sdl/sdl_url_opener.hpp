#pragma once
// Opens addresses with the desktop's opener through SDL_OpenURL; a failure is logged in one line.

#include "engine/services/url_opener.hpp"

namespace engine {
class Log;
}

namespace platform {

class SdlUrlOpener : public engine::UrlOpener {
 public:
  explicit SdlUrlOpener(engine::Log& log) : log_(log) {}
  void Open(std::string_view address) override;

 private:
  engine::Log& log_;
};

}  // namespace platform
