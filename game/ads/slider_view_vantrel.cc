// The more-games carousel: its items, the swipe rules and the page dots.
#include "game/ads/slider_view_vantrel.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "engine/ui/screen.h"
#include "game/ads/promotion_downloads.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/record/game_data_handler.h"

namespace kelvora {
namespace {

// Builds one page per promoted game that is not installed, then lets swipes and arrows pick the
// page in view. Start lays the pages out side by side once, and from then on ShowingItem is the
// shared state: the gesture code and Arrow change it, and Update slides the row towards it and
// repaints the dots. The last movement of a touch is kept in delta after the release, where its
// size serves as the speed of the slide. The dots and package names live in SliderMenuAdHandler,
// so both components work with the same numbering.
constexpr float kSlowest = 50;  // units a frame after a slow release
constexpr float kFastest = 100;
constexpr float kSlowBelow = 30;

kel::Vector3 Pointer() {
  kel::Vector2 p = kel::Input::MousePosition();
  return {p.x, p.y, 0};
}

}  // namespace

// Without a scaler the width is 0, which puts every page at the same position.
float SliderView_Vantrel::PageWidth() const { return UiScaler ? UiScaler->referenceResolution.x : 0; }

void SliderView_Vantrel::Start() {
  // BuildItems appends to items and to the row, so a second run would double the pages.
  if (built_) return;
  built_ = true;
  BuildItems();
}

void SliderView_Vantrel::BuildItems() {
  GameDataHandler* records = GameDataHandler::Instance.Get();
  SliderMenuAdHandler* icons = SliderMenuAdHandler::Instance.Get();
  if (!records || !records->GameData || !ItemTemplate || !Content) return;
  VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get();
  const auto& list = records->GameData->miniMoregames.Items();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Skipping an installed game leaves a gap in i but not in the pages. With four games and entry
    // 1 installed, the objects are Item0, Item2 and Item3, placed on pages 0, 1 and 2.
    if (bridge && bridge->IsGameAlreadyInstalled(list[i])) continue;
    kel::GameObject* item = kel::Instantiate(*ItemTemplate, &Content->transform());
    item->SetName("Item" + std::to_string(i));
    item->SetActive(true);
    if (auto* view = item->GetComponent<SliderView_Item_vantrel>()) view->MainView = ScrollView;
    item->transform().SetLocalScale(kel::Vector3::One());
    if (auto* rect = item->GetComponent<kel::RectTransform>())
      rect->SetAnchoredPosition({PageWidth() * static_cast<float>(items.size()), 0});
    // The count before the push is this item's page number, and so also the index of its dot.
    std::size_t n = items.size();
    items.push_back(item);
    if (icons && n < icons->Dots.size() && icons->Dots[n]) icons->Dots[n]->gameObject().SetActive(true);
    // The picture file is numbered by the position in the cached list, i, and not by the page
    // number n, because the download pass names its files that way.
    if (auto* picture = item->GetComponentInChildren<kel::Image>())
      StartCoroutine(LoadPictureInto(picture, PromotionPath(MiniGamePictureFile(static_cast<int>(i)))));
  }
  childCount = static_cast<std::int32_t>(items.size());
  Content->SetSizeWithCurrentAnchors(kel::RectTransform::Axis::Horizontal, PageWidth() * static_cast<float>(childCount));
  SetPromotionReport("carouselItems", childCount);
}

void SliderView_Vantrel::OnEnable() { delta.x = kFastest; }

void SliderView_Vantrel::NextItem() {
  ++ShowingItem;
  if (ShowingItem >= childCount) ShowingItem = 0;
}

// The max keeps the index at 0 when there are no pages, where childCount - 1 would give -1.
void SliderView_Vantrel::PreviousItemInRow() {
  --ShowingItem;
  if (ShowingItem < 0) ShowingItem = std::max(0, childCount - 1);
}

void SliderView_Vantrel::Arrow(const std::string& direction) {
  if (direction == "Left") PreviousItemInRow();
  if (direction == "Right") NextItem();
}

void SliderView_Vantrel::Update() {
  kel::Vector3 pointer = Pointer();
  if (kel::Input::GetMouseButtonDown(0)) {
    // firstPos stays at the start of the touch for the whole-distance test, while lastPos follows
    // the pointer frame by frame.
    lastPos = firstPos = pointer;
    isDragging = true;
    // A new touch starts with no movement: a tap (on an arrow, the store button) must not be
    // read as a swipe by the last movement of the previous gesture.
    delta = kel::Vector3::Zero();
  } else if (kel::Input::GetMouseButton(0)) {
    delta = pointer - lastPos;
    kel::Log::Debug("delta X : " + std::to_string(delta.x));
    kel::Log::Debug("delta Y : " + std::to_string(delta.y));
    lastPos = pointer;
  }
  if (kel::Input::GetMouseButtonUp(0)) {
    // A finger still moving at the release decides by its last direction alone: leftwards brings
    // the next item, however short the swipe.
    if (delta.x < 0) {
      NextItem();
    } else if (delta.x > 0) {
      PreviousItemInRow();
    } else {
      // The finger rested before the release, so the whole distance counts and must exceed a
      // quarter of the screen: on a width of 1080, more than 270. A plain tap covers less and
      // changes nothing.
      kel::Vector3 whole = pointer - firstPos;
      float quarter = static_cast<float>(kel::Screen::Width() / 4);
      if (whole.x < 0 && std::fabs(whole.x) > quarter) NextItem();
      if (whole.x > 0 && std::fabs(whole.x) > quarter) PreviousItemInRow();
      delta.x = kSlowest;
    }
    // The limits turn the last movement into a speed: 20 becomes 50, 64 stays 64 and 140 becomes
    // 100. The sign may be lost here because the glide uses the size alone.
    if (std::fabs(delta.x) < kSlowBelow)
      delta.x = kSlowest;
    else if (std::fabs(delta.x) > kFastest)
      delta.x = kFastest;
    isDragging = false;
  }
  // The row rests while a finger is down, so delta can follow the touch without moving it.
  if (!isDragging && Content) {
    float x = Content->AnchoredPosition().x;
    float target = -(PageWidth() * static_cast<float>(ShowingItem));
    float step = std::fabs(delta.x);
    // Landing exactly on the target once it is within one step prevents swinging around it. From
    // -900 to -1080 at 100 a frame, the row goes to -1000 and then to -1080.
    x = std::fabs(target - x) <= step ? target : x + (target > x ? step : -step);
    Content->SetAnchoredPosition({x, 0});
  }
  // PreviousItem starts at -1, so the first Update paints the dots even though item 0 is already
  // in view.
  if (ShowingItem != PreviousItem) {
    PreviousItem = ShowingItem;
    if (SliderMenuAdHandler* icons = SliderMenuAdHandler::Instance.Get())
      for (std::size_t k = 0; k < icons->Dots.size(); ++k)
        if (icons->Dots[k])
          icons->Dots[k]->sprite = static_cast<std::int32_t>(k) == ShowingItem ? CheckedImage : UnCheckedImage;
  }
}

void SliderView_Vantrel::SnapTo(kel::RectTransform& target) {
  if (!Content || !ScrollView) return;
  // The positions read below depend on the layout, so pending layout changes are applied first.
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->RefreshLayout();
  kel::Transform& view = ScrollView->transform();
  float contentX = view.InverseTransformPoint(Content->transform().Position()).x;
  float targetX = view.InverseTransformPoint(target.transform().Position()).x;
  Content->SetAnchoredPosition({contentX - targetX - static_cast<float>(kel::Screen::Width()) / 2, 0});
}

void SliderView_Item_vantrel::DownloadNow() {
  SliderMenuAdHandler* icons = SliderMenuAdHandler::Instance.Get();
  SliderView_Vantrel* carousel = SliderView_Vantrel::Instance.Get();
  // The page number indexes pkgs directly, so pkgs must hold the games in the order of the pages.
  // The range test covers a list that is empty or shorter than the row.
  if (!icons || !carousel || carousel->ShowingItem < 0 ||
      static_cast<std::size_t>(carousel->ShowingItem) >= icons->pkgs.size())
    return;
  kel::Application::OpenURL("market://details?id=" + icons->pkgs[static_cast<std::size_t>(carousel->ShowingItem)]);
}

}  // namespace kelvora
