#pragma once
// What most engine tests start from: one fixed step of time, and a world over a log and a store in memory.

#include "engine/kv_store.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

inline constexpr float kStep = 0.016666668f;

struct CoreWorld {
  Log log;
  MemoryStore store;
  World world{log, store};
};

}  // namespace engine
