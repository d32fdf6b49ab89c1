// F12: a picture of the screen into the player's pictures folder, through the engine's capture
// (as --screenshot does), and a toast naming the file once it is written.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/engine.h"

namespace kelvora {

/// Where F12 puts its pictures: $XDG_PICTURES_DIR/Kelvora, else the pictures folder named in
/// `config`/user-dirs.dirs, else `home`/Pictures/Kelvora. Empty with no home at all.
std::filesystem::path ScreenshotFolder(const char* xdgPicturesDir, const std::filesystem::path& config,
                                       const std::filesystem::path& home);
/// The same for this process's environment.
std::filesystem::path ScreenshotFolder();
/// The first "kelvora-NNNN.png" not yet in `folder`.
std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder);

class ScreenshotKey : public kel::System {
 public:
  explicit ScreenshotKey(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void PreUpdate(const kel::FrameTime& frame) override;

 private:
  std::filesystem::path folder_;
  std::filesystem::path pending_;  // asked for, not yet seen on disk
  int framesWaited_ = 0;
};

}  // namespace kelvora
