#pragma once

// The scene "Main": the start-up manager over the title background, the logo that fades in and
// out, and the loading overlay.
namespace scenes {

void BuildMainScene();
void RegisterMainScene(int buildIndex);

}  // namespace scenes
