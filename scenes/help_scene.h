#pragma once

// The scene "Help": piece and rule help as the title menu opens it.
namespace scenes {

void BuildHelpScene();
void RegisterHelpScene(int buildIndex);

}  // namespace scenes
