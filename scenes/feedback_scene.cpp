/*
 * Builds two mail form screens from one shared set of widgets, each around a form component of its
 * own. Both builders make the canvas through BeginScreen, add their form component and then call
 * BuildForm, which reports dropdown changes and send presses through two callbacks. The callbacks
 * hold a checked reference to the form, so the form has to exist before BuildForm runs, while its
 * widget fields can be filled only afterwards from the returned FormWidgets. The register
 * functions hand the builders to the scene manager under their scene names.
 */
#include "scenes/feedback_scene.h"

#include "frame/escape_manager.h"
#include "frame/localization.h"
#include "frame/save_data.h"
#include "frame/scene_change.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui_build.h"
#include "scenes/scene_list.h"
#include "scenes/title_scene.h"
#include "scenes/ui_kit.h"
#include "servicekit/contact_manager.h"
#include "servicekit/feedback_manager.h"
#include "servicekit/user.h"

namespace scenes {

namespace {

using engine::GameObject;
using namespace ui_kit;

// The dropdown and the mail input share these: dark text and a mid-grey hint on a light field. A
// darker kField needs lighter kFieldText and kHint with it.
constexpr Color kField{0.93f, 0.93f, 0.95f, 1};
constexpr Color kFieldText{0.1f, 0.1f, 0.12f, 1};
constexpr Color kHint{0.5f, 0.5f, 0.52f, 1};
constexpr Color kError{1, 0.45f, 0.4f, 1};

// The game's contact screen: the kit's form with the game's own texts, in the player's language.
class ChessContactManager : public engine::Cloneable<ChessContactManager, Tarvo::ContactManagerBase> {
 public:
  std::string TitleText() const override { return Localization::GetText("t79"); }
  std::string DescriptionText() const override { return Localization::GetText("fb2"); }
  std::string ErrorText() const override { return Localization::GetText("fb1"); }
  std::string ExampleMailAddress() const override {
    // Label and example are joined without a space, so any gap between them has to come from the
    // t91 text.
    return Localization::GetText("t91") + FeedBackManager::ExampleGmail;
  }
  std::string GenerateId() const override { return Tarvo::User::GenerateId(); }
  std::string PublicId() const override { return SaveData::PublicId(); }
  std::string Caution() const override {
    return std::string(FeedBackManager::CAUTION_STATEMENT_BAR) + Localization::GetText("t92") +
           FeedBackManager::CAUTION_STATEMENT_BAR;
  }
  // The texts are looked up at the call, in the language set at that moment.
  CategoryList Category() const override {
    return {{Localization::GetText("t77"), Localization::GetText("t93")},
            {Localization::GetText("t78"), Localization::GetText("t95")}};
  }
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(_dropdown);
    map.Remap(_gmailInputField);
    map.Remap(_titleText);
    map.Remap(_descriptionText);
    map.Remap(_exampleMailAddressText);
    map.Remap(_errorText);
  }
};

// What BuildForm made, for the caller to plug into its form. The pointers are plain and own
// nothing: the widgets belong to their objects under the canvas. The two forms name the same
// widget differently; the placeholder, for one, becomes defaultLabel in one and
// _exampleMailAddressText in the other.
struct FormWidgets {
  engine::Dropdown* dropdown;
  engine::InputField* input;
  engine::Text* placeholder;
  engine::Text* error;
  engine::Text* sent;
};

// The fixed "@" domain after the field stands for what the player leaves out; once the field
// holds a whole address (the form completes it on send) the domain is not said twice.
class MailDomainHint : public engine::Component {
 public:
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::GameObject> domain;

 protected:
  void LateUpdate() override {
    // Tested again each frame, so the domain also returns when the "@" is deleted: "ann" shows it,
    // "ann@" already hides it.
    if (input && domain) domain->SetActive(input->text().find('@') == std::string::npos);
  }
};

// The category, the mail name with its fixed "@" domain, the error hint and the send button.
FormWidgets BuildForm(GameObject* canvas, std::function<void()> onChange, std::function<void()> onSend) {
  // The fields hang from the top edge with y falling downwards, and the two buttons stand on the
  // bottom edge. Taking rectangles from their centres, the sent label ends 1310 below the top and
  // the send button reaches 480 above the bottom, so a canvas lower than 1790 would make them
  // overlap.
  MakeText("CategoryLabel", canvas, {0.5f, 1}, {0, -620}, {900, 80}, "fb3", 40, palette::text,
           engine::TextAnchor::MiddleLeft);
  engine::Image* box = MakeImage("CategoryDropdown", canvas, {0.5f, 1}, {0, -720}, {900, 110}, kField);
  auto* dropdown = box->gameObject()->AddComponent<engine::Dropdown>();
  dropdown->SetCaptionText(MakeText("Caption", box->gameObject(), {0.5f, 0.5f}, {0, 0}, {860, 100}, "", 42, kFieldText));
  // The wrapper drops the chosen index, so a form has to read the selection from the dropdown
  // itself. An empty onChange is allowed here.
  dropdown->onValueChanged().AddListener([onChange](int) {
    if (onChange) onChange();
  });

  MakeText("MailLabel", canvas, {0.5f, 1}, {0, -860}, {900, 80}, "fb4", 40, palette::text,
           engine::TextAnchor::MiddleLeft);
  // The 600 wide field at -150 spans -450 to 150 and the domain at 305 starts at 155, so both read
  // as one line whose left edge matches the dropdown's. Changing one width means moving the other.
  engine::Image* field = MakeImage("MailInput", canvas, {0.5f, 1}, {-150, -960}, {600, 110}, kField);
  auto* input = field->gameObject()->AddComponent<engine::InputField>();
  input->SetTextComponent(MakeText("Text", field->gameObject(), {0.5f, 0.5f}, {0, 0}, {560, 100}, "", 40, kFieldText,
                                   engine::TextAnchor::MiddleLeft));
  engine::Text* placeholder = MakeText("Placeholder", field->gameObject(), {0.5f, 0.5f}, {0, 0}, {560, 100}, "", 40,
                                       kHint, engine::TextAnchor::MiddleLeft);
  input->SetPlaceholder(placeholder);
  engine::Text* domain = MakeText("MailDomain", canvas, {0.5f, 1}, {305, -960}, {300, 110}, "", 40, palette::text,
                                  engine::TextAnchor::MiddleLeft, std::string("@") + FeedBackManager::MailDomain);
  auto* hint = field->gameObject()->AddComponent<MailDomainHint>();
  hint->input = input;
  hint->domain = domain->gameObject();
  engine::Text* error = MakeText("ErrorLabel", canvas, {0.5f, 1}, {0, -1070}, {900, 80}, "", 38, kError);
  engine::Text* sent = MakeText("SentLabel", canvas, {0.5f, 1}, {0, -1210}, {900, 200}, "", 34, palette::text);
  MenuButton("SendButton", canvas, {0.5f, 0}, {0, 420}, {520, 120}, "t80", std::move(onSend));
  MenuButton("BackButton", canvas, {0.5f, 0}, {0, 110}, {300, 110}, "t24", [] { SceneChange::FadeInOut(kOption); },
             true);
  // Holds the same target as the back button above; change the two together, or the two ways out
  // lead to different scenes.
  GameObject::Create("Escape")->AddComponent<EscapeManager>()->sceneName = kOption;
  return {dropdown, input, placeholder, error, sent};
}

// The common start of both screens. The backdrop goes in before the widgets because later children
// of a canvas are drawn over earlier ones.
GameObject* BeginScreen() {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  engine::ui::CreateEventSystem();
  AddBackdrop(canvas);
  return canvas;
}

}  // namespace

void BuildFeedBackScene() {
  GameObject* canvas = BeginScreen();
  MakeText("Title", canvas, {0.5f, 1}, {0, -220}, {900, 120}, "fb0", 64);
  MakeText("Description", canvas, {0.5f, 1}, {0, -420}, {900, 240}, "fb2", 40);
  auto* form = canvas->AddComponent<FeedBackManager>();
  engine::Ref<FeedBackManager> ref(form);
  FormWidgets w = BuildForm(
      canvas, [ref] { if (ref) ref->DropDownChange(); }, [ref] { if (ref) ref->OpenMailer(); });
  // Until these assignments are done the form has no widgets, so nothing before them may call its
  // handlers.
  form->dropdown = w.dropdown;
  form->gmailInputField = w.input;
  form->defaultLabel = w.placeholder;
  w.error->SetText(Localization::GetText("fb1"));
  form->errorLabel = w.error;
  form->sentLabel = w.sent;
}

void BuildContactScene() {
  GameObject* canvas = BeginScreen();
  // Title and description start empty, unlike on the other screen: the form supplies these texts
  // through its TitleText and DescriptionText.
  engine::Text* title = MakeText("Title", canvas, {0.5f, 1}, {0, -220}, {900, 120}, "", 64);
  engine::Text* description = MakeText("Description", canvas, {0.5f, 1}, {0, -420}, {900, 240}, "", 40);
  GameObject* holder = GameObject::Create("ContactManager");
  auto* form = holder->AddComponent<ChessContactManager>();
  engine::Ref<ChessContactManager> ref(form);
  FormWidgets w = BuildForm(
      canvas, [ref] { if (ref) ref->ChangeDropDown(); }, [ref] { if (ref) ref->OpenMailer(); });
  form->_dropdown = w.dropdown;
  form->_gmailInputField = w.input;
  form->_titleText = title;
  form->_descriptionText = description;
  form->_exampleMailAddressText = w.placeholder;
  form->_errorText = w.error;
  form->_sentText = w.sent;
  // Filled when it is enabled; its widgets exist only now.
  form->SetEnabled(false);
  form->SetEnabled(true);
}

// Passes the builder as a function, so registering creates no objects.
void RegisterFeedBackScene(int buildIndex) {
  engine::SceneManager::RegisterScene(kFeedBack, buildIndex, BuildFeedBackScene);
}

void RegisterContactScene(int buildIndex) { engine::SceneManager::RegisterScene(kContact, buildIndex, BuildContactScene); }

}  // namespace scenes
