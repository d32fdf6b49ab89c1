// A behaviour that writes every hook it receives into a shared journal, so tests compare
// whole call sequences.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kel::test {

using Journal = std::vector<std::string>;

// Appends a "label:hook" entry to a journal for the hooks it receives, so several recorders
// sharing one journal show the call order across objects. The journal is held by plain pointer and
// must outlive the recorder.
class Recorder : public Behaviour {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // Runs after the note, so whatever the callback causes is journalled behind this Update.
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (recordLate) Note("LateUpdate");
  }
  void FixedUpdate() override {
    if (recordFixed) Note("FixedUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Unfocus"); }
  void OnApplicationQuit() override { Note("Quit"); }

  std::function<void(Recorder&)> onUpdate;
  // Both flags start off, so sequences hold no LateUpdate or FixedUpdate entries unless a test
  // asks for them.
  bool recordLate = false;
  bool recordFixed = false;

 private:
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }
  Journal* journal_;
  std::string label_;
};

}  // namespace kel::test
