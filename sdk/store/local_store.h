// LocalStore: the app store on the desktop. It takes the store's "market:" addresses — a
// game's page ("market://details?id=PACKAGE") or a publisher's list
// ("market://search?q=pub:NAME") — keeps every visit, and shows the page on a screen of its
// own until the player closes it. Nothing is installed or bought.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/overlay/overlay.h"

namespace kel::sdk {

inline constexpr int kStoreScreenOrder = 1150;

struct StorePage {
  enum class Kind { Game, Publisher } kind = Kind::Game;
  std::string name;  // the package identifier or the publisher's name
};

class LocalStore {
 public:
  static LocalStore& Get();
  void Reset();

  /// Opens the page of a "market:" address; anything else is logged and ignored. Registered
  /// with Application as the handler of the "market" scheme.
  void Open(std::string_view url);
  /// Reads a "market:" address; nullopt for anything that is not one.
  static std::optional<StorePage> Parse(std::string_view url);
  /// Routes "market:" addresses of Application::OpenURL here.
  static void InstallSchemeHandler();

  std::vector<StorePage> visits;  // every page opened, oldest first
  std::optional<StorePage> shown;  // the page on screen
  void Close() { shown.reset(); }
};

/// The store's page: the game's identifier or the publisher's name, with a close button.
class StoreScreen final : public OverlayPresenter {
 public:
  StoreScreen() : OverlayPresenter("StoreScreen", kStoreScreenOrder) {}
  Button* closeButton = nullptr;

  /// The back button closes the store page, as it leaves the store on a phone.
  bool HasModalScreen() const override { return LocalStore::Get().shown.has_value(); }
  void OnBackButton() override { LocalStore::Get().Close(); }
  bool ShowsOtherApp() const override { return LocalStore::Get().shown.has_value(); }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  Ref<GameObject> page_;
  Text* title_ = nullptr;
  Text* body_ = nullptr;
};

}  // namespace kel::sdk
