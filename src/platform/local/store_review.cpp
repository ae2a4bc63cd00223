/*
 * Answers both review calls with an operation that is still open when it is returned and is
 * completed by a world routine on the next frame. Callers can thus wait for it as for a slow
 * answer.
 */
#include "platform/local/store_review.hpp"

#include "engine/core/routine_scheduler.hpp"
#include "engine/core/world.hpp"

namespace platform {

namespace {

// The pointer is taken by value, so the coroutine keeps the operation alive while it waits, even
// if the caller drops it.
template <class Operation>
engine::Routine CompleteNextFrame(std::shared_ptr<Operation> operation, engine::ReviewErrorCode error) {
  co_await engine::NextFrame{};
  // The error is set before isDone, so whoever sees the operation done finds its final result.
  operation->error = error;
  operation->isDone = true;
}

class DesktopReviewClient : public engine::ReviewClient {
 public:
  explicit DesktopReviewClient(engine::World& world) : world_(world) {}

  std::shared_ptr<engine::ReviewRequestOperation> RequestReviewFlow() override {
    return Answer(std::make_shared<engine::ReviewRequestOperation>(), engine::ReviewErrorCode::StoreNotFound);
  }
  std::shared_ptr<engine::ReviewLaunchOperation> LaunchReviewFlow(const engine::ReviewInfo&) override {
    return Answer(std::make_shared<engine::ReviewLaunchOperation>(), engine::ReviewErrorCode::StoreNotFound);
  }

 private:
  template <class Operation>
  std::shared_ptr<Operation> Answer(std::shared_ptr<Operation> operation, engine::ReviewErrorCode error) {
    // A routine of nobody: it ends with the world even if the asking component goes first.
    world_.routines().Start(CompleteNextFrame(operation, error), nullptr, world_.time());
    return operation;
  }
  engine::World& world_;
};

}  // namespace

std::unique_ptr<engine::ReviewClient> DesktopReviewService::CreateClient() {
  return std::make_unique<DesktopReviewClient>(world_);
}

}  // namespace platform
