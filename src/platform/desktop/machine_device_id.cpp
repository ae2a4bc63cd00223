#include "platform/desktop/machine_device_id.hpp"

#include <cstring>

#include "platform/desktop/systemd_library.hpp"

namespace platform {

std::optional<std::string> MachineAppSpecificId(const Id128& appId) {
  std::string error;
  const SystemdLibrary* sd = SystemdLibrary::Open(error);
  if (sd == nullptr) return std::nullopt;
  sd_id128_t app{};
  std::memcpy(app.bytes, appId.data(), appId.size());
  sd_id128_t id{};
  // Fails without a machine id, and for one of all zeros ("not set yet": an image not yet booted).
  if (sd->sd_id128_get_machine_app_specific(app, &id) < 0) return std::nullopt;
  return Hex(id.bytes, sizeof id.bytes);
}

std::string MachineDeviceIdentity::DeviceUniqueIdentifier() {
  if (const std::optional<Id128> app = ParseId128(appId_); app && derive_) {
    if (std::optional<std::string> id = derive_(*app)) return *id;
  }
  return KeptRandomDeviceId(store_);
}

}  // namespace platform
