// One friend's row: selection, gifts received and the profile picture.
#include "game/social/user_item.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/net/net.h"
#include "game/social/facebook_request_friends_handler.h"

namespace kelvora {

// Ties a friend's row to the page through FacebookRequestFriendsHandler::Instance: the check box
// edits the page's selectedFriends, and receiving walks the gifts grouped there under this row's
// userID. Start binds the check box last because a missing box ends the method. DownloadPicture
// passes a finished texture to a member callback such as MyPictureCallback, which keeps and shows
// it; a failed download leaves the row as it was.
void UserItem::Start() {
  kel::Ref<UserItem> self = this;
  if (kel::Button* send = SendButton.Get())
    send->onClick.Add(
        [self] {
          if (UserItem* item = self.Get()) item->Send();
        },
        Id());
  if (kel::Button* receive = ReceiveButton.Get())
    receive->onClick.Add(
        [self] {
          if (UserItem* item = self.Get()) item->Receive();
        },
        Id());
  kel::Toggle* box = checkBox.Get();
  if (!box) return;
  checkBoxId_ = box->onValueChanged.Add(
      [self](bool on) {
        if (UserItem* item = self.Get()) item->OnSelectionChanged(on);
      },
      Id());
}

void UserItem::OnSelectionChanged(bool on) {
  FacebookRequestFriendsHandler* page = FacebookRequestFriendsHandler::Instance.Get();
  if (!page) return;
  std::vector<std::string>& selected = page->selectedFriends;
  // Turning on appends: from A, B, C, turning B off and on again gives A, C, B. Turning off an id
  // that is not listed changes nothing.
  if (on) {
    selected.push_back(userID);
  } else if (auto found = std::find(selected.begin(), selected.end(), userID); found != selected.end()) {
    selected.erase(found);
  }
}

void UserItem::Receive() {
  if (kel::Button* receive = ReceiveButton.Get()) receive->SetInteractable(false);
  FacebookRequestFriendsHandler* page = FacebookRequestFriendsHandler::Instance.Get();
  if (!page) return;
  auto entry = page->AppRequestsByFriend.find(userID);
  if (entry == page->AppRequestsByFriend.end()) return;
  for (const AppRequest& request : entry->second.gives) {
    kel::Log::Error(request.id);
    page->DeleteRequest(request.id);
  }
}

// The address is taken by value because the routine suspends at co_await, and a caller's string
// may be gone by then.
kel::Routine UserItem::DownloadPicture(std::string address, PictureCallback callback) {
  // Addresses come from the network's answers: they may name nothing on the device.
  auto request = kel::WebRequest::Get(std::move(address), {.timeoutSeconds = 30, .body = kel::WebBody::Image, .allowFile = false});
  co_await kel::WaitFor(*request);
  if (!request->Succeeded()) {
    kel::Log::Error("SOCIAL: a profile picture did not download: " + request->Error());
    co_return;
  }
  const kel::DecodedImage& image = request->Image();
  // Decoded rows run from the top; a texture's from the bottom.
  std::vector<std::uint8_t> rgba(image.rgba.size());
  // Four bytes per pixel; row y lands at height - 1 - y. A 2 by 3 image has 8-byte rows, so source
  // row 0 goes to byte 16 and row 2 to byte 0.
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.height - 1 - y) * row));
  (this->*callback)(std::make_shared<kel::Texture>(image.width, image.height, std::move(rgba), "ProfilePicture"));
}

void UserItem::MyPictureCallback(std::shared_ptr<kel::Texture> texture) {
  PlayerProfilePic = std::move(texture);
  kel::Image* picture = ProfilePicture.Get();
  // A null texture clears the kept picture but leaves the sprite on screen unchanged.
  if (!picture || !PlayerProfilePic) return;
  picture->sprite = kel::Sprite::FromTexture(PlayerProfilePic);
}

}  // namespace kelvora
