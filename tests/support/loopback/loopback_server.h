// A real HTTP server on 127.0.0.1 (a free port), answering GET requests from its own thread.
// Routes are set up before the code under test runs; every request is recorded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kel::test {

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    /// Send the headers, then close the connection without the body.
    bool drop = false;
  };
  /// Called on the server's threads with the request's path and query ("/a?b=c").
  using Handler = std::function<Reply(const std::string& target)>;

  LoopbackServer();
  /// Lets held replies go, then stops the server.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const;
  /// A port on 127.0.0.1 where nothing listens (a server was started and stopped on it).
  static int ClosedPort();
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;

  void Serve(const std::string& path, std::string body, int status = 200,
             std::string contentType = "text/plain");
  void Handle(const std::string& path, Handler handler);
  /// Replies to `path` wait until Release (or the server stops).
  void Hold(const std::string& path);
  void Release();

  /// Requests that reached `path` (any query).
  int Hits(std::string_view path) const;
  /// Every request so far, as path and query, in arrival order.
  std::vector<std::string> Requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kel::test
