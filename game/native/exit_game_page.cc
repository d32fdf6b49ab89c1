// The exit page.
#include "game/native/exit_game_page.h"

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"

namespace kelvora {

// Builds the page's picture once from the image the hub has already decoded, and ties the page's
// time on screen to the back stack. Each enabling pushes an entry whose action is cancleQuit; that
// method pops the top entry and hides the page, whether the stay button or the back button called
// it. Quitting and the store link go straight to the application and leave the stack alone.
void ExitGamePage::Start() {
  const PluginManager* hub = PluginManager::Instance.Get();
  kel::Image* image = exitTexture.Get();
  if (!hub || !image || !hub->gameExitTexture.IsValid()) return;  // the drawn poster stays
  const kel::DecodedImage& picture = hub->gameExitTexture;
  // The download's rows run from the top; a texture's from the bottom.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  // The rows are copied in reverse order into a new buffer of the same size: with a height of 4,
  // row 0 lands in row 3 and row 1 in row 2.
  std::vector<std::uint8_t> pixels(picture.rgba.size());
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(picture.height - 1 - y)));
  auto texture = std::make_shared<kel::Texture>(picture.width, picture.height, std::move(pixels), "ExitGame");
  image->sprite = std::make_shared<kel::Sprite>(
      texture, kel::Rect{0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)},
      kel::Vector2{0, 0}, "ExitGame");
}

void ExitGamePage::OnEnable() {
  StackManager* stack = StackManager::Registered.Get();
  if (!stack) return;
  // The entry holds a Ref and tests it when it runs, so an entry that outlives the page does
  // nothing.
  stack->Push(CallMethod{
      .MethodType = MethodType::NONPARAMETERIZED,
      .fun = [self = kel::Ref<ExitGamePage>(this)] {
        if (self) self->cancleQuit();
      },
  });
}

void ExitGamePage::onExitPage() {
  // The engine tells every component on the way out; the record is written then.
  kel::Application::Quit();
}

void ExitGamePage::cancleQuit() {
  if (SliderMenuAdHandler* promotion = SliderMenuAdHandler::Instance.Get()) promotion->ShowMenuAdIcon();
  StackManager* stack = StackManager::Registered.Get();
  // RemoveLast takes whatever is on top, so this relies on the page's own entry being the top one.
  if (VantrelLibHandler_Vantrel::Instance && stack && !stack->pages.empty()) stack->RemoveLast();
  gameObject().SetActive(false);
}

void ExitGamePage::openExitgameURL() {
  const ServerDataHandler* data = ServerDataHandler::Instance.Get();
  // Without a loaded document or a package name there is no store page to open, and the tap does
  // nothing.
  if (!data || !data->BaseData || data->BaseData->ExitGame.gamePackage.empty()) return;
  kel::Application::OpenURL("market://details?id=" + data->BaseData->ExitGame.gamePackage);
}

}  // namespace kelvora
