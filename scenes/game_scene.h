#pragma once

// The scene "Game": the board, piece and marker templates, camera pivot and mount, panels,
// tags and counters, wired to the match controller as the editor would hold them.
namespace scenes {

inline constexpr int kPieceLayer = 8;
inline constexpr int kMarkerLayer = 9;

void BuildGameScene();
// Registers "Game" with the scene list.
void RegisterGameScene(int buildIndex);

}  // namespace scenes
