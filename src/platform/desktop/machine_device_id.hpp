#pragma once
// The device identifier on a desktop: the machine id (/etc/machine-id) is never handed out itself; the
// identifier is the machine's app-specific id of this game, as libsystemd derives it
// (sd_id128_get_machine_app_specific: HMAC-SHA256 keyed with the machine id over the game's app id, cut to
// 128 bits and marked as a version 4 UUID). It is the same for this machine and game, and says nothing of
// the machine id or of the ids other apps derive. Without a machine id (none, or all zeros), without
// libsystemd, or with an app id that is not 32 hex digits, a random identifier is made once and kept in the
// store.

#include <functional>
#include <optional>
#include <string>

#include "engine/services/device_identity.hpp"
#include "platform/local/stored_device_id.hpp"

namespace engine {
class KeyValueStore;
}

namespace platform {

// The machine's app-specific id for `appId`, as 32 lowercase hex digits; nullopt when there is none.
using AppSpecificId = std::function<std::optional<std::string>(const Id128& appId)>;

// libsystemd's derivation from this machine's id.
std::optional<std::string> MachineAppSpecificId(const Id128& appId);

class MachineDeviceIdentity : public engine::DeviceIdentity {
 public:
  MachineDeviceIdentity(engine::KeyValueStore& store, std::string appId,
                        AppSpecificId derive = &MachineAppSpecificId)
      : store_(store), appId_(std::move(appId)), derive_(std::move(derive)) {}
  std::string DeviceUniqueIdentifier() override;

 private:
  engine::KeyValueStore& store_;
  std::string appId_;
  AppSpecificId derive_;
};

}  // namespace platform
