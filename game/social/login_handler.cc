// Logging in as a guest or through a social network.
#include "game/social/login_handler.h"

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "game/core/pref_keys.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {

// The pages' subscriptions belong to the run.
const kel::RunStatic kAuthenticatedForTheRun(LoginHandler::Authenticated);
const kel::RunStatic kFailedForTheRun(LoginHandler::AuthenticateFailed);
const kel::RunStatic kShareForTheRun(LoginHandler::Share);
const kel::RunStatic kNameForTheRun(LoginHandler::LoadName);
const kel::RunStatic kPictureForTheRun(LoginHandler::LoadPicture);

constexpr int kSocialNetwork = 1;
constexpr int kThirdType = 2;

// Without a current preference store the type is silently not kept; the callers still raise
// Authenticated afterwards.
void StoreType(int type) {
  if (kel::PreferenceStore::HasCurrent())
    kel::PreferenceStore::Current().SetInt(kKeyLoginAuthenticationType, type);
}

}  // namespace

// Each lambda captures a Ref and looks the handler up when the event fires, so an answer that
// arrives after the handler is gone is dropped. With no wrapper present at this moment, nothing is
// subscribed until the next enable.
void LoginHandler::OnEnable() {
  FacebookHandler_Vantrel* social = FacebookHandler_Vantrel::Instance.Get();
  if (!social) return;
  kel::Ref<LoginHandler> self = this;
  const kel::ObjectId owner = Id();
  wrapperSubscription_ = {
      .authenticated = social->onAuthenticated.Add(
          [self] {
            if (LoginHandler* h = self.Get()) h->OnFacebookAuthenticated(LoginType::FACEBOOK);
          },
          owner),
      .failed = social->onAuthenticationFailed.Add(
          [self] {
            if (LoginHandler* h = self.Get()) h->OnFacebookAuthenticationFailed();
          },
          owner),
      .name = social->onLoadName.Add(
          [self](const std::string& name) {
            if (LoginHandler* h = self.Get()) h->OnFacebookLoadName(name);
          },
          owner),
      .picture = social->onLoadPicture.Add(
          [self](const std::shared_ptr<kel::Texture>& picture) {
            if (LoginHandler* h = self.Get()) h->OnFacebookLoadPicture(picture);
          },
          owner),
      .share = social->onShare.Add(
          [self] {
            if (LoginHandler* h = self.Get()) h->FacebookShare();
          },
          owner),
  };
  // Remembered because the subscription ids belong to this wrapper; Instance may name another one
  // by the time OnDisable runs.
  subscribedWrapper_ = social;
}

// Clearing the reference first makes a second disable, or one after an enable that found no
// wrapper, return before stale ids are used.
void LoginHandler::OnDisable() {
  FacebookHandler_Vantrel* social = subscribedWrapper_.Get();
  subscribedWrapper_.Reset();
  if (!social) return;
  social->onAuthenticated.Remove(wrapperSubscription_.authenticated);
  social->onAuthenticationFailed.Remove(wrapperSubscription_.failed);
  social->onLoadName.Remove(wrapperSubscription_.name);
  social->onLoadPicture.Remove(wrapperSubscription_.picture);
  social->onShare.Remove(wrapperSubscription_.share);
}

void LoginHandler::OnDestroy() {
  // A later handler's Awake may have taken Instance over; that one must stay registered.
  if (Instance.Get() == this) Instance.Reset();
}

void LoginHandler::Login(LoginType type) {
  loginType = type;
  switch (type) {
    case LoginType::GUEST:
      // Authenticated goes out before the name and picture, so its subscribers run before either
      // is announced. A guest login stores no type.
      Authenticated.Invoke();
      LoadName.Invoke("Guest");
      LoadPicture.Invoke(nullptr);
      break;
    case LoginType::FACEBOOK: {
      PluginManager* hub = PluginManager::Instance.Get();
      // Without a hub neither branch runs and the request ends silently, with no event and no
      // toast.
      if (hub && hub->isInternetAvailable) {
        if (FacebookHandler_Vantrel* social = FacebookHandler_Vantrel::Instance.Get()) social->Login();
      } else if (hub) {
        hub->ShowToast("Internet Not Available");
      }
      break;
    }
    case LoginType::TWITTER: break;
  }
}

int LoginHandler::getAuthenticatedType() const {
  int type = kel::PreferenceStore::HasCurrent() ? kel::PreferenceStore::Current().GetInt(kKeyLoginAuthenticationType, 0) : 0;
  kel::Log::Error(std::to_string(type));
  return type;
}

// Tests for the key, not its value, since getAuthenticatedType gives 0 when nothing is stored. A
// guest login writes no key, so it does not turn this true.
bool LoginHandler::isAuthenticated() const {
  return kel::PreferenceStore::HasCurrent() && kel::PreferenceStore::Current().HasKey(kKeyLoginAuthenticationType);
}

void LoginHandler::SignOut() {
  // The type has to be read before its key is deleted below; afterwards it would read 0 and the
  // social network would not be signed out.
  if (getAuthenticatedType() == kSocialNetwork)
    if (FacebookHandler_Vantrel* social = FacebookHandler_Vantrel::Instance.Get()) social->SignOut();
  if (kel::PreferenceStore::HasCurrent()) {
    kel::PreferenceStore::Current().DeleteKey(kKeyLoginAuthenticationType);
    kel::PreferenceStore::Current().DeleteKey(kKeyPlayerName);
  }
  kel::Log::Error("Sign OUt Successfully");
}

void LoginHandler::OnFacebookAuthenticated(LoginType) {
  // Stored before the event so that a subscriber asking for the stored type already sees this
  // login.
  StoreType(kSocialNetwork);
  Authenticated.Invoke();
}

void LoginHandler::OnTwitterAuthenticated() {
  StoreType(kThirdType);
  Authenticated.Invoke();
}

}  // namespace kelvora
