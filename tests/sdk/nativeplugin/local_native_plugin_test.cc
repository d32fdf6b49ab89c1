// The native plug-in stand-in: literal method names in, messages to the callback object out.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kel::sdk {
namespace {

// Exercises the plug-in through the Java bridge as the game does: a call by method name goes in,
// the shared NativeDevice keeps the result, and answers return as messages to a named game object.
// Hub is the component on that object; it registers the callback names and writes down what it
// hears with a prefix for each kind. The fixture resets the device to a temporary data folder,
// registers the plug-in class and only then creates the plug-in. Messages arrive with the next
// frame, so tests run one before they read the hub. Resetting the device on the same folder plays
// the part of a restart.
struct Hub : Behaviour {
  std::vector<std::string> heard;
  Hub() {
    RegisterMessage("AlertCallback", &Hub::Alert);
    RegisterMessage("OnShareAppNotFound", &Hub::NotFound);
    RegisterMessage("WebViewCallback", &Hub::Web);
  }
  void Alert(const std::string& a) { heard.push_back("alert:" + a); }
  void NotFound(const std::string& a) { heard.push_back("notfound:" + a); }
  void Web(const std::string& a) { heard.push_back("web:" + a); }
};

class NativePluginTest : public test::EngineTest {
 protected:
  void SetUp() override {
    LoadScene("SampleScene");
    hub = GameObject::Create("PluginManager")->AddComponent<Hub>();
    // The device is reached through a static Get and outlives a single test, so it is reset before
    // each one. The data folder is this test's own, which keeps reminder files of different tests
    // apart.
    NativeDevice::Get().Reset({.installedPackages = {"com.whatsapp"}, .dataFolder = dir.Path()});
    // Registration has to come before New, which returns null for a class it does not know.
    LocalNativePlugin::Register();
    plugin = JavaBridge::New(kPluginClass);
    // The name must match the hub's object, as it tells the plug-in where to send its messages.
    plugin->Call("Initilize", {std::string("PluginManager")});
  }
  void TearDown() override {
    // The class registration is not part of the engine, so it is taken back here before the base
    // ends the engine.
    JavaBridge::UnregisterClass(kPluginClass);
    EngineTest::TearDown();
  }
  test::TempDir dir;
  Hub* hub = nullptr;
  std::unique_ptr<JavaObject> plugin;
};

TEST_F(NativePluginTest, AlertAnswersComeBackAsMessagesNextFrame) {
  plugin->Call("showAlertDialog", {std::string("Kelvora"), std::string("Do you want to exit?"),
                                   std::string("Yes"), std::string("No"), false});
  ASSERT_TRUE(NativeDevice::Get().alert);
  EXPECT_EQ(NativeDevice::Get().alert->message, "Do you want to exit?");
  NativeDevice::Get().AnswerAlert(true);
  // The answer is only queued at this point; the hub hears it when the next frame runs.
  EXPECT_TRUE(hub->heard.empty());
  Frames(1);
  EXPECT_EQ(hub->heard, (std::vector<std::string>{"alert:yes"}));
}

TEST_F(NativePluginTest, ShareToAMissingAppCallsBackWithThePackage) {
  plugin->Call("nativeShare", {std::string("com.whatsapp"), std::string("https://example.test/w")});
  plugin->Call("nativeShare", {std::string("com.instagram.android"), std::string("https://example.test/f")});
  Frames(1);
  // Only the share to the installed app is recorded. The other package is not in
  // installedPackages, so it leads to the callback instead.
  ASSERT_EQ(NativeDevice::Get().shares.size(), 1u);
  EXPECT_EQ(NativeDevice::Get().shares[0].package, "com.whatsapp");
  EXPECT_EQ(hub->heard, (std::vector<std::string>{"notfound:com.instagram.android"}));
  EXPECT_EQ(std::get<bool>(plugin->Call("isAppInstalled", {std::string("com.whatsapp")})), true);
  EXPECT_EQ(std::get<bool>(plugin->Call("isAppInstalled", {std::string("com.other")})), false);
}

TEST_F(NativePluginTest, RemindersAreKeptInTheScheduleFileAcrossRestarts) {
  engine->Wall().Set(*DateTime::FromParts(2027, 3, 1, 12, 0, 0));
  // The delay is in milliseconds, 86,400,000 to a day: 1001 gets one day and 1002 gets two. From
  // noon on 1 March, reminder 1002 is therefore due at noon on 3 March.
  for (int id : {1001, 1002})
    plugin->Call("SetNotification", {id, std::int64_t{86'400'000} * (id - 1000), std::string("Kelvora"),
                                     std::string("Come back!"), std::string("large"), std::string("small"),
                                     std::string("com.vantrel.kelvora"), std::string("channel_id")});
  // The reset drops what the device holds in memory, so the list read next can only come from the
  // file in the same folder.
  NativeDevice::Get().Reset({.dataFolder = dir.Path()});  // the game restarts
  auto list = NativeDevice::Get().Notifications();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].due.ToIsoString(), "2027-03-03 12:00:00");
  plugin->Call("CancelNotification", {1001});
  // A second restart after the cancel shows that the removal reached the file too, not just the
  // list in memory.
  NativeDevice::Get().Reset({.dataFolder = dir.Path()});
  ASSERT_EQ(NativeDevice::Get().Notifications().size(), 1u);
  EXPECT_EQ(NativeDevice::Get().Notifications()[0].id, 1002);
}

// A full disk while the schedule is rewritten: the last schedule written stays whole.
TEST_F(NativePluginTest, AFullDiskKeepsTheLastWholeReminderSchedule) {
  engine->Wall().Set(*DateTime::FromParts(2027, 3, 1, 12, 0, 0));
  auto remind = [this](int id) {
    plugin->Call("SetNotification", {id, std::int64_t{86'400'000}, std::string("Kelvora"), std::string("Come back!"),
                                     std::string("large"), std::string("small"), std::string("com.vantrel.kelvora"),
                                     std::string("channel_id")});
  };
  // This one is written while the disk still works, so that there is a whole schedule to lose.
  remind(1001);
  // The schedule is written to a temporary name first. With that name linked to /dev/full, opening
  // it works but the data cannot be stored, while notifications.json itself stays untouched.
  std::filesystem::create_symlink("/dev/full", dir / "notifications.json.tmp");  // writes there fail
  // Hides the fixture's capture of the same name for the rest of this test.
  LogCapture log;
  remind(1002);
  EXPECT_TRUE(log.Contains("NATIVE: Cannot write the reminder schedule " + (dir / "notifications.json").string()));
  // This removes the link itself, not the device it points to.
  std::filesystem::remove(dir / "notifications.json.tmp");
  NativeDevice::Get().Reset({.dataFolder = dir.Path()});
  ASSERT_EQ(NativeDevice::Get().Notifications().size(), 1u);
  // Reminder 1002 never reached the file, so after the restart only 1001 is left.
  EXPECT_EQ(NativeDevice::Get().Notifications()[0].id, 1001);
}

TEST_F(NativePluginTest, UnknownClassAndMethodAreLoggedNotFatal) {
  EXPECT_EQ(JavaBridge::New("com.example.Missing"), nullptr);
  EXPECT_TRUE(log.Contains("NATIVE: No native class com.example.Missing"));
  plugin->Call("noSuchMethod", {});
  EXPECT_TRUE(log.Contains("NATIVE: The plug-in has no method noSuchMethod"));
}

}  // namespace
}  // namespace kel::sdk
