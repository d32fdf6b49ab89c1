// Daily reminders: scheduled on pause, cancelled on resume and at the bridge's start.
#include "game/native/local_notification_handler_vantrel.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

using kel::sdk::NativeDevice;

class RemindersTest : public kel::test::EngineTest {
 protected:
  // The preference store lives in memory and is made current before a scene exists, so the
  // handlers meet it from their first frame. NativeDevice is one object shared by the tests, hence
  // the reset here.
  RemindersTest() : store(kel::PreferenceStore::OpenInMemory()) {
    kel::PreferenceStore::SetCurrent(store.get());
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
    NativeDevice::Get().Reset({.dataFolder = dir.Path()});
    kel::sdk::LocalNativePlugin::Register();
  }
  // Kept apart from the constructor so that a test can put ids in the store and reminders on the
  // device before the bridge starts.
  void Start() {
    LoadScene("SampleScene", [] {
      auto* go = kel::GameObject::Create("PluginManager");
      go->AddComponent<LocalNotificationHandler_Vantrel>()->notificationTexts = {"a", "b", "c"};
      go->AddComponent<VantrelLibHandler_Vantrel>();
    });
    Frames(1);
  }
  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
};

TEST_F(RemindersTest, PauseSchedulesOnePerDayResumeCancelsThemAll) {
  Start();
  const kel::DateTime now = kel::DateTime::Now();
  engine->PostApplicationPause(true);
  Frames(1);
  // Each id is followed by a #, the last one too.
  EXPECT_EQ(store->GetString(kKeyNotificationIds), "1001#1002#1003#");
  auto due = NativeDevice::Get().Notifications();
  ASSERT_EQ(due.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(due[i].id, 1001 + i);
    // One day apart: 86,400 s for the first, 259,200 s for the third. The second of tolerance
    // covers the time between reading now and the scheduling.
    EXPECT_NEAR(due[i].due.SecondsSince(now), 86'400.0 * (i + 1), 1.0);
    EXPECT_TRUE(due[i].message == "a" || due[i].message == "b" || due[i].message == "c");
    EXPECT_EQ(due[i].channel, "channel_id");
  }
  engine->PostApplicationPause(false);
  Frames(1);
  EXPECT_TRUE(NativeDevice::Get().Notifications().empty());
  EXPECT_EQ(store->GetString(kKeyNotificationIds), "");
}

TEST_F(RemindersTest, TheBridgeStartCancelsLeftoversAndSkipsJunk) {
  // Cut at each #, this gives 1001, x, -4, an empty piece and 1003. Only the first and last match
  // scheduled reminders; 77 is on the device but not in the list, so it has to survive.
  store->SetString(kKeyNotificationIds, "1001#x#-4##1003#");
  NativeDevice::Get().Schedule({.id = 1001});
  NativeDevice::Get().Schedule({.id = 1003});
  NativeDevice::Get().Schedule({.id = 77});
  Start();
  auto left = NativeDevice::Get().Notifications();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, 77);
  EXPECT_EQ(store->GetString(kKeyNotificationIds), "");
}

}  // namespace
}  // namespace kelvora
