// The level's canvas: lock panel, controls, dashboard, minimap and cash slot.
#include "game/scenes/level_ui.h"

#include <algorithm>

#include "engine/ui/ui.h"
#include "game/art/ui_art.h"
#include "game/localization/observers.h"
#include "game/menu/menu_pages.h"
#include "game/options/options_page.h"
#include "game/scenes/result_pages.h"
#include "game/scenes/ui_kit.h"
#include "packages/minimap/minimap.h"
#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/mobile_controls.h"

namespace kelvora {
namespace {

using namespace ui_kit;
using kel::Color;
using kel::TextAnchor;
using kel::Vector2;

// Components run from 0 to 1 with alpha last. The alpha of 0.86 lets the level show faintly
// through the lock panel, while the group and bar backs are opaque so their figures stay readable
// on top of it.
const Color kPanelBack{0.04f, 0.06f, 0.1f, 0.86f};
const Color kGroupBack{0.12f, 0.15f, 0.22f, 1};
const Color kBarBack{0.18f, 0.2f, 0.26f, 1};
const Color kGreen{0.16f, 0.68f, 0.3f, 1};
const Color kOrange{0.96f, 0.55f, 0.12f, 1};
const Color kGold{1.f, 0.8f, 0.2f, 1};
const Color kRed{0.85f, 0.2f, 0.18f, 1};
const Color kBlue{0.2f, 0.5f, 0.95f, 1};
const Color kMuted{0.75f, 0.78f, 0.85f, 1};

// Takes any callable, so lambdas with different captures share one helper. The listener is
// registered under the owner's id, which ties it to that object and not to the button.
template <class Fn>
void OnClick(kel::Button& button, kel::Object& owner, Fn fn) {
  button.onClick.Add(std::move(fn), owner.Id());
}

// The lock panel on the right. Its children, in order: title, locked group (Lockset), drive
// button, damage meter, ramp-jump group, the four social buttons, and the key hint.
PurchaseChecr* BuildLockPanel(kel::Transform& canvas, EnterExitPlayer* player, kel::GameObject*& startDrive) {
  // Builds the parts from top to bottom, but the creation order also fixes the child indices noted
  // in the comments here, so a new part must go after the indexed ones or the indices must change
  // with it. The start-drive button is handed back through the reference parameter as well as
  // stored on the panel.
  kel::Image& back = Panel("Lock Panel", canvas, {1, 0}, {-20, 40}, {420, 440}, kPanelBack);
  kel::Transform& root = back.transform();
  auto* panel = back.gameObject().AddComponent<PurchaseChecr>();
  // The click handlers outlive this function, so they capture these references by value and test
  // Get() on each click. Once the panel or the player is gone the click does nothing, where a raw
  // pointer would dangle.
  kel::Ref<PurchaseChecr> garage = panel;
  kel::Ref<EnterExitPlayer> walker = player;

  panel->vehicleTitle = &TextAt("Title", root, {0.5f, 1}, {0, -14}, {380, 52}, "", 36, TextAnchor::MiddleCenter, kGold);

  // Locked: child 2 the cash purchase, child 3 the video unlock (its child 0 the progress).
  kel::RectTransform& lockset = Rect("Lockset", root, {0.5f, 1}, {0, -62}, {380, 290});
  panel->Lockset = &lockset.gameObject();
  // The heading takes child index 0 and the cash row index 1. Both must be created before the two
  // groups below, or the purchase and the video unlock lose their indices 2 and 3.
  TextAt("Locked", lockset.transform(), {0.5f, 1}, {0, 0}, {380, 40}, "LOCKED", 28, TextAnchor::MiddleCenter, kRed);
  kel::RectTransform& wallet = Rect("Your Cash", lockset.transform(), {0.5f, 1}, {0, -46}, {380, 36});
  Label("Label", wallet.transform(), "Your cash", 20, TextAnchor::MiddleLeft, kMuted);
  panel->totalcash = &Label("Amount", wallet.transform(), "0", 22, TextAnchor::MiddleRight, kGold);

  kel::Image& purchase = Panel("Cash Purchase", lockset.transform(), {0.5f, 1}, {0, -92}, {380, 112}, kGroupBack);
  TextAt("Price Label", purchase.transform(), {0, 1}, {14, -8}, {150, 40}, "Price", 22, TextAnchor::MiddleLeft, kMuted);
  panel->vehiclecost = &TextAt("Price", purchase.transform(), {1, 1}, {-14, -8}, {200, 40}, "0", 30, TextAnchor::MiddleRight, kGold);
  kel::Button& buy = ButtonAt("Buy", purchase.transform(), {0.5f, 0}, {0, 10}, {352, 52}, kOrange, "BUY WITH CASH", 24);
  OnClick(buy, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnBuyClick();
  });

  // The group's own rect is the progress bar's; its text and button sit below it.
  kel::Image& video = Panel("Video Unlock", lockset.transform(), {0.5f, 1}, {0, -226}, {352, 22}, kBarBack);
  // The bar has to be the first thing created under this group, because the progress is found as
  // child 0. The count and the button may follow in either order, being reached by pointer and by
  // click.
  Bar("Progress", video.transform(), {352, 22}, kGold);
  panel->videocount = &TextAt("Count", video.transform(), {0, 0}, {0, -44}, {160, 40}, "0/3", 24, TextAnchor::MiddleLeft, kGold);
  kel::Button& watch = ButtonAt("Watch Video", video.transform(), {1, 0}, {0, -54}, {200, 50}, kBlue, "WATCH VIDEO", 22);
  OnClick(watch, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnWatchVidClick();
  });

  kel::Button& drive = ButtonAt("Start Drive", root, {0.5f, 0}, {0, 28}, {372, 76}, kGreen, "START DRIVE", 34);
  // One object is now known in two places: the caller's pointer, which BuildLevelUi later passes
  // to the character controller, and the panel's own field. Replacing the button means updating
  // both.
  startDrive = &drive.gameObject();
  panel->drivebutton = startDrive;
  // This click goes to the player, unlike the buy, watch, repair and claim buttons, which call the
  // panel's controller. The panel is still the owner of the listener.
  OnClick(drive, *panel, [walker] {
    if (EnterExitPlayer* p = walker.Get()) p->StartDrivePress();
  });

  // Damage: child 1 repair, child 2 bar, child 3 percentage. The meter's rect is the bar's.
  kel::Image& damage = Panel("Damage Meter", root, {0.5f, 1}, {0, -120}, {352, 24}, kBarBack);
  panel->damagemet = &damage.gameObject();
  TextAt("Label", damage.transform(), {0, 1}, {0, 40}, {200, 34}, "Damage", 22, TextAnchor::MiddleLeft, kMuted);
  // Created between the label and the bar although it is placed below them, since the order label,
  // repair, bar, percentage gives the indices 0 to 3 that the meter relies on.
  kel::Button& repair = ButtonAt("Repair", damage.transform(), {0.5f, 0}, {0, -80}, {352, 56}, kBlue, "REPAIR (WATCH VIDEO)", 22);
  OnClick(repair, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnRepairCarClick();
  });
  Bar("Bar", damage.transform(), {352, 24}, kRed);
  TextAt("Percent", damage.transform(), {1, 1}, {0, 40}, {150, 34}, "0 %", 22, TextAnchor::MiddleRight, kRed);

  // Ramp jumps: child 0 progress text, 1 label, 2 bar, 3 claim. The group's rect is the bar's.
  kel::Image& jumps = Panel("Ramp Jumps", root, {0.5f, 1}, {0, -190}, {352, 24}, kBarBack);
  panel->jumpunlocker = &jumps.gameObject();
  // The progress text comes before its label so that it gets index 0. Swapping these two lines
  // would look the same on screen but exchange the two children.
  TextAt("Progress", jumps.transform(), {1, 1}, {0, 44}, {140, 40}, "0 / 3", 28, TextAnchor::MiddleRight, kGold);
  TextAt("Label", jumps.transform(), {0, 1}, {0, 44}, {220, 40}, "Ramp jumps", 22, TextAnchor::MiddleLeft, kMuted);
  Bar("Bar", jumps.transform(), {352, 24}, kBlue);
  // Centred on the 24-high bar and 64 high, so it covers the bar by 20 above and 20 below. Being
  // the last child, it is drawn over the bar when both are active.
  kel::Button& claim = ButtonAt("Claim", jumps.transform(), {0.5f, 0.5f}, {0, 0}, {352, 64}, kGold, "CLAIM VEHICLE", 26);
  OnClick(claim, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnClaimRampVehicleClick();
  });

  // Each row binds a button's look to the player method it calls and to the panel field that
  // receives the button. A new row also needs an entry in the focus list below, which names the
  // fields one by one.
  const struct {
    const char* name;
    const char* label;
    Color color;
    void (EnterExitPlayer::*press)();
    kel::Ref<kel::GameObject> PurchaseChecr::*slot;
  } social[] = {
      {"Share Facebook", "SHARE ON FACEBOOK", {0.23f, 0.35f, 0.6f, 1}, &EnterExitPlayer::ShareFbPressUnlock, &PurchaseChecr::sharebtn},
      {"Share Twitter", "SHARE ON TWITTER", {0.11f, 0.63f, 0.95f, 1}, &EnterExitPlayer::ShareTwitterPressUnlock,
       &PurchaseChecr::twitterSharebtn},
      {"Subscribe YouTube", "SUBSCRIBE ON YOUTUBE", {0.8f, 0.1f, 0.1f, 1}, &EnterExitPlayer::SubYoutubePressUnlock,
       &PurchaseChecr::SubYoutubebtn},
      {"Follow Instagram", "FOLLOW ON INSTAGRAM", {0.76f, 0.2f, 0.55f, 1}, &EnterExitPlayer::followInstaPressUnlock,
       &PurchaseChecr::FollowInsta},
  };
  // All four buttons take the same place and size as the start-drive button, so they are stacked
  // on one another. They start hidden, and whoever shows one must hide the rest of the stack.
  for (const auto& s : social) {
    kel::Button& b = ButtonAt(s.name, root, {0.5f, 0}, {0, 28}, {372, 76}, s.color, s.label, 26);
    // The table is local to this function, so the handler takes its own copy of the method
    // pointer. Capturing the row by reference would leave it pointing at a dead array by the time
    // of the click.
    auto press = s.press;
    OnClick(b, *panel, [walker, press] {
      if (EnterExitPlayer* p = walker.Get()) (p->*press)();
    });
    // Member access binds tighter than the pointer-to-member operator, so this reads as
    // panel->*(s.slot): the field chosen by the row is filled with the button.
    panel->*s.slot = &b.gameObject();
    b.gameObject().SetActive(false);
  }
  TextAt("Hint", root, {0.5f, 0}, {0, 4}, {420, 20}, "Enter / (A): press the lit button  ·  F / (Y): start drive", 15,
         TextAnchor::MiddleCenter, kMuted);
  // The focus list must be filled after the loop above, because the four social fields are empty
  // until it has run. It holds nine buttons, hidden ones included.
  auto* focus = back.gameObject().AddComponent<PanelFocus>();
  focus->buttons = {startDrive, &buy.gameObject(), &claim.gameObject(), panel->sharebtn, panel->twitterSharebtn,
                    panel->SubYoutubebtn, panel->FollowInsta, &watch.gameObject(), &repair.gameObject()};
  return panel;
}

// An on-screen control: a see-through plate tinted `tint`, with an arrow or a word on it.
struct Hold {
  // Callers fill this with designated initializers, which must follow the order of the fields
  // here; what they leave out keeps its default. When both an icon and a label are given, the icon
  // wins.
  const char* name;
  Vector2 anchor, position, size;
  bool pedal = false;  // the pedal plate, else the round pad
  Color tint = Color::White();
  std::shared_ptr<kel::Sprite> icon;  // or, without one, `label`
  const char* label = "";
};

// Puts together the plate, its sign and the HoldButton that the control views read. The HoldButton
// sits on the plate itself, so the whole plate is the press area and not just the sign.
HoldButton* HoldAt(kel::Transform& parent, const Hold& h) {
  const UiArt& art = ArtLibrary::Get();
  kel::Image& plate = Panel(h.name, parent, h.anchor, h.position, h.size, h.tint);
  plate.sprite = h.pedal ? art.touchPedal : art.touchPad;
  if (h.icon) {
    // Sized from the shorter side so that the arrow fits plates that are not square: a 120 by 120
    // pad gets an icon of 55.2, an 84 by 84 pad one of 38.64.
    const float side = std::min(h.size.x, h.size.y) * 0.46f;
    kel::RectTransform& rect = Rect("Icon", plate.transform(), {0.5f, 0.5f}, {0, 0}, {side, side});
    auto* icon = rect.gameObject().AddComponent<kel::Image>();
    icon->sprite = h.icon;
    // The icon lies over the plate, so it must let presses through; otherwise a press on the arrow
    // would land on the icon instead of the plate with the HoldButton. The label below is treated
    // the same way.
    icon->raycastTarget = false;
  } else {
    Label("Label", plate.transform(), h.label, h.pedal ? 22 : 20, TextAnchor::MiddleCenter).raycastTarget = false;
  }
  return plate.gameObject().AddComponent<HoldButton>();
}

// Both pedals use the same plate picture, so the red and green tints are what tells them apart
// besides their words.
const Color kBrakeTint{1.f, 0.45f, 0.4f, 1};
const Color kGasTint{0.45f, 1.f, 0.55f, 1};

// Lays out a strip 1280 wide at the bottom centre, with steering in its left corner and pedals in
// its right. The children are anchored to the strip and not to the canvas, so hiding the returned
// object hides them all together.
kel::GameObject* BuildDrivingControls(kel::Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& area = Rect("Driving Controls", canvas, {0.5f, 0}, {0, 0}, {1280, 200});
  kel::GameObject& go = area.gameObject();
  auto* view = go.AddComponent<DrivingControlsView>();
  kel::Transform& at = area.transform();
  view->left = HoldAt(at, {.name = "Steer Left", .anchor = {0, 0}, .position = {24, 24}, .size = {120, 120}, .icon = art.iconArrowLeft});
  view->right = HoldAt(at, {.name = "Steer Right", .anchor = {0, 0}, .position = {160, 24}, .size = {120, 120}, .icon = art.iconArrowRight});
  view->brake = HoldAt(at, {.name = "Brake", .anchor = {1, 0}, .position = {-156, 24}, .size = {105, 140}, .pedal = true,
                            .tint = kBrakeTint, .label = "BRAKE"});
  view->throttle = HoldAt(at, {.name = "Throttle", .anchor = {1, 0}, .position = {-24, 24}, .size = {120, 160}, .pedal = true,
                               .tint = kGasTint, .label = "GAS"});
  view->handbrake = HoldAt(at, {.name = "Handbrake", .anchor = {1, 0}, .position = {-276, 24}, .size = {96, 96}, .label = "HAND"});
  go.AddComponent<kel::vehicle::MobileControls>();
  return &go;
}

// Shares the bottom of the screen with the driving controls and overlaps them, so one set must be
// hidden while the other is used.
kel::GameObject* BuildFootControls(kel::Transform& canvas) {
  const UiArt& art = ArtLibrary::Get();
  kel::RectTransform& area = Rect("Foot Controls", canvas, {0.5f, 0}, {0, 0}, {1280, 220});
  kel::GameObject& go = area.gameObject();
  auto* view = go.AddComponent<FootControlsView>();
  kel::Transform& at = area.transform();
  // The four arrows form an inverted T of 84-unit pads. The columns at 20, 104 and 188 touch
  // without a gap, and the upper row at 112 leaves 4 units above the lower one at 24.
  view->forward = HoldAt(at, {.name = "Walk Forward", .anchor = {0, 0}, .position = {104, 112}, .size = {84, 84}, .icon = art.iconArrowUp});
  view->left = HoldAt(at, {.name = "Turn Left", .anchor = {0, 0}, .position = {20, 24}, .size = {84, 84}, .icon = art.iconArrowLeft});
  view->back = HoldAt(at, {.name = "Walk Back", .anchor = {0, 0}, .position = {104, 24}, .size = {84, 84}, .icon = art.iconArrowDown});
  view->right = HoldAt(at, {.name = "Turn Right", .anchor = {0, 0}, .position = {188, 24}, .size = {84, 84}, .icon = art.iconArrowRight});
  view->run = HoldAt(at, {.name = "Run", .anchor = {0, 0}, .position = {300, 24}, .size = {96, 96}, .label = "RUN"});
  go.AddComponent<kel::character::FootControls>();
  return &go;
}

// Dashboard and DashboardView sit on the same object, and the view is given the board together
// with the texts and the bar it draws to. The texts created here are just starting values.
kel::GameObject* BuildDashboard(kel::Transform& canvas) {
  kel::Image& back = Panel("Dashboard", canvas, {0.5f, 0}, {0, 16}, {300, 110}, {0.03f, 0.04f, 0.07f, 0.78f});
  kel::GameObject& go = back.gameObject();
  auto* board = go.AddComponent<kel::vehicle::Dashboard>();
  auto* view = go.AddComponent<DashboardView>();
  view->dashboard = board;
  view->speed = &TextAt("Speed", back.transform(), {0, 1}, {12, -6}, {170, 66}, "0", 56, TextAnchor::MiddleRight, Color::White());
  TextAt("Unit", back.transform(), {0, 1}, {186, -26}, {70, 36}, "km/h", 20, TextAnchor::MiddleLeft, kMuted);
  kel::Image& gearBack = Panel("Gear Box", back.transform(), {1, 1}, {-12, -12}, {50, 54}, kGroupBack);
  view->gear = &Label("Gear", gearBack.transform(), "N", 34, TextAnchor::MiddleCenter, kGold);
  // 276 is the panel's width of 300 less 12 on each side. The bar inside must be created with the
  // same size as this back, or it would overrun or fall short of it.
  kel::Image& revBack = Panel("Revs", back.transform(), {0.5f, 0}, {0, 12}, {276, 18}, kBarBack);
  view->revs = &Bar("Bar", revBack.transform(), {276, 18}, kOrange);
  return &go;
}

// The Minimap component gets the world square, and MinimapView gets the map, the player and the
// rects to move. The picture must show the same square as the centre and size given, or the marker
// will not match the drawing.
void BuildMinimap(kel::Transform& canvas, const LevelUiDef& def) {
  kel::Image& frame = Panel("Minimap", canvas, {1, 1}, {-20, -20}, {192, 192}, {0.02f, 0.03f, 0.05f, 0.85f});
  auto* map = frame.gameObject().AddComponent<kel::minimap::Minimap>();
  map->worldCenter = def.mapCenter;
  map->worldSize = def.mapSize;
  // The 180-unit map in a 192-unit frame leaves a border of 6 on each side. The marker and the
  // heading are children of this inner rect, so their positions are relative to the map and not
  // the frame.
  kel::RectTransform& area = Rect("Map", frame.transform(), {0.5f, 0.5f}, {0, 0}, {180, 180});
  auto* picture = area.gameObject().AddComponent<kel::RawImage>();
  picture->texture = def.mapPicture;
  picture->raycastTarget = false;
  // Without a picture the image is a plain green field, so the marker still has a ground to be
  // seen on.
  if (!def.mapPicture) picture->color = {0.25f, 0.4f, 0.25f, 1};
  auto* view = frame.gameObject().AddComponent<MinimapView>();
  view->minimap = map;
  view->player = def.player ? &def.player->gameObject() : nullptr;
  view->map = &area;
  // Created before the marker so that the 12-unit marker is drawn over this 6-unit dot where they
  // overlap. Both start in the middle of the map.
  kel::Image& heading = Panel("Heading", area.transform(), {0.5f, 0.5f}, {0, 0}, {6, 6}, Color::White());
  kel::Image& marker = Panel("Marker", area.transform(), {0.5f, 0.5f}, {0, 0}, {12, 12}, {1.f, 0.25f, 0.2f, 1});
  heading.raycastTarget = marker.raycastTarget = false;
  view->marker = marker.GetRectTransform();
  view->heading = heading.GetRectTransform();
}

}  // namespace

// Builds the parts from back to front: parts created later on the canvas are drawn over earlier
// ones. The returned struct holds plain pointers to objects in the scene, so it must not be used
// after the scene is gone.
LevelUi BuildLevelUi(const LevelUiDef& def) {
  LevelUi ui;
  kel::GameObject* canvasObject = MakeCanvas("Level Canvas", 10);
  kel::Transform& canvas = canvasObject->transform();

  ui.footControls = BuildFootControls(canvas);
  ui.drivingControls = BuildDrivingControls(canvas);
  // The level begins on foot, so the driving set is hidden and the foot set stays active.
  ui.drivingControls->SetActive(false);
  ui.dashboard = BuildDashboard(canvas);
  BuildMinimap(canvas, def);

  kel::Image& cash = Panel("CashInGame", canvas, {0, 1}, {20, -20}, {290, 56}, {0.02f, 0.03f, 0.05f, 0.7f});
  TextAt("Sign", cash.transform(), {0, 0.5f}, {10, 0}, {36, 44}, "$", 32, TextAnchor::MiddleCenter, kGold);
  auto* wallet = cash.gameObject().AddComponent<CashInGame>();
  wallet->TotalCash = &TextAt("Text", cash.transform(), {0, 0.5f}, {50, 0}, {170, 44}, "0", 30, TextAnchor::MiddleLeft, kGold);
  kel::Button& plus = ButtonAt("Plus", cash.transform(), {1, 0.5f}, {-8, 0}, {48, 44}, kGreen, "+", 32);
  kel::Ref<CashInGame> walletRef = wallet;
  OnClick(plus, *wallet, [walletRef] {
    if (CashInGame* w = walletRef.Get()) w->OnPlusClick();
  });
  ui.cashSlot = &cash.gameObject();
  // The hint names the keys as the player has bound them (the options page's controls).
  const char* hintKey = "{Forward} {Left} {Back} {Right} walk  ·  {Run} run  ·  {Jump} jump  ·  {EnterExit} drive / get out";
  // A dark band behind it keeps it readable over the sky and the clouds.
  Panel("Controls Hint Band", canvas, {0.5f, 1}, {0, -16}, {620, 30}, {0.02f, 0.03f, 0.06f, 0.45f}).raycastTarget = false;
  // The names are filled in once here so that the line reads correctly from the start. The
  // observer below keeps the pattern with its braces, since the filled text no longer shows where
  // the key names belong.
  kel::Text& hint = TextAt("Controls Hint", canvas, {0.5f, 1}, {0, -16}, {720, 30}, FillKeyNames(hintKey), 18,
                           TextAnchor::MiddleCenter, {1, 1, 1, 0.8f});
  auto* hintWords = hint.gameObject().AddComponent<KeyHintObserver>();
  hintWords->key = hintKey;
  hintWords->textHolder = &hint;
  // Holds one pattern for each state and works through the key observer, so a change of line still
  // goes through the same filling of key names.
  auto* hintState = hint.gameObject().AddComponent<ControlsHint>();
  hintState->onFoot = hintKey;
  hintState->driving = "{Forward} gas  ·  {Back} brake  ·  {Left} {Right} steer  ·  {Jump} handbrake  ·  {EnterExit} get out";
  hintState->words = hintWords;

  // The call also sets ui.startDrive through its reference parameter, so it has to come before the
  // block below that hands the button to the character controller.
  ui.panel = BuildLockPanel(canvas, def.player, ui.startDrive);
  // The result pages above every other part of the screen; the focus mark above them.
  const ResultPages pages = BuildResultPages(canvas, {.onNext = def.onNext, .damageDisplay = def.damageDisplay});
  ui.result = pages.controller;
  ui.next = pages.next;
  // The same gold ring as the menu's, so round buttons and stars are not boxed in.
  kel::Image& frame = Panel("Focus Frame", canvas, {0, 0}, {0, 0}, {10, 10}, kel::Color::White());
  frame.sprite = ArtLibrary::Get().focusFrame;
  // The frame is the last child and lies on top of the focused button, so it has to let clicks
  // through to it.
  frame.raycastTarget = false;
  frame.gameObject().AddComponent<kel::FocusFrame>()->padding = 6;
  // Both the player and its character controller are optional. Without either one the screen is
  // still built, but no controller is given the start-drive button and the foot controls.
  if (def.player) {
    if (auto* controller = def.player->GetComponent<kel::character::CharacterController>()) {
      controller->startDriveButton = ui.startDrive;
      controller->onFootControls = ui.footControls;
    }
  }
  // Every label that shows a line of the text table follows the chosen language.
  LocalizeTexts(*canvasObject);
  return ui;
}

}  // namespace kelvora
