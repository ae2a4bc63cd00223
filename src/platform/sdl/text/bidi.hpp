#pragma once
// Bidirectional text through FriBidi: the embedding level of every character of a paragraph and the visual
// order of a line's runs. SDL2_ttf shapes one direction per call and never reorders, so mixed Arabic and
// digits or Latin must be ordered here.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

using BidiLevel = std::uint8_t;

inline bool IsRightToLeft(BidiLevel level) { return (level & 1) != 0; }

// Direction of a whole text from its first strong character (rule P2/P3); left to right when it has none.
bool ParagraphIsRightToLeft(std::u32string_view text);

// Resolved embedding level of every character of one paragraph (no line separators inside) whose base
// direction is given. The paragraph level is 1 for right to left, 0 otherwise.
std::vector<BidiLevel> ResolveBidiLevels(std::u32string_view paragraph, bool rightToLeft);

// Visual order (left to right) of runs of uniform level given in logical order: reverses every maximal
// sequence at or above each odd level, from the highest level down (rule L2).
std::vector<std::size_t> VisualRunOrder(const std::vector<BidiLevel>& runLevels);

}  // namespace platform
