// The start-up splash: the game's logo and a turning loading mark over a deep-blue backdrop,
// shown from the first frame of the first scene and again in "BaseScene" until the menu loads.
#include "game/art/ui_art.h"
#include "game/localization/observers.h"
#include "game/menu/menu_texts.h"
#include "game/menu/spinner.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/ui_build.h"

namespace kelvora {

void BuildSplash() {
  using namespace ui_build;
  const UiArt& art = ArtLibrary::Splash();
  kel::Canvas& canvas = MakeCanvas("SplashCanvas", 10);
  kel::Transform& c = canvas.transform();
  Picture(Stretch("Backdrop", c), nullptr, {0.03f, 0.05f, 0.13f, 1});
  kel::RectTransform& glow = Rect("Glow", c, {0.5f, 0.5f}, {0, 20}, {1400, 760});
  Picture(glow, art.glow);
  kel::RectTransform& logo = Rect("Logo", c, {0.5f, 0.5f}, {0, 60}, {720, 180});
  Picture(logo, art.logo);
  kel::RectTransform& spin = Rect("Spinner", c, {0.5f, 0.5f}, {0, -110}, {72, 72});
  Picture(spin, art.spinner);
  spin.gameObject().AddComponent<Spinner>();
  kel::RectTransform& text = Rect("Text", c, {0.5f, 0.5f}, {0, -180}, {400, 36});
  // Built before the table is read: the key is given, and the text follows once it is.
  ObserveText(Label(text.transform(), "Label", menu_texts::kLoading, 22, kel::TextAnchor::MiddleCenter, {0.7f, 0.8f, 1.f, 1}),
              menu_texts::kLoading);
}

}  // namespace kelvora
