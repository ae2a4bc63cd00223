#pragma once
// Opens addresses with the desktop's opener (SDL's, which runs xdg-open). A store-app link
// ("market://details?id=PACKAGE") has no handler on a desktop, so it opens the store's web page of the
// same package instead.

#include <string>

#include "engine/url_opener.hpp"

namespace engine {
class Log;
}

namespace platform {

class DesktopUrlOpener : public engine::UrlOpener {
 public:
  // `storeWebPage` is the store's web page up to and including "id=".
  DesktopUrlOpener(engine::Log& log, std::string storeWebPage)
      : log_(log), storeWebPage_(std::move(storeWebPage)) {}
  bool OpenUrl(std::string_view url) override;

  // The address really opened for `url`.
  std::string DesktopAddress(std::string_view url) const;

 private:
  engine::Log& log_;
  std::string storeWebPage_;
};

}  // namespace platform
