// Base of every component. Override the callbacks you need; the engine calls them:
//   Awake      once, when the object is first active (also for a component added later)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the component's first Update
//   Update / LateUpdate  each frame while enabled on an active object
//   OnDisable  when disabled, when the object goes inactive, or before OnDestroy
//   OnDestroy  when the component is freed (end of the frame of its Destroy, or a scene load)
//   OnApplicationPause(bool) / OnApplicationQuit  to every live component
//
// Cloning (Instantiate) copies a component only when it derives from Cloneable<Self>; its copy
// constructor copies the values. References to objects inside the cloned tree can be pointed at
// their copies in RemapReferences.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class CloneMap;

class Component : public Object {
 public:
  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  // A component's name is its object's name.
  const std::string& name() const override;
  void SetName(std::string n) override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Runs the routine's first step now, then once per frame (see routine.h). It stops when this
  // component is destroyed or its object goes inactive. On an inactive object it does not start.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  // A text message sent to this object by name (the platform bridge's answers, see
  // send_message.h); true when this component handled it.
  virtual bool ReceiveMessage(const std::string& /*method*/, const std::string& /*argument*/) { return false; }

  // A copy of this component for Instantiate, or null when the component is not clonable.
  virtual std::shared_ptr<Component> Clone() const { return nullptr; }
  // After a whole tree is cloned: point references at the clone's own objects.
  virtual void RemapReferences(const CloneMap&) {}

 protected:
  Component() = default;
  // Copies the enabled flag only; the copy belongs to no object yet.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable is still owed
  bool freed_ = false;         // OnDestroy ran
  bool batched_ = false;       // made while a scene or clone is being built; woken at its end
};

// Gives a component a Clone() made by its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

// Original-to-copy map handed to RemapReferences after Instantiate.
class CloneMap {
 public:
  // The copy of an original object inside the cloned tree, or the original itself when it lies
  // outside the tree.
  Object* Map(Object* original) const;
  template <class T>
  void Remap(Ref<T>& ref) const {
    if (T* p = ref.get()) ref = Ref<T>(dynamic_cast<T*>(Map(p)));
  }
  void Add(const Object* original, Object* copy);

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace engine

// Component's template members need GameObject; they are defined in game_object.h.
#include "platform/engine/game_object.h"
