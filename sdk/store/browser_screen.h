// BrowserScreen: where the game's web addresses go on the desktop. On a phone an address opens
// the browser and the game goes to the background; here a page over the game says where the
// address went (handed to the desktop's browser in a window, only written to the log headless)
// and stays until the player comes back to the game with its button or the back button.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/overlay/overlay.h"

namespace kel::sdk {

inline constexpr int kBrowserScreenOrder = 1160;

class BrowserScreen final : public OverlayPresenter {
 public:
  /// `handToDesktop`: also pass each address to the desktop's browser (windowed runs).
  explicit BrowserScreen(bool handToDesktop = false)
      : OverlayPresenter("BrowserScreen", kBrowserScreenOrder), handToDesktop_(handToDesktop) {}

  /// Shows the page for `url` (and hands it to the desktop's browser when told to).
  void Open(std::string_view url);
  void Close() { shown.reset(); }
  /// Makes Application::OpenURL send every address no scheme handler takes to the running
  /// engine's browser page (logged when there is none).
  static void InstallOpener();

  std::vector<std::string> visits;  // every address opened, oldest first
  std::optional<std::string> shown;  // the address whose page is on screen

  /// The page's button back to the game (null before the first frame).
  Button* BackButton() const { return back_.Get(); }

  bool HasModalScreen() const override { return shown.has_value(); }
  void OnBackButton() override { Close(); }
  bool ShowsOtherApp() const override { return shown.has_value(); }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  bool handToDesktop_;
  Ref<GameObject> page_;
  Ref<Text> address_;
  Ref<Button> back_;
};

}  // namespace kel::sdk
