// The game's UI pictures, drawn in code: buttons, panels, cards, icons, the logo and the
// loading mark. ArtLibrary draws them once and keeps them for the whole run on a persistent
// object, so scenes that use them are built without drawing anything.
#pragma once

#include <future>
#include <memory>
#include <string>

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

/// Draws the start-up splash's pictures only: the logo and the loading mark (quick).
std::shared_ptr<UiArt> DrawSplashArt();
/// Draws every other picture into `art` (a few tens of milliseconds of work, spread over a few
/// threads; the pictures are plain data until they are handed to the renderer).
void DrawUiArt(UiArt& art);

/// Keeps the drawn pictures for the run, on a persistent object "UI Art" made on first use.
/// The splash's pictures come first; the rest are drawn on a worker once the first frame has
/// been shown (so the splash is not kept waiting for a core), and a scene that asks for them
/// before they are done waits for them (drawing them at once if the worker never started).
class ArtLibrary : public kel::Behaviour {
 public:
  static inline kel::Ref<ArtLibrary> Instance;

  void Start() override;

  /// The logo and the loading mark (other pictures may still be null).
  static const UiArt& Splash();
  /// Every picture, drawn now if not yet drawn.
  static const UiArt& Get();

 private:
  static ArtLibrary& Library();
  void Complete();
  void BeginRest();
  kel::Routine AfterFirstFrame();
  std::shared_ptr<UiArt> art_;
  std::shared_future<std::shared_ptr<UiArt>> rest_;  // the whole set, once the worker is done
  bool complete_ = false;
};

}  // namespace kelvora
