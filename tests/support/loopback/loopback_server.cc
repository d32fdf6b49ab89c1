// The loopback test server on cpp-httplib.
#include "tests/support/loopback/loopback_server.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace kel::test {

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable released;
  std::map<std::string, Handler> routes;
  std::set<std::string> held;
  bool stopping = false;
  std::vector<std::string> requests;

  void OnRequest(const httplib::Request& req, httplib::Response& res) {
    std::string target = req.path;
    // Rebuilds the query from the parsed parameters, which httplib keeps decoded and sorted by
    // key: /x?b=2&a=1 becomes /x?a=1&b=2.
    if (!req.params.empty()) {
      target += '?';
      bool first = true;
      for (auto& [key, value] : req.params) {
        if (!first) target += '&';
        first = false;
        target += key + "=" + value;
      }
    }
    Handler handler;
    {
      std::unique_lock lock(mutex);
      // Logged before the wait, so Hits already counts a request that is still held.
      requests.push_back(target);
      // Waiting gives up the mutex, so Release and other requests can go on. The hold is matched
      // on the path without its query.
      released.wait(lock, [&] { return stopping || !held.count(req.path); });
      auto it = routes.find(req.path);
      // The handler is copied so that it runs outside the lock and may itself call Serve or Hits.
      // As the lookup follows the wait, a route changed during a hold takes effect.
      if (it != routes.end()) handler = it->second;
    }
    Reply reply = handler ? handler(target) : Reply{404, "not found"};
    res.status = reply.status;
    if (reply.drop) {
      // Announces more bytes than will come and then fails at once: a 100-byte body promises 164
      // and sends none, so the client sees a broken transfer.
      auto size = reply.body.size() + 64;
      res.set_content_provider(size, reply.contentType,
                               [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    res.set_content(reply.body, reply.contentType);
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { impl_->OnRequest(req, res); });
  // One request a connection: a kept-alive connection would hold the server's stop for its
  // whole keep-alive time.
  impl_->server.set_keep_alive_max_count(1);
  impl_->server.set_tcp_nodelay(true);
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) throw std::runtime_error("the loopback test server cannot bind 127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // A stop before the accept loop runs would be lost, so construction waits for it.
  while (!impl_->server.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(impl_->mutex);
    // Set under the lock, so that a request between its check and its sleep cannot miss the
    // wake-up. Without this flag a held request would keep the join below waiting.
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

int LoopbackServer::Port() const { return impl_->port; }

int LoopbackServer::ClosedPort() {
  LoopbackServer gone;
  // The port is read before the temporary server is destroyed, which then frees it.
  return gone.Port();
}

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LoopbackServer::Serve(const std::string& path, std::string body, int status, std::string contentType) {
  Handle(path, [body = std::move(body), status, contentType = std::move(contentType)](const std::string&) {
    return Reply{status, body, contentType};
  });
}

void LoopbackServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  // Replaces an earlier handler for the same path, also while the server is running.
  impl_->routes[path] = std::move(handler);
}

void LoopbackServer::Hold(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->held.insert(path);
}

void LoopbackServer::Release() {
  {
    std::lock_guard lock(impl_->mutex);
    // Lifts the holds on all paths at once; later requests pass until Hold is called again.
    impl_->held.clear();
  }
  impl_->released.notify_all();
}

int LoopbackServer::Hits(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  int n = 0;
  for (auto& r : impl_->requests)
    if (r.substr(0, r.find('?')) == path) ++n;
  return n;
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

}  // namespace kel::test
