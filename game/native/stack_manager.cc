// The back stack of open pages.
#include "game/native/stack_manager.h"

#include "engine/core/game_object.h"

namespace kelvora {

void StackManager::OnDestroy() {
  if (Registered.Get() == this) Registered.Reset();
}

void StackManager::RemoveLast() {
  if (!pages.empty()) pages.pop_back();
}

bool StackManager::RunTop() {
  if (pages.empty() || !pages.back()) return false;
  // A copy: the action may close its page, which pops this entry while it runs.
  const CallMethod top = *pages.back();
  switch (top.MethodType) {
    case MethodType::PARAMETERIZED:
      if (top.function) top.function(top.parameter);
      break;
    case MethodType::NONPARAMETERIZED:
      if (top.fun) top.fun();
      break;
    case MethodType::OBJECTPARAM: {
      // The marker lives until the end of the frame so the action may look at it, then goes;
      // one stray object per press would otherwise pile up in the scene.
      kel::GameObject* marker = kel::GameObject::Create(BACKBUTONCODE);
      if (top.functionObject) top.functionObject(marker);
      kel::Destroy(marker);
      break;
    }
  }
  return true;
}

}  // namespace kelvora
