// kelvora-server: the publisher's server for development, demos and tests, on loopback only.
// It serves the two configuration documents from a folder, the connectivity probe, the time
// service, the install-count endpoint and every file of a promotions folder. Any route can be
// told to delay, fail, drop the connection or send garbage, so each fallback of the game can
// be seen by hand. `--check DIR` validates a pair of documents instead of serving.
#include <CLI/CLI.hpp>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "game/services/server_data.h"
#include "game/services/settings.h"

namespace {

namespace fs = std::filesystem;

struct Fault {
  int delayMs = 0;
  std::optional<int> failStatus;
  bool drop = false;
  bool garbage = false;
};

const char* kRoutes[] = {"CommonData", "BaseData", "probe", "time", "installcount", "promotions"};

// The route a request path belongs to, or "" for none.
std::string RouteOf(const std::string& path) {
  if (path == "/config/CommonData") return "CommonData";
  if (path == "/config/BaseData") return "BaseData";
  if (path == "/probe") return "probe";
  if (path == "/time") return "time";
  if (path == "/gamedownload/installcount.php") return "installcount";
  if (path.rfind("/promotions/", 0) == 0) return "promotions";
  return "";
}

// "ROUTE=delay:MS", "ROUTE=fail[:STATUS]", "ROUTE=drop", "ROUTE=garbage".
bool AddFault(std::map<std::string, Fault>& faults, const std::string& faultText, std::string& error) {
  auto eq = faultText.find('=');
  if (eq == std::string::npos) return error = "a fault reads ROUTE=KIND: " + faultText, false;
  std::string route = faultText.substr(0, eq), kind = faultText.substr(eq + 1), arg;
  if (std::find(std::begin(kRoutes), std::end(kRoutes), route) == std::end(kRoutes))
    return error = "unknown route \"" + route + "\"", false;
  if (auto colon = kind.find(':'); colon != std::string::npos) {
    arg = kind.substr(colon + 1);
    kind = kind.substr(0, colon);
  }
  Fault& f = faults[route];
  try {
    if (kind == "delay" && !arg.empty()) {
      f.delayMs = std::stoi(arg);
    } else if (kind == "fail") {
      f.failStatus = arg.empty() ? 500 : std::stoi(arg);
    } else if (kind == "drop" && arg.empty()) {
      f.drop = true;
    } else if (kind == "garbage" && arg.empty()) {
      f.garbage = true;
    } else {
      return error = "unknown fault \"" + faultText + "\"", false;
    }
  } catch (const std::exception&) {
    return error = "a fault's number cannot be read: " + faultText, false;
  }
  return true;
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

std::optional<fs::path> FindDocument(const fs::path& dir, const std::string& name) {
  for (const char* ext : {".json", ".txt"})
    if (fs::is_regular_file(dir / (name + ext))) return dir / (name + ext);
  return std::nullopt;
}

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TimeAnswer() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y#%H:%M:%S", &local);
  return text;
}

// --check: what the game would make of a pair of documents.
int CheckDocuments(const fs::path& dir) {
  int status = 0;
  for (std::string name : {"CommonData", "BaseData"}) {
    auto path = FindDocument(dir, name);
    if (!path) {
      std::cout << name << ": no " << name << ".json or " << name << ".txt in " << dir << "\n";
      status = 1;
      continue;
    }
    auto text = ReadText(*path);
    kelvora::DocumentReport report;
    std::string error;
    bool ok = text && (name == "CommonData" ? kelvora::ParseCommonData(*text, &report, &error).has_value()
                                            : kelvora::ParseBaseData(*text, &report, &error).has_value());
    if (!ok) {
      std::cout << name << " (" << path->string() << "): cannot be read: " << (text ? error : "unreadable file")
                << "; the game would use initial values\n";
      status = 1;
      continue;
    }
    std::cout << name << " (" << path->string() << "): read\n";
    for (auto& i : report.ignored) std::cout << "  ignored: " << i << "\n";
    for (auto& a : report.absent) std::cout << "  initial value: " << a << "\n";
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"kelvora-server - the publisher's server for Kelvora, on loopback", "kelvora-server"};
  std::string host = "127.0.0.1";
  int port = kelvora::kDefaultServerPort;
  std::string documents = std::string(KELVORA_ASSETS_DIR);
  std::string promotions = std::string(KELVORA_ASSETS_DIR) + "/promotions";
  std::vector<std::string> faultTexts;
  std::string checkDir, portFile;
  bool quiet = false;
  cli.add_option("--host", host, "Loopback address to listen on")->capture_default_str();
  cli.add_option("--port", port, "Port (0: any free port)")->capture_default_str();
  cli.add_option("--documents", documents, "Folder of CommonData and BaseData (.json or .txt)")->capture_default_str();
  cli.add_option("--promotions", promotions, "Folder served under /promotions/")->capture_default_str();
  cli.add_option("--fault", faultTexts,
                 "ROUTE=delay:MS | fail[:STATUS] | drop | garbage; routes: CommonData BaseData probe time "
                 "installcount promotions");
  cli.add_option("--check", checkDir, "Validate the documents in this folder and exit");
  cli.add_option("--port-file", portFile, "Write the port listened on to this file");
  cli.add_flag("--quiet", quiet, "Do not log each request");
  CLI11_PARSE(cli, argc, argv);

  if (!checkDir.empty()) return CheckDocuments(checkDir);
  if (!IsLoopback(host)) {
    std::cerr << "kelvora-server listens on loopback only (127.x.x.x, ::1, localhost)\n";
    return 2;
  }
  std::map<std::string, Fault> faults;
  for (auto& faultText : faultTexts) {
    std::string error;
    if (!AddFault(faults, faultText, error)) {
      std::cerr << "kelvora-server: " << error << "\n";
      return 2;
    }
  }

  // Signals are taken by a thread of their own, so the server stops cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  httplib::Server server;
  server.set_keep_alive_timeout(1);
  server.set_tcp_nodelay(true);  // a kept-alive reply must not wait for a delayed acknowledgement
  std::mutex countsMutex;
  std::map<std::string, long> installCounts;

  server.set_pre_routing_handler([&faults](const httplib::Request& req, httplib::Response& res) {
    auto it = faults.find(RouteOf(req.path));
    if (it == faults.end()) return httplib::Server::HandlerResponse::Unhandled;
    const Fault& f = it->second;
    if (f.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
    if (f.drop) {
      res.set_content_provider(1024, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f.garbage) {
      res.set_content(std::string("\x7f\x00<<garbage>>{[", 15), "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f.failStatus) {
      res.status = *f.failStatus;
      res.set_content("{\"error\": \"told to fail\"}", "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  for (std::string name : {"CommonData", "BaseData"}) {
    server.Get("/config/" + name, [name, documents](const httplib::Request&, httplib::Response& res) {
      auto path = FindDocument(documents, name);
      auto text = path ? ReadText(*path) : std::nullopt;
      if (!text) {
        res.status = 404;
        res.set_content("no " + name + " document", "text/plain");
        return;
      }
      res.set_content(*text, "application/json");
    });
  }
  server.Get("/probe", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<!doctype html><title>Kelvora probe</title><p>OK</p>", "text/html");
  });
  server.Get("/time", [](const httplib::Request&, httplib::Response& res) { res.set_content(TimeAnswer(), "text/plain"); });
  server.Get("/gamedownload/installcount.php", [&](const httplib::Request& req, httplib::Response& res) {
    std::string game = req.get_param_value("gamesid");
    if (game.empty()) {
      res.status = 400;
      res.set_content("gamesid is missing", "text/plain");
      return;
    }
    std::lock_guard lock(countsMutex);
    res.set_content("OK " + std::to_string(++installCounts[game]), "text/plain");
  });
  server.Get("/gamedownload/stats", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(countsMutex);
    res.set_content(nlohmann::json(installCounts).dump(), "application/json");
  });
  if (!server.set_mount_point("/promotions", promotions))
    std::cerr << "kelvora-server: the promotions folder " << promotions << " does not exist; nothing is served there\n";
  if (!quiet)
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::cout << req.method << " " << req.path << " -> " << res.status << std::endl;
    });

  int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "kelvora-server: cannot listen on " << host << ":" << port << "\n";
    return 1;
  }
  if (!portFile.empty()) std::ofstream(portFile) << bound << "\n";
  std::cout << "kelvora-server listening on http://" << host << ":" << bound << std::endl;

  std::thread stopper([&server, signals] {
    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
  });
  server.listen_after_bind();
  if (stopper.joinable()) {
    // listen ended by itself (not by a signal): wake the signal thread so it can end.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  return 0;
}
