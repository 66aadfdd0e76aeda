// What the window shows of the scene "Game": board squares in 2D and 3D, piece glyphs and
// models, markers, the camera's look and touch control, and the UI (name tags, counters,
// footer buttons, promotion choice, settings window, take-back dialog and result panel).
#pragma once

namespace scenes {

// Adds the look to a freshly built "Game" scene (after BuildGameScene, before its first frame).
void AddGameSceneView();
// BuildGameScene followed by AddGameSceneView.
void BuildGameSceneWithView();
void RegisterGameSceneWithView(int buildIndex);

}  // namespace scenes
