#pragma once

// The scene "StageSelect" until the knight's tour has its own: it says the stages are not here
// yet and leads back to the title.
namespace scenes {

void BuildStageSelectPlaceholder();
void RegisterStageSelectPlaceholder(int buildIndex);

}  // namespace scenes
