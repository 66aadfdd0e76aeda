#pragma once

// The scene "Game": the boards in 2D and 3D, piece, marker and model templates with their
// pictures and models, camera pivot and mount, tags, counters, buttons and panels, wired to the
// match controller as the editor would hold them. The same scene runs in the window and headless.
namespace scenes {

inline constexpr int kPieceLayer = 8;
inline constexpr int kMarkerLayer = 9;

void BuildGameScene();
// Registers "Game" with the scene list.
void RegisterGameScene(int buildIndex);

}  // namespace scenes
