// Base of everything that lives in a scene (objects and their components), and Ref<T>, the handle
// that game code keeps in fields.
//
// Scene objects are owned by their scene (or their parent), components by their object. Destroy()
// marks an object at once: from then on every Ref to it reads as null and it gets no more
// callbacks; it is freed at the end of the frame. Raw pointers are fine within one call; keep a
// Ref<T> for anything held across frames.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  virtual const std::string& name() const { return name_; }
  virtual void SetName(std::string n) { name_ = std::move(n); }
  int GetInstanceID() const { return id_; }
  // True from the moment Destroy() was called on it (or on an owner).
  bool destroyed() const { return destroyed_; }

 protected:
  Object();
  // A copy is a new object: new id, not destroyed.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  int id_;
  bool destroyed_ = false;
};

// True for a live object: not null, not destroyed.
inline bool IsAlive(const Object* o) { return o != nullptr && !o->destroyed(); }

// Marks an object or component destroyed now and frees it at the end of the frame (or after
// delaySeconds of scaled time). Destroying an object takes its children and components with it.
void Destroy(Object* o, float delaySeconds = 0);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(Object* o);

// Weak handle: null once the target is destroyed or freed. Compares by identity.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit like a pointer
  Ref(T* p) : ptr_(p) {   // NOLINT
    if (p) weak_ = static_cast<const Object*>(p)->weak_from_this();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.raw())) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const std::shared_ptr<U>& p) : Ref(static_cast<T*>(p.get())) {}  // NOLINT

  // The target, or nullptr when it is gone or destroyed.
  T* get() const {
    if (!ptr_ || weak_.expired() || static_cast<const Object*>(ptr_)->destroyed()) return nullptr;
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT: so a Ref passes where a pointer is asked
  void reset() { *this = Ref(); }
  // The pointer last stored, even if it is now gone (for identity tests only).
  T* raw() const { return ptr_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const Object> weak_;
};

}  // namespace engine
