/*
 * Turns an asset name into a path in two stages, a check of the text alone and then a check of
 * what the disk holds. ResolveAssetPath refuses a bad name before it touches the disk, then brings
 * both the folder and the file to canonical form and compares them. Each refusal sets error and
 * returns nothing; on success error is left as it was.
 */
#include "engine/core/asset_path.hpp"

#include <algorithm>
#include <system_error>

namespace engine {

bool IsPlainAssetName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound includes name.size() so that a trailing slash still yields a last, empty part: for
  // "a/" start becomes 2, the part is empty and the name is refused.
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ResolveAssetPath(const std::filesystem::path& assetsDir,
                                                      std::string_view name, std::string& error) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (!IsPlainAssetName(name)) {
    error = "refused the asset name " + quoted + ": not a relative name inside the assets folder";
    return std::nullopt;
  }
  std::error_code ec;
  const std::filesystem::path root = std::filesystem::canonical(assetsDir, ec);
  if (ec) {
    error = "refused the asset name " + quoted + ": the assets folder " + assetsDir.string() +
            " cannot be resolved: " + ec.message();
    return std::nullopt;
  }
  const std::filesystem::path resolved = std::filesystem::canonical(root / std::string(name), ec);
  if (ec) {
    error = "cannot find the asset " + quoted + " in " + root.string() + ": " + ec.message();
    return std::nullopt;
  }
  // A symbolic link inside the folder may still point out of it.
  const auto [rootEnd, resolvedAt] =
      std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
  // Whole path components are compared, not characters, so a sibling such as /assets2 does not
  // pass as inside /assets.
  if (rootEnd != root.end()) {
    error =
        "refused the asset name " + quoted + ": it leads out of the assets folder to " + resolved.string();
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(resolved, ec)) {
    error = "refused the asset name " + quoted + ": " + resolved.string() + " is not a regular file";
    return std::nullopt;
  }
  return resolved;
}

}  // namespace engine
