// The "Menu" scene: the scenery the camera flies over, the menu canvas with its pages and
// pop-ups, and the wiring of every button to the menu controller. The daily bonus controller
// is created before the menu controller, so its due check has run when the menu's creation
// step asks whether the bonus page is open.
#include "game/scenes/menu_scene.h"

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "game/art/ui_art.h"
#include "game/menu/daily_bonus_manager.h"
#include "game/menu/menu.h"
#include "game/menu/menu_pages.h"
#include "game/menu/menu_texts.h"
#include "game/menu/spinner.h"
#include "game/localization/observers.h"
#include "game/scenes/language_page.h"
#include "game/options/options_page.h"
#include "game/scenes/menu_promotions.h"
#include "game/scenes/options_page.h"
#include "game/scenes/scene_list.h"
#include "game/scenes/service_pages.h"
#include "game/scenes/ui_build.h"

namespace kelvora {
namespace {

using namespace ui_build;
using kel::Color;
using kel::RectTransform;
using kel::TextAnchor;
using kel::Transform;
using kel::Vector2;
namespace T = menu_texts;

// Bonus cash per day: a week of visits buys a mid-range vehicle (prices run 2,000 to 150,000).
constexpr std::array<int, 7> kDailyCoins = {500, 750, 1000, 1500, 2000, 2500, 5000};

const Color kCaption{0.72f, 0.84f, 1.f, 1};  // the day captions' colour when not today
// Dark and 72 percent opaque, so the page behind stays visible but clearly set back. The help page
// uses the same shade as the dialogs.
const Color kShade{0.02f, 0.03f, 0.08f, 0.72f};

// A click handler calling `method` of the menu while it lives.
std::function<void()> Call(Menu* menu, void (Menu::*method)()) {
  // The reference and the method pointer are captured by value, so the handler does not depend on
  // the stack of the function that built the button. A handler can be made for a Menu method that
  // takes no arguments and returns nothing.
  kel::Ref<Menu> ref = menu;
  return [ref, method] {
    if (Menu* m = ref.Get()) (m->*method)();
  };
}

// A click handler showing `page` while it lives.
std::function<void()> Open(kel::GameObject* page) {
  // This handler just activates the page; closing it is left to the page. The page must already
  // exist when the button is built, which is why BuildMenuScene creates the language and exit
  // pages before their buttons.
  kel::Ref<kel::GameObject> ref = page;
  return [ref] {
    if (kel::GameObject* p = ref.Get()) p->SetActive(true);
  };
}

// A round icon button with a caption under it.
RectTransform& RoundButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, float size,
                           const UiArt::SpritePtr& base, const UiArt::SpritePtr& icon, const char* caption,
                           std::function<void()> onClick) {
  // Everything inside scales with the size: at 96 the icon is 48 wide and sits 2.88 above the
  // centre. The caption's rect is 60 wider than the button, so longer words have room. A null
  // caption creates no text at all.
  RectTransform& rt = Rect(name, parent, anchor, offset, {size, size});
  MakeButton(rt, base, std::move(onClick));
  RectTransform& iconRect = Rect("Icon", rt.transform(), {0.5f, 0.5f}, {0, size * 0.03f}, {size * 0.5f, size * 0.5f});
  Picture(iconRect, icon).raycastTarget = false;
  if (caption) {
    RectTransform& cap = Rect("Caption", rt.transform(), {0.5f, 0}, {0, -26}, {size + 60, 28});
    Label(cap.transform(), "Text", caption, 17).raycastTarget = false;
  }
  return rt;
}

// A wide button with a label (and an optional icon on its left).
RectTransform& WideButton(const std::string& name, Transform& parent, Vector2 anchor, Vector2 offset, Vector2 size,
                          const UiArt::SpritePtr& base, const char* text, int fontSize, std::function<void()> onClick,
                          const UiArt::SpritePtr& icon = nullptr) {
  // Returns the button's rect so that a caller can keep its object, as the main page does for the
  // play button. The label is created before the icon, so the icon is drawn over it if they meet.
  RectTransform& rt = Rect(name, parent, anchor, offset, size);
  MakeButton(rt, base, std::move(onClick));
  RectTransform& labelRect = Stretch("Label", rt.transform());
  // With an icon the text moves right by 22 percent of the height to stay centred in the space
  // that is left. A button 112 high shifts it by 24.64; without an icon it keeps to the middle.
  // Both are lifted by 3 percent.
  labelRect.SetAnchoredPosition({icon ? size.y * 0.22f : 0.f, size.y * 0.03f});
  Label(labelRect.transform(), "Text", text, fontSize);
  if (icon) {
    RectTransform& iconRect = Rect("Icon", rt.transform(), {0, 0.5f}, {size.y * 0.3f, size.y * 0.03f}, {size.y * 0.5f, size.y * 0.5f});
    Picture(iconRect, icon).raycastTarget = false;
  }
  return rt;
}

// A dialog: a dimming background that takes every tap, and a framed panel kept inside the
// window. Returns the panel.
RectTransform& Dialog(const std::string& name, Transform& parent, Vector2 size, const char* title, bool wide,
                      RectTransform** rootOut) {
  // The dimming picture is the first child, so the panel lies over it and gets its taps first. The
  // root spans the whole parent, which makes the dimming cover the screen whatever the size of the
  // panel.
  RectTransform& root = Stretch(name, parent);
  Picture(Stretch("Dim", root.transform()), nullptr, kShade);
  RectTransform& fit = Rect("Fit", root.transform(), {0.5f, 0.5f}, {0, -10}, size);
  // Asks for 50 units more height than the panel has, because the ribbon sticks out above its top
  // edge. The 620 by 470 settings panel is therefore fitted as 620 by 520.
  fit.gameObject().AddComponent<FitInside>()->size = {size.x, size.y + 50};
  RectTransform& panel = Stretch("Panel", fit.transform());
  Picture(panel, wide ? ArtLibrary::Get().panelWide : ArtLibrary::Get().panel);
  RectTransform& ribbon = Rect("Ribbon", panel.transform(), {0.5f, 1}, {0, 52}, {480, 120});
  Picture(ribbon, ArtLibrary::Get().ribbon).raycastTarget = false;
  RectTransform& ribbonText = Rect("Title", ribbon.transform(), {0.5f, 0.5f}, {0, 10}, {330, 60});
  Label(ribbonText.transform(), "Text", title, 34);
  // The panel is what callers fill, but the root is what they must show and hide, since the
  // dimming hangs from the root. Hiding the panel alone would leave a dark screen that still takes
  // taps.
  if (rootOut) *rootOut = &root;
  return panel;
}

// Creates the page hidden and stores the parts in the menu's fields as it goes. It must run before
// the exit button and the promotions are built, since both hang their parts from mpage.
void BuildMainPage(Menu& menu, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform& page = Stretch("MainPage", canvas);
  menu.mpage = &page.gameObject();
  page.gameObject().SetActive(false);  // ShowMenu brings it in, at once or after the bonus claim

  RectTransform& titleFit = Rect("TitleFit", page.transform(), {0.5f, 1}, {0, -18}, {720, 180});
  titleFit.gameObject().AddComponent<FitInside>()->size = {1000, 180};
  auto* titleNarrow = titleFit.gameObject().AddComponent<NarrowLayout>();
  // The narrow position is worked out from the normal one, so moving the title moves both. An
  // offset of -18 from the top becomes -114 in a narrow window.
  titleNarrow->narrowPosition = titleFit.AnchoredPosition() + Vector2{0, -96};  // below the top bar
  RectTransform& title = Stretch("Title", titleFit.transform());
  Picture(title, art.logo).raycastTarget = false;
  RectTransform& sub = Rect("Subtitle", title.transform(), {0.5f, 0}, {0, -4}, {400, 34});
  Picture(sub, nullptr, {0.02f, 0.04f, 0.12f, 0.55f}).raycastTarget = false;
  Label(sub.transform(), "Text", T::kSubtitle, 20, TextAnchor::MiddleCenter, {1, 0.9f, 0.6f, 1});
  // The menu gets the inner rect, not the fitting one around it, so hiding the title leaves the
  // object with the fitting and layout components active.
  menu.title = &title.gameObject();

  // The cash balance, top left.
  RectTransform& cash = Rect("Cash", page.transform(), {0, 1}, {24, -24}, {250, 62});
  Picture(cash, art.cashBox).raycastTarget = false;
  RectTransform& coin = Rect("Coin", cash.transform(), {0, 0.5f}, {6, 0}, {54, 54});
  Picture(coin, art.iconCoin).raycastTarget = false;
  RectTransform& amount = Rect("Amount", cash.transform(), {0, 0.5f}, {68, 0}, {170, 50});
  // The component sits on the cash box and is given the label it writes to. The zero is a
  // placeholder until then.
  cash.gameObject().AddComponent<CashInGame>()->TotalCash = &Label(amount.transform(), "Text", "0", 28, TextAnchor::MiddleLeft, {1, 0.88f, 0.35f, 1});

  RectTransform& play = WideButton("StartGame", page.transform(), {0.5f, 0}, {0, 118}, {340, 112}, art.buttonGreen, T::kPlay, 46,
                                   Call(&menu, &Menu::OnNewPlayClick), art.iconPlay);
  menu.startgame = &play.gameObject();

  menu.settings = &RoundButton("Settings", page.transform(), {1, 1}, {-24, -22}, 92, art.roundBlue, art.iconGear, nullptr,
                               Call(&menu, &Menu::OnSettingsClick)).gameObject();
  menu.helpbtn = &RoundButton("Help", page.transform(), {0, 0}, {36, 46}, 96, art.roundOrange, art.iconHelp, T::kHelp,
                              Call(&menu, &Menu::OnHelpClick)).gameObject();
  menu.moregames = &RoundButton("MoreGames", page.transform(), {1, 0}, {-36, 46}, 96, art.roundRed, art.iconGames, T::kMoreGames,
                                Call(&menu, &Menu::OnMoreGamesClick)).gameObject();
  RectTransform& share = RoundButton("Share", page.transform(), {1, 0}, {-158, 46}, 96, art.roundBlue, art.iconShare, T::kShare,
                                     Call(&menu, &Menu::MenuFbShare));
  // The shift brings the button from -158 to -36, the column of the More games button, and from 46
  // up to 196, so the two stand one above the other when there is no room side by side.
  share.gameObject().AddComponent<NarrowLayout>()->narrowPosition = share.AnchoredPosition() + Vector2{122, 150};  // above More games

  // Play-games: sign-in, scores and awards down the left side.
  RoundButton("SignIn", page.transform(), {0, 0.5f}, {30, 96}, 80, art.roundGreen, art.iconPerson, T::kSignIn,
              Call(&menu, &Menu::GSignIn));
  RoundButton("Leaderboard", page.transform(), {0, 0.5f}, {30, -12}, 80, art.roundOrange, art.iconTrophy, T::kLeaderboard,
              Call(&menu, &Menu::LeadeboardsShow));
  RoundButton("Achievements", page.transform(), {0, 0.5f}, {30, -120}, 80, art.roundBlue, art.iconStar, T::kAchievements,
              Call(&menu, &Menu::AchivementsShow));
  // The friends page, above them.
  RoundButton("Friends", page.transform(), {0, 0.5f}, {30, 204}, 80, art.roundRed, art.iconGift, "FRIENDS",
              [] { kel::SceneManager::LoadScene(kFriendsScene); });
}

// Fills the dialog and gives the menu the icon, both sound pictures and the text, so that the menu
// can change the display without searching the page for them.
void BuildSettingsPage(Menu& menu, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform* root = nullptr;
  RectTransform& panel = Dialog("SettingsPage", canvas, {620, 470}, T::kSettingsTitle, false, &root);
  menu.setpage = &root->gameObject();

  RectTransform& row = Rect("SoundRow", panel.transform(), {0.5f, 0.5f}, {0, 85}, {460, 130});
  Picture(row, nullptr, {0, 0, 0, 0.25f}).raycastTarget = false;
  RectTransform& soundButton = Rect("Sound", row.transform(), {0, 0.5f}, {18, 0}, {110, 110});
  MakeButton(soundButton, art.roundGreen, Call(&menu, &Menu::Audio_Click));
  RectTransform& soundIcon = Rect("Icon", soundButton.transform(), {0.5f, 0.5f}, {0, 3}, {58, 58});
  // The picture and the text both start in the sound-on state. They are two separate fields of the
  // menu, so a change of state has to update the two together.
  kel::Image& icon = Picture(soundIcon, art.iconSoundOn);
  icon.raycastTarget = false;
  menu.sound = &icon;
  menu.soundON = art.iconSoundOn;
  menu.soundOFF = art.iconSoundOff;
  RectTransform& label = Rect("Label", row.transform(), {0, 0.5f}, {150, 0}, {290, 80});
  menu.audiotxt = &Label(label.transform(), "Text", T::kSoundOn, 34, TextAnchor::MiddleLeft);

  // The desktop options (window, drawing, volumes, language, controls) open over the menu.
  WideButton("Options", panel.transform(), {0.5f, 0.5f}, {0, -50}, {300, 86}, art.buttonBlue, T::kOptions, 32,
             [] { OpenOptionsPage(); }, art.iconGear);
  WideButton("Back", panel.transform(), {0.5f, 0}, {0, 36}, {260, 86}, art.buttonOrange, T::kBack, 32,
             Call(&menu, &Menu::OnHomeClick), art.iconBack);
}

// Built by hand and not with Dialog, because the menu holds the dimming and the page in two
// fields. They are siblings under a root that stays active, and each is hidden on its own at the
// end.
void BuildHelpPage(Menu& menu, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform& root = Stretch("Help", canvas);
  RectTransform& dim = Stretch("HelpBlackBG", root.transform());
  Picture(dim, nullptr, kShade);
  menu.helpblackbg = &dim.gameObject();
  RectTransform& fit = Rect("Fit", root.transform(), {0.5f, 0.5f}, {0, -16}, {940, 560});
  fit.gameObject().AddComponent<FitInside>()->size = {940, 620};
  RectTransform& page = Stretch("HelpPage", fit.transform());
  Picture(page, art.panel);
  RectTransform& ribbon = Rect("Ribbon", page.transform(), {0.5f, 1}, {0, 52}, {480, 120});
  Picture(ribbon, art.ribbon).raycastTarget = false;
  RectTransform& ribbonText = Rect("Title", ribbon.transform(), {0.5f, 0.5f}, {0, 10}, {330, 60});
  Label(ribbonText.transform(), "Text", T::kHelpTitle, 32);
  // One label a sentence, so each is a line of the text table and wraps in its own words.
  RectTransform& body = Rect("Body", page.transform(), {0.5f, 1}, {0, -78}, {840, 360});
  // Running distance from the top of the body. Each line first adds its gap, is placed, and then
  // adds its height: a first line with no gap and a height of 30, then one with a gap of 10, start
  // at 0 and 40. The offset is negated because y grows upwards.
  float top = 0;
  for (const T::HelpLine& line : T::kHelpLines) {
    top += line.gapBefore;
    RectTransform& rt = Rect("Line", body.transform(), {0.5f, 1}, {0, -top}, {840, line.height});
    kel::Text& text = Label(rt.transform(), "Text", line.text, 22, TextAnchor::MiddleLeft, {0.92f, 0.95f, 1.f, 1});
    // An opening brace marks a line with key names to fill in. Lines without one stay as plain
    // table text and get no observer, so a brace must not be used in a help line for anything
    // else.
    if (std::string_view(line.text).find('{') != std::string_view::npos) {
      // A line naming keys follows the player's bindings.
      auto* hint = text.gameObject().AddComponent<KeyHintObserver>();
      hint->key = line.text;
      hint->textHolder = &text;
      text.text = FillKeyNames(line.text);
      // The length of the filled line depends on which keys are bound, while its rect is fixed.
      // Best fit lets the text shrink from 22 down to 11 so that long key names still fit.
      text.bestFit = true;
      text.bestFitMinSize = 11;
    }
    top += line.height;
  }
  WideButton("Close", page.transform(), {0.5f, 0}, {0, 32}, {260, 86}, art.buttonGreen, T::kHelpClose, 32,
             Call(&menu, &Menu::OnHomeClick), art.iconCheck);
  menu.helppage = &page.gameObject();
  // Both parts start hidden and have to be shown together: the page alone would have no dimming,
  // and the dimming alone would block the menu with nothing to close it.
  dim.gameObject().SetActive(false);
  page.gameObject().SetActive(false);
}

// A mode card: the picture of the mode, its name and a line under it.
RectTransform& ModeCard(const std::string& name, Transform& parent, float x, const UiArt::SpritePtr& picture, const char* title,
                        const char* caption, std::function<void()> onClick) {
  // The mode's picture is the face of the button, so the whole card can be tapped. The title and
  // the caption are laid over its lower part, so a picture should keep that area calm enough to
  // read text on.
  RectTransform& card = Rect(name, parent, {0.5f, 0.5f}, {x, -14}, {256, 320});
  MakeButton(card, picture, std::move(onClick));
  RectTransform& t = Rect("Title", card.transform(), {0.5f, 0}, {0, 44}, {240, 40});
  Label(t.transform(), "Text", title, 28);
  RectTransform& c = Rect("Caption", card.transform(), {0.5f, 0}, {0, 16}, {240, 28});
  Label(c.transform(), "Text", caption, 17, TextAnchor::MiddleCenter, {1, 0.9f, 0.6f, 1});
  return card;
}

// The cards stand 290 apart and are 256 wide, which leaves gaps of 34. The outer edges lie at 290
// + 128 = 418 from the middle, inside the panel's half width of 480, so a fourth card would need a
// wider panel.
void BuildModePopUp(Menu& menu, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform* root = nullptr;
  RectTransform& panel = Dialog("ModeSelectionBG", canvas, {960, 480}, T::kModesTitle, true, &root);
  // ModesPopUp sits on the root that is switched on and off, and its list receives the three cards
  // from left to right and then the close button. The order of these calls is therefore the order
  // of the list.
  auto* modes = root->gameObject().AddComponent<ModesPopUp>();
  modes->anims.push_back(&ModeCard("StuntRamps", panel.transform(), -290, art.modeStunt, T::kModeStunt, T::kModeStuntCaption,
                                   Call(&menu, &Menu::RampTheme)).gameObject());
  modes->anims.push_back(&ModeCard("TaskMode", panel.transform(), 0, art.modeTask, T::kModeTask, T::kModeTaskCaption,
                                   Call(&menu, &Menu::OnMissionTheme)).gameObject());
  modes->anims.push_back(&ModeCard("Avatar", panel.transform(), 290, art.modeAvatar, T::kModeAvatar, T::kModeAvatarCaption,
                                   Call(&menu, &Menu::AvatarThemeButton)).gameObject());
  RectTransform& close = RoundButton("Close", panel.transform(), {1, 1}, {20, 20}, 76, art.roundRed, art.iconClose, nullptr,
                                     Call(&menu, &Menu::OnModeBackClick));
  modes->anims.push_back(&close.gameObject());
  menu.ModeSelectionBG = &root->gameObject();
  root->gameObject().SetActive(false);
}

// Two buttons 280 wide at 160 on either side of the middle leave a gap of 40. The avatar button
// calls the same method as the avatar card of the mode pop-up, so a change to that method affects
// both.
void BuildThemeSelection(Menu& menu, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform* root = nullptr;
  RectTransform& panel = Dialog("ThemeSelection", canvas, {720, 400}, T::kThemesTitle, false, &root);
  WideButton("City", panel.transform(), {0.5f, 0.5f}, {-160, 0}, {280, 100}, art.buttonBlue, T::kThemeCity, 34,
             Call(&menu, &Menu::CityThemeButton));
  WideButton("Avatar", panel.transform(), {0.5f, 0.5f}, {160, 0}, {280, 100}, art.buttonPurple, T::kThemeAvatar, 34,
             Call(&menu, &Menu::AvatarThemeButton));
  RoundButton("Close", panel.transform(), {1, 1}, {20, 20}, 76, art.roundRed, art.iconClose, nullptr, Call(&menu, &Menu::OnHomeClick));
  menu.ThemeSelection = &root->gameObject();
  root->gameObject().SetActive(false);
}

// Fills the bonus controller's arrays, one slot for each day with index 0 for day 1, while the
// claim clicks go to the menu. The seven in the loop has to match the length of kDailyCoins and of
// the controller's arrays.
void BuildDailyBonus(Menu& menu, DailyBonusManager& bonus, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform* root = nullptr;
  RectTransform& panel = Dialog("DailyBonus", canvas, {1060, 470}, T::kBonusTitle, true, &root);
  RectTransform& sub = Rect("Subtitle", panel.transform(), {0.5f, 1}, {0, -62}, {900, 34});
  Label(sub.transform(), "Text", T::kBonusSubtitle, 22, TextAnchor::MiddleCenter, {1, 0.9f, 0.6f, 1});
  for (int i = 0; i < 7; ++i) {
    // Centres the row on the fourth card: i = 0 gives -426, i = 3 gives 0 and i = 6 gives 426.
    // Cards of 132 at a step of 142 leave gaps of 10.
    float x = (static_cast<float>(i) - 3.f) * 142.f;
    RectTransform& day = Rect("Day" + std::to_string(i + 1), panel.transform(), {0.5f, 0.5f}, {x, 22}, {132, 176});
    Picture(day, art.dayCard).raycastTarget = false;
    // The claim button of the day, with the day's glow behind the card's texts.
    RectTransform& claim = Stretch("Claim", day.transform());
    // The negative inset makes the glow reach 6 units beyond the card on each side, so it shows as
    // a rim around it.
    RectTransform& glow = Stretch("Today", claim.transform(), -6);
    Picture(glow, art.dayCardToday).raycastTarget = false;
    RectTransform& claimButton = Rect("ClaimButton", claim.transform(), {0.5f, 0}, {0, -92}, {150, 64});
    // The seven buttons share one handler that is not told which day was tapped, so the day has to
    // come from elsewhere than the click.
    MakeButton(claimButton, art.buttonGreen, Call(&menu, &Menu::ClaimButtonClick));
    claimButton.gameObject().AddComponent<ButtonAnimPunch>();
    Label(Stretch("Label", claimButton.transform()).transform(), "Text", T::kClaim, 24);
    // The stored object is the holder of both the glow and the button, so switching it shows or
    // hides the two at once for that day.
    bonus.claimButtons[static_cast<std::size_t>(i)] = &claim.gameObject();

    // The texts and the picture are created after the claim holder, which puts them in front of
    // the glow. Moving them above it would hide them behind the highlighted card.
    RectTransform& caption = Rect("Caption", day.transform(), {0.5f, 1}, {0, -6}, {120, 30});
    bonus.textDays[static_cast<std::size_t>(i)] = &Label(caption.transform(), "Text", T::kBonusDay, 20, TextAnchor::MiddleCenter, kCaption);
    RectTransform& number = Rect("Number", day.transform(), {0.5f, 1}, {0, -34}, {120, 44});
    bonus.textDaysNum[static_cast<std::size_t>(i)] =
        &Label(number.transform(), "Text", std::to_string(i + 1), 38, TextAnchor::MiddleCenter, kCaption);
    // The seventh day stands out with a gift of 64 units; the other six show a coin of 52.
    RectTransform& gift = Rect("Picture", day.transform(), {0.5f, 0.5f}, {0, -14}, {i == 6 ? 64.f : 52.f, i == 6 ? 64.f : 52.f});
    Picture(gift, i == 6 ? art.iconGift : art.iconCoin).raycastTarget = false;
    RectTransform& amount = Rect("Amount", day.transform(), {0.5f, 0}, {0, 10}, {124, 30});
    // The amount comes from the same table that is given to the menu as dailyCoins, so the figure
    // on the card and the menu's figure change together.
    Label(amount.transform(), "Text", CashInGame::FormatCash(kDailyCoins[static_cast<std::size_t>(i)]), 22, TextAnchor::MiddleCenter,
          {1, 0.88f, 0.35f, 1});
  }
  // Gives the controller the normal caption colour, the one the labels were created with, so that
  // it has the same value to use for days other than today.
  bonus.textColor = kCaption;
  bonus.dailyBonusPopup = &root->gameObject();
  root->gameObject().SetActive(false);
}

// A nearly opaque cover over the whole canvas. Its background keeps taking taps while the logo and
// the spinner do not, so the pages beneath cannot be pressed while it is shown.
void BuildLoading(Menu& menu, Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  RectTransform& root = Stretch("Loading", canvas);
  Picture(root, nullptr, {0.02f, 0.03f, 0.08f, 0.94f});
  RectTransform& logo = Rect("Logo", root.transform(), {0.5f, 0.5f}, {0, 90}, {560, 140});
  Picture(logo, art.logo).raycastTarget = false;
  RectTransform& spin = Rect("Spinner", root.transform(), {0.5f, 0.5f}, {0, -60}, {84, 84});
  Picture(spin, art.spinner).raycastTarget = false;
  spin.gameObject().AddComponent<Spinner>();
  RectTransform& text = Rect("Text", root.transform(), {0.5f, 0.5f}, {0, -140}, {400, 40});
  Label(text.transform(), "Label", T::kLoading, 26, TextAnchor::MiddleCenter, {0.8f, 0.88f, 1.f, 1});
  menu.loading = &root.gameObject();
}

}  // namespace

// Works in a fixed order: scenery, canvas, controllers, pages, promotions, then the language pass
// and the focus frame. The page builders write into the menu and bonus objects, so the controllers
// must exist first, and pages that others hang parts from must come before those parts.
void BuildMenuScene() {
  BuildMenuScenery();

  kel::Canvas& canvas = MakeCanvas("MenuCanvas", 0);
  Transform& c = canvas.transform();
  const UiArt& art = ArtLibrary::Get();
  // The first child of the canvas, so it is drawn behind the pages, and it lets taps through.
  Picture(Stretch("Vignette", c), art.vignette).raycastTarget = false;

  // The controllers, bonus first: its due check must have run when the menu is created.
  kel::GameObject* controllers = kel::GameObject::Create("MenuManager");
  auto* bonus = controllers->AddComponent<DailyBonusManager>();
  auto* menu = controllers->AddComponent<Menu>();
  menu->dailyCoins = kDailyCoins;
  // Looked up by name, so the camera object must already be in the scene under this name.
  menu->cam = kel::GameObject::Find("MenuCamera");

  BuildMainPage(*menu, c);
  // The language page and the exit page open over every other page.
  const LanguagePageParts languagePage = BuildLanguagePage(c);
  const ExitPageParts exitPage = BuildExitPage(c);
  // Hangs from the canvas and not from the main page, so it does not disappear with that page,
  // unlike the exit button below. At -130 it stands beside the settings button at -24; both are 92
  // wide, which leaves a gap of 14.
  RectTransform& language = RoundButton("LanguageButton", c, {1, 1}, {-130, -22}, 92, art.roundGreen, art.iconGlobe, nullptr,
                                        Open(languagePage.root));
  RectTransform& exit = RoundButton("Exit", menu->mpage->transform(), {0, 0}, {158, 46}, 96, art.roundRed, art.iconClose,
                                    T::kExit, Open(exitPage.root));
  // The shift takes the button from 158 to 36, the column of the Help button, and from 46 up to
  // 196.
  exit.gameObject().AddComponent<NarrowLayout>()->narrowPosition = exit.AnchoredPosition() + Vector2{-122, 150};  // above Help
  menu->LocalizationDropDownBtn = &language.gameObject();
  // The bonus controller gets the same object as the menu, so either of them can show or hide the
  // one language button.
  bonus->LanguageChangeBtn = &language.gameObject();
  // An empty slot at this point. It has to exist before BuildMenuPromotions runs, because that
  // call stretches the more-games icon inside it.
  menu->_moreGame_Popup = &Rect("MoreGamePopup", c, {1, 0.5f}, {-24, 40}, {120, 120}).gameObject();
  BuildSettingsPage(*menu, c);
  BuildHelpPage(*menu, c);
  BuildModePopUp(*menu, c);
  BuildThemeSelection(*menu, c);
  BuildDailyBonus(*menu, *bonus, c);
  BuildLoading(*menu, c);
  // Comes after the main page and the icon slot, which it fills, and before the language pass, so
  // the labels it adds to this canvas are in place for it. The carousel is built on a canvas of
  // its own, which the pass over this canvas does not include.
  BuildMenuPromotions(*menu);

  // Every label that shows a line of the text table follows the chosen language.
  LocalizeTexts(canvas.gameObject());

  // Created last so that it is drawn over the pages on this canvas. It must not take taps, since
  // it lies on top of the button that has the focus.
  RectTransform& focus = kel::CreateUiObject("FocusFrame", c);
  Picture(focus, art.focusFrame).raycastTarget = false;
  focus.gameObject().AddComponent<kel::FocusFrame>()->padding = 6;
}

}  // namespace kelvora
