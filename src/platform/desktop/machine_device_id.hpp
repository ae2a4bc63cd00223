#pragma once
// The device identifier on a desktop: the machine id (/etc/machine-id) is never handed out itself; the
// identifier is the machine's app-specific id of this game, as systemd derives one
// (sd_id128_get_machine_app_specific: HMAC-SHA256 keyed with the machine id over the game's app id, cut to
// 128 bits and marked as a version 4 UUID). It is the same for this machine and game, and says nothing of
// the machine id or of the ids other apps derive. Without a readable machine id, a random identifier is
// made once and kept in the store.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/device_identity.hpp"
#include "platform/local/stored_device_id.hpp"

namespace engine {
class KeyValueStore;
}

namespace platform {

// 32 lowercase hex digits; nullopt unless `appId` and `machineId` are each 32 hex digits (a trailing
// newline allowed).
std::optional<std::string> AppSpecificMachineId(std::string_view machineId, std::string_view appId);

class MachineDeviceIdentity : public engine::DeviceIdentity {
 public:
  MachineDeviceIdentity(engine::KeyValueStore& store, std::string appId,
                        std::filesystem::path machineIdFile = "/etc/machine-id")
      : store_(store), appId_(std::move(appId)), machineIdFile_(std::move(machineIdFile)) {}
  std::string DeviceUniqueIdentifier() override;

 private:
  engine::KeyValueStore& store_;
  std::string appId_;
  std::filesystem::path machineIdFile_;
};

}  // namespace platform
