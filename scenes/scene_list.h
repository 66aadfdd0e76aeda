// Every scene of the game by name and build index, as the engine's build settings would list
// them. The scene the game boots has index 0.
#pragma once

namespace scenes {

inline constexpr const char* kAtt = "ATT";
inline constexpr const char* kMain = "Main";
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kGameSetting = "GameSetting";
inline constexpr const char* kKifuList = "KifuList";
inline constexpr const char* kGame = "Game";
inline constexpr const char* kRecord = "Record";
inline constexpr const char* kStageSelect = "StageSelect";
inline constexpr const char* kOption = "Option";
inline constexpr const char* kHelp = "Help";
inline constexpr const char* kReferenceBoard = "ReferenceBoard";
inline constexpr const char* kAccountDeletion = "AccountDeletion";
inline constexpr const char* kFeedBack = "FeedBack";
inline constexpr const char* kContact = "Contact";

inline constexpr int kAttIndex = 0;
inline constexpr int kMainIndex = 1;
inline constexpr int kTitleIndex = 2;
inline constexpr int kGameSettingIndex = 3;
inline constexpr int kKifuListIndex = 4;
inline constexpr int kGameIndex = 5;
inline constexpr int kRecordIndex = 6;
inline constexpr int kStageSelectIndex = 7;
inline constexpr int kOptionIndex = 8;
inline constexpr int kHelpIndex = 9;
inline constexpr int kReferenceBoardIndex = 10;
inline constexpr int kAccountDeletionIndex = 11;
inline constexpr int kFeedBackIndex = 12;
inline constexpr int kContactIndex = 13;

// Registers every scene that is built so far (safe to call again).
void RegisterScenes();

}  // namespace scenes
