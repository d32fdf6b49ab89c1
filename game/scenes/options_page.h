// The options page's layout: the options card, the controls card and the language page it
// opens, on a canvas of their own over whatever scene is showing.
#pragma once

#include "engine/ui/ui.h"
#include "game/options/options_page.h"

namespace kelvora {

/// Builds the page (hidden) on `canvas`.
OptionsPage& BuildOptionsPage(kel::Transform& canvas);

/// Shows the options page over the current scene, building it (on its own canvas, above the
/// scene's pages and below the toasts) the first time the scene asks. Returns it.
OptionsPage& OpenOptionsPage();

}  // namespace kelvora
