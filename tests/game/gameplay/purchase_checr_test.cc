// The lock panel: what it offers for each kind of vehicle, and what its buttons do — on the
// stunt level's own panel.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui.h"
#include "game/core/pref_keys.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

// Parts of the panel are reached by their position among the children, so reordering them in the
// scene breaks these tests.
kel::GameObject* Child(const kel::Ref<kel::GameObject>& parent, int i) { return &parent->transform().GetChild(i).gameObject(); }

// A null object counts as hidden, and so does an active one under an inactive parent.
bool Shown(const kel::GameObject* go) { return go && go->ActiveInHierarchy(); }

std::string TextOf(const kel::GameObject* go) {
  // An object without a Text gives an empty string, but `go` itself must not be null.
  auto* t = go->GetComponent<kel::Text>();
  return t ? t->text : "";
}

float FillOf(const kel::GameObject* go) { return go->GetComponent<kel::Image>()->FillAmount(); }

bool Usable(const kel::GameObject* go) { return go->GetComponent<kel::Button>()->Interactable(); }

class PanelTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    LoadStuntLevel();
  }

  /// Refreshes the panel for `vehicle` as turning to it does.
  void Show(const std::string& vehicle) {
    // CheckLock works from this name, so it is set first. Writing it directly spares the test from
    // moving the player.
    PurchaseChecr::vname = vehicle;
    // On an inactive panel all the Shown checks in View would fail and its result would be empty.
    panel->gameObject().SetActive(true);
    panel->CheckLock();
  }

  /// What the panel shows, in the order of its layout.
  std::string View() const {
    // Words are joined by single spaces in a fixed order that the expected strings rely on, such
    // as "drive(off) damage 61 % repair" for a vehicle too damaged to drive.
    std::string out;
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    if (Shown(panel->drivebutton.Get())) add(Usable(panel->drivebutton.Get()) ? "drive" : "drive(off)");
    if (Shown(panel->Lockset.Get())) add("locked");
    if (Shown(Child(panel->Lockset, 2))) add("cash:" + panel->vehiclecost->text);
    if (Shown(Child(panel->Lockset, 3))) add("video:" + panel->videocount->text);
    if (Shown(Child(panel->jumpunlocker, 0))) add("jumps:" + TextOf(Child(panel->jumpunlocker, 0)));
    if (Shown(Child(panel->jumpunlocker, 3))) add("claim");
    if (Shown(panel->damagemet.Get())) {
      add("damage");
      if (Shown(Child(panel->damagemet, 3))) add(TextOf(Child(panel->damagemet, 3)));
      // Repair is judged by whether it can be pressed, not by whether it is visible, so a greyed
      // button adds no word.
      if (Usable(Child(panel->damagemet, 1))) add("repair");
    }
    if (Shown(panel->sharebtn.Get())) add("share");
    if (Shown(panel->twitterSharebtn.Get())) add("twitter");
    if (Shown(panel->SubYoutubebtn.Get())) add("youtube");
    if (Shown(panel->FollowInsta.Get())) add("insta");
    return out;
  }
};

struct PanelCase {
  const char* name;
  const char* vehicle;
  std::function<void()> state;
  const char* expected;
};

TEST_F(PanelTest, OffersWhatEachVehicleAllows) {
  // This is a function and not a stored pointer because the loop replaces the store for each case;
  // a pointer taken here would be left dangling.
  auto prefs = [] { return &kel::PreferenceStore::Current(); };
  // Several cases sit on either side of a limit: 60 % damage still allows driving and 61 % does
  // not, while 4 jumps show progress and 6 put the claim button in its place.
  const PanelCase cases[] = {
      {"fresh C3", "C3", [] {}, "locked cash:5000"},
      {"C21 after one video", "C21", [] { GameManager::DecVideoCount("C21"); }, "locked cash:30000 video:1/3"},
      {"C21 after three videos", "C21", [] { for (int i = 0; i < 3; ++i) GameManager::DecVideoCount("C21"); }, "drive damage"},
      {"C11 with 4 jumps", "C11", [] { GameManager::SetRampJumpCount(4); }, "jumps:4 / 6"},
      {"C11 with 6 jumps", "C11", [] { GameManager::SetRampJumpCount(6); }, "claim"},
      {"C20 with 2 jumps", "C20", [] { GameManager::SetRampJumpCount(2); }, "jumps:2 / 3"},
      {"C18 before the share", "C18", [] {}, "locked share"},
      {"C18 after the share", "C18", [prefs] { prefs()->SetInt(kKeySharedFB, 1); }, "drive"},
      {"damage 0", "C1", [] {}, "drive damage"},
      {"damage 60", "C1", [] { GameManager::SetVehDamage("C1", 60); }, "drive damage 60 %"},
      {"damage 61", "C1", [] { GameManager::SetVehDamage("C1", 61); }, "drive(off) damage 61 % repair"},
      // The drive button waits for the social action that lets these be driven.
      {"C2 before the tweet", "C2", [] {}, "damage twitter"},
      {"C12 before subscribing", "C12", [] {}, "damage youtube"},
      {"C5 before following", "C5", [] {}, "damage insta"},
      {"C5 after following", "C5", [prefs] { prefs()->SetInt(kKeyFollowInsta, 1); }, "drive damage"},
      {"C36, outside the catalogue", "C36", [] {}, "drive damage"},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = kel::PreferenceStore::OpenInMemory();
    // The new store becomes current before the move below frees the old one, so the current
    // pointer does not refer to a dead store. Moving the owner leaves the store's address
    // unchanged.
    kel::PreferenceStore::SetCurrent(fresh.get());
    store = std::move(fresh);
    // The state is applied after the swap, or it would be written to the previous case's store and
    // lost.
    c.state();
    Show(c.vehicle);
    EXPECT_EQ(View(), c.expected);
  }
}

TEST_F(PanelTest, ProgressBarsFollowTheCounters) {
  // Each call counts one more video watched, taking the panel from 0/3 to 1/3.
  GameManager::DecVideoCount("C21");
  Show("C21");
  // The fill is the part done over the whole: one video of three gives 0.333, four jumps of six
  // 0.667 and 61 % damage 0.61. The tolerance covers float rounding.
  EXPECT_NEAR(FillOf(&Child(panel->Lockset, 3)->transform().GetChild(0).gameObject()), 1.f / 3.f, 1e-5f);
  GameManager::SetRampJumpCount(4);
  Show("C11");
  EXPECT_NEAR(FillOf(Child(panel->jumpunlocker, 2)), 4.f / 6.f, 1e-5f);
  GameManager::SetVehDamage("C1", 61);
  Show("C1");
  EXPECT_NEAR(FillOf(Child(panel->damagemet, 2)), 0.61f, 1e-5f);
}

TEST_F(PanelTest, BuyingNeedsTheWholePrice) {
  // One short of the price of 5000: the purchase must be refused whole, with the cash untouched.
  GameManager::AddCash(4999);
  Show("C3");
  Tap(&Child(panel->Lockset, 2)->transform().Find("Buy")->gameObject());
  EXPECT_EQ(Toasts(), std::vector<std::string>{std::string(PurchaseChecr::kNotEnoughCash)});
  EXPECT_EQ(GameManager::GetAvailableCash(), 4999);
  EXPECT_EQ(View(), "locked cash:5000");

  // The balance is now exactly the price, which is enough and leaves 0.
  GameManager::AddCash(1);
  Tap(&Child(panel->Lockset, 2)->transform().Find("Buy")->gameObject());
  EXPECT_EQ(GameManager::GetAvailableCash(), 0);
  EXPECT_TRUE(GameManager::IsVUnLocked("C3"));
  // Show is not called again, so the purchase itself has to refresh the panel.
  EXPECT_EQ(View(), "drive damage");
}

TEST_F(PanelTest, ClaimingRampJumpsUnlocksTheVehicle) {
  GameManager::SetRampJumpCount(6);
  Show("C11");
  Tap(Child(panel->jumpunlocker, 3));
  // The store is new, so the claimed vehicle is the first entry in the list of unlocked ones.
  EXPECT_EQ(GameManager::GetVlocks()[0], "C11");
  EXPECT_EQ(View(), "drive damage");
}

// The sign over a parked vehicle shows its lock state within a period of each change of the
// preferences it reads: unlocked by a purchase, or its social action done.
TEST_F(PanelTest, ParkedLockSignsFollowThePreferences) {
  auto signOver = [](const std::string& vehicle) -> ParkedLockSign* {
    // The argument true includes inactive signs, and a sign is matched by the name of its direct
    // parent, the vehicle.
    for (ParkedLockSign* sign : kel::GameObject::FindObjectsOfType<ParkedLockSign>(true))
      if (sign->transform().Parent() && sign->transform().Parent()->gameObject().Name() == vehicle) return sign;
    return nullptr;
  };
  ParkedLockSign* cash = signOver("C3");
  ParkedLockSign* social = signOver("C18");
  ASSERT_TRUE(cash && social);
  RunFor(1.0);
  EXPECT_EQ(cash->Shown(), ParkedLockSign::State::Cash);
  EXPECT_EQ(social->Shown(), ParkedLockSign::State::Social);
  GameManager::UnLockVehicle("C3");
  // A change can fall just after a sign's last check, so the wait is a whole period plus a small
  // margin.
  RunFor(cash->period + 0.05);
  EXPECT_EQ(cash->Shown(), ParkedLockSign::State::Free);
  kel::PreferenceStore::Current().SetInt(kKeySharedFB, 1);
  RunFor(social->period + 0.05);
  EXPECT_EQ(social->Shown(), ParkedLockSign::State::Free);
}

TEST_F(PanelTest, ARepairClearsTheDamage) {
  GameManager::SetVehDamage("C1", 80);
  Show("C1");
  // The success handler is called directly, without a tap on the repair button. It has to clear
  // the stored damage and refresh the panel, as 80 % had switched the drive button off.
  panel->OnRepairCarSuccess();
  EXPECT_EQ(GameManager::GetVehDamage("C1"), 0);
  EXPECT_EQ(View(), "drive damage");
}

TEST_F(PanelTest, FollowsThePlayerTurningStraightToAnotherVehicle) {
  FaceVehicle("C1");
  EXPECT_EQ(View(), "drive damage");
  FaceVehicle("C3");  // no frame without a vehicle in view between the two
  EXPECT_EQ(PurchaseChecr::vname, "C3");
  // The panel stayed open between the two vehicles, so its refresh must follow the change of name
  // and not just its opening.
  EXPECT_EQ(View(), "locked cash:5000");
}

// Coming back from a video (the application regains focus) the panel is looked at again a
// tenth of a second later.
TEST_F(PanelTest, AFocusChangeRefreshesThePanelATenthOfASecondLater) {
  FaceVehicle("C21");
  ASSERT_EQ(View(), "locked cash:30000 video:0/3");
  for (int i = 0; i < 3; ++i) GameManager::DecVideoCount("C21");  // as three paid videos do
  engine->PostApplicationFocus(true);
  // Three frames fall short of the tenth of a second, so the old count still stands; the wait
  // after them goes past it.
  Frames(3);
  EXPECT_EQ(View(), "locked cash:30000 video:0/3");
  RunFor(0.1);
  EXPECT_EQ(View(), "drive damage");
}

TEST_F(PanelTest, EnterOrTheGamepadsAPressesTheLitButton) {
  FaceVehicle("C1");
  // Showing the panel selects its drive button, and Return acts on the selected object, so no
  // mouse is needed.
  ASSERT_EQ(events->CurrentSelectedGameObject(), panel->drivebutton.Get());
  PressKey(kel::Key::Return);
  EnterExitCar* car = EnterExitCar::obj.Get();
  ASSERT_TRUE(car && car->isPlayerIn);
}

TEST_F(PanelTest, OffThePanelTheArrowsOnlyWalk) {
  Frames(2);
  ASSERT_FALSE(panel->gameObject().ActiveInHierarchy());
  // Navigation is off while the panel is hidden, or the arrow keys would move the selection as
  // well as the player.
  EXPECT_FALSE(events->sendNavigationEvents);
  FaceVehicle("C3");
  EXPECT_TRUE(events->sendNavigationEvents);
  // C3 is locked and offers no drive button, so the selection goes to Buy instead.
  EXPECT_EQ(events->CurrentSelectedGameObject()->Name(), "Buy");
}

}  // namespace
}  // namespace kelvora
