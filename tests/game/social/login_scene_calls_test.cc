// The login page: the agreement test before every login, the guest and social logins through
// the stand-in, and where the page moves on to.
#include "game/social/login_scene_calls.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "game/core/pref_keys.h"
#include "tests/game/social/social_fixture.h"

namespace kelvora {
namespace {

class LoginSceneCallsTest : public SocialTest {
 protected:
  void OpenPage(bool online = true) {
    // Open creates the LoginHandler just before it runs this builder, so the service is already in
    // the scene when the page is added.
    Open(
        [this] {
          auto* go = kel::GameObject::Create("LoginSceneCalls");
          privacy = kel::GameObject::Create("Privacy")->AddComponent<kel::Toggle>();
          agreement = kel::GameObject::Create("Agreement")->AddComponent<kel::Toggle>();
          loading = kel::GameObject::Create("Loading");
          // Starts hidden, so that finding it active later proves the page showed it.
          loading->SetActive(false);
          languagePage = kel::GameObject::Create("LanguagePage");
          languagePage->SetActive(false);
          // The fields below are filled after AddComponent returns, so the component can't count
          // on them while it is being constructed.
          page = go->AddComponent<LoginSceneCalls>();
          page->privacyPolicyCheckbox = privacy;
          page->userAgreementCheckbox = agreement;
          page->Loading = loading;
          page->LanguageSelection = languagePage;
        },
        online);
  }
  void Agree(bool privacyOn, bool agreementOn) {
    privacy->SetIsOn(privacyOn);
    agreement->SetIsOn(agreementOn);
  }

  LoginSceneCalls* page = nullptr;
  kel::Toggle* privacy = nullptr;
  kel::Toggle* agreement = nullptr;
  kel::GameObject* loading = nullptr;
  kel::GameObject* languagePage = nullptr;
};

TEST_F(LoginSceneCallsTest, EveryLoginButtonWaitsForBothAgreementsPrivacyFirst) {
  struct Case {
    bool privacy, agreement;
    const char* toast;
  };
  // With both off the toast names the privacy policy, which shows that it is tested first. Both on
  // is left out because it would log in.
  const Case cases[] = {{false, false, "Please Agree Privacy Policy"},
                        {false, true, "Please Agree Privacy Policy"},
                        {true, false, "Please Agree User Agreement"}};
  using Press = void (*)(LoginSceneCalls&);
  // Lambdas without captures convert to plain function pointers, so three different member calls
  // share one loop: 3 buttons by 3 cases make 9 presses on the same page.
  const Press buttons[] = {[](LoginSceneCalls& p) { p.Guest(); }, [](LoginSceneCalls& p) { p.Facebook(); },
                           [](LoginSceneCalls& p) { p.Twitter(); }};
  OpenPage();
  for (Press press : buttons) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "privacy " << c.privacy << ", agreement " << c.agreement);
      // The toast list outlives each press, so it is emptied to let the check below ask for
      // exactly one toast.
      kel::sdk::NativeDevice::Get().toasts.clear();
      // A social or third-type login would change this value. The Guest button would not, so for
      // it the hidden loading object and the unchanged scene carry the check.
      login->loginType = LoginHandler::LoginType::GUEST;
      Agree(c.privacy, c.agreement);
      press(*page);
      Frames(1);
      EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
      EXPECT_EQ(login->loginType, LoginHandler::LoginType::GUEST);  // no login asked for
      EXPECT_FALSE(loading->ActiveSelf());
      EXPECT_EQ(ActiveScene(), "Page");
    }
  }
  EXPECT_EQ(Social().loginRequests, 0);
}

TEST_F(LoginSceneCallsTest, AGuestWithBothAgreementsMovesOnAtOnceAndStoresNoType) {
  OpenPage();
  Agree(true, true);
  page->Guest();
  // The loading object shows within the call itself, before the frame after which the next scene
  // is active.
  EXPECT_TRUE(loading->ActiveSelf());
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Next");
  EXPECT_TRUE(Toasts().empty());
  EXPECT_FALSE(store->HasKey(kKeyLoginAuthenticationType));
}

TEST_F(LoginSceneCallsTest, TheThirdLoginOnlyRecordsTheChoiceAndThePageStays) {
  OpenPage();
  Agree(true, true);
  page->Twitter();
  // Two frames give an unwanted scene change time to show before the page counts as having stayed.
  Frames(2);
  EXPECT_EQ(login->loginType, LoginHandler::LoginType::TWITTER);
  EXPECT_EQ(ActiveScene(), "Page");
  EXPECT_FALSE(store->HasKey(kKeyLoginAuthenticationType));
}

TEST_F(LoginSceneCallsTest, ASocialLoginThatSucceedsStoresOneAndMovesOn) {
  Social().Configure({.loginSucceeds = true, .userName = "Mara Quell"});
  OpenPage();
  std::vector<std::string> names;
  int pictures = 0;
  // Both handlers hold references to locals of this test, so the events must not be raised after
  // its body returns.
  LoginHandler::LoadName.Add([&names](const std::string& name) { names.push_back(name); });
  LoginHandler::LoadPicture.Add([&pictures](const std::shared_ptr<kel::Texture>& picture) { pictures += picture ? 1 : 0; });
  Agree(true, true);
  page->Facebook();
  EXPECT_EQ(store->GetInt(kKeyLoginAuthenticationType, 0), 1);
  EXPECT_EQ(names, std::vector<std::string>{"Mara Quell"});
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(loading->ActiveSelf());
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Next");
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(LoginSceneCallsTest, ASocialLoginThatFailsToastsAndStillMovesOn) {
  Social().Configure({.loginSucceeds = false});
  OpenPage();
  Agree(true, true);
  page->Facebook();
  Frames(1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Authentication Failed"});
  // A failure leaves no stored type, yet the page moves on just as it does for a guest.
  EXPECT_FALSE(store->HasKey(kKeyLoginAuthenticationType));
  EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(LoginSceneCallsTest, ASocialLoginOfflineShowsTheNetworkToastAndStays) {
  OpenPage(/*online=*/false);
  Agree(true, true);
  page->Facebook();
  Frames(2);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Internet Not Available"});
  // The connection is tested before the SDK is asked, so no request is counted.
  EXPECT_EQ(Social().loginRequests, 0);
  EXPECT_EQ(ActiveScene(), "Page");
}

TEST_F(LoginSceneCallsTest, RoutedThroughTheLoginPageTheNextSceneIsTheMenu) {
  kel::SceneManager::AddToBuild("Menu", [] {});
  OpenPage();
  // Set after OpenPage, which creates the hub and gives it "Next". With the login page itself as
  // the next scene, the page goes to the menu instead of loading itself again.
  hub->NextScene = "Login";
  Agree(true, true);
  page->Guest();
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(LoginSceneCallsTest, TheAgreementsOpenInTheBrowserAndTheLanguageButtonOpensItsPage) {
  std::vector<std::string> opened;
  kel::Application::SetUrlOpener([&opened](std::string_view url) { opened.emplace_back(url); });
  OpenPage();
  // Only this address is replaced; the other keeps its default, so one comparison covers a set
  // address and a default one.
  page->privacyPolicyURL = "https://publisher.example/privacy";
  page->PrivacyPolicy();
  page->UserAgreements();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://publisher.example/privacy", LoginSceneCalls::kDefaultUserAgreementURL}));
  page->OnLanguageSelectionClick();
  EXPECT_TRUE(languagePage->ActiveSelf());
}

}  // namespace
}  // namespace kelvora
