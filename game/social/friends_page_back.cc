// Leaving the friends page.
#include "game/social/friends_page_back.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/native/stack_manager.h"

namespace kelvora {

// Keeps one entry on the back stack while the page is enabled and removes that same shared entry
// by identity, so other entries stay. Back removes it first, then loads backScene; a repeated
// OnDisable finds entry_ empty and removes nothing.
void FriendsPageBack::OnEnable() {
  StackManager* stack = StackManager::Registered.Get();
  if (!stack) return;
  entry_ = std::make_shared<CallMethod>(CallMethod{
      .MethodType = MethodType::NONPARAMETERIZED,
      .fun = [self = kel::Ref<FriendsPageBack>(this)] {
        if (self) self->Back();
      },
  });
  stack->Push(entry_);
}

void FriendsPageBack::OnDisable() {
  StackManager* stack = StackManager::Registered.Get();
  if (stack && entry_) std::erase(stack->pages, entry_);
  entry_.reset();
}

void FriendsPageBack::Back() {
  OnDisable();
  kel::SceneManager::LoadScene(backScene);
}

}  // namespace kelvora
