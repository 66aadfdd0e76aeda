#pragma once

// The scene "Option": the options switches as the title menu opens them.
namespace scenes {

void BuildOptionScene();
void RegisterOptionScene(int buildIndex);

}  // namespace scenes
