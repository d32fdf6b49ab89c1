// The level-complete page: the cash it pays, the counters it advances and the damage it assesses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/graphics.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/menu/menu.h"
#include "game/menu/purchase_checr.h"
#include "engine/core/random.h"
#include "game/result/level_complete.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

// Builds a bare page by hand, with just the texts and objects the pay-out writes to, over a
// preference store in a temporary folder. The damage display is left out unless a test asks for
// it.
class LevelCompleteTest : public kel::test::EngineTest {
 protected:
  void SetUp() override {
    store = kel::PreferenceStore::Open(dir / "prefs.db");
    kel::PreferenceStore::SetCurrent(store.get());
    // The vehicle whose stored damage the page reads and raises. The tests look up the same name.
    PurchaseChecr::vname = "C1";
    kel::GameObject* root = kel::GameObject::Create("LevelComplete");
    page = root->AddComponent<LevelComplete>();
    page->LCPage = kel::GameObject::Create("LCPage");
    // Hidden at first, so that finding it active after ShowCompletenFx proves the page opened it.
    page->LCPage->SetActive(false);
    page->completefx = kel::GameObject::Create("Complete Fx");
    page->completefx->SetActive(false);
    page->bonuscash = TextObject("Bonus Cash");
    page->totalcash = TextObject("Total Cash");
    page->availablecash = TextObject("Available Cash");
    Frames(1);
  }
  // The presence of these objects is what makes the page assess damage. Call it before
  // ShowCompletenFx.
  void WithDamageDisplay() {
    page->damagetxt = TextObject("Damage Text");
    page->damageneedle = kel::GameObject::Create("Damage Needle");
    page->damageBar = kel::GameObject::Create("Damage Bar")->AddComponent<kel::Image>();
  }
  static kel::Text* TextObject(const char* name) { return kel::GameObject::Create(name)->AddComponent<kel::Text>(); }

  // Declared before the store, so it is destroyed after it and the database is closed while its
  // folder is still there.
  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
  LevelComplete* page = nullptr;
};

TEST_F(LevelCompleteTest, ACleanRunPays800AndCountsTheLevel) {
  GameManager::AddCash(150);
  // Read after the deposit, so the check holds whatever balance a fresh store starts with.
  const int before = GameManager::GetAvailableCash();
  page->ShowCompletenFx();
  EXPECT_TRUE(page->completefx->ActiveSelf());
  EXPECT_TRUE(page->LCPage->ActiveSelf());
  EXPECT_EQ(GameManager::GetAvailableCash(), before + 800);
  EXPECT_EQ(page->bonuscash->text, "800");
  EXPECT_EQ(page->totalcash->text, std::to_string(before + 800));
  EXPECT_EQ(page->availablecash->text, std::to_string(before + 800));
  EXPECT_EQ(store->GetInt(kKeyStuntCount), 1);
  // Without the damage display nothing is assessed and the ramp jumps stay.
  EXPECT_EQ(GameManager::GetVehDamage("C1"), 0);
  EXPECT_EQ(GameManager::RampJumpCount(), 0);
}

// Reading has a side effect: the first GetLCCount writes the key. The HasKey check must therefore
// come before it.
TEST_F(LevelCompleteTest, TheCountIsStoredAsZeroWhenFirstRead) {
  EXPECT_FALSE(store->HasKey(kKeyStuntCount));
  EXPECT_EQ(LevelComplete::GetLCCount(), 0);
  EXPECT_TRUE(store->HasKey(kKeyStuntCount));
  LevelComplete::SetCountInc();
  LevelComplete::SetCountInc();
  EXPECT_EQ(LevelComplete::GetLCCount(), 2);
}

// The replay and stunt flags are statics that outlive a scene, so a reload alone would carry them
// into the next run. MoveToGame has to clear them itself.
TEST_F(LevelCompleteTest, MovingOnStartsTheLevelAfreshAsANewRun) {
  int builds = 0;
  LoadScene("KelvoraGame", [&] { ++builds; });
  Frames(1);
  Menu::loadedlevelname = "KelvoraGame";
  GameManager::replay = true;
  EnterStartStunts::startedstunts = true;
  LevelComplete::MoveToGame();
  Frames(2);
  // One build from LoadScene above and one from MoveToGame.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "KelvoraGame");
  EXPECT_FALSE(GameManager::replay);
  EXPECT_FALSE(EnterStartStunts::startedstunts);
}

// The bounds follow from twice the old damage plus 20 to 49, capped at 100. Old 30 gives 60 + 20 =
// 80 up to 60 + 49 = 109, cut to 100; old 40 reaches 100 even with the lowest draw.
struct DamageCase {
  int old, low, high;
  std::uint32_t seed;
};

class DamageTest : public LevelCompleteTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, TheStoredDamageBecomesTwiceTheOldPlusTwentyToFortyNine) {
  const DamageCase& c = GetParam();
  WithDamageDisplay();
  GameManager::SetVehDamage("C1", c.old);
  ASSERT_EQ(GameManager::GetVehDamage("C1"), c.old);
  page->earnedStuntCash = 640;  // lowered during the run
  // The random part the page will draw, read from the same seeded sequence.
  kel::Random::InitState(c.seed);
  // The upper end is exclusive, so 49 is the highest draw. Seeding again afterwards lets the page
  // draw the same number, which holds only as long as the damage roll is its first draw.
  const int r = kel::Random::Range(20, 50);
  kel::Random::InitState(c.seed);
  page->ShowCompletenFx();
  const int d = GameManager::GetVehDamage("C1");
  EXPECT_EQ(d, std::min(2 * c.old + r, 100));
  EXPECT_GE(d, c.low);
  EXPECT_LE(d, c.high);
  EXPECT_EQ(page->damagetxt->text, std::to_string(d) + " %");
  EXPECT_FLOAT_EQ(page->damageBar->FillAmount(), static_cast<float>(d) / 100.f);
  // The ramp jump is counted together with the damage; the run without the display leaves it at 0.
  EXPECT_EQ(GameManager::RampJumpCount(), 1);
  // The page pays out whatever earnedStuntCash holds when it opens, so the lowered amount replaces
  // the usual 800.
  EXPECT_EQ(page->bonuscash->text, "640");
}

INSTANTIATE_TEST_SUITE_P(Olds, DamageTest, ::testing::Values(DamageCase{0, 20, 49, 1}, DamageCase{0, 20, 49, 7}, DamageCase{30, 80, 100, 3},
                                          DamageCase{30, 80, 100, 11}, DamageCase{40, 100, 100, 5}));

}  // namespace
}  // namespace kelvora
