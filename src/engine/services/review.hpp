#pragma once
// An in-app review service of a store: a client asks for a review flow, then launches it with the info it
// got. Both operations complete later, on the main loop, so a routine can wait on them (WaitFor). The
// store decides whether a review card is really shown; the caller only learns whether an error occurred.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/routine.hpp"

namespace engine {

enum class ReviewErrorCode { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, StoreNotFound };

inline std::string_view ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow:
      return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow:
      return "ErrorLaunchingFlow";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
  }
  return "Unknown";
}

// What a successful request hands to the launch; opaque to the game.
struct ReviewInfo {
  std::string token;
};

// Done once the store answered: `error` is NoError and `reviewInfo` set, or an error and no info.
struct ReviewRequestOperation : AsyncOperation {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> reviewInfo;
};

struct ReviewLaunchOperation : AsyncOperation {
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

// One conversation with the store. The operations it returns are shared with the client, which completes
// them; they stay valid for as long as the caller holds them.
class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual std::shared_ptr<ReviewRequestOperation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

}  // namespace engine
