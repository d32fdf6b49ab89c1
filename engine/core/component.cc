// Components: enabling, routines, messages and delayed calls.
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kel {

// Carries out what a behaviour asks of the engine: switching itself on and off, running routines,
// and receiving messages at once or after a delay. Routines and delayed calls live in the engine's
// own lists, tagged with their owner, so most of these methods need a current engine. SetEnabled
// and the destructor check for one first and work without it.
std::uint32_t detail::NextClassNumber() {
  static std::uint32_t last = 0;  // main thread only; number 0 stands for none
  return ++last;
}

// Copies only the Object part: the copy starts unattached and not yet awoken.
Component::Component(const Component& other) : Object(other) {}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

// Handlers can be shared with the copy because they receive the behaviour to act on as an
// argument. Start and OnEnable state is not copied, so the copy goes through its own lifecycle.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), enabled_(other.enabled_), messages_(other.messages_) {}

Behaviour::~Behaviour() {
  if (Engine::HasCurrent()) Engine::Current().Routines().StopOwnedBy(this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Engine::HasCurrent()) {
    Engine& e = Engine::Current();
    ++e.arrangement_;
    e.hooksDirty_ = true;
    if (enabled) e.startsDue_ = true;
  }
  // The new setting is already stored, so an inactive or not yet awoken behaviour just remembers
  // it and no hook runs now.
  if (!awoken_ || destroying_ || !gameObject_->ActiveInHierarchy()) return;
  if (enabled && !enableCalled_) {
    // Set before the hook, so that a SetEnabled(false) from inside OnEnable finds it and calls
    // OnDisable in turn.
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroying_) {
    Log::Error("ROUTINE: Cannot start a routine on the inactive object '" +
               (gameObject_ ? gameObject_->Name() : std::string("?")) + "'");
    return {};
  }
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Current().Routines().Stop(handle); }
void Behaviour::StopAllCoroutines() { Engine::Current().Routines().StopOwnedBy(this); }

bool Behaviour::ReceiveMessage(std::string_view name, const std::string& arg) {
  bool handled = false;
  // Copy: a handler may register more handlers.
  for (std::size_t i = 0; i < messages_.size(); ++i)
    if (messages_[i].name == name) {
      auto handler = messages_[i].handler;
      handler(*this, arg);
      handled = true;
    }
  return handled;
}

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
  InvokeRepeating(method, delaySeconds, 0.f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  Engine& e = Engine::Current();
  // Stores the owner's id and an absolute due time in scaled time; a negative delay counts as
  // none.
  e.invokes_.push_back({Id(), std::string(method), e.TimeNow().time + std::max(0.f, delaySeconds),
                        repeatSeconds});
}

void Behaviour::CancelInvoke(std::string_view method) {
  // Entries are marked, not erased, so the list keeps its shape if a handler cancels calls while
  // it is being walked.
  for (auto& entry : Engine::Current().invokes_)
    if (entry.owner == Id() && entry.method == method) entry.cancelled = true;
}

void Behaviour::CancelInvoke() {
  for (auto& entry : Engine::Current().invokes_)
    if (entry.owner == Id()) entry.cancelled = true;
}

bool Behaviour::IsInvoking(std::string_view method) const {
  const auto& list = Engine::Current().invokes_;
  return std::any_of(list.begin(), list.end(), [&](const auto& entry) {
    return entry.owner == Id() && entry.method == method && !entry.cancelled;
  });
}

}  // namespace kel
