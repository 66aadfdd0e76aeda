// The tracking-consent gate of the scene "ATT". This platform asks for no consent, so the gate
// shows no dialog: it only hands over to "Main", the scene that really starts the game.
#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ATTManager : public engine::Component {
 public:
  struct LanguageContent {
    engine::Ref<engine::Text> title, message, button;
    // Would fill the texts by the system language; nothing calls it on this platform.
    void SetUp();
  };

  engine::Ref<engine::GameObject> root;
  LanguageContent mainContent;
  std::function<void()> finishAction;

  // Nothing to ask here: runs the action at once without keeping it.
  void Check(const std::function<void()>& finishAction);
  void ClickNext() {}
  void CallbackFunction(int status);
};

class ATTFirst : public engine::Component {
 public:
  engine::Ref<ATTManager> attManager;

 protected:
  void Awake() override;
};

class CallATT {};
