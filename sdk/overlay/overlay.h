// What the desktop stand-ins of the outside services show over the game: each service has
// one persistent canvas, sorted above every page of the game, built by a presenter system
// the first frame it runs (and again should something destroy it). The presenter reads its
// service's state every frame and shows or hides its screens; the screens' buttons answer the
// service as the player's taps on a phone would. Headless, the same objects exist, so tests
// and the autoplay press them with EventSystem::Click.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace kel::sdk {

/// Sorting orders of the service canvases: above the game's own pages (which stay below
/// 1000), the ad above the play-games screen and the exit web view (1050), the store and the
/// browser above the ad, the native dialogs above them all, toasts on top.
inline constexpr int kPlayGamesScreenOrder = 1000;
inline constexpr int kAdScreenOrder = 1100;
inline constexpr int kNativeScreensOrder = 1200;

namespace overlay {

inline const Color kDim{0, 0, 0, 0.6f};
inline const Color kCard{0.97f, 0.97f, 0.97f, 1};
inline const Color kInk{0.13f, 0.13f, 0.13f, 1};
inline const Color kAccent{0.10f, 0.45f, 0.85f, 1};
inline const Color kPlain{0.85f, 0.85f, 0.87f, 1};

/// A child rect of `parent` between the anchors, grown by `sizeDelta`, at `position` from
/// the anchors' reference point; with an image of `color` when its alpha is above 0.
RectTransform& Box(Transform& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                   Vector2 position, Color color);
/// A rect over the whole parent that takes pointer events (a dimmed background that blocks
/// the game below a dialog).
RectTransform& Cover(Transform& parent, std::string name, Color color);
/// A text filling `parent` (inset by `inset` canvas units), centred unless told otherwise.
Text& Label(Transform& parent, std::string name, int fontSize, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter, Vector2 inset = {16, 8});
/// A button of `size` at `position` from the parent's bottom centre, with a caption.
Button& MakeButton(Transform& parent, std::string name, const std::string& caption, Vector2 position, Vector2 size,
                   Color color, std::function<void()> onClick);

}  // namespace overlay

/// Base of the presenters: builds the persistent canvas lazily and keeps it, then calls Sync
/// every frame after the behaviours' Update.
class OverlayPresenter : public System {
 public:
  OverlayPresenter(std::string canvasName, int sortingOrder)
      : canvasName_(std::move(canvasName)), sortingOrder_(sortingOrder) {}
  void Update(const FrameTime& frame) final;
  /// The canvas's object (built on the first frame), or null before it.
  GameObject* Root() const { return root_.Get(); }
  int SortingOrder() const { return sortingOrder_; }

  /// Whether a screen of this service that takes the back button is open now (a dialog, an ad,
  /// a store page), read from the service's state.
  virtual bool HasModalScreen() const { return false; }
  /// The back button, pressed while this service's modal screen is the topmost: close it, or
  /// do nothing to keep the press (a dialog that cannot be cancelled, an ad that plays).
  virtual void OnBackButton() {}
  /// Whether a page that stands for another app (the store, the browser, a web page, an ad)
  /// is open now: on a phone the game would be in the background.
  virtual bool ShowsOtherApp() const { return false; }

 protected:
  /// Builds the screens under the canvas; all start hidden.
  virtual void Build(Transform& canvas) = 0;
  /// Shows, hides and fills the screens from the service's state.
  virtual void Sync(const FrameTime& frame) = 0;

 private:
  std::string canvasName_;
  int sortingOrder_;
  Ref<GameObject> root_;
};

/// The stand-ins' screens as the phone's windows over the game, one system per engine:
/// - the back button (Escape, the gamepad's B) goes to the topmost open modal screen and never reaches the game
///   below it (read before the behaviours' Update);
/// - while a page that stands for another app is open the game is away: the first such page
///   to open posts OnApplicationPause(true), then OnApplicationFocus(false); the last to close
///   posts OnApplicationPause(false), then OnApplicationFocus(true), once each, as leaving the
///   game and coming back does on a phone. Checked after the behaviours' Update each frame, so
///   the events arrive at the start of the next frame.
class ServiceWindows final : public System {
 public:
  void PreUpdate(const FrameTime& frame) override;
  void LateUpdate(const FrameTime& frame) override;
  /// Whether the game is away behind a page that stands for another app.
  bool Away() const { return away_; }

 private:
  bool away_ = false;
};

}  // namespace kel::sdk
