// The login and friends scenes as a player meets them: buttons and check boxes pressed
// through the event system, the social stand-in answering from its files.
#include "game/scenes/social_scenes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/analytics/service_handlers_vantrel.h"
#include "game/core/pref_keys.h"
#include "game/social/facebook_request_friends_handler.h"
#include "game/social/login_scene_calls.h"
#include "game/social/user_item.h"
#include "sdk/social/facebook_sdk.h"
#include "tests/game/scenes/pages_fixture.h"

namespace kelvora {
namespace {

class SocialScenesTest : public PagesTest {
 protected:
  void SetUp() override {
    kel::sdk::FacebookSdk::Get().Reset(dir.Path());
    Open([](kel::Transform&) {});
    hub->gameObject().AddComponent<FacebookHandler_Vantrel>();
    hub->isInternetAvailable = true;
  }
  // The builder is handed over on each entry, which lets a test enter the same scene twice. The
  // frame lets the new scene's objects start before anything is tapped.
  void Enter(const char* scene, kel::SceneBuilder builder) {
    LoadScene(scene, std::move(builder));
    Frames(1);
  }
  // The path must lead to an object that carries a T, because the pointer is used right after the
  // check. The type defaults to Button, the most common target; check boxes and texts name theirs.
  template <class T = kel::Button>
  T& Find(const std::string& path) {
    kel::GameObject* go = kel::GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return *go->GetComponent<T>();
  }
  // The folder may already exist, so several files can be written in a row. The stream is a
  // temporary that closes at the end of its statement, so the file is complete on return.
  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.Path() / "social");
    std::ofstream(dir.Path() / "social" / name, std::ios::binary) << text;
  }
  std::string Active() const { return kel::SceneManager::GetActiveScene().name; }
};

TEST_F(SocialScenesTest, TheLoginPageLetsAGuestInOnceBothAgreementsAreTicked) {
  Enter("Login", BuildLoginScene);
  const std::string card = "LoginCanvas/Card/";
  // Neither box is ticked yet, and the privacy policy is asked about first. Comparing the whole
  // list also shows that one tap gives one toast.
  Tap(Find(card + "Guest"));
  EXPECT_EQ(kel::sdk::NativeDevice::Get().toasts, std::vector<std::string>{"Please Agree Privacy Policy"});
  Tap(Find<kel::Toggle>(card + "PrivacyPolicy/CheckBox"));
  Tap(Find(card + "Guest"));
  EXPECT_EQ(kel::sdk::NativeDevice::Get().toasts.back(), "Please Agree User Agreement");
  EXPECT_EQ(Active(), "Login");
  Tap(Find<kel::Toggle>(card + "UserAgreements/CheckBox"));
  Tap(Find(card + "Guest"));
  EXPECT_EQ(Active(), "Menu");
  // A guest leaves no login type behind; the social login in the friends test stores 1 under the
  // same key.
  EXPECT_FALSE(store->HasKey(kKeyLoginAuthenticationType));
}

TEST_F(SocialScenesTest, TheLoginPageOpensTheAgreementsAndTheLanguagePage) {
  std::vector<std::string> visited;
  // Set before the scene opens, so no link reaches a real browser. Each view is copied into a
  // string, since it need not stay valid after the call.
  kel::Application::SetUrlOpener([&visited](std::string_view url) { visited.emplace_back(url); });
  Enter("Login", BuildLoginScene);
  Tap(Find("LoginCanvas/Card/PrivacyPolicy/Link"));
  Tap(Find("LoginCanvas/Card/UserAgreements/Link"));
  EXPECT_EQ(visited, (std::vector<std::string>{LoginSceneCalls::kDefaultPrivacyPolicyURL, LoginSceneCalls::kDefaultUserAgreementURL}));
  Tap(Find("LoginCanvas/LanguageButton"));
  EXPECT_TRUE(kel::GameObject::Find("LoginCanvas/LanguagePage") != nullptr);
}

TEST_F(SocialScenesTest, TheFriendsPageListsFriendsAfterTheSocialLoginAndSelectsThemAll) {
  WriteFile("friends.json", R"({"data": [{"name": "Ivo Brandt", "id": "11"}, {"name": "Lena Ross", "id": "22"}]})");
  // Request q2 comes from id 22, Lena Ross, so the gift to collect belongs to the second row.
  WriteFile("apprequests.json", R"({"data": [{"id": "q2", "from": {"id": "22"}, "data": "give"}]})");
  Enter("Friends", BuildFriendsScene);
  FacebookRequestFriendsHandler& page = *FacebookRequestFriendsHandler::Instance;
  // Before the login there is no list to select from, so the button is locked.
  EXPECT_FALSE(page.SelectAll->Interactable());
  Tap(Find("FriendsCanvas/Card/Login/LoginButton"));
  EXPECT_EQ(store->GetInt(kKeyLoginAuthenticationType, 0), 1);
  EXPECT_TRUE(kel::GameObject::Find("FriendsCanvas/Card/RequestButton") != nullptr);
  EXPECT_EQ(Find<kel::Text>("FriendsCanvas/Card/Player/Name/Text").text, "Kelvora Driver");
  const auto& rows = kel::GameObject::Find("FriendsCanvas/Card/ScrollView/Content")->transform().Children();
  // Stops the test on a wrong count, since both rows are indexed below.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_GT(rows[0]->gameObject().GetComponent<kel::RectTransform>()->AnchoredPosition().y,
            rows[1]->gameObject().GetComponent<kel::RectTransform>()->AnchoredPosition().y);  // one under the other
  Tap(*page.SelectAll);
  // The ids come in the order of the file, which is also the order of the rows.
  EXPECT_EQ(page.selectedFriends, (std::vector<std::string>{"11", "22"}));
  UserItem& lena = *rows[1]->gameObject().GetComponent<UserItem>();
  EXPECT_EQ(lena.Name->text, "Lena Ross");
  Tap(*lena.ReceiveButton);
  EXPECT_FALSE(lena.ReceiveButton->Interactable());
  // The tap on her button used request q2: its id turns up in an error line of the log.
  EXPECT_TRUE(log.Contains(kel::LogLevel::Error, "q2"));
}

TEST_F(SocialScenesTest, TheFriendsPageGoesBackToTheMenuByItsButtonOrTheDeviceBackButton) {
  // The hub may already have pages on the stack, so the test measures against this size instead of
  // assuming zero.
  const std::size_t before = Stack().pages.size();
  Enter("Friends", BuildFriendsScene);
  EXPECT_EQ(Stack().pages.size(), before + 1);
  VantrelLibHandler_Vantrel::Instance->OnBackButton();  // Escape, or the phone's back button
  Frames(1);
  EXPECT_EQ(Active(), "Menu");
  EXPECT_EQ(Stack().pages.size(), before);
  EXPECT_FALSE(kel::sdk::NativeDevice::Get().alert.has_value());  // no exit question
  // A second entry puts the page back on the stack, so the scene's own button is tried from the
  // same state as the device's.
  Enter("Friends", BuildFriendsScene);
  Tap(Find("FriendsCanvas/Back"));
  EXPECT_EQ(Active(), "Menu");
  EXPECT_EQ(Stack().pages.size(), before);
}

}  // namespace
}  // namespace kelvora
