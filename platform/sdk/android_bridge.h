// The engine's Android bridge on a machine without Android: static methods and static fields of
// named Java classes are whatever has been registered; calling anything else throws, as the real
// bridge does on a device without the plug-in. Plug-ins answer by text messages sent to a named
// scene object, delivered on the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

class JavaObject;
using JavaValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<JavaObject>>;
using JavaMethod = std::function<JavaValue(const std::vector<JavaValue>& args)>;

// What a Java call throws; javaClass names the Java exception ("java.lang.ClassNotFoundException").
class JavaException : public std::runtime_error {
 public:
  JavaException(std::string javaClass, const std::string& message)
      : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}
  const std::string& javaClass() const { return javaClass_; }

 private:
  std::string javaClass_;
};

// A Java object handed across the bridge, with the instance methods it answers.
class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }
  JavaObject& AddMethod(const std::string& name, JavaMethod method);
  JavaValue Call(const std::string& name, const std::vector<JavaValue>& args = {}) const;
  // The call's result as T; a result of another type throws a JavaException.
  template <class T>
  T CallAs(const std::string& name, const std::vector<JavaValue>& args = {}) const;

 private:
  std::string className_;
  mutable std::mutex mutex_;
  std::map<std::string, JavaMethod> methods_;
};

class AndroidBridge {
 public:
  // The process-wide bridge the game calls through.
  static AndroidBridge& Instance();

  void RegisterStaticMethod(const std::string& className, const std::string& method, JavaMethod body);
  void SetStaticField(const std::string& className, const std::string& field, JavaValue value);
  // Forgets every class (a fresh device without plug-ins).
  void Clear();

  JavaValue CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args = {});
  template <class T>
  T CallStaticAs(const std::string& className, const std::string& method, const std::vector<JavaValue>& args = {});
  JavaValue GetStatic(const std::string& className, const std::string& field) const;
  template <class T>
  T GetStaticAs(const std::string& className, const std::string& field) const;

  // The static calls made so far, "class.method", including those that threw.
  std::vector<std::string> calls() const;

  // A plug-in's answer: the text reaches every component of the named object as a message on the
  // main loop's next frame.
  static void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

 private:
  struct Class {
    std::map<std::string, JavaMethod> methods;
    std::map<std::string, JavaValue> fields;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Class> classes_;
  std::vector<std::string> calls_;
};

// The Java type of a value, for error texts.
std::string JavaTypeName(const JavaValue& value);

template <class T>
T JavaCast(const JavaValue& value, const std::string& what) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw JavaException("java.lang.ClassCastException", what + " returned " + JavaTypeName(value));
}

template <class T>
T JavaObject::CallAs(const std::string& name, const std::vector<JavaValue>& args) const {
  return JavaCast<T>(Call(name, args), className_ + "." + name);
}

template <class T>
T AndroidBridge::CallStaticAs(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
  return JavaCast<T>(CallStatic(className, method, args), className + "." + method);
}

template <class T>
T AndroidBridge::GetStaticAs(const std::string& className, const std::string& field) const {
  return JavaCast<T>(GetStatic(className, field), className + "." + field);
}

}  // namespace sdk
