// The service pages any scene may place on its canvas: the star-rating pop-up, the share
// pop-up and the exit page. Each is built hidden; show its root to open it.
#pragma once

#include "engine/ui/ui.h"
#include "game/native/exit_game_page.h"
#include "game/native/rate_pop_up_vantrel.h"

namespace kelvora {

struct RatePopUpParts {
  kel::GameObject* root = nullptr;
  RatePopUp_Vantrel* popUp = nullptr;
  kel::Button* rate = nullptr;      // four or five stars: the store page
  kel::Button* thankYou = nullptr;  // one to three stars: thanks in the game
  kel::Button* later = nullptr;
};
/// The star pop-up: five stars named "0" … "4", and its three buttons bound to the pop-up's
/// operations (a host adds its own listeners after them, such as moving on).
RatePopUpParts BuildRatePopUp(kel::Transform& canvas);

struct SharePopUpParts {
  kel::GameObject* root = nullptr;
  kel::Text* message = nullptr;  // the host writes the share message here
  kel::Button* share = nullptr;
  kel::Button* close = nullptr;
};
/// The share pop-up; its host binds both buttons.
SharePopUpParts BuildSharePopUp(kel::Transform& canvas);

struct ExitPageParts {
  kel::GameObject* root = nullptr;
  ExitGamePage* page = nullptr;
  kel::Button* quit = nullptr;
  kel::Button* stay = nullptr;
  kel::Button* poster = nullptr;  // the promoted game's picture
};
/// The exit page, its buttons bound to ExitGamePage.
ExitPageParts BuildExitPage(kel::Transform& canvas);

}  // namespace kelvora
