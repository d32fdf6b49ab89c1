// kelvora-server: the publisher's server for development, demos and tests, on loopback only.
// It serves the two configuration documents from a folder, the connectivity probe, the time
// service, the install-count endpoint and every file of a promotions folder. Any route can be
// told to delay, fail, drop the connection, send garbage or hang, so each fallback of the game can
// be seen by hand. `--check DIR` validates a pair of documents instead of serving.
#include <CLI/CLI.hpp>
#include <pthread.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/build_info.h"
#include "app/command_line.h"
#include "app/install_layout.h"
#include "app/publisher_server.h"
#include "game/services/server_data.h"
#include "game/services/settings.h"

namespace {

namespace fs = std::filesystem;

// --check: what the game would make of a pair of documents.
int CheckDocuments(const fs::path& dir) {
  int status = 0;
  for (std::string name : {"CommonData", "BaseData"}) {
    auto path = kelvora::FindServerDocument(dir, name);
    if (!path) {
      std::cout << name << ": no " << name << ".json or " << name << ".txt in " << dir << "\n";
      status = 1;
      continue;
    }
    auto text = kelvora::ReadTextFile(*path);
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

// What the command line asked for.
struct CommandLine {
  kelvora::PublisherServerOptions options;
  std::vector<std::string> faultTexts;
  std::string checkDir, portFile;
};

// Options: the command line read into the server's options; an exit code when it says to stop
// (help, version, a bad option, a host off loopback).
std::optional<int> ReadOptions(int argc, char** argv, CommandLine& line) {
  CLI::App cli{"kelvora-server - the publisher's server for Kelvora, on loopback", "kelvora-server"};
  kelvora::PublisherServerOptions& options = line.options;
  options.port = kelvora::kDefaultServerPort;
  options.documents = kelvora::AssetsFolder();
  options.promotions = kelvora::AssetsFolder() / "promotions";
  std::string host = options.host, documents = options.documents.string(), promotions = options.promotions.string();
  bool quiet = false;
  cli.set_version_flag("--version", std::string("kelvora-server ") + KELVORA_VERSION);
  cli.add_option("--host", host, "Loopback address to listen on")->capture_default_str();
  cli.add_option("--port", options.port, "Port (0: any free port)")->capture_default_str();
  cli.add_option("--documents", documents, "Folder of CommonData and BaseData (.json or .txt)")
      ->capture_default_str()
      ->type_name("DIR")
      ->check(kelvora::ExistingFolderNamed("documents folder"));
  cli.add_option("--promotions", promotions, "Folder served under /promotions/")
      ->capture_default_str()
      ->type_name("DIR")
      ->check(kelvora::ExistingFolderNamed("promotions folder"));
  cli.add_option("--fault", line.faultTexts,
                 "ROUTE=delay:MS | fail[:STATUS] | drop | garbage | hang; routes: CommonData BaseData probe time "
                 "installcount promotions");
  cli.add_option("--check", line.checkDir, "Validate the documents in this folder and exit")
      ->type_name("DIR")
      ->check(kelvora::ExistingFolderNamed("documents folder"));
  cli.add_option("--port-file", line.portFile, "Write the port listened on to this file");
  cli.add_flag("--quiet", quiet, "Do not log each request");
  if (auto code = kelvora::ParseCommandLine(cli, argc, argv)) return code;
  if (line.checkDir.empty() && !kelvora::PublisherServer::IsLoopback(host)) {
    std::cerr << "kelvora-server: --host " << host << " is not a loopback address; it listens on loopback only (127.x.x.x, ::1, localhost)\n";
    return 2;
  }
  options.host = host;
  options.documents = documents;
  options.promotions = promotions;
  options.quiet = quiet;
  return std::nullopt;
}

// Faults: each --fault taken into the options; false, with the reason, at the first bad one.
bool AddFaults(CommandLine& line) {
  for (auto& faultText : line.faultTexts) {
    std::string error;
    if (!kelvora::PublisherServer::AddFault(line.options.faults, faultText, error)) {
      std::cerr << "kelvora-server: " << error << "\n";
      return false;
    }
  }
  return true;
}

// Routes and serve: the server binds its routes, says where it listens, and serves until
// SIGINT or SIGTERM, which a thread of its own takes so that the server stops cleanly.
int Serve(const CommandLine& line) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  kelvora::PublisherServer server(line.options);
  std::string error;
  int bound = server.Bind(error);
  if (bound <= 0) {
    std::cerr << "kelvora-server: " << error << "\n";
    return 1;
  }
  if (!line.portFile.empty()) std::ofstream(line.portFile) << bound << "\n";
  std::cout << "kelvora-server listening on http://" << line.options.host << ":" << bound << std::endl;

  std::thread stopper([&server, signals] {
    int sig = 0;
    sigwait(&signals, &sig);
    server.Stop();
  });
  server.Listen();
  if (stopper.joinable()) {
    // listen ended by itself (not by a signal): wake the signal thread so it can end.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (auto exitCode = ReadOptions(argc, argv, line)) return *exitCode;
  if (!line.checkDir.empty()) return CheckDocuments(line.checkDir);
  if (!AddFaults(line)) return 2;
  return Serve(line);
}
