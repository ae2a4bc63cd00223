#pragma once
// The device's unique identifier: a text that stays the same for this device and this app.

#include <stdexcept>
#include <string>

namespace engine {

// What a failed read of the identifier throws.
struct DeviceIdError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DeviceIdentity {
 public:
  virtual ~DeviceIdentity() = default;
  // Throws DeviceIdError when the identifier cannot be read.
  virtual std::string DeviceUniqueIdentifier() = 0;
};

}  // namespace engine
