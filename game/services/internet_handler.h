// InternetHandler: the game's own connectivity check, made once per run at start-up: one GET
// of the probe page, given at most `timeOut` seconds of frames.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/services/settings.h"

namespace kelvora {

class InternetHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<InternetHandler> Instance;

  float timeOut = 10;     // seconds of frames the probe may take
  float timer = 0;        // seconds waited so far
  bool failed = false;    // the probe ran out of time
  std::string probeURL = std::string(kDefaultServer) + "/probe";  // setting

  void Awake() override;
  /// The check: reports true or false to `callback` exactly once. True only when the probe
  /// answered without error in time; a probe still running at the limit is abandoned.
  kel::Routine CheckInternetConnection(std::function<void(bool)> callback);
};

}  // namespace kelvora
