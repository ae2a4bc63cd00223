#pragma once
// Puts the level designer's tool into the scene: its flags and level-data text from the scene values, and,
// after an overwrite, one warning line in the log for every changed level that the solver finds unwinnable
// or unfair on this board.

namespace engine {
class World;
}

namespace Vessik::Duovex {

class LevelEdit;
class LevelManager;
struct SceneValues;

// Adds the tool on a node of its own while the world is loading. Call it before the board is built, so that
// the tool's start step (which edits the table) runs before the board's (which builds the first board).
LevelEdit& AddLevelEdit(engine::World& world, const SceneValues& values);
// Points the tool at the table it edits, once the board's part of the scene exists.
void ConnectLevelEdit(LevelEdit& edit, LevelManager& levels, const SceneValues& values);

}  // namespace Vessik::Duovex
