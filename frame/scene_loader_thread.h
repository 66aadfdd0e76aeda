// The persistent component that runs one scene change at a time, one step per frame, with its
// transition effect around the load.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frame/scene_load_event.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"

// Holds the fields of a single request, which Initialize overwrites and End clears. Requests are
// not queued, so a caller that must not interrupt a running change has to test IsActive first.
class SceneLoaderThread : public engine::Component {
 public:
  // Used only while sceneName is empty.
  int sceneBuildIndex = 0;
  std::string sceneName;
  std::shared_ptr<ISceneLoadEvent> iSceneLoadEvent;
  std::function<void()> update;
  // Its meaning depends on the routine: 2 is the idle wait in ChangeStep, the wait for load
  // progress in ChangeAsyncStep and the finish in FirstStep.
  int mode = 0;
  // Set only by ChangeAsyncStep, and may be null there too.
  std::shared_ptr<engine::AsyncOperation> asyncOperation;
  // True from Initialize until End.
  bool IsActive = false;

  void FirstScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect);
  void FirstScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect);
  void ChangeScene(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect);
  void ChangeScene(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect);
  void ChangeSceneAsync(const std::string& name, std::shared_ptr<ISceneLoadEvent> effect);
  void ChangeSceneAsync(int buildIndex, std::shared_ptr<ISceneLoadEvent> effect);

  void Initialize(int buildIndex, const std::string& name, std::shared_ptr<ISceneLoadEvent> effect,
                  std::function<void()> stepRoutine);
  void End();

 protected:
  void Update() override;

 private:
  void LoadTarget();
  std::shared_ptr<engine::AsyncOperation> LoadTargetAsync();
  void ChangeStep();
  void ChangeAsyncStep();
  void FirstStep();
};
