// The base scene's builder: the overlay a promotion picture is shown in.
#include "game/scenes/base_scene.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/ads/menu_ad_handler_vantrel.h"
#include "game/art/ui_art.h"
#include "game/scenes/menu_scene.h"

namespace kelvora {
namespace {

// Anchors on the parent's opposite corners with a zero size delta give the rect exactly its
// parent's size, so it keeps covering the canvas when the screen's proportions change.
kel::RectTransform& Stretched(const char* name, kel::Transform& parent) {
  kel::RectTransform& rt = kel::CreateUiObject(name, parent);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  return rt;
}

// The close button (the game's round red button with its cross), centred on the picture's
// upper-right corner.
kel::Button& BuildCloseButton(kel::Transform& picture) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& close = kel::CreateUiObject("Close", picture);
  close.SetAnchors({1, 1}, {1, 1});
  close.SetSizeDelta({76, 76});
  close.SetAnchoredPosition({-6, -6});
  close.gameObject().AddComponent<kel::Image>()->sprite = art.roundRed;
  kel::RectTransform& icon = kel::CreateUiObject("Icon", close.transform());
  icon.SetSizeDelta({38, 38});
  icon.SetAnchoredPosition({0, 2});
  auto* cross = icon.gameObject().AddComponent<kel::Image>();
  cross->sprite = art.iconClose;
  // Leaves the tap to the round image below the cross, on the object that carries the Button.
  cross->raycastTarget = false;
  return *close.gameObject().AddComponent<kel::Button>();
}

}  // namespace

void BuildBaseScene() {
  // The controller sits on an object of its own, outside the overlay, so hiding the overlay at the
  // end does not deactivate it.
  auto* controller = kel::GameObject::Create("BaseScene")->AddComponent<MenuAdHandler_Vantrel>();
  BuildSplash();

  auto* canvasObject = kel::GameObject::Create("MenuAdCanvas");
  canvasObject->AddComponent<kel::Canvas>()->sortingOrder = 20;  // above the splash
  auto* scaler = canvasObject->AddComponent<kel::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;

  // The overlay dims whatever lies below and takes every tap outside the picture.
  kel::RectTransform& overlay = Stretched("MenuAd", canvasObject->transform());
  overlay.gameObject().AddComponent<kel::Image>()->color = {0.02f, 0.02f, 0.04f, 0.82f};

  kel::RectTransform& picture = kel::CreateUiObject("menuAd", overlay.transform());
  picture.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  picture.SetSizeDelta({MenuAdHandler_Vantrel::kPictureArea.x, MenuAdHandler_Vantrel::kPictureArea.y});
  auto* image = picture.gameObject().AddComponent<kel::Image>();
  // The rect has the fixed size kPictureArea; a picture of other proportions is fitted into it
  // instead of being stretched.
  image->preserveAspect = true;
  auto* tap = picture.gameObject().AddComponent<kel::Button>();
  // Both taps capture this Ref instead of the raw pointer and test it before the call, so a tap
  // that comes after the controller is gone does nothing.
  kel::Ref<MenuAdHandler_Vantrel> handler = controller;
  tap->onClick.Add([handler] {
    if (handler) handler->OnAdClick();
  });
  BuildCloseButton(picture.transform()).onClick.Add([handler] {
    if (handler) handler->Close();
  });

  // The two fields differ only in case: MenuAd is the whole overlay object, menuAd the Image
  // inside it that shows the picture.
  controller->MenuAd = &overlay.gameObject();
  controller->menuAd = image;
  overlay.gameObject().SetActive(false);
}

}  // namespace kelvora
