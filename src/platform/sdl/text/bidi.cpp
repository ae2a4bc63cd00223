/*
 * Turns UTF-32 text into FriBidi's per-character types and, from those, into a paragraph direction
 * or one embedding level per character; a separate step orders a line's runs from their levels
 * alone. The answer of ParagraphIsRightToLeft can serve as the base direction that
 * ResolveBidiLevels takes. No state is kept between calls, and empty text never reaches FriBidi.
 */
#include "platform/sdl/text/bidi.hpp"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

#include "platform/sdl/text/text_libraries.hpp"

namespace platform {
namespace {

std::vector<FriBidiCharType> BidiTypes(std::u32string_view text) {
  std::vector<FriBidiCharType> types(text.size());
  if (!text.empty()) {
    Text().fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(text.data()),
                                  static_cast<FriBidiStrIndex>(text.size()), types.data());
  }
  return types;
}

}  // namespace

bool ParagraphIsRightToLeft(std::u32string_view text) {
  if (text.empty()) return false;
  const auto types = BidiTypes(text);
  return Text().fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size())) ==
         FRIBIDI_PAR_RTL;
}

std::vector<BidiLevel> ResolveBidiLevels(std::u32string_view paragraph, bool rightToLeft) {
  const BidiLevel base = rightToLeft ? 1 : 0;
  std::vector<BidiLevel> levels(paragraph.size(), base);
  if (paragraph.empty()) return levels;
  const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
  const auto types = BidiTypes(paragraph);
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  Text().fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(paragraph.data()), length,
                                   types.data(), brackets.data());
  // A strong direction makes FriBidi keep the caller's base instead of searching the text for one.
  FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  std::vector<FriBidiLevel> resolved(paragraph.size());
  // A zero return means FriBidi ran out of memory; the base level everywhere is then the safest answer.
  if (Text().fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                                 resolved.data()) == 0) {
    return levels;
  }
  std::transform(resolved.begin(), resolved.end(), levels.begin(),
                 [](FriBidiLevel l) { return static_cast<BidiLevel>(l); });
  return levels;
}

std::vector<std::size_t> VisualRunOrder(const std::vector<BidiLevel>& runLevels) {
  std::vector<std::size_t> order(runLevels.size());
  std::iota(order.begin(), order.end(), 0);
  if (runLevels.empty()) return order;
  const BidiLevel highest = *std::max_element(runLevels.begin(), runLevels.end());
  BidiLevel lowestOdd = 255;
  for (BidiLevel l : runLevels) {
    if (IsRightToLeft(l)) lowestOdd = std::min(lowestOdd, l);
  }
  // 255 still standing means no run has an odd level, so logical order already is visual order.
  if (lowestOdd == 255) return order;
  // For levels {1, 2, 2, 0} the pass at 2 gives the order {0, 2, 1, 3} and the pass at 1 gives {1,
  // 2, 0, 3}: the level-2 runs are turned twice and follow each other forwards again.
  for (int level = highest; level >= lowestOdd; --level) {
    std::size_t i = 0;
    while (i < order.size()) {
      // Levels are looked up through `order`, since earlier passes may have moved the runs.
      if (runLevels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < order.size() && runLevels[order[end]] >= level) ++end;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace platform
