/*
 * Sends an address to SDL, first turning a store-app link into the store's web page when one is
 * configured.
 */
#include "platform/desktop/desktop_url_opener.hpp"

#include <SDL.h>

#include "engine/log.hpp"

namespace platform {

namespace {
constexpr std::string_view kStoreAppDetails = "market://details?id=";
}

std::string DesktopUrlOpener::DesktopAddress(std::string_view url) const {
  if (url.starts_with(kStoreAppDetails) && !storeWebPage_.empty())
    return storeWebPage_ + std::string(url.substr(kStoreAppDetails.size()));
  return std::string(url);
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
  const std::string address = DesktopAddress(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    log_.Write("cannot open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
