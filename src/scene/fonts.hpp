#pragma once
// The font library of this build, made where each build's own backends are (desktop/, web/): the renderer
// and the assets' worker take it as their platform::FontLibraryMaker.

#include <memory>

namespace platform {
class FontLibrary;
}

namespace Vessik::Duovex {

// fontconfig's faces on a desktop, the page's bundled set in a browser; throws std::runtime_error when
// there are none.
std::unique_ptr<platform::FontLibrary> MakeFontLibrary();

}  // namespace Vessik::Duovex
