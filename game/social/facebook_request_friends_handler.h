// The friends page's controller: the social login state, the selected friends and the player's
// app requests grouped by the friend who sent them. FacebookFriendsHandler builds the list of
// friends and UserItem is one friend's row.
//
// On the desktop the social stand-in answers the friends and app-request fetches from its
// files: once logged in, the page fetches the requests, groups them, then fetches the friends
// and raises OnFacebookFriendsLoaded. Sending and deleting requests change nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/social/facebook_records.h"

namespace kelvora {

class FacebookRequestFriendsHandler : public kel::Behaviour {
 public:
  static constexpr const char* kPleaseSelectAtLeastOneFriend = "Please Select At Least One Friend";

  static inline kel::Ref<FacebookRequestFriendsHandler> Instance;
  /// The friend list has arrived.
  static inline kel::Event<const ::kelvora::FacebookFriends&> OnFacebookFriendsLoaded;

  // Scene references.
  kel::Ref<kel::GameObject> m_FacebookLoginButton, m_FacebookRequestButton;
  kel::Ref<kel::Toggle> SelectAll;
  kel::Ref<kel::Button> AskSelectedButton;

  ::kelvora::AppRequests AppRequests;
  ::kelvora::FacebookFriends FacebookFriends;
  /// The received requests grouped by the sender's id.
  std::map<std::string, AppRequestsAskGet> AppRequestsByFriend;
  /// An access token of the social network (a setting; nothing reads it, nothing logs it).
  std::string AccessToken;
  /// The ids of the friends whose check box is on, in the order they were turned on.
  std::vector<std::string> selectedFriends;

  void Awake() override { Instance = this; }
  /// Logs in again with the social network when that was the stored login; binds select-all.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Buttons.
  void LoginButton();
  void AskSelected();

  void OnAuthenticated();
  void OnAuthenticateFailed();
  void LoadName(const std::string& name);

  /// Groups the handler's own AppRequests by sender into AppRequestsByFriend: a request goes
  /// to `empty` when its payload is empty, `asks` when it is exactly "ask", `gives` when it is
  /// exactly "give", and nowhere otherwise. The argument is not read.
  void DivideAppRequestByFriend(const ::kelvora::AppRequests& ignored);
  /// Sets every item's check box under the list to `on` (each item updates the selection).
  void OnSelectAll(bool on);

  /// The social network's side: fetch the received requests (then group them) and the friends
  /// who play (then raise OnFacebookFriendsLoaded). Sending and deleting do nothing here.
  void GetAllAppRequests();
  void GetGameAuthenticatedAllFriends();
  void SendGameRequestToFriends() {}
  void DeleteRequest(const std::string&) {}
  void DeleteEmptyRequests(const std::string&) {}
  void deleteEmptyRequests() {}

 private:
  int authenticatedId_ = 0, failedId_ = 0, nameId_ = 0;
};

/// The ranking page of the social network: nothing in this game.
class FacebookRankingHandler : public kel::Behaviour {};

}  // namespace kelvora
