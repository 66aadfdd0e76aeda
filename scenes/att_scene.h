#pragma once

// The scene "ATT": the tracking-consent gate the game boots, which hands over to "Main" at once.
namespace scenes {

void BuildAttScene();
void RegisterAttScene(int buildIndex);

}  // namespace scenes
