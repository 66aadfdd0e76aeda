// chess-hub: the online-match hub on loopback.
//   chess-hub [--port N] [--host ADDR] [--max-streams N] [--max-streams-per-address N]
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>

#include "services/hub/hub_server.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: chess-hub [--port N] [--host ADDR] [--max-streams N] [--max-streams-per-address N]\n");
  return 2;
}

bool ParsePort(const std::string& text, int& port) {
  // Checking length and digits first keeps stoi from throwing: five digits reach at most 99999,
  // which fits an int. A text such as 70000 passes this line and is stored in port, then fails the
  // range test below.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::stoi(text);
  return port <= 65535;
}

// A positive count of at most a million, which no machine's streams come near.
bool ParseCount(const std::string& text, size_t& count) {
  if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  count = std::stoul(text);
  return count >= 1 && count <= 1000000;
}

bool ParseArgs(int argc, char** argv, hub::HubOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--port") {
      if (!ParsePort(value, options.port)) return false;
    } else if (arg == "--host") {
      if (value.empty()) return false;
      options.host = value;
    } else if (arg == "--max-streams") {
      if (!ParseCount(value, options.maxStreams)) return false;
    } else if (arg == "--max-streams-per-address") {
      if (!ParseCount(value, options.maxStreamsPerAddress)) return false;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  hub::HubOptions options;
  options.port = 50051;
  if (!ParseArgs(argc, argv, options)) return Usage();

  // Signals are taken by sigwait below, so every worker thread must have them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    hub::HubServer server(options);
    int port = server.Start();
    std::fprintf(stderr, "chess-hub listening on %s:%d\n", options.host.c_str(), port);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "chess-hub stopping\n");
    server.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chess-hub: %s\n", e.what());
    return 1;
  }
  return 0;
}
