#include "platform/desktop/machine_device_id.hpp"

#include <glib.h>

#include <array>
#include <fstream>
#include <random>

#include "engine/kv_store.hpp"

namespace platform {

namespace {

using Id128 = std::array<guint8, 16>;

std::optional<Id128> ParseId128(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.size() != 32) return std::nullopt;
  Id128 id{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int hi = g_ascii_xdigit_value(text[2 * i]);
    const int lo = g_ascii_xdigit_value(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    id[i] = static_cast<guint8>(hi * 16 + lo);
  }
  return id;
}

std::string Hex(const guint8* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0f];
  }
  return out;
}

std::string RandomId() {
  std::random_device device;
  Id128 id{};
  for (guint8& b : id) b = static_cast<guint8>(device() & 0xff);
  id[6] = static_cast<guint8>((id[6] & 0x0f) | 0x40);
  id[8] = static_cast<guint8>((id[8] & 0x3f) | 0x80);
  return Hex(id.data(), id.size());
}

}  // namespace

std::optional<std::string> AppSpecificMachineId(std::string_view machineId, std::string_view appId) {
  const std::optional<Id128> machine = ParseId128(machineId);
  const std::optional<Id128> app = ParseId128(appId);
  if (!machine || !app) return std::nullopt;
  // An all-zero machine id is "not set yet" (an image not yet booted), not an id.
  if (*machine == Id128{}) return std::nullopt;
  GHmac* hmac = g_hmac_new(G_CHECKSUM_SHA256, machine->data(), machine->size());
  g_hmac_update(hmac, app->data(), static_cast<gssize>(app->size()));
  std::array<guint8, 32> digest{};
  gsize length = digest.size();
  g_hmac_get_digest(hmac, digest.data(), &length);
  g_hmac_unref(hmac);
  digest[6] = static_cast<guint8>((digest[6] & 0x0f) | 0x40);
  digest[8] = static_cast<guint8>((digest[8] & 0x3f) | 0x80);
  return Hex(digest.data(), 16);
}

std::string MachineDeviceIdentity::DeviceUniqueIdentifier() {
  std::string machineId;
  if (std::ifstream in(machineIdFile_); in) std::getline(in, machineId);
  if (auto id = AppSpecificMachineId(machineId, appId_)) return *id;

  std::string kept = store_.GetString(kDeviceIdKey, "");
  if (ParseId128(kept)) return kept;
  kept = RandomId();
  store_.SetString(kDeviceIdKey, kept);
  if (!store_.Flush()) throw engine::DeviceIdError("the new device identifier could not be saved");
  return kept;
}

}  // namespace platform
