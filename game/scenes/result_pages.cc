// The result pages: layout, pictures and wiring of the level-complete, fail and pause pages,
// the pop-ups, the loading overlay and the level's home and pause buttons.
#include "game/scenes/result_pages.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/art/ui_art.h"
#include "game/gameplay/level_hud.h"
#include "game/menu/spinner.h"
#include "game/result/confetti.h"
#include "game/scenes/page_art.h"
#include "game/scenes/options_page.h"
#include "game/scenes/page_kit.h"
#include "game/scenes/service_pages.h"
#include "game/scenes/ui_kit.h"
#include "game/services/settings.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::TextAnchor;
using kel::Vector2;
using Handler = void (LevelComplete::*)();

const Color kGold{1.f, 0.82f, 0.25f, 1};
const Color kMuted{0.75f, 0.82f, 0.95f, 1};
const Color kWell{0.02f, 0.04f, 0.1f, 0.55f};

// A listener that runs `handler` on the controller while it lives.
std::function<void()> Call(LevelComplete& lc, Handler handler) {
  return [page = kel::Ref<LevelComplete>(&lc), handler] {
    if (LevelComplete* p = page.Get()) (p->*handler)();
  };
}

kel::Image& PictureAt(kel::Transform& parent, std::string name, Vector2 position, Vector2 size,
                      std::shared_ptr<kel::Sprite> sprite, Color color = Color::White()) {
  kel::RectTransform& rect = page::Place(parent, std::move(name), position, size);
  auto* image = rect.gameObject().AddComponent<kel::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return *image;
}

// A text in its own rect, centred at `position`.
kel::Text& TextIn(kel::Transform& parent, std::string name, Vector2 position, Vector2 size, const std::string& key,
                  int fontSize, Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
  return page::Label(page::Place(parent, std::move(name), position, size).transform(), "Text", key, fontSize, color,
                     alignment);
}

// A wide button of the game's art with a caption and, when given, an icon at its left.
kel::Button& WideButton(kel::Transform& parent, std::string name, const std::string& key, Vector2 position, Vector2 size,
                        const std::shared_ptr<kel::Sprite>& face, std::function<void()> onClick, const kel::Object& owner,
                        const std::shared_ptr<kel::Sprite>& icon = nullptr, int fontSize = 30) {
  kel::Button& button = page::Button(parent, std::move(name), key, position, size, face, fontSize);
  if (icon) {
    const float s = size.y * 0.5f;
    PictureAt(button.transform(), "Icon", {-size.x / 2 + size.y * 0.55f, size.y * 0.04f}, {s, s}, icon);
    // The caption makes room for the icon.
    if (kel::Transform* caption = button.transform().Find("Caption")) {
      auto* rect = caption->gameObject().GetComponent<kel::RectTransform>();
      rect->SetAnchoredPosition({size.y * 0.3f, size.y * 0.04f});
      rect->SetSizeDelta({size.x - size.y * 1.2f, size.y * 0.6f});
    }
  }
  page::OnClick(button, std::move(onClick), owner);
  return button;
}

// A round button with an icon, and a caption under it when `key` is given.
kel::Button& RoundButton(kel::Transform& parent, std::string name, Vector2 position, float size,
                         const std::shared_ptr<kel::Sprite>& face, const std::shared_ptr<kel::Sprite>& icon,
                         std::function<void()> onClick, const kel::Object& owner, const std::string& key = "") {
  kel::RectTransform& rect = page::Place(parent, std::move(name), position, {size, size});
  rect.gameObject().AddComponent<kel::Image>()->sprite = face;
  PictureAt(rect.transform(), "Icon", {0, size * 0.03f}, {size * 0.52f, size * 0.52f}, icon);
  if (!key.empty()) TextIn(rect.transform(), "Caption", {0, -size * 0.5f - 14}, {size + 60, 26}, key, 18, kMuted);
  auto& button = *rect.gameObject().AddComponent<kel::Button>();
  page::OnClick(button, std::move(onClick), owner);
  return button;
}

// A small gold tag on a button's corner ("x2", "+500").
void Badge(kel::Transform& button, Vector2 position, const std::string& words) {
  kel::RectTransform& tag = page::Place(button, "Badge", position, {86, 40});
  auto* plate = tag.gameObject().AddComponent<kel::Image>();
  plate->sprite = ArtLibrary::Get().buttonRed;
  plate->raycastTarget = false;
  kel::Text& text = page::Label(tag.transform(), "Text", "", 22, Color::White());
  text.text = words;
}

// Keyboard and gamepad focus while the page shows: its first button is selected.
void FocusOn(kel::GameObject& page, std::vector<kel::GameObject*> buttons) {
  auto* focus = page.AddComponent<PanelFocus>();
  for (kel::GameObject* b : buttons) focus->buttons.emplace_back(b);
}

void BuildHudButtons(kel::Transform& canvas, LevelComplete& lc) {
  const UiArt& art = ArtLibrary::Get();
  // Both sit left of the minimap; the player on foot sees home, the driver pause.
  kel::RectTransform& home = ui_kit::Rect("HomeButton", canvas, {1, 1}, {-226, -22}, {84, 84});
  home.gameObject().AddComponent<kel::Image>()->sprite = art.roundBlue;
  PictureAt(home.transform(), "Icon", {0, 3}, {44, 44}, art.iconHome);
  page::OnClick(*home.gameObject().AddComponent<kel::Button>(), Call(lc, &LevelComplete::OnHomeClick), lc);
  lc.HomeButton = &home.gameObject();

  kel::RectTransform& pause = ui_kit::Rect("pausebtn", canvas, {1, 1}, {-226, -22}, {84, 84});
  pause.gameObject().AddComponent<kel::Image>()->sprite = art.roundOrange;
  PictureAt(pause.transform(), "Icon", {0, 3}, {44, 44}, art.iconPause);
  page::OnClick(*pause.gameObject().AddComponent<kel::Button>(), Call(lc, &LevelComplete::OnPauseClick), lc);
  // The back button pauses a drive, unless a result page is up.
  pause.gameObject().AddComponent<BackButtonAction>()->action = [page = kel::Ref<LevelComplete>(&lc)] {
    LevelComplete* p = page.Get();
    const auto shown = [](const kel::Ref<kel::GameObject>& go) { return go && go->ActiveSelf(); };
    if (p && !shown(p->LCPage) && !shown(p->LevelFailBg)) p->OnPauseClick();
  };
  pause.gameObject().SetActive(false);
  lc.pausebtn = &pause.gameObject();
}

void BuildFailPage(kel::Transform& canvas, LevelComplete& lc) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& root = page::Cover(canvas, "LevelFailBg");
  lc.LevelFailBg = &root.gameObject();
  kel::RectTransform& card = page::Card(root.transform(), {640, 440}, "LEVEL FAILED");
  page::Subtitle(card.transform(), 118, 560, "Better luck next time!");
  kel::Button& retry = WideButton(card.transform(), "Retry", "RETRY", {0, 18}, {330, 100}, art.buttonGreen,
                                  Call(lc, &LevelComplete::pauseRetry), lc, art.iconRetry, 34);
  kel::Button& home = WideButton(card.transform(), "Home", "HOME", {-130, -118}, {240, 80}, art.buttonBlue,
                                 Call(lc, &LevelComplete::OnHomeClick), lc, art.iconHome, 26);
  kel::Button& more = WideButton(card.transform(), "MoreGames", "MORE GAMES", {130, -118}, {240, 80}, art.buttonPurple,
                                 Call(lc, &LevelComplete::ShowMoreGames), lc, art.iconGames, 24);
  FocusOn(root.gameObject(), {&retry.gameObject(), &home.gameObject(), &more.gameObject()});
}

void BuildPausePage(kel::Transform& canvas, LevelComplete& lc) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& root = page::Cover(canvas, "pausePage");
  lc.pausePage = &root.gameObject();
  kel::RectTransform& card = page::Card(root.transform(), {620, 520}, "PAUSED");
  page::Subtitle(card.transform(), 160, 540, "Take a breather");
  kel::Button& resume = WideButton(card.transform(), "Resume", "RESUME", {0, 56}, {340, 100}, art.buttonGreen,
                                   Call(lc, &LevelComplete::pauseClose), lc, art.iconPlay, 34);
  kel::Button& retry = WideButton(card.transform(), "Retry", "RETRY", {-128, -58}, {236, 84}, art.buttonOrange,
                                  Call(lc, &LevelComplete::pauseRetry), lc, art.iconRetry, 28);
  // The desktop options open over the paused level.
  kel::Button& options = WideButton(card.transform(), "Options", "OPTIONS", {128, -58}, {236, 84}, art.buttonBlue,
                                    [] { OpenOptionsPage(); }, lc, art.iconGear, 24);
  kel::Button& home = WideButton(card.transform(), "Home", "HOME", {-128, -170}, {236, 78}, art.buttonBlue,
                                 Call(lc, &LevelComplete::OnHomeClick), lc, art.iconHome, 26);
  kel::Button& more = WideButton(card.transform(), "MoreGames", "MORE GAMES", {128, -170}, {236, 78}, art.buttonPurple,
                                 Call(lc, &LevelComplete::pausemoregames), lc, art.iconGames, 22);
  FocusOn(root.gameObject(),
          {&resume.gameObject(), &retry.gameObject(), &options.gameObject(), &home.gameObject(), &more.gameObject()});
  // Escape (or B) resumes, as the resume button does.
  root.gameObject().AddComponent<BackButtonAction>()->action = Call(lc, &LevelComplete::pauseClose);
}

// The cash group: what this level paid and what the player has now.
void BuildCashGroup(kel::Transform& card, LevelComplete& lc) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& group = page::Place(card, "cashBtn", {240, 104}, {420, 160});
  group.gameObject().AddComponent<kel::Image>()->color = kWell;
  lc.cashBtn = &group.gameObject();
  TextIn(group.transform(), "Earned Label", {0, 56}, {400, 32}, "CASH EARNED", 24, kMuted);
  PictureAt(group.transform(), "Coin", {-110, 12}, {56, 56}, art.iconCoin);
  lc.bonuscash = &TextIn(group.transform(), "bonuscash", {40, 12}, {250, 62}, "", 54, kGold, TextAnchor::MiddleLeft);
  lc.bonuscash->text = "0";
  kel::RectTransform& line = page::Place(group.transform(), "Rule", {0, -30}, {370, 2});
  line.gameObject().AddComponent<kel::Image>()->color = {0.55f, 0.8f, 1.f, 0.35f};
  TextIn(group.transform(), "Total Label", {-90, -54}, {200, 32}, "TOTAL CASH", 22, kMuted, TextAnchor::MiddleLeft);
  lc.totalcash = &TextIn(group.transform(), "totalcash", {90, -54}, {190, 34}, "", 28, Color::White(), TextAnchor::MiddleRight);
  lc.totalcash->text = "0";
}

// The damage group: a gauge with its needle, the percentage and the bar under it.
void BuildDamageGroup(kel::Transform& card, LevelComplete& lc) {
  kel::RectTransform& group = page::Place(card, "damageSet", {-240, -158}, {420, 176});
  group.gameObject().AddComponent<kel::Image>()->color = kWell;
  lc.damageSet = &group.gameObject();
  TextIn(group.transform(), "Label", {-86, 64}, {220, 30}, "Vehicle damage", 22, kMuted, TextAnchor::MiddleLeft);
  PictureAt(group.transform(), "Dial", {-96, 0}, {200, 110}, art::DamageDial(200, 110));
  // The needle's picture is twice its length: its hub sits at the rect's centre, the dial's hub.
  kel::Image& needle = PictureAt(group.transform(), "damageneedle", {-96, -44}, {24, 156}, art::Needle(24, 156));
  needle.transform().SetLocalRotation(kel::Quaternion::Euler(0, 0, 90));
  lc.damageneedle = &needle.gameObject();
  lc.damagetxt = &TextIn(group.transform(), "damagetxt", {106, 4}, {190, 70}, "", 52, {1.f, 0.45f, 0.35f, 1});
  lc.damagetxt->text = "0 %";
  kel::RectTransform& back = page::Place(group.transform(), "Bar Back", {0, -68}, {390, 20});
  back.gameObject().AddComponent<kel::Image>()->color = {0.12f, 0.15f, 0.24f, 1};
  kel::Image& bar = ui_kit::Bar("damageBar", back.transform(), {390, 20}, {0.95f, 0.35f, 0.2f, 1});
  lc.damageBar = &bar;
}

kel::Button* BuildCompletePage(kel::Transform& canvas, LevelComplete& lc, const ResultPagesDef& def) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& root = page::Cover(canvas, "LCPage");
  lc.LCPage = &root.gameObject();
  // The warm glow behind the card, drawn with the page's dimming in one layer: a software
  // rasteriser blends every pixel of the window once instead of twice, and looks up no
  // picture for it. The cover keeps its hit area, clear.
  kel::RectTransform& glowRect = page::Place(root.transform(), "Glow", {0, 40}, {1400, 900});
  auto* glow = glowRect.gameObject().AddComponent<kel::RadialGlow>();
  const Color warm{1.f, 0.85f, 0.4f, 0.8f};
  glow->color = {art::kGlowCentre.r * warm.r, art::kGlowCentre.g * warm.g, art::kGlowCentre.b * warm.b, art::kGlowCentre.a * warm.a};
  glow->raycastTarget = false;
  if (auto* dim = root.gameObject().GetComponent<kel::Image>()) {
    glow->backdrop = dim->color;
    dim->color.a = 0;
  }

  kel::RectTransform& card = page::Card(root.transform(), {960, 540}, "LEVEL COMPLETE", {0, -34});
  // The title ribbon is the page's title image; the stars crown it.
  if (kel::Transform* ribbon = card.transform().Find("Ribbon")) {
    lc.AwesomeImage = &ribbon->gameObject();
    kel::Image& stars = PictureAt(*ribbon, "Stars", {0, 62}, {280, 84}, art::TitleStars(280, 84));
    stars.transform().SetSiblingIndex(0);
  }
  // The second cash display: the player's wallet in the card's corner.
  kel::RectTransform& wallet = page::Place(card.transform(), "Wallet", {-368, 226}, {180, 48});
  wallet.gameObject().AddComponent<kel::Image>()->sprite = art.cashBox;
  PictureAt(wallet.transform(), "Coin", {-66, 0}, {36, 36}, art.iconCoin);
  lc.availablecash = &TextIn(wallet.transform(), "availablecash", {16, 0}, {120, 40}, "", 24, kGold);
  lc.availablecash->text = "0";

  // The picture slot: the frame with its camera mark, and over it the screenshot once there
  // is one (clear until then).
  kel::Image& frame = PictureAt(card.transform(), "Photo Frame", {-240, 68}, {400, 225}, art::PhotoSlot(400, 225));
  kel::Image& shot = PictureAt(frame.transform(), "screenshot", {0, 0}, {388, 213}, nullptr, {1, 1, 1, 0});
  shot.preserveAspect = true;
  lc.screenshot = &shot;
  BuildDamageGroup(card.transform(), lc);
  if (!def.damageDisplay) {
    // A page without the gauge: nothing is assessed, and the picture takes the column.
    lc.damageSet->SetActive(false);
    lc.damagetxt.Reset();
    lc.damageneedle.Reset();
    if (auto* rect = frame.gameObject().GetComponent<kel::RectTransform>()) {
      rect->SetAnchoredPosition({-240, -20});
      rect->SetSizeDelta({420, 400});
    }
    frame.sprite = art::PhotoSlot(420, 400);
    if (auto* rect = shot.gameObject().GetComponent<kel::RectTransform>()) rect->SetSizeDelta({404, 384});
  }
  BuildCashGroup(card.transform(), lc);

  kel::RectTransform& pulse = page::Place(card.transform(), "doubleRewardbtn", {240, -28}, {400, 92});
  lc.doubleRewardbtn = &pulse.gameObject();
  kel::Button& doubled = WideButton(pulse.transform(), "DoubleReward", "DOUBLE REWARD", {0, 0}, {400, 92}, art.buttonOrange,
                                    Call(lc, &LevelComplete::Reward2X), lc, art.iconVideo, 32);
  lc.doublereward = &doubled;
  Badge(doubled.transform(), {168, 30}, "x2");
  kel::Button& free = WideButton(card.transform(), "FreeCash", "FREE CASH", {240, -120}, {340, 72}, art.buttonBlue,
                                 Call(lc, &LevelComplete::FreeCashClick), lc, art.iconGift, 26);
  Badge(free.transform(), {142, 26}, "+500");

  kel::RectTransform& group = page::Place(card.transform(), "nxtbtns", {240, -212}, {420, 88});
  lc.nxtbtns = &group.gameObject();
  kel::Button& next = WideButton(group.transform(), "Next", "NEXT", {84, 0}, {240, 86}, art.buttonGreen,
                                 def.onNext ? def.onNext : Call(lc, &LevelComplete::OnNextClick), lc, art.iconPlay, 34);
  kel::Button& retry = RoundButton(group.transform(), "Retry", {-86, 0}, 80, art.roundOrange, art.iconRetry,
                                   Call(lc, &LevelComplete::OnRetryClick), lc);
  kel::Button& home = RoundButton(group.transform(), "Home", {-172, 0}, 80, art.roundBlue, art.iconHome,
                                  Call(lc, &LevelComplete::OnHomeClick), lc);

  // Like, more games and share in the top right corner; the first two rise in from below.
  kel::RectTransform& like = page::Place(card.transform(), "flikeBtn", {300, 226}, {60, 60});
  lc.flikeBtn = &like.gameObject();
  kel::Button& likeButton = RoundButton(like.transform(), "Like", {0, 0}, 58, art.roundBlue, art.iconLike,
                                        Call(lc, &LevelComplete::OnLCLikeClick), lc);
  kel::RectTransform& more = page::Place(card.transform(), "TryMoreBtn", {370, 226}, {60, 60});
  lc.TryMoreBtn = &more.gameObject();
  kel::Button& moreButton = RoundButton(more.transform(), "MoreGames", {0, 0}, 58, art.roundGreen, art.iconGames,
                                        Call(lc, &LevelComplete::OnLCMoreGamesClick), lc);
  kel::Button& share = RoundButton(card.transform(), "Share", {440, 226}, 58, art.roundOrange, art.iconShare,
                                   Call(lc, &LevelComplete::OnShareClick), lc);

  // The completion effect: two fountains of confetti over the page, shown with it.
  kel::RectTransform& fx = page::Place(root.transform(), "completefx", {0, 0}, {1280, 720});
  fx.gameObject().AddComponent<Confetti>();
  fx.gameObject().SetActive(false);
  lc.completefx = &fx.gameObject();

  FocusOn(root.gameObject(), {&next.gameObject(), &doubled.gameObject(), &free.gameObject(), &retry.gameObject(),
                              &home.gameObject(), &likeButton.gameObject(), &moreButton.gameObject(), &share.gameObject()});
  return &next;
}

void BuildPopUps(kel::Transform& canvas, LevelComplete& lc) {
  SharePopUpParts share = BuildSharePopUp(canvas);
  share.root->SetName("sharepopup");
  lc.sharepopup = share.root;
  lc.sharetext = share.message;
  page::OnClick(*share.share, Call(lc, &LevelComplete::OnShareClickOnPopup), lc);
  page::OnClick(*share.close, Call(lc, &LevelComplete::RateNShareCLose), lc);
  share.root->AddComponent<BackButtonAction>()->action = Call(lc, &LevelComplete::RateNShareCLose);
  FocusOn(*share.root, {&share.share->gameObject(), &share.close->gameObject()});

  // The star pop-up's own buttons answer first (rated, store page, thanks); then the page moves on.
  RatePopUpParts rate = BuildRatePopUp(canvas);
  rate.root->SetName("ratepopup");
  lc.ratepopup = rate.root;
  page::OnClick(*rate.rate, Call(lc, &LevelComplete::OnRateClickOnPopup), lc);
  page::OnClick(*rate.thankYou, Call(lc, &LevelComplete::OnRateClickOnPopup), lc);
  page::OnClick(*rate.later, Call(lc, &LevelComplete::RateNShareCLose), lc);
  // The back button leaves the offer as later does, and moves on (above the pop-up's own entry).
  rate.root->AddComponent<BackButtonAction>()->action = Call(lc, &LevelComplete::RateNShareCLose);
  std::vector<kel::GameObject*> order{&rate.rate->gameObject(), &rate.thankYou->gameObject()};
  for (auto it = rate.popUp->Stars.rbegin(); it != rate.popUp->Stars.rend(); ++it) order.push_back(it->Get());
  order.push_back(&rate.later->gameObject());
  FocusOn(*rate.root, std::move(order));
}

void BuildLoadingOverlay(kel::Transform& canvas, LevelComplete& lc) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& root = page::Cover(canvas, "loading");
  if (auto* dim = root.gameObject().GetComponent<kel::Image>()) dim->color = {0.02f, 0.03f, 0.08f, 0.94f};
  PictureAt(root.transform(), "Logo", {0, 90}, {560, 140}, art.logo);
  kel::Image& spin = PictureAt(root.transform(), "Spinner", {0, -60}, {84, 84}, art.spinner);
  spin.gameObject().AddComponent<Spinner>();
  TextIn(root.transform(), "Text", {0, -140}, {400, 40}, "LOADING...", 26, {0.8f, 0.88f, 1.f, 1});
  root.gameObject().SetActive(true);
  lc.loading = &root.gameObject();
}

}  // namespace

ResultPages BuildResultPages(kel::Transform& canvas, const ResultPagesDef& def) {
  ResultPages pages;
  kel::GameObject* controllerObject = kel::GameObject::Create("LevelComplete");
  LevelComplete& lc = *controllerObject->AddComponent<LevelComplete>();
  lc.likePageURL = Settings::GetString("LevelComplete.likePageURL", lc.likePageURL);
  pages.controller = &lc;
  BuildHudButtons(canvas, lc);
  BuildFailPage(canvas, lc);
  pages.next = BuildCompletePage(canvas, lc, def);
  BuildPausePage(canvas, lc);
  BuildPopUps(canvas, lc);
  BuildLoadingOverlay(canvas, lc);
  return pages;
}

}  // namespace kelvora
