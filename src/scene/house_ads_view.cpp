#include "scene/house_ads_view.hpp"

#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "engine/services/ads.hpp"
#include "engine/services/url_opener.hpp"
#include "engine/ui/ui.hpp"
#include "platform/local/house_ads.hpp"

namespace Vessik::Duovex {

namespace {

// The first node named `name` under `root` that carries a T (a button's "Icon" glyph is no picture).
template <class T>
T* ComponentAt(engine::Node* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  // Searches depth-first in child order and does not test root itself. A child with the right name
  // but no T does not end the search: it goes on inside that child, then among its siblings.
  for (std::size_t i = 0; i < root->childCount(); ++i) {
    engine::Node* child = root->GetChild(i);
    if (child->name() == name) {
      if (T* found = child->GetComponent<T>()) return found;
    }
    if (T* found = ComponentAt<T>(child, name)) return found;
  }
  return nullptr;
}

// Replaces the whole colour, so a tint from the layout does not survive; only the alpha depends on
// the picture.
void ShowPicture(engine::Image* image, const std::string& picture) {
  if (image == nullptr) return;
  image->picture = picture;
  image->color = {1.0f, 1.0f, 1.0f, picture.empty() ? 0.0f : 1.0f};  // no icon: nothing, not a blank square
}

constexpr float kDimmed = 0.35f;       // the close control before it works
constexpr double kOrbitSeconds = 4.0;  // one turn of the video's rims
constexpr float kRingRadius = 0.969f;  // where the rim picture's ring runs, of its half size
constexpr double kPulseSeconds = 1.2;  // the icon's beat

}  // namespace

// Looks up the parts once and attaches the click handlers, so a second call on the same root would
// attach them twice. The handlers read ads at the click, not here. A null root gives an empty
// Window, which Update skips.
HouseAdsView::Window HouseAdsView::Bind(engine::Node* root) {
  Window w;
  w.root = root;
  if (root == nullptr) return w;
  w.icon = ComponentAt<engine::Image>(root, "Icon");
  w.name = ComponentAt<engine::Label>(root, "Name");
  w.close = ComponentAt<engine::Button>(root, "BtnClose");
  w.closeGroup = ComponentAt<engine::CanvasGroup>(root, "BtnClose");
  w.countdown = ComponentAt<engine::Label>(root, "Countdown");
  w.hero = ComponentAt<engine::RectTransform>(root, "Hero");
  // Dots must be numbered from 0 without a gap: with Dot0, Dot1 and Dot3 the loop stops at the
  // missing Dot2 and Dot3 is left where it is.
  for (int i = 0;; ++i) {
    auto* dot = ComponentAt<engine::RectTransform>(root, "Dot" + std::to_string(i));
    if (dot == nullptr) break;
    w.orbit.push_back(dot);
  }
  if (w.close != nullptr) {
    w.close->AddListener([this] {
      if (ads != nullptr) ads->Close();
    });
  }
  if (auto* open = ComponentAt<engine::Button>(root, "BtnOpen")) {
    open->AddListener([this] { Open(ads != nullptr ? ads->showingAd() : nullptr); });
  }
  return w;
}

void HouseAdsView::Awake() {
  operations_.Serve(world().uiOperations(), "HouseAds", {{"Close", [this] {
                                                            if (ads != nullptr) ads->Close();
                                                          }}});
}

void HouseAdsView::OnDestroy() {
  operations_.Withdraw();
  world().KeepReady(interstitial, false);
}

void HouseAdsView::Start() {
  // The placements are recorded before the Update at the end of Start first shifts the screens.
  // Recorded later, they would already contain the banner's height.
  for (engine::Node* screen : keptAboveBanner) {
    if (auto* rect = screen != nullptr ? screen->GetComponent<engine::RectTransform>() : nullptr) {
      screens_.push_back({rect, rect->anchoredPosition, rect->sizeDelta});
    }
  }
  banner_ = Bind(banner);
  interstitial_ = Bind(interstitial);
  rewarded_ = Bind(rewarded);
  if (banner != nullptr) {
    bannerRect_ = banner->GetComponent<engine::RectTransform>();
    // Takes the nearest canvas above the banner, whose scale FitBannerHeight needs to turn pixels
    // into canvas units.
    for (engine::Node* n = banner->parent(); n != nullptr && bannerCanvas_ == nullptr; n = n->parent()) {
      bannerCanvas_ = n->GetComponent<engine::Canvas>();
    }
    if (banner_.icon != nullptr) bannerIconRect_ = banner_.icon->node().GetComponent<engine::RectTransform>();
    if (banner_.name != nullptr) bannerNameRect_ = banner_.name->node().GetComponent<engine::RectTransform>();
  }
  // The whole banner is its link.
  if (banner != nullptr) {
    if (auto* tap = banner->GetComponent<engine::Button>()) {
      // Asks for the banner's own ad, since showingAd() belongs to the window that covers the
      // game.
      tap->AddListener([this] { Open(ads != nullptr ? ads->banner() : nullptr); });
    }
  }
  // Sets the windows' visibility at once instead of leaving them as the layout built them until
  // the next update.
  Update();
}

void HouseAdsView::Fill(Window& w, const platform::HouseAd& ad) {
  // The ad's name is the key: pictures and text are written only when it differs from the last
  // fill, though Update calls this at every frame.
  if (w.shown == ad.name) return;
  w.shown = ad.name;
  ShowPicture(w.icon, ad.icon);
  if (w.name != nullptr) w.name->text = ad.name;
  if (w.hero != nullptr) ShowPicture(w.hero->node().GetComponent<engine::Image>(), ad.icon);
}

// Places the dots from the elapsed time alone and keeps no state between frames, so a skipped
// frame causes no drift.
void HouseAdsView::AnimateVideo(Window& w, double seconds) {
  // The dots of each rim sit on its ring, evenly spread, and turn with it: the upper rim one way, the lower
  // one the other, as on the board.
  const double turn = 2.0 * M_PI * seconds / kOrbitSeconds;
  for (std::size_t i = 0; i < w.orbit.size(); ++i) {
    engine::RectTransform* dot = w.orbit[i];
    engine::Node* rim = dot->node().parent();
    const auto* rimRect = rim != nullptr ? rim->GetComponent<engine::RectTransform>() : nullptr;
    if (rimRect == nullptr) continue;
    // Counts the dots that share this dot's rim and finds its place among them. With two dots on a
    // rim, index 0 starts at angle 0 and index 1 at pi, opposite each other.
    std::size_t onRim = 0, index = 0;
    for (std::size_t k = 0; k < w.orbit.size(); ++k) {
      if (w.orbit[k]->node().parent() != rim) continue;
      if (k == i) index = onRim;
      ++onRim;
    }
    // The shorter side sets the ring: a rim of 200 by 200 gives 0.969 * 0.5 * 200 = 96.9.
    const float radius = kRingRadius * 0.5f * std::min(rimRect->sizeDelta.x, rimRect->sizeDelta.y);
    // The rim's side is judged by its anchored y, with 0 counted as upper. After 1 s turn is pi /
    // 2, so index 0 stands at -pi / 2 on an upper rim and at pi / 2 on a lower one.
    const double direction = rimRect->anchoredPosition.y >= 0.0f ? -1.0 : 1.0;
    const double a = direction * turn + 2.0 * M_PI * static_cast<double>(index) / static_cast<double>(onRim);
    dot->anchoredPosition = {radius * static_cast<float>(std::cos(a)),
                             radius * static_cast<float>(std::sin(a))};
  }
  if (w.hero != nullptr) {
    // The scale swings between 0.92 and 1.08; 0.3 s into a beat the sine is 1 and the icon is at
    // its largest.
    const float beat = 1.0f + 0.08f * static_cast<float>(std::sin(2.0 * M_PI * seconds / kPulseSeconds));
    w.hero->node().SetLocalScale({beat, beat, 1.0f});
  }
}

void HouseAdsView::Open(const platform::HouseAd* ad) {
  if (ad != nullptr && !ad->link.empty()) world().urls().Open(ad->link);
}

float HouseAdsView::FitBannerHeight() {
  // The service draws its banner in screen pixels; the canvas counts in its own units.
  if (bannerRect_ == nullptr || bannerCanvas_ == nullptr) return 0.0f;
  const engine::Vec2 screen = world().screenSize();
  const float scale = bannerCanvas_->ScaleFactor(screen);
  if (scale <= 0.0f) return 0.0f;
  // With a banner of 100 pixels and a scale of 2 the height is 50 units: the icon's side is 40,
  // its x is 5 and the name's x is 5 + 40 + 16 = 61.
  const float height = engine::SmartBannerHeightPixels(screen) / scale;
  bannerRect_->sizeDelta.y = height;
  // The icon stays square and the name starts after it, whatever the banner's height.
  const float side = height * 0.8f;
  if (bannerIconRect_ != nullptr) {
    bannerIconRect_->sizeDelta = {side, side};
    bannerIconRect_->anchoredPosition.x = height * 0.1f;
  }
  if (bannerNameRect_ != nullptr) bannerNameRect_->anchoredPosition.x = height * 0.1f + side + 16.0f;
  return height;
}

// Starts from the recorded placements and not from the current ones, so calling it at every frame
// does not add up, and a height of 0 puts the screens back as laid out.
void HouseAdsView::KeepScreensAbove(float bannerHeight) {
  for (const Placement& p : screens_) {
    p.rect->sizeDelta = {p.sizeDelta.x, p.sizeDelta.y - bannerHeight};
    p.rect->anchoredPosition = {p.anchoredPosition.x, p.anchoredPosition.y + bannerHeight * p.rect->pivot.y};
  }
}

void HouseAdsView::Update() {
  if (ads == nullptr) return;
  const platform::HouseAdFormat showing = ads->showing();
  if (banner_.root != nullptr) {
    const platform::HouseAd* ad = ads->banner();
    banner_.root->SetActive(ad != nullptr);
    float height = 0.0f;
    if (ad != nullptr) {
      Fill(banner_, *ad);
      height = FitBannerHeight();
    }
    KeepScreensAbove(height);
  }
  if (interstitial_.root != nullptr) {
    const bool on = showing == platform::HouseAdFormat::Interstitial;
    interstitial_.root->SetActive(on);
    if (on) {
      Fill(interstitial_, *ads->showingAd());
      if (interstitial_.close != nullptr) interstitial_.close->interactable = ads->CanClose();
      if (interstitial_.closeGroup != nullptr)
        interstitial_.closeGroup->alpha = ads->CanClose() ? 1.0f : kDimmed;
    } else {
      // It shows the moment a level ends, on a frame that starts the next board: filled with the game it
      // will show and kept loaded while it waits, its first frame loads no picture and sets no text.
      const platform::HouseAd* next = ads->loadedAd(platform::HouseAdFormat::Interstitial);
      if (next != nullptr) Fill(interstitial_, *next);
      world().KeepReady(interstitial_.root, next != nullptr);
    }
  }
  if (rewarded_.root != nullptr) {
    const bool on = showing == platform::HouseAdFormat::Rewarded;
    rewarded_.root->SetActive(on);
    if (on) {
      Fill(rewarded_, *ads->showingAd());
      if (rewarded_.countdown != nullptr) {
        rewarded_.countdown->text = std::to_string(static_cast<int>(std::ceil(ads->rewardedSecondsLeft())));
      }
      AnimateVideo(rewarded_, ads->showingSeconds());
    }
  }
}

}  // namespace Vessik::Duovex
