// The lock panel: what it offers for the vehicle in view, and its actions.
#include "game/menu/purchase_checr.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "game/core/reward_type.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {

// The vehicle in front of the player belongs to the run.
const kel::RunStatic kVnameForTheRun(PurchaseChecr::vname);


// Indexes of the panel's children, as its layout places them.
constexpr int kCashGroup = 2;      // of Lockset
// These indexes must follow the order of the children in the panel's layout. Child() catches an
// index past the end, but a reordered layout would silently switch the wrong object.
constexpr int kVideoGroup = 3;     // of Lockset
constexpr int kVideoProgress = 0;  // of the video group
constexpr int kRepairButton = 1;   // of damagemet
constexpr int kDamageBar = 2;
constexpr int kDamageText = 3;
constexpr int kJumpText = 0;  // of jumpunlocker
constexpr int kJumpBar = 2;
constexpr int kClaimButton = 3;

// Damage of 60 still allows driving; 61 turns the drive button off and the repair button on.
constexpr int kDamageLimit = 60;  // above it the vehicle must be repaired before driving

struct SocialRule {
  std::string_view vehicle;
  std::string_view key;
};
// Each vehicle appears once, paired with the flag its social action sets. SocialActionPending
// stops at the first match, so a second entry for the same vehicle would not be seen there.
constexpr SocialRule kSocialRules[] = {{"C18", kKeySharedFB}, {"C2", kKeySharedTwitter}, {"C12", kKeySubYoutube}, {"C5", kKeyFollowInsta}};

struct RampRule {
  std::string_view vehicle;
  int jumps;
  std::string_view suffix;
};
// The suffix repeats the number of jumps as label text, so the two must be changed together.
constexpr RampRule kRampRules[] = {{"C20", 3, " / 3"}, {"C11", 6, " / 6"}, {"C13", 9, " / 9"}};

bool IsSet(std::string_view key) { return kel::PreferenceStore::Current().GetInt(key) != 0; }

bool HasVideoUnlock(std::string_view v) { return v == "C11" || v == "C21" || v == "C13"; }

void Show(const kel::Ref<kel::GameObject>& go, bool show) {
  if (kel::GameObject* g = go.Get()) g->SetActive(show);
}

// Gives null for an unset parent or an index past the last child. The helpers below accept null,
// so calls can be nested without checks. The index must not be negative.
kel::GameObject* Child(const kel::Ref<kel::GameObject>& parent, int index) {
  kel::GameObject* p = parent.Get();
  if (!p || index >= p->transform().ChildCount()) return nullptr;
  return &p->transform().GetChild(index).gameObject();
}

void ShowChild(const kel::Ref<kel::GameObject>& parent, int index, bool show) {
  if (kel::GameObject* c = Child(parent, index)) c->SetActive(show);
}

void SetInteractable(kel::GameObject* go, bool interactable) {
  if (auto* b = go ? go->GetComponent<kel::Button>() : nullptr) b->SetInteractable(interactable);
}

void SetFill(kel::GameObject* go, float amount) {
  if (auto* image = go ? go->GetComponent<kel::Image>() : nullptr) image->SetFillAmount(amount);
}

void SetText(const kel::Ref<kel::Text>& text, std::string value) {
  if (kel::Text* t = text.Get()) t->text = std::move(value);
}

void SetText(kel::GameObject* go, std::string value) {
  if (auto* t = go ? go->GetComponent<kel::Text>() : nullptr) t->text = std::move(value);
}

}  // namespace

// Registered in the constructor, ahead of the callbacks that schedule the check by this name.
PurchaseChecr::PurchaseChecr() { RegisterMessage("CheckLock", &PurchaseChecr::CheckLock); }

// True only for a vehicle in the social table whose flag is still unset; a vehicle outside the
// table has nothing pending.
bool PurchaseChecr::SocialActionPending(std::string_view v) {
  for (const SocialRule& rule : kSocialRules)
    if (rule.vehicle == v) return !IsSet(rule.key);
  return false;
}

void PurchaseChecr::Start() {
  obj = this;
  // The menu preloads a rewarded video; a level started without it (straight from start-up)
  // asks for one here, so that the video buttons work. A video already loading or loaded is
  // left alone.
  if (PluginManager* hub = PluginManager::Instance.Get(); hub && hub->LoadedRewardedAd == ADS::NONE) hub->RequestRewardedVideoAd();
}

void PurchaseChecr::OnEnable() { CheckLock(); }

// The panel also follows the player turning from one vehicle straight to the next while it
// stays shown.
void PurchaseChecr::Update() {
  // Compares names only. A change to the same vehicle, such as a purchase or a repair, does not
  // show up here, which is why those actions call CheckLock themselves.
  if (vname != checkedFor_) CheckLock();
}

// Runs on both gaining and losing focus, since the argument is ignored, so flags and balances that
// changed meanwhile are read again.
void PurchaseChecr::OnApplicationFocus(bool) { Invoke("CheckLock", 0.1f); }

void PurchaseChecr::CheckLock() {
  // One copy serves the whole pass, and recording it in checkedFor_ stops Update from calling
  // again until the vehicle in view changes.
  const std::string v = vname;
  checkedFor_ = v;
  SetText(vehicleTitle, v);
  // The panel keeps its state from the vehicle shown before, so each branch must set the groups it
  // does not want as well as those it does.
  if (GameManager::IsVUnLocked(v)) {
    Show(Lockset, false);
    Show(jumpunlocker, false);
    bool socialVehicle = false;
    for (const SocialRule& rule : kSocialRules) {
      if (rule.vehicle != v) continue;
      socialVehicle = true;
      const bool done = IsSet(rule.key);
      Show(drivebutton, done);
      if (rule.key == kKeySharedFB) {
        Show(sharebtn, !done);
        if (done) SetInteractable(drivebutton.Get(), true);
      }
      // Each social button is shown only for its own flag and only while the action is undone, so
      // a button left over from another social vehicle is hidden in the same pass.
      Show(twitterSharebtn, rule.key == kKeySharedTwitter && !done);
      Show(SubYoutubebtn, rule.key == kKeySubYoutube && !done);
      Show(FollowInsta, rule.key == kKeyFollowInsta && !done);
      if (rule.key != kKeySharedFB) Show(sharebtn, false);
    }
    if (!socialVehicle) {
      // "C20" and "C21" included: the social buttons another vehicle left on the panel must
      // not be offered for them.
      Show(drivebutton, true);
      Show(sharebtn, false);
      Show(FollowInsta, false);
      Show(twitterSharebtn, false);
      Show(SubYoutubebtn, false);
    }

    const int d = GameManager::GetVehDamage(v);
    Show(damagemet, true);
    // Damage is a percentage: 45 fills the bar to 0.45 and shows 45 %, while 0 leaves the text
    // hidden.
    SetFill(Child(damagemet, kDamageBar), static_cast<float>(d) / 100.f);
    kel::GameObject* percent = Child(damagemet, kDamageText);
    if (percent) percent->SetActive(false);
    if (d >= 1 && percent) {
      percent->SetActive(true);
      SetText(percent, std::to_string(d) + " %");
    }
    // The drive button stays hidden while a social action is still to be made.
    if (!SocialActionPending(v)) Show(drivebutton, true);
    // Exactly one of the drive and repair buttons can be pressed, whichever side of the limit the
    // damage is on. This sets whether the drive button responds; whether it is seen was settled
    // above.
    SetInteractable(drivebutton.Get(), d <= kDamageLimit);
    SetInteractable(Child(damagemet, kRepairButton), d > kDamageLimit);
    // Everything below applies to locked vehicles only.
    return;
  }

  Show(damagemet, false);
  Show(jumpunlocker, false);
  // Sets the group's own state ahead of showing its parent. C11 and C13 are in the ramp table too,
  // and RampJumpCount hides the whole lockset for them afterwards, which leaves C21 as the vehicle
  // that is offered videos.
  ShowChild(Lockset, kVideoGroup, HasVideoUnlock(v));
  Show(Lockset, true);
  ShowChild(Lockset, kCashGroup, true);
  Show(drivebutton, false);
  Show(sharebtn, false);
  Show(FollowInsta, false);
  Show(twitterSharebtn, false);
  Show(SubYoutubebtn, false);
  kel::Log::Info("VVVVVVVVname:" + v);
  kel::GameObject* videoGroup = Child(Lockset, kVideoGroup);
  // Tests the state in the hierarchy, so the lockset has to be shown before this point or the
  // progress would be skipped.
  if (videoGroup && videoGroup->ActiveInHierarchy()) {
    const float c = static_cast<float>(GameManager::GetVideoCount(v));
    // The fill shows what is still to be watched: after one of three videos it is 1 - 1/3, about
    // 0.67, and the label written below reads 2/3.
    SetFill(Child(kel::Ref<kel::GameObject>(videoGroup), kVideoProgress), 1.f - c / 3.f);
  }
  // Puts the jump panel back to its counting state, in case the claim button was left showing.
  // RampJumpCount then changes it as needed, so it must come after these lines.
  for (int i = 0; i < 3; ++i) ShowChild(jumpunlocker, i, true);
  ShowChild(jumpunlocker, kClaimButton, false);
  RampJumpCount(v);
  // For C18 sharing takes the place of paying. Once the flag is set the vehicle can be driven even
  // though GameManager still reports it locked; until then the share button stands in for the cash
  // group. This must follow the general setup above, which it overrides.
  if (v == "C18") {
    if (IsSet(kKeySharedFB)) {
      Show(drivebutton, true);
      SetInteractable(drivebutton.Get(), true);
      Show(sharebtn, false);
      Show(Lockset, false);
    } else {
      Show(sharebtn, true);
      ShowChild(Lockset, kCashGroup, false);
      Show(drivebutton, false);
    }
    Show(twitterSharebtn, false);
    Show(SubYoutubebtn, false);
    Show(FollowInsta, false);
  }
  SetText(vehiclecost, std::to_string(GameManager::GetCost(v)));
  SetText(videocount, std::to_string(3 - GameManager::GetVideoCount(v)) + "/3");
  SetText(totalcash, std::to_string(GameManager::GetAvailableCash()));
}

void PurchaseChecr::RampJumpCount(const std::string& vName) {
  const RampRule* rule = nullptr;
  for (const RampRule& r : kRampRules)
    if (r.vehicle == vName) rule = &r;
  // Vehicles outside the ramp table return here with the lockset still showing, so they keep their
  // cash or video offer.
  if (!rule) return;
  const int j = GameManager::RampJumpCount();
  Show(jumpunlocker, true);
  SetText(Child(jumpunlocker, kJumpText), std::to_string(j) + std::string(rule->suffix));
  // For C20, two jumps show 2 / 3 and fill about 0.67 of the bar. At three or more the bar is
  // hidden below, so a count past the goal is not seen.
  SetFill(Child(jumpunlocker, kJumpBar), static_cast<float>(j) / static_cast<float>(rule->jumps));
  Show(Lockset, false);
  const bool reached = j >= rule->jumps;
  // Children 0 to 2 are the counting display and give way to the claim button when the goal is
  // reached; the two are never shown together.
  for (int i = 0; i < 3; ++i) ShowChild(jumpunlocker, i, !reached);
  ShowChild(jumpunlocker, kClaimButton, reached);
}

std::vector<std::string> PurchaseChecr::Offered() const {
  std::vector<std::string> out;
  // Tests what is really on screen: a child whose own flag is on does not count while its group or
  // the panel is hidden.
  auto shown = [](kel::GameObject* go) { return go && go->ActiveInHierarchy(); };
  auto usable = [](kel::GameObject* go) {
    auto* b = go ? go->GetComponent<kel::Button>() : nullptr;
    return b && b->Interactable();
  };
  if (shown(drivebutton.Get())) out.push_back(usable(drivebutton.Get()) ? "drive" : "drive(off)");
  if (shown(Child(Lockset, kCashGroup))) out.push_back("buy");
  if (shown(Child(Lockset, kVideoGroup))) out.push_back("video");
  if (shown(Child(jumpunlocker, kJumpText))) out.push_back("jumps");
  if (shown(Child(jumpunlocker, kClaimButton))) out.push_back("claim");
  // Repair is listed only while its button can be pressed, unlike drive, which is listed as off
  // when it cannot.
  if (shown(damagemet.Get()) && usable(Child(damagemet, kRepairButton))) out.push_back("repair");
  if (shown(sharebtn.Get())) out.push_back("share");
  if (shown(twitterSharebtn.Get())) out.push_back("twitter");
  if (shown(SubYoutubebtn.Get())) out.push_back("youtube");
  if (shown(FollowInsta.Get())) out.push_back("insta");
  return out;
}

void PurchaseChecr::OnBuyClick() {
  const std::string v = vname;
  // Cash equal to the cost is enough, and paying it leaves a balance of zero.
  if (GameManager::GetAvailableCash() < GameManager::GetCost(v)) {
    if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowToast(std::string(kNotEnoughCash));
    return;
  }
  GameManager::UnLockVehicle(v);
  GameManager::DeductCash(GameManager::GetCost(v));
  CheckLock();
}

// Only asks for the video; nothing is unlocked or counted in this method.
void PurchaseChecr::OnWatchVidClick() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowRewardedVideoAd(RewardType_Vantrel::Unlock);
}

void PurchaseChecr::OnRepairCarClick() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowRewardedVideoAd(RewardType_Vantrel::WatchToRepair);
}

void PurchaseChecr::OnRepairCarSuccess() {
  kel::Log::Info("GARAGE: Repaired " + vname);
  // Applies to the vehicle in view when this is called, as the name is not kept from the moment
  // the repair button was pressed.
  GameManager::ResetDamage(vname);
  CheckLock();
}

// Does not test the jump count itself. It relies on RampJumpCount showing the claim button only
// when the goal is reached, so any other caller must make that check.
void PurchaseChecr::OnClaimRampVehicleClick() {
  GameManager::UnLockVehicle(vname);
  Show(drivebutton, true);
  // With the vehicle now unlocked, this pass takes the first branch, hiding the jump panel and
  // showing the damage display.
  CheckLock();
}

}  // namespace kelvora
