// Whether a level offers the rate or the share pop-up: its number is listed in the
// configuration, and for the rate offer the offers are enabled and the game is not yet rated.
// The hub, RatePopHandler and the result page ask the same questions here.
#pragma once

namespace kelvora {

/// The document is loaded, the record exists and is unrated, `RatePopUp.isEnabled` and the
/// level is in `RatePopUp.levelNumbers`.
bool RateOfferedAt(int levelNumber);
/// The document is loaded and the level is in `SharePopUp.levelNumbers`.
bool ShareOfferedAt(int levelNumber);

}  // namespace kelvora
