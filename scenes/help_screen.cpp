#include "scenes/help_screen.h"

#include <string>

#include "frame/help.h"
#include "frame/options.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using namespace ui_kit;

const char* const kGlyphs[6] = {"♟", "♜", "♞", "♝", "♛", "♚"};
// A picture for each rule page: the goal, the board, capturing, check, castling, en passant,
// promotion, draws, odds.
const char* const kRuleGlyphs[9] = {"♚", "♜♞♝♛♚♝♞♜", "♞→♟", "♛→♚", "♚♜", "♟♙", "♟→♛", "½", "♙♙"};

std::shared_ptr<engine::Sprite> Glyph(const std::string& text) {
  auto s = engine::Sprite::Create(text, {100, 100}, 100);
  s->SetGlyph(text);
  return s;
}

}  // namespace

HelpManager* BuildHelpScreen(GameObject* canvas) {
  GameObject* screen = MakeImage("Help", canvas, {0.5f, 0.5f}, {0, 0}, {1040, 1800}, palette::panel)->gameObject();
  auto* help = screen->AddComponent<HelpManager>();
  engine::Ref<HelpManager> ref(help);

  GameObject* pieces = MakeStretch("PieceHelp", screen)->gameObject();
  help->helpKomaObject = pieces;
  for (int t = 0; t < 6; ++t) {
    engine::Image* bg = MakeImage("Select" + std::to_string(t), pieces, {0.5f, 1}, {-400.0f + 160 * t, -140},
                                  {140, 140}, Color::white());
    auto* select = bg->gameObject()->AddComponent<HelpSelect>();
    select->komaType = static_cast<ChessPieceType>(t);
    select->image = bg;
    select->helpManager = help;
    engine::Image* glyph = MakeImage("Glyph", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120}, Color::black());
    glyph->SetSprite(Glyph(kGlyphs[t]));
    glyph->SetRaycastTarget(false);
    engine::Ref<HelpSelect> selectRef(select);
    bg->gameObject()->AddComponent<engine::Button>()->onClick().AddListener([selectRef] {
      if (selectRef) selectRef->HelpManager();
    });
    help->helpSelectList.push_back(select);
    engine::Image* picture = MakeImage("Picture" + std::to_string(t), pieces, {0.5f, 1}, {0, -460}, {420, 420},
                                       Color::white());
    picture->SetSprite(Glyph(kGlyphs[t]));
    help->helpObjectList.push_back(picture->gameObject());
  }
  help->helpText = MakeText("Description", pieces, {0.5f, 0}, {0, 560}, {940, 700}, "", 44, palette::text,
                            engine::TextAnchor::UpperLeft);

  GameObject* rules = MakeStretch("RuleHelp", screen)->gameObject();
  help->helpRuleObject = rules;
  for (int page = 0; page < 9; ++page) {
    engine::Image* picture = MakeImage("RulePage" + std::to_string(page + 1), rules, {0.5f, 1}, {0, -340},
                                       {900, 300}, Color::white());
    picture->SetSprite(Glyph(kRuleGlyphs[page]));
    help->ruleObjectList.push_back(picture->gameObject());
  }
  help->ruleText = MakeText("RuleText", rules, {0.5f, 0}, {0, 620}, {940, 760}, "", 44, palette::text,
                            engine::TextAnchor::UpperLeft);
  help->pageText = MakeText("PageText", rules, {0.5f, 0}, {0, 170}, {300, 90}, "", 48);
  MakeButton("PrevPage", rules, {0.5f, 0}, {-300, 170}, {220, 110}, "t94", [ref] {
    if (ref) ref->RuleCountChange(-1);
  });
  MakeButton("NextPage", rules, {0.5f, 0}, {300, 170}, {220, 110}, "t124", [ref] {
    if (ref) ref->RuleCountChange(1);
  });

  MakeButton("PieceMode", screen, {0.5f, 0}, {-250, 60}, {440, 100}, "t122", [ref] {
    if (ref && ref->helpMode != 0) ref->HelpModeChangeButton();
  });
  MakeButton("RuleMode", screen, {0.5f, 0}, {250, 60}, {440, 100}, "t123", [ref] {
    if (ref && ref->helpMode == 0) ref->HelpModeChangeButton();
  });
  return help;
}

void AddOptionSwitches(SettingManager* sm, GameObject* window) {
  MakeText("Title", window, {0.5f, 1}, {0, -80}, {900, 100}, "t3", 56);
  engine::Ref<SettingManager> ref(sm);
  float y = -200;
  auto row = [&](const char* name, const char* key, void (SettingManager::*handler)(bool)) {
    engine::Toggle* t = MakeToggle(name, window, {0, y}, key, [ref, handler](bool on) {
      if (ref) (ref.get()->*handler)(on);
    });
    y -= 118;
    return t;
  };
  sm->toggleBGM = row("BGM", "t101", &SettingManager::ToggleBGM);
  sm->toggleSe = row("SE", "t102", &SettingManager::ToggleSound);
  sm->toggleMark = row("Mark", "t107", &SettingManager::ToggleMark);
  sm->toggleDominance = row("Dominance", "t108", &SettingManager::ToggleDominance);
  sm->toggleAnime = row("Anime", "t109", &SettingManager::ToggleAnime);
  sm->toggleAnimeSpeedFast = row("AnimeFast", "t111", &SettingManager::ToggleAnimeFast);
  sm->toggleMode2D = row("Mode2D", "t114", &SettingManager::ToggleMode2D);
  sm->toggleJP = row("Japanese", "t117", &SettingManager::ToggleModeJP);
}

SettingManager* BuildOptionsScreen(GameObject* canvas) {
  GameObject* holder = MakeStretch("Options", canvas)->gameObject();
  auto* sm = holder->AddComponent<SettingManager>();
  GameObject* window = MakeImage("Window", holder, {0.5f, 0.5f}, {0, 0}, {960, 1500}, palette::panel)->gameObject();
  sm->activeObject = window;
  AddOptionSwitches(sm, window);
  return sm;
}

}  // namespace scenes
