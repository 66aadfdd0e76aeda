#include "platform/rx/every_frame.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace rx::detail {
namespace {

struct Entry {
  std::function<void()> tick;
  long long firstFrame = 0;
  std::atomic<bool> removed{false};
};

// One per engine: a single frame-loop system that runs every entry.
class FrameHub {
 public:
  void Add(std::shared_ptr<Entry> e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(e));
  }

  void Tick() {
    const long long frame = engine::Time::frameCount();
    std::vector<std::shared_ptr<Entry>> due;
    {
      std::lock_guard lock(mutex_);
      std::erase_if(entries_, [](const auto& e) { return e->removed.load(); });
      for (auto& e : entries_)
        if (e->firstFrame <= frame) due.push_back(e);
    }
    for (auto& e : due) {
      if (e->removed.load()) continue;
      try {
        e->tick();
      } catch (const std::exception& ex) {
        engine::Log::Error(std::string("rx: a frame subscriber threw: ") + ex.what());
      } catch (...) {
        engine::Log::Error("rx: a frame subscriber threw");
      }
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
};

// The hub lives in its engine's system; when that engine goes, the weak pointer expires, which
// tells a later engine (even one at the same address) from the old one.
std::weak_ptr<FrameHub> g_hub;
engine::Engine* g_hubEngine = nullptr;

std::shared_ptr<FrameHub> HubOf(engine::Engine& eng) {
  auto hub = g_hub.lock();
  if (hub && g_hubEngine == &eng) return hub;
  hub = std::make_shared<FrameHub>();
  eng.AddSystem(engine::FrameStage::BeforeUpdate, [hub] { hub->Tick(); });
  g_hub = hub;
  g_hubEngine = &eng;
  return hub;
}

}  // namespace

Subscription EveryFrame(std::function<void()> tick) {
  engine::Engine* eng = engine::Engine::CurrentOrNull();
  if (!eng || !eng->IsMainThread()) {
    engine::Log::Error("rx: frame timers and watches need the main loop");
    return Subscription();
  }
  auto entry = std::make_shared<Entry>();
  entry->tick = std::move(tick);
  entry->firstFrame = engine::Time::frameCount() + 1;
  std::shared_ptr<FrameHub> hub = HubOf(*eng);
  hub->Add(entry);
  std::weak_ptr<Entry> weak = entry;
  return Subscription::Create([weak] {
    if (auto e = weak.lock()) e->removed.store(true);
  });
}

}  // namespace rx::detail
