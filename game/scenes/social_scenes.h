// The social scenes: "Login" (enter as a guest or through the social network, after accepting
// the privacy policy and the user agreement) and "Friends" (the friends who play, their
// selection and the gifts they sent or asked for), each over the menu's stunt park.
#pragma once

namespace kelvora {

/// Builds "Login": the login card with its three login buttons and the two agreements, the
/// language button and page, and the loading cover shown while the next scene loads.
void BuildLoginScene();
/// Builds "Friends": the player's name and picture, select-all and ask, the list of friends
/// with a row template, the social login and invite buttons, and the way back to the menu.
void BuildFriendsScene();

}  // namespace kelvora
