// The base scene's step on to the scene the hub names (`NextScene`, the menu). The base
// scene's controller (MenuAdHandler_Vantrel) takes it when it moves on.
#pragma once

namespace kelvora {

/// Loads the hub's NextScene at the end of the frame; "Menu" without a hub, or when the build
/// holds no scene of that name (logged).
void LoadHubsNextScene();

}  // namespace kelvora
