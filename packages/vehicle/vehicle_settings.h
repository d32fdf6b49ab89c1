// The vehicle package's global settings, shared by every vehicle in the run.
#pragma once

#include <string>

#include "engine/input/input.h"

namespace kel::vehicle {

struct VehicleSettings {
  /// The keyboard action that gets the player in and out of a vehicle, and its default key.
  std::string enterExitAction = "EnterExit";
  Key enterExitDefaultKey = Key::F;
  /// The gamepad button that does the same.
  GamepadButton enterExitButton = GamepadButton::North;
  /// An overturned vehicle that has nearly stopped is set upright after `resetDelay` seconds.
  bool autoReset = true;
  float resetDelay = 3.f;
  /// Engines keep running when the player gets out or control is taken away.
  bool keepEnginesAlive = false;

  /// Whether the enter/exit key or button went down in this frame.
  bool EnterExitPressed() const;
  /// Makes the enter/exit action known to the key bindings (with its default key unless the
  /// game bound it already), as EnterExitPressed does.
  void DefineEnterExit() const;

  /// The settings of this run (one set, like a project asset), kept with the running engine;
  /// main thread only.
  static VehicleSettings& Get();
};

}  // namespace kel::vehicle
