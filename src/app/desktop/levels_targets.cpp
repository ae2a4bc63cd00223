/*
 * Turns finished level checks into readable lines about pacing and screen fit. The expected tries
 * of the default player are gathered over the whole list first, because a level is judged against
 * the median around it as well as against fixed limits. Each winnable level then gets at most one
 * line about its odds and, independently, at most one about queued dots outside the view.
 */
#include "app/desktop/levels_targets.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "game/board_view.hpp"

namespace Vessik::Duovex {

// Ordered by rising width to height ratio, from 9/21 = 0.43 to 16/9 = 1.78. MissedTargets stops at
// the first shape that fails, so a new shape must go in at its place in this order.
const std::vector<Aspect> kCheckedAspects = {
    {"9:21", 9.0f, 21.0f},   {"9:20", 9.0f, 20.0f}, {"9:19.5", 9.0f, 19.5f}, {"9:18", 9.0f, 18.0f},
    {"9:16", 9.0f, 16.0f},   {"3:4", 3.0f, 4.0f},   {"1:1", 1.0f, 1.0f},     {"4:3", 4.0f, 3.0f},
    {"16:10", 16.0f, 10.0f}, {"16:9", 16.0f, 9.0f},
};

std::vector<double> MovingMedianTries(const std::vector<LevelCheck>& checks) {
  std::vector<double> tries;
  for (const LevelCheck& c : checks) tries.push_back(c.assessment.odds.Tries(kDefaultPlayer));
  return MovingMedian(tries, kMedianLevels);
}

int QueuedDotsOffScreen(int length, const Aspect& aspect, const SceneValues& values) {
  const float sizeDot = values.dotSize;
  const float ratio = aspect.width / aspect.height;
  const float halfHeight = FitHalfHeight(BoardHalfWidth(length, sizeDot, values.attachDistance), ratio,
                                         values.cameraHalfHeight, values.cameraFitHalfHeight);
  const float halfWidth = halfHeight * ratio;
  int off = 0;
  for (int i = 0; i < length; ++i) {
    // Dot i is centred 1.2 dot sizes times i from the middle, and half a dot more reaches its
    // outer edge. With size 1 and a half width of 5, dot 4 ends at 5.3 and counts as off; an edge
    // exactly on the border is in view.
    if (sizeDot * 1.2f * static_cast<float>(i) + 0.5f * sizeDot > halfWidth) ++off;
  }
  return off;
}

std::vector<std::string> MissedTargets(const std::vector<LevelCheck>& checks, const SceneValues& values) {
  std::vector<std::string> lines;
  // Taken over all checks, unwinnable ones included, so that medians[i] belongs to checks[i].
  const std::vector<double> medians = MovingMedianTries(checks);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const LevelCheck& c = checks[i];
    if (!c.winnable()) continue;  // reported as unwinnable already
    const ClearOdds& odds = c.assessment.odds;
    const double clear = odds.clear[kDefaultPlayer];
    const double tries = odds.Tries(kDefaultPlayer);
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << "level " << c.level << ": ";
    const std::size_t prefix = line.str().size();
    if (c.level <= kEasyStartLevels && clear < kEasyStartClear) {
      line << "first-try clear rate " << std::setprecision(3) << clear << " for the default player, under "
           << std::setprecision(2) << kEasyStartClear << " (levels 1-" << kEasyStartLevels << ")";
    } else if (tries > kMostTries) {
      // Comes before the median test, so a level over both limits is reported once. The median
      // test still catches levels below this limit: with a median of 3, anything over 7.5 tries is
      // a miss.
      line << tries << " expected tries for the default player, over " << kMostTries;
    } else if (tries > kMostTriesOverMedian * medians[i]) {
      line << tries << " expected tries for the default player, over " << kMostTriesOverMedian
           << " times its " << kMedianLevels << "-level moving median " << medians[i];
    }
    // The level prefix is always written, so only a longer text means that a branch above found a
    // miss.
    if (line.str().size() > prefix) lines.push_back(line.str());
    const int queue = std::max(c.record.DotsToTopList, c.record.DotsToBtmList);
    for (const Aspect& aspect : kCheckedAspects) {
      const int off = QueuedDotsOffScreen(queue, aspect, values);
      if (off == 0) continue;
      std::ostringstream screen;
      screen << "level " << c.level << ": " << off << " of " << queue << " queued dots off screen at "
             << aspect.name;
      lines.push_back(screen.str());
      break;  // the narrowest screen says enough
    }
  }
  return lines;
}

}  // namespace Vessik::Duovex
