#pragma once
// Shows what the desktop's house ads put on screen, on the windows that the layouts build: the banner strip
// "AdBanner", the interstitial "AdInterstitial" and the rewarded video "AdRewarded". Each frame it shows the
// window of what covers the game and fills it (icon, name, countdown, the video's moving picture), lets the
// interstitial's close control work once the service allows it, and binds the controls: "BtnClose" to the
// service's close, "BtnOpen" and a tap on the banner to the game's link. Parts are found by name anywhere
// inside their window.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_operations.hpp"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Label;
class Node;
class RectTransform;
}  // namespace engine

namespace platform {
class HouseAds;
struct HouseAd;
}  // namespace platform

namespace Vessik::Duovex {

class HouseAdsView : public engine::Component {
 public:
  platform::HouseAds* ads = nullptr;     // not owned
  engine::Node* banner = nullptr;        // "AdBanner"
  engine::Node* interstitial = nullptr;  // "AdInterstitial"
  engine::Node* rewarded = nullptr;      // "AdRewarded"
  // Screens whose controls stay above the banner: while it shows, their bottom edge rises by its height.
  std::vector<engine::Node*> keptAboveBanner;

  // "HouseAds.Close", the back action (Escape, a gamepad's B) of the ad windows: as their close control.
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  struct Window {
    engine::Node* root = nullptr;
    engine::Image* icon = nullptr;    // "Icon"
    engine::Label* name = nullptr;    // "Name"
    engine::Button* close = nullptr;  // "BtnClose"
    engine::CanvasGroup* closeGroup = nullptr;
    engine::Label* countdown = nullptr;         // "Countdown"
    std::vector<engine::RectTransform*> orbit;  // "Dot0", "Dot1", ...: the video's moving dots
    engine::RectTransform* hero = nullptr;      // "Hero": the game's icon in the video
    std::string shown;                          // name of the game the window was last filled with
  };
  Window Bind(engine::Node* root);
  void Fill(Window& w, const platform::HouseAd& ad);
  void AnimateVideo(Window& w, double seconds);
  void Open(const platform::HouseAd* ad);
  // Sizes the banner for the screen; returns its height in canvas units.
  float FitBannerHeight();
  void KeepScreensAbove(float bannerHeight);

  Window banner_;
  Window interstitial_;
  Window rewarded_;
  struct Placement {
    engine::RectTransform* rect;
    engine::Vec2 anchoredPosition;
    engine::Vec2 sizeDelta;
  };
  std::vector<Placement> screens_;  // as their layouts placed them
  // The banner's parts that FitBannerHeight sizes at every frame, found once.
  engine::RectTransform* bannerRect_ = nullptr;
  const engine::Canvas* bannerCanvas_ = nullptr;
  engine::RectTransform* bannerIconRect_ = nullptr;
  engine::RectTransform* bannerNameRect_ = nullptr;
  engine::OperationSet operations_;
};

}  // namespace Vessik::Duovex
