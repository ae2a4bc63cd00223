#include "platform/desktop/panel_share_sheet.hpp"

#include <SDL.h>
#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/log.hpp"

namespace platform {

namespace {

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

}  // namespace

std::string MailtoAddress(std::string_view subject, std::string_view body) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

std::filesystem::path PicturesFolder() {
  if (const gchar* dir = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); dir != nullptr && *dir == '/')
    return dir;
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return std::filesystem::path(home) / "Pictures";
  return {};
}

std::filesystem::path SaveWithoutOverwriting(const std::filesystem::path& source,
                                             const std::filesystem::path& folder, const std::string& stem,
                                             std::string& error) {
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    error = "cannot read " + source.string();
    return {};
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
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
  const std::filesystem::path file = SaveWithoutOverwriting(
      settings_.assetsDir / picture_, settings_.picturesFolder, settings_.pictureStem, error);
  log_.Write(file.empty() ? "share: " + error : "share: picture saved to " + file.string());
  return file;
}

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
