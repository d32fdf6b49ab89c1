// NextSceneLoader: "BaseScene"'s step on to the scene the hub names (`NextScene`, the menu).
#pragma once

#include "engine/core/component.h"

namespace kelvora {

class NextSceneLoader : public kel::Behaviour {
 public:
  void Start() override;
};

}  // namespace kelvora
