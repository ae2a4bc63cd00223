/*
 * Hands a text or a picture to page scripts, which pick a route, start it and return a code before
 * the browser has answered. Report turns that code into a log line, so the line tells which route
 * was tried, not whether the share went through. A picture's name is resolved against the assets
 * folder first, and a refused name ends there with an error line.
 */
#include "platform/web/browser_share_sheet.hpp"

#include <emscripten.h>

#include <string>

#include "engine/core/asset_path.hpp"
#include "engine/core/log.hpp"

namespace {

// Each returns how the browser took it: 1 its share sheet, 2 the clipboard, 0 neither is there (-1: the
// picture cannot be read). The
// browser answers later; a refusal (the player closed the sheet, no permission) is only logged there.
// clang-format off
EM_JS(int, duovex_share_text, (const char* utf8), {
  const text = UTF8ToString(utf8);
  const copy = () => navigator.clipboard.writeText(text).catch(
      (e) => console.log("share: the clipboard refused the text: " + e));
  if (navigator.share) {
    // A closed sheet rejects with AbortError and must leave the clipboard as it was. `text` is
    // decoded up front because this handler runs after the C++ string is gone.
    navigator.share({ text: text }).catch((e) => { if (e.name !== "AbortError") copy(); });
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) { copy(); return 2; }
  return 0;
});

// The file is read before any route is tried, so an unreadable picture can still be reported to
// the caller as -1.
EM_JS(int, duovex_share_png, (const char* path, const char* name), {
  let bytes;
  try { bytes = FS.readFile(UTF8ToString(path)); } catch (e) { return -1; }
  const file = new File([bytes], UTF8ToString(name), { type: "image/png" });
  if (navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file] }).catch((e) => {
      if (e.name !== "AbortError") console.log("share: the share sheet refused the picture: " + e);
    });
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.write && typeof ClipboardItem !== "undefined") {
    navigator.clipboard.write([new ClipboardItem({ "image/png": file })]).catch(
        (e) => console.log("share: the clipboard refused the picture: " + e));
    return 2;
  }
  return 0;
});
// clang-format on

void Report(engine::Log& log, int how, std::string_view what) {
  switch (how) {
    case 1:
      log.Write("share: " + std::string(what) + " handed to the browser's share sheet");
      break;
    case 2:
      log.Write("share: " + std::string(what) + " copied to the clipboard");
      break;
    case 0:
      log.Write("share: this browser can neither share nor copy " + std::string(what));
      break;
    default:
      log.WriteError("share: cannot read " + std::string(what));
  }
}

}  // namespace

namespace platform {

void BrowserShareSheet::ShareText(std::string_view text) {
  // A view need not end in a zero byte, which UTF8ToString looks for.
  const std::string copy(text);
  Report(log_, duovex_share_text(copy.c_str()), "the text");
}

void BrowserShareSheet::ShareImage(std::string_view picture) {
  std::string refused;
  const auto path = engine::ResolveAssetPath(assetsDir_, picture, refused);
  if (!path) {
    log_.WriteError("share: " + refused);
    return;
  }
  const std::string file = path->string();
  // The temporary file name lives until the whole call ends, and the script keeps no pointer to it
  // afterwards.
  Report(log_, duovex_share_png(file.c_str(), path->filename().string().c_str()), "the picture");
}

}  // namespace platform
