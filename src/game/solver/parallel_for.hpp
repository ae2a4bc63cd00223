#pragma once
// Runs a job for every index of a range on a few threads. Each worker takes the next index when it is free,
// so long and short jobs even out; `job` gets the index and the worker's number (0 .. jobs - 1) and must only
// touch state of its own worker or of its own index.

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace Vessik::Duovex {

inline void ParallelFor(int count, int jobs, const std::function<void(int index, int worker)>& job) {
  jobs = std::clamp(jobs, 1, std::max(count, 1));
  std::atomic<int> next{0};
  const auto work = [&](int worker) {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) job(i, worker);
  };
  if (jobs == 1) {
    work(0);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(jobs) - 1);
  for (int w = 1; w < jobs; ++w) threads.emplace_back(work, w);
  work(0);
  for (std::thread& t : threads) t.join();
}

}  // namespace Vessik::Duovex
