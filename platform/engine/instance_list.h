// Keeps a list of every live instance of a component type (cameras, colliders, canvases), so
// queries need no walk over the scenes. Derive publicly; copies (clones) join the list too.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class InstanceList {
 public:
  // Every instance alive now, in creation order, whatever its state; callers filter.
  static std::vector<T*> all() {
    std::vector<T*> out;
    out.reserve(list().size());
    for (auto* p : list()) out.push_back(static_cast<T*>(p));
    return out;
  }

 protected:
  InstanceList() { list().push_back(this); }
  InstanceList(const InstanceList&) : InstanceList() {}
  InstanceList& operator=(const InstanceList&) { return *this; }
  ~InstanceList() { std::erase(list(), this); }

 private:
  static std::vector<InstanceList*>& list() {
    static std::vector<InstanceList*> l;
    return l;
  }
};

}  // namespace engine
