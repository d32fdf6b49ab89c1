// Start-up benchmarks: `kelvora --headless --until-scene Menu` as a child process, timed from
// spawn to exit. Offline, every address points at a loopback port where nothing listens; online,
// at a kelvora-server started for the benchmark. Counter "menu_ms": the run report's wall time
// of the "Menu" load, counted from the start of main.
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

fs::path SettingsFor(int port, const std::string& name) {
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  nlohmann::json s = {{"PluginManager",
                       {{"CommonDataURL", base + "/config/CommonData"},
                        {"BaseDataURL", base + "/config/BaseData"},
                        {"timeServiceURL", base + "/time"}}},
                      {"InternetHandler", {{"probeURL", base + "/probe"}}},
                      {"TrackInstallsHandler", {{"TrackServer", base}}}};
  fs::path path = Scratch() / (name + ".json");
  std::ofstream(path) << s.dump();
  return path;
}

void RunStartups(benchmark::State& state, const fs::path& settings, bool expectOnline) {
  int run = 0;
  double menuMs = 0;
  for (auto _ : state) {
    fs::path data = Scratch() / ("data" + std::to_string(run++));
    fs::path report = data.string() + ".json";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = Spawn({KELVORA_BIN, "--headless", "--until-scene", "Menu", "--report", report.string(), "--data-dir",
                       data.string(), "--settings", settings.string()});
    int status = 0;
    waitpid(pid, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    auto r = nlohmann::json::parse(std::ifstream(report), nullptr, false);
    if (r.is_discarded() || r.value("online", !expectOnline) != expectOnline || r["scenes"].empty() ||
        r["scenes"].back()["name"] != "Menu") {
      state.SkipWithError("the run did not reach \"Menu\" as expected");
      break;
    }
    menuMs += r["scenes"].back()["wallMs"].get<double>();
    fs::remove_all(data);
  }
  state.counters["menu_ms"] = benchmark::Counter(menuMs / std::max(run, 1));
}

void BM_OfflineStartup(benchmark::State& state) { RunStartups(state, SettingsFor(FreePort(), "offline"), false); }

void BM_OnlineStartup(benchmark::State& state) {
  fs::path portFile = Scratch() / "server.port";
  fs::remove(portFile);
  pid_t server = Spawn({KELVORA_SERVER_BIN, "--port", "0", "--port-file", portFile.string(), "--quiet"});
  int port = 0;
  for (int i = 0; i < 500 && port == 0; ++i) {
    std::ifstream(portFile) >> port;
    if (port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // server start-up, outside timing
  }
  if (port == 0) {
    state.SkipWithError("kelvora-server did not start");
  } else {
    RunStartups(state, SettingsFor(port, "online"), true);
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}

BENCHMARK(BM_OfflineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OnlineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
