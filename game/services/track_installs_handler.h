// TrackInstallsHandler: reports this installation to the publisher's install-count server once;
// a failed report is tried again on the next run.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/services/settings.h"

namespace kelvora {

class TrackInstallsHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<TrackInstallsHandler> Instance;

  bool isInitialized = false;                // the report has finished (either way)
  std::string TrackServer = kDefaultServer;  // setting: base address of the install-count server
  double requestTimeoutSeconds = 15;         // setting

  void Awake() override;
  /// The report routine (run by the hub).
  kel::Routine Initialize();
};

}  // namespace kelvora
