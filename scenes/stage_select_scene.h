#pragma once

// The stage select "StageSelect" of the knight's tour: board-type tabs, pages of 100 stages and a
// recycling list of rows of four stage buttons.

namespace scenes {

void BuildStageSelectScene();
void RegisterStageSelectScene(int buildIndex);

}  // namespace scenes
