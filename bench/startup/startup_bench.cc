// Start-up benchmarks: `kelvora --headless --until-scene Menu` as a child process, timed from
// spawn to exit. Offline, every address points at a loopback port where nothing listens;
// online, at a kelvora-server started for the benchmark, serving the packaged documents (their
// addresses moved to its port). Counter "menu_ms": the run report's wall time of the "Menu"
// load, counted from the start of main.
//
// A stunt level played from process start: `kelvora --headless --autoplay stunt` offline, timed
// from spawn to exit, and the same runs timed over the level's own frames (from "KelvoraGame"
// loaded to its result page). Counters from the run report: "result_ms", the wall time at which
// the result page opened (from the start of main), "play_s", the game time by then, and
// "realtime_x", play_s over the wall time to the result page; "level_ms" and "level_play_s",
// the wall and game time from the level loaded to the result page, and "level_x" their ratio.
//
// The in-house picture step: online with `MenuAds` [0, 2] against the same documents with
// [2]. The picture is already on the device and fresh (a warm-up run fetched it), so the
// download itself is not counted, and the promoted game is installed, so the base scene's
// overlay logic runs to its end and moves on instead of waiting for a player to close it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
  static fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("kelvora-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(d / "config");
    setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);  // no user settings file
    return d;
  }();
  return dir;
}

pid_t Spawn(const std::vector<std::string>& args, const char* out = "/dev/null") {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A loopback port that was free a moment ago.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

// The packaged documents with their addresses on `port` and the given MenuAds list.
fs::path DocumentsFor(int port, const std::string& menuAds, const std::string& name) {
  fs::path dir = Scratch() / name;
  fs::create_directories(dir);
  for (std::string doc : {"CommonData", "BaseData"}) {
    std::ifstream in(fs::path(KELVORA_ASSETS_DIR) / (doc + ".txt"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at; (at = text.find("127.0.0.1:8470")) != std::string::npos;)
      text.replace(at, 14, "127.0.0.1:" + std::to_string(port));
    if (auto at = text.find("\"MenuAds\": ["); at != std::string::npos)
      text.replace(at, text.find(']', at) + 1 - at, "\"MenuAds\": " + menuAds);
    std::ofstream(dir / (doc + ".json")) << text;
  }
  return dir;
}

fs::path SettingsFor(int port, const std::string& name) {
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  nlohmann::json s = {{"PluginManager",
                       {{"CommonDataURL", base + "/config/CommonData"},
                        {"BaseDataURL", base + "/config/BaseData"},
                        {"timeServiceURL", base + "/time"}}},
                      {"InternetHandler", {{"probeURL", base + "/probe"}}},
                      {"TrackInstallsHandler", {{"TrackServer", base}}},
                      {"NativePlugin", {{"installedPackages", {"com.vantrel.citycabdriver"}}}}};
  fs::path path = Scratch() / (name + ".json");
  std::ofstream(path) << s.dump();
  return path;
}

// One start-up to "Menu" into `data`; false when it did not get there as expected.
bool StartUp(const fs::path& settings, const fs::path& data, bool expectOnline, double* menuMs) {
  fs::path report = data.string() + ".json";
  pid_t pid = Spawn({KELVORA_BIN, "--headless", "--until-scene", "Menu", "--report", report.string(), "--data-dir",
                     data.string(), "--settings", settings.string()});
  int status = 0;
  waitpid(pid, &status, 0);
  auto r = nlohmann::json::parse(std::ifstream(report), nullptr, false);
  if (r.is_discarded() || r.value("online", !expectOnline) != expectOnline || r["scenes"].empty() ||
      r["scenes"].back()["name"] != "Menu")
    return false;
  if (menuMs) *menuMs = r["scenes"].back()["wallMs"].get<double>();
  return true;
}

// `seed`, when set, is a data folder each run starts from (a copy of it).
void RunStartups(benchmark::State& state, const fs::path& settings, bool expectOnline, const fs::path& seed = {}) {
  int run = 0;
  double menuMs = 0;
  for (auto _ : state) {
    fs::path data = Scratch() / ("data" + std::to_string(run++));
    fs::remove_all(data);
    if (!seed.empty()) fs::copy(seed, data, fs::copy_options::recursive);
    auto start = std::chrono::steady_clock::now();
    double ms = 0;
    bool ok = StartUp(settings, data, expectOnline, &ms);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      state.SkipWithError("the run did not reach \"Menu\" as expected");
      break;
    }
    menuMs += ms;
    fs::remove_all(data);
  }
  state.counters["menu_ms"] = benchmark::Counter(menuMs / std::max(run, 1));
}

void BM_OfflineStartup(benchmark::State& state) { RunStartups(state, SettingsFor(FreePort(), "offline"), false); }

// Runs the online start-ups against a kelvora-server serving the packaged documents with
// `menuAds`; with `warmUp`, one start-up first fills a data folder the timed runs copy.
void OnlineStartups(benchmark::State& state, const std::string& menuAds, const std::string& name, bool warmUp) {
  fs::path portFile = Scratch() / "server.port";
  fs::remove(portFile);
  int reserved = FreePort();
  fs::path documents = DocumentsFor(reserved, menuAds, name + "-documents");
  pid_t server = Spawn({KELVORA_SERVER_BIN, "--port", std::to_string(reserved), "--port-file", portFile.string(),
                        "--documents", documents.string(), "--quiet"});
  int port = 0;
  for (int i = 0; i < 500 && port == 0; ++i) {
    std::ifstream(portFile) >> port;
    if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // server start-up, outside timing
  }
  if (port == 0) {
    state.SkipWithError("kelvora-server did not start");
  } else {
    fs::path settings = SettingsFor(port, name), seed;
    if (warmUp) {
      seed = Scratch() / (name + "-seed");
      fs::remove_all(seed);
      if (!StartUp(settings, seed, true, nullptr)) state.SkipWithError("the warm-up run did not reach \"Menu\"");
    }
    RunStartups(state, settings, true, seed);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}

void BM_OnlineStartup(benchmark::State& state) { OnlineStartups(state, "[2]", "online", false); }

void BM_OnlineStartupWithPictureStep(benchmark::State& state) {
  OnlineStartups(state, "[0, 2]", "online-picture", true);
}
// The same without the picture step, from the same kind of seeded folder.
void BM_OnlineStartupWithoutPictureStep(benchmark::State& state) {
  OnlineStartups(state, "[2]", "online-no-picture", true);
}

// What one stunt level by the autoplay came to, from its run report: the wall time (ms from the
// start of main) and the game time (s) when the level had loaded and when its result page opened.
struct StuntRunTimes {
  double levelLoadedMs = 0, levelLoadedS = 0, resultMs = 0, resultS = 0;
};

// One stunt level by the autoplay, offline, from a fresh data folder; false when the report
// shows no result page.
bool PlayStuntLevel(const fs::path& settings, const fs::path& data, StuntRunTimes& out, double& spawnToExitS) {
  fs::path report = data.string() + ".json";
  fs::remove_all(data);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = Spawn({KELVORA_BIN, "--headless", "--autoplay", "stunt", "--report", report.string(), "--data-dir", data.string(),
                     "--settings", settings.string()});
  waitpid(pid, nullptr, 0);
  spawnToExitS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto r = nlohmann::json::parse(std::ifstream(report), nullptr, false);
  fs::remove_all(data);
  if (r.is_discarded()) return false;
  bool found = false;
  for (const auto& level : r["autoplay"]["modes"][0].value("levels", nlohmann::json::array()))
    for (const auto& step : level["steps"])
      if (!found && step["step"] == "result page") {
        out.resultMs = step["wallMs"].get<double>();
        out.resultS = step["time"].get<double>();
        found = true;
      }
  if (!found) return false;
  // The level's load: the last one of "KelvoraGame" before the result page.
  bool loaded = false;
  for (const auto& scene : r.value("scenes", nlohmann::json::array()))
    if (scene["name"] == "KelvoraGame" && scene["wallMs"].get<double>() <= out.resultMs) {
      out.levelLoadedMs = scene["wallMs"].get<double>();
      out.levelLoadedS = scene["time"].get<double>();
      loaded = true;
    }
  return loaded;
}

// `levelOnly`: each iteration's time is the level's own, from its load to the result page
// (the frames of play); otherwise the whole run, from spawn to exit. Both report the two
// real-time factors: "realtime_x" over the run from the start of main to the result page, and
// "level_x" over the level's frames.
void StuntLevelRuns(benchmark::State& state, bool levelOnly) {
  fs::path settings = SettingsFor(FreePort(), levelOnly ? "stunt-level" : "stunt");
  int run = 0;
  StuntRunTimes sum;
  for (auto _ : state) {
    StuntRunTimes t;
    double wholeS = 0;
    bool ok = PlayStuntLevel(settings, Scratch() / ("stunt" + std::to_string(run++)), t, wholeS);
    if (!ok) {
      state.SkipWithError("the run did not reach the result page");
      break;
    }
    state.SetIterationTime(levelOnly ? (t.resultMs - t.levelLoadedMs) / 1000.0 : wholeS);
    sum.levelLoadedMs += t.levelLoadedMs, sum.levelLoadedS += t.levelLoadedS;
    sum.resultMs += t.resultMs, sum.resultS += t.resultS;
  }
  const double n = std::max(run, 1);
  const double levelMs = sum.resultMs - sum.levelLoadedMs, levelS = sum.resultS - sum.levelLoadedS;
  state.counters["result_ms"] = benchmark::Counter(sum.resultMs / n);
  state.counters["play_s"] = benchmark::Counter(sum.resultS / n);
  state.counters["realtime_x"] = benchmark::Counter(sum.resultMs > 0 ? sum.resultS * 1000.0 / sum.resultMs : 0.0);
  state.counters["level_loaded_ms"] = benchmark::Counter(sum.levelLoadedMs / n);
  state.counters["level_ms"] = benchmark::Counter(levelMs / n);
  state.counters["level_play_s"] = benchmark::Counter(levelS / n);
  state.counters["level_x"] = benchmark::Counter(levelMs > 0 ? levelS * 1000.0 / levelMs : 0.0);
}

// The whole run: process start to exit (the result page, then next and back to the menu).
void BM_StuntLevelToResultPage(benchmark::State& state) { StuntLevelRuns(state, false); }
// The level's frames only: from "KelvoraGame" loaded to its result page, on the autoplay's drive.
void BM_StuntLevelFramesToResultPage(benchmark::State& state) { StuntLevelRuns(state, true); }

BENCHMARK(BM_OfflineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OnlineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OnlineStartupWithoutPictureStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OnlineStartupWithPictureStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StuntLevelToResultPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StuntLevelFramesToResultPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
