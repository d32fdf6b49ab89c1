// LoginHandler: the login service that the login page and the friends page share. A guest
// login succeeds at once; the social network's login goes to the social wrapper, which does
// nothing in this game, and the third login type only records the choice. The stored login
// type survives restarts ("login_page_authetication_type").
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/resources.h"

namespace kelvora {

class FacebookHandler_Vantrel;

class LoginHandler : public kel::Behaviour {
 public:
  enum class LoginType { GUEST = 0, FACEBOOK = 1, TWITTER = 2 };

  static inline kel::Ref<LoginHandler> Instance;
  /// The last requested login type.
  LoginType loginType = LoginType::GUEST;

  // What the pages hear; each is raised only when it has subscribers.
  static inline kel::Event<> Authenticated, AuthenticateFailed, Share;
  static inline kel::Event<const std::string&> LoadName;
  /// The player's picture; null when there is none.
  static inline kel::Event<const std::shared_ptr<kel::Texture>&> LoadPicture;

  void Awake() override { Instance = this; }
  /// While enabled, the social wrapper's answers come to the OnFacebook… operations.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Records `type`; a guest is authenticated at once (named "Guest", no picture), the social
  /// network's login needs the network (else the network toast), the third type does nothing.
  void Login(LoginType type);
  /// The stored login type (0 when none), also written to the log.
  int getAuthenticatedType() const;
  bool isAuthenticated() const;
  /// Forgets the stored login type and the player's name.
  void SignOut();

  // The social networks' answers.
  void OnFacebookAuthenticated(LoginType ignored);
  void OnTwitterAuthenticated();
  void OnFacebookAuthenticationFailed() { AuthenticateFailed.Invoke(); }
  void OnTwitterAuthenticationFailed() { AuthenticateFailed.Invoke(); }
  void OnFacebookLoadName(const std::string& name) { LoadName.Invoke(name); }
  void OnTwitterLoadName(const std::string& name) { LoadName.Invoke(name); }
  void OnFacebookLoadPicture(const std::shared_ptr<kel::Texture>& picture) { LoadPicture.Invoke(picture); }
  void OnTwitterLoadPicture(const std::shared_ptr<kel::Texture>& picture) { LoadPicture.Invoke(picture); }
  void FacebookShare() { Share.Invoke(); }
  void twitterShare() { Share.Invoke(); }

 private:
  struct WrapperSubscription {
    int authenticated = 0, failed = 0, name = 0, picture = 0, share = 0;
  };
  WrapperSubscription wrapperSubscription_;
  kel::Ref<FacebookHandler_Vantrel> subscribedWrapper_;
};

}  // namespace kelvora
