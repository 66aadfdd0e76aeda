// What stays on screen around the board in "Game": name tags with their turn bars, lost-piece
// counters, the thinking gauge, the footer buttons and the replay buttons.
#include "frame/options.h"
#include "play/piece_manager.h"
#include "scenes/game_scene_parts.h"
#include "scenes/ui_kit.h"
#include "servicekit/ad_house_presenter.h"

namespace scenes::game_parts {

// The strip under the footer is the banner's: the footer stands on it, and what sits above the
// footer moves up with it, so nothing the player taps is ever behind the ad.
constexpr float kFooterBottom = Tarvo::Ad::kBannerStripHeight;
constexpr float kBannerSpace = 100;

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace ui_kit;

const Color kTurnBar{1, 0.78f, 0.2f, 1};
// The camera's background, which the footer stands on.
const Color kBackdrop{0.16f, 0.18f, 0.22f, 1};

// A counter shows its piece only once a piece of that kind has been lost.
class LostPieceGlyph : public engine::Component {
 public:
  engine::Ref<PieceCount> count;
  engine::Ref<GameObject> glyph;

 protected:
  void LateUpdate() override {
    if (count && glyph) glyph->SetActive(count->GetPieceCount() > 0);
  }
};

void BuildTags(PieceManager& pm, GameObject* canvas) {
  auto tag = [](const char* name, const char* file) {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(name, 8, 8, file));
  };
  pm.playerTagSprite = tag("TagWhite", "pictures/tag_white.bmp");
  pm.enemyTagSprite = tag("TagBlack", "pictures/tag_black.bmp");
  pm.enemyNameTag = MakeImage("EnemyNameTag", canvas, {0.5f, 1}, {0, -150}, {1000, 130}, Color::white());
  pm.enemyNameText = MakeText("EnemyNameText", pm.enemyNameTag->gameObject(), {0.5f, 0.5f}, {-200, 0}, {500, 100},
                              "t131", 44, palette::text, engine::TextAnchor::MiddleCenter);
  pm.enemyLevelText = MakeText("EnemyLevelText", pm.enemyNameTag->gameObject(), {0.5f, 0.5f}, {300, 0}, {300, 100},
                               "", 44);
  pm.playerNameTag = MakeImage("PlayerNameTag", canvas, {0.5f, 0}, {0, kBannerSpace + 330}, {1000, 130}, Color::white());
  pm.playerNameText = MakeText("PlayerNameText", pm.playerNameTag->gameObject(), {0.5f, 0.5f}, {0, 0}, {600, 100},
                               "", 44);
  pm.enemyTag3 = MakeImage("EnemyTurnTag", canvas, {0.5f, 1}, {0, -222}, {1000, 14}, kTurnBar)->gameObject();
  pm.enemyTag3->SetActive(false);
  pm.playerTag3 = MakeImage("PlayerTurnTag", canvas, {0.5f, 0}, {0, kBannerSpace + 258}, {1000, 14}, kTurnBar)->gameObject();
}

// The pieces black has taken sit under the top tag, white's over the bottom one (the
// controller swaps the rows when the player holds black).
void BuildCounters(PieceManager& pm, GameObject* canvas, const BoardPictures& pictures) {
  pm.numSpriteList.clear();
  pm.numSpriteList.push_back(TextSprite(" ", {60, 60}));
  for (int n = 1; n <= 9; ++n) pm.numSpriteList.push_back(TextSprite("×" + std::to_string(n), {60, 60}));
  pm.blackCountObject = MakeRect("BlackPieceCount", canvas, {0.5f, 1}, {0, -262}, {900, 60})->gameObject();
  // Between the footer and the player's tag, clear of both.
  pm.whiteCountObject = MakeRect("WhitePieceCount", canvas, {0.5f, 0}, {0, kBannerSpace + 225}, {900, 60})->gameObject();
  for (int t = 0; t < static_cast<int>(ChessPieceType::Max); ++t) {
    auto type = static_cast<ChessPieceType>(t);
    for (bool white : {true, false}) {
      GameObject* row = white ? pm.whiteCountObject.get() : pm.blackCountObject.get();
      engine::Image* cell = MakeImage((white ? "White_" : "Black_") + PieceTypeName(type), row, {0.5f, 0.5f},
                                      {-375.0f + 150 * t, 0}, {60, 60}, {0.92f, 0.92f, 0.92f, 1});
      cell->SetSprite(pm.numSpriteList[0]);
      cell->SetRaycastTarget(false);
      auto* count = cell->gameObject()->AddComponent<PieceCount>();
      count->countImage = cell;
      // White's row counts the black pieces it has taken, and the other way round. Each piece
      // stands on a light plate: a black piece on the dark backdrop would hardly show.
      engine::Image* plate =
          MakeImage("Plate", cell->gameObject(), {0.5f, 0.5f}, {-50, 0}, {54, 54}, {0.86f, 0.82f, 0.72f, 1});
      plate->SetRaycastTarget(false);
      MakePicture("Glyph", plate->gameObject(), {0.5f, 0.5f}, {0, 0}, {50, 50}, pictures.Piece(type, !white));
      auto* shown = cell->gameObject()->AddComponent<LostPieceGlyph>();
      shown->count = count;
      shown->glyph = plate->gameObject();
      (white ? pm.whitePieceCountList : pm.blackPieceCountList).push_back(count);
    }
  }
}

void BuildThinking(PieceManager& pm, GameObject* canvas) {
  engine::Image* thinking = MakeImage("Thinking", canvas, {0.5f, 1}, {0, -300}, {320, 40}, {0, 0, 0, 0.5f});
  pm.thinkingObject = thinking->gameObject();
  // Anchored on its left edge, so the bar shrinks towards the left as the search goes on.
  engine::Image* gauge = MakeImage("ThinkingGauge", thinking->gameObject(), {0, 0.5f}, {11, 0},
                                   {PieceManager::maxThinkingGaugeSize, 22}, {0.3f, 0.7f, 1, 1});
  gauge->rectTransform()->SetPivot({0, 0.5f});
  pm.thinkingGauge = gauge->rectTransform();
  pm.thinkingObject->SetActive(false);
}

// The resignation is asked once more (a stray tap must not lose the game), and only when it
// will be taken; the question is made over everything else, once the footer exists.
void BuildResignDialog(PieceManager& pm, GameObject* canvas) {
  GameObject* ask = ModalWindow("ResignDialog", canvas, {820, 420});
  MakeText("ResignText", ask, {0.5f, 1}, {0, -110}, {760, 140}, "t40", 48);
  engine::Ref<GameObject> layer(ask->transform()->parent()->gameObject());
  ControllerButton("ResignYes", ask, {0.5f, 0}, {-190, 100}, {300, 110}, "t9", pm, [layer](PieceManager& p) {
    if (layer) layer->SetActive(false);
    p.Resign();
  });
  ControllerButton("ResignNo", ask, {0.5f, 0}, {190, 100}, {300, 110}, "t15", pm, [layer](PieceManager&) {
    if (layer) layer->SetActive(false);
  });
  layer->SetActive(false);
  pm.resignDialog = layer;
}

// Footer buttons are light with dark labels: the controller greys the take-back button's
// picture while it cannot be used (its label turns light then) and whitens it again after.
engine::Button* FooterButton(const std::string& name, GameObject* footer, float x, const std::string& key,
                             PieceManager& pm, std::function<void(PieceManager&)> action) {
  engine::Button* b = ControllerButton(name, footer, {0.5f, 0.5f}, {x, 0}, {196, 120}, key, pm, std::move(action));
  DressFooterButton(b);
  return b;
}

void BuildFooter(PieceManager& pm, GameObject* canvas) {
  GameObject* footer = MakeRect("FooterButtons", canvas, {0.5f, 0}, {0, kFooterBottom + 75}, {1080, 150})->gameObject();
  pm.footerButtons.push_back(footer);
  // Five across, 20 apart, so that a finger meant for one does not land on its neighbour.
  FooterButton("ResignButton", footer, -432, "t35", pm, [](PieceManager& p) {
    if (p.resignDialog && p.CanResign()) p.resignDialog->SetActive(true);
  });
  pm.prevTwoButton = FooterButton("PrevTwoButton", footer, -216, "t36", pm, [](PieceManager& p) { p.OpenPrevTwoDialog(); });
  FooterButton("CameraButton", footer, 0, "t37", pm, [](PieceManager& p) { p.ChangeCamera(); });
  FooterButton("DimensionButton", footer, 216, "t38", pm, [](PieceManager& p) { p.ChangeDimension(); });
  // The footer changes some settings too, so the switches are read again as the window opens.
  FooterButton("SettingButton", footer, 432, "t3", pm, [](PieceManager& p) {
    p.SettingOpen();
    if (p.settingManager) p.settingManager->Init();
  });
}

// The ply counter sits between the back and forward steps, in the buttons' row, clear of the
// lost-piece counters above them.
void BuildReplay(PieceManager& pm, GameObject* canvas) {
  GameObject* replay = MakeRect("KifuPlayPanel", canvas, {0.5f, 0}, {0, kFooterBottom + 110}, {1080, 220})->gameObject();
  pm.kifuPlayObject = replay;
  pm.kifuTurnText = MakeText("KifuTurnText", replay, {0.5f, 0}, {0, 70}, {260, 100}, "", 40);
  const Vector2 size{180, 120};
  struct Step {
    const char* name;
    const char* label;
    float x;
    void (PieceManager::*press)();
  };
  const Step steps[4] = {{"KifuResetButton", "|<", -445, &PieceManager::ResetFromKifu},
                         {"KifuPrevButton", "<", -245, &PieceManager::PrevFromKifu},
                         {"KifuNextButton", ">", 245, &PieceManager::NextFromKifu},
                         {"KifuEndButton", ">|", 445, &PieceManager::EndFromKifu}};
  for (const Step& step : steps) {
    auto press = step.press;
    ControllerButton(step.name, replay, {0.5f, 0}, {step.x, 70}, size, "", pm,
                     [press](PieceManager& p) { (p.*press)(); }, step.label);
  }
  replay->SetActive(false);
  pm.gamePanelObject = MakeRect("GamePanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
}

}  // namespace

void DressFooterButton(engine::Button* button) {
  constexpr float kLabelMargin = 16;
  button->GetComponent<engine::Image>()->SetColor(Color::white());
  if (auto* label = button->GetComponentInChildren<engine::Text>(true)) {
    label->SetColor(palette::darkButtonText);
    label->SetResizeTextForBestFit(true);
    label->SetResizeTextMinSize(24);
    label->SetResizeTextMaxSize(label->fontSize());
    auto* own = dynamic_cast<engine::RectTransform*>(button->transform());
    engine::Vector2 size = own ? own->sizeDelta() : engine::Vector2{196, 120};
    label->rectTransform()->SetSizeDelta({size.x - 2 * kLabelMargin, size.y});
  }
  KeepLabelReadable(button, kBackdrop);
}

void BuildHud(PieceManager& pm, GameObject* canvas, const BoardPictures& pictures) {
  BuildTags(pm, canvas);
  BuildCounters(pm, canvas, pictures);
  BuildThinking(pm, canvas);
  BuildFooter(pm, canvas);
  BuildReplay(pm, canvas);
  BuildResignDialog(pm, canvas);
}

}  // namespace scenes::game_parts
