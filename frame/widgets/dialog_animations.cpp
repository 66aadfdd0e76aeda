/*
 * Turns small text files into animator controllers of one state each. RegisterResources installs a
 * loader per path; when a loader runs, it reads the text and passes it to Parse, which packs the
 * tracks into the state's apply function. That function calls Pose to set the object's scale and
 * alpha for a given point of the state.
 */
#include "frame/widgets/dialog_animations.h"

#include <sstream>
#include <vector>

#include "platform/engine/game_object.h"
#include "frame/debug.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_canvas.h"

namespace DialogAnimations {
namespace {

struct Track {
  std::string property;
  float from = 0, to = 0;
};

// Fast at first and slowing towards the end: 0.5 gives 0.75, while 0 and 1 stay as they are.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

void Pose(const std::vector<Track>& tracks, engine::GameObject* go, float t) {
  float k = EaseOut(t);
  for (const Track& track : tracks) {
    float v = track.from + (track.to - track.from) * k;
    if (track.property == "scale") {
      go->transform()->SetLocalScale({v, v, v});
    } else {
      // Parse lets only scale and alpha through, so this branch is alpha.
      auto* group = go->GetComponent<engine::CanvasGroup>();
      if (!group) group = go->AddComponent<engine::CanvasGroup>();
      group->SetAlpha(v);
    }
  }
}

}  // namespace

std::shared_ptr<engine::AnimatorController> Parse(const std::string& name, const std::string& text) {
  engine::AnimatorState state;
  std::vector<Track> tracks;
  bool hasState = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    // A state line whose length is missing or not a number falls through to the warning and does
    // not count as a state.
    if (key == "state" && words >> state.name >> state.length) {
      hasState = true;
    } else if (Track track{key}; (key == "scale" || key == "alpha") && words >> track.from >> track.to) {
      tracks.push_back(track);
    } else {
      Debug::LogWarning("Animation " + name + ": line not understood: " + line);
    }
  }
  if (!hasState) {
    Debug::LogError("Animation " + name + " has no state line");
    return nullptr;
  }
  // The tracks are captured by value because the local vector is gone by the time the state plays.
  state.apply = [tracks](engine::GameObject* go, float t) { Pose(tracks, go, t); };
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = name;
  controller->states.push_back(std::move(state));
  return controller;
}

void RegisterResources() {
  for (const char* path : {FrameOpen, FilterOpen, FrameClose, FilterClose}) {
    // This also lets DialogOpenClose call the function at each opening without registering a path
    // twice.
    if (engine::Resources::Has(path)) continue;
    std::string resource = path;
    engine::Resources::Register<engine::AnimatorController>(
        resource, [resource]() -> std::shared_ptr<engine::AnimatorController> {
          auto text = engine::Resources::ReadText(resource + ".anim");
          // Cuts the folder off the name: "Animation/DialogFrameOpenAnimation" becomes
          // "DialogFrameOpenAnimation".
          return text ? Parse(resource.substr(resource.find('/') + 1), *text) : nullptr;
        });
  }
}

}  // namespace DialogAnimations
