// The level's canvas: lock panel, controls, dashboard, minimap and cash slot.
#include "game/scenes/level_ui.h"

#include "engine/ui/ui.h"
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

const Color kPanelBack{0.04f, 0.06f, 0.1f, 0.86f};
const Color kGroupBack{0.12f, 0.15f, 0.22f, 1};
const Color kBarBack{0.18f, 0.2f, 0.26f, 1};
const Color kGreen{0.16f, 0.68f, 0.3f, 1};
const Color kOrange{0.96f, 0.55f, 0.12f, 1};
const Color kGold{1.f, 0.8f, 0.2f, 1};
const Color kRed{0.85f, 0.2f, 0.18f, 1};
const Color kBlue{0.2f, 0.5f, 0.95f, 1};
const Color kMuted{0.75f, 0.78f, 0.85f, 1};

template <class Fn>
void OnClick(kel::Button& button, kel::Object& owner, Fn fn) {
  button.onClick.Add(std::move(fn), owner.Id());
}

// The lock panel on the right. Its children, in order: title, locked group (Lockset), drive
// button, damage meter, ramp-jump group, the four social buttons, and the key hint.
PurchaseChecr* BuildLockPanel(kel::Transform& canvas, EnterExitPlayer* player, kel::GameObject*& startDrive) {
  kel::Image& back = Panel("Lock Panel", canvas, {1, 0}, {-20, 40}, {420, 440}, kPanelBack);
  kel::Transform& root = back.transform();
  auto* panel = back.gameObject().AddComponent<PurchaseChecr>();
  kel::Ref<PurchaseChecr> garage = panel;
  kel::Ref<EnterExitPlayer> walker = player;

  panel->vehicleTitle = &TextAt("Title", root, {0.5f, 1}, {0, -14}, {380, 52}, "", 36, TextAnchor::MiddleCenter, kGold);

  // Locked: child 2 the cash purchase, child 3 the video unlock (its child 0 the progress).
  kel::RectTransform& lockset = Rect("Lockset", root, {0.5f, 1}, {0, -62}, {380, 290});
  panel->Lockset = &lockset.gameObject();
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
  Bar("Progress", video.transform(), {352, 22}, kGold);
  panel->videocount = &TextAt("Count", video.transform(), {0, 0}, {0, -44}, {160, 40}, "0/3", 24, TextAnchor::MiddleLeft, kGold);
  kel::Button& watch = ButtonAt("Watch Video", video.transform(), {1, 0}, {0, -54}, {200, 50}, kBlue, "WATCH VIDEO", 22);
  OnClick(watch, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnWatchVidClick();
  });

  kel::Button& drive = ButtonAt("Start Drive", root, {0.5f, 0}, {0, 28}, {372, 76}, kGreen, "START DRIVE", 34);
  startDrive = &drive.gameObject();
  panel->drivebutton = startDrive;
  OnClick(drive, *panel, [walker] {
    if (EnterExitPlayer* p = walker.Get()) p->StartDrivePress();
  });

  // Damage: child 1 repair, child 2 bar, child 3 percentage. The meter's rect is the bar's.
  kel::Image& damage = Panel("Damage Meter", root, {0.5f, 1}, {0, -120}, {352, 24}, kBarBack);
  panel->damagemet = &damage.gameObject();
  TextAt("Label", damage.transform(), {0, 1}, {0, 40}, {200, 34}, "Damage", 22, TextAnchor::MiddleLeft, kMuted);
  kel::Button& repair = ButtonAt("Repair", damage.transform(), {0.5f, 0}, {0, -80}, {352, 56}, kBlue, "REPAIR (WATCH VIDEO)", 22);
  OnClick(repair, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnRepairCarClick();
  });
  Bar("Bar", damage.transform(), {352, 24}, kRed);
  TextAt("Percent", damage.transform(), {1, 1}, {0, 40}, {150, 34}, "0 %", 22, TextAnchor::MiddleRight, kRed);

  // Ramp jumps: child 0 progress text, 1 label, 2 bar, 3 claim. The group's rect is the bar's.
  kel::Image& jumps = Panel("Ramp Jumps", root, {0.5f, 1}, {0, -190}, {352, 24}, kBarBack);
  panel->jumpunlocker = &jumps.gameObject();
  TextAt("Progress", jumps.transform(), {1, 1}, {0, 44}, {140, 40}, "0 / 3", 28, TextAnchor::MiddleRight, kGold);
  TextAt("Label", jumps.transform(), {0, 1}, {0, 44}, {220, 40}, "Ramp jumps", 22, TextAnchor::MiddleLeft, kMuted);
  Bar("Bar", jumps.transform(), {352, 24}, kBlue);
  kel::Button& claim = ButtonAt("Claim", jumps.transform(), {0.5f, 0.5f}, {0, 0}, {352, 64}, kGold, "CLAIM VEHICLE", 26);
  OnClick(claim, *panel, [garage] {
    if (PurchaseChecr* p = garage.Get()) p->OnClaimRampVehicleClick();
  });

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
  for (const auto& s : social) {
    kel::Button& b = ButtonAt(s.name, root, {0.5f, 0}, {0, 28}, {372, 76}, s.color, s.label, 26);
    auto press = s.press;
    OnClick(b, *panel, [walker, press] {
      if (EnterExitPlayer* p = walker.Get()) (p->*press)();
    });
    panel->*s.slot = &b.gameObject();
    b.gameObject().SetActive(false);
  }
  TextAt("Hint", root, {0.5f, 0}, {0, 4}, {420, 20}, "Enter / (A): press the lit button  ·  F / (Y): start drive", 15,
         TextAnchor::MiddleCenter, kMuted);
  auto* focus = back.gameObject().AddComponent<PanelFocus>();
  focus->buttons = {startDrive, &buy.gameObject(), &claim.gameObject(), panel->sharebtn, panel->twitterSharebtn,
                    panel->SubYoutubebtn, panel->FollowInsta, &watch.gameObject(), &repair.gameObject()};
  return panel;
}

HoldButton* HoldAt(const char* name, kel::Transform& parent, Vector2 anchor, Vector2 position, Vector2 size, Color color,
                   const char* label) {
  kel::Image& image = Panel(name, parent, anchor, position, size, color);
  Label("Label", image.transform(), label, 26, TextAnchor::MiddleCenter);
  return image.gameObject().AddComponent<HoldButton>();
}

kel::GameObject* BuildDrivingControls(kel::Transform& canvas) {
  kel::RectTransform& area = Rect("Driving Controls", canvas, {0.5f, 0}, {0, 0}, {1280, 200});
  kel::GameObject& go = area.gameObject();
  auto* view = go.AddComponent<DrivingControlsView>();
  const Color pad{0.1f, 0.12f, 0.18f, 0.6f};
  view->left = HoldAt("Steer Left", area.transform(), {0, 0}, {24, 24}, {110, 110}, pad, "<");
  view->right = HoldAt("Steer Right", area.transform(), {0, 0}, {150, 24}, {110, 110}, pad, ">");
  view->brake = HoldAt("Brake", area.transform(), {1, 0}, {-160, 24}, {110, 110}, {0.55f, 0.12f, 0.1f, 0.7f}, "BRAKE");
  view->throttle = HoldAt("Throttle", area.transform(), {1, 0}, {-24, 24}, {120, 150}, {0.12f, 0.5f, 0.2f, 0.7f}, "GAS");
  view->handbrake = HoldAt("Handbrake", area.transform(), {1, 0}, {-160, 146}, {110, 50}, pad, "HAND");
  go.AddComponent<kel::vehicle::MobileControls>();
  return &go;
}

kel::GameObject* BuildFootControls(kel::Transform& canvas) {
  kel::RectTransform& area = Rect("Foot Controls", canvas, {0.5f, 0}, {0, 0}, {1280, 220});
  kel::GameObject& go = area.gameObject();
  auto* view = go.AddComponent<FootControlsView>();
  const Color pad{0.1f, 0.12f, 0.18f, 0.55f};
  view->forward = HoldAt("Walk Forward", area.transform(), {0, 0}, {104, 112}, {80, 80}, pad, "^");
  view->left = HoldAt("Turn Left", area.transform(), {0, 0}, {20, 24}, {80, 80}, pad, "<");
  view->back = HoldAt("Walk Back", area.transform(), {0, 0}, {104, 24}, {80, 80}, pad, "v");
  view->right = HoldAt("Turn Right", area.transform(), {0, 0}, {188, 24}, {80, 80}, pad, ">");
  view->run = HoldAt("Run", area.transform(), {0, 0}, {290, 24}, {90, 80}, pad, "RUN");
  go.AddComponent<kel::character::FootControls>();
  return &go;
}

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
  kel::Image& revBack = Panel("Revs", back.transform(), {0.5f, 0}, {0, 12}, {276, 18}, kBarBack);
  view->revs = &Bar("Bar", revBack.transform(), {276, 18}, kOrange);
  return &go;
}

void BuildMinimap(kel::Transform& canvas, const LevelUiDef& def) {
  kel::Image& frame = Panel("Minimap", canvas, {1, 1}, {-20, -20}, {192, 192}, {0.02f, 0.03f, 0.05f, 0.85f});
  auto* map = frame.gameObject().AddComponent<kel::minimap::Minimap>();
  map->worldCenter = def.mapCenter;
  map->worldSize = def.mapSize;
  kel::RectTransform& area = Rect("Map", frame.transform(), {0.5f, 0.5f}, {0, 0}, {180, 180});
  auto* picture = area.gameObject().AddComponent<kel::RawImage>();
  picture->texture = def.mapPicture;
  picture->raycastTarget = false;
  if (!def.mapPicture) picture->color = {0.25f, 0.4f, 0.25f, 1};
  auto* view = frame.gameObject().AddComponent<MinimapView>();
  view->minimap = map;
  view->player = def.player ? &def.player->gameObject() : nullptr;
  view->map = &area;
  kel::Image& heading = Panel("Heading", area.transform(), {0.5f, 0.5f}, {0, 0}, {6, 6}, Color::White());
  kel::Image& marker = Panel("Marker", area.transform(), {0.5f, 0.5f}, {0, 0}, {12, 12}, {1.f, 0.25f, 0.2f, 1});
  heading.raycastTarget = marker.raycastTarget = false;
  view->marker = marker.GetRectTransform();
  view->heading = heading.GetRectTransform();
}

}  // namespace

LevelUi BuildLevelUi(const LevelUiDef& def) {
  LevelUi ui;
  kel::GameObject* canvasObject = MakeCanvas("Level Canvas", 10);
  kel::Transform& canvas = canvasObject->transform();

  ui.footControls = BuildFootControls(canvas);
  ui.drivingControls = BuildDrivingControls(canvas);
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
  kel::Text& hint = TextAt("Controls Hint", canvas, {0.5f, 1}, {0, -16}, {720, 30}, FillKeyNames(hintKey), 18,
                           TextAnchor::MiddleCenter, {1, 1, 1, 0.8f});
  auto* hintWords = hint.gameObject().AddComponent<KeyHintObserver>();
  hintWords->key = hintKey;
  hintWords->textHolder = &hint;

  ui.panel = BuildLockPanel(canvas, def.player, ui.startDrive);
  // The result pages above every other part of the screen; the focus mark above them.
  const ResultPages pages = BuildResultPages(canvas, {.onNext = def.onNext, .damageDisplay = def.damageDisplay});
  ui.result = pages.controller;
  ui.next = pages.next;
  kel::Image& frame = Panel("Focus Frame", canvas, {0, 0}, {0, 0}, {10, 10}, {1.f, 0.95f, 0.5f, 0.32f});
  frame.raycastTarget = false;
  frame.gameObject().AddComponent<kel::FocusFrame>()->padding = 6;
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
