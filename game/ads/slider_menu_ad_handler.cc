// The more-games icon and the carousel page it opens.
#include "game/ads/slider_menu_ad_handler.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/ads/promotion_downloads.h"
#include "game/ads/slider_view_vantrel.h"
#include "game/native/stack_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/record/game_data_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

const GameData* Record() {
  GameDataHandler* records = GameDataHandler::Instance.Get();
  return records ? records->GameData.get() : nullptr;
}

// Without the native bridge a package counts as not installed, so it stays a candidate for
// promotion.
bool Installed(const std::string& package) {
  VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get();
  return bridge && bridge->IsGameAlreadyInstalled(package);
}

}  // namespace

// Online with the feature enabled, the cached list must match the configured version: stored 3
// against configured 4 is unusable until the record catches up. In the other cases there is no
// version to hold it to, and a list that is not empty will do.
bool SliderMenuAdHandler::CacheUsable() {
  const GameData* record = Record();
  if (!record) return false;
  PluginManager* hub = PluginManager::Instance.Get();
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  const CommonData* common = data ? data->CommonData.get() : nullptr;
  bool online = hub && hub->isInternetAvailable;
  if (online && common && common->MiniMoreGames.isEnabled)
    return !record->miniMoregames.Empty() && record->miniMoregamesVersion == common->MiniMoreGames.version;
  return !record->miniMoregames.Empty();
}

void SliderMenuAdHandler::CollectCandidates() {
  const GameData* record = Record();
  if (!record) return;
  // The search in pkgs keeps repeated calls from adding a package twice; entries already there
  // stay in their order.
  for (const std::string& package : record->miniMoregames)
    if (!Installed(package) && std::find(pkgs.begin(), pkgs.end(), package) == pkgs.end()) pkgs.push_back(package);
}

void SliderMenuAdHandler::ShowMenuAdIcon() {
  if (!CacheUsable()) return;
  CollectCandidates();
  StartCoroutine(IconRoutine());
}

kel::Routine SliderMenuAdHandler::IconRoutine() {
  const GameData* record = Record();
  if (pkgs.empty() || !record) co_return;
  // The size is passed as the upper bound, which relies on Range excluding it; the empty list has
  // been ruled out above.
  iconIndex = kel::Random::Range(0, static_cast<int>(pkgs.size()));
  const auto& list = record->miniMoregames.Items();
  // Files are numbered by place in the full recorded list, not in pkgs. With A, B, C recorded and
  // A installed, pkgs is B, C; iconIndex 0 means B, whose place is 1, so "/AD1_I.png" is read.
  auto at = std::find(list.begin(), list.end(), pkgs[static_cast<std::size_t>(iconIndex)]);
  if (at == list.end()) co_return;
  int fileIndex = static_cast<int>(at - list.begin());
  LocalPicture picture(PromotionPath(MiniGameIconFile(fileIndex)));
  co_await kel::WaitFor(*picture.request);
  std::shared_ptr<kel::Texture> texture = picture.Take();
  // The icon is tested after the wait because the scene may have changed during it. A picture that
  // cannot be read leaves the icon as it was.
  if (!texture || !SliderMenuAdIcon) co_return;
  SliderMenuAdIcon->sprite = kel::Sprite::FromTexture(texture);
  SliderMenuAdIcon->gameObject().SetActive(true);
  if (kel::Transform* frame = SliderMenuAdIcon->transform().Parent()) frame->gameObject().SetActive(true);
  RunReport::Append("promotionIcons", pkgs[static_cast<std::size_t>(iconIndex)]);
}

void SliderMenuAdHandler::ShowMenuAdSlider() {
  if (CacheUsable() && SliderMenuAd) SliderMenuAd->SetActive(true);
}

void SliderMenuAdHandler::OnIconClick() {
  if (!SliderMenuAd) return;
  SliderMenuAd->SetActive(true);
  if (SliderView_Vantrel* carousel = SliderView_Vantrel::Instance.Get()) {
    carousel->isDragging = true;
    // iconIndex is a place in pkgs, not a file number, so the carousel's items must follow the
    // same order to open on the game shown by the icon.
    carousel->ShowingItem = iconIndex;
    carousel->isDragging = false;
  }
  if (StackManager* stack = StackManager::Registered.Get()) {
    // The stack entry may outlive this object, so it holds a Ref and does nothing when the handler
    // is gone.
    kel::Ref<SliderMenuAdHandler> self = this;
    stack->Push({.MethodType = MethodType::NONPARAMETERIZED, .fun = [self] {
                   if (SliderMenuAdHandler* handler = self.Get()) handler->OnSliderAdClose();
                 }});
  }
}

void SliderMenuAdHandler::OnSliderAdClose() {
  if (VantrelLibHandler_Vantrel::Instance)
    if (StackManager* stack = StackManager::Registered.Get()) stack->RemoveLast();
  if (SliderMenuAd) SliderMenuAd->SetActive(false);
  // Closing draws again from pkgs, so the icon may show another game afterwards.
  StartCoroutine(IconRoutine());
}

// Undoes both activations made by IconRoutine, the icon and its parent frame. The candidates and
// iconIndex are kept.
void SliderMenuAdHandler::ShowMoreGamesSideOff() {
  if (!SliderMenuAdIcon) return;
  SliderMenuAdIcon->gameObject().SetActive(false);
  if (kel::Transform* frame = SliderMenuAdIcon->transform().Parent()) frame->gameObject().SetActive(false);
}

}  // namespace kelvora
