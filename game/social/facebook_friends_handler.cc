// Building the friends page's list.
#include "game/social/facebook_friends_handler.h"

#include "game/social/facebook_request_friends_handler.h"
#include "game/social/user_item.h"

namespace kelvora {

// Builds the friend rows when the friend list event arrives, listening only between OnEnable and
// OnDisable. The event is raised by FacebookRequestFriendsHandler, whose grouped requests decide
// which row buttons can be pressed, so that grouping must be done before the event. The listener
// holds a Ref and tests it, so a call after this component is gone does nothing.
void FacebookFriendsHandler::OnEnable() {
  kel::Ref<FacebookFriendsHandler> self = this;
  loadedId_ = FacebookRequestFriendsHandler::OnFacebookFriendsLoaded.Add(
      [self](const FacebookFriends& friends) {
        if (FacebookFriendsHandler* list = self.Get()) list->OnFacebookFriendsLoaded(friends);
      },
      Id());
}

void FacebookFriendsHandler::OnDisable() { FacebookRequestFriendsHandler::OnFacebookFriendsLoaded.Remove(loadedId_); }

void FacebookFriendsHandler::OnDestroy() {
  // Another instance may have taken the slot in its Awake; only the current holder may empty it.
  if (Instance.Get() == this) Instance.Reset();
}

void FacebookFriendsHandler::OnFacebookFriendsLoaded(const FacebookFriends& friends) {
  FacebookRequestFriendsHandler* page = FacebookRequestFriendsHandler::Instance.Get();
  if (!friends.data.empty() && page) {
    if (kel::Toggle* all = page->SelectAll.Get()) all->SetInteractable(true);
    if (kel::Button* ask = page->AskSelectedButton.Get()) ask->SetInteractable(true);
  }
  kel::GameObject* itemTemplate = ItemTemplate.Get();
  kel::GameObject* content = Content.Get();
  if (!itemTemplate || !content) return;
  const auto* templateRect = itemTemplate->GetComponent<kel::RectTransform>();
  if (auto* holder = content->GetComponent<kel::RectTransform>(); holder && templateRect && !friends.data.empty()) {
    // The template's y is negative when it sits below the top, so subtracting it adds the top
    // margin: 5 rows spaced 100 with y at -20 need 520.
    const float needed = rowSpacing * static_cast<float>(friends.data.size()) - templateRect->AnchoredPosition().y;
    // Content only grows; a short list keeps the height set in the scene.
    if (needed > holder->SizeDelta().y) holder->SetSizeDelta({holder->SizeDelta().x, needed});
  }
  for (std::size_t i = 0; i < friends.data.size(); ++i) {
    const User& user = friends.data[i];
    kel::GameObject* row = kel::Instantiate(*itemTemplate, &content->transform());
    // The template is hidden and its copy starts hidden too.
    row->SetActive(true);
    row->transform().SetLocalScale({1, 1, 1});
    if (auto* rect = row->GetComponent<kel::RectTransform>(); rect && templateRect)
      rect->SetAnchoredPosition(templateRect->AnchoredPosition() - kel::Vector2{0, rowSpacing * static_cast<float>(i)});
    UserItem* item = row->GetComponent<UserItem>();
    if (!item) continue;
    item->itemIndex = static_cast<std::int32_t>(i);
    if (kel::Text* name = item->Name.Get()) name->text = user.name;
    // LoadProfilePicture takes no argument, so the id is stored before the call.
    item->userID = user.id;
    item->LoadProfilePicture();
    if (!page) continue;
    auto entry = page->AppRequestsByFriend.find(user.id);
    if (entry == page->AppRequestsByFriend.end()) continue;
    // A friend's "ask" enables send and a "give" enables receive. An entry can exist with both
    // lists empty, so finding it is not enough.
    if (kel::Button* send = item->SendButton.Get(); send && !entry->second.asks.empty()) send->SetInteractable(true);
    if (kel::Button* receive = item->ReceiveButton.Get(); receive && !entry->second.gives.empty()) receive->SetInteractable(true);
  }
}

}  // namespace kelvora
