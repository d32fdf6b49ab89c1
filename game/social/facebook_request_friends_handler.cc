// The friends page's login state, selection and request bookkeeping.
#include "game/social/facebook_request_friends_handler.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/social/login_handler.h"
#include "game/social/user_item.h"
#include "game/social/facebook_friends_handler.h"

namespace kelvora {
namespace {

// Reacts to login events by fetching the player's app requests and friends, then hands the friends
// to the list through OnFacebookFriendsLoaded. Requests are first grouped by sender in
// AppRequestsByFriend, which the list reads while it builds its rows. Login listeners live from
// OnEnable to OnDisable, and their stored ids are what OnDisable removes. Other components are
// reached through their Instance slots, and an empty slot skips that step.
const kel::RunStatic kFriendsLoadedForTheRun(FacebookRequestFriendsHandler::OnFacebookFriendsLoaded);

constexpr int kSocialNetwork = 1;

void LoginWith(LoginHandler::LoginType type) {
  if (LoginHandler* login = LoginHandler::Instance.Get()) login->Login(type);
}

}  // namespace

void FacebookRequestFriendsHandler::Start() {
  // Repeats the login without a button press only when the stored type equals kSocialNetwork;
  // otherwise the page waits for LoginButton.
  if (const LoginHandler* login = LoginHandler::Instance.Get(); login && login->getAuthenticatedType() == kSocialNetwork)
    LoginWith(LoginHandler::LoginType::FACEBOOK);
  if (kel::Toggle* all = SelectAll.Get()) {
    // OnDisable does not remove this listener, so it holds a Ref and tests it before calling the
    // page.
    kel::Ref<FacebookRequestFriendsHandler> self = this;
    all->onValueChanged.Add(
        [self](bool on) {
          if (FacebookRequestFriendsHandler* page = self.Get()) page->OnSelectAll(on);
        },
        Id());
  }
}

void FacebookRequestFriendsHandler::OnEnable() {
  kel::Ref<FacebookRequestFriendsHandler> self = this;
  authenticatedId_ = LoginHandler::Authenticated.Add(
      [self] {
        if (FacebookRequestFriendsHandler* page = self.Get()) page->OnAuthenticated();
      },
      Id());
  failedId_ = LoginHandler::AuthenticateFailed.Add(
      [self] {
        if (FacebookRequestFriendsHandler* page = self.Get()) page->OnAuthenticateFailed();
      },
      Id());
  nameId_ = LoginHandler::LoadName.Add(
      [self](const std::string& name) {
        if (FacebookRequestFriendsHandler* page = self.Get()) page->LoadName(name);
      },
      Id());
}

void FacebookRequestFriendsHandler::OnDisable() {
  LoginHandler::Authenticated.Remove(authenticatedId_);
  LoginHandler::AuthenticateFailed.Remove(failedId_);
  LoginHandler::LoadName.Remove(nameId_);
}

void FacebookRequestFriendsHandler::OnDestroy() {
  // Leaves the slot alone when a newer page has already claimed it.
  if (Instance.Get() == this) Instance.Reset();
}

void FacebookRequestFriendsHandler::LoginButton() { LoginWith(LoginHandler::LoginType::FACEBOOK); }

void FacebookRequestFriendsHandler::AskSelected() {
  if (!selectedFriends.empty()) return;
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowToast(kPleaseSelectAtLeastOneFriend);
}

void FacebookRequestFriendsHandler::OnAuthenticated() {
  if (kel::GameObject* button = m_FacebookLoginButton.Get()) button->SetActive(false);
  if (kel::GameObject* button = m_FacebookRequestButton.Get()) button->SetActive(true);
  // A guest has no friends on the network; the stand-in answers nothing then.
  GetAllAppRequests();
  // Must come after the app requests: this raises the event whose listener looks up each friend in
  // AppRequestsByFriend, and with no groups yet the send and receive buttons would stay as they
  // were.
  GetGameAuthenticatedAllFriends();
}

void FacebookRequestFriendsHandler::OnAuthenticateFailed() {
  if (kel::GameObject* button = m_FacebookLoginButton.Get()) button->SetActive(false);
}

void FacebookRequestFriendsHandler::LoadName(const std::string& name) { kel::Log::Error(name); }

// Works on the AppRequests member, not on the unnamed argument; the caller passes that same
// member.
void FacebookRequestFriendsHandler::DivideAppRequestByFriend(const ::kelvora::AppRequests&) {
  for (const AppRequest& request : AppRequests.data) {
    // operator[] creates the sender's entry before the payload is looked at, so a request with an
    // unknown payload leaves an entry without adding to its lists. An "ask" from id 7 lands in
    // AppRequestsByFriend["7"].asks.
    AppRequestsAskGet& entry = AppRequestsByFriend[request.from.id];
    if (request.data.empty()) entry.empty.push_back(request);
    else if (request.data == "ask") entry.asks.push_back(request);
    else if (request.data == "give") entry.gives.push_back(request);
  }
}

void FacebookRequestFriendsHandler::OnSelectAll(bool on) {
  const FacebookFriendsHandler* list = FacebookFriendsHandler::Instance.Get();
  // The rows belong to the list component, so with no list or no Content there is nothing to tick.
  kel::GameObject* content = list ? list->Content.Get() : nullptr;
  if (!content) return;
  // A copy: a check box's listeners may change the rows.
  const std::vector<kel::Transform*> rows = content->transform().Children();
  // Children without a UserItem or a check box are passed over.
  for (kel::Transform* row : rows)
    if (UserItem* item = row->gameObject().GetComponent<UserItem>())
      if (kel::Toggle* box = item->checkBox.Get()) box->SetIsOn(on);
}

void FacebookRequestFriendsHandler::GetAllAppRequests() {
  const FacebookHandler_Vantrel* social = FacebookHandler_Vantrel::Instance.Get();
  if (!social) return;
  // An unreadable answer parses to the empty record, so it replaces the earlier requests with
  // none. When there is no social handler the earlier ones stay.
  AppRequests = ParseAppRequests(social->FetchAppRequests());
  DivideAppRequestByFriend(AppRequests);
}

void FacebookRequestFriendsHandler::GetGameAuthenticatedAllFriends() {
  const FacebookHandler_Vantrel* social = FacebookHandler_Vantrel::Instance.Get();
  if (!social) return;
  FacebookFriends = ParseFacebookFriends(social->FetchFriends());
  // Raised for an empty or unreadable answer too, with no friends in it; only a missing social
  // handler keeps the event from being raised.
  OnFacebookFriendsLoaded.Invoke(FacebookFriends);
}

}  // namespace kelvora
