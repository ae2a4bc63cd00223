#pragma once
// Sharing in a browser: the Web Share API where the browser has it (phones mostly), else the clipboard.
// A picture goes as a file where the browser can share files, else as an image on the clipboard.

#include <filesystem>

#include "engine/services/share_sheet.hpp"

namespace engine {
class Log;
}

namespace platform {

class BrowserShareSheet : public engine::ShareSheet {
 public:
  // Shared pictures are asset names under `assetsDir`. `log` must outlive the sheet.
  BrowserShareSheet(engine::Log& log, std::filesystem::path assetsDir)
      : log_(log), assetsDir_(std::move(assetsDir)) {}

  void ShareText(std::string_view text) override;
  void ShareImage(std::string_view picture) override;

 private:
  engine::Log& log_;
  std::filesystem::path assetsDir_;
};

}  // namespace platform
