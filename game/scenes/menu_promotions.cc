// The menu's promotions of the publisher's other games: the video panel on the main page, the
// more-games icon in the menu's icon slot, and the carousel page the icon opens.
#include "game/scenes/menu_promotions.h"

#include "game/ads/gif_ad_showing_handler.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/ads/slider_view_vantrel.h"
#include "game/art/ui_art.h"
#include "game/menu/menu.h"
#include "game/record/game_data_handler.h"
#include "game/scenes/ui_build.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

using namespace ui_build;
using kel::RectTransform;
using kel::Transform;
using kel::Vector2;

constexpr Vector2 kVideoSize{256, 144};
constexpr float kPageHeight = 560;

// The video panel on the right of the main page, under the more-games icon: a framed board the frames are drawn on, the
// promoted game's name under it; tapping the video opens the game's store page.
void BuildVideoPanel(Menu& menu) {
  RectTransform& panel = Rect("VideoPanel", menu.mpage->transform(), {1, 0.5f}, {-24, -124}, {kVideoSize.x + 12, kVideoSize.y + 42});
  Picture(panel, nullptr, {0.02f, 0.04f, 0.12f, 0.7f}).raycastTarget = false;
  RectTransform& frame = Rect("Frame", panel.transform(), {0.5f, 1}, {0, -6}, kVideoSize);
  RectTransform& board = Stretch("Board", frame.transform());
  auto* raw = board.gameObject().AddComponent<kel::RawImage>();
  RectTransform& name = Rect("GameName", panel.transform(), {0.5f, 0}, {0, 5}, {kVideoSize.x, 28});
  kel::Text& title = Label(name.transform(), "Text", "", 19);
  title.raycastTarget = false;
  // The handler sits on a child of the panel: the panel is what it shows and hides.
  kel::GameObject& player = kel::CreateUiObject("Player", panel.transform()).gameObject();
  auto* video = player.AddComponent<kel::VideoPlayer>();
  auto* handler = player.AddComponent<GifAdShowingHandler>();
  handler->board = raw;
  handler->videoPlayer = video;
  handler->GameName = &title;
  kel::Ref<GifAdShowingHandler> ref = handler;
  auto* tap = board.gameObject().AddComponent<kel::Button>();
  tap->targetGraphic = raw;
  tap->onClick.Add([ref] {
    if (GifAdShowingHandler* h = ref.Get()) h->onClick();
  });
}

// A round button with a sign on it ("<", ">") or an icon.
kel::Button& SignButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, const UiArt::SpritePtr& face,
                        const char* sign, const UiArt::SpritePtr& icon, std::function<void()> onClick) {
  RectTransform& rt = Rect(name, parent, anchor, offset, {84, 84});
  kel::Button& button = MakeButton(rt, face, std::move(onClick));
  if (sign) Label(Stretch("Sign", rt.transform()).transform(), "Text", sign, 44).raycastTarget = false;
  if (icon) Picture(Rect("Icon", rt.transform(), {0.5f, 0.5f}, {0, 2}, {42, 42}), icon).raycastTarget = false;
  return button;
}

// How many games the carousel may hold: the cached set, or the one the server offers now.
std::size_t PossibleItems() {
  std::size_t n = 0;
  if (GameDataHandler* records = GameDataHandler::Instance.Get(); records && records->GameData)
    n = records->GameData->miniMoregames.Count();
  if (ServerDataHandler* data = ServerDataHandler::Instance.Get(); data && data->CommonData)
    n = std::max(n, data->CommonData->MiniMoreGames.miniGamesPkg.size());
  return n;
}

// The carousel page on its own canvas above the menu: one full-width page per game (its
// picture and a store button), arrows, page dots and a close button.
void BuildSlider(SliderMenuAdHandler& handler) {
  const UiArt& art = ArtLibrary::Get();
  kel::Canvas& canvas = MakeCanvas("SliderCanvas", 30);
  auto* scaler = canvas.GetComponent<kel::CanvasScaler>();
  scaler->matchWidthOrHeight = 0;  // one page is always the canvas's whole width
  RectTransform& page = Stretch("SliderMenuAd", canvas.transform());
  Picture(page, nullptr, {0.02f, 0.03f, 0.08f, 0.9f});
  handler.SliderMenuAd = &page.gameObject();

  RectTransform& view = Stretch("ScrollView", page.transform());
  view.gameObject().AddComponent<kel::RectMask2D>();
  // The row and its pages hang from their left edge: page k is in view at x = −1280 k.
  RectTransform& content = Rect("Content", view.transform(), {0, 0.5f}, {0, 10}, {1280, kPageHeight});
  content.SetPivot({0, 0.5f});
  content.SetAnchoredPosition({0, 10});

  RectTransform& item = Rect("Item", page.transform(), {0, 0.5f}, {0, 0}, {1280, kPageHeight});
  item.SetPivot({0, 0.5f});
  item.SetAnchoredPosition({0, 0});
  RectTransform& picture = Rect("Picture", item.transform(), {0.5f, 0.5f}, {0, 40}, {760, 471});
  Picture(picture, nullptr).preserveAspect = true;
  picture.gameObject().GetComponent<kel::Image>()->raycastTarget = false;
  auto* itemView = item.gameObject().AddComponent<SliderView_Item_vantrel>();
  kel::Ref<SliderView_Item_vantrel> itemRef = itemView;
  RectTransform& download = Rect("Download", item.transform(), {0.5f, 0.5f}, {0, -240}, {240, 80});
  MakeButton(download, art.buttonGreen, [itemRef] {
    if (SliderView_Item_vantrel* i = itemRef.Get()) i->DownloadNow();
  });
  Picture(Rect("Icon", download.transform(), {0.5f, 0.5f}, {0, 3}, {46, 46}), art.iconPlay).raycastTarget = false;
  item.gameObject().SetActive(false);

  auto* carousel = view.gameObject().AddComponent<SliderView_Vantrel>();
  carousel->Content = &content;
  carousel->ScrollView = &view;
  carousel->ItemTemplate = &item.gameObject();
  carousel->UiScaler = scaler;
  carousel->CheckedImage = art.roundOrange;
  carousel->UnCheckedImage = art.roundBlue;
  kel::Ref<SliderView_Vantrel> ref = carousel;
  SignButton("Left", page.transform(), {0, 0.5f}, {36, 40}, art.roundBlue, "<", nullptr, [ref] {
    if (SliderView_Vantrel* c = ref.Get()) c->Arrow("Left");
  });
  SignButton("Right", page.transform(), {1, 0.5f}, {-36, 40}, art.roundBlue, ">", nullptr, [ref] {
    if (SliderView_Vantrel* c = ref.Get()) c->Arrow("Right");
  });
  kel::Ref<SliderMenuAdHandler> owner = &handler;
  SignButton("Close", page.transform(), {1, 1}, {-28, -24}, art.roundRed, nullptr, art.iconClose, [owner] {
    if (SliderMenuAdHandler* h = owner.Get()) h->OnSliderAdClose();
  });

  std::size_t dots = PossibleItems();
  for (std::size_t i = 0; i < dots; ++i) {
    float x = (static_cast<float>(i) - static_cast<float>(dots - 1) / 2.f) * 40.f;
    RectTransform& dot = Rect("Dot" + std::to_string(i), page.transform(), {0.5f, 0}, {x, 28}, {24, 24});
    kel::Image& image = Picture(dot, art.roundBlue);
    image.raycastTarget = false;
    handler.Dots.push_back(&image);
    dot.gameObject().SetActive(false);
  }
  page.gameObject().SetActive(false);
}

}  // namespace

void BuildMenuPromotions(Menu& menu) {
  BuildVideoPanel(menu);

  auto* handler = kel::GameObject::Create("MoreGamesPromotion")->AddComponent<SliderMenuAdHandler>();
  // The icon in the menu's icon slot: the slot is its frame, shown and hidden by the menu's pages.
  RectTransform& icon = Stretch("Icon", menu._moreGame_Popup->transform(), 6);
  kel::Image& image = Picture(icon, nullptr);
  image.preserveAspect = true;
  kel::Ref<SliderMenuAdHandler> ref = handler;
  auto* tap = icon.gameObject().AddComponent<kel::Button>();
  tap->onClick.Add([ref] {
    if (SliderMenuAdHandler* h = ref.Get()) h->OnIconClick();
  });
  handler->SliderMenuAdIcon = &image;
  icon.gameObject().SetActive(false);
  BuildSlider(*handler);
}

}  // namespace kelvora
