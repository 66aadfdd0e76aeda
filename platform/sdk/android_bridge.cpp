/*
 * Answers static calls and field reads from one table of Java classes guarded by a mutex.
 * Registration fills the table; a call finds the body there, copies it and runs it after the lock
 * is released, while a missing class or member becomes a JavaException. Objects keep a method
 * table and lock of their own and work the same way. Text answers go straight to the engine's
 * messages and touch none of this state.
 */
#include "platform/sdk/android_bridge.h"

#include "platform/engine/send_message.h"

namespace sdk {

std::string JavaTypeName(const JavaValue& value) {
  // The case numbers are positions in the JavaValue variant, so reordering its types means
  // changing this switch too.
  switch (value.index()) {
    case 0: return "null";
    case 1: return "boolean";
    case 2: return "long";
    case 3: return "double";
    case 4: return "java.lang.String";
    default: {
      const auto& o = std::get<std::shared_ptr<JavaObject>>(value);
      return o ? o->className() : "null";
    }
  }
}

JavaObject& JavaObject::AddMethod(const std::string& name, JavaMethod method) {
  std::lock_guard lock(mutex_);
  methods_[name] = std::move(method);
  return *this;
}

JavaValue JavaObject::Call(const std::string& name, const std::vector<JavaValue>& args) const {
  JavaMethod m;
  {
    std::lock_guard lock(mutex_);
    auto it = methods_.find(name);
    if (it == methods_.end()) throw JavaException("java.lang.NoSuchMethodError", className_ + "." + name);
    // Copied so the body runs unlocked: it may call or add methods on this same object, and the
    // mutex is not recursive.
    m = it->second;
  }
  return m(args);
}

AndroidBridge& AndroidBridge::Instance() {
  static AndroidBridge bridge;
  return bridge;
}

void AndroidBridge::RegisterStaticMethod(const std::string& className, const std::string& method, JavaMethod body) {
  std::lock_guard lock(mutex_);
  // The first method or field creates the class. A class that has only fields therefore answers a
  // call with NoSuchMethodError, not ClassNotFoundException.
  classes_[className].methods[method] = std::move(body);
}

void AndroidBridge::SetStaticField(const std::string& className, const std::string& field, JavaValue value) {
  std::lock_guard lock(mutex_);
  classes_[className].fields[field] = std::move(value);
}

void AndroidBridge::Clear() {
  std::lock_guard lock(mutex_);
  classes_.clear();
  calls_.clear();
}

JavaValue AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                    const std::vector<JavaValue>& args) {
  JavaMethod body;
  {
    std::lock_guard lock(mutex_);
    // Comes before the lookups, because their throws would skip it.
    calls_.push_back(className + "." + method);
    auto c = classes_.find(className);
    if (c == classes_.end()) throw JavaException("java.lang.ClassNotFoundException", className);
    auto m = c->second.methods.find(method);
    if (m == c->second.methods.end()) throw JavaException("java.lang.NoSuchMethodError", className + "." + method);
    body = m->second;
  }
  // Outside the lock: a plug-in may call back into the bridge.
  return body(args);
}

JavaValue AndroidBridge::GetStatic(const std::string& className, const std::string& field) const {
  std::lock_guard lock(mutex_);
  auto c = classes_.find(className);
  if (c == classes_.end()) throw JavaException("java.lang.ClassNotFoundException", className);
  auto f = c->second.fields.find(field);
  if (f == c->second.fields.end()) throw JavaException("java.lang.NoSuchFieldError", className + "." + field);
  return f->second;
}

std::vector<std::string> AndroidBridge::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void AndroidBridge::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  engine::SendMessageTo(objectName, method, text);
}

}  // namespace sdk
