// The back stack: every page that closes on the device back button pushes a CallMethod with its
// own close action when it opens and removes the last entry when it closes; the back button
// runs the top entry's action without removing it (the page's close removes it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kel {
class GameObject;
}

namespace kelvora {

enum class MethodType { PARAMETERIZED = 0, NONPARAMETERIZED = 1, OBJECTPARAM = 2 };

/// One back-stack entry; `MethodType` says which of the three actions the back button runs.
/// Entries are shared: a page keeps its own to tell whether it is the one on top.
struct CallMethod {
  kelvora::MethodType MethodType = MethodType::NONPARAMETERIZED;
  std::string parameter;
  std::function<void()> fun;
  std::function<void(const std::string&)> function;
  std::function<void(kel::GameObject*)> functionObject;
};

class StackManager : public kel::Behaviour {
 public:
  /// Name of the marker object handed to actions that take an object, so a page can tell the
  /// back button from its own buttons.
  static constexpr const char* BACKBUTONCODE = "BTN_BACK";

  /// The back stack the native bridge runs; the latest StackManager created registers itself.
  static inline kel::Ref<StackManager> Registered;

  /// Open pages, the last one on top.
  std::vector<std::shared_ptr<CallMethod>> pages;

  void Push(std::shared_ptr<CallMethod> entry) { pages.push_back(std::move(entry)); }
  void Push(CallMethod entry) { Push(std::make_shared<CallMethod>(std::move(entry))); }
  /// The entry on top, or null.
  std::shared_ptr<CallMethod> Top() const { return pages.empty() ? nullptr : pages.back(); }
  /// Removes the top entry; nothing when the stack is empty.
  void RemoveLast();
  /// Runs the top entry's action by its kind and leaves the entry in place. False when the
  /// stack is empty. An OBJECTPARAM action gets a new object named "BTN_BACK", destroyed at
  /// the end of the frame.
  bool RunTop();

  void Awake() override { Registered = this; }
  void OnDestroy() override;
};

}  // namespace kelvora
