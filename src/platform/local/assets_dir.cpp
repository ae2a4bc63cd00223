/*
 * Finds the data folder by reading the running binary's path and testing one folder relative to
 * it, with the build's source tree as the fallback.
 */
#include "platform/local/assets_dir.hpp"

#include <system_error>

namespace platform {

std::optional<std::filesystem::path> ThisExecutable() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return std::nullopt;
  return self;
}

std::filesystem::path FindAssetsDir(const std::optional<std::filesystem::path>& executable,
                                    const std::filesystem::path& dataFromBin,
                                    const std::filesystem::path& buildTreeAssets) {
  if (executable) {
    // With /opt/bin/duovex and "../share/duovex" this gives /opt/share/duovex: normalizing cancels
    // "bin" against "..".
    const std::filesystem::path installed = (executable->parent_path() / dataFromBin).lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_regular_file(installed / "scene.json", ec)) return installed;
  }
  return buildTreeAssets;
}

}  // namespace platform
