// The language page: one button per language of the text table, each showing the language's
// own name and code, the current one highlighted; a close button. Built hidden, in a scene
// after the first (whose table reader has read the table by then).
#pragma once

#include "engine/ui/ui.h"
#include "game/localization/language_selection.h"

namespace kelvora {

struct LanguagePageParts {
  kel::GameObject* root = nullptr;
  LanguageSelection* selection = nullptr;
  kel::Button* close = nullptr;
};
LanguagePageParts BuildLanguagePage(kel::Transform& canvas);

}  // namespace kelvora
