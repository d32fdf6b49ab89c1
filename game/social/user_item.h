// UserItem: one friend's row on the friends page: the name, the picture, the selection check
// box and the buttons for the gifts the friend asked for (send) or sent (receive).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"

namespace kelvora {

class UserItem : public kel::Behaviour {
 public:
  // Scene references.
  kel::Ref<kel::Text> Name;
  kel::Ref<kel::Image> ProfilePicture;
  kel::Ref<kel::Toggle> checkBox;
  kel::Ref<kel::Button> ReceiveButton, SendButton;  // not interactable until the requests say

  std::string userID;
  std::int32_t itemIndex = 0;
  std::shared_ptr<kel::Texture> PlayerProfilePic;

  /// Binds the check box to the page's selection, and the send and receive buttons.
  void Start() override;
  void RemapReferences(const kel::ObjectRemap& remap) override {
    Name.Remap(remap);
    ProfilePicture.Remap(remap);
    checkBox.Remap(remap);
    ReceiveButton.Remap(remap);
    SendButton.Remap(remap);
  }
  /// The check box changed: adds or removes this friend in the page's selection.
  void OnSelectionChanged(bool on);

  /// Takes the gifts this friend sent: the receive button goes off, each request is logged by
  /// id and deleted.
  void Receive();
  void Send() {}
  void LoadProfilePicture() {}

  /// Fetches a picture from `address`; without error hands it to `callback` on this item.
  using PictureCallback = void (UserItem::*)(std::shared_ptr<kel::Texture>);
  kel::Routine DownloadPicture(std::string address, PictureCallback callback);
  /// Keeps `texture` and shows it, whole, as the profile picture.
  void MyPictureCallback(std::shared_ptr<kel::Texture> texture);
  std::string DeserializePictureUrl(const std::string&) const { return {}; }

 private:
  int checkBoxId_ = 0;
};

}  // namespace kelvora
