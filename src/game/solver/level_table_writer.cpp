/*
 * Builds each row by appending fields to one string, the overloads of Append choosing the number
 * format by type, and joins the rows under the header.
 */
#include "game/solver/level_table_writer.hpp"

#include "engine/core/number_text.hpp"

namespace Vessik::Duovex {

namespace {

void Append(std::string& out, float v) { out += engine::ShortestText(v); }

void Append(std::string& out, int v) { out += std::to_string(v); }

}  // namespace

std::string FormatLevelRow(const Level& L) {
  std::string out;
  Append(out, L.levelNumber);
  // A braced list needs a single element type, so the float and int columns alternate in separate
  // loops; their order must match kLevelTableHeader.
  for (float v : {L.sizeRayonRation, L.rotateDelay}) {
    out += '\t';
    Append(out, v);
  }
  for (int v : {L.rotateEaseType, L.rotateLoopType}) {
    out += '\t';
    Append(out, v);
  }
  for (float v : {L.ratioRotationSpeedTOP, L.ratioRotationSpeedBOTTOM}) {
    out += '\t';
    Append(out, v);
  }
  for (int v : {L.DotsToTopList, L.DotsOnTop, L.DotsToBtmList, L.DotsOnBtm, L.AngleSet}) {
    out += '\t';
    Append(out, v);
  }
  return out;
}

std::string FormatLevelTable(const std::vector<Level>& levels) {
  // An empty `levels` still gives the header line.
  std::string out = std::string(kLevelTableHeader) + "\n";
  for (const Level& L : levels) out += FormatLevelRow(L) + "\n";
  return out;
}

}  // namespace Vessik::Duovex
