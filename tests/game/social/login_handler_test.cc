// The login service: a guest in at once, the social network only online, the stored type, and
// the hub's Login reaching it.
#include "game/social/login_handler.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/services/plugin_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {
namespace {

class LoginHandlerTest : public kel::test::EngineTest {
 protected:
  LoginHandlerTest() {
    kel::sdk::LocalNativePlugin::Register();
    store = kel::PreferenceStore::OpenInMemory();
    // Set before the scene loads, so that components built there already meet the empty store. It
    // is a raw pointer into `store`, which the fixture owns.
    kel::PreferenceStore::SetCurrent(store.get());
    LoadScene("Login", [this] {
      auto* hubObject = kel::GameObject::Create("PluginManager");
      hub = hubObject->AddComponent<PluginManager>();
      hub->SetEnabled(false);  // no start-up: only its services are used
      hubObject->AddComponent<VantrelLibHandler_Vantrel>();  // the native toast
      login = kel::GameObject::Create("Login")->AddComponent<LoginHandler>();
    });
    Frames(1);
    LoginHandler::Authenticated.Add([this] { heard.push_back("Authenticated"); });
    LoginHandler::AuthenticateFailed.Add([this] { heard.push_back("AuthenticateFailed"); });
    LoginHandler::LoadName.Add([this](const std::string& name) { heard.push_back("LoadName " + name); });
    LoginHandler::LoadPicture.Add([this](const std::shared_ptr<kel::Texture>& picture) {
      // A null picture is a valid argument and gets its own entry, since a guest has none.
      heard.push_back(picture ? "LoadPicture" : "LoadPicture none");
    });
  }
  std::unique_ptr<kel::PreferenceStore> store;
  PluginManager* hub = nullptr;
  LoginHandler* login = nullptr;
  std::vector<std::string> heard;
};

TEST_F(LoginHandlerTest, AGuestThroughTheHubIsInAtOnceAndStoresNoType) {
  hub->Login(LoginHandler::LoginType::GUEST);
  // All three events are in the list when Login returns; no frame has run in between.
  EXPECT_EQ(heard, (std::vector<std::string>{"Authenticated", "LoadName Guest", "LoadPicture none"}));
  EXPECT_EQ(login->loginType, LoginHandler::LoginType::GUEST);
  // Authenticated was raised, yet this stays false for a guest, so the event and the query don't
  // mean the same.
  EXPECT_FALSE(login->isAuthenticated());
}

TEST_F(LoginHandlerTest, TheSocialNetworkNeedsTheNetworkAndTheThirdTypeOnlyRecords) {
  hub->isInternetAvailable = false;
  hub->Login(LoginHandler::LoginType::FACEBOOK);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(kel::sdk::NativeDevice::Get().toasts, std::vector<std::string>{"Internet Not Available"});
  hub->Login(LoginHandler::LoginType::TWITTER);
  EXPECT_TRUE(heard.empty());
  // With no event to go by, the recorded type is what shows that the request arrived.
  EXPECT_EQ(login->loginType, LoginHandler::LoginType::TWITTER);
}

TEST_F(LoginHandlerTest, ASocialLoginIsStoredUntilSignOut) {
  login->OnFacebookAuthenticated(LoginHandler::LoginType::FACEBOOK);
  EXPECT_EQ(heard, (std::vector<std::string>{"Authenticated"}));
  EXPECT_TRUE(login->isAuthenticated());
  EXPECT_EQ(login->getAuthenticatedType(), 1);
  ASSERT_TRUE(store->SetString(kKeyPlayerName, "Ana"));
  login->SignOut();
  EXPECT_FALSE(login->isAuthenticated());
  // Sign-out drops the player's name along with the type, and the type then reads as 0.
  EXPECT_FALSE(store->HasKey(kKeyPlayerName));
  EXPECT_TRUE(log.Contains("Sign OUt Successfully"));
  EXPECT_EQ(login->getAuthenticatedType(), 0);
}

}  // namespace
}  // namespace kelvora
