// The publisher's server on cpp-httplib.
#include "app/publisher_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The route a request path belongs to, or "" for none.
std::string RouteOf(const std::string& path) {
  // The names returned here must match kRoutes: AddFault accepts only those as keys, and
  // ApplyFault looks a request up by this result. A path that belongs to none, such as
  // "/gamedownload/stats", gives "".
  if (path == "/config/CommonData") return "CommonData";
  if (path == "/config/BaseData") return "BaseData";
  if (path == "/probe") return "probe";
  if (path == "/time") return "time";
  if (path == "/gamedownload/installcount.php") return "installcount";
  if (path.rfind("/promotions/", 0) == 0) return "promotions";
  return "";
}

// The server's own clock: the time service answers the machine's local time.
std::string TimeAnswer() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form fills a caller-owned struct, which matters because requests may be answered
  // on several threads at once.
  localtime_r(&now, &local);
  // The format always yields 19 characters (dd-mm-yyyy#hh:mm:ss), so 32 bytes leave room for the
  // terminator.
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y#%H:%M:%S", &local);
  return text;
}

}  // namespace

std::optional<fs::path> FindServerDocument(const fs::path& dir, const std::string& name) {
  // When both files exist the .json one hides the .txt one. A directory with a matching name does
  // not count.
  for (const char* ext : {".json", ".txt"})
    if (fs::is_regular_file(dir / (name + ext))) return dir / (name + ext);
  return std::nullopt;
}

std::optional<std::string> ReadTextFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  // An empty file still comes back as an empty string, so nullopt means only that the file could
  // not be opened.
  s << in.rdbuf();
  return s.str();
}

const char* const PublisherServer::kRoutes[6] = {"CommonData", "BaseData", "probe", "time", "installcount", "promotions"};

bool PublisherServer::AddFault(std::map<std::string, ServerFault>& faults, const std::string& text, std::string& error) {
  auto eq = text.find('=');
  if (eq == std::string::npos) return error = "a fault reads ROUTE=KIND: " + text, false;
  std::string route = text.substr(0, eq), kind = text.substr(eq + 1), arg;
  if (std::find_if(std::begin(kRoutes), std::end(kRoutes), [&](const char* r) { return route == r; }) ==
      std::end(kRoutes))
    return error = "unknown route \"" + route + "\"", false;
  // "CommonData=delay:1500" has become route "CommonData" and kind "delay:1500"; this splits the
  // kind into "delay" and arg "1500". Without a colon arg stays empty, which the branches below
  // rely on.
  if (auto colon = kind.find(':'); colon != std::string::npos) {
    arg = kind.substr(colon + 1);
    kind = kind.substr(0, colon);
  }
  // Indexing keeps an entry that is already there, so several faults for one route add up:
  // "probe=delay:2000" and then "probe=fail:503" wait two seconds and answer 503.
  ServerFault& f = faults[route];
  try {
    // A delay needs its number, so a bare "delay" falls through to the unknown-fault error. For
    // fail the number is optional and defaults to 500.
    if (kind == "delay" && !arg.empty()) {
      f.delayMs = std::stoi(arg);
    } else if (kind == "fail") {
      f.failStatus = arg.empty() ? 500 : std::stoi(arg);
    } else if (kind == "drop" && arg.empty()) {
      f.drop = true;
    } else if (kind == "garbage" && arg.empty()) {
      f.garbage = true;
    } else if (kind == "hang" && arg.empty()) {
      f.hang = true;
    } else {
      return error = "unknown fault \"" + text + "\"", false;
    }
  } catch (const std::exception&) {
    return error = "a fault's number cannot be read: " + text, false;
  }
  return true;
}

bool PublisherServer::IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// State shared between the caller's thread and the threads answering requests. The mutex guards
// stopping and installCounts; options are set before the routes are registered and only read
// afterwards, so they need no lock.
struct PublisherServer::Impl {
  PublisherServerOptions options;
  httplib::Server server;
  std::thread thread;
  int port = -1;
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;
  std::map<std::string, long> installCounts;

  // A hanging request waits here until the server stops.
  void Hang() {
    std::unique_lock lock(mutex);
    // Waiting releases the mutex, so install counts can still be updated while a request hangs.
    // The predicate also lets a request through at once if the stop came first.
    stopped.wait(lock, [this] { return stopping; });
  }

  // Runs before normal routing. Handled ends the request with what was put in the response;
  // Unhandled passes it on to its usual route. When a route has several faults the order here
  // decides: hang, then the delay, then drop, garbage and fail.
  httplib::Server::HandlerResponse ApplyFault(const httplib::Request& req, httplib::Response& res) {
    auto it = options.faults.find(RouteOf(req.path));
    if (it == options.faults.end()) return httplib::Server::HandlerResponse::Unhandled;
    const ServerFault& f = it->second;
    if (f.hang) {
      Hang();
      res.set_content_provider(1024, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
    if (f.drop) {
      // The response announces 1024 bytes, but the provider returns false without writing any, so
      // the library gives up on the body and the client sees a cut-off reply.
      res.set_content_provider(1024, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f.garbage) {
      // The explicit length keeps the zero byte, where a plain C string would end after one
      // character: 2 + 11 + 2 = 15 bytes.
      res.set_content(std::string("\x7f\x00<<garbage>>{[", 15), "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (f.failStatus) {
      res.status = *f.failStatus;
      res.set_content("{\"error\": \"told to fail\"}", "application/json");
      return httplib::Server::HandlerResponse::Handled;
    }
    // Reached with a delay alone: the wait is over and the route now answers normally.
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void Routes() {
    server.set_keep_alive_timeout(1);
    if (!options.keepAlive) server.set_keep_alive_max_count(1);
    server.set_tcp_nodelay(true);  // a kept-alive reply must not wait for a delayed acknowledgement
    server.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return ApplyFault(req, res); });
    // Each handler captures its own copy of name, since the loop variable is gone by the time a
    // request arrives. The file is looked up and read on every request, so an edited document is
    // served without a restart.
    for (std::string name : {"CommonData", "BaseData"}) {
      server.Get("/config/" + name, [this, name](const httplib::Request&, httplib::Response& res) {
        auto path = FindServerDocument(options.documents, name);
        auto text = path ? ReadTextFile(*path) : std::nullopt;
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
    server.Get("/time",
               [](const httplib::Request&, httplib::Response& res) { res.set_content(TimeAnswer(), "text/plain"); });
    server.Get("/gamedownload/installcount.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::string game = req.get_param_value("gamesid");
      if (game.empty()) {
        res.status = 400;
        res.set_content("gamesid is missing", "text/plain");
        return;
      }
      std::lock_guard lock(mutex);
      // A game not seen before starts at zero, so its first request answers "OK 1". Counts live in
      // memory and end with the server.
      res.set_content("OK " + std::to_string(++installCounts[game]), "text/plain");
    });
    server.Get("/gamedownload/stats", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.set_content(nlohmann::json(installCounts).dump(), "application/json");
    });
    if (!options.promotions.empty() && !server.set_mount_point("/promotions", options.promotions.string()))
      std::cerr << "kelvora-server: the promotions folder " << options.promotions
                << " does not exist; nothing is served there\n";
    if (!options.quiet)
      server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cout << req.method << " " << req.path << " -> " << res.status << std::endl;
      });
  }
};

PublisherServer::PublisherServer(PublisherServerOptions options) : impl_(std::make_unique<Impl>()) {
  // The options must be in place before Routes, which reads them while registering. The handlers
  // capture the Impl pointer, which stays valid because the Impl lives on the heap.
  impl_->options = std::move(options);
  impl_->Routes();
}

PublisherServer::~PublisherServer() {
  Stop();
  // The thread started by Start uses impl_, so it has to finish before the members are destroyed.
  if (impl_->thread.joinable()) impl_->thread.join();
}

int PublisherServer::Bind(std::string& error) {
  const auto& o = impl_->options;
  if (!IsLoopback(o.host)) {
    error = "kelvora-server listens on loopback only (127.x.x.x, ::1, localhost)";
    return -1;
  }
  // Port 0 lets the system choose and yields the chosen number; a fixed port yields itself, or -1
  // when it cannot be bound.
  impl_->port = o.port == 0 ? impl_->server.bind_to_any_port(o.host) : (impl_->server.bind_to_port(o.host, o.port) ? o.port : -1);
  if (impl_->port <= 0) {
    error = "cannot listen on " + o.host + ":" + std::to_string(o.port);
    impl_->port = -1;
  }
  return impl_->port;
}

void PublisherServer::Listen() { impl_->server.listen_after_bind(); }

int PublisherServer::Start(std::string& error) {
  if (Bind(error) < 0) return -1;
  impl_->thread = std::thread([this] { Listen(); });
  // A stop before the accept loop runs would be lost, so starting waits for it.
  while (!impl_->server.is_running()) std::this_thread::yield();
  return impl_->port;
}

void PublisherServer::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    // Set under the mutex so that a request between testing the flag and going to sleep cannot
    // miss the notification. Hanging requests are released before the server is stopped, because
    // listening cannot finish while a handler is still waiting.
    impl_->stopping = true;
  }
  impl_->stopped.notify_all();
  impl_->server.stop();
}

int PublisherServer::Port() const { return impl_->port; }

std::string PublisherServer::Url(const std::string& path) const {
  // Uses the bound port rather than the requested one, so it is meaningful only after a successful
  // Bind or Start.
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port) + path;
}

}  // namespace kelvora
