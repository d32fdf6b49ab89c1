// NativeScreens: what the native plug-in shows on a phone, drawn over the game on the desktop
// from the NativeDevice's state: the toast strip (each native toast for a while, in turn), the
// loading spinner, the alert dialog with its two buttons, and the exit page that stands in
// for the web view with the prepared address and the answers the page can give.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "sdk/nativeplugin/local_native_plugin.h"
#include "sdk/overlay/overlay.h"

namespace kel::sdk {

struct NativeScreensSettings {
  /// Seconds of real time each native toast stays on the strip.
  double toastSeconds = 2.0;
  /// The other game the exit page promotes; its button answers with this package.
  std::string promotedPackage = "com.vantrel.offroadrally";
};

class NativeScreens final : public OverlayPresenter {
 public:
  explicit NativeScreens(NativeScreensSettings settings = {});

  // The screens' objects, for tests and the autoplay (null before the first frame).
  GameObject* ToastStrip() const { return toast_.Get(); }
  Text* ToastText() const { return toastText_.Get(); }
  GameObject* LoadingPanel() const { return loading_.Get(); }
  GameObject* AlertPanel() const { return alert_.Get(); }
  Button* AlertButton(bool positive) const { return (positive ? positive_ : negative_).Get(); }
  GameObject* ExitPage() const { return exitPage_.Get(); }
  /// The exit page's buttons: "close", "no", "rateit" or the promoted package.
  Button* ExitPageButton(const std::string& answer) const;

  /// The native alert is modal and cannot be cancelled: it keeps the back button.
  bool HasModalScreen() const override { return NativeDevice::Get().alert.has_value(); }
  /// The exit web page stands for leaving the game; the back button still reaches the game
  /// under it (the game hides the page itself).
  bool ShowsOtherApp() const override { return NativeDevice::Get().webViewShown; }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  void BuildExitPage(Transform& canvas);
  void BuildAlert(Transform& canvas);
  void BuildLoading(Transform& canvas);
  void BuildToast(Transform& canvas);
  void SyncToast(NativeDevice& device, double now);

  NativeScreensSettings settings_;
  Ref<GameObject> toast_, loading_, alert_, exitPage_;
  Ref<Text> toastText_, alertTitle_, alertMessage_, exitAddress_;
  Ref<Button> positive_, negative_, exitClose_, exitNo_, exitRate_, exitPackage_;
  Ref<RectTransform> spinner_;
  std::size_t toastsSeen_ = 0;
  std::optional<double> toastSince_;
  double lastFrame_ = 0;
};

}  // namespace kel::sdk
