// Loopback load on chess-backend: 8 client threads post Login or InsertKifu as fast as the
// server answers (requests per second, median and worst latency of a burst); normal requests
// while 200 slow clients trickle their headers; and new against kept-alive connections among
// 200 mixed clients (p50 and p99 latencies); normal requests among a thousand connections that
// trickle their headers, trickle their body or sit idle. Then, in a section of its own, the storage
// engines: the same load on back-end processes over SQLite and over PostgreSQL, one or two back-ends.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <pqxx/pqxx>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/open_file_limit.h"
#include "services/backend/server.h"
#include "servicekit/records/records.h"
#include "tests/support/raw_connection.h"
#include "tests/support/server_process.h"

namespace {

// Measures request latency and throughput against a real server that runs inside the benchmark
// process. The benchmarks share one Fixture, which owns the server, its temporary database and a
// set of registered users. Worker threads time each request on their own and the results are
// merged, then sorted for the percentiles, so bookkeeping stays out of the timed spans. A missing
// reply or a status other than 200 counts as a failure, yet its time still enters the latencies.
constexpr int kThreads = 8;
// With 8 threads this makes 2000 requests per iteration, so the four iterations registered below
// yield 8000 samples.
constexpr int kRequestsPerThread = 250;

struct Fixture {
  std::filesystem::path dir;
  std::unique_ptr<backend::BackendServer> server;
  int port = 0;
  std::vector<std::string> users;

  Fixture() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable string,
    // and it holds the real directory name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = pattern;
    backend::ServerOptions options;
    options.dbPath = (dir / "backend.sqlite3").string();
    options.seedPath = std::string(CHESS_ASSETS_DIR) + "/backend/seed.sql";
    // A callback that drops its text keeps log output from adding to the measured times.
    options.log = [](std::string_view) {};
    server = std::make_unique<backend::BackendServer>(options);
    port = server->Start();
    httplib::Client client("127.0.0.1", port);
    // One user is registered per load thread, which makes users[t] valid for every thread index in
    // RunLoad.
    for (int i = 0; i < kThreads; ++i) {
      auto res = client.Post("/Android/User/Register", "language=English&appVer=1.0&model=bench",
                             "application/x-www-form-urlencoded");
      auto reply = Tarvo3::Mvc::Core::MessagePack::Deserialize<Tarvo::UserJson>(res->body);
      users.push_back(*reply->user->generateId);
    }
  }
  ~Fixture() {
    // The server has to go first, because its database file lives in the directory removed next.
    server.reset();
    std::filesystem::remove_all(dir);
  }
};

Fixture& Shared() {
  // Built on first use and destroyed at program exit, so rows written by one benchmark are still
  // in the database when the next one runs.
  static Fixture fixture;
  return fixture;
}

std::string LoginBody(const std::string& id) {
  return "generateId=" + id + "&appVer=1.0&model=bench";
}

std::string KifuBody(const std::string& id) {
  // A plus sign stands for a space in form encoding, so the kifu field carries five moves
  // separated by spaces.
  return "generate_id=" + id +
         "&kifu=Pe2_Pe4+Pe7_Pe5+Ng1_Nf3+Nb8_Nc6+Bf1_Bb5&count50=0+0+1+2+3+4&drop_type=0"
         "&handicap=0&cpu_level=5&result=0&play_time=312&play_count=5&play_order=0"
         "&play_unique=1&net_play=0&app_ver=51";
}

// The body function turns a user id into the form to post, which lets login and kifu loads share
// this loop. Each thread writes only to its own slot of perThread and failed, so no lock is
// needed, and the slots are read only after every thread has been joined.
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
        // The form is built once per thread, outside the timed span, as it is the same for every
        // request.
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
  // kIsRate divides the total by the elapsed time, so the counter shows requests per second over
  // all iterations.
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["median_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
  state.counters["worst_ms"] = latencies.empty() ? 0 : latencies.back();
  state.counters["failures"] = static_cast<double>(failures);
}

// Takes its values by copy, so sorting leaves the caller's vector in its order. The index is p
// times the count, rounded down: 200 values at 0.99 give index 198, the second largest. The cap at
// the last index keeps p = 1 in range, and an empty input gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// A client that opened a request and sends one header line every 3 s, as a slow-loris would.
class SlowClient {
 public:
  explicit SlowClient(int port) : connection_(port) {
    if (connection_.connected()) Send("POST /Android/User/Login HTTP/1.1\r\n");
  }
  void Send(const char* text) { connection_.Send(text); }

 private:
  test_support::RawConnection connection_;
};

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Normal logins, one at a time on fresh connections, while 200 slow clients hold connections.
void BM_LoginWhileSlowClientsConnected(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<double> latencies;
  int64_t failures = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<SlowClient>> slow;
    for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<SlowClient>(f.port));
    std::atomic<bool> running{true};
    std::thread trickle([&] {
      while (running) {
        // The 3 s pause is cut into 50 ms slices, so clearing running ends the thread soon instead
        // of after a full pause.
        for (int waited = 0; running && waited < 3000; waited += 50) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (auto& c : slow) c->Send("X-Slow: 1\r\n");
      }
    });
    // Gives the slow connections time to reach the server before the first login is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 200; ++i) {
      httplib::Client client("127.0.0.1", f.port);
      client.set_read_timeout(20, 0);
      auto start = std::chrono::steady_clock::now();
      auto res = client.Post("/Android/User/Login", LoginBody(f.users[0]), "application/x-www-form-urlencoded");
      latencies.push_back(Milliseconds(start));
      if (!res || res->status != 200) ++failures;
    }
    running = false;
    // The trickle thread sends through the clients in slow, so it must end before that vector goes
    // out of scope.
    trickle.join();
  }
  state.counters["p50_ms"] = Percentile(latencies, 0.5);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
  state.counters["failures"] = static_cast<double>(failures);
}

// 200 clients for 3 s: half keep one connection alive, half open a new one for every login;
// each pauses 20 ms between requests, as a crowd of players would rather than a flood.
void BM_NewAndKeptAliveConnections(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<double> fresh;
  std::vector<double> kept;
  int64_t failures = 0;
  for (auto _ : state) {
    std::mutex mutex;
    // All threads share this deadline, set before the first one starts. It is tested only between
    // requests, so one begun just before it still runs to its end and is counted.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::vector<std::thread> threads;
    for (int t = 0; t < 200; ++t) {
      threads.emplace_back([&, t] {
        bool keepAlive = t % 2 == 0;
        std::vector<double> mine;
        int64_t failed = 0;
        auto client = std::make_unique<httplib::Client>("127.0.0.1", f.port);
        client->set_keep_alive(keepAlive);
        client->set_tcp_nodelay(true);
        // The 200 clients share the 8 registered users, 25 clients to each.
        std::string form = LoginBody(f.users[static_cast<size_t>(t) % f.users.size()]);
        while (std::chrono::steady_clock::now() < until) {
          // The new client is made before the clock starts, but it connects only when Post runs,
          // so the fresh latencies include the connection set-up.
          if (!keepAlive) client = std::make_unique<httplib::Client>("127.0.0.1", f.port);
          auto start = std::chrono::steady_clock::now();
          auto res = client->Post("/Android/User/Login", form, "application/x-www-form-urlencoded");
          mine.push_back(Milliseconds(start));
          if (!res || res->status != 200) ++failed;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Each thread merges its samples once, after its last request, so waiting for this lock
        // never shows up in a latency.
        std::lock_guard lock(mutex);
        (keepAlive ? kept : fresh).insert((keepAlive ? kept : fresh).end(), mine.begin(), mine.end());
        failures += failed;
      });
    }
    for (auto& th : threads) th.join();
  }
  state.counters["new_p50_ms"] = Percentile(fresh, 0.5);
  state.counters["new_p99_ms"] = Percentile(fresh, 0.99);
  state.counters["kept_p50_ms"] = Percentile(kept, 0.5);
  state.counters["kept_p99_ms"] = Percentile(kept, 0.99);
  state.counters["failures"] = static_cast<double>(failures);
}

void BM_Login(benchmark::State& state) { RunLoad(state, "/Android/User/Login", LoginBody); }
void BM_InsertKifu(benchmark::State& state) { RunLoad(state, "/Android/History/InsertKifu", KifuBody); }

// Real time is needed because the main thread mostly waits in join, and its own CPU time would
// make the request rate far too high.
BENCHMARK(BM_Login)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertKifu)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginWhileSlowClientsConnected)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewAndKeptAliveConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- A thousand slow or idle connections ----

constexpr int kCrowd = 1000;

enum class CrowdKind { TricklingHeaders, TricklingBody, Idle };

const char* CrowdName(CrowdKind kind) {
  switch (kind) {
    case CrowdKind::TricklingHeaders: return "trickling headers";
    case CrowdKind::TricklingBody: return "trickling body";
    case CrowdKind::Idle: return "idle";
  }
  return "";
}

// One of the crowd: a connection that starts a request and adds a byte now and then, or that
// never sends anything.
class CrowdMember {
 public:
  CrowdMember(int port, CrowdKind kind) : kind_(kind), connection_(port) {
    if (kind_ == CrowdKind::TricklingHeaders) connection_.Send("POST /Android/User/Login HTTP/1.1\r\nHost: b\r\n");
    if (kind_ == CrowdKind::TricklingBody)
      connection_.Send("POST /Android/User/Login HTTP/1.1\r\nHost: b\r\nContent-Length: 1000\r\n\r\n");
  }
  bool connected() const { return connection_.connected(); }
  void Trickle() {
    if (kind_ == CrowdKind::TricklingHeaders) connection_.Send("X-Slow: 1\r\n");
    if (kind_ == CrowdKind::TricklingBody) connection_.Send("a");
  }

 private:
  CrowdKind kind_;
  test_support::RawConnection connection_;
};

// Normal logins on fresh connections from 4 clients, each pausing 10 ms between requests, for
// 3 s while the crowd is connected: shorter than any deadline of the server, so the crowd is all
// there throughout. The case has a server of its own, started once the open-file limit is raised.
void BM_LoginAmidAThousandSlowConnections(benchmark::State& state) {
  // The crowd's sockets and the server's ends of them live in this one process: twice the crowd
  // in descriptors, more than a default soft limit of 1024 allows.
  backend::RaiseOpenFileLimit();
  auto kind = static_cast<CrowdKind>(state.range(0));
  state.SetLabel(CrowdName(kind));
  Fixture f;
  std::vector<double> latencies;
  int64_t failures = 0;
  int64_t unconnected = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<CrowdMember>> crowd;
    for (int i = 0; i < kCrowd; ++i) {
      crowd.push_back(std::make_unique<CrowdMember>(f.port, kind));
      if (!crowd.back()->connected()) ++unconnected;
    }
    std::atomic<bool> running{true};
    std::thread trickle([&] {
      while (running) {
        for (int waited = 0; running && waited < 1000; waited += 50) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (auto& c : crowd) c->Trickle();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::mutex mutex;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
      clients.emplace_back([&] {
        while (std::chrono::steady_clock::now() < until) {
          httplib::Client client("127.0.0.1", f.port);
          client.set_read_timeout(20, 0);
          auto start = std::chrono::steady_clock::now();
          auto res = client.Post("/Android/User/Login", LoginBody(f.users[0]), "application/x-www-form-urlencoded");
          double ms = Milliseconds(start);
          {
            std::lock_guard lock(mutex);
            latencies.push_back(ms);
            if (!res || res->status != 200) ++failures;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
    }
    for (auto& c : clients) c.join();
    running = false;
    trickle.join();
  }
  state.counters["requests"] = static_cast<double>(latencies.size());
  state.counters["p50_ms"] = Percentile(latencies, 0.5);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
  state.counters["worst_ms"] = Percentile(latencies, 1.0);
  state.counters["failures"] = static_cast<double>(failures);
  state.counters["unconnected"] = static_cast<double>(unconnected);
}

BENCHMARK(BM_LoginAmidAThousandSlowConnections)
    ->ArgName("crowd")
    ->Arg(static_cast<int>(CrowdKind::TricklingHeaders))
    ->Arg(static_cast<int>(CrowdKind::TricklingBody))
    ->Arg(static_cast<int>(CrowdKind::Idle))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// ---------------------------------------------------------------------------------------------
// Storage engines: the same Login and InsertKifu load on chess-backend processes over SQLite and
// over PostgreSQL, with one back-end or with two sharing one PostgreSQL database (the client
// threads spread over them as a load balancer would). The PostgreSQL cases need a server whose
// connection URI is in CHESS_TEST_POSTGRES (scripts/with_postgres starts one); they make a
// database of their own on it and drop it afterwards.

namespace engines {

enum Engine { kSqlite = 0, kPostgres = 1 };

// The server's database `name`: the URI with its path replaced.
std::string WithDatabase(const std::string& server, const std::string& name) {
  size_t authority = server.find("://") + 3;
  size_t path = server.find_first_of("/?", authority);
  return server.substr(0, path) + "/" + name;
}

void Admin(const std::string& server, const std::string& sql) {
  pqxx::connection connection(server);
  pqxx::nontransaction tx(connection);
  tx.exec(sql);
}

struct Backends {
  std::filesystem::path dir;
  std::string pgServer;
  std::string pgName;
  std::vector<std::unique_ptr<test_support::ServerProcess>> processes;
  std::vector<int> ports;
  std::vector<std::string> users;

  Backends(Engine engine, int count, int clients) {
    std::string pattern = (std::filesystem::temp_directory_path() / "backend-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    dir = pattern;
    std::string db = (dir / "backend.sqlite3").string();
    if (engine == kPostgres) {
      pgServer = std::getenv("CHESS_TEST_POSTGRES");
      pgName = "chess_bench_" + std::to_string(::getpid());
      Admin(pgServer, "DROP DATABASE IF EXISTS " + pgName);
      Admin(pgServer, "CREATE DATABASE " + pgName);
      db = WithDatabase(pgServer, pgName);
    }
    for (int i = 0; i < count; ++i) {
      processes.push_back(std::make_unique<test_support::ServerProcess>(
          CHESS_BACKEND_EXE, std::vector<std::string>{"--port", "0", "--db", db}));
      ports.push_back(processes.back()->Port());
    }
    httplib::Client client("127.0.0.1", ports[0]);
    for (int i = 0; i < clients; ++i) {
      auto res = client.Post("/Android/User/Register", "language=English&appVer=1.0&model=bench",
                             "application/x-www-form-urlencoded");
      auto reply = Tarvo3::Mvc::Core::MessagePack::Deserialize<Tarvo::UserJson>(res->body);
      users.push_back(*reply->user->generateId);
    }
  }
  ~Backends() {
    processes.clear();
    if (!pgName.empty()) Admin(pgServer, "DROP DATABASE IF EXISTS " + pgName + " WITH (FORCE)");
    std::filesystem::remove_all(dir);
  }
};

// Client thread t, one user of its own, posts to back-end t % N over a kept-alive connection,
// 250 requests each.
void RunLoad(benchmark::State& state, const char* path, std::string (*body)(const std::string&)) {
  auto engine = static_cast<Engine>(state.range(0));
  int count = static_cast<int>(state.range(1));
  int clients = static_cast<int>(state.range(2));
  if (engine == kPostgres && !std::getenv("CHESS_TEST_POSTGRES")) {
    state.SkipWithError("no PostgreSQL server: run under scripts/with_postgres");
    return;
  }
  Backends backends(engine, count, clients);
  std::vector<double> latencies;
  int64_t total = 0;
  int64_t failures = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> perThread(static_cast<size_t>(clients));
    std::vector<int64_t> failed(static_cast<size_t>(clients), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t) {
      threads.emplace_back([&, t] {
        httplib::Client client("127.0.0.1", backends.ports[static_cast<size_t>(t % count)]);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::string form = body(backends.users[static_cast<size_t>(t)]);
        for (int i = 0; i < kRequestsPerThread; ++i) {
          auto start = std::chrono::steady_clock::now();
          auto res = client.Post(path, form, "application/x-www-form-urlencoded");
          perThread[t].push_back(Milliseconds(start));
          if (!res || res->status != 200) ++failed[t];
        }
      });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < clients; ++t) {
      latencies.insert(latencies.end(), perThread[t].begin(), perThread[t].end());
      failures += failed[t];
    }
    total += int64_t{clients} * kRequestsPerThread;
  }
  state.counters["requests/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["median_ms"] = Percentile(latencies, 0.5);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
  state.counters["failures"] = static_cast<double>(failures);
}

void BM_EngineLogin(benchmark::State& state) { RunLoad(state, "/Android/User/Login", LoginBody); }
void BM_EngineInsertKifu(benchmark::State& state) { RunLoad(state, "/Android/History/InsertKifu", KifuBody); }

void EngineCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"postgres", "backends", "clients"});
  for (int clients : {8, 32}) b->Args({kSqlite, 1, clients})->Args({kPostgres, 1, clients})->Args({kPostgres, 2, clients});
  b->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_EngineLogin)->Apply(EngineCases);
BENCHMARK(BM_EngineInsertKifu)->Apply(EngineCases);

}  // namespace engines

}  // namespace
