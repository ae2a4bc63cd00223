#pragma once
// The share sheet on a desktop: a small panel of the game's own. What is shared (a text, a picture, or both
// from one control) is kept until the panel closes, the panel is opened (the scene decides how), and the
// panel's three actions do the sharing: copy the text to the clipboard, save the picture as a PNG in the
// user's pictures folder, or write an e-mail with the text.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/share_sheet.hpp"

namespace engine {
class Log;
}

namespace platform {

// "mailto:?subject=...&body=..." with both parts percent-encoded (RFC 6068): every byte but the unreserved
// ones, so a newline, '&', '#' or a non-ASCII letter cannot change the address.
std::string MailtoAddress(std::string_view subject, std::string_view body);

// The user's pictures folder: XDG's PICTURES directory (user-dirs.dirs), else ~/Pictures.
std::filesystem::path PicturesFolder();

// Copies the PNG `source` into `folder` as "<stem>.png", or "<stem> (2).png", ... whichever does not exist
// yet; an existing file is never replaced. `stem` must be a bare file name (no '/', not starting with '.').
// Returns the file written, or an empty path (and `error`).
std::filesystem::path SaveWithoutOverwriting(const std::filesystem::path& source,
                                             const std::filesystem::path& folder, const std::string& stem,
                                             std::string& error);

class PanelShareSheet : public engine::ShareSheet {
 public:
  struct Settings {
    std::filesystem::path assetsDir;  // where shared picture names are found
    std::filesystem::path picturesFolder;
    std::string pictureStem = "Duovex";
    std::string mailSubject = "Duovex";
  };
  PanelShareSheet(engine::Log& log, Settings settings) : log_(log), settings_(std::move(settings)) {}

  void ShareText(std::string_view text) override;
  void ShareImage(std::string_view picture) override;

  // Opens the panel; the scene sets it. Without it the panel's actions can still be called.
  std::function<void()> openPanel;

  // The panel's actions, on what was shared last. Each returns false (with one log line) when it could
  // not be done.
  bool CopyText();
  std::filesystem::path SavePicture();
  bool Email();

  // The panel closed: nothing is being shared any more.
  void Clear();

  const std::string& text() const { return text_; }
  const std::string& picture() const { return picture_; }

 private:
  engine::Log& log_;
  Settings settings_;
  std::string text_;
  std::string picture_;
};

}  // namespace platform
