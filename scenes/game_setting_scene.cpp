#include "scenes/game_setting_scene.h"

#include <functional>
#include <string>

#include "frame/widgets/dialog_display.h"
#include "online/network_manager_custom.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_dropdown.h"
#include "platform/engine/ui_input_field.h"
#include "play/game_setting_manager.h"
#include "scenes/scene_list.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

// Offsets from the middle of the screen. A label 440 wide at -250 ends at -30 and a control 500
// wide at 230 starts at -20, so the two do not touch.
constexpr float kLabelX = -250, kControlX = 230;
constexpr Vector2 kChoice{440, 120};
constexpr Vector2 kControl{500, 100};
constexpr Color kField{0.9f, 0.91f, 0.93f, 1};
constexpr Color kFieldText{0.1f, 0.12f, 0.16f, 1};
// Covers take the touches meant for what they cover.
constexpr Color kCover{0.07f, 0.08f, 0.10f, 0.75f};

// Reports a pick of the entry a drop-down already shows, which the drop-down itself keeps quiet
// about: a stored value outside the list shows as the first entry, and a player who picks that
// entry must get it stored. Other picks come as value changes.
class DropdownPicks : public engine::Cloneable<DropdownPicks> {
 public:
  engine::Ref<engine::Dropdown> dropdown;
  // Gets the index of the entry, just as a value change would.
  std::function<void(int)> onPick;

 protected:
  // The list exists only while the drop-down is open, so it is looked for each frame. hooked_
  // holds the list already dealt with; without that test an open list would gain another listener
  // every frame.
  void LateUpdate() override {
    engine::Dropdown* d = dropdown.get();
    engine::Transform* list = d && d->IsExpanded() ? d->transform()->Find("Dropdown List") : nullptr;
    if (!list || list->gameObject() == hooked_.get()) return;
    hooked_ = list->gameObject();
    engine::Ref<DropdownPicks> self(this);
    // The value is read when the list is first seen, before a pick can change it. With entry 0
    // shown, only item 0 gets a listener; a pick of item 2 comes through onValueChanged alone, so
    // no pick is reported twice. This relies on child i of the list being entry i.
    const int shown = d->value();
    for (int i = 0; i < list->childCount(); ++i) {
      auto* item = list->GetChild(i)->gameObject()->GetComponent<engine::Button>();
      if (!item || i != shown) continue;
      item->onClick().AddListener([self, i] {
        if (self && self->onPick) self->onPick(i);
      });
    }
  }

 private:
  engine::Ref<engine::GameObject> hooked_;
};

// One of two choices side by side: lit while it is on.
engine::Toggle* MakeChoice(const std::string& name, GameObject* parent, engine::ToggleGroup* group, float x, float y,
                           const std::string& key) {
  engine::Image* box = MakeImage(name, parent, {0.5f, 1}, {x, y}, kChoice, palette::toggleOff);
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  // The box takes the touches; the lit picture over it is only the toggle's graphic and must not
  // catch them.
  engine::Image* lit = MakeImage("Checkmark", box->gameObject(), {0.5f, 0.5f}, {0, 0}, kChoice, palette::toggleOn);
  lit->SetRaycastTarget(false);
  toggle->SetGraphic(lit);
  // Off until the manager shows the stored choice, so joining the group tells nobody.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetGroup(group);
  // Made after the lit picture, so the words stay readable when the choice is on.
  MakeText("Label", box->gameObject(), {0.5f, 0.5f}, {0, 0}, kChoice, key, 42);
  return toggle;
}

// The row stretches over its parent, so its choices use the same coordinates as items placed
// directly on the canvas. The group is handed back through the pointer, and a caller that reuses
// the variable must make its choices before asking for the next row.
GameObject* MakeRow(const std::string& name, GameObject* parent, engine::ToggleGroup** group) {
  GameObject* row = MakeStretch(name, parent)->gameObject();
  *group = row->AddComponent<engine::ToggleGroup>();
  return row;
}

engine::Dropdown* MakeDropdown(const std::string& name, GameObject* parent, float y, const std::string& labelKey,
                               std::function<void(int)> onChange) {
  MakeText(name + "Label", parent, {0.5f, 1}, {kLabelX, y}, {440, 100}, labelKey, 40, palette::text,
           engine::TextAnchor::MiddleLeft);
  engine::Image* field = MakeImage(name, parent, {0.5f, 1}, {kControlX, y}, kControl, kField);
  auto* dropdown = field->gameObject()->AddComponent<engine::Dropdown>();
  // Two lines, shrinking only when they do not fit: the longest material odds are long, in
  // Japanese above all. The list's entries are drawn as the caption is.
  engine::Text* caption = MakeText("Caption", field->gameObject(), {0.5f, 0.5f}, {0, 0}, {460, 90}, "", 38, kFieldText);
  caption->SetResizeTextForBestFit(true);
  caption->SetResizeTextMinSize(20);
  caption->SetResizeTextMaxSize(38);
  dropdown->SetCaptionText(caption);
  dropdown->onValueChanged().AddListener([onChange](int i) {
    if (onChange) onChange(i);
  });
  auto* picks = field->gameObject()->AddComponent<DropdownPicks>();
  picks->dropdown = dropdown;
  picks->onPick = std::move(onChange);
  return dropdown;
}

// Starts hidden and is meant to be switched on by the manager. Its width of 1000 spans both the
// label and the control of a row.
GameObject* MakeCover(const std::string& name, GameObject* parent, float y, float height) {
  GameObject* cover = MakeImage(name, parent, {0.5f, 1}, {0, y}, {1000, height}, kCover)->gameObject();
  cover->SetActive(false);
  return cover;
}

engine::InputField* MakeCodeField(const std::string& name, GameObject* parent, float y) {
  // The field reaches from -400 to 100, which leaves a gap of 30 before the button beside it, 280
  // wide at 270.
  engine::Image* box = MakeImage(name, parent, {0.5f, 1}, {-150, y}, {500, 110}, kField);
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  field->SetTextComponent(MakeText("Text", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {460, 100}, "", 44, kFieldText,
                                   engine::TextAnchor::MiddleLeft));
  return field;
}

// The friend-room screen: a new code to create a room with, or the code a friend has made.
GameObject* BuildFriendDialog(GameObject* canvas) {
  MenuDialog d = MakeMenuDialog("FriendMatchDialog", canvas, {940, 760});
  // The manager sits on the dialog's root and reads the codes from the two fields assigned below;
  // the buttons only call it.
  auto* friends = d.root->AddComponent<FriendMatchManager>();
  engine::Ref<FriendMatchManager> ref(friends);
  MakeText("FriendMatchText", d.frame, {0.5f, 1}, {0, -90}, {860, 100}, "net6", 44);
  friends->createInputField = MakeCodeField("CreateInputField", d.frame, -240);
  MenuButton("CreateFriendMatchButton", d.frame, {0.5f, 1}, {270, -240}, {280, 110}, "net19", [ref] {
    if (ref) ref->CreateFriendMatch();
  });
  friends->findInputField = MakeCodeField("FindInputField", d.frame, -420);
  MenuButton("FindFriendMatchButton", d.frame, {0.5f, 1}, {270, -420}, {280, 110}, "net20", [ref] {
    if (ref) ref->FindFriendMatch();
  });
  engine::Ref<GameObject> dialog(d.root);
  MenuButton("FriendMatchClose", d.frame, {0.5f, 0}, {0, 100}, {320, 110}, "t16",
             [dialog] { dialog_display::Close(dialog.get()); }, true);
  return d.root;
}

// The online choice: a random opponent, or a friend met through a room code. It writes nothing
// to the stored settings; the match decides colour and variants.
void BuildChooseDialog(GameSettingManager* gs, GameObject* canvas) {
  MenuDialog d = MakeMenuDialog("OnlineChooseDialog", canvas, {860, 660});
  GameObject* layer = d.root;
  GameObject* window = d.frame;
  MakeText("OnlineChooseText", window, {0.5f, 1}, {0, -90}, {800, 100}, "net12", 48);
  // Lives on the dialog's own layer, so it shares that layer's lifetime.
  auto* random = layer->AddComponent<ChooseNetPlay>();
  engine::Ref<ChooseNetPlay> randomRef(random);
  MenuButton("RandomMatchButton", window, {0.5f, 1}, {0, -230}, {560, 120}, "net0", [randomRef] {
    if (randomRef) randomRef->NetworkPlay();
  });
  // Made after the choice, so that it lies above it.
  engine::Ref<GameObject> friendDialog(BuildFriendDialog(canvas));
  // Opens the friend screen without closing this one, so closing that screen leads back to the
  // choice.
  MenuButton("FriendMatchButton", window, {0.5f, 1}, {0, -380}, {560, 120}, "net1",
             [friendDialog] { dialog_display::Open(friendDialog.get()); });
  engine::Ref<GameObject> dialog(layer);
  MenuButton("OnlineChooseClose", window, {0.5f, 0}, {0, 100}, {320, 110}, "t16",
             [dialog] { dialog_display::Close(dialog.get()); }, true);
  gs->chooseDialog = layer;
}

}  // namespace

void BuildGameSettingScene() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  auto* gs = canvas->AddComponent<GameSettingManager>();
  engine::Ref<GameSettingManager> ref(gs);
  // Turns a manager method that takes an index into a callback for a drop-down. The callback does
  // nothing once the manager is gone.
  auto bind = [ref](void (GameSettingManager::*handler)(int)) {
    return [ref, handler](int i) {
      if (ref) (ref.get()->*handler)(i);
    };
  };
  MakeText("SetupTitle", canvas, {0.5f, 1}, {0, -150}, {900, 120}, "t30", 72);

  engine::ToggleGroup* group = nullptr;
  GameObject* opponent = MakeRow("Opponent", canvas, &group);
  gs->toggleCPU = MakeChoice("CpuToggle", opponent, group, -230, -330, "t18");
  gs->toggleHuman = MakeChoice("HumanToggle", opponent, group, 230, -330, "");
  gs->textHuman = gs->toggleHuman->GetComponentInChildren<engine::Text>();
  // Only one toggle of the pair is listened to. The group keeps a single choice on, so picking the
  // human turns this one off and arrives as ToggleCPU(false). The colour row works the same way
  // through ToggleWhite.
  gs->toggleCPU->onValueChanged().AddListener([ref](bool on) {
    if (ref) ref->ToggleCPU(on);
  });

  GameObject* colour = MakeRow("Colour", canvas, &group);
  gs->toggleWhite = MakeChoice("WhiteToggle", colour, group, -230, -490, "t25");
  gs->toggleBlack = MakeChoice("BlackToggle", colour, group, 230, -490, "t26");
  gs->toggleWhite->onValueChanged().AddListener([ref](bool on) {
    if (ref) ref->ToggleWhite(on);
  });
  // Covers -420 to -560, a little more than the choices, which are 120 high and centred on -490.
  gs->onlineCoverList.push_back(MakeCover("OnlineCoverColour", canvas, -490, 140));

  gs->dropdownCPULevel =
      MakeDropdown("CpuLevelDropdown", canvas, -660, "t27", bind(&GameSettingManager::ChangeCPULevel));
  // Kept apart from onlineCoverList, so the level can be blocked on its own.
  gs->cpuLevelCover = MakeCover("CpuLevelCover", canvas, -660, 120);

  gs->dropdownDrop = MakeDropdown("DropDropdown", canvas, -790, "t21", bind(&GameSettingManager::ChangeDrop));
  gs->dropdownHandicap =
      MakeDropdown("HandicapDropdown", canvas, -920, "t22", bind(&GameSettingManager::ChangeHandicap));
  // One cover for both variant rows: -855 is midway between -790 and -920, and a height of 250
  // reaches from -730 to -980, past the controls' outer edges at -740 and -970.
  gs->onlineCoverList.push_back(MakeCover("OnlineCoverVariants", canvas, -855, 250));

  // Last of the rows, so that the screen has no gap without it.
  GameObject* debug = MakeStretch("DebugObject", canvas)->gameObject();
  // The label and drop-down are children of this object, so switching it off hides the whole row.
  gs->debugObject = debug;
  gs->dropdownCPU2Level =
      MakeDropdown("Cpu2LevelDropdown", debug, -1050, "t28", bind(&GameSettingManager::ChangeCPU2Level));

  MenuButton("StartButton", canvas, {0.5f, 1}, {0, -1280}, {640, 130}, "t23", [ref] {
    if (ref) ref->GameStart();
  }, false, 52);
  MenuButton("AIGameStartButton", canvas, {0.5f, 1}, {0, -1440}, {640, 120}, "t19", [ref] {
    if (ref) ref->AIGameStart();
  });
  AddWayBackToTitle(canvas, {0.5f, 0}, {0, 140});
  // Built last, so that the dialogs lie above the rows, covers and buttons of the screen.
  BuildChooseDialog(gs, canvas);
}

void RegisterGameSettingScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kGameSetting, buildIndex, BuildGameSettingScene);
}

}  // namespace scenes
