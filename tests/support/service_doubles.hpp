/*
 * Replaces platform services with in-memory objects whose public fields a test sets and reads
 * directly. One-way calls are copied into vectors, so order and number can be compared afterwards.
 * Calls that finish later return a shared operation and keep a second pointer to it here;
 * completing it writes through that pointer, and the code under test sees the result in the object
 * it already holds. Errors and statuses are applied at completion, so a test sets them up before
 * it completes.
 */
#pragma once
// Test doubles of the platform services the game and the service layer talk to: each records what it was
// asked and completes its operations when the test says so.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/analytics.hpp"
#include "engine/services/analytics_setup.hpp"
#include "engine/services/device_identity.hpp"
#include "engine/services/local_notifications.hpp"
#include "engine/services/review.hpp"
#include "engine/services/share_sheet.hpp"
#include "engine/services/url_opener.hpp"

namespace support {

// Every event's name, in order, and the last event's parameter and value.
struct RecordingAnalytics : engine::Analytics {
  std::vector<std::string> names;
  bool LogEvent(std::string_view name, std::string_view parameter, double value) override {
    // Names arrive as views, whose characters need not outlive the call, so they are copied into
    // strings.
    names.emplace_back(name);
    lastParameter = std::string(parameter);
    lastValue = value;
    return true;
  }
  std::string lastParameter;
  double lastValue = 0.0;
};

// Requests and launches stay pending until Complete*() is called; the errors are chosen beforehand.
class FakeReview : public engine::ReviewService {
 public:
  // Read when CompleteRequests() runs, not when the request is made, so it can still change while
  // a request is pending.
  engine::ReviewErrorCode requestError = engine::ReviewErrorCode::NoError;
  engine::ReviewErrorCode launchError = engine::ReviewErrorCode::NoError;
  std::vector<std::shared_ptr<engine::ReviewRequestOperation>> requests;
  std::vector<std::shared_ptr<engine::ReviewLaunchOperation>> launches;
  // Counts creations, not clients alive: destroying a client does not lower it.
  int clients = 0;

  std::unique_ptr<engine::ReviewClient> CreateClient() override {
    ++clients;
    // The client keeps a reference to this double and stores its operations here, so the double
    // must outlive it.
    return std::make_unique<Client>(*this);
  }
  void CompleteRequests() {
    for (auto& r : requests) {
      // Finished operations keep their result. With one request completed as NoError, setting an
      // error and completing again changes just the requests made since.
      if (r->isDone) continue;
      r->error = requestError;
      if (requestError == engine::ReviewErrorCode::NoError) r->reviewInfo = engine::ReviewInfo{"info"};
      // Set last, so whoever sees isDone as true finds the error and the info already in place.
      r->isDone = true;
    }
  }
  void CompleteLaunches() {
    for (auto& l : launches) {
      if (l->isDone) continue;
      l->error = launchError;
      l->isDone = true;
    }
  }

 private:
  struct Client : engine::ReviewClient {
    explicit Client(FakeReview& owner) : owner(owner) {}
    std::shared_ptr<engine::ReviewRequestOperation> RequestReviewFlow() override {
      owner.requests.push_back(std::make_shared<engine::ReviewRequestOperation>());
      return owner.requests.back();
    }
    // The info passed in is dropped, so a launch shows up here without telling which request it
    // came from.
    std::shared_ptr<engine::ReviewLaunchOperation> LaunchReviewFlow(const engine::ReviewInfo&) override {
      owner.launches.push_back(std::make_shared<engine::ReviewLaunchOperation>());
      return owner.launches.back();
    }
    FakeReview& owner;
  };
};

struct RecordingUrlOpener : engine::UrlOpener {
  std::vector<std::string> opened;
  void Open(std::string_view address) override { opened.emplace_back(address); }
};

// Pending reminders as a list: Send appends, CancelAll empties it; `sent` keeps everything ever sent.
struct RecordingNotifications : engine::LocalNotifications {
  // Send, Send, CancelAll, Send leaves one entry here, three in `sent` and `cancels` at 1.
  std::vector<engine::LocalNotification> pending;
  std::vector<engine::LocalNotification> sent;
  int cancels = 0;
  void Send(const engine::LocalNotification& n) override {
    pending.push_back(n);
    sent.push_back(n);
  }
  void CancelAll() override {
    pending.clear();
    ++cancels;
  }
};

class FakeAnalyticsSetup : public engine::AnalyticsSetup {
 public:
  std::vector<std::shared_ptr<engine::DependencyCheck>> checks;
  std::vector<bool> collection;
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<std::string> userIds;

  std::shared_ptr<engine::DependencyCheck> CheckAndFixDependencies() override {
    checks.push_back(std::make_shared<engine::DependencyCheck>());
    return checks.back();
  }
  // Unlike FakeReview, this also rewrites checks that are already done, so a second call replaces
  // their status. Checks requested afterwards stay open until the next call.
  void Complete(engine::DependencyStatus status) {
    for (auto& c : checks) {
      c->status = status;
      c->isDone = true;
    }
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { collection.push_back(enabled); }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    properties.emplace_back(name, value);
  }
  void SetUserId(std::string_view id) override { userIds.emplace_back(id); }
};

// Fails the first `failures` reads, then answers `id`.
struct FlakyDeviceIdentity : engine::DeviceIdentity {
  // With `failures` at 2, reads 1 and 2 throw and read 3 answers; with 0 the first read answers.
  explicit FlakyDeviceIdentity(int failures, std::string id = "device-1") : failures(failures), id(id) {}
  std::string DeviceUniqueIdentifier() override {
    // Counted before the throw, so failed attempts are included in `reads`.
    ++reads;
    if (reads <= failures) throw engine::DeviceIdError("read " + std::to_string(reads) + " failed");
    return id;
  }
  int failures;
  std::string id;
  int reads = 0;
};

struct RecordingShareSheet : engine::ShareSheet {
  std::vector<std::string> texts;
  std::vector<std::string> pictures;
  void ShareText(std::string_view text) override { texts.emplace_back(text); }
  void ShareImage(std::string_view picture) override { pictures.emplace_back(picture); }
};

}  // namespace support
