// Application identity, folders, URL opening and the device's network test.
#include "engine/app/application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

// Keeps the application's identity, folders, URL handlers and network override in one AppState,
// which the static methods reach through State(). Configure replaces the identity and folders but
// leaves handlers and override as they were. The data folder is resolved and created lazily, while
// an opened URL goes to the first taker among scheme handler, opener and log.
extern char** environ;

namespace kel {
namespace {

struct AppState {
  ApplicationInfo info;
  // The transparent comparator lets OpenURL look up a string_view without building a string.
  std::map<std::string, Application::UrlHandler, std::less<>> schemeHandlers;
  Application::UrlHandler opener;
  // Empty means the device is asked; a value takes its place until it is reset.
  std::optional<NetworkReachability> reachability;
  // Set once creation of the folder has been attempted, whether or not it succeeded; Configure
  // clears it.
  bool dataPathReady = false;
};

AppState& State() { return ContextState<AppState>(); }

void DesktopOpen(std::string_view url) {
  // A string_view need not end in a null character, and argv needs writable, terminated text,
  // hence the copy.
  std::string arg(url);
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Error("APP: Cannot open " + arg + ": xdg-open is not available");
    return;
  }
  // The child must be waited for or it stays a zombie; a detached thread does this so that the
  // caller does not block. It captures pid by value because this function returns first.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

void Application::Configure(ApplicationInfo info) {
  AppState& s = State();
  // Must run before the move below, which empties info.
  if (info.persistentDataPath.empty()) info.persistentDataPath = DefaultPersistentDataPath(info.productName);
  s.info = std::move(info);
  s.dataPathReady = false;
}

const std::string& Application::Version() { return State().info.version; }
const std::string& Application::Identifier() { return State().info.identifier; }
const std::string& Application::ProductName() { return State().info.productName; }
const std::string& Application::CompanyName() { return State().info.companyName; }
const std::filesystem::path& Application::AssetsPath() { return State().info.assetsPath; }

const std::filesystem::path& Application::PersistentDataPath() {
  AppState& s = State();
  // Covers a call before Configure: with HOME=/home/user and no XDG_DATA_HOME, the path becomes
  // /home/user/.local/share/application. If it stays empty, the next call tries again.
  if (s.info.persistentDataPath.empty()) s.info.persistentDataPath = DefaultPersistentDataPath(s.info.productName);
  if (!s.dataPathReady && !s.info.persistentDataPath.empty()) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; the path is returned even then.
    std::filesystem::create_directories(s.info.persistentDataPath, ec);
    if (ec) Log::Error("APP: Cannot create " + s.info.persistentDataPath.string() + ": " + ec.message());
    s.dataPathReady = true;
  }
  return s.info.persistentDataPath;
}

std::filesystem::path Application::HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  // No usable HOME (a service, a cron job, `env -i`): the account's entry in the password database.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no size, so 16384 bytes serve as the start.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // ERANGE means the entry did not fit. The buffer doubles until it does or reaches 1 MiB, which
  // from 16384 takes six doublings.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  // pw_dir points into buffer, so it is copied into the returned path before the buffer goes away.
  if (found && found->pw_dir && found->pw_dir[0] == '/') return found->pw_dir;
  return {};
}

std::filesystem::path Application::DefaultPersistentDataPath(std::string_view productName) {
  std::filesystem::path base;
  // A relative value is passed over, as the XDG rules ask, and the home folder is tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (auto home = HomeFolder(); !home.empty()) {
    base = home / ".local" / "share";
  } else {
    return {};  // never a temporary folder: the player's data would be lost at the next reboot
  }
  // An application that has not said its name still gets a folder of its own kind.
  return base / (productName.empty() ? std::string("application") : std::string(productName));
}

void Application::OpenURL(std::string_view url) {
  AppState& s = State();
  std::size_t colon = url.find(':');
  if (colon != std::string_view::npos) {
    auto it = s.schemeHandlers.find(url.substr(0, colon));
    if (it != s.schemeHandlers.end()) {
      it->second(url);
      return;
    }
  }
  if (s.opener) {
    s.opener(url);
    return;
  }
  Log::Info("APP: Open " + std::string(url));
}

void Application::SetSchemeHandler(std::string scheme, UrlHandler handler) {
  // An empty handler removes the entry, so OpenURL never finds one it cannot call.
  if (handler)
    State().schemeHandlers[std::move(scheme)] = std::move(handler);
  else
    State().schemeHandlers.erase(scheme);
}

void Application::SetUrlOpener(UrlHandler opener) { State().opener = std::move(opener); }
void Application::UseDesktopOpener() { State().opener = DesktopOpen; }
void Application::OpenWithDesktop(std::string_view url) { DesktopOpen(url); }

void Application::Quit() {
  // Without a current engine there is nothing to end, and the call does nothing.
  if (Engine::HasCurrent()) Engine::Current().PostQuit();
}

NetworkReachability Application::InternetReachability() {
  if (State().reachability) return *State().reachability;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  // One interface that is up, running and not loopback is enough. No host is contacted, so this
  // tells of a link, not of a working connection, and it never reports carrier data.
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
      up = true;
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetInternetReachability(NetworkReachability r) { State().reachability = r; }
void Application::ResetInternetReachability() { State().reachability.reset(); }

}  // namespace kel
