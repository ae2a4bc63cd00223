#include "platform/desktop/machine_device_id.hpp"

#include "engine/core/data_file.hpp"
#include "platform/desktop/hmac_sha256.hpp"
#include "platform/local/stored_device_id.hpp"

namespace platform {

std::optional<std::string> AppSpecificMachineId(std::string_view machineId, std::string_view appId) {
  const std::optional<Id128> machine = ParseId128(machineId);
  const std::optional<Id128> app = ParseId128(appId);
  if (!machine || !app) return std::nullopt;
  // An all-zero machine id is "not set yet" (an image not yet booted), not an id.
  if (*machine == Id128{}) return std::nullopt;
  Sha256Digest digest = HmacSha256(*machine, *app);
  digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0f) | 0x40);
  digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3f) | 0x80);
  return Hex(digest.data(), 16);
}

std::string MachineDeviceIdentity::DeviceUniqueIdentifier() {
  // The machine id is one line of 32 hex digits; a few hundred bytes is far past it.
  constexpr std::size_t kMaxMachineIdBytes = 256;
  std::string error;
  std::string machineId = engine::ReadDataFile(machineIdFile_, error, kMaxMachineIdBytes).value_or("");
  machineId = machineId.substr(0, machineId.find('\n'));
  if (auto id = AppSpecificMachineId(machineId, appId_)) return *id;
  return KeptRandomDeviceId(store_);
}

}  // namespace platform
