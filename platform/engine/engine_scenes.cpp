// Scene registry, loads at the end of the frame, background loads with held activation.
#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

// A second registration under the same name replaces the first.
void Engine::RegisterScene(const std::string& name, int buildIndex, SceneManager::Builder builder) {
  std::erase_if(sceneDefs_, [&](auto& d) { return d.name == name; });
  sceneDefs_.push_back({name, buildIndex, std::move(builder)});
}

// The index counts only when the name is empty: ("", 2) looks for build index 2, while ("Menu", 2)
// ignores the 2.
const Engine::SceneDef* Engine::FindDef(const std::string& name, int buildIndex) const {
  for (auto& d : sceneDefs_)
    if (name.empty() ? d.buildIndex == buildIndex : d.name == name) return &d;
  return nullptr;
}

bool Engine::HasScene(const std::string& name) const { return !name.empty() && FindDef(name, 0); }
bool Engine::HasScene(int buildIndex) const { return FindDef("", buildIndex) != nullptr; }

void Engine::RequestLoad(const std::string& name, int buildIndex, std::shared_ptr<AsyncOperation> op) {
  loads_.push_back({name, buildIndex, std::move(op)});
}

// Takes the queue out first, so loads asked for by builders, callbacks or listeners wait for the
// next call.
void Engine::ProcessLoads() {
  if (loads_.empty()) return;
  auto list = std::move(loads_);
  loads_.clear();
  std::vector<LoadRequest> held;
  for (auto& r : list) {
    const SceneDef* def = FindDef(r.name, r.buildIndex);
    if (!def) continue;
    if (r.op) {
      // A load rests at 0.9 until activation is allowed, and max keeps repeated passes from
      // lowering it.
      r.op->progress_ = std::max(r.op->progress_, 0.9f);
      if (!r.op->allowActivation_) {
        held.push_back(std::move(r));
        continue;
      }
    }
    SceneDef copy = *def;  // a builder may register scenes
    SwapScene(copy);
    // Frees what the builder, the Awake calls or the listeners destroyed, before the operation
    // reports completion.
    FreeDestroyed();
    if (r.op) {
      r.op->progress_ = 1;
      r.op->Finish();
    }
  }
  // Loads asked during these swaps come after the held ones.
  held.insert(held.end(), std::make_move_iterator(loads_.begin()), std::make_move_iterator(loads_.end()));
  loads_ = std::move(held);
}

// The old scene is unloaded while still active, so its OnDestroy calls see it as current. The new
// one becomes active before the builder runs, so new roots land in it, and the batch holds back
// Awake until the builder is done, even if it threw.
void Engine::SwapScene(const SceneDef& def) {
  UnloadScene(*active_);
  auto next = std::make_shared<SceneData>();
  next->handle = nextSceneHandle_++;
  next->name = def.name;
  next->buildIndex = def.buildIndex;
  active_ = next;
  BeginBatch();
  if (def.builder) {
    try {
      def.builder();
    } catch (const std::exception& ex) {
      Log::Error("Building scene '" + def.name + "' threw: " + ex.what());
    }
  }
  EndBatch();
  auto listeners = sceneLoaded_;
  for (auto& fn : listeners) fn(Scene(next->handle));
}

void AsyncOperation::OnCompleted(std::function<void()> fn) {
  if (!fn) return;
  if (done_)
    fn();
  else
    completed_.push_back(std::move(fn));
}

void AsyncOperation::Finish() {
  // Set before the callbacks, so one that registers another through OnCompleted has it run at
  // once.
  done_ = true;
  auto list = std::move(completed_);
  completed_.clear();
  for (auto& fn : list) fn();
}

}  // namespace engine
