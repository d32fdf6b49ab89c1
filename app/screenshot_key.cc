// F12 screenshots into the pictures folder.
#include "app/screenshot_key.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "sdk/nativeplugin/local_native_plugin.h"

namespace kelvora {
namespace {

// Frames the capture may take before it counts as failed (it is written after the next frame).
constexpr int kCaptureFrames = 10;

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs; empty when it names none.
std::filesystem::path PicturesFromUserDirs(const std::filesystem::path& file, const std::filesystem::path& home) {
  // A missing or unreadable file yields no lines, so the loop never runs and the empty result
  // sends the caller on to its Pictures default.
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The slash after $HOME must go, because joining a path that starts with a slash would replace
    // home altogether. "$HOME/Pictures" is cut at 6 to give home/Pictures, and a bare "$HOME" is
    // cut at 5 to give home itself.
    if (value.rfind("$HOME", 0) == 0) return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
    // A relative value is passed over and the search goes on with the next line.
    if (!value.empty() && value.front() == '/') return value;
  }
  return {};
}

}  // namespace

std::filesystem::path ScreenshotFolder(const char* xdgPicturesDir, const std::filesystem::path& config,
                                       const std::filesystem::path& home) {
  if (xdgPicturesDir && *xdgPicturesDir == '/') return std::filesystem::path(xdgPicturesDir) / "Kelvora";
  // Only an absolute XDG_PICTURES_DIR works without a home; PreUpdate reports an empty folder as a
  // failure when F12 is pressed.
  if (home.empty()) return {};
  if (auto named = PicturesFromUserDirs(config / "user-dirs.dirs", home); !named.empty()) return named / "Kelvora";
  return home / "Pictures" / "Kelvora";
}

std::filesystem::path ScreenshotFolder() {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path homePath = home && *home ? home : "";
  // With no home this becomes the relative path ".config", but the three-argument overload returns
  // before reading it.
  std::filesystem::path configPath = config && *config == '/' ? std::filesystem::path(config) : homePath / ".config";
  return ScreenshotFolder(std::getenv("XDG_PICTURES_DIR"), configPath, homePath);
}

std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder) {
  std::error_code ec;
  // Counting starts at 1 on each call, so a gap left by a deleted picture is filled first: with
  // 0001 and 0003 present the result is 0002. The padding is a minimum, so 10000 simply takes five
  // digits.
  for (int i = 1;; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "kelvora-%04d.png", i);
    if (!std::filesystem::exists(folder / name, ec)) return folder / name;
  }
}

void ScreenshotKey::PreUpdate(const kel::FrameTime&) {
  auto& device = kel::sdk::NativeDevice::Get();
  // One capture is followed at a time; until it succeeds or times out, this branch returns early
  // and further F12 presses are ignored.
  if (!pending_.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(pending_, ec)) {
      kel::Log::Info("APP: Screenshot saved to " + pending_.string());
      device.ShowToast("Screenshot saved: " + pending_.string());
      pending_.clear();
    } else if (++framesWaited_ > kCaptureFrames) {
      kel::Log::Warning("APP: The screenshot " + pending_.string() + " could not be written");
      device.ShowToast("The screenshot could not be saved");
      pending_.clear();
    }
    return;
  }
  if (!kel::Input::GetKeyDown(kel::Key::F12)) return;
  std::error_code ec;
  // create_directories returns false for a folder that already exists, so its result is dropped
  // and is_directory decides.
  if (folder_.empty() || (std::filesystem::create_directories(folder_, ec), !std::filesystem::is_directory(folder_, ec))) {
    kel::Log::Warning("APP: No folder for screenshots at '" + folder_.string() + "'");
    device.ShowToast("The screenshot could not be saved");
    return;
  }
  pending_ = NextScreenshotFile(folder_);
  framesWaited_ = 0;
  kel::ScreenCapture::CaptureScreenshot(pending_);
}

}  // namespace kelvora
