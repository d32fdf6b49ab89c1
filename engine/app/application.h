// Application: what the game knows about itself and its device — version, identity,
// folders, opening addresses, quitting and the device's network reachability.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kel {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// Who the application is: the executable says it once at start-up; the engine knows no name.
struct ApplicationInfo {
  std::string version;      // the application's version, e.g. "1.4.0"
  std::string identifier;   // package identifier, e.g. "com.example.game"
  std::string productName;
  std::string companyName;
  std::filesystem::path persistentDataPath;  // empty: the XDG data home folder of the product
  std::filesystem::path assetsPath;          // packaged, read-only files
};

class Application {
 public:
  /// Sets identity and folders (the executable does this once at start-up).
  static void Configure(ApplicationInfo info);

  /// The configured version string; empty until Configure.
  static const std::string& Version();
  static const std::string& Identifier();
  static const std::string& ProductName();
  static const std::string& CompanyName();
  /// Where the player's files live; created on first use. Empty when no folder was given and
  /// the account has no home folder (see DefaultPersistentDataPath).
  static const std::filesystem::path& PersistentDataPath();
  /// Where the packaged files are.
  static const std::filesystem::path& AssetsPath();
  /// $XDG_DATA_HOME/<product> (or <home>/.local/share/<product>); "application" for an empty
  /// name; empty when there is neither a data home nor a home folder.
  static std::filesystem::path DefaultPersistentDataPath(std::string_view productName);
  /// The account's home folder: $HOME when it is an absolute path, else the password
  /// database's entry for the user; empty when there is none.
  static std::filesystem::path HomeFolder();

  /// Hands `url` on: to the handler of its scheme when one is set (the store stand-in takes
  /// "market:"), else to the opener. The default opener only logs; the windowed game installs
  /// the desktop opener, which passes the address to xdg-open as one argument, never a shell.
  static void OpenURL(std::string_view url);
  using UrlHandler = std::function<void(std::string_view url)>;
  static void SetSchemeHandler(std::string scheme, UrlHandler handler);
  static void SetUrlOpener(UrlHandler opener);
  static void UseDesktopOpener();
  /// Passes `url` to the desktop's opener (xdg-open) as one argument, never through a shell.
  static void OpenWithDesktop(std::string_view url);

  /// Ends the game after the current frame.
  static void Quit();

  /// The device's own test of its network: any non-loopback interface up, unless set.
  static NetworkReachability InternetReachability();
  /// Overrides the device test (settings, tests); Reset returns to the device test.
  static void SetInternetReachability(NetworkReachability reachability);
  static void ResetInternetReachability();
};

}  // namespace kel
