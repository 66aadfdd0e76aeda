#pragma once

// The records screen "KifuList": the saved games, one row a slot, with replay, retitle and
// delete. The same slot list and dialogs also make the save dialog of "Game".

namespace engine {
class GameObject;
}
class KifuLocalUserDataManager;
class PieceManager;

namespace scenes {

void BuildKifuListScene();
void RegisterKifuListScene(int buildIndex);

// The save dialog of "Game" with its title field, the slot list that opens when every slot is
// used, and their messages, over everything built on canvas so far. The manager's object also
// holds the `KifuSave` that the result panel's save button toggles.
KifuLocalUserDataManager* BuildKifuSaveDialogs(engine::GameObject* canvas, PieceManager& pm);

}  // namespace scenes
