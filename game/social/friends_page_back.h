// FriendsPageBack: the friends page's way back to the menu, by its back button or the device
// back button (an entry on the back stack while the page is enabled).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace kelvora {

struct CallMethod;

class FriendsPageBack : public kel::Behaviour {
 public:
  std::string backScene = "Menu";

  void OnEnable() override;
  /// Takes the page's entry off the back stack, wherever it is.
  void OnDisable() override;
  /// Leaves the page for backScene.
  void Back();

 private:
  std::shared_ptr<CallMethod> entry_;
};

}  // namespace kelvora
