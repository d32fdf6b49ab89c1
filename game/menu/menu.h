// Menu: the controller of the menu scene. It plays the entrance animation of the main page and
// a slow scripted flight of the menu camera over the scenery, opens and closes the pages
// (settings, help, mode selection, theme selection, the loading overlay), switches the sound,
// pays the daily bonus on its claim button and loads the level scenes.
//
// Creation runs after the daily bonus controller's (the scene builder creates that first), so
// it knows whether the bonus page is open and the main page must wait for the claim.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"

namespace kelvora {

class Menu : public kel::Behaviour {
 public:
  /// The running menu controller, set when it starts; reads null once its scene is gone.
  static inline kel::Ref<Menu> obj;
  /// 1 sound on, 0 sound off; read from the store when the menu is created.
  static inline int _audiovol = 1;
  /// The level scene loaded last; the level's pages read and write it.
  static inline std::string loadedlevelname;

  // --- Scene references ---
  kel::Ref<kel::GameObject> cam;  // the menu camera
  kel::Ref<kel::GameObject> title, moregames, settings, startgame, helpbtn;  // main page
  kel::Ref<kel::GameObject> mpage, setpage, loading, helppage, helpblackbg, ThemeSelection;
  kel::Ref<kel::GameObject> LocalizationDropDownBtn;  // opens the language page
  kel::Ref<kel::GameObject> ModeSelectionBG;          // the mode selection pop-up
  kel::Ref<kel::GameObject> _moreGame_Popup;          // the more-games promotion icon slot
  kel::Ref<kel::Text> audiotxt;                       // the sound button's label
  kel::Ref<kel::Image> sound;                         // the sound button's picture
  std::shared_ptr<kel::Sprite> soundON, soundOFF;

  /// Cash paid on daily-bonus days 1 … 7 (editor values).
  std::array<int, 7> dailyCoins{};

  void Awake() override;
  void Start() override;

  // --- Main page ---
  /// Shows the main page with its entrance animation and starts the camera flight.
  void ShowMenu();
  /// The Play and More-games buttons' looping punch.
  void SetBlinker();
  /// The title image fully opaque again.
  void RestoreImg();
  /// Keeps the image colour's red, green and blue; sets its alpha to `val`.
  static void SetAlpha(kel::Image* img, float val);

  // --- The camera flight, five timed steps ---
  void moveCameraAction();
  void CameraRotate();
  void Cam();
  void MovZ();
  void XRot();

  // --- Sound ---
  /// Applies the stored sound setting to the listener volume and the sound button.
  void SoundSpriteUpdate();
  /// Toggles the sound setting.
  void Audio_Click();

  // --- Pages ---
  void OnSettingsClick();
  void OnHelpClick();
  /// Back to the main page from any menu page.
  void OnHomeClick();
  void OnNewPlayClick();
  void OnModeBackClick();
  void OnPlayClick();
  void RampTheme();
  void OnMissionTheme();
  void ThemeSelectionOn();
  void GameScene();
  void CityThemeButton();
  void AvatarThemeButton();
  void StartGame();

  // --- Services ---
  void OnMoreGamesClick();
  void onRampMoreGamesClick();
  void MenuFbShare();
  /// Signs in to play-games, or out when signed in.
  void GSignIn();
  /// The leaderboard (signing in first).
  void LeadeboardsShow();
  /// The achievements list (signing in first).
  void AchivementsShow();

  /// Pays the daily bonus and closes its page.
  void ClaimButtonClick();

 private:
  void LoadLevel(const char* sceneName);
};

}  // namespace kelvora
