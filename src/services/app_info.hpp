#pragma once
// Kept as the design spells it (docs/architecture.md): iaddres (iOS link), aaddres (Android link).
// One of the maker's other games as the cross-promotion list gives it.

#include <string>

namespace Vessik::Plus {

struct AppInfo {
  std::string id;       // kept, not shown
  std::string name;     // shown on its button
  std::string icon;     // picture name inside the assets' image folder
  std::string iaddres;  // the other platform's link; kept, not used here
  std::string aaddres;  // the link this platform opens; an entry without one is dropped

  bool IsValid() const { return !aaddres.empty(); }
};

}  // namespace Vessik::Plus
