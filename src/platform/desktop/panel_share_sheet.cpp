/*
 * Keeps the text and picture last shared and carries out the panel's actions on them. Sharing
 * stores the value and then asks the scene to open the panel; copying and e-mailing use the stored
 * text, saving uses the stored picture, and clearing drops both. Text leaves through SDL's
 * clipboard or a percent-encoded mail address. A picture is found among the assets and copied
 * under a free name into the pictures folder given in the settings. Failures of these actions end
 * up in the log.
 */
#include "platform/desktop/panel_share_sheet.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/asset_path.hpp"
#include "engine/core/data_file.hpp"
#include "engine/core/log.hpp"

namespace platform {

namespace {

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned: a negative char would give a negative index into kHex. A
  // newline becomes %0A, and a UTF-8 "é" (C3 A9) becomes %C3%A9.
  for (const unsigned char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

// The folder a line of user-dirs.dirs gives `key`, as xdg-user-dirs writes them: KEY="$HOME/Path" or
// KEY="/absolute/path"; nothing for another key or any other form.
std::optional<std::filesystem::path> UserDirOfLine(std::string_view line, std::string_view key,
                                                   const std::filesystem::path& home) {
  const auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  skipBlanks();
  // Requiring '=' here also rejects a longer key that merely begins with `key`.
  if (!line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.find('"');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(0, close);
  bool underHome = false;
  // "$HOME" must be the whole value or be followed by '/', so "$HOMEWORK/x" is refused. Removing 6
  // characters takes the slash too, because joining an absolute path to home would discard home:
  // with home "/home/u", "$HOME/Bilder" leaves "Bilder" and gives "/home/u/Bilder".
  if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/')) {
    underHome = true;
    value.remove_prefix(value.size() == 5 ? 5 : 6);
  } else if (!value.starts_with('/')) {
    return std::nullopt;
  }
  while (value.size() > 1 && value.back() == '/') value.remove_suffix(1);
  if (!underHome) return std::filesystem::path(value);
  if (home.empty()) return std::nullopt;
  return value.empty() ? home : home / value;
}

}  // namespace

std::string MailtoAddress(std::string_view subject, std::string_view body) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

std::filesystem::path PicturesFolder() {
  const char* homeVariable = std::getenv("HOME");
  // A HOME that is unset or not absolute counts as none, so the result never depends on the
  // current directory.
  const std::filesystem::path home =
      homeVariable != nullptr && *homeVariable == '/' ? std::filesystem::path(homeVariable) : "";
  const char* configVariable = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path config = configVariable != nullptr && *configVariable == '/'
                                           ? std::filesystem::path(configVariable)
                                           : (home.empty() ? "" : home / ".config");
  std::optional<std::filesystem::path> pictures;
  if (!config.empty()) {
    std::string error;
    // A file that cannot be read counts as empty, which leads to the ~/Pictures fallback below.
    const std::string text = engine::ReadDataFile(config / "user-dirs.dirs", error).value_or("");
    std::istringstream in(text);
    // The last line for the key holds, as xdg-user-dirs reads them.
    for (std::string line; std::getline(in, line);) {
      if (auto dir = UserDirOfLine(line, "XDG_PICTURES_DIR", home)) pictures = std::move(dir);
    }
  }
  if (pictures) return *pictures;
  if (!home.empty()) return home / "Pictures";
  // Without a configured folder or a home the path is empty; SavePicture refuses to save into an
  // empty folder setting.
  return {};
}

std::filesystem::path SaveWithoutOverwriting(const std::filesystem::path& source,
                                             const std::filesystem::path& folder, const std::string& stem,
                                             std::string& error) {
  // The stem is joined to the folder, so a '/' could lead out of it; a NUL would cut the name
  // short at c_str().
  if (stem.empty() || stem.front() == '.' || stem.find('/') != std::string::npos ||
      stem.find('\0') != std::string::npos) {
    error = "refused the picture name \"" + stem + "\": not a bare file name";
    return {};
  }
  std::string readError;
  // The source is read whole before a file is created, so an unreadable picture leaves nothing
  // behind in the folder.
  const auto read = engine::ReadDataFile(source, readError);
  if (!read) {
    error = "cannot read " + source.string() + " (" + readError + ")";
    return {};
  }
  const std::string& bytes = *read;
  std::error_code ec;
  // The result is not checked here: if the folder is still missing, fopen fails below and reports
  // why.
  std::filesystem::create_directories(folder, ec);
  // Tries "<stem>.png", then "<stem> (2).png" up to "<stem> (9999).png". Only a name already taken
  // moves on to the next; another error ends the search, as a new number would not cure it.
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? stem + ".png" : stem + " (" + std::to_string(n) + ").png";
    const std::filesystem::path file = folder / name;
    // "x": created by this call or not at all, so a file that appeared meanwhile is never replaced.
    std::FILE* out = std::fopen(file.c_str(), "wbx");
    if (out == nullptr) {
      if (errno == EEXIST) continue;
      error = "cannot write " + file.string() + ": " + std::strerror(errno);
      return {};
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. It can
    // fail itself, when buffered bytes do not fit on the disk; either way the partial file is
    // removed.
    if (std::fclose(out) != 0 || !written) {
      std::filesystem::remove(file, ec);
      error = "cannot write " + file.string();
      return {};
    }
    return file;
  }
  error = "no free file name in " + folder.string();
  return {};
}

// The picture is left as it is, so a control that shares both calls this and ShareImage and the
// panel has the two together. What was shared earlier stays until Clear.
void PanelShareSheet::ShareText(std::string_view text) {
  text_ = text;
  if (openPanel) openPanel();
}

void PanelShareSheet::ShareImage(std::string_view picture) {
  picture_ = picture;
  if (openPanel) openPanel();
}

void PanelShareSheet::Clear() {
  text_.clear();
  picture_.clear();
}

bool PanelShareSheet::CopyText() {
  if (text_.empty()) return false;
  if (SDL_SetClipboardText(text_.c_str()) != 0) {
    log_.Write(std::string("share: cannot copy the text: ") + SDL_GetError());
    return false;
  }
  log_.Write("share: text copied to the clipboard");
  return true;
}

std::filesystem::path PanelShareSheet::SavePicture() {
  if (picture_.empty()) return {};
  if (settings_.picturesFolder.empty()) {
    log_.Write("share: no pictures folder (HOME is not set)");
    return {};
  }
  std::string error;
  // `error` serves both steps, finding the asset and copying it, and an empty path afterwards
  // means that one of them failed.
  const auto source = engine::ResolveAssetPath(settings_.assetsDir, picture_, error);
  const std::filesystem::path file =
      source ? SaveWithoutOverwriting(*source, settings_.picturesFolder, settings_.pictureStem, error)
             : std::filesystem::path();
  log_.Write(file.empty() ? "share: " + error : "share: picture saved to " + file.string());
  return file;
}

// True means that SDL passed the address on, not that a message was written or sent.
bool PanelShareSheet::Email() {
  if (text_.empty()) return false;
  const std::string address = MailtoAddress(settings_.mailSubject, text_);
  if (SDL_OpenURL(address.c_str()) != 0) {
    log_.Write(std::string("share: cannot open the e-mail program: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
