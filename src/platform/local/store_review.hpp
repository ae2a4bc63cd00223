#pragma once
// The in-app review on a desktop: there is no store app to ask, so every request completes a frame later,
// on the main loop, with StoreNotFound, and the game falls back to its own rate window.

#include "engine/services/review.hpp"

namespace engine {
class World;
}

namespace platform {

class DesktopReviewService : public engine::ReviewService {
 public:
  // The world's routines complete the operations; it must outlive every client.
  explicit DesktopReviewService(engine::World& world) : world_(world) {}
  std::unique_ptr<engine::ReviewClient> CreateClient() override;

 private:
  engine::World& world_;
};

}  // namespace platform
