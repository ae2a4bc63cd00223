#pragma once
// The six ad slots that the interstitial and the rewarded controllers keep, two per ad unit, in the order
// of preference H1, H2, M1, M2, A1, A2, and the two steps both apply to them: refill every slot that
// holds no loaded ad, and select the most preferred loaded ad.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vessik::Plus {

inline constexpr int kAdSlotCount = 6;

// Puts `load(unit)` into every slot that is empty or whose ad is not loaded (one still loading included:
// the object it held is dropped). `units` are the high, middle and all units, two slots each.
template <class Ad, class LoadFn>
void RefillSlots(const std::array<std::shared_ptr<Ad>*, kAdSlotCount>& slots,
                 const std::array<const std::string*, 3>& units, LoadFn&& load) {
  for (int i = 0; i < kAdSlotCount; ++i) {
    std::shared_ptr<Ad>& slot = *slots[i];
    if (!slot || !slot->IsLoaded()) slot = load(*units[i / 2]);
  }
}

// Walks the list from its last entry to its first and keeps the last loaded entry met, so the loaded ad
// with the lowest index wins. With none loaded, `adToShow` and `idToShow` keep their values.
template <class Ad>
void SelectLoaded(const std::vector<std::shared_ptr<Ad>>& list, std::shared_ptr<Ad>& adToShow,
                  int& idToShow) {
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    if (list[i] && list[i]->IsLoaded()) {
      idToShow = i;
      adToShow = list[i];
    }
  }
}

}  // namespace Vessik::Plus
