#pragma once
// Opens an address in the browser or the store app of the device. Returns false when nothing could open
// it; the caller never learns more than that.

#include <string_view>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool OpenUrl(std::string_view url) = 0;
};

}  // namespace engine
