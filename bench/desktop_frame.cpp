// Frame time of the scene "Game" (engine step plus drawing) while two level-10 computers play,
// in 2D and in 3D, on a software renderer under a private X server when no display is set.
// Reports the median and worst frame in milliseconds (wall time and this thread's CPU time), and
// the same for the drawing alone; the worst frame's number, and the worst after the first second.
//
// The idle cases run the game's own frame loop for 10 s of the same scene with nothing
// happening (the player to move, no pointer) and report the process's CPU time over wall time
// (cpu_percent, of one core) and the frames drawn; the "always" cases draw every frame as the
// window did before it learned to skip unchanged frames, "hidden" ones run with the window hidden.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/localization.h"
#include "frame/save_data.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/window.h"
#include "platform/engine/engine.h"
#include "platform/store/prefs.h"
#include "play/piece_manager.h"
#include "scenes/game_scene.h"
#include "tests/desktop/xvfb_display.h"

namespace {

constexpr int kMaxFrames = 3600;  // a minute of play at 60 frames a second
// The first second loads fonts, pictures and texts; its worst frame is reported on its own.
constexpr std::size_t kWarmUpFrames = 60;

// CPU time of this thread: on a busy machine wall time mostly measures the other processes.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Worst {
  double ms = 0;
  std::size_t frame = 0;
};

Worst WorstFrom(const std::vector<double>& v, std::size_t first) {
  Worst w;
  for (std::size_t i = first; i < v.size(); ++i)
    if (v[i] > w.ms) w = {v[i], i};
  return w;
}

// worst_ms is the whole run's; warm_worst_ms leaves out the first second of the scene.
void Report(benchmark::State& state, const std::string& name, const std::vector<double>& v) {
  Worst all = WorstFrom(v, 0);
  state.counters[name + "median_ms"] = Median(v);
  state.counters[name + "worst_ms"] = all.ms;
  state.counters[name + "worst_frame"] = static_cast<double>(all.frame);
  state.counters[name + "warm_worst_ms"] = WorstFrom(v, kWarmUpFrames).ms;
}

void GameFrames(benchmark::State& state, bool mode2D) {
  std::unique_ptr<desktop_test::XvfbDisplay> xvfb;
  if (!std::getenv("DISPLAY")) xvfb = std::make_unique<desktop_test::XvfbDisplay>();
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    store::Prefs::Close();
    Localization::ResetInstance();
    SaveData::SetMode2D(mode2D);
    SaveData::SetCPUFellow(true);
    SaveData::SetCPULevel(10);
    SaveData::SetCPU2Level(10);
    SaveData::SetChessAnime(true);
    engine::Engine eng(std::make_shared<engine::FakeClock>());
    scenes::RegisterGameScene(3);
    desktop::Window window;
    desktop::WindowOptions options;
    options.vsync = false;
    if (!window.Open(options)) {
      state.SkipWithError("no window");
      return;
    }
    eng.Boot("Game");
    std::vector<double> ms, drawMs, stepMs, cpuMs;
    ms.reserve(kMaxFrames);
    drawMs.reserve(kMaxFrames);
    stepMs.reserve(kMaxFrames);
    cpuMs.reserve(kMaxFrames);
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      auto start = std::chrono::steady_clock::now();
      double cpuStart = ThreadMs();
      window.PumpEvents();
      eng.Step(1 / 60.0f);
      auto drawStart = std::chrono::steady_clock::now();
      window.Render();
      auto end = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      drawMs.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
      stepMs.push_back(std::chrono::duration<double, std::milli>(drawStart - start).count());
      cpuMs.push_back(ThreadMs() - cpuStart);
      auto all = eng.FindAll<PieceManager>();
      if (!all.empty() && all.front()->gameSet) break;
    }
    Report(state, "", ms);
    Report(state, "draw_", drawMs);
    Report(state, "step_", stepMs);
    Report(state, "cpu_", cpuMs);
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["triangles"] = static_cast<double>(window.world()->lastTriangles());
    window.Close();
  }
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

enum class Idle { Skipping, AlwaysDrawing, Hidden };

void IdleGame(benchmark::State& state, bool mode2D, Idle idle) {
  constexpr long kIdleFrames = 600;  // 10 s at 60 frames a second
  std::unique_ptr<desktop_test::XvfbDisplay> xvfb;
  if (!std::getenv("DISPLAY")) xvfb = std::make_unique<desktop_test::XvfbDisplay>();
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    store::Prefs::Close();
    Localization::ResetInstance();
    SaveData::SetMode2D(mode2D);
    SaveData::SetCPUFellow(false);
    SaveData::SetCPU(true);
    SaveData::SetWhite(true);
    SaveData::SetCPULevel(1);
    SaveData::SetChessAnime(true);
    engine::Engine eng(std::make_shared<engine::SteadyClock>());
    scenes::RegisterGameScene(3);
    desktop::Window window;
    desktop::WindowOptions options;
    if (!window.Open(options)) {
      state.SkipWithError("no window");
      return;
    }
    if (idle == Idle::Hidden) SDL_HideWindow(window.sdlWindow());
    eng.Boot("Game");
    auto force = [idle](long, desktop::Window& w) {
      if (idle == Idle::AlwaysDrawing) w.Invalidate();
    };
    desktop::RunFrames(eng, window, kWarmUpFrames, force);
    long shownBefore = window.framesShown();
    double cpuStart = ProcessCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    long frames = desktop::RunFrames(eng, window, kIdleFrames, force);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = ProcessCpuSeconds() - cpuStart;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wall_s"] = wall;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_drawn"] = static_cast<double>(window.framesShown() - shownBefore);
    window.Close();
  }
}

void BM_GameFrame2D(benchmark::State& state) { GameFrames(state, true); }
void BM_GameFrame3D(benchmark::State& state) { GameFrames(state, false); }

}  // namespace

void BM_Idle2D(benchmark::State& state) { IdleGame(state, true, Idle::Skipping); }
void BM_Idle3D(benchmark::State& state) { IdleGame(state, false, Idle::Skipping); }
void BM_Idle3DAlwaysDrawing(benchmark::State& state) { IdleGame(state, false, Idle::AlwaysDrawing); }
void BM_Idle3DHidden(benchmark::State& state) { IdleGame(state, false, Idle::Hidden); }

BENCHMARK(BM_GameFrame2D)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame3D)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Idle2D)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Idle3D)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Idle3DAlwaysDrawing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Idle3DHidden)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
