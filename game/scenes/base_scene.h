// "BaseScene": the promotion picture overlay over an empty stage, and the move on to the menu.
#pragma once

namespace kelvora {

/// Builds "BaseScene": the controller MenuAdHandler_Vantrel and its overlay page "MenuAd"
/// (hidden), with the picture "menuAd" (tap: the store page) and the close button "Close".
void BuildBaseScene();

}  // namespace kelvora
