// One task-mode level by the autoplay: `kelvora --headless --autoplay task` as a child process
// from a fresh data folder, offline (no server listens on the default loopback addresses).
// Timed from spawn to exit, with counters from its run report: "page_ms", the wall time at which
// the result or fail page opened (from the start of main), "play_s", the game time by then, and
// "realtime_x", play_s over page_ms — how much faster than real time a level plays headless.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("kelvora-task-bench-" + std::to_string(getpid()));
    fs::create_directories(d / "config");
    setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);  // no user settings file
    return d;
  }();
  return dir;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void BM_TaskLevelToItsPage(benchmark::State& state) {
  int run = 0;
  double pageMs = 0, playS = 0;
  for (auto _ : state) {
    const fs::path data = Scratch() / ("task" + std::to_string(run));
    const fs::path report = data.string() + ".json";
    fs::remove_all(data);
    const auto start = std::chrono::steady_clock::now();
    // A seed per iteration: the same levels (tasks, thieves) each time the benchmark is run.
    const pid_t pid = Spawn({KELVORA_BIN, "--headless", "--autoplay", "task", "--seed", std::to_string(run + 1), "--report",
                             report.string(), "--data-dir", data.string()});
    waitpid(pid, nullptr, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++run;
    const auto r = nlohmann::json::parse(std::ifstream(report), nullptr, false);
    nlohmann::json level;
    if (!r.is_discarded() && r.contains("autoplay") && !r["autoplay"]["modes"].empty()) {
      const nlohmann::json levels = r["autoplay"]["modes"][0].value("levels", nlohmann::json::array());
      if (!levels.empty()) level = levels.back();
    }
    if (!level.is_object() || level.value("pageWallMs", 0.0) <= 0.0) {
      state.SkipWithError("the run did not reach the result or fail page");
      break;
    }
    pageMs += level["pageWallMs"].get<double>();
    playS += level["pageGameSeconds"].get<double>();
    fs::remove_all(data);
    fs::remove(report);
  }
  const double n = std::max(run, 1);
  state.counters["page_ms"] = benchmark::Counter(pageMs / n);
  state.counters["play_s"] = benchmark::Counter(playS / n);
  state.counters["realtime_x"] = benchmark::Counter(pageMs > 0 ? playS * 1000.0 / pageMs : 0.0);
}

BENCHMARK(BM_TaskLevelToItsPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
