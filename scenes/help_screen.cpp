/*
 * Builds two screens as trees of UI objects and wires them to managers that hold the state. The
 * help screen gives a HelpManager its buttons, pictures and texts, and the options screen gives a
 * SettingManager its toggles. Control comes back through listeners: a press or a toggle change
 * calls a method on the manager, or on a HelpSelect that points to it. Those listeners hold an
 * engine::Ref and test it before the call, so an empty reference makes the press do nothing. The
 * option rows are assembled from small helpers that add a box, its state words and its binding in
 * turn.
 */
#include "scenes/help_screen.h"

#include <string>
#include <tuple>
#include <utility>

#include "frame/help.h"
#include "frame/options.h"
#include "frame/scene_change.h"
#include "frame/sound_manager.h"
#include "scenes/account_deletion_scene.h"
#include "scenes/feedback_scene.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using namespace ui_kit;

// Indexed by the number that is cast to ChessPieceType below, so the order here must follow the
// enum's values.
const char* const kGlyphs[6] = {"♟", "♜", "♞", "♝", "♛", "♚"};
// A picture for each rule page: the goal, the board, capturing, check, castling, en passant,
// promotion, draws, odds.
const char* const kRuleGlyphs[9] = {"♚", "♜♞♝♛♚♝♞♜", "♞→♟", "♛→♚", "♚♜", "♟♙", "♟→♛", "½", "♙♙"};

// Makes a new sprite on each call, with the text serving both as its name and as the glyph drawn.
// A string of several pieces, as on the rule pages, is one glyph text on one sprite.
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

  // Each mode has a container of its own, so that one object shows or hides all of its contents.
  GameObject* pieces = MakeStretch("PieceHelp", screen)->gameObject();
  help->helpKomaObject = pieces;
  for (int t = 0; t < 6; ++t) {
    // Six boxes 140 wide at a step of 160 leave gaps of 20: the centres run from -400 for t = 0 to
    // 400 for t = 5, inside the panel's 1040.
    engine::Image* bg = MakeImage("Select" + std::to_string(t), pieces, {0.5f, 1}, {-400.0f + 160 * t, -140},
                                  {140, 140}, Color::white());
    auto* select = bg->gameObject()->AddComponent<HelpSelect>();
    select->komaType = static_cast<ChessPieceType>(t);
    select->image = bg;
    select->helpManager = help;
    engine::Image* glyph = MakeImage("Glyph", bg->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120}, Color::black());
    glyph->SetSprite(Glyph(kGlyphs[t]));
    // The glyph covers most of the box, so it lets touches through to the button beneath.
    glyph->SetRaycastTarget(false);
    engine::Ref<HelpSelect> selectRef(select);
    // HelpManager() here is a method of HelpSelect that shares its name with the class. The
    // reference is captured by value, so each button keeps its own piece after the loop moves on.
    bg->gameObject()->AddComponent<engine::Button>()->onClick().AddListener([selectRef] {
      if (selectRef) selectRef->HelpManager();
    });
    // Buttons and pictures are added in the same pass, so one index means the same piece in both
    // lists.
    help->helpSelectList.push_back(select);
    // All six pictures lie on the same spot, so only one should be active at a time.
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
  // The text spans 240 to 1000 above the panel's foot; the arrows below reach up to exactly 240,
  // so a taller or lower text would run into them.
  help->ruleText = MakeText("RuleText", rules, {0.5f, 0}, {0, 620}, {940, 760}, "", 44, palette::text,
                            engine::TextAnchor::UpperLeft);
  help->pageText = MakeText("PageText", rules, {0.5f, 0}, {0, 185}, {300, 90}, "", 48);
  MakeButton("PrevPage", rules, {0.5f, 0}, {-300, 185}, {220, 110}, "t94", [ref] {
    if (ref) ref->RuleCountChange(-1);
  });
  MakeButton("NextPage", rules, {0.5f, 0}, {300, 185}, {220, 110}, "t124", [ref] {
    if (ref) ref->RuleCountChange(1);
  });

  // The mode buttons hang on the screen itself, outside both containers, so they stay when the
  // mode changes. HelpModeChangeButton takes no target mode, so each button first checks helpMode
  // (0 is piece help) and a press for the mode already shown does nothing.
  MakeButton("PieceMode", screen, {0.5f, 0}, {-250, 60}, {440, 100}, "t122", [ref] {
    if (ref && ref->helpMode != 0) ref->HelpModeChangeButton();
  });
  MakeButton("RuleMode", screen, {0.5f, 0}, {250, 60}, {440, 100}, "t123", [ref] {
    if (ref && ref->helpMode == 0) ref->HelpModeChangeButton();
  });
  return help;
}

namespace {

using Handler = void (SettingManager::*)(bool);

// Words on a switch's face that follow its state (see SwitchLabel).
void AddStateWords(engine::Toggle* toggle, const char* choiceKey, int fontSize) {
  // The toggle's box is anchored to a point, so its sizeDelta is its full size and the words fill
  // the face.
  engine::Text* words = MakeText("State", toggle->gameObject(), {0.5f, 0.5f}, {0, 0},
                                 toggle->GetComponent<engine::RectTransform>()->sizeDelta(), "", fontSize,
                                 palette::buttonText);
  auto* label = toggle->gameObject()->AddComponent<SwitchLabel>();
  label->toggle = toggle;
  label->text = words;
  if (choiceKey) label->choiceKey = choiceKey;
}

// The fill is the toggle's graphic, seen only while it is on; otherwise the off colour of the box
// shows. It is 10 smaller each way, which leaves a rim of 5: a box of 160 by 80 gets a fill of 150
// by 70.
engine::Toggle* SwitchBox(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
  engine::Image* box = MakeImage(name, parent, {1, 0.5f}, pos, size, palette::toggleOff);
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  engine::Image* fill =
      MakeImage("Checkmark", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {size.x - 10, size.y - 10}, palette::toggleOn);
  fill->SetRaycastTarget(false);
  toggle->SetGraphic(fill);
  return toggle;
}

// Takes the handler as a member pointer, so one helper serves every setting. The handler receives
// the toggle's new value.
void Bind(engine::Toggle* toggle, engine::Ref<SettingManager> ref, Handler handler) {
  toggle->onValueChanged().AddListener([ref, handler](bool on) {
    if (ref) (ref.get()->*handler)(on);
  });
}

// A labelled on/off switch whose box reads "On" or "Off".
engine::Toggle* OnOffRow(GameObject* window, float y, const char* name, const char* key,
                         engine::Ref<SettingManager> ref, Handler handler) {
  GameObject* row = MakeRect(name, window, {0.5f, 1}, {0, y}, {860, 100})->gameObject();
  MakeText("Label", row, {0, 0.5f}, {300, 0}, {600, 90}, key, 42, palette::text, engine::TextAnchor::MiddleLeft);
  engine::Toggle* toggle = SwitchBox("Box", row, {-90, 0}, {160, 80});
  AddStateWords(toggle, nullptr, 38);
  toggle->onValueChanged().AddListener([](bool on) { SoundManager::PlaySe(on ? "button2" : "cancel2"); });
  Bind(toggle, ref, handler);
  return toggle;
}

// The object name of one box and the text key of the words on it.
struct Choice {
  const char* name;
  const char* key;
};

// A labelled pair of choices of which exactly one is chosen, each marked as chosen or not. The
// stored setting follows the first: choosing the second turns the first off, which writes it.
std::pair<engine::Toggle*, engine::Toggle*> ChoiceRow(GameObject* window, float y, const char* name,
                                                      const char* key, Choice first, Choice second,
                                                      engine::Ref<SettingManager> ref, Handler handler) {
  GameObject* row = MakeRect(name, window, {0.5f, 1}, {0, y}, {860, 100})->gameObject();
  MakeText("Label", row, {0, 0.5f}, {190, 0}, {380, 90}, key, 40, palette::text, engine::TextAnchor::MiddleLeft);
  auto* group = row->AddComponent<engine::ToggleGroup>();
  // In a row 860 wide the boxes span 380 to 610 and 620 to 850, and the label ends at 380, so
  // wider boxes need a narrower label.
  engine::Toggle* pair[2] = {SwitchBox(first.name, row, {-365, 0}, {230, 84}),
                             SwitchBox(second.name, row, {-125, 0}, {230, 84})};
  const char* keys[2] = {first.key, second.key};
  for (int i = 0; i < 2; ++i) {
    pair[i]->SetGroup(group);
    AddStateWords(pair[i], keys[i], 36);
    // One tap changes both toggles of the group, one on and one off; sounding only the one turned
    // on gives a single click.
    pair[i]->onValueChanged().AddListener([](bool on) {
      if (on) SoundManager::PlaySe("button2");
    });
  }
  Bind(pair[0], ref, handler);
  return {pair[0], pair[1]};
}

}  // namespace

// Fills in the toggle fields of sm, which must outlive this call, and leaves their starting values
// to it.
void AddOptionSwitches(SettingManager* sm, GameObject* window) {
  MakeText("Title", window, {0.5f, 1}, {0, -80}, {900, 100}, "t3", 56);
  engine::Ref<SettingManager> ref(sm);
  float y = -200;
  // Returns the current height, then steps down: -200, -318, and so on to -1026 for the eighth
  // row. Rows are 100 high, so 18 stays free between them, and the order of the calls is the order
  // on screen.
  auto next = [&y] {
    float at = y;
    y -= 118;
    return at;
  };
  sm->toggleBGM = OnOffRow(window, next(), "BGM", "t101", ref, &SettingManager::ToggleBGM);
  sm->toggleSe = OnOffRow(window, next(), "SE", "t102", ref, &SettingManager::ToggleSound);
  sm->toggleMark = OnOffRow(window, next(), "Mark", "t107", ref, &SettingManager::ToggleMark);
  sm->toggleDominance = OnOffRow(window, next(), "Dominance", "t108", ref, &SettingManager::ToggleDominance);
  sm->toggleAnime = OnOffRow(window, next(), "Anime", "t109", ref, &SettingManager::ToggleAnime);
  std::tie(sm->toggleAnimeSpeedFast, sm->toggleAnimeSpeedSlow) =
      ChoiceRow(window, next(), "AnimeSpeed", "t110", {"AnimeFast", "t111"}, {"AnimeSlow", "t112"}, ref,
                &SettingManager::ToggleAnimeFast);
  std::tie(sm->toggleMode2D, sm->toggleMode3D) = ChoiceRow(window, next(), "BoardView", "t113", {"Mode2D", "t114"},
                                                           {"Mode3D", "t115"}, ref, &SettingManager::ToggleMode2D);
  std::tie(sm->toggleJP, sm->toggleUS) = ChoiceRow(window, next(), "Language", "t116", {"Japanese", "t117"},
                                                   {"English", "t118"}, ref, &SettingManager::ToggleModeJP);
}

// The manager sits on the holder and not on the window it shows, so hiding the window leaves the
// manager's own object active.
SettingManager* BuildOptionsScreen(GameObject* canvas) {
  GameObject* holder = MakeStretch("Options", canvas)->gameObject();
  auto* sm = holder->AddComponent<SettingManager>();
  // With a height of 1500 the last switch row ends 1076 below the top and the upper buttons begin
  // at 1115, so a ninth row would overlap them unless the window grows.
  GameObject* window = MakeImage("Window", holder, {0.5f, 0.5f}, {0, 0}, {960, 1500}, palette::panel)->gameObject();
  sm->activeObject = window;
  AddOptionSwitches(sm, window);
  // The ways to the maker, below the switches: the options screen is where a player looks.
  // Two rows, wide enough for "Delete Account" with room to its edges and clear of each other.
  MenuButton("FeedBackButton", window, {0.5f, 0}, {-230, 330}, {420, 110}, "fb0",
             [] { SceneChange::FadeInOut(kFeedBack); }, false, 36);
  MenuButton("ContactButton", window, {0.5f, 0}, {230, 330}, {420, 110}, "t79",
             [] { SceneChange::FadeInOut(kContact); }, false, 36);
  MenuButton("AccountDeletionButton", window, {0.5f, 0}, {0, 190}, {420, 110}, "del0",
             [] { SceneChange::FadeInOut(kAccountDeletion); }, false, 36);
  return sm;
}

}  // namespace scenes
