// NativeScreens: what the native plug-in shows on a phone, drawn over the game on the desktop
// from the NativeDevice's state: the toast strip (each native toast for a while, in turn), the
// loading spinner and the alert dialog with its two buttons. The exit web view has a screen of
// its own (web_view_screen.h), lower down, so that the store can open above it.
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

  /// The native alert is modal and cannot be cancelled: it keeps the back button.
  bool HasModalScreen() const override { return NativeDevice::Get().alert.has_value(); }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  void BuildAlert(Transform& canvas);
  void BuildLoading(Transform& canvas);
  void BuildToast(Transform& canvas);
  void SyncToast(NativeDevice& device, double now);

  NativeScreensSettings settings_;
  Ref<GameObject> toast_, loading_, alert_;
  Ref<Text> toastText_, alertTitle_, alertMessage_;
  Ref<Button> positive_, negative_;
  Ref<RectTransform> spinner_;
  std::size_t toastsSeen_ = 0;
  std::optional<double> toastSince_;
  double lastFrame_ = 0;
};

}  // namespace kel::sdk
