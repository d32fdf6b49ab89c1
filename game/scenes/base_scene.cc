// The base scene's builder: the overlay a promotion picture is shown in.
#include "game/scenes/base_scene.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/ads/menu_ad_handler_vantrel.h"

namespace kelvora {
namespace {

kel::RectTransform& Stretched(const char* name, kel::Transform& parent) {
  kel::RectTransform& rt = kel::CreateUiObject(name, parent);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  return rt;
}

// The close button, centred on the picture's upper-right corner.
kel::Button& BuildCloseButton(kel::Transform& picture) {
  kel::RectTransform& close = kel::CreateUiObject("Close", picture);
  close.SetAnchors({1, 1}, {1, 1});
  close.SetSizeDelta({68, 68});
  close.SetAnchoredPosition({-4, -4});
  auto* back = close.gameObject().AddComponent<kel::Image>();
  back->color = {0.12f, 0.12f, 0.14f, 0.95f};
  kel::RectTransform& ring = kel::CreateUiObject("Ring", close.transform());
  ring.SetAnchors({0, 0}, {1, 1});
  ring.SetSizeDelta({-8, -8});
  auto* inner = ring.gameObject().AddComponent<kel::Image>();
  inner->color = {0.85f, 0.2f, 0.2f, 1};
  inner->raycastTarget = false;
  kel::RectTransform& label = Stretched("Text", ring.transform());
  auto* text = label.gameObject().AddComponent<kel::Text>();
  text->text = "X";
  text->fontSize = 38;
  text->alignment = kel::TextAnchor::MiddleCenter;
  text->color = kel::Color::White();
  text->raycastTarget = false;
  return *close.gameObject().AddComponent<kel::Button>();
}

}  // namespace

void BuildBaseScene() {
  auto* controller = kel::GameObject::Create("BaseScene")->AddComponent<MenuAdHandler_Vantrel>();

  auto* canvasObject = kel::GameObject::Create("MenuAdCanvas");
  canvasObject->AddComponent<kel::Canvas>()->sortingOrder = 10;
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
  image->preserveAspect = true;
  auto* tap = picture.gameObject().AddComponent<kel::Button>();
  kel::Ref<MenuAdHandler_Vantrel> handler = controller;
  tap->onClick.Add([handler] {
    if (handler) handler->OnAdClick();
  });
  BuildCloseButton(picture.transform()).onClick.Add([handler] {
    if (handler) handler->Close();
  });

  controller->MenuAd = &overlay.gameObject();
  controller->menuAd = image;
  overlay.gameObject().SetActive(false);
}

}  // namespace kelvora
