// The game's UI pictures, drawn in code: buttons, panels, cards, icons, the logo and the
// loading mark. ArtLibrary keeps them for the whole run on a persistent object, so scenes that
// use them are built without drawing anything; each is painted when first needed.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/resources.h"

namespace kelvora {

struct UiArt {
  using SpritePtr = std::shared_ptr<kel::Sprite>;
  // Buttons: a rounded body with a darker lip and a gloss, on a soft shadow.
  SpritePtr buttonGreen, buttonOrange, buttonBlue, buttonRed, buttonPurple;  // 3 : 1
  SpritePtr roundBlue, roundOrange, roundGreen, roundRed;                    // 1 : 1
  // Panels and frames.
  SpritePtr panel;        // 3 : 2 dark panel with a light border
  SpritePtr panelWide;    // 2 : 1
  SpritePtr ribbon;       // the title ribbon on a panel, 4 : 1
  SpritePtr focusFrame;   // the keyboard-focus outline
  SpritePtr dayCard, dayCardToday;  // the daily bonus's day boxes, 3 : 4
  SpritePtr modeStunt, modeTask, modeAvatar;  // the mode pop-up's cards, 4 : 5
  SpritePtr cashBox;      // the cash display's plate, 4 : 1
  // Icons, white (or coloured where a colour is part of it) on transparent, square.
  SpritePtr iconGear, iconSoundOn, iconSoundOff, iconHelp, iconPlay, iconGlobe, iconTrophy, iconStar,
      iconShare, iconGames, iconPerson, iconCoin, iconGift, iconBack, iconClose, iconCheck;
  // The level's pages: pause, home, retry, like and the rewarded video's camera.
  SpritePtr iconPause, iconHome, iconRetry, iconLike, iconVideo;
  // The on-screen controls: a see-through round pad and a pedal plate (both light grey, tinted
  // by the Image's colour), and the arrows drawn on them.
  SpritePtr touchPad;    // 1 : 1
  SpritePtr touchPedal;  // 3 : 4
  SpritePtr iconArrowUp, iconArrowDown, iconArrowLeft, iconArrowRight;
  // The logo and the loading mark.
  SpritePtr logo;     // "KELVORA", 4 : 1
  SpritePtr spinner;  // a ring with a fading tail
  SpritePtr glow;     // a soft round light, stretched behind the splash's logo
  SpritePtr vignette; // dark edges over the 3D scenery
};

namespace art {
/// The glow picture's colour and alpha at its centre (straight alpha): its alpha falls with the
/// square of the distance to nothing at its edge.
inline constexpr kel::Color kGlowCentre{0.2f, 0.35f, 0.75f, 0.8f};
}  // namespace art

/// Every picture as its recipe: nothing is painted until a picture is first shown or read
/// (engine/ui/resources.h, painted textures).
std::shared_ptr<UiArt> MakeUiArt();
/// Every picture of `art`.
std::vector<UiArt::SpritePtr> Sprites(const UiArt& art);
/// Paints the pictures (all but the splash's) now, on a few threads: a few tens of milliseconds
/// of work done before a scene shows them.
void PaintAhead(const UiArt& art);

/// Keeps the pictures for the run, on a persistent object "UI Art" made on first use. When
/// the start-up has shown its first frame, the pictures the menu shows are painted ahead on a
/// worker (so the splash is not kept waiting for a core), and a scene that asks for them waits
/// for that; a run that starts elsewhere paints each picture when it is first shown. Pixels
/// that stay unshown from one scene's unloading to the next are let go.
class ArtLibrary : public kel::Behaviour {
 public:
  static inline kel::Ref<ArtLibrary> Instance;

  void Start() override;

  /// The pictures, for the splash: the logo, the loading mark and the glow may be shown; the
  /// others may be being painted on the worker.
  static const UiArt& Splash();
  /// Every picture, once the worker painting ahead (if any) is done.
  static const UiArt& Get();

 private:
  static ArtLibrary& Library();
  void Complete();
  void BeginPaintingAhead();
  kel::Routine AfterFirstFrame();
  std::shared_ptr<UiArt> art_;
  std::future<void> ahead_;
  bool complete_ = false;
  std::vector<bool> heldAtUnload_;  // by Sprites(): painted, not yet shown, when a scene unloaded
};

}  // namespace kelvora
