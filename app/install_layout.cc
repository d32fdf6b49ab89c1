// The packaged files found from the running executable's own place.
#include "app/install_layout.h"

#include <system_error>

namespace kelvora {

std::filesystem::path AssetsFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = (exe.parent_path() / KELVORA_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_regular_file(installed / "settings.json", ec)) return installed;
  }
  return KELVORA_ASSETS_DIR;
}

}  // namespace kelvora
