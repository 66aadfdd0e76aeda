// Loopback load on chess-backend: 8 client threads post Login or InsertKifu as fast as the
// server answers. Reports requests per second and the median and worst latency of a burst.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/server.h"
#include "servicekit/records/records.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRequestsPerThread = 250;

struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<backend::BackendServer> server;
  int port = 0;
  std::vector<std::string> users;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = pattern;
    backend::ServerOptions options;
    options.dbPath = (dir / "backend.sqlite3").string();
    options.seedPath = std::string(CHESS_ASSETS_DIR) + "/backend/seed.sql";
    options.log = [](std::string_view) {};
    server = std::make_unique<backend::BackendServer>(options);
    port = server->Start();
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < kThreads; ++i) {
      auto res = client.Post("/Android/User/Register", "language=English&appVer=1.0&model=bench",
                             "application/x-www-form-urlencoded");
      auto reply = Tarvo3::Mvc::Core::MessagePack::Deserialize<Tarvo::UserJson>(res->body);
      users.push_back(*reply->user->generateId);
    }
  }
  ~Fixture() {
    server.reset();
    std::filesystem::remove_all(dir);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::string LoginBody(const std::string& id) {
  return "generateId=" + id + "&appVer=1.0&model=bench";
}

std::string KifuBody(const std::string& id) {
  return "generate_id=" + id +
         "&kifu=Pe2_Pe4+Pe7_Pe5+Ng1_Nf3+Nb8_Nc6+Bf1_Bb5&count50=0+0+1+2+3+4&drop_type=0"
         "&handicap=0&cpu_level=5&result=0&play_time=312&play_count=5&play_order=0"
         "&play_unique=1&net_play=0&app_ver=51";
}

void RunLoad(benchmark::State& state, const char* path, std::string (*body)(const std::string&)) {
  Fixture& f = Shared();
  std::vector<double> latencies;
  int64_t total = 0;
  int64_t failures = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> perThread(kThreads);
    std::vector<int64_t> failed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        httplib::Client client("127.0.0.1", f.port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // as libcurl does
        std::string form = body(f.users[t]);
        for (int i = 0; i < kRequestsPerThread; ++i) {
          auto start = std::chrono::steady_clock::now();
          auto res = client.Post(path, form, "application/x-www-form-urlencoded");
          perThread[t].push_back(
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
          if (!res || res->status != 200) ++failed[t];
        }
      });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
      latencies.insert(latencies.end(), perThread[t].begin(), perThread[t].end());
      failures += failed[t];
    }
    total += int64_t{kThreads} * kRequestsPerThread;
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["median_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  state.counters["worst_ms"] = latencies.empty() ? 0 : latencies.back();
  state.counters["failures"] = static_cast<double>(failures);
}

void BM_Login(benchmark::State& state) { RunLoad(state, "/Android/User/Login", LoginBody); }
void BM_InsertKifu(benchmark::State& state) { RunLoad(state, "/Android/History/InsertKifu", KifuBody); }

BENCHMARK(BM_Login)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertKifu)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
