#pragma once
// The device identifier in a browser: a page can read no id of the device, so it is a random one made once
// and kept with the saved progress (in the browser's storage for this site).

#include "engine/services/device_identity.hpp"
#include "platform/local/stored_device_id.hpp"

namespace platform {

class BrowserDeviceIdentity : public engine::DeviceIdentity {
 public:
  explicit BrowserDeviceIdentity(engine::KeyValueStore& store) : store_(store) {}
  std::string DeviceUniqueIdentifier() override { return KeptRandomDeviceId(store_); }

 private:
  engine::KeyValueStore& store_;
};

}  // namespace platform
