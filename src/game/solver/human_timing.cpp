#include "game/solver/human_timing.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vessik::Duovex {

namespace {

constexpr int kValues = 2 * kMaxOffset + 1;  // offsets -kMaxOffset .. kMaxOffset, by index
static_assert(kValues <= 32, "a tap's offsets are a 32-bit mask");
constexpr double kNegligible = 1e-15;         // offsets less likely than this are left out of the sums
constexpr std::size_t kMaxStates = 1u << 21;  // joint frames of the taps still open, before sampling instead
constexpr int kSamples = 4000;                // tries sampled when the exact sum is too large
constexpr double kAngleMargin = 0.5;          // degrees beyond contact range that still count as close

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double Degrees(engine::Vec2 v) { return std::atan2(v.y, v.x) * 180.0 / M_PI; }

double AngleBetween(double a, double b) { return std::fabs(engine::RemainderOfTurn(a - b)); }

// What the sum needs of one tap: at which of its frames it can clear against the starting dots, where its
// dots come to rest, and from which frame the board takes the next tap.
struct TapFrames {
  int plan = 0;
  bool top = false;
  bool bottom = false;
  std::array<bool, kValues> clear{};
  std::array<PlacedDots, kValues> placed{};
  std::array<int, kValues> rearm{};
  int first = 0;  // frames of the clear offsets span [first, last] (as frames)
  int last = -1;
  int longestFix = 0;  // frames from a tap to the physics step after its fixing, at most

  int Frame(int value) const { return plan + value - kMaxOffset; }
};

// Whether the shot of tap `k` clears the dots of tap `j` (j < k), by pairs of offsets.
struct PairTable {
  int j = 0;
  int k = 0;
  std::vector<char> clear;  // [value of j * kValues + value of k]
};

class ClearSum {
 public:
  ClearSum(LevelModel& model, const std::vector<int>& taps) : model_(model) {
    const Level& L = model.level();
    const ModelBoard start = model.Start();
    for (std::size_t k = 0; k < taps.size(); ++k) {
      TapFrames t;
      t.plan = taps[k];
      t.top = static_cast<int>(k) < L.DotsToTopList;
      t.bottom = static_cast<int>(k) < L.DotsToBtmList;
      for (int v = 0; v < kValues; ++v) {
        const int f = t.Frame(v);
        const int previous = PreviousFor(k, f);
        t.clear[v] = f >= 0 && model.ShotIsClear(f, previous, t.top, t.bottom, start.top, start.bottom,
                                                 &t.placed[static_cast<std::size_t>(v)]);
        if (!t.clear[v]) continue;
        t.rearm[v] = model.RearmFrame(f, previous, t.bottom);
        if (t.last < t.first) t.first = f;
        t.last = f;
        t.longestFix = std::max(t.longestFix, t.rearm[v] - f + 1);
      }
      taps_.push_back(t);
    }
    FindPairs();
    FindGroups();
  }

  // The chance that every tap clears, for taps off their plan by a normal error of `sd` frames; negative
  // when the sum is too large to take exactly.
  double Chance(double sd) const {
    const std::size_t n = taps_.size();
    std::vector<std::vector<int>> domain(n);  // the offsets (as values) worth summing over, per tap
    std::vector<std::array<double, kValues>> prior(n);
    for (std::size_t k = 0; k < n; ++k) {
      for (int v = 0; v < kValues; ++v) {
        prior[k][v] = OffsetChance(v - kMaxOffset, sd);
        if (taps_[k].clear[v] && prior[k][v] > kNegligible) domain[k].push_back(v);
      }
      if (domain[k].empty()) return 0.0;
    }
    // Taps that meet no other tap, directly or through others, clear independently: the chance is the
    // product over the groups of taps that meet.
    double chance = 1.0;
    for (const std::vector<std::size_t>& group : groups_) {
      const double p = GroupChance(group, domain, prior);
      if (p < 0.0) return -1.0;
      chance *= p;
    }
    return chance;
  }

 private:
  // The chance that every tap of `group` (ascending) clears. Sums out one tap after another; `open` holds
  // the earlier taps that still meet a later one, and `weight` the chance of each joint choice of their
  // offsets (mixed radix, the first open tap varying fastest).
  double GroupChance(const std::vector<std::size_t>& group, const std::vector<std::vector<int>>& domain,
                     const std::vector<std::array<double, kValues>>& prior) const {
    std::vector<std::size_t> open;
    std::vector<double> weight{1.0};
    for (std::size_t k : group) {
      std::vector<std::size_t> next;
      for (std::size_t j : open) {
        if (lastMeeting_[j] > k) next.push_back(j);
      }
      if (lastMeeting_[k] > k) next.push_back(k);
      std::size_t size = 1;
      for (std::size_t j : next) {
        size *= domain[j].size();
        if (size > kMaxStates) return -1.0;
      }
      // Where each open tap's digit goes in the new layout (0: dropped).
      std::vector<std::size_t> stride(open.size(), 0);
      std::size_t kStride = 0;
      {
        std::size_t s = 1;
        for (std::size_t j : next) {
          if (j == k) {
            kStride = s;
          } else {
            stride[static_cast<std::size_t>(std::find(open.begin(), open.end(), j) - open.begin())] = s;
          }
          s *= domain[j].size();
        }
      }
      // For each open tap and each of its offsets, the offsets of tap k that go with it, as a bit mask over
      // tap k's domain (at most kValues bits).
      std::vector<std::vector<std::uint32_t>> allowed(open.size());
      for (std::size_t i = 0; i < open.size(); ++i) {
        const std::size_t j = open[i];
        const PairTable* meets = Table(j, k);
        const bool chained = j + 1 == k && chained_[k];
        for (int u : domain[j]) {
          std::uint32_t mask = 0;
          for (std::size_t d = 0; d < domain[k].size(); ++d) {
            const int v = domain[k][d];
            const bool ok = (!chained || taps_[k].Frame(v) >= taps_[j].rearm[static_cast<std::size_t>(u)]) &&
                            (meets == nullptr || meets->clear[static_cast<std::size_t>(u * kValues + v)]);
            if (ok) mask |= std::uint32_t{1} << d;
          }
          allowed[i].push_back(mask);
        }
      }
      std::vector<double> chance(domain[k].size());
      for (std::size_t d = 0; d < domain[k].size(); ++d)
        chance[d] = prior[k][static_cast<std::size_t>(domain[k][d])];
      const std::uint32_t all =
          domain[k].size() >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << domain[k].size()) - 1;
      std::vector<double> out(size, 0.0);
      std::vector<int> digits(open.size(), 0);
      // A tile of states at a time: first where each one's sums go and which of tap k's offsets go with it,
      // then one offset of tap k after another, so that the writes of a pass run through one stretch of
      // `out` instead of jumping between as many stretches as tap k has offsets. Every sum still takes its
      // terms in the order of the states.
      constexpr std::size_t kTile = 512;
      std::array<std::size_t, kTile> tileBase;
      std::array<std::uint32_t, kTile> tileMask;
      std::array<double, kTile> tileWeight;
      for (std::size_t tileStart = 0; tileStart < weight.size(); tileStart += kTile) {
        const std::size_t tileEnd = std::min(weight.size(), tileStart + kTile);
        std::size_t count = 0;
        std::uint32_t used = 0;
        for (std::size_t state = tileStart; state < tileEnd; ++state) {
          if (state > 0) {  // advance the mixed-radix digits
            for (std::size_t i = 0; i < digits.size(); ++i) {
              if (++digits[i] < static_cast<int>(domain[open[i]].size())) break;
              digits[i] = 0;
            }
          }
          const double w = weight[state];
          if (w == 0.0) continue;
          std::size_t base = 0;
          std::uint32_t mask = all;
          for (std::size_t i = 0; i < open.size(); ++i) {
            base += static_cast<std::size_t>(digits[i]) * stride[i];
            mask &= allowed[i][static_cast<std::size_t>(digits[i])];
          }
          if (mask == 0) continue;
          tileBase[count] = base;
          tileMask[count] = mask;
          tileWeight[count] = w;
          used |= mask;
          ++count;
        }
        for (; used != 0; used &= used - 1) {
          const auto d = static_cast<std::size_t>(std::countr_zero(used));
          const std::uint32_t bit = std::uint32_t{1} << d;
          const double c = chance[d];
          double* column = out.data() + d * kStride;
          // Neighbouring states often differ only in taps that are summed out here and so add to one sum
          // in turn: that sum stays in a register until the next state adds elsewhere (the same additions
          // in the same order).
          std::size_t i = 0;
          while (i < count) {
            if ((tileMask[i] & bit) == 0) {
              ++i;
              continue;
            }
            const std::size_t base = tileBase[i];
            double sum = column[base];
            for (; i < count && tileBase[i] == base; ++i) {
              if ((tileMask[i] & bit) != 0) sum += tileWeight[i] * c;
            }
            column[base] = sum;
          }
        }
      }
      open = std::move(next);
      weight = std::move(out);
    }
    double total = 0.0;
    for (double w : weight) total += w;
    return total;
  }

  // The previous tap to give the model for tap `k` at frame `f`: none for the first; for later taps one far
  // enough back that no queue slide holds the dot, as holds whenever the board takes the tap at all.
  static int PreviousFor(std::size_t k, int f) { return k == 0 ? -1 : f - 100000; }

  // The pairs of taps whose dots may touch, each with the offsets at which they do not.
  void FindPairs() {
    const std::size_t n = taps_.size();
    lastMeeting_.assign(n, 0);
    chained_.assign(n, false);
    for (std::size_t k = 1; k < n; ++k) {
      // The board takes a tap only once the shot before is fixed; mostly the taps are too far apart for that
      // to matter.
      const TapFrames& a = taps_[k - 1];
      int latestRearm = std::numeric_limits<int>::min();
      for (int u = 0; u < kValues; ++u) {
        if (a.clear[u]) latestRearm = std::max(latestRearm, a.rearm[static_cast<std::size_t>(u)]);
      }
      if (taps_[k].last >= taps_[k].first && taps_[k].first < latestRearm) {
        chained_[k] = true;
        lastMeeting_[k - 1] = k;
      }
    }
    const BoardGeometry& g = model_.geometry();
    const double reachTop = ContactDegrees(g.colliderRadius, g.centerTop - g.attachTop);
    const double reachBottom = ContactDegrees(g.colliderRadius, g.attachBottom - g.centerBottom);
    for (std::size_t k = 1; k < n; ++k) {
      for (std::size_t j = 0; j < k; ++j) {
        const bool close = model_.crossRims() ||
                           (taps_[j].top && taps_[k].top && MayMeet(j, k, true, reachTop)) ||
                           (taps_[j].bottom && taps_[k].bottom && MayMeet(j, k, false, reachBottom));
        if (!close) continue;
        PairTable p{static_cast<int>(j), static_cast<int>(k), std::vector<char>(kValues * kValues, 1)};
        bool always = true;
        for (int u = 0; u < kValues; ++u) {
          if (!taps_[j].clear[u]) continue;
          const PlacedDots& dots = taps_[j].placed[static_cast<std::size_t>(u)];
          RimDots top, bottom;
          if (dots.top) top.local.push_back(dots.topLocal);
          if (dots.bottom) bottom.local.push_back(dots.bottomLocal);
          for (int v = 0; v < kValues; ++v) {
            if (!taps_[k].clear[v]) continue;
            const int f = taps_[k].Frame(v);
            const bool clear =
                model_.ShotIsClear(f, PreviousFor(k, f), taps_[k].top, taps_[k].bottom, top, bottom);
            p.clear[static_cast<std::size_t>(u * kValues + v)] = clear;
            always = always && clear;
          }
        }
        if (always) continue;
        lastMeeting_[j] = std::max(lastMeeting_[j], k);
        pairs_.push_back(std::move(p));
      }
    }
  }

  // Splits the taps into groups that meet one another (through the board's rearming or their dots).
  void FindGroups() {
    const std::size_t n = taps_.size();
    std::vector<std::size_t> root(n);
    for (std::size_t k = 0; k < n; ++k) root[k] = k;
    const auto find = [&](std::size_t k) {
      while (root[k] != k) k = root[k] = root[root[k]];
      return k;
    };
    const auto join = [&](std::size_t a, std::size_t b) {
      root[std::max(find(a), find(b))] = std::min(find(a), find(b));
    };
    for (std::size_t k = 1; k < n; ++k) {
      if (chained_[k]) join(k - 1, k);
    }
    for (const PairTable& p : pairs_) join(static_cast<std::size_t>(p.j), static_cast<std::size_t>(p.k));
    std::vector<std::size_t> slot(n, n);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t r = find(k);
      if (slot[r] == n) {
        slot[r] = groups_.size();
        groups_.emplace_back();
      }
      groups_[slot[r]].push_back(k);
    }
  }

  // Half the arc around a dot on a rim of radius `rim` in which another dot's centre would touch it.
  static double ContactDegrees(float radius, float rim) {
    const double chord = 2.0 * radius + 0.05;
    return rim > 0.0f ? 2.0 * std::asin(std::min(1.0, chord / (2.0 * rim))) * 180.0 / M_PI + kAngleMargin
                      : 360.0;
  }

  // A flying dot travels the ray from the attach point away from the circle's centre, so it can only touch
  // a dot of the rim within contact range of that ray; tap k's dots can meet tap j's only when some place of
  // j's dot comes that close to the ray at some frame of k's flights.
  bool MayMeet(std::size_t j, std::size_t k, bool topRim, double reach) {
    const TapFrames& a = taps_[j];
    const TapFrames& b = taps_[k];
    if (b.last < b.first) return false;
    RimMotion& rim = topRim ? model_.topRim() : model_.bottomRim();
    const double rayAtRest = topRim ? -90.0 : 90.0;  // the attach point, seen from the circle's centre
    rays_.clear();
    for (int f = b.first - 1; f <= b.last + b.longestFix; ++f) rays_.push_back(rayAtRest - rim.At(f).degrees);
    for (int u = 0; u < kValues; ++u) {
      if (!a.clear[u]) continue;
      const PlacedDots& dots = a.placed[static_cast<std::size_t>(u)];
      const double at = Degrees(topRim ? dots.topLocal : dots.bottomLocal);
      for (double ray : rays_) {
        if (AngleBetween(at, ray) <= reach) return true;
      }
    }
    return false;
  }

  const PairTable* Table(std::size_t j, std::size_t k) const {
    for (const PairTable& p : pairs_) {
      if (p.j == static_cast<int>(j) && p.k == static_cast<int>(k)) return &p;
    }
    return nullptr;
  }

  LevelModel& model_;
  std::vector<TapFrames> taps_;
  std::vector<PairTable> pairs_;
  std::vector<std::size_t> lastMeeting_;          // the last tap that tap j meets (0 when none)
  std::vector<std::vector<std::size_t>> groups_;  // taps that meet, each group ascending
  std::vector<bool> chained_;                     // tap k can come before the board takes it, after tap k - 1
  std::vector<double> rays_;
};

// The chance by sampling tries in the model.
double SampledChance(LevelModel& model, const std::vector<int>& taps, double sd) {
  TimingErrors errors(0x7a9u + static_cast<unsigned long long>(sd * 1000.0));
  int cleared = 0;
  std::vector<int> jittered(taps.size());
  for (int s = 0; s < kSamples; ++s) {
    for (std::size_t k = 0; k < taps.size(); ++k) jittered[k] = taps[k] + errors.Offset(sd);
    std::sort(jittered.begin(), jittered.end());
    cleared += model.Simulate(jittered).cleared && jittered.front() >= 0 ? 1 : 0;
  }
  return static_cast<double>(cleared) / kSamples;
}

// The chances for each of `spreads`; false when one of them had to be sampled.
bool Chances(LevelModel& model, const std::vector<int>& taps, const double* spreads, std::size_t count,
             double* out) {
  std::fill(out, out + count, 0.0);
  if (taps.empty() || static_cast<int>(taps.size()) != model.shotsNeeded()) return true;
  // The sum takes the board's queue slides to be over whenever it takes a tap: a shot's fixing must come no
  // sooner than the slide that its launch starts ends.
  const ShotTimeline t = ComputeShotTimeline(model.geometry(), true);
  const ShotTimeline u = ComputeShotTimeline(model.geometry(), false);
  const bool slidesOver = std::min(t.fixOffset, u.fixOffset) + 1 >= model.slideFrames();
  const ClearSum sum(model, taps);
  bool exact = true;
  for (std::size_t i = 0; i < count; ++i) {
    double p = slidesOver ? sum.Chance(spreads[i]) : -1.0;
    if (p < 0.0) {
      exact = false;
      p = SampledChance(model, taps, spreads[i]);
    }
    out[i] = std::clamp(p, 0.0, 1.0);
  }
  return exact;
}

}  // namespace

double OffsetChance(int offset, double sd) {
  if (!(sd > 0.0)) return offset == 0 ? 1.0 : 0.0;
  const int j = std::abs(offset);
  if (j == 0) return 1.0 - 2.0 * Phi(-0.5 / sd);
  return Phi(-(j - 0.5) / sd) - Phi(-(j + 0.5) / sd);  // from the tail, where it keeps its precision
}

double WindowChance(int aim, const TapWindow& window, double sd) {
  if (!(sd > 0.0)) return aim >= window.earliest && aim <= window.latest ? 1.0 : 0.0;
  return Phi((window.latest - aim + 0.5) / sd) - Phi((window.earliest - aim - 0.5) / sd);
}

double ClearOdds::Tries(int player) const {
  const double p = clear[static_cast<std::size_t>(player)];
  return p > 0.0 ? 1.0 / p : std::numeric_limits<double>::infinity();
}

ClearOdds ComputeClearOdds(LevelModel& model, const std::vector<int>& taps, bool everyPlayer) {
  ClearOdds odds;
  if (!everyPlayer) {
    odds.exact = Chances(model, taps, &kPlayerSpreads[kDefaultPlayer], 1, &odds.clear[kDefaultPlayer]);
    return odds;
  }
  odds.exact = Chances(model, taps, kPlayerSpreads.data(), kPlayerSpreads.size(), odds.clear.data());
  return odds;
}

double ComputeClearChance(LevelModel& model, const std::vector<int>& taps, double sd) {
  double p = 0.0;
  Chances(model, taps, &sd, 1, &p);
  return p;
}

std::vector<double> MovingMedian(const std::vector<double>& values, int span) {
  const int n = static_cast<int>(values.size());
  span = std::clamp(span, 1, std::max(n, 1));
  std::vector<double> medians(values.size(), 0.0);
  std::vector<double> around;
  for (int i = 0; i < n; ++i) {
    const int first = std::clamp(i - span / 2, 0, n - span);
    around.assign(values.begin() + first, values.begin() + first + span);
    std::sort(around.begin(), around.end());
    const std::size_t m = around.size();
    medians[static_cast<std::size_t>(i)] =
        m % 2 == 1 ? around[m / 2] : 0.5 * (around[m / 2 - 1] + around[m / 2]);
  }
  return medians;
}

int TimingErrors::Offset(double sd) {
  if (!(sd > 0.0)) return 0;
  // Box-Muller: one normal draw from two uniform ones.
  const double z = std::sqrt(-2.0 * std::log(Uniform())) * std::cos(2.0 * M_PI * Uniform());
  return static_cast<int>(std::lround(z * sd));
}

double TimingErrors::Uniform() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return (static_cast<double>(z >> 11) + 0.5) * 0x1.0p-53;
}

}  // namespace Vessik::Duovex
