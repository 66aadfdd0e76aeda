// A transition effect around a scene load, stepped once per frame by the scene loader.
#pragma once

class ISceneLoadEvent {
 public:
  virtual ~ISceneLoadEvent() = default;
  // Prepares a first scene: the screen starts covered.
  virtual void LoadFirst() = 0;
  // Prepares a change: the screen starts uncovered.
  virtual void LoadStart() = 0;
  // One step of covering; true once fully covered.
  virtual bool LoadEffectOut() = 0;
  // One step while covered; true when the effect is ready to go on.
  virtual bool LoadEffectIdle() = 0;
  // One step of uncovering; true once fully uncovered.
  virtual bool LoadEffectIn() = 0;
  // Finishes and removes the effect.
  virtual void LoadEnd() = 0;
};
