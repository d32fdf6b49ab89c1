// Every autoplay mode of the game, in the order an all-modes run plays them. A new mode is a
// file of its own with its Add… function, and one line here.
#include "game/autoplay/autoplay.h"

namespace kelvora {

void AddMenuAutoplay(AutoplayRegistry& registry);
void AddGarageAutoplay(AutoplayRegistry& registry);
void AddStuntAutoplay(AutoplayRegistry& registry);
void AddTaskAutoplay(AutoplayRegistry& registry);

void RegisterAutoplayModes(AutoplayRegistry& registry) {
  AddMenuAutoplay(registry);
  AddGarageAutoplay(registry);
  AddStuntAutoplay(registry);
  AddTaskAutoplay(registry);
}

}  // namespace kelvora
