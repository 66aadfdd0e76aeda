#include "scenes/kifu_list_scene.h"

#include "frame/escape_manager.h"
#include "frame/scene_change.h"
#include "frame/widgets/dialog_display.h"
#include "frame/widgets/dialog_open_close.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "platform/engine/ui_canvas.h"
#include "platform/engine/ui_input_field.h"
#include "platform/engine/ui_scroll_rect.h"
#include "play/kifu_local_user_data_manager.h"
#include "play/kifu_save.h"
#include "play/piece_manager.h"
#include "scenes/scene_list.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

constexpr float kRowHeight = 210;
// Distance between row centres: with rows 210 high it leaves a gap of 15.
constexpr float kRowSpacing = 225;
constexpr int kTitleLimit = 24;

// A full-screen dimmed filter that takes the touches, with a window in its middle; both animate
// as the dialog opens and closes. Returns the window; the dialog (its parent) opens and closes.
GameObject* Dialog(const std::string& name, GameObject* canvas, Vector2 size) {
  // Both children take their names from DialogOpenClose, so they must keep those constants to
  // match what that component defines. Callers add their content to the returned window and use
  // LayerOf when they need the dialog itself.
  GameObject* dialog = MakeStretch(name, canvas)->gameObject();
  MakeStretch(DialogOpenClose::BackFilterName, dialog)->gameObject()->AddComponent<engine::Image>()->SetColor(
      palette::dim);
  GameObject* window =
      MakeImage(DialogOpenClose::FrameName, dialog, {0.5f, 0.5f}, {0, 0}, size, palette::panel)->gameObject();
  dialog->AddComponent<DialogOpenClose>();
  dialog->SetActive(false);
  return window;
}

// Valid only for a window made by Dialog, whose direct parent is the layer; the parent is used
// without a null check.
GameObject* LayerOf(GameObject* window) { return window->transform()->parent()->gameObject(); }

void CloseButton(const std::string& name, GameObject* window, Vector2 pos, const std::string& key,
                 float width = 300) {
  engine::Ref<GameObject> layer(LayerOf(window));
  MakeButton(name, window, {0.5f, 0}, pos, {width, 110}, key, [layer] { dialog_display::Close(layer.get()); });
}

// A message with a close button.
GameObject* Message(const std::string& name, GameObject* canvas, const std::string& key) {
  // Unlike Dialog, this returns the layer, ready to be stored in a manager field and opened.
  GameObject* window = Dialog(name, canvas, {820, 420});
  MakeText("Message", window, {0.5f, 1}, {0, -130}, {760, 180}, key, 48);
  CloseButton(name + "Close", window, {0, 100}, "t16");
  return LayerOf(window);
}

void OneLine(engine::Text* text, int smallest) {
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(smallest);
  text->SetResizeTextMaxSize(text->fontSize());
}

engine::InputField* TitleField(const std::string& name, GameObject* window) {
  engine::Image* box = MakeImage(name, window, {0.5f, 0.5f}, {0, 40}, {720, 110}, {1, 1, 1, 1});
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  // A title is one line: a long one shrinks inside the box.
  engine::Text* typed = MakeText("Text", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {680, 100}, "", 44,
                                 {0.1f, 0.1f, 0.1f, 1}, engine::TextAnchor::MiddleLeft);
  OneLine(typed, 24);
  field->SetTextComponent(typed);
  field->SetPlaceholder(MakeText("Placeholder", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {680, 100}, "t51", 44,
                                 {0.5f, 0.5f, 0.5f, 1}, engine::TextAnchor::MiddleLeft));
  field->SetCharacterLimit(kTitleLimit);
  return field;
}

// The row template: title above, opponent, colour, length and outcome, the date below; the row
// itself takes a tap, its buttons edit (outside "Game") or delete (inside) and replay.
KifuItem* BuildRowTemplate(GameObject* content, bool gameScene) {
  engine::Image* bg = MakeImage("KifuItemOriginal", content, {0.5f, 1}, {0, -kRowSpacing / 2}, {1000, kRowHeight},
                                {0.2f, 0.22f, 0.27f, 1});
  GameObject* row = bg->gameObject();
  auto* item = row->AddComponent<KifuItem>();
  row->AddComponent<engine::Button>()->onClick().AddListener(item, &KifuItem::Tap);
  auto text = [&](const char* name, Vector2 anchor, Vector2 pos, Vector2 size, int font) {
    return MakeText(name, row, anchor, pos, size, "", font, palette::text, engine::TextAnchor::MiddleLeft);
  };
  // One line, shrinking for a long title rather than running over the line below.
  item->titleText = text("Title", {0, 1}, {330, -45}, {620, 70}, 46);
  OneLine(item->titleText, 26);
  item->levelText = text("Level", {0, 0.5f}, {110, -2}, {200, 60}, 34);
  item->tebanText = text("Teban", {0, 0.5f}, {270, -2}, {120, 60}, 34);
  item->tesuuText = text("Tesuu", {0, 0.5f}, {420, -2}, {180, 60}, 34);
  item->winText = text("Win", {0, 0.5f}, {580, -2}, {140, 60}, 34);
  item->daylText = text("Day", {0, 0}, {330, 40}, {620, 50}, 30);
  // Inside "Game" a row can only be deleted, and that button takes the replay button's room.
  engine::Button* edit = MakeButton("EditButton", row, {1, 0.5f}, {-120, gameScene ? 0.0f : -48.0f}, {200, 90},
                                    gameScene ? "t45" : "kifu0", nullptr, "", 38);
  edit->onClick().AddListener(item, &KifuItem::Edit);
  engine::Button* replay = MakeButton("ReplayButton", row, {1, 0.5f}, {-120, 50}, {200, 90}, "t47", nullptr, "", 38);
  replay->onClick().AddListener(item, &KifuItem::Replay);
  item->replayButton = replay->gameObject();
  return item;
}

// Header, empty note and the scrolled rows, inside parent.
void BuildSlotList(KifuLocalUserDataManager* m, GameObject* parent, Vector2 size, bool gameScene) {
  // Between the way back and the "+" button, shrinking rather than running under either.
  m->kifuDataNumText = MakeText("KifuDataNumText", parent, {0.5f, 1}, {0, -80}, {500, 90}, "", 52);
  m->kifuDataNumText->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  m->kifuDataNumText->SetResizeTextForBestFit(true);
  m->kifuDataNumText->SetResizeTextMinSize(30);
  m->kifuDataNumText->SetResizeTextMaxSize(52);
  // Between the header and the foot of parent, where a close button may stand.
  float height = size.y - 320;
  engine::Image* view = MakeImage("KifuScrollView", parent, {0.5f, 1}, {0, -150 - height / 2}, {size.x - 40, height},
                                  {0, 0, 0, 0.25f});
  view->gameObject()->AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = MakeRect("Content", view->gameObject(), {0.5f, 1}, {0, 0}, {size.x - 40, 0});
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  content->SetAnchoredPosition({0, 0});
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  m->listContent = content;
  m->rowSpacing = kRowSpacing;
  m->kifuItemOriginal = BuildRowTemplate(content->gameObject(), gameScene);
  m->noneKifuDataText = MakeText("NoneKifuDataText", parent, {0.5f, 0.5f}, {0, 0}, {900, 100}, "t49", 48);
  m->noneKifuDataText->gameObject()->SetActive(false);
}

// The delete question, and the messages every slot screen shows.
void BuildCommonDialogs(KifuLocalUserDataManager* m, GameObject* canvas) {
  engine::Ref<KifuLocalUserDataManager> ref(m);
  GameObject* clear = Dialog("KifuClearDialog", canvas, {820, 420});
  MakeText("Message", clear, {0.5f, 1}, {0, -110}, {760, 140}, "t50", 48);
  // This only passes the answer on; closing the question is not done here.
  MakeButton("KifuClearYes", clear, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", [ref] {
    if (ref) ref->KifuDeleteButton();
  });
  CloseButton("KifuClearNo", clear, {190, 100}, "t15");
  m->kifuClearDialog = LayerOf(clear);
  m->kifuCheckDialog = Message("KifuCheckDialog", canvas, "t53");
  m->kifuInputNullDialog = Message("KifuInputNullDialog", canvas, "t51");
  m->kifuSuccessDialog = Message("KifuSuccessDialog", canvas, "t52");
}

GameObject* NewManager() { return GameObject::Create("KifuLocalUserDataManager"); }

}  // namespace

void BuildKifuListScene() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  GameObject* screen = MakeStretch("KifuList", canvas)->gameObject();
  screen->AddComponent<engine::Image>()->SetColor(palette::panel);
  auto* m = NewManager()->AddComponent<KifuLocalUserDataManager>();
  engine::Ref<KifuLocalUserDataManager> ref(m);
  BuildSlotList(m, screen, {1080, 1920}, false);

  // A button leads back to the title, as the back key does.
  engine::Button* back = MakeButton("BackButton", screen, {0, 1}, {150, -80}, {260, 100}, "t34",
                                    [] { SceneChange::FadeInOut(kTitle); }, "", 40);
  auto* escape = engine::GameObject::Create("Escape")->AddComponent<EscapeManager>();
  escape->sceneName = kTitle;
  // The back key closes the dialog on top first, as its close button would.
  escape->takenByScreen = [ref] {
    if (!ref) return false;
    for (auto* dialog : {&ref->kifuClearDialog, &ref->kifuInputNullDialog, &ref->kifuSuccessDialog,
                         &ref->kifuCheckDialog, &ref->kifuEditDialog, &ref->kifuExtentionDialog,
                         &ref->kifuScrollDialog}) {
      if (!dialog_display::IsOpen(dialog->get())) continue;
      dialog_display::Close(dialog->get());
      return true;
    }
    return false;
  };
  m->gameHideList.push_back(back->gameObject());
  engine::Button* extention = MakeButton("KifuExtentionButton", screen, {1, 1}, {-110, -80}, {160, 100}, "", [ref] {
    if (ref) ref->KifuExtentionButton();
  }, "+", 56);
  m->kifuExtentionButtonImage = extention->GetComponent<engine::Image>();
  m->gameHideList.push_back(extention->gameObject());

  GameObject* edit = Dialog("KifuEditDialog", canvas, {900, 600});
  MakeText("Heading", edit, {0.5f, 1}, {0, -80}, {820, 90}, "t51", 48);
  m->inputField = TitleField("KifuInputField", edit);
  MakeButton("KifuCommentSetButton", edit, {0.5f, 0}, {-290, 100}, {260, 110}, "t44", [ref] {
    if (ref) ref->kifuCommentSetButton();
  });
  MakeButton("KifuDeleteButton", edit, {0.5f, 0}, {0, 100}, {260, 110}, "t45", [ref] {
    if (ref) dialog_display::Open(ref->kifuClearDialog.get());
  });
  // As wide as the two beside it, so that the three stand equally apart.
  CloseButton("KifuEditClose", edit, {290, 100}, "t16", 260);
  m->kifuEditDialog = LayerOf(edit);

  BuildCommonDialogs(m, canvas);
  GameObject* more = Dialog("KifuExtentionDialog", canvas, {820, 420});
  // Its message depends on the free slots, so the manager writes it when the button is pressed.
  m->kifuExtentionText = MakeText("Message", more, {0.5f, 1}, {0, -130}, {760, 180}, "", 44);
  CloseButton("KifuExtentionClose", more, {0, 100}, "t16");
  m->kifuExtentionDialog = LayerOf(more);
}

void RegisterKifuListScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kKifuList, buildIndex, BuildKifuListScene);
}

// The manager keeps a plain pointer to pm and does not own it, so pm must live as long as the
// manager may use it.
KifuLocalUserDataManager* BuildKifuSaveDialogs(GameObject* canvas, PieceManager& pm) {
  GameObject* holder = NewManager();
  auto* m = holder->AddComponent<KifuLocalUserDataManager>();
  m->pieceManager = &pm;
  engine::Ref<KifuLocalUserDataManager> ref(m);

  GameObject* save = Dialog("KifuEditDialogGame", canvas, {900, 600});
  MakeText("Heading", save, {0.5f, 1}, {0, -80}, {820, 90}, "t83", 48);
  m->inputFieldGame = TitleField("KifuInputFieldGame", save);
  MakeButton("KifuSaveOkButton", save, {0.5f, 0}, {-190, 100}, {300, 110}, "t44", [ref] {
    if (ref) ref->kifuCommentSetButton();
  });
  CloseButton("KifuSaveCancel", save, {190, 100}, "t16");
  m->kifuEditDialogGame = LayerOf(save);
  // Copies the layer stored just above, so this has to follow that assignment.
  holder->AddComponent<KifuSave>()->kifuSaveCanvas = m->kifuEditDialogGame;

  GameObject* list = Dialog("KifuScrollDialog", canvas, {1040, 1700});
  // The size repeats the one given to Dialog; the view is laid out from it, so the two must change
  // together.
  BuildSlotList(m, list, {1040, 1700}, true);
  engine::Ref<GameObject> listLayer(LayerOf(list));
  // CloseButton returns nothing, and the button's object is needed for gameDispList, so the button
  // is made directly here.
  engine::Button* close = MakeButton("KifuScrollClose", list, {0.5f, 0}, {0, 90}, {300, 110}, "t16",
                                     [listLayer] { dialog_display::Close(listLayer.get()); });
  m->gameDispList.push_back(close->gameObject());
  m->kifuScrollDialog = listLayer;

  // Comes last so that the delete question lies over the slot list it is asked from.
  BuildCommonDialogs(m, canvas);
  return m;
}

}  // namespace scenes
