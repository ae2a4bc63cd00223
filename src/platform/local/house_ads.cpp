/*
 * Serves banner, interstitial and rewarded ads from a local catalogue, on a clock that Advance
 * moves. LoadAd reaches StartLoad, which decides the outcome at once but leaves the object Loading
 * until its time is up and Advance resolves it. Show puts one ad at a time over the game, and
 * Finish takes it away, after a rewarded ad's full time or on Close. What the game is told is
 * queued and sent at the end of Advance, so without regular calls no load ends and no handler
 * runs.
 */
#include "platform/local/house_ads.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace platform {

const char* FormatName(HouseAdFormat format) {
  switch (format) {
    case HouseAdFormat::Interstitial:
      return "interstitial";
    case HouseAdFormat::Rewarded:
      return "rewarded";
    case HouseAdFormat::None:
      break;
  }
  return "none";
}

// What the service keeps for one ad object of any kind. A load goes from Loading to Loaded or
// Empty, and Show takes Loaded to Shown, which nothing here leaves again.
struct HouseAds::Object : std::enable_shared_from_this<HouseAds::Object> {
  enum class State { Idle, Loading, Loaded, Empty, Shown };
  virtual ~Object() = default;
  virtual HouseAdFormat format() const = 0;
  virtual void NotifyLoaded() = 0;
  virtual void NotifyReward() {}
  virtual void NotifyClosed() {}

  HouseAds* service = nullptr;  // outlives every object it serves (the session owns it beside the world)
  State state = State::Idle;
  bool filled = false;  // decided when the load starts
  // On the service's own clock, the sum of the seconds given to Advance, not wall time.
  double dueAt = 0.0;
  int creative = -1;  // index into the catalogue
};

namespace {

using State = HouseAds::Object::State;

class HouseBanner final : public engine::BannerView, public HouseAds::Object {
 public:
  void LoadAd() override { Load(); }
  // Banners have no format of their own here, so a search for a loaded interstitial or rewarded ad
  // passes them by.
  HouseAdFormat format() const override { return HouseAdFormat::None; }
  void NotifyLoaded() override {}  // a banner displays itself; nothing of its loading is reported
  void Load();
};

class HouseInterstitial final : public engine::InterstitialAd, public HouseAds::Object {
 public:
  void LoadAd() override;
  bool IsLoaded() const override { return state == State::Loaded; }
  void Show() override;
  HouseAdFormat format() const override { return HouseAdFormat::Interstitial; }
  void NotifyLoaded() override {
    if (OnAdLoaded) OnAdLoaded(*this);
  }
  void NotifyClosed() override {
    if (OnAdClosed) OnAdClosed(*this);
  }
};

class HouseRewarded final : public engine::RewardedAd, public HouseAds::Object {
 public:
  void LoadAd() override;
  bool IsLoaded() const override { return state == State::Loaded; }
  void Show() override;
  HouseAdFormat format() const override { return HouseAdFormat::Rewarded; }
  void NotifyLoaded() override {
    if (OnAdLoaded) OnAdLoaded(*this);
  }
  void NotifyReward() override {
    if (OnUserEarnedReward) OnUserEarnedReward(*this, engine::AdReward{"skip", 1.0});
  }
  void NotifyClosed() override {
    if (OnAdClosed) OnAdClosed(*this);
  }
};

}  // namespace

// The ad classes reach the service's private steps through these.
struct HouseAdsAccess {
  static void Load(HouseAds::Object& o) {
    // The service clears this pointer when it is destroyed; a load asked for after that does
    // nothing.
    if (o.service != nullptr) o.service->StartLoad(o);
  }
  static void Show(HouseAds::Object& o);
};

void HouseBanner::Load() { HouseAdsAccess::Load(*this); }
void HouseInterstitial::LoadAd() { HouseAdsAccess::Load(*this); }
void HouseRewarded::LoadAd() { HouseAdsAccess::Load(*this); }
void HouseInterstitial::Show() { HouseAdsAccess::Show(*this); }
void HouseRewarded::Show() { HouseAdsAccess::Show(*this); }

HouseAds::HouseAds(std::vector<HouseAd> catalogue, HouseAdsSettings settings, engine::Log& log)
    : catalogue_(std::move(catalogue)), settings_(settings), log_(log), random_(settings.seed) {}

HouseAds::~HouseAds() {
  // Objects the game still holds outlive the service only while the session is torn down; they must not
  // reach it any more.
  for (const auto& weak : objects_) {
    if (auto o = weak.lock()) o->service = nullptr;
  }
}

void HouseAds::Initialize(std::function<void()> onComplete) {
  // Even though there is nothing to set up, the callback waits for the next Advance instead of
  // running inside this call.
  if (onComplete) Queue(std::move(onComplete));
}

void HouseAds::InitializeMediationAdapter() {}

void HouseAds::SetMediationConsent(bool) {}

std::shared_ptr<engine::BannerView> HouseAds::CreateBanner(const std::string&, engine::BannerSize,
                                                           engine::BannerPosition) {
  return Track(std::make_shared<HouseBanner>());
}

// The argument is ignored: all ads come from the one catalogue.
std::shared_ptr<engine::InterstitialAd> HouseAds::CreateInterstitial(const std::string&) {
  return Track(std::make_shared<HouseInterstitial>());
}

std::shared_ptr<engine::RewardedAd> HouseAds::CreateRewarded(const std::string&) {
  return Track(std::make_shared<HouseRewarded>());
}

void HouseAds::StartLoad(Object& o) {
  // A second request while loading keeps the first one's due time. An object that is Loaded may
  // load again and then gives up the ad it had.
  if (o.state == State::Loading || o.state == State::Shown) return;
  o.state = State::Loading;
  ++loading_;
  // With the clock at 10 and loadSeconds 0.5, the load ends in the first Advance that brings the
  // clock to 10.5 or more.
  o.dueAt = now_ + settings_.loadSeconds;
  // An empty catalogue never fills, and no random number is drawn for it.
  o.filled = !catalogue_.empty() && random_.Value() < settings_.fillRate;
  o.creative = o.filled ? random_.Range(0, static_cast<int>(catalogue_.size())) : -1;
}

void HouseAdsAccess::Show(HouseAds::Object& o) {
  HouseAds* s = o.service;
  // Does nothing while another ad covers the game. Being Loaded also means the load was filled, so
  // the creative index read below is a real one.
  if (s == nullptr || o.state != State::Loaded || s->covering_) return;
  o.state = State::Shown;
  // Owning the ad here keeps it alive while it is shown, even if the game lets go of it.
  s->covering_ = o.shared_from_this();
  s->coverStarted_ = s->now_;
  s->log_.Write(std::string("house ad shown: ") + FormatName(o.format()) + " " +
                s->catalogue_[o.creative].name);
}

const HouseAd* HouseAds::loadedAd(HouseAdFormat format) const {
  for (const auto& weak : objects_) {
    const auto o = weak.lock();
    if (o && o->state == State::Loaded && o->format() == format && o->creative >= 0)
      return &catalogue_[static_cast<std::size_t>(o->creative)];
  }
  return nullptr;
}

void HouseAds::Queue(std::function<void()> notification) { pending_.push_back(std::move(notification)); }

void HouseAds::Advance(double seconds) {
  // The clock moves first, so loads and rewarded ads that fall due within this step are settled
  // now and their notifications go out in this same call.
  now_ += seconds;
  // Most frames nothing loads: the objects are looked at only while a load is out.
  if (loading_ > 0) Resolve();
  // Only a rewarded ad ends by itself; an interstitial stays until Close.
  if (covering_ && covering_->format() == HouseAdFormat::Rewarded &&
      now_ - coverStarted_ >= settings_.rewardedSeconds) {
    Finish(true);
  }
  if (pending_.empty()) return;
  // Handlers may load and show again; what they cause waits for the next call.
  std::vector<std::function<void()>> due;
  // Swapping also keeps the loop valid: a handler that queues something adds to pending_, not to
  // the list being walked.
  due.swap(pending_);
  for (auto& notify : due) notify();
}

void HouseAds::Resolve() {
  std::erase_if(objects_, [](const std::weak_ptr<Object>& w) { return w.expired(); });
  loading_ = 0;  // counted again: an object the game dropped while it loaded is gone from the list
  for (const auto& weak : objects_) {
    auto o = weak.lock();
    if (o->state != State::Loading) continue;
    if (o->dueAt > now_) {
      ++loading_;
      continue;
    }
    o->state = o->filled ? State::Loaded : State::Empty;
    // A load without an ad ends as Empty and queues nothing; the object may then load again.
    if (!o->filled) continue;
    if (dynamic_cast<HouseBanner*>(o.get()) != nullptr) {
      banner_ = o;
    } else {
      // Holds only a weak reference, so an ad dropped before its turn is neither kept alive nor
      // called.
      Queue([weak] {
        if (auto alive = weak.lock()) alive->NotifyLoaded();
      });
    }
  }
}

// Needs an ad on show; both callers check. The object stays Shown, so it can neither load nor show
// again, and the next ad needs a new object.
void HouseAds::Finish(bool rewardEarned) {
  std::shared_ptr<Object> ad = std::move(covering_);
  // Cleared before any handler runs, so a handler may show the next ad.
  covering_.reset();
  const HouseAdFormat format = ad->format();
  std::string line = std::string("house ad closed: ") + FormatName(format);
  if (format == HouseAdFormat::Rewarded)
    line += rewardEarned ? " (reward earned)" : " (closed early, no reward)";
  log_.Write(line);
  // The object is held until its notifications are out, even if the game has dropped it meanwhile.
  if (rewardEarned) Queue([ad] { ad->NotifyReward(); });
  // Queued after the reward, so the game hears of the reward before the close.
  Queue([ad] { ad->NotifyClosed(); });
}

const HouseAd* HouseAds::banner() const { return banner_ ? &catalogue_[banner_->creative] : nullptr; }

HouseAdFormat HouseAds::showing() const { return covering_ ? covering_->format() : HouseAdFormat::None; }

const HouseAd* HouseAds::showingAd() const { return covering_ ? &catalogue_[covering_->creative] : nullptr; }

double HouseAds::showingSeconds() const { return covering_ ? now_ - coverStarted_ : 0.0; }

// A rewarded ad may be closed at any moment, at the cost of its reward. An interstitial shown at
// 20 with closeAfterSeconds 5 can be closed from 25 on.
bool HouseAds::CanClose() const {
  if (!covering_) return false;
  if (covering_->format() == HouseAdFormat::Rewarded) return true;
  return showingSeconds() >= settings_.closeAfterSeconds;
}

double HouseAds::rewardedSecondsLeft() const {
  if (!covering_ || covering_->format() != HouseAdFormat::Rewarded) return 0.0;
  // With rewardedSeconds 30 and 12 seconds shown, 18 are left.
  return std::max(0.0, settings_.rewardedSeconds - showingSeconds());
}

// Ignored while closing is not allowed yet. The reward is never given here, only when Advance sees
// the full time pass, and the close notification waits for the next Advance.
void HouseAds::Close() {
  if (!CanClose()) return;
  Finish(false);
}

}  // namespace platform
