#pragma once
// The default board for the solver's tests.

#include "game/solver/board_geometry.hpp"

namespace support {

inline Vessik::Duovex::BoardGeometry DefaultBoard() { return Vessik::Duovex::BoardGeometry::FromScene({}); }

}  // namespace support
