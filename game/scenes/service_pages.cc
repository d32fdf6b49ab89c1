// The rate, share and exit pages: layout and wiring.
#include "game/scenes/service_pages.h"

#include <string>

#include "game/art/ui_art.h"
#include "game/scenes/page_art.h"
#include "game/scenes/page_kit.h"

namespace kelvora {

// Builds the rate, share and exit pages on the canvas handed in, and returns for each a struct of
// pointers to the parts a host may need. Each builder lays a cover, puts a card on it and places
// the controls on the card. The rate and exit builders also add the page's script to the root and
// bind the buttons to it, whereas the share builder leaves its two buttons unbound for the host.
RatePopUpParts BuildRatePopUp(kel::Transform& canvas) {
  const UiArt& ui = ArtLibrary::Get();
  RatePopUpParts parts;
  kel::RectTransform& page = page::Cover(canvas, "RatePopUp");
  parts.root = &page.gameObject();
  parts.popUp = parts.root->AddComponent<RatePopUp_Vantrel>();
  kel::RectTransform& card = page::Card(page.transform(), {640, 420}, "ENJOYING THE GAME?");
  page::Subtitle(card.transform(), 116, 560, "Tap the stars to rate us");

  const auto dark = art::Star(96, false), lit = art::Star(96, true);
  kel::RectTransform& row = page::Place(card.transform(), "Stars", {0, 32}, {560, 110});
  // Star centres are 108 apart around the middle: i = 0 gives -216, 2 gives 0 and 4 gives 216. At
  // 96 wide that leaves 12 between stars, and the whole run of 528 fits the row's 560.
  for (int i = 0; i < 5; ++i) {
    // The star's name is its index: the tap reads it from there.
    kel::RectTransform& star = page::Place(row.transform(), std::to_string(i), {static_cast<float>(i - 2) * 108.f, 0}, {96, 96});
    star.gameObject().AddComponent<kel::Image>()->sprite = dark;
    star.gameObject().AddComponent<kel::Button>();
    star.gameObject().AddComponent<OnClickRate>();
    kel::RectTransform& shine = page::Place(star.transform(), "Lit", {0, 0}, {96, 96});
    auto* image = shine.gameObject().AddComponent<kel::Image>();
    image->sprite = lit;
    // The lit star covers the dark one exactly, so it must not take the tap: the Button and
    // OnClickRate are on the dark star beneath.
    image->raycastTarget = false;
    shine.gameObject().SetActive(false);
    // Added in loop order, so the index in this list equals the number in the star's name.
    parts.popUp->Stars.emplace_back(&star.gameObject());
  }

  // Rate and thank-you share one place: the stars decide which of them shows. Until one does,
  // a hint sits there; the button, drawn after it and larger, covers it.
  page::Label(page::Place(card.transform(), "Hint", {0, -76}, {240, 40}).transform(), "Text", "Pick your stars", 24,
              art::kSoftInk);
  // The handlers copy these two pointers instead of capturing `parts` by reference, a local that
  // is gone once the builder returns. The pop-up is a component of root, so it goes when root
  // does.
  kel::GameObject* root = parts.root;
  RatePopUp_Vantrel* popUp = parts.popUp;
  parts.rate = &page::Button(card.transform(), "RateButton", "RATE NOW", {0, -76}, {282, 94}, ui.buttonGreen, 32);
  page::OnClick(*parts.rate, [popUp, root] { popUp->RateButtonClicked(root); }, *popUp);
  parts.thankYou = &page::Button(card.transform(), "ThankYouButton", "SUBMIT", {0, -76}, {282, 94}, ui.buttonBlue, 32);
  page::OnClick(*parts.thankYou, [popUp, root] { popUp->ThankYouButtonClicked(root); }, *popUp);
  parts.later = &page::Button(card.transform(), "LaterButton", "LATER", {0, -158}, {180, 60}, ui.buttonPurple, 24);
  page::OnClick(*parts.later, [popUp, root] { popUp->CloseButton(root); }, *popUp);
  parts.rate->gameObject().SetActive(false);
  parts.thankYou->gameObject().SetActive(false);
  popUp->RateButton = &parts.rate->gameObject();
  popUp->ThankYouButton = &parts.thankYou->gameObject();
  popUp->LaterButton = &parts.later->gameObject();
  return parts;
}

SharePopUpParts BuildSharePopUp(kel::Transform& canvas) {
  const UiArt& ui = ArtLibrary::Get();
  SharePopUpParts parts;
  kel::RectTransform& page = page::Cover(canvas, "SharePopUp");
  parts.root = &page.gameObject();
  kel::RectTransform& card = page::Card(page.transform(), {640, 460}, "SHARE THE FUN");
  page::Subtitle(card.transform(), 116, 560, "Tell your friends about the game");
  parts.message = &page::Label(page::Place(card.transform(), "Message", {0, 30}, {560, 100}).transform(), "Text", "", 26,
                               art::kInk);
  parts.share = &page::Button(card.transform(), "ShareButton", "SHARE", {0, -86}, {282, 94}, ui.buttonBlue, 32);
  parts.close = &page::Button(card.transform(), "LaterButton", "LATER", {0, -174}, {180, 60}, ui.buttonPurple, 24);
  return parts;
}

ExitPageParts BuildExitPage(kel::Transform& canvas) {
  const UiArt& ui = ArtLibrary::Get();
  ExitPageParts parts;
  kel::RectTransform& page = page::Cover(canvas, "ExitPage");
  parts.root = &page.gameObject();
  parts.page = parts.root->AddComponent<ExitGamePage>();
  kel::RectTransform& card = page::Card(page.transform(), {780, 560}, "LEAVING ALREADY?");
  page::Subtitle(card.transform(), 176, 680, "Try another of our games before you go");

  kel::RectTransform& poster = page::Place(card.transform(), "ExitTexture", {0, 12}, {520, 260});
  auto* image = poster.gameObject().AddComponent<kel::Image>();
  // Drawn at the rectangle's own 520 by 260, so it is not stretched. The page's script is given
  // the Image and not the sprite, so the picture can be changed in place.
  image->sprite = art::Poster(520, 260);
  parts.page->exitTexture = image;
  parts.poster = poster.gameObject().AddComponent<kel::Button>();
  kel::RectTransform& tag = page::Place(poster.transform(), "Free", {186, 100}, {156, 52});
  tag.gameObject().AddComponent<kel::Image>()->sprite = ui.buttonGreen;
  page::Label(tag.transform(), "Text", "FREE", 24, art::kInk);

  ExitGamePage* exitPage = parts.page;
  // The pair stands evenly about the card's middle: at 264 wide, centres of -160 and 160 leave 56
  // between the buttons.
  parts.quit = &page::Button(card.transform(), "QuitButton", "QUIT", {-160, -202}, {264, 88}, ui.buttonRed, 32);
  page::OnClick(*parts.quit, [exitPage] { exitPage->onExitPage(); }, *exitPage);
  parts.stay = &page::Button(card.transform(), "StayButton", "STAY", {160, -202}, {264, 88}, ui.buttonGreen, 32);
  page::OnClick(*parts.stay, [exitPage] { exitPage->cancleQuit(); }, *exitPage);
  page::OnClick(*parts.poster, [exitPage] { exitPage->openExitgameURL(); }, *exitPage);
  return parts;
}

}  // namespace kelvora
