// The menu's promotions of the publisher's other games (built into the "Menu" scene).
#pragma once

namespace kelvora {

class Menu;

/// The promotion video panel on the main page, the more-games icon in the menu's icon slot
/// (`_moreGame_Popup`) and the carousel page "SliderCanvas/SliderMenuAd" the icon opens.
void BuildMenuPromotions(Menu& menu);

}  // namespace kelvora
