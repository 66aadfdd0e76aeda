// chess-backend run to its end as a command, its stdout and stderr together.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace backend_test {

struct Outcome {
  int status = -1;  // the exit code, -1 when it did not exit normally
  std::string output;
};

// `args` as a shell would read them: quote what needs it.
inline Outcome RunBackend(const std::string& exe, const std::string& args) {
  Outcome run;
  FILE* pipe = popen(("'" + exe + "' " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace backend_test
