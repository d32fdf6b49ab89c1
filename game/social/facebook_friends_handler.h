// FacebookFriendsHandler: builds the friends page's list, one UserItem per friend who plays,
// when the friend list arrives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/social/facebook_records.h"

namespace kelvora {

class FacebookFriendsHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<FacebookFriendsHandler> Instance;
  // Scene references.
  kel::Ref<kel::GameObject> ScrollView;
  kel::Ref<kel::GameObject> Content;  // holds the rows
  kel::Ref<kel::GameObject> ItemTemplate;  // a hidden row with a UserItem
  /// Canvas units from one row's top to the next; the first row sits where the template does.
  float rowSpacing = 0;

  void Awake() override { Instance = this; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// One row per friend, in order, under Content (each rowSpacing below the last, Content
  /// grown to hold them); select-all and ask become pressable when
  /// there is at least one friend; each row's send and receive buttons follow the friend's
  /// grouped requests.
  void OnFacebookFriendsLoaded(const FacebookFriends& friends);

 private:
  int loadedId_ = 0;
};

}  // namespace kelvora
