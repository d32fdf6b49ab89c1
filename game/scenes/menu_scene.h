// The "Menu" scene's builder and its parts.
#pragma once

namespace kelvora {

/// Builds the "Menu" scene: scenery, camera, the menu canvas and its controllers.
void BuildMenuScene();
/// The stunt park the menu camera flies over: ground, ramps, buildings, parked vehicles,
/// trees, the sky and the sun, and the camera "MenuCamera" at the start of its flight.
void BuildMenuScenery();

/// The start-up splash: the logo and a turning loading mark on a canvas above the scene, for
/// the first scene and "BaseScene" while the game gets ready.
void BuildSplash();

}  // namespace kelvora
