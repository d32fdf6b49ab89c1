// LoginSceneCalls: the login page. Every login button first checks that both agreements are
// accepted; a guest is in at once, the social network logs in through the login service, and
// the third type only records the choice. Whatever the login's outcome, the page moves on to
// the hub's next scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace kelvora {

class LoginSceneCalls : public kel::Behaviour {
 public:
  static constexpr const char* kPleaseAgreePrivacyPolicy = "Please Agree Privacy Policy";
  static constexpr const char* kPleaseAgreeUserAgreement = "Please Agree User Agreement";
  static constexpr const char* kAuthenticationFailed = "Authentication Failed";
  /// The publisher's pages, opened in the system browser (settings).
  static constexpr const char* kDefaultPrivacyPolicyURL = "https://www.vantrel.example/privacy-policy";
  static constexpr const char* kDefaultUserAgreementURL = "https://www.vantrel.example/user-agreement";

  // Scene references.
  kel::Ref<kel::GameObject> Loading;  // shown while the next scene loads
  kel::Ref<kel::Toggle> privacyPolicyCheckbox, userAgreementCheckbox;
  kel::Ref<kel::GameObject> LanguageSelection;  // the language page
  std::string privacyPolicyURL = kDefaultPrivacyPolicyURL;
  std::string userAgreementURL = kDefaultUserAgreementURL;

  /// While enabled, the login service's outcomes come to OnAuthenticated and OnAuthentionFailed.
  void OnEnable() override;
  void OnDisable() override;

  /// False, with the toast of the first agreement that is not accepted (privacy first).
  bool CheckAgreements();

  // Buttons.
  void Guest();
  void Facebook();
  /// Records the third login type only; the page stays.
  void Twitter();
  void PrivacyPolicy();
  void UserAgreements();
  void OnLanguageSelectionClick();

  /// Shows the loading object and loads the next scene.
  void OnAuthenticated();
  /// Toasts "Authentication Failed" and loads the next scene.
  void OnAuthentionFailed();

 private:
  void LoadNextScene();
  int authenticatedId_ = 0, failedId_ = 0;
};

}  // namespace kelvora
