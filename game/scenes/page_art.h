// Pictures of the service pages (rate, share, exit, language), drawn in code with the game's
// Picture painter: cards, language buttons, stars, badges and the exit page's poster. Each is
// drawn at the size it is shown (one canvas unit a pixel at the 1280 × 720 reference), so
// rounded ends keep their shape whatever a page's proportions. Each is painted when it is
// first shown (art::Painted), so the pages a level builds and the player never opens cost
// nothing but their recipes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/resources.h"

namespace kelvora::art {

/// A page's card: deep blue, lighter at the top, with a pale rim; drawn sliced to any width (one
/// narrow texture per height and run).
std::shared_ptr<kel::Sprite> Card(int height);
/// A glossy button in `color`.
std::shared_ptr<kel::Sprite> ButtonFace(int width, int height, kel::Color color);
/// A star: dark and hollow-looking, or lit gold.
std::shared_ptr<kel::Sprite> Star(int size, bool lit);
/// A round badge for a language's code.
std::shared_ptr<kel::Sprite> Badge(int size, kel::Color color);
/// The exit page's poster when no promotion picture came: a car on an evening road.
std::shared_ptr<kel::Sprite> Poster(int width, int height);

/// The result page's damage gauge: a half dial from green (left) through amber to red
/// (right) with its ticks, the needle's hub at the bottom centre.
std::shared_ptr<kel::Sprite> DamageDial(int width, int height);
/// The gauge's needle pointing up from the centre of its picture (the lower half is empty),
/// so that it turns about its hub when its rect turns about its centre.
std::shared_ptr<kel::Sprite> Needle(int width, int height);
/// Three gold stars in an arc over a burst of light: the level-complete title's crown.
std::shared_ptr<kel::Sprite> TitleStars(int width, int height);
/// The picture slot's frame before a screenshot fills it: a dark screen with a camera mark.
std::shared_ptr<kel::Sprite> PhotoSlot(int width, int height);

/// The language page's highlighted button.
inline constexpr kel::Color kOrange{0.98f, 0.52f, 0.10f, 1};
/// Text colours on a card.
inline constexpr kel::Color kInk{1, 1, 1, 1};
inline constexpr kel::Color kSoftInk{0.80f, 0.87f, 1.00f, 1};

}  // namespace kelvora::art
