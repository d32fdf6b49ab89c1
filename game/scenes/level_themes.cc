// The four themes a level wears: summer afternoon, desert sunset, snow and night.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "game/scenes/dressing_kit.h"
#include "game/scenes/level_dressing.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector3;
using kit::Child;
using kit::Glow;
using kit::GroundPicture;
using kit::Hash;
using kit::Made;
using kit::Props;
using kit::Sky;

// How a theme lights the scene and covers its ground while it is shown.
void Look(kel::GameObject& theme, Color sun, float intensity, std::shared_ptr<const kel::Texture> ground = nullptr) {
  // The look is a component on the theme's own root, so it is switched on and off with the theme's
  // objects. A theme that passes no ground picture leaves groundTexture null.
  auto* look = theme.AddComponent<ThemeLook>();
  look->sunColor = sun;
  look->sunIntensity = intensity;
  look->groundTexture = std::move(ground);
}

// A hot-air balloon swinging gently under its own weight.
void Balloon(kel::Transform& parent, Vector3 at, Color a, Color b, int seed) {
  // The root holds the place in the sky and the emitted body beneath it does the swinging, so the
  // pendulum never disturbs the position. It turns about local y = 0, between the basket's rim at
  // -0.6 and the envelope's lowest point at 1.
  kel::GameObject* root = Child("Balloon", parent, at);
  Props p;
  const auto envelopeA = Paint(a, "Balloon A"), envelopeB = Paint(b, "Balloon B");
  p.Add(envelopeA, *Made().sphere, {0, 6, 0}, {9, 10, 9});
  // Thin spheres, a tenth larger than the envelope, so their edges show through as stripes. One
  // sphere makes a stripe on two opposite sides, so four at 45 degree steps give eight.
  for (int k = 0; k < 4; ++k) p.Add(envelopeB, *Made().sphere, {0, 6, 0}, {9.1f, 10.1f, 2.2f}, {0, 45.f * static_cast<float>(k), 0});
  // The negative height turns the cone upside down, so it narrows from the envelope towards the
  // basket.
  p.Add(envelopeA, *Made().cone, {0, 2.2f, 0}, {4.4f, -3.f, 4.4f});
  p.Add(Paint({0.45f, 0.3f, 0.18f, 1}, "Basket"), PrimitiveType::Box, {0, -1.2f, 0}, {1.6f, 1.2f, 1.6f});
  for (float sx : {-0.7f, 0.7f})
    for (float sz : {-0.7f, 0.7f}) p.Add(Paint({0.2f, 0.2f, 0.2f, 1}, "Rope"), PrimitiveType::Box, {sx, -0.1f, sz}, {0.05f, 1.4f, 0.05f});
  kel::GameObject* body = p.Emit("Envelope", &root->transform(), false);
  auto* swing = body->AddComponent<RotateObject>();
  swing->r_type = RotateObject::Typee::Pendulum;
  swing->axis = RotateObject::RotationAxis::Z;
  // The seed varies both width and period so that the balloons do not sway together.
  swing->pendulum_dist = 3.f + 2.f * Hash(seed);
  swing->pendumum_time = 3.f + Hash(seed + 7);
}

// Objects are placed in world coordinates under a root left at the origin, and the ground pieces
// go into one batch. The balloons are emitted separately because they move.
kel::GameObject* SummerTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Summer");
  Props p;
  const auto soil = Paint({0.36f, 0.24f, 0.14f, 1}, "Soil");
  const Color petals[] = {{0.95f, 0.2f, 0.3f, 1}, {1.f, 0.85f, 0.2f, 1}, {0.7f, 0.3f, 0.9f, 1}, {1.f, 1.f, 1.f, 1}};
  std::shared_ptr<kel::Material> flower[4];
  for (int i = 0; i < 4; ++i) flower[i] = Paint(petals[i], "Flowers " + std::to_string(i));
  const auto pole = Paint({0.85f, 0.85f, 0.85f, 1}, "Umbrella Pole");
  const auto shadeA = Paint({0.95f, 0.35f, 0.2f, 1}, "Umbrella A"), shadeB = Paint({0.2f, 0.6f, 0.95f, 1}, "Umbrella B");
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    if (i % 2 == 0) {  // a round flower bed
      p.Add(soil, *Made().cylinder, s + Vector3{0, 0.12f, 0}, {4.f, 0.24f, 4.f});
      for (int k = 0; k < 14; ++k) {
        // A sunflower pattern: 2.4 rad is close to the golden angle, and the square root spaces
        // the flowers evenly over the area. The radius grows from 0.4 at k = 0 to about 1.75 at k
        // = 13, inside the bed's radius of 2.
        const float a = static_cast<float>(k) * 2.4f, r = 0.4f + 1.4f * std::sqrt(static_cast<float>(k) / 14.f);
        // Adding i shifts the colour sequence. As beds have even indices, they start alternately
        // with petal colour 0 and 2.
        p.Add(flower[(k + static_cast<int>(i)) % 4], *Made().bud, s + Vector3{std::cos(a) * r, 0.4f, std::sin(a) * r}, {0.45f, 0.35f, 0.45f});
      }
    } else {  // a sun umbrella with its table
      p.Add(pole, *Made().cylinder, s + Vector3{0, 1.3f, 0}, {0.08f, 2.6f, 0.08f});
      // Umbrellas have odd indices, so i % 4 is 1 or 3 here and the two shades alternate. A test
      // on i % 2 would give them all the same one.
      p.Add(i % 4 == 1 ? shadeA : shadeB, *Made().cone, s + Vector3{0, 2.3f, 0}, {3.2f, 0.7f, 3.2f});
      p.Add(pole, *Made().cylinder, s + Vector3{0, 0.7f, 0}, {1.1f, 0.06f, 1.1f});
    }
  }
  p.Emit("Garden", &root->transform());
  const Color envelopes[][2] = {{{0.95f, 0.25f, 0.2f, 1}, {1.f, 0.85f, 0.2f, 1}},
                                {{0.2f, 0.5f, 0.95f, 1}, {1.f, 1.f, 1.f, 1}},
                                {{0.3f, 0.8f, 0.35f, 1}, {0.95f, 0.5f, 0.1f, 1}}};
  for (int b = 0; b < 3; ++b) {
    // Steps of 2.1 rad are about a third of a turn, which spreads the three balloons around the
    // sky; their heights are 38, 48 and 58 above its centre.
    const float a = 1.1f + static_cast<float>(b) * 2.1f;
    Balloon(root->transform(), site.skyCentre + Vector3{std::cos(a) * site.skyRadius * 0.45f, 38.f + 10.f * static_cast<float>(b), std::sin(a) * site.skyRadius * 0.6f},
            envelopes[b][0], envelopes[b][1], b);
  }
  Look(*root, {1.f, 0.96f, 0.88f, 1}, 1.f);
  return root;
}

// Two of every three spots get a cactus and the third a rock heap. Mesas and ground objects share
// one batch.
kel::GameObject* DesertTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Desert");
  Props p;
  const auto cactus = Paint({0.28f, 0.5f, 0.24f, 1}, "Cactus");
  const auto rock = Paint({0.62f, 0.36f, 0.22f, 1}, "Rock");
  const auto mesa = Paint({0.7f, 0.4f, 0.26f, 1}, "Mesa");
  const auto bones = Paint({0.9f, 0.86f, 0.76f, 1}, "Dry Wood");
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    const float h = 2.4f + 1.6f * Hash(static_cast<int>(i));
    if (i % 3 != 2) {  // a saguaro with two arms
      // The trunk's centre and the arms' heights are fractions of h, so the arms keep their places
      // on the trunk when its height varies. An arm is two capsules: one laid on its side to reach
      // out, one upright at its end.
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{0, h * 0.5f, 0}, {0.7f, h * 0.5f, 0.7f});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{0.75f, h * 0.55f, 0}, {0.45f, 0.35f, 0.45f}, {0, 0, 90});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{1.05f, h * 0.7f, 0}, {0.45f, 0.4f, 0.45f});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{-0.65f, h * 0.4f, 0}, {0.4f, 0.3f, 0.4f}, {0, 0, 90});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{-0.9f, h * 0.52f, 0}, {0.4f, 0.32f, 0.4f});
    } else {  // a heap of red rocks and a dead bush
      // The rocks shrink from 1.6 to 1.3 to 1.0 wide along x = -1, 0.1 and 1.2. They are centred
      // at 0.4 with a height of 1, so they sink slightly into the ground.
      for (int k = 0; k < 3; ++k)
        p.Add(rock, *Made().sphere, s + Vector3{static_cast<float>(k) * 1.1f - 1.f, 0.4f, Hash(k + static_cast<int>(i)) - 0.5f},
              {1.6f - 0.3f * static_cast<float>(k), 1.f, 1.3f}, {0, 30.f * static_cast<float>(k), 0});
      p.Add(bones, PrimitiveType::Box, s + Vector3{1.8f, 0.5f, 0.6f}, {0.08f, 1.f, 0.08f}, {0, 0, 25});
      p.Add(bones, PrimitiveType::Box, s + Vector3{2.1f, 0.5f, 0.6f}, {0.08f, 0.9f, 0.08f}, {0, 0, -30});
    }
  }
  // Table mountains on the horizon.
  for (int k = 0; k < 9; ++k) {
    // 0.698 rad is a ninth of a turn, so nine mesas close the ring.
    const float a = static_cast<float>(k) * 0.698f + 0.3f;
    // Starts at 1.15 sky radii, which puts the mesas outside the playing area: at least 276 from
    // the centre for a radius of 240.
    const float r = site.skyRadius * (1.15f + 0.2f * Hash(k));
    const Vector3 at = site.skyCentre + Vector3{std::cos(a) * r, 0, std::sin(a) * r};
    const float h = 18.f + 22.f * Hash(k + 3), w = 40.f + 30.f * Hash(k + 5);
    p.Add(mesa, PrimitiveType::Box, at + Vector3{0, h * 0.5f, 0}, {w, h, w * 0.7f}, {0, a * 57.3f, 0});
    // The cap is 3 thick and centred 1.5 above the mesa's top, so it rests exactly on it. The
    // factor 57.3 turns radians into the degrees that Add expects, keeping cap and mesa aligned.
    p.Add(rock, PrimitiveType::Box, at + Vector3{0, h + 1.5f, 0}, {w * 0.8f, 3.f, w * 0.55f}, {0, a * 57.3f, 0});
  }
  p.Emit("Desert", &root->transform());
  Look(*root, {1.f, 0.72f, 0.45f, 1}, 0.95f, GroundPicture({0.84f, 0.7f, 0.46f, 1}, 0.12f, "Sand"));
  return root;
}

// Here the snowman takes the spots with i % 3 == 1 and pines the other two thirds. The hills join
// the same batch.
kel::GameObject* SnowTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Snow");
  Props p;
  const auto pine = Paint({0.1f, 0.32f, 0.2f, 1}, "Pine");
  const auto snow = Paint({0.96f, 0.97f, 1.f, 1}, "Snow");
  const auto bark = Paint({0.35f, 0.24f, 0.16f, 1}, "Bark");
  const auto carrot = Paint({0.98f, 0.5f, 0.1f, 1}, "Carrot");
  const auto coal = Paint({0.05f, 0.05f, 0.06f, 1}, "Coal");
  const auto scarf = Paint({0.85f, 0.1f, 0.15f, 1}, "Scarf");
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    if (i % 3 != 1) {  // a snowy pine
      // One factor scales the whole tree, positions as well as sizes, so its parts stay joined at
      // any height.
      const float h = 1.f + 0.4f * Hash(static_cast<int>(i));
      p.Add(bark, *Made().cylinder, s + Vector3{0, 0.8f * h, 0}, {0.4f, 1.6f * h, 0.4f});
      for (int k = 0; k < 3; ++k) {
        // For h = 1 the tiers start at 1.2, 2.7 and 4.2 with widths 3.6, 2.7 and 1.8. They are 2.4
        // high but 1.5 apart, so each one above overlaps the one below.
        const float y = (1.2f + 1.5f * static_cast<float>(k)) * h, w = (3.6f - 0.9f * static_cast<float>(k)) * h;
        p.Add(pine, *Made().cone, s + Vector3{0, y, 0}, {w, 2.4f * h, w});
        // At 1.35 up a tier 2.4 high, the green cone has narrowed to about 0.44 of its width. Snow
        // at 0.45 is just wider, so it covers the tip instead of hiding inside it.
        p.Add(snow, *Made().cone, s + Vector3{0, y + 1.35f * h, 0}, {w * 0.45f, 1.1f * h, w * 0.45f});
      }
      p.Add(snow, *Made().sphere, s + Vector3{0, 0.1f, 0}, {3.4f * h, 0.4f, 3.4f * h});
    } else {  // a snowman
      p.Add(snow, *Made().sphere, s + Vector3{0, 0.7f, 0}, {1.5f, 1.4f, 1.5f});
      p.Add(snow, *Made().sphere, s + Vector3{0, 1.7f, 0}, {1.05f, 1.f, 1.05f});
      p.Add(snow, *Made().sphere, s + Vector3{0, 2.45f, 0}, {0.72f, 0.7f, 0.72f});
      // The scarf covers the joint where the middle ball, reaching 2.2, meets the head, which
      // starts at 2.1.
      p.Add(scarf, *Made().cylinder, s + Vector3{0, 2.12f, 0}, {0.8f, 0.14f, 0.8f});
      // A turn of -90 about x points the carrot along -z. The eyes are on that side too, so the
      // snowman faces -z.
      p.Add(carrot, *Made().cone, s + Vector3{0, 2.45f, -0.3f}, {0.12f, 0.45f, 0.12f}, {-90, 0, 0});
      for (float ex : {-0.14f, 0.14f}) p.Add(coal, *Made().bud, s + Vector3{ex, 2.58f, -0.31f}, {0.08f, 0.08f, 0.08f});
      p.Add(coal, *Made().cylinder, s + Vector3{0, 2.95f, 0}, {0.5f, 0.4f, 0.5f});
      p.Add(coal, *Made().cylinder, s + Vector3{0, 2.77f, 0}, {0.8f, 0.05f, 0.8f});
    }
  }
  // Snowy hills on the horizon.
  for (int k = 0; k < 10; ++k) {
    const float a = static_cast<float>(k) * 0.628f;
    const float r = site.skyRadius * (1.2f + 0.2f * Hash(k));
    // The hills are spheres centred 6 below the sky centre's height, so only their upper caps
    // show. A height of 40 leaves 14 above the ground.
    p.Add(snow, *Made().sphere, site.skyCentre + Vector3{std::cos(a) * r, -6.f, std::sin(a) * r}, {90.f, 40.f + 30.f * Hash(k + 2), 70.f});
  }
  p.Emit("Winter", &root->transform());
  Look(*root, {0.92f, 0.95f, 1.f, 1}, 0.85f, GroundPicture({0.9f, 0.93f, 0.97f, 1}, 0.08f, "Snow Ground"));
  return root;
}

// Uses two batches: one for the lanterns and neon rings on the ground spots, one for the moon and
// stars. Both are emitted with false, like the moving props, which keeps them out of the cached
// shadow map.
kel::GameObject* NightTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Night");
  Props p, sky;
  const auto post = Paint({0.15f, 0.15f, 0.17f, 1}, "Lantern Post");
  const auto warm = Glow({1.f, 0.8f, 0.35f, 1}, "Lantern");
  const Color neon[] = {{1.f, 0.2f, 0.7f, 1}, {0.2f, 0.9f, 1.f, 1}, {0.5f, 1.f, 0.3f, 1}};
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    if (i % 2 == 0) {  // a lantern post
      p.Add(post, *Made().cylinder, s + Vector3{0, 1.6f, 0}, {0.14f, 3.2f, 0.14f});
      p.Add(warm, *Made().sphere, s + Vector3{0, 3.4f, 0}, {0.7f, 0.7f, 0.7f});
      p.Add(post, *Made().cone, s + Vector3{0, 3.65f, 0}, {0.8f, 0.35f, 0.8f});
    } else {  // a neon ring on a stand
      const auto ring = Glow(neon[i % 3], "Neon " + std::to_string(i % 3));
      p.Add(post, PrimitiveType::Box, s + Vector3{0, 1.f, 0}, {0.2f, 2.f, 0.2f});
      for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 0.5236f;
        // Twelve boxes laid along the tangent, hence the extra 90 degrees, form a ring of radius
        // 1.2. Neighbouring centres are about 0.62 apart and the boxes 0.64 long, so the ring has
        // no gaps.
        p.Add(ring, PrimitiveType::Box, s + Vector3{std::cos(a) * 1.2f, 3.3f + std::sin(a) * 1.2f, 0}, {0.64f, 0.16f, 0.16f},
              {0, 0, a * 57.2958f + 90.f});
      }
    }
  }
  p.Emit("Lights", &root->transform(), false);
  // The moon and the stars, unlit, far up.
  sky.Add(Glow({0.95f, 0.95f, 0.85f, 1}, "Moon"), *Made().sphere, site.skyCentre + Vector3{-site.skyRadius * 0.5f, 120.f, site.skyRadius * 0.9f}, {22, 22, 22});
  const auto star = Glow({0.9f, 0.92f, 1.f, 1}, "Star");
  for (int k = 0; k < 160; ++k) {
    // The angle covers the full circle, and the radius starts at 0.2 sky radii, which leaves a
    // clear patch directly overhead.
    const float a = Hash(k) * 6.2831853f, r = site.skyRadius * (0.2f + 1.1f * Hash(k + 101));
    sky.Add(star, PrimitiveType::Box, site.skyCentre + Vector3{std::cos(a) * r, 90.f + 70.f * Hash(k + 57), std::sin(a) * r},
            Vector3::One() * (0.5f + 0.8f * Hash(k + 13)), {45.f * Hash(k), 45.f, 0});
  }
  sky.Emit("Night Sky", &root->transform(), false);
  Look(*root, {0.55f, 0.62f, 0.95f, 1}, 0.4f, GroundPicture({0.2f, 0.32f, 0.22f, 1}, 0.1f, "Night Grass"));
  // The component fetched here is the one Look has just added. Look must come first, as the result
  // is used without a null check.
  root->GetComponent<ThemeLook>()->litMaterials = {"Window"};  // the buildings' windows glow
  return root;
}

}  // namespace

void BuildThemes(AmbiColor& themes, const ThemeSite& site) {
  // Colours, skyboxes and theme roots are parallel lists: entry i of each belongs to the same
  // look. Reordering or adding a theme means changing all three together.
  themes.Givecolours = {{0.45f, 0.47f, 0.54f, 1}, {0.62f, 0.45f, 0.4f, 1}, {0.64f, 0.68f, 0.76f, 1}, {0.16f, 0.18f, 0.3f, 1}};
  themes.GiveSkyboxes = {Sky({0.22f, 0.45f, 0.85f, 1}, {0.8f, 0.88f, 0.96f, 1}, {0.42f, 0.4f, 0.36f, 1}),
                         Sky({0.32f, 0.2f, 0.48f, 1}, {1.f, 0.62f, 0.32f, 1}, {0.6f, 0.42f, 0.3f, 1}),
                         Sky({0.56f, 0.64f, 0.74f, 1}, {0.9f, 0.92f, 0.95f, 1}, {0.85f, 0.87f, 0.9f, 1}),
                         Sky({0.01f, 0.02f, 0.08f, 1}, {0.08f, 0.12f, 0.28f, 1}, {0.04f, 0.05f, 0.08f, 1})};
  themes.Thems.clear();
  // The braced list runs the builders from left to right, so the roots reach Thems in the order of
  // the colours and skies above.
  for (kel::GameObject* theme : {SummerTheme(site), DesertTheme(site), SnowTheme(site), NightTheme(site)}) {
    // The themes use the same ground spots, so more than one active at a time would put their
    // objects inside each other.
    theme->SetActive(false);
    themes.Thems.push_back(theme);
  }
}

}  // namespace kelvora
