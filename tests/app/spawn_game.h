// Runs one of the game's executables as a person would from a terminal and keeps what it
// printed, for the tests of the executables.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace kelvora::test {

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs `binary args...`; its output goes to a file in `dir`.
inline RunResult Spawn(const kel::test::TempDir& dir, std::string binary, std::vector<std::string> args) {
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto out = dir / "output.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  RunResult run;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  run.output = s.str();
  return run;
}

}  // namespace kelvora::test
