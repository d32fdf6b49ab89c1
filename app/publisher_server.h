// PublisherServer: the publisher's server on loopback — the two configuration documents from a
// folder, the connectivity probe, the time service, the install count and the promotion files —
// with faults on demand, so that each fallback of the game can be seen. kelvora-server runs it
// from the command line; tests run it in their own process.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kelvora {

/// What a route does instead of answering normally.
struct ServerFault {
  int delayMs = 0;                // answer this much later
  std::optional<int> failStatus;  // answer this error status with a small JSON error object
  bool drop = false;              // send the headers, then close without the body
  bool garbage = false;           // answer 200 with bytes that are no document
  bool hang = false;              // accept the request and never answer (until the server stops)
};

struct PublisherServerOptions {
  std::string host = "127.0.0.1";  // loopback only
  int port = 0;                    // 0: any free port
  std::filesystem::path documents;   // CommonData and BaseData (.json or .txt)
  std::filesystem::path promotions;  // served under /promotions/
  std::map<std::string, ServerFault> faults;  // by route
  bool quiet = true;  // do not log each request
  /// Keep connections open for a second after a reply; off, each request has a connection of
  /// its own and the server stops at once.
  bool keepAlive = true;
};

/// The file of document `name` in `dir`: `name`.json, else `name`.txt; nothing when neither.
std::optional<std::filesystem::path> FindServerDocument(const std::filesystem::path& dir, const std::string& name);
/// The whole file as text; nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

class PublisherServer {
 public:
  /// The routes faults apply to: CommonData BaseData probe time installcount promotions.
  static const char* const kRoutes[6];
  /// Reads "ROUTE=delay:MS", "ROUTE=fail[:STATUS]", "ROUTE=drop", "ROUTE=garbage" or
  /// "ROUTE=hang" into `faults`; false with `error` for anything else.
  static bool AddFault(std::map<std::string, ServerFault>& faults, const std::string& text, std::string& error);
  /// Whether `host` is a loopback address (the only kind the server listens on).
  static bool IsLoopback(const std::string& host);

  explicit PublisherServer(PublisherServerOptions options);
  /// Stops the server (and lets hanging requests go) when it still runs.
  ~PublisherServer();
  PublisherServer(const PublisherServer&) = delete;
  PublisherServer& operator=(const PublisherServer&) = delete;

  /// Binds the address; the port listened on, or -1 with `error`.
  int Bind(std::string& error);
  /// Answers requests until Stop (call after Bind; blocks).
  void Listen();
  /// Binds and answers on a thread of its own; the port, or -1 with `error`.
  int Start(std::string& error);
  /// Stops answering, from any thread; hanging requests end without an answer.
  void Stop();
  int Port() const;
  /// "http://<host>:<port>" + path.
  std::string Url(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvora
