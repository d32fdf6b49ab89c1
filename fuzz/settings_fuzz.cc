// Settings: the first part of the input as a settings file, the rest as --set overrides; every
// value the game reads back is taken or refused, and the whole is written out as JSON.
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

#include "fuzz/fuzz_input.h"
#include "game/services/settings.h"

namespace {

// The settings file lives in memory (a memfd, opened by its /proc path) so runs never wait on a disk.
struct MemoryFile {
  int fd = memfd_create("kelvora-settings", 0);
  std::filesystem::path path = "/proc/self/fd/" + std::to_string(fd);
  void Set(const std::string& text) {
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
      std::abort();
  }
};

MemoryFile& SettingsFile() {
  static MemoryFile file;
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kel::fuzz::Quiet();
  std::vector<std::string> parts = kel::fuzz::Split(kel::fuzz::Text(data, size));
  SettingsFile().Set(parts.front());
  std::vector<std::string> overrides(parts.begin() + 1, parts.end());
  (void)kelvora::Settings::Load({SettingsFile().path}, overrides);
  for (const char* key : {"GPGSIds", "PluginManager.NextScene", "Startup.requestTimeoutSeconds",
                          "LocalNotificationHandler_Vantrel.notificationTexts", "Mediation.fillRate", ""}) {
    (void)kelvora::Settings::GetJson(key);
    (void)kelvora::Settings::GetString(key, "");
    (void)kelvora::Settings::GetStrings(key);
    (void)kelvora::Settings::GetNumberInRange(key, 15, 0.1, 600);
    (void)kelvora::Settings::GetBool(key, false);
  }
  for (const std::string& o : overrides) {
    const std::string key = o.substr(0, o.find('='));
    (void)kelvora::Settings::GetJson(key);
  }
  return 0;
}
