// The windows of "Game" that open over the board: promotion choice, settings, take-back
// question, the ad overlay, the debug buttons, the result panel and its save dialog.
#include "frame/localization.h"
#include "frame/options.h"
#include "frame/save_data.h"
#include "play/change_result_ui.h"
#include "play/kifu_local_user_data_manager.h"
#include "play/kifu_save.h"
#include "play/piece_manager.h"
#include "scenes/game_scene_parts.h"
#include "scenes/help_screen.h"
#include "scenes/kifu_list_scene.h"
#include "scenes/ui_kit.h"
#include "servicekit/rate_dialog.h"
#include "servicekit/second_rate_dialog.h"

namespace scenes::game_parts {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

// Meant for windows from ModalWindow. The promotion panel is made without a layer, so its parent
// is the canvas itself, and hiding that would hide the whole interface.
GameObject* LayerOf(GameObject* window) { return window->transform()->parent()->gameObject(); }

// The choices show the pieces of the side that promotes, read while the panel is open.
class PromotionPictures : public engine::Component {
 public:
  struct Choice {
    engine::Ref<engine::Image> picture;
    std::shared_ptr<engine::Sprite> white, black;
  };
  engine::Ref<PieceManager> pieceManager;
  std::vector<Choice> choices;

 protected:
  void LateUpdate() override {
    const Piece* pawn = pieceManager ? pieceManager->promotionPiece : nullptr;
    if (!pawn) return;
    for (Choice& c : choices)
      if (c.picture) c.picture->SetSprite(pawn->isPlayer ? c.white : c.black);
  }
};

// The controller fades the panel to half for the side across the device; an opaque backing
// outside its fade follows it, so the board never shows through the choices and their text.
class PromotionBacking : public engine::Component {
 public:
  engine::Ref<GameObject> backing;

 protected:
  void OnEnable() override { Follow(true); }
  void LateUpdate() override { Follow(true); }
  void OnDisable() override { Follow(false); }

 private:
  void Follow(bool shown) {
    if (!backing) return;
    backing->SetActive(shown);
    backing->transform()->SetLocalPosition(transform()->localPosition());
    backing->transform()->SetLocalRotation(transform()->localRotation());
  }
};

void BuildPromotion(PieceManager& pm, GameObject* canvas, const BoardPictures& pictures) {
  GameObject* backing = MakeImage("PromotionBacking", canvas, {0.5f, 0.5f}, {0, 0}, {960, 420}, palette::panel)
                            ->gameObject();
  // Moved and turned by the controller for the side that promotes, so it is a window of its own.
  GameObject* window = MakeImage("PromotionPanel", canvas, {0.5f, 0.5f}, {0, 0}, {960, 420}, palette::panel)
                           ->gameObject();
  window->AddComponent<PromotionBacking>()->backing = backing;
  pm.promotionObject = window;
  pm.promotionCanvas = window->AddComponent<engine::CanvasGroup>();
  MakeText("PromotionText", window, {0.5f, 1}, {0, -60}, {900, 80}, "t76", 40);
  struct Choice {
    const char* name;
    ChessPieceType type;
    void (PieceManager::*press)();
  };
  const Choice choices[4] = {{"PromotionQueen", ChessPieceType::Queen, &PieceManager::PromotionQueen},
                             {"PromotionRook", ChessPieceType::Rook, &PieceManager::PromotionRook},
                             {"PromotionBishop", ChessPieceType::Bishop, &PieceManager::PromotionBishop},
                             {"PromotionKnight", ChessPieceType::Knight, &PieceManager::PromotionKnight}};
  auto* shown = window->AddComponent<PromotionPictures>();
  shown->pieceManager = &pm;
  for (int i = 0; i < 4; ++i) {
    auto press = choices[i].press;
    engine::Button* b = ControllerButton(choices[i].name, window, {0.5f, 0.5f}, {-330.0f + 220 * i, -40}, {190, 190},
                                         "", pm, [press](PieceManager& p) { (p.*press)(); });
    engine::Image* picture = MakePicture("Piece", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {170, 170},
                                         pictures.Piece(choices[i].type, true));
    shown->choices.push_back({picture, pictures.Piece(choices[i].type, true), pictures.Piece(choices[i].type, false)});
    pm.promotionButtonList.push_back(b);
  }
  pm.promotionObject->SetActive(false);
  backing->SetActive(false);
}

void BuildSettings(PieceManager& pm, GameObject* canvas) {
  // The SettingManager sits on an empty object of its own and not on the window, so it stays
  // active while the window is hidden.
  GameObject* holder = MakeRect("SettingManager", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
  auto* sm = holder->AddComponent<SettingManager>();
  GameObject* window = ModalWindow("SettingPanel", canvas, {960, 1300});
  window->GetComponent<engine::Image>()->SetColor({0.12f, 0.13f, 0.16f, 1});
  sm->activeObject = LayerOf(window);
  engine::Ref<PieceManager> ref(&pm);
  // Despite its name this field is a question, not a pointer: it answers whether the controller is
  // in the middle of an animation. When the controller is gone the answer is false.
  sm->pieceManager = [ref] { return ref && ref->AnimationNow(); };
  // Fills in the switches, so it has to come before the lines that add listeners to them;
  // toggleMode2D and the others are used below without a test.
  AddOptionSwitches(sm, window);
  // The board follows the new settings at once.
  sm->toggleMode2D->onValueChanged().AddListener([ref](bool) {
    if (ref) ref->SetDimension();
  });
  // Like its neighbours, this listener ignores the new value it is passed and only tells the
  // controller to apply the setting.
  sm->toggleMark->onValueChanged().AddListener([ref](bool) {
    if (ref) ref->SetMark();
  });
  sm->toggleDominance->onValueChanged().AddListener([ref](bool) {
    if (ref) ref->SetDominance();
  });
  ControllerButton("SettingCloseButton", window, {0.5f, 0}, {0, 100}, {300, 110}, "t16", pm,
                   [](PieceManager& p) { p.SettingClose(); });
  // Hidden only after the switches and the close button are in place. From here on activeObject is
  // the handle for showing the window.
  sm->activeObject->SetActive(false);
  pm.settingManager = sm;
}

void BuildPrevTwoDialog(PieceManager& pm, GameObject* canvas) {
  GameObject* window = ModalWindow("PrevTwoDialog", canvas, {820, 420});
  pm.prevTwoDialog = LayerOf(window);
  MakeText("PrevTwoText", window, {0.5f, 1}, {0, -110}, {760, 140}, "t129", 48);
  engine::Ref<GameObject> dialog = pm.prevTwoDialog;
  ControllerButton("PrevTwoYes", window, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", pm, [dialog](PieceManager& p) {
    if (dialog) dialog->SetActive(false);
    p.PrevTwoFromKifu();
  });
  ControllerButton("PrevTwoNo", window, {0.5f, 0}, {190, 100}, {300, 110}, "t15", pm, [dialog](PieceManager&) {
    if (dialog) dialog->SetActive(false);
  });
  dialog->SetActive(false);
}

// Makes the ad overlay and the debug box, both hidden. The debug box must be stored here, before
// the knight's tour parts are built, because they hang a second column on it.
void BuildOverlays(PieceManager& pm, GameObject* canvas) {
  auto hidden = [&](const char* name, Vector2 size, Color color) {
    GameObject* go = MakeImage(name, canvas, {0.5f, 0.5f}, {0, 0}, size, color)->gameObject();
    go->SetActive(false);
    return go;
  };
  pm.adloadingObject = hidden("AdLoading", {1080, 1920}, {0, 0, 0, 0.6f});
  // Anchored to the top left corner: with its centre 160 in and a width of 300 it keeps 10 from
  // the edge, and it reaches from 210 to 630 below the top.
  GameObject* debug = MakeImage("Debug", canvas, {0, 1}, {160, -420}, {300, 420}, {0, 0, 0, 0.3f})->gameObject();
  pm.debugObject = debug;
  ControllerButton("DebugReset", debug, {0.5f, 1}, {0, -70}, {260, 110}, "", pm,
                   [](PieceManager& p) { p.ResetButton(); }, "Reset");
  ControllerButton("DebugTurnChange", debug, {0.5f, 1}, {0, -200}, {260, 110}, "", pm,
                   [](PieceManager& p) { p.DebugTurnChange(); }, "Turn");
  ControllerButton("DebugTurnIgnore", debug, {0.5f, 1}, {0, -330}, {260, 110}, "", pm,
                   [](PieceManager& p) { p.DebugTurnIgnore(); }, "Ignore");
  debug->SetActive(false);
}

int SuggestedSlot() {
  int free = KifuLocalUserDataManager::FirstFreeSlot();
  return free > 0 ? free : KifuLocalUserDataManager::UserKifuMax() + 1;
}

// The panel keeps the board in sight around it, so the final position can be read. Its three
// buttons stand 50 apart, so that the online layout, which moves the outer two 30 towards the
// save button, still keeps them apart.
void BuildResultPanel(PieceManager& pm, GameObject* canvas) {
  GameObject* window = ModalWindow("ResultWindow", canvas, {900, 860});
  GameObject* panel = LayerOf(window);
  panel->SetName("ResultPanel");
  auto* result = panel->AddComponent<ChangeResultUI>();
  pm.changeResultUI = result;
  for (const char* outcome : {"WIN", "LOSE", "DRAW"}) result->resultImages.push_back(TextSprite(outcome, {600, 200}));
  result->lightUI = MakeImage("Light", window, {0.5f, 1}, {0, -150}, {760, 200}, {1, 0.85f, 0.3f, 0.3f})->gameObject();
  result->resultImageObj =
      MakePicture("ResultImage", window, {0.5f, 1}, {0, -150}, {520, 170}, nullptr, {1, 0.9f, 0.55f, 1});
  result->resultTextObj = MakeText("Reason", window, {0.5f, 1}, {0, -300}, {820, 100}, "", 52);
  engine::Ref<ChangeResultUI> ref(result);
  result->retryButton = MakeButton("RetryButton", window, {0.5f, 0}, {0, 420}, {620, 110}, "t82", [ref] {
                          if (ref) ref->ClickRetry();
                        })->gameObject();
  // The save dialog opens over the panel with a title the player may keep or change: the records'
  // name and the number of the slot it goes into (the next past the last when all are used).
  KifuLocalUserDataManager* slots = BuildKifuSaveDialogs(canvas, pm);
  engine::Ref<KifuSave> save(slots->GetComponent<KifuSave>());
  engine::Ref<engine::InputField> field(slots->inputFieldGame.get());
  auto openSave = [save, field] {
    if (field && field->text().empty())
      field->SetText(Localization::GetText("t2") + " " + std::to_string(SuggestedSlot()));
    if (save) save->OpenKifuSave();
  };
  result->kifuSaveButton =
      MakeButton("KifuSaveButton", window, {0.5f, 0}, {0, 260}, {620, 110}, "t83", openSave)->gameObject();
  engine::Button* title = MakeButton("TitleButton", window, {0.5f, 0}, {0, 100}, {620, 110}, "t34", [ref] {
    if (ref) ref->ClickTitle();
  });
  result->titleButton = title->gameObject();
  result->titleButtonText = title->GetComponentInChildren<LocalizationText>(true);
  result->backButton = result->kifuSaveButton;
  panel->SetActive(false);
}

// The comment box of the rating flow: a few lines of free text.
engine::InputField* CommentField(GameObject* window) {
  engine::Image* box = MakeImage("RateComment", window, {0.5f, 0.5f}, {0, 10}, {760, 300}, {1, 1, 1, 1});
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  // In this mode the enter key starts a new line instead of ending the input, so sending is left
  // to the dialog's button.
  field->SetLineType(engine::InputField::LineType::MultiLineNewline);
  field->SetTextComponent(MakeText("Text", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {720, 280}, "", 40,
                                   {0.1f, 0.1f, 0.1f, 1}, engine::TextAnchor::UpperLeft));
  // Text and placeholder share one rectangle and alignment, so the hint stands exactly where the
  // first typed line will appear.
  field->SetPlaceholder(MakeText("Placeholder", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {720, 280}, "rate6", 40,
                                 {0.5f, 0.5f, 0.5f, 1}, engine::TextAnchor::UpperLeft));
  // Caps a comment at 500 characters while it is being typed, so the sender needs no cut of its
  // own to keep that length.
  field->SetCharacterLimit(500);
  return field;
}

// The rating dialog with the server's texts; its buttons carry no keys of their own.
void BuildRateDialog(SecondRateDialog* flow, GameObject* canvas) {
  GameObject* window = ModalWindow("RateDialog", canvas, {860, 900});
  GameObject* layer = LayerOf(window);
  // The component sits on the layer that is hidden at the end, so it becomes active only when the
  // flow shows that layer.
  auto* rate = layer->AddComponent<RateDialog>();
  rate->rateDialog = layer;
  rate->titleText = MakeText("RateTitle", window, {0.5f, 1}, {0, -90}, {800, 100}, "", 50);
  rate->messageText = MakeText("RateMessage", window, {0.5f, 1}, {0, -260}, {780, 220}, "", 40);
  engine::Ref<RateDialog> ref(rate);
  // Makes one button from its name, height and RateDialog method and returns the label, not the
  // button, because the texts are written into it later. The method pointer is taken by value, so
  // the action stays valid after this builder ends.
  auto button = [&](const char* name, float y, void (RateDialog::*press)()) {
    engine::Button* b = MakeButton(name, window, {0.5f, 0}, {0, y}, {520, 110}, "", [ref, press] {
      if (ref) (ref.get()->*press)();
    });
    return b->GetComponentInChildren<engine::Text>(true);
  };
  rate->rateButtonText = button("RateYes", 380, &RateDialog::RatePositive);
  rate->laterButtonText = button("RateLater", 240, &RateDialog::RateNeutral);
  rate->refuseButtonText = button("RateNo", 100, &RateDialog::RateNegative);
  layer->SetActive(false);
  flow->rateDialog = layer;
}

// After enough results: "Enjoying the game?", then the rating dialog (yes) or a comment box
// (no), then thanks. The flow lies over the result panel.
void BuildRatingFlow(PieceManager& pm, GameObject* canvas) {
  // An empty object carries the flow, so it stays active while its dialogs are hidden and can lead
  // from one to the next.
  GameObject* holder = MakeRect("SecondRateDialog", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
  auto* flow = holder->AddComponent<SecondRateDialog>();
  engine::Ref<SecondRateDialog> ref(flow);
  // Makes one dialog of the flow with its question on it. The text object takes the dialog's name
  // with "Text" added, so "RateAskDialog" holds "RateAskDialogText".
  auto step = [&](const char* name, const char* key, Vector2 size) {
    GameObject* window = ModalWindow(name, canvas, size);
    MakeText(std::string(name) + "Text", window, {0.5f, 1}, {0, -110}, {780, 140}, key, 46);
    return window;
  };
  // The buttons only report the press to the flow; none of them closes its dialog here. What
  // happens next is decided by the SecondRateDialog method given for it.
  auto button = [&](const char* name, GameObject* window, Vector2 pos, const char* key,
                    void (SecondRateDialog::*press)()) {
    MakeButton(name, window, {0.5f, 0}, pos, {320, 110}, key, [ref, press] {
      if (ref) (ref.get()->*press)();
    });
  };
  GameObject* ask = step("RateAskDialog", "rate1", {820, 420});
  button("RateAskYes", ask, {-190, 100}, "t9", &SecondRateDialog::DialogPositive1);
  button("RateAskNo", ask, {190, 100}, "t15", &SecondRateDialog::Dialognegative1);
  GameObject* comment = step("RateCommentDialog", "rate2", {860, 760});
  // The flow keeps the field itself, which lets it read the comment when the send button is
  // pressed.
  flow->inputField = CommentField(comment);
  button("RateCommentSend", comment, {-190, 100}, "rate3", &SecondRateDialog::DialogPositive2);
  button("RateCommentCancel", comment, {190, 100}, "rate4", &SecondRateDialog::Dialognegative2);
  GameObject* thanks = step("RateThanksDialog", "rate5", {820, 420});
  button("RateThanksClose", thanks, {0, 100}, "t16", &SecondRateDialog::DialogPositive3);
  // The flow gets the dim layers and not the windows, so showing a step also brings its shade,
  // which keeps touches off what lies behind.
  flow->dialog1 = LayerOf(ask);
  flow->dialog2 = LayerOf(comment);
  flow->dialog3 = LayerOf(thanks);
  for (GameObject* layer : {LayerOf(ask), LayerOf(comment), LayerOf(thanks)}) layer->SetActive(false);
  BuildRateDialog(flow, canvas);
  // Needs the result panel from earlier, since the panel is what holds the flow. Without a panel
  // the dialogs exist but are not attached to it.
  if (pm.changeResultUI) pm.changeResultUI->secondRateDialog = flow;
}

}  // namespace

void BuildPanels(PieceManager& pm, GameObject* canvas, const BoardPictures& pictures) {
  BuildPromotion(pm, canvas, pictures);
  BuildPrevTwoDialog(pm, canvas);
  BuildOverlays(pm, canvas);
  BuildResultPanel(pm, canvas);
  BuildOnline(pm, canvas);
  BuildKnightTour(pm, canvas);
  // A replayed game's result leaves its steps in reach: they lie over the panel's shade.
  if (pm.kifuPlayObject) pm.kifuPlayObject->transform()->SetAsLastSibling();
  // The resignation question lies over the knight's-tour panel, whose Answer must not be reached
  // while it is asked.
  if (pm.resignDialog) pm.resignDialog->transform()->SetAsLastSibling();
  BuildRatingFlow(pm, canvas);
  BuildSettings(pm, canvas);
}

}  // namespace scenes::game_parts
