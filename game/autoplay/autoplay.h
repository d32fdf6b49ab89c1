// The autoplay: a built-in player that plays the game as a person does — pressing buttons at
// their place on screen through the UI event system, pressing keys, driving through the input
// axes — and reports what it did in the run report ("autoplay") and in a summary line.
//
// A mode is one script (one file per mode, e.g. menu_autoplay.cc) registered by name in
// RegisterAutoplayModes (modes.cc). The driver runs the chosen modes one after another, each
// starting from the menu, and quits the engine when the last one ends.
//
//   class GarageAutoplay : public AutoplayMode {
//     std::string Name() const override { return "garage"; }
//     kel::Routine Play(AutoplayDriver* d) override;   // co_await d->Press("Canvas/Buy") …
//   };
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"

namespace kel {
class GameObject;
}

namespace kelvora {

class AutoplayDriver;

/// One scripted way through the game.
class AutoplayMode {
 public:
  virtual ~AutoplayMode() = default;
  /// The name given to `--autoplay`.
  virtual std::string Name() const = 0;
  /// A short line of what the mode does, for `--help` and the summary.
  virtual std::string Description() const = 0;
  /// The script. It begins with the menu open; failures are told to the driver (d->Fail), and
  /// the script may simply end after one.
  virtual kel::Routine Play(AutoplayDriver* d) = 0;
  /// Whether the driver brings the menu up before the script (a mode that plays the scene it
  /// finds, as the benchmark's, does not).
  virtual bool StartsFromMenu() const { return true; }
};

/// The modes by name, in the order they were added. Made by the application.
class AutoplayRegistry {
 public:
  using Factory = std::function<std::unique_ptr<AutoplayMode>()>;
  void Add(std::string name, std::string description, Factory make);
  std::vector<std::string> Names() const;
  std::string Description(const std::string& name) const;
  /// The mode of that name, or null.
  std::unique_ptr<AutoplayMode> Make(const std::string& name) const;

 private:
  struct Entry {
    std::string name, description;
    Factory make;
  };
  std::vector<Entry> entries_;
};

/// Adds every mode the game has (modes.cc lists them).
void RegisterAutoplayModes(AutoplayRegistry& registry);

/// What a finished autoplay run tells the application.
struct AutoplayOutcome {
  bool finished = false;
  bool ok = false;
  std::vector<std::string> summary;  // one line per mode
};

/// Runs the modes. Lives on a persistent object "Autoplay"; made by the application once the
/// first scene has loaded.
class AutoplayDriver : public kel::Behaviour {
 public:
  /// Longest a whole run may take, in seconds of game time, before it is given up.
  float runLimitSeconds = 900;
  /// Levels a mode that plays levels in a row plays (`--levels`).
  int levels = 1;

  /// Makes the driver object with the modes to play (in order) and where to tell the outcome
  /// (which must outlive the engine's run).
  static AutoplayDriver* Create(std::vector<std::unique_ptr<AutoplayMode>> modes, AutoplayOutcome* outcome);

  void Start() override;
  void Update() override;

  // --- What scripts do (each a routine to co_await) ---
  /// Waits until the active scene is `scene` and one frame has passed in it.
  kel::Routine WaitForScene(std::string scene, float timeoutSeconds = 60);
  /// Waits until the object at `path` ("Canvas/Page/Button") stands still where a tap reaches
  /// it, then taps its centre with the mouse (down one frame, up the next). A tap that no
  /// button took is a failure.
  kel::Routine Press(std::string path, float timeoutSeconds = 15);
  /// Presses and releases a key (one frame each).
  kel::Routine PressKey(kel::Key key);
  /// Waits real seconds (game time on the virtual clock of headless runs).
  kel::Routine Wait(float seconds);
  /// Claims the daily bonus when its page stands in the way (the day's claim button).
  kel::Routine ClaimDueBonus();
  /// From the menu into a mode: Play, then the mode pop-up's `card` ("StuntRamps", "TaskMode", …).
  kel::Routine StartMode(std::string card);
  /// Back to the menu as a player would (a Home button of the scene, if it has one); a scene
  /// without one is left by loading the menu, which the report notes.
  kel::Routine ReturnToMenu(float timeoutSeconds = 60);

  // --- Looking (reading what is on screen is what a player does too) ---
  /// The active object at `path`, or null.
  static kel::GameObject* Find(const std::string& path);
  /// Whether the object at `path` is shown.
  static bool IsShown(const std::string& path);

  // --- Reporting ---
  /// Logs and records a step of the current mode.
  void Step(const std::string& what);
  /// Records a failure of the current mode.
  void Fail(const std::string& why);
  /// Sets `key` of the current mode's report entry.
  void Note(const std::string& key, nlohmann::json value);
  /// Appends to the array `key` of the current mode's report entry.
  void NoteAppend(const std::string& key, nlohmann::json value);
  bool Failed() const { return failedInMode_; }

 private:
  kel::Routine RunAll();
  void Finish();
  nlohmann::json& ModeEntry();
  /// Writes the driver's entry into the run report.
  void Publish();
  nlohmann::json entry_;

  std::vector<std::shared_ptr<AutoplayMode>> modes_;  // shared: components are copyable
  AutoplayOutcome* outcome_ = nullptr;
  std::size_t current_ = 0;
  bool failedInMode_ = false;
  bool anyFailure_ = false;
  double startTime_ = 0;
  int steps_ = 0;
};

}  // namespace kelvora
