#pragma once
// A store-app link ("market://details?id=PACKAGE") has no handler on a desktop: this opener turns it into
// the store's web page of the same package and hands every address on to the desktop's opener.

#include <string>

#include "engine/services/url_opener.hpp"

namespace platform {

class StoreLinkOpener : public engine::UrlOpener {
 public:
  // `storeWebPage` is the store's web page up to and including "id="; `next` must outlive this opener.
  StoreLinkOpener(engine::UrlOpener& next, std::string storeWebPage)
      : next_(next), storeWebPage_(std::move(storeWebPage)) {}
  void Open(std::string_view address) override { next_.Open(DesktopAddress(address)); }

  // The address really opened for `address`.
  std::string DesktopAddress(std::string_view address) const;

 private:
  engine::UrlOpener& next_;
  std::string storeWebPage_;
};

}  // namespace platform
