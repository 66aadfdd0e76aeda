// Start-up hooks by load phase. Register before Engine::Boot; within a phase hooks run in the
// order registered, though the game relies on no order.
#pragma once

#include <functional>

namespace engine {

enum class LoadPhase {
  AfterCodeLoad,     // before anything else, before any scene
  BeforeFirstScene,  // just before the first scene is built
  AfterFirstScene,   // once the first scene's objects had Awake and OnEnable, before any Start
};

class LoadHooks {
 public:
  static void Register(LoadPhase phase, std::function<void()> hook);
};

}  // namespace engine
