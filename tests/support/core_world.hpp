#pragma once
// What most engine tests start from: one fixed step of time, and a world over a log and a store in memory.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/kv_store.hpp"

namespace support {

inline constexpr float kStep = 0.016666668f;

struct CoreWorld {
  engine::Log log;
  engine::MemoryStore store;
  engine::World world{log, store};
};

}  // namespace support
