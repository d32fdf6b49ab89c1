// The options page and the controls: keys rebound on the page (pressed as a player presses
// them) and kept in a real store across a restart, a key taken from the older action with a
// toast, reset, and each stored option put into effect at start.
#include "game/scenes/options_page.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/render/render.h"
#include "game/options/control_bindings.h"
#include "game/options/desktop_options.h"
#include "game/scenes/page_kit.h"
#include "tests/game/scenes/pages_fixture.h"

namespace kelvora {
namespace {

using kel::Key;

// The fixture runs the page against a store in a file, so that a test can change a key through the
// buttons and then read the bindings as a new start would. Input is queued and takes effect in the
// next frame, so the helpers run frames between steps. The live bindings belong to the engine's
// input, while the page and the help line show them as text.
class OptionsPageTest : public PagesTest {
 protected:
  void SetUp() override {
    disk = kel::PreferenceStore::Open(dir / "prefs.db");
    // Made current before the scenes are opened, so it replaces the base fixture's in-memory store
    // for everything built below.
    kel::PreferenceStore::SetCurrent(disk.get());
    Open([this](kel::Transform& canvas) {
      // A line of the help page that names keys.
      help = &page::Label(canvas, "HelpLine", "", 22, kel::Color::White());
      auto* words = help->gameObject().AddComponent<KeyHintObserver>();
      // Each name in braces is an action, replaced by the name of its present key: with the
      // defaults, {Run} reads "Left Shift".
      words->key = "{Run}: run    {Jump}: jump or handbrake    {EnterExit}: get in or out";
      words->textHolder = help;
    });
    // The live bindings are filled before the page opens, so its rows start from what is stored.
    ControlBindings::Load(*disk, engine->Input().Bindings());
    page = &OpenOptionsPage();
    Frames(1);
    // The page opens on its options card; this tap brings up the controls card that the key
    // helpers look in.
    Tap(*Find("OptionsCanvas/OptionsPage/Fit/OptionsCard/Controls")->GetComponent<kel::Button>());
  }
  static kel::GameObject* Find(const std::string& path) { return kel::GameObject::Find(path); }
  kel::Button& KeyButton(const std::string& action) {
    // The row's object is named after the action, such as "Jump", and not after the label a player
    // reads, such as "Jump / handbrake".
    return *Find("OptionsCanvas/OptionsPage/Fit/ControlsCard/" + action + "/Key")->GetComponent<kel::Button>();
  }
  std::string KeyShown(const std::string& action) {
    return Find("OptionsCanvas/OptionsPage/Fit/ControlsCard/" + action + "/Key/Text")->GetComponent<kel::Text>()->text;
  }
  void Press(Key key) {
    // Down and up go into separate frames, so the press is seen for a whole frame and no key is
    // left held for the next step.
    engine->Input().QueueKey(key, true);
    Frames(1);
    engine->Input().QueueKey(key, false);
    Frames(1);
  }
  // Presses the action's key button, then `key`, as a player does.
  void Rebind(const std::string& action, Key key) {
    // Tap runs a frame of its own, so the row is already waiting when the key goes down.
    Tap(KeyButton(action));
    Press(key);
  }
  // The bindings a restarted game reads from the store on disk.
  kel::KeyBindings Restart() {
    // The current store is switched back to the in-memory one first, as the next line destroys the
    // one it pointed to. The file is closed before it is opened again, so the result comes from
    // what was written. After this call disk is null, so a test calls it last.
    kel::PreferenceStore::SetCurrent(store.get());
    disk.reset();
    auto reopened = kel::PreferenceStore::Open(dir / "prefs.db");
    kel::KeyBindings bindings;
    ControlBindings::Load(*reopened, bindings);
    return bindings;
  }
  const kel::KeyBindings& Live() { return engine->Input().Bindings(); }

  std::unique_ptr<kel::PreferenceStore> disk;
  OptionsPage* page = nullptr;
  kel::Text* help = nullptr;
};

TEST_F(OptionsPageTest, AKeyRoundOnThePageDrivesTheActionAndIsKeptAcrossARestart) {
  Rebind("Forward", Key::I);
  EXPECT_EQ(KeyShown("Forward"), "I");
  // Forward is not named in this line, so rebinding it leaves the words at their defaults.
  EXPECT_EQ(help->text, "Left Shift: run    Space: jump or handbrake    F: get in or out");
  // The new key drives; the old one does nothing now; the arrow still moves.
  engine->Input().QueueKey(Key::I, true);
  Frames(1);
  EXPECT_EQ(engine->Input().GetAxis("Vertical"), 1.f);
  engine->Input().QueueKey(Key::I, false);
  engine->Input().QueueKey(Key::W, true);
  Frames(1);
  EXPECT_EQ(engine->Input().GetAxis("Vertical"), 0.f);
  engine->Input().QueueKey(Key::W, false);
  // The arrow drives the same axis but is not what the rebinding replaced.
  engine->Input().QueueKey(Key::Up, true);
  Frames(1);
  EXPECT_EQ(engine->Input().GetAxis("Vertical"), 1.f);
  engine->Input().QueueKey(Key::Up, false);

  const kel::KeyBindings restarted = Restart();
  EXPECT_EQ(restarted.KeyOf("Forward"), Key::I);
  EXPECT_EQ(restarted.KeyOf("Jump"), Key::Space);
  EXPECT_EQ(restarted.KeyOf("EnterExit"), Key::F);
}

TEST_F(OptionsPageTest, TwoActionsCannotShareAKeyTheOlderOneLosesItWithAToast) {
  // Space is Jump's default key, so giving it to Run leaves Jump with none: Key::Unknown in the
  // bindings, "None" on the button and in the help line.
  Rebind("Run", Key::Space);
  EXPECT_EQ(Live().KeyOf("Run"), Key::Space);
  EXPECT_EQ(Live().KeyOf("Jump"), Key::Unknown);
  EXPECT_EQ(KeyShown("Jump"), "None");
  EXPECT_EQ(help->text, "Space: run    None: jump or handbrake    F: get in or out");
  ASSERT_FALSE(kel::sdk::NativeDevice::Get().toasts.empty());
  EXPECT_EQ(kel::sdk::NativeDevice::Get().toasts.back(), "Space was taken from Jump / handbrake");
  const kel::KeyBindings restarted = Restart();
  EXPECT_EQ(restarted.KeyOf("Run"), Key::Space);
  // The loss has to be stored too. If only Run's new key were kept, Jump would come back with its
  // default and both would answer to Space.
  EXPECT_EQ(restarted.KeyOf("Jump"), Key::Unknown);
}

TEST_F(OptionsPageTest, MenuKeysStayTheMenusAndEscapeCancelsTheWait) {
  // Return is refused, so the old binding stays; the toast calls the key by its shown name,
  // "Enter".
  Rebind("Jump", Key::Return);
  EXPECT_EQ(Live().KeyOf("Jump"), Key::Space);
  EXPECT_EQ(kel::sdk::NativeDevice::Get().toasts.back(), "Enter is kept for the menus");
  Tap(KeyButton("Jump"));
  EXPECT_EQ(KeyShown("Jump"), "Press a key...");
  Press(Key::Escape);
  // -1 means that no row is waiting for a key.
  EXPECT_EQ(page->Capturing(), -1);
  EXPECT_EQ(KeyShown("Jump"), "Space");
  EXPECT_EQ(Live().KeyOf("Jump"), Key::Space);
  EXPECT_TRUE(Find("OptionsCanvas/OptionsPage/Fit/ControlsCard")) << "Escape while waiting leaves the page open";
}

TEST_F(OptionsPageTest, ResetRestoresTheDefaults) {
  // This also strips Jump of its key, so the reset has to restore an action that was never rebound
  // itself.
  Rebind("Run", Key::Space);
  Rebind("EnterExit", Key::E);
  Tap(*Find("OptionsCanvas/OptionsPage/Fit/ControlsCard/Reset")->GetComponent<kel::Button>());
  for (const ControlAction& a : kControlActions) {
    EXPECT_EQ(Live().KeyOf(a.action), a.defaultKey) << a.action;
    EXPECT_EQ(KeyShown(a.action), kel::KeyName(a.defaultKey)) << a.action;
  }
  const kel::KeyBindings restarted = Restart();
  for (const ControlAction& a : kControlActions) EXPECT_EQ(restarted.KeyOf(a.action), a.defaultKey) << a.action;
}

TEST_F(OptionsPageTest, TheKeyboardAndTheGamepadWalkTheRowsAndStepTheValues) {
  Tap(*Find("OptionsCanvas/OptionsPage/Fit/ControlsCard/Done")->GetComponent<kel::Button>());
  const std::string column = "OptionsCanvas/OptionsPage/Fit/OptionsCard/QUALITY AND SOUND/";
  // Focus is placed on a known button, because the arrow keys move from the current selection.
  kel::EventSystem::Current()->SetSelectedGameObject(Find(column + "Music volume/Less"));
  Press(Key::Down);
  ASSERT_EQ(kel::EventSystem::Current()->CurrentSelectedGameObject(), Find(column + "Effects volume/Less"));
  // South presses the selected button, as Return does below. One press of Less brings the volume
  // to 90, stored as a whole percentage and applied as 0.9.
  engine->Input().QueueGamepadButton(kel::GamepadButton::South, true);
  Frames(1);
  engine->Input().QueueGamepadButton(kel::GamepadButton::South, false);
  Frames(1);
  EXPECT_EQ(kel::AudioListener::GroupVolume(kel::SoundGroup::Effects), 0.9f);
  EXPECT_EQ(disk->GetInt("Desktop.effectsVolume", -1), 90);
  EXPECT_EQ(Find(column + "Effects volume/Value/Text")->GetComponent<kel::Text>()->text, "90%");
  Press(Key::Up);
  Press(Key::Return);
  EXPECT_EQ(kel::AudioListener::GroupVolume(kel::SoundGroup::Music), 0.9f);
  EXPECT_FALSE(disk->HasKey("Desktop.frameCap")) << "only what the player changed is stored";
}

// What a stored option does once the game has started with it, headless: a table of key, value
// and what the running engine then does.
TEST(DesktopOptionsTest, EachStoredOptionIsAppliedAtStart) {
  struct Case {
    const char* key;
    int value;
    std::function<bool(kel::Engine&)> effect;
  };
  // The quality is looked up when the check runs, since each case has an engine of its own.
  auto render = [](kel::Engine& e) { return e.GetSystem<kel::RenderSystem>()->Quality(); };
  // Zero is a valid frame cap and is kept, while -5 falls back to 60. A shadow resolution of 99999
  // likewise gives the default 1024 and is not clamped to the nearest limit. Percentages become
  // fractions, so 50 is a scale of 0.5.
  const std::vector<Case> cases = {
      {"Desktop.frameCap", 30, [](kel::Engine& e) { return e.TargetFrameRate() == 30; }},
      {"Desktop.frameCap", 0, [](kel::Engine& e) { return e.TargetFrameRate() == 0; }},
      {"Desktop.frameCap", -5, [](kel::Engine& e) { return e.TargetFrameRate() == 60; }},  // refused: the default
      {"Desktop.shadows", 0, [render](kel::Engine& e) { return !render(e).shadows; }},
      {"Desktop.shadowResolution", 2048, [render](kel::Engine& e) { return render(e).shadowResolution == 2048; }},
      {"Desktop.shadowResolution", 99999, [render](kel::Engine& e) { return render(e).shadowResolution == 1024; }},
      {"Desktop.drawDistance", 250, [render](kel::Engine& e) { return render(e).drawDistance == 250.f; }},
      {"Desktop.renderScale", 50, [render](kel::Engine& e) { return render(e).renderScale == 0.5f; }},
      {"Desktop.musicVolume", 40,
       [](kel::Engine&) { return kel::AudioListener::GroupVolume(kel::SoundGroup::Music) == 0.4f; }},
      {"Desktop.effectsVolume", 70,
       [](kel::Engine&) { return kel::AudioListener::GroupVolume(kel::SoundGroup::Effects) == 0.7f; }},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps one case's stored option out of the next.
    kel::test::TempDir dir;
    {
      // The inner scope closes this store before the file is opened again, so the value is read
      // back from disk.
      auto prefs = kel::PreferenceStore::Open(dir / "prefs.db");
      prefs->SetInt(c.key, c.value);
    }
    auto prefs = kel::PreferenceStore::Open(dir / "prefs.db");
    kel::Engine engine({.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0)});
    // Added before the options are applied, as the shadow, distance and scale cases read their
    // results from it.
    engine.AddSystem(std::make_unique<kel::RenderSystem>(nullptr));
    // The default-constructed options supply whatever the store lacks or holds out of range.
    ApplyDesktopOptions(engine, LoadDesktopOptions(*prefs, DesktopOptions{}), false);
    EXPECT_TRUE(c.effect(engine)) << c.key << " = " << c.value;
  }
  // A stored key binding, read as the game starts.
  kel::test::TempDir dir;
  auto prefs = kel::PreferenceStore::Open(dir / "prefs.db");
  prefs->SetString("Desktop.key.Jump", "J");
  // A name that matches no key leaves the action on its default, Left Shift, rather than without a
  // key.
  prefs->SetString("Desktop.key.Run", "No such key");
  kel::Engine engine({.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0)});
  ControlBindings::Load(*prefs, engine.Input().Bindings());
  EXPECT_EQ(engine.Input().Bindings().KeyOf("Jump"), Key::J);
  EXPECT_EQ(engine.Input().Bindings().KeyOf("Run"), Key::LeftShift);
}

}  // namespace
}  // namespace kelvora
