// The login page's buttons and outcomes.
#include "game/social/login_scene_calls.h"

#include "engine/app/application.h"
#include "engine/core/scene.h"
#include "game/services/plugin_manager.h"
#include "game/social/login_handler.h"

namespace kelvora {
namespace {

// Checks the two agreements, hands the guest or social login to the shared LoginHandler and leaves
// the page when an outcome event comes back. The login buttons do not change the scene themselves:
// OnAuthenticated and OnAuthentionFailed, subscribed while the page is enabled, both end in
// LoadNextScene. A guest login raises its event inside Login, so the scene change is requested
// before the button's call returns.
constexpr const char* kLoginScene = "Login";
constexpr const char* kMenuScene = "Menu";

void Toast(const std::string& message) {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowToast(message);
}

void LoginWith(LoginHandler::LoginType type) {
  if (LoginHandler* login = LoginHandler::Instance.Get()) login->Login(type);
}

}  // namespace

void LoginSceneCalls::OnEnable() {
  kel::Ref<LoginSceneCalls> self = this;
  authenticatedId_ = LoginHandler::Authenticated.Add(
      [self] {
        if (LoginSceneCalls* page = self.Get()) page->OnAuthenticated();
      },
      Id());
  failedId_ = LoginHandler::AuthenticateFailed.Add(
      [self] {
        if (LoginSceneCalls* page = self.Get()) page->OnAuthentionFailed();
      },
      Id());
}

void LoginSceneCalls::OnDisable() {
  LoginHandler::Authenticated.Remove(authenticatedId_);
  LoginHandler::AuthenticateFailed.Remove(failedId_);
}

// A check box that is not wired counts as not accepted, so the login stays blocked. One toast at
// most is shown per call: with both boxes off, the privacy check returns first.
bool LoginSceneCalls::CheckAgreements() {
  const kel::Toggle* privacy = privacyPolicyCheckbox.Get();
  if (!privacy || !privacy->IsOn()) {
    Toast(kPleaseAgreePrivacyPolicy);
    return false;
  }
  const kel::Toggle* agreement = userAgreementCheckbox.Get();
  if (!agreement || !agreement->IsOn()) {
    Toast(kPleaseAgreeUserAgreement);
    return false;
  }
  return true;
}

void LoginSceneCalls::Guest() {
  if (CheckAgreements()) LoginWith(LoginHandler::LoginType::GUEST);
}

void LoginSceneCalls::Facebook() {
  if (CheckAgreements()) LoginWith(LoginHandler::LoginType::FACEBOOK);
}

void LoginSceneCalls::Twitter() {
  if (!CheckAgreements()) return;
  // Sets the field directly instead of calling Login; no outcome event follows, so nothing moves
  // the page on.
  if (LoginHandler* login = LoginHandler::Instance.Get()) login->loginType = LoginHandler::LoginType::TWITTER;
}

void LoginSceneCalls::PrivacyPolicy() { kel::Application::OpenURL(privacyPolicyURL); }
void LoginSceneCalls::UserAgreements() { kel::Application::OpenURL(userAgreementURL); }

void LoginSceneCalls::OnLanguageSelectionClick() {
  if (kel::GameObject* page = LanguageSelection.Get()) page->SetActive(true);
}

void LoginSceneCalls::OnAuthenticated() {
  if (kel::GameObject* loading = Loading.Get()) loading->SetActive(true);
  LoadNextScene();
}

void LoginSceneCalls::OnAuthentionFailed() {
  Toast(kAuthenticationFailed);
  LoadNextScene();
}

void LoginSceneCalls::LoadNextScene() {
  const PluginManager* hub = PluginManager::Instance.Get();
  // With no hub the menu is the target. The name is a copy, so replacing it below leaves the hub's
  // NextScene as it was.
  std::string next = hub ? hub->NextScene : kMenuScene;
  // Start-up may route through this page by naming it as the next scene; moving on to it again
  // would keep the player here for ever, so the page moves on to the menu then.
  if (next.empty() || next == kLoginScene) next = kMenuScene;
  kel::SceneManager::LoadScene(next);
}

}  // namespace kelvora
