/*
 * Swaps the store-app prefix of an address for the configured web page, keeping what follows
 * "id=", and copies other addresses unchanged.
 */
#include "platform/local/store_link_opener.hpp"

namespace platform {

namespace {
constexpr std::string_view kStoreAppDetails = "market://details?id=";
}

std::string StoreLinkOpener::DesktopAddress(std::string_view address) const {
  if (address.starts_with(kStoreAppDetails) && !storeWebPage_.empty())
    return storeWebPage_ + std::string(address.substr(kStoreAppDetails.size()));
  return std::string(address);
}

}  // namespace platform
