#pragma once

// The scene "GameSetting": the match set-up screen before a game.
namespace scenes {

void BuildGameSettingScene();
void RegisterGameSettingScene(int buildIndex);

}  // namespace scenes
