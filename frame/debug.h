// The app-wide diagnostic log. In a development build every operation hands its arguments to the
// platform log; in a release build they do nothing. isDebugBuild is taken from the platform's
// development-build flag the first time it is read and can be switched at run time.
//
// Messages may be anything with a text form: texts, numbers, or a type with operator<<.
#pragma once

#include <exception>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/engine/log.h"
#include "platform/engine/math.h"

namespace engine {
class Object;
}

class Debug {
 public:
  static bool isDebugBuild();
  static void SetIsDebugBuild(bool on);

  template <class M>
  static void Log(const M& message, const engine::Object* context = nullptr) {
    Write(engine::LogLevel::Info, message, context);
  }
  template <class M>
  static void LogWarning(const M& message, const engine::Object* context = nullptr) {
    Write(engine::LogLevel::Warning, message, context);
  }
  template <class M>
  static void LogError(const M& message, const engine::Object* context = nullptr) {
    Write(engine::LogLevel::Error, message, context);
  }

  // There is no scene view to draw into, so lines and rays are only accepted.
  static void DrawLine(engine::Vector3 start, engine::Vector3 end, engine::Color color = engine::Color::white(),
                       float duration = 0.0f, bool depthTest = true);
  static void DrawRay(engine::Vector3 start, engine::Vector3 dir, engine::Color color = engine::Color::white(),
                      float duration = 0.0f, bool depthTest = true);
  // Pauses the editor; a running game has none.
  static void Break();
  // Deliberately silent in every build.
  static void LogException(const std::exception&) {}
  static void LogException(std::exception_ptr) {}
  static void Assert(bool) {}

 private:
  template <class M>
  static void Write(engine::LogLevel level, const M& message, const engine::Object* context) {
    if (!isDebugBuild()) return;
    engine::Log::Write(level, ToText(message), context);
  }

  template <class M>
  static std::string ToText(const M& message) {
    if constexpr (std::is_pointer_v<M> && std::is_convertible_v<M, const char*>) {
      return message ? std::string(message) : std::string("Null");
    } else if constexpr (std::is_convertible_v<const M&, std::string>) {
      return std::string(message);
    } else if constexpr (std::is_same_v<M, bool>) {
      return message ? "True" : "False";
    } else {
      std::ostringstream out;
      out << message;
      return std::move(out).str();
    }
  }
};
