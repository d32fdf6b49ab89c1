// WebViewScreen: the plug-in's exit web view on the desktop. It loads the page the game
// prepared ("showWebView" with an address) and shows what a player needs of it: the promoted
// game's picture and name, taken from the page (its <title>, its first <img> and its store
// link), with buttons that say what they do — get the promoted game, rate this game, back to
// the game, leave the game. Each button answers the game's WebViewCallback as the page's own
// links would ("close", "no", "rateit" or the promoted package). Its canvas lies above the
// game and the play-games screens but below the ad, the store and the native dialogs, so a
// store page it opens comes up over it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/net/net.h"
#include "engine/ui/resources.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "sdk/overlay/overlay.h"

namespace kel::sdk {

inline constexpr int kWebViewScreenOrder = 1050;
/// The game the exit page promotes when its page names none (a device setting can change it).
inline constexpr const char* kDefaultPromotedPackage = "com.vantrel.offroadrally";

/// What the exit page shows of its page.
struct ExitPageContent {
  std::string title;       // the page's <title>; empty when it has none
  std::string pictureUrl;  // its first <img src>, made absolute against the page's address
  std::string package;     // the package of its first "market://details?id=" link
};

/// Reads `html`, the page found at `pageUrl`. Never fails: what is missing stays empty.
ExitPageContent ParseExitPage(std::string_view html, std::string_view pageUrl);

class WebViewScreen final : public OverlayPresenter {
 public:
  /// `promotedPackage`: the package the promotion button answers when the page names none.
  explicit WebViewScreen(std::string promotedPackage = kDefaultPromotedPackage);

  // The page's objects, for tests and the autoplay (null before the first frame).
  GameObject* Page() const { return page_.Get(); }
  /// The buttons by their answer: "close", "no", "rateit" or the promoted package.
  Button* ButtonFor(const std::string& answer) const;
  /// The package the promotion button answers now.
  const std::string& PromotedPackage() const { return content_.package.empty() ? promotedPackage_ : content_.package; }
  /// The promoted game's picture once it has arrived; null before.
  const std::shared_ptr<Texture>& Picture() const { return picture_; }
  const ExitPageContent& Content() const { return content_; }

  /// The web view stands for leaving the game; the back button still reaches the game under it
  /// (the game hides the page itself).
  bool ShowsOtherApp() const override { return NativeDevice::Get().webViewShown; }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  void Load(const std::string& url);
  void PollLoads();
  void Fill();

  std::string promotedPackage_;
  std::string loadedUrl_;
  std::unique_ptr<WebRequest> pageRequest_, pictureRequest_;
  ExitPageContent content_;
  std::shared_ptr<Texture> picture_;
  Ref<GameObject> page_, pictureFrame_;
  Ref<Text> title_, name_, address_;
  Ref<RawImage> pictureView_;
  Ref<Button> close_, no_, rate_, package_;
};

}  // namespace kel::sdk
