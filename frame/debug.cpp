/*
 * Keeps the development-build flag in one atomic, filled from the platform on first reading unless
 * SetIsDebugBuild has set it before.
 */
#include "frame/debug.h"

#include <atomic>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"

namespace {

// -1 until first read; then 0 or 1.
std::atomic<int> g_debugBuild{-1};

}  // namespace

bool Debug::isDebugBuild() {
  int v = g_debugBuild.load(std::memory_order_relaxed);
  if (v < 0) {
    // Without a current engine the answer is 0, and that answer is kept as well.
    const int fromPlatform = engine::Engine::CurrentOrNull() && engine::Application::isDebugBuild() ? 1 : 0;
    int expected = -1;
    // Stores only while the value is still -1, so a SetIsDebugBuild that came in between wins and
    // the reload returns its value.
    g_debugBuild.compare_exchange_strong(expected, fromPlatform);
    v = g_debugBuild.load(std::memory_order_relaxed);
  }
  return v == 1;
}

void Debug::SetIsDebugBuild(bool on) { g_debugBuild.store(on ? 1 : 0, std::memory_order_relaxed); }

void Debug::DrawLine(engine::Vector3, engine::Vector3, engine::Color, float, bool) {}
void Debug::DrawRay(engine::Vector3, engine::Vector3, engine::Color, float, bool) {}
void Debug::Break() {}
