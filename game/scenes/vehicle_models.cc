// The vehicles' bodies, built from boxes, wedges and cylinders merged per material, and their
// handling.
#include "game/scenes/vehicle_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/game_manager.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/level_hud.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/scenes/level_assets.h"
#include "game/scenes/mesh_batch.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector3;
using kel::vehicle::VehicleHandling;

// The two trim colours that many rows of the table share.
constexpr Color kWhite{0.92f, 0.92f, 0.94f, 1};
constexpr Color kBlack{0.07f, 0.07f, 0.08f, 1};

// clang-format off
constexpr std::array<VehicleLook, kVehicleCount> kLooks = {{
    {"C1",  BodyShape::Hatch,    {0.82f, 0.12f, 0.12f, 1}, kWhite},
    {"C2",  BodyShape::Sedan,    {0.12f, 0.32f, 0.78f, 1}, kWhite},
    {"C3",  BodyShape::Pickup,   {0.95f, 0.5f, 0.1f, 1},   {0.2f, 0.2f, 0.22f, 1}},
    {"C4",  BodyShape::Van,      {0.9f, 0.9f, 0.88f, 1},   {0.1f, 0.45f, 0.8f, 1}},
    {"C5",  BodyShape::Buggy,    {0.98f, 0.82f, 0.1f, 1},  {0.15f, 0.15f, 0.16f, 1}},
    {"C6",  BodyShape::Sedan,    {0.15f, 0.55f, 0.3f, 1},  kWhite},
    {"C7",  BodyShape::Hatch,    {0.1f, 0.65f, 0.68f, 1},  kWhite},
    {"C8",  BodyShape::Suv,      {0.12f, 0.12f, 0.14f, 1}, {0.6f, 0.6f, 0.62f, 1}},
    {"C9",  BodyShape::Hatch,    {0.92f, 0.45f, 0.65f, 1}, kWhite},
    {"C10", BodyShape::Sedan,    {0.7f, 0.72f, 0.75f, 1},  kBlack},
    {"C11", BodyShape::Super,    {0.5f, 0.18f, 0.75f, 1},  kBlack},
    {"C12", BodyShape::Muscle,   {0.75f, 0.08f, 0.1f, 1},  kWhite},
    {"C13", BodyShape::Monster,  {0.2f, 0.7f, 0.2f, 1},    kBlack},
    {"C14", BodyShape::Hatch,    {0.55f, 0.85f, 0.2f, 1},  kBlack},
    {"C15", BodyShape::Coupe,    {1.f, 0.4f, 0.05f, 1},    kBlack},
    {"C16", BodyShape::Suv,      {0.1f, 0.16f, 0.4f, 1},   {0.75f, 0.75f, 0.78f, 1}},
    {"C17", BodyShape::Pickup,   {0.45f, 0.3f, 0.18f, 1},  {0.2f, 0.2f, 0.22f, 1}},
    {"C18", BodyShape::Buggy,    {0.1f, 0.8f, 0.9f, 1},    {0.15f, 0.15f, 0.16f, 1}},
    {"C19", BodyShape::Sedan,    {0.85f, 0.68f, 0.25f, 1}, kBlack},
    {"C20", BodyShape::Muscle,   {0.1f, 0.3f, 0.85f, 1},   kWhite},
    {"C21", BodyShape::Coupe,    {0.95f, 0.95f, 0.96f, 1}, {0.85f, 0.1f, 0.1f, 1}},
    {"C22", BodyShape::Suv,      {0.18f, 0.35f, 0.2f, 1},  {0.1f, 0.1f, 0.1f, 1}},
    {"C23", BodyShape::Super,    {0.95f, 0.8f, 0.1f, 1},   kBlack},
    {"C24", BodyShape::Coupe,    {0.05f, 0.05f, 0.06f, 1}, {0.9f, 0.75f, 0.2f, 1}},
    {"C25", BodyShape::Super,    {0.1f, 0.6f, 0.95f, 1},   kWhite},
    {"C26", BodyShape::Muscle,   {0.3f, 0.3f, 0.32f, 1},   {0.95f, 0.5f, 0.1f, 1}},
    {"C27", BodyShape::Super,    {0.9f, 0.1f, 0.45f, 1},   kBlack},
    {"C28", BodyShape::Coupe,    {0.25f, 0.75f, 0.55f, 1}, kBlack},
    {"C29", BodyShape::Super,    {0.95f, 0.35f, 0.05f, 1}, kBlack},
    {"C30", BodyShape::Muscle,   {0.55f, 0.05f, 0.1f, 1},  {0.9f, 0.75f, 0.2f, 1}},
    {"C31", BodyShape::Super,    {0.85f, 0.86f, 0.9f, 1},  {0.1f, 0.3f, 0.85f, 1}},
    {"C32", BodyShape::BoxTruck, {0.8f, 0.15f, 0.12f, 1},  {0.92f, 0.92f, 0.9f, 1}},
    {"C33", BodyShape::Van,      {0.2f, 0.45f, 0.7f, 1},   {0.95f, 0.8f, 0.2f, 1}},
    {"C35", BodyShape::Buggy,    {0.95f, 0.3f, 0.2f, 1},   {0.9f, 0.9f, 0.9f, 1}},
    {"C36", BodyShape::Monster,  {0.08f, 0.08f, 0.1f, 1},  kWhite},
}};
// clang-format on

// The price that decides the vehicle's pace; "C36", outside the catalogue, is tuned as the
// dearest.
float PaceOf(int index) {
  // The look's name is the key into the price list, so renaming a row in the table also changes
  // how that vehicle drives.
  const std::string_view name = LookOf(index).name;
  const int cost = GameManager::GetCost(name);
  // A negative cost stands for a name without a price and counts as the top pace.
  if (cost < 0) return 1.f;
  // A cost of 75000 gives 0.5, and 150000 or more gives 1.
  return std::clamp(static_cast<float>(cost) / 150000.f, 0.f, 1.f);
}

// The model's materials: one merged mesh each.
struct Batches {
  // The tyre batch ends up holding the hubs: ModelOf hands `dark` to Wheels for the tyres and
  // `tyre` for the hubs, so merged tyres share the rubber material with bumpers and other dark
  // parts.
  MeshBatch paint, trim, glass, dark, lamp, tail, tyre;
};

// Body width and length, wheel radius, wheelbase and track width, in metres. DimsOf fills the
// fields by position, so their order matters.
struct Dims {
  float w, l, r, base, track;
};

// Centre, full size and turn in degrees, all in model space.
void Box(MeshBatch& b, Vector3 c, Vector3 s, Vector3 e = {}) { b.Add(PrimitiveType::Box, c, s, e); }

// Lamps are centred 0.01 beyond the body's ends and are 0.04 thick, so they stand 0.03 proud
// instead of sharing a face with the paint. `inset` is measured from the side of the full width;
// narrower hulls pass a larger one.
void Lights(Batches& m, const Dims& d, float y, float inset = 0.3f) {
  for (float side : {-1.f, 1.f}) {
    Box(m.lamp, {side * (d.w * 0.5f - inset), y, d.l * 0.5f + 0.01f}, {0.34f, 0.14f, 0.04f});
    Box(m.tail, {side * (d.w * 0.5f - inset), y, -d.l * 0.5f - 0.01f}, {0.36f, 0.12f, 0.04f});
  }
}

// Each bumper is centred on the end of the body, so half of its 0.14 depth sticks out.
void Bumpers(Batches& m, const Dims& d, float y) {
  Box(m.dark, {0, y, d.l * 0.5f}, {d.w + 0.04f, 0.2f, 0.14f});
  Box(m.dark, {0, y, -d.l * 0.5f}, {d.w + 0.04f, 0.2f, 0.14f});
}

// A cabin of glass with a painted roof and pillars.
void Cabin(Batches& m, float w, float bottom, float height, float zCenter, float length, float roofLength) {
  Box(m.glass, {0, bottom + height * 0.5f, zCenter}, {w, height, length});
  // The roof slab rests on the glass and slides back by a fifth of the difference in length, which
  // leaves more windscreen than rear window. For the hatch, 3.6 long, the glass is 2.16 and the
  // roof 1.8, so the shift is 0.072.
  Box(m.paint, {0, bottom + height + 0.04f, zCenter - (length - roofLength) * 0.2f}, {w + 0.04f, 0.08f, roofLength});
  for (float side : {-1.f, 1.f}) Box(m.paint, {side * (w * 0.5f), bottom + height * 0.5f, zCenter}, {0.06f, height, 0.12f});
}

// Adds four wheels at the corners of wheelbase and track. The quarter turn about Z lays the
// upright cylinder along X, the axle's direction.
void Wheels(MeshBatch& tyre, MeshBatch& hub, const Dims& d, float centreY) {
  for (float x : {-0.5f, 0.5f})
    for (float z : {-0.5f, 0.5f}) {
      tyre.Add(PrimitiveType::Cylinder, {x * d.track, centreY, z * d.base}, {d.r * 2, 0.3f, d.r * 2}, {0, 0, 90});
      // The hub is as thick as the tyre but its centre lies 0.01 further out, so its outer face
      // shows instead of being buried in the tyre.
      hub.Add(PrimitiveType::Cylinder, {x * (d.track + 0.02f), centreY, z * d.base}, {d.r * 1.1f, 0.3f, d.r * 1.1f}, {0, 0, 90});
    }
}

// The body in model space: ground at y = 0, facing +Z. Returns the roof height.
float BuildBody(Batches& m, BodyShape shape, const Dims& d) {
  // MakeVehicle and BuildVehicleLook use the same 0.7 to find the bottom of the collider, so the
  // three must change together. A wheel radius of 0.32 puts the underside at 0.224.
  const float c = d.r * 0.7f;  // underside above the ground
  switch (shape) {
    case BodyShape::Hatch: {
      Box(m.paint, {0, c + 0.3f, 0}, {d.w, 0.6f, d.l});
      Cabin(m, d.w - 0.16f, c + 0.6f, 0.5f, -0.2f, d.l * 0.6f, d.l * 0.5f);
      Lights(m, d, c + 0.42f);
      Bumpers(m, d, c + 0.1f);
      // The returned heights are written by hand for each shape and do not follow from the boxes.
      // They set the collider's top and the height of the lock sign, so a change to a cabin needs
      // a matching change here.
      return c + 1.14f;
    }
    case BodyShape::Sedan: {
      Box(m.paint, {0, c + 0.28f, 0}, {d.w, 0.56f, d.l});
      Cabin(m, d.w - 0.18f, c + 0.56f, 0.46f, -0.15f, d.l * 0.46f, d.l * 0.38f);
      Lights(m, d, c + 0.4f);
      Bumpers(m, d, c + 0.1f);
      return c + 1.06f;
    }
    case BodyShape::Coupe: {
      Box(m.paint, {0, c + 0.24f, 0}, {d.w, 0.48f, d.l});
      Cabin(m, d.w - 0.22f, c + 0.48f, 0.38f, -0.3f, d.l * 0.38f, d.l * 0.3f);
      Box(m.trim, {0, c + 0.34f, d.l * 0.18f}, {0.28f, 0.5f, d.l * 0.62f});  // racing stripe
      Box(m.dark, {0, c + 0.72f, -d.l * 0.46f}, {d.w - 0.1f, 0.05f, 0.3f});  // spoiler
      for (float side : {-0.5f, 0.5f}) Box(m.dark, {side * (d.w - 0.4f), c + 0.6f, -d.l * 0.46f}, {0.06f, 0.24f, 0.1f});
      Lights(m, d, c + 0.34f);
      Bumpers(m, d, c + 0.08f);
      return c + 0.94f;
    }
    case BodyShape::Super: {
      Box(m.paint, {0, c + 0.2f, -0.1f}, {d.w, 0.4f, d.l - 0.2f});
      m.paint.Add(PrimitiveType::Wedge, {0, c + 0.2f, d.l * 0.5f - 0.35f}, {d.w, 0.4f, 0.7f}, {0, 180, 0});  // the nose
      // The cabin is three pieces laid end to end along the length: this windscreen wedge, a glass
      // box, and a painted wedge behind. The front wedge is turned half round and the rear one is
      // not, so the two slope away from each other.
      m.glass.Add(PrimitiveType::Wedge, {0, c + 0.58f, d.l * 0.08f}, {d.w - 0.3f, 0.36f, d.l * 0.3f}, {0, 180, 0});
      Box(m.glass, {0, c + 0.58f, -d.l * 0.14f}, {d.w - 0.3f, 0.36f, d.l * 0.16f});
      m.paint.Add(PrimitiveType::Wedge, {0, c + 0.58f, -d.l * 0.33f}, {d.w - 0.2f, 0.36f, d.l * 0.22f});
      for (float side : {-1.f, 1.f}) Box(m.dark, {side * (d.w * 0.5f), c + 0.25f, -d.l * 0.1f}, {0.04f, 0.22f, 0.8f});  // intakes
      Box(m.trim, {0, c + 0.86f, -d.l * 0.47f}, {d.w, 0.06f, 0.36f});  // wing
      for (float side : {-0.5f, 0.5f}) Box(m.trim, {side * (d.w - 0.5f), c + 0.62f, -d.l * 0.47f}, {0.08f, 0.42f, 0.1f});
      Lights(m, d, c + 0.26f, 0.35f);
      return c + 0.92f;
    }
    case BodyShape::Muscle: {
      Box(m.paint, {0, c + 0.3f, 0}, {d.w, 0.6f, d.l});
      Cabin(m, d.w - 0.2f, c + 0.6f, 0.4f, -d.l * 0.16f, d.l * 0.34f, d.l * 0.28f);
      Box(m.dark, {0, c + 0.68f, d.l * 0.22f}, {0.5f, 0.16f, 0.8f});  // bonnet scoop
      // The body's top is at c + 0.6 and the stripes reach from there to c + 0.62, so they lie on
      // the paint without sharing its surface.
      for (float side : {-0.16f, 0.16f}) Box(m.trim, {side, c + 0.61f, 0}, {0.2f, 0.02f, d.l});  // stripes
      Box(m.paint, {0, c + 0.72f, -d.l * 0.47f}, {d.w - 0.1f, 0.06f, 0.26f});
      Lights(m, d, c + 0.44f);
      Bumpers(m, d, c + 0.1f);
      return c + 1.04f;
    }
    case BodyShape::Pickup: {
      Box(m.paint, {0, c + 0.36f, 0}, {d.w, 0.72f, d.l});
      Cabin(m, d.w - 0.12f, c + 0.72f, 0.58f, d.l * 0.08f, d.l * 0.3f, d.l * 0.3f);
      // The bed is not hollow: this thin floor lies on the solid body, and the side walls and
      // tailgate stand on it from c + 0.72 to c + 1.12.
      Box(m.dark, {0, c + 0.74f, -d.l * 0.27f}, {d.w - 0.2f, 0.04f, d.l * 0.44f});  // bed floor
      for (float side : {-1.f, 1.f}) Box(m.paint, {side * (d.w * 0.5f - 0.05f), c + 0.92f, -d.l * 0.27f}, {0.1f, 0.4f, d.l * 0.46f});
      Box(m.paint, {0, c + 0.92f, -d.l * 0.5f + 0.05f}, {d.w, 0.4f, 0.1f});
      Box(m.trim, {0, c + 1.42f, d.l * 0.2f}, {d.w - 0.3f, 0.08f, 0.1f});  // roof lights bar
      Lights(m, d, c + 0.5f);
      Bumpers(m, d, c + 0.12f);
      return c + 1.34f;
    }
    case BodyShape::Van: {
      Box(m.paint, {0, c + 0.95f, -0.1f}, {d.w, 1.9f, d.l - 0.2f});
      // The main box stops 0.2 short of the front, and this wedge fills that gap low down as a
      // short sloping nose.
      m.paint.Add(PrimitiveType::Wedge, {0, c + 0.3f, d.l * 0.5f - 0.1f}, {d.w, 0.6f, 0.2f}, {0, 180, 0});
      Box(m.glass, {0, c + 1.4f, d.l * 0.5f - 0.19f}, {d.w - 0.12f, 0.7f, 0.04f});
      for (float side : {-1.f, 1.f}) {
        // The side panes are 0.02 thick and centred 0.01 outside the body, so their inner face
        // just meets the paint.
        Box(m.glass, {side * (d.w * 0.5f + 0.01f), c + 1.4f, d.l * 0.3f}, {0.02f, 0.6f, 0.8f});
        Box(m.trim, {side * (d.w * 0.5f + 0.01f), c + 0.8f, -0.2f}, {0.02f, 0.24f, d.l - 0.6f});
      }
      Lights(m, d, c + 0.5f);
      Bumpers(m, d, c + 0.12f);
      return c + 1.9f;
    }
    case BodyShape::Suv: {
      Box(m.paint, {0, c + 0.4f, 0}, {d.w, 0.8f, d.l});
      Cabin(m, d.w - 0.12f, c + 0.8f, 0.56f, -0.15f, d.l * 0.62f, d.l * 0.6f);
      for (float side : {-0.5f, 0.5f}) Box(m.trim, {side * (d.w - 0.3f), c + 1.46f, -0.15f}, {0.06f, 0.06f, d.l * 0.6f});
      // The spare wheel hangs behind the body's length, so the chassis collider, which is d.l
      // long, does not cover it.
      Box(m.dark, {0, c + 0.9f, -d.l * 0.5f - 0.12f}, {0.6f, 0.6f, 0.22f});  // spare wheel
      Lights(m, d, c + 0.56f);
      Bumpers(m, d, c + 0.12f);
      return c + 1.5f;
    }
    case BodyShape::BoxTruck: {
      const float cab = 1.7f;
      Box(m.paint, {0, c + 0.85f, d.l * 0.5f - cab * 0.5f}, {d.w, 1.7f, cab});
      Box(m.glass, {0, c + 1.3f, d.l * 0.5f + 0.01f}, {d.w - 0.2f, 0.6f, 0.02f});
      // The cargo box starts 0.05 behind the cab and ends 0.05 short of the rear. It reaches up to
      // c + 1.35 + 1.15 = c + 2.5, the height returned below.
      Box(m.trim, {0, c + 1.35f, -cab * 0.5f}, {d.w + 0.1f, 2.3f, d.l - cab - 0.1f});  // cargo box
      // The stripe is 0.02 wider than the cargo box, so 0.01 of it shows on each side.
      Box(m.paint, {0, c + 0.6f, -cab * 0.5f}, {d.w + 0.12f, 0.2f, d.l - cab - 0.08f});  // stripe
      Lights(m, d, c + 0.5f);
      Bumpers(m, d, c + 0.1f);
      return c + 2.5f;
    }
    case BodyShape::Buggy: {
      Box(m.paint, {0, c + 0.15f, 0.1f}, {d.w - 0.5f, 0.3f, d.l - 0.4f});
      m.paint.Add(PrimitiveType::Wedge, {0, c + 0.4f, d.l * 0.35f}, {d.w - 0.6f, 0.3f, 0.9f}, {0, 180, 0});
      Box(m.dark, {0, c + 0.55f, -0.2f}, {0.9f, 0.5f, 0.5f});  // seats
      for (float side : {-1.f, 1.f}) {
        Box(m.trim, {side * 0.6f, c + 0.95f, -0.15f}, {0.08f, 1.3f, 0.08f}, {-12, 0, 0});
        Box(m.trim, {side * 0.6f, c + 0.95f, 0.6f}, {0.08f, 1.1f, 0.08f}, {28, 0, 0});
      }
      Box(m.trim, {0, c + 1.58f, 0.05f}, {1.28f, 0.08f, 0.9f});  // cage roof
      Box(m.trim, {0, c + 0.25f, d.l * 0.5f}, {d.w - 0.3f, 0.12f, 0.1f});
      // The hull is 0.25 narrower than the full width on each side. The default inset would let
      // the lamps overhang it; 0.55 keeps them within it.
      Lights(m, d, c + 0.5f, 0.55f);
      return c + 1.62f;
    }
    case BodyShape::Monster: {
      // The body rides above the frame by a share of the wheel radius. With a radius of 0.75 the
      // frame stays near c = 0.525, while body and cabin move up by 0.675.
      const float lift = d.r * 0.9f;
      Box(m.dark, {0, c + 0.2f, 0}, {d.track - 0.4f, 0.3f, d.base + 0.6f});  // frame
      Box(m.paint, {0, c + lift + 0.35f, 0}, {d.w - 0.7f, 0.6f, d.l - 0.6f});
      Cabin(m, d.w - 0.9f, c + lift + 0.65f, 0.55f, -0.2f, d.l * 0.4f, d.l * 0.36f);
      for (float side : {-1.f, 1.f}) Box(m.trim, {side * (d.w * 0.5f - 0.34f), c + lift + 0.4f, 0}, {0.04f, 0.2f, d.l - 0.7f});
      for (float side : {-0.5f, 0.5f}) Box(m.lamp, {side * 0.9f, c + lift + 1.28f, 0.2f}, {0.22f, 0.16f, 0.12f});
      Lights(m, d, c + lift + 0.45f, 0.55f);
      return c + lift + 1.25f;
    }
  }
  // Reached only by a value without a case above; each case returns its own height.
  return 1.2f;
}

// Body size follows from the handling's wheelbase and track. The hatch has a track of 1.55 and a
// wheelbase of 2.4, so it is 1.83 wide and 3.6 long. The price does not touch these values, which
// is why vehicles of one shape can share a mesh.
Dims DimsOf(BodyShape shape, const VehicleHandling& h) {
  float over = 1.5f;  // body length beyond the wheelbase
  float widen = 0.28f;
  switch (shape) {
    case BodyShape::Hatch: over = 1.2f; break;
    case BodyShape::Sedan: over = 2.0f; break;
    case BodyShape::Coupe: over = 1.7f; break;
    case BodyShape::Super: over = 1.8f; widen = 0.22f; break;
    case BodyShape::Muscle: over = 2.2f; break;
    case BodyShape::Pickup: over = 1.9f; break;
    case BodyShape::Van: over = 1.5f; break;
    case BodyShape::Suv: over = 1.6f; break;
    case BodyShape::BoxTruck: over = 2.2f; break;
    case BodyShape::Buggy: over = 0.9f; widen = 0.1f; break;
    case BodyShape::Monster: over = 0.8f; widen = 0.6f; break;
  }
  return {h.trackWidth + widen, h.wheelBase + over, h.wheelRadius, h.wheelBase, h.trackWidth};
}

struct Materials {
  std::shared_ptr<kel::Material> paint, trim;
};

// Paint and trim belong to the single vehicle, while its mesh is shared by shape, so two vehicles
// of the same shape can differ in colour.
Materials MaterialsOf(int index) {
  const VehicleLook& look = LookOf(index);
  return {Paint(look.paint, std::string(look.name) + " Paint"), Paint(look.trimPaint, std::string(look.name) + " Trim")};
}

kel::GameObject* Draw(const char* name, const std::shared_ptr<const kel::Mesh>& mesh, std::shared_ptr<kel::Material> material,
                      kel::Transform& parent, bool castShadows = true) {
  // A body without a part gets no child for it: the hatch has no trim, and a drivable model has no
  // merged hubs. Callers must expect null here and a missing child in later lookups.
  if (!mesh || mesh->vertices.empty()) return nullptr;
  kel::GameObject* go = kel::GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  go->AddComponent<kel::MeshRenderer>(mesh, std::move(material))->castShadows = castShadows;
  return go;
}

// The body of `shape` (with the wheels merged in for parked copies), made once per engine and
// shared by every vehicle of that body.
const VehicleModel& ModelOf(BodyShape shape, const Dims& d, bool withWheels) {
  auto& models = Assets().models;
  // `d` is not part of the key, so on a hit it is ignored and the first vehicle's mesh is used.
  // That holds only while HandlingOf gives each shape one fixed wheelbase, track and wheel radius.
  const auto key = std::make_pair(static_cast<int>(shape), withWheels);
  if (auto it = models.find(key); it != models.end()) return it->second;
  Batches m;
  VehicleModel model;
  model.roof = BuildBody(m, shape, d);
  // Wheel centres sit one radius up, so the tyres touch the model's ground at y = 0.
  if (withWheels) Wheels(m.dark, m.tyre, d, d.r);
  model.paint = m.paint.Take("Paint");
  model.trim = m.trim.Take("Trim");
  model.glass = m.glass.Take("Glass");
  model.rubber = m.dark.Take("Rubber");
  model.hubs = m.tyre.Take("Hubs");
  model.lamps = m.lamp.Take("Lamps");
  model.tails = m.tail.Take("Tail Lamps");
  return models.emplace(key, std::move(model)).first->second;
}

// The "Model" child of `vehicle` whose ground is `modelY` below the vehicle's origin.
void DrawModel(int index, const VehicleModel& model, kel::Transform& vehicle, float modelY) {
  const LevelAssets& a = Assets();
  const Materials mats = MaterialsOf(index);
  kel::GameObject* root = kel::GameObject::Create("Model");
  root->transform().SetParent(&vehicle, false);
  root->transform().SetLocalPosition({0.f, modelY, 0.f});
  kel::Transform& t = root->transform();
  Draw("Paint", model.paint, mats.paint, t);
  Draw("Trim", model.trim, mats.trim, t);
  Draw("Glass", model.glass, a.glass, t);
  Draw("Rubber", model.rubber, a.rubber, t);
  Draw("Hubs", model.hubs, a.hub, t);
  // The lamps and tail lamps cast no shadows.
  Draw("Lamps", model.lamps, a.lamp, t, false);
  Draw("Tail Lamps", model.tails, a.tail, t, false);
}

// The vehicle object with its physics and a "Model" child whose ground is the vehicle's
// ground; the chassis collider is fitted to the body.
kel::GameObject* MakeVehicle(int index, std::string name, Vector3 positionWS, kel::Quaternion rotationWS, bool withWheels, Dims& dims,
                             float& modelY, float& roofLS) {
  const VehicleHandling h = HandlingOf(index);
  const BodyShape shape = LookOf(index).shape;
  // The three reference parameters are filled here for the callers, which place wheels and the
  // lock sign with them.
  dims = DimsOf(shape, h);
  const VehicleModel& model = ModelOf(shape, dims, withWheels);
  // The vehicle's origin floats at ride height, so in its own space the ground lies that far
  // below.
  modelY = -RideHeight(h);
  roofLS = modelY + model.roof;
  // The given position is a point on the ground; the vehicle is created above it by its ride
  // height, so that it starts close to where its springs settle.
  kel::GameObject* go = kel::vehicle::CreateVehicle(std::move(name), h, positionWS + Vector3{0.f, RideHeight(h), 0.f}, rotationWS);
  if (kel::Transform* body = go->transform().Find("Body")) {
    const float bottom = dims.r * 0.7f;
    // The collider is centred between underside and roof. For the hatch these are 0.224 and 1.364
    // above the ground, so the centre is at 0.794 and the box is 1.14 tall.
    body->SetLocalPosition({0.f, modelY + (bottom + model.roof) * 0.5f, 0.f});
    if (auto* box = body->gameObject().GetComponent<kel::BoxCollider>()) box->size = {dims.w, model.roof - bottom, dims.l};
  }
  DrawModel(index, model, go->transform(), modelY);
  return go;
}

void AddEngineSound(kel::GameObject& vehicle) {
  kel::GameObject* sources = kel::GameObject::Create("All Audio Sources");
  sources->transform().SetParent(&vehicle.transform(), false);
  const auto& clip = Assets().engineSound;
  // Without a clip the empty child object still exists, only without an audio source.
  if (!clip) return;
  auto* engine = sources->AddComponent<kel::AudioSource>();
  engine->clip = clip;
  engine->loop = true;
  engine->volume = 0.3f;
}

// The lock sign: a padlock floating above the roof, its shackle open or shut.
void AddLockSign(kel::GameObject& vehicle, float roofY, int index) {
  const LevelAssets& a = Assets();
  // Padlock and both shackles share this one material, so a colour change through `lock->paint`
  // shows on the whole sign.
  auto paint = Paint(ParkedLockSign::ColorOf(ParkedLockSign::State::Free), "Lock Sign");
  kel::GameObject* sign = kel::GameObject::Create("Lock Sign");
  sign->transform().SetParent(&vehicle.transform(), false);
  sign->transform().SetLocalPosition({0.f, roofY + 0.8f, 0.f});
  sign->transform().SetLocalScale({0.7f, 0.7f, 0.7f});
  Draw("Padlock", a.padlock, paint, sign->transform(), false);
  kel::GameObject* open = Draw("Shackle Open", a.shackleOpen, paint, sign->transform(), false);
  kel::GameObject* shut = Draw("Shackle Shut", a.shackleShut, paint, sign->transform(), false);
  auto* lock = sign->AddComponent<ParkedLockSign>();
  lock->paint = paint;
  lock->shackleOpen = open;
  lock->shackleShut = shut;
  // Gives neighbouring indices different offsets from 0 up to just under 0.5: index 15 gets 0.25,
  // and index 30 starts again at 0.
  lock->offset = static_cast<float>(index % 30) / 60.f;
}

}  // namespace

// An index out of range is clamped, not refused: -1 gives the first look and 99 the last. Index
// and name differ by more than one near the end, because the names skip C34: index 33 is "C35".
const VehicleLook& LookOf(int index) { return kLooks[static_cast<std::size_t>(std::clamp(index, 0, kVehicleCount - 1))]; }

// The grouping has to match the preset each shape starts from in HandlingOf. The views point at
// string literals, so they stay valid.
std::string_view HandlingClassOf(BodyShape shape) {
  switch (shape) {
    case BodyShape::Hatch:
    case BodyShape::Sedan: return "Sedan";
    case BodyShape::Coupe:
    case BodyShape::Super:
    case BodyShape::Muscle: return "Sports";
    case BodyShape::Pickup:
    case BodyShape::Van:
    case BodyShape::Suv:
    case BodyShape::BoxTruck:
    case BodyShape::Monster: return "Truck";
    case BodyShape::Buggy: return "Buggy";
  }
  return "Sedan";
}

// Starts from a class preset, overrides what sets the shape apart, then scales by price. The
// preset must be assigned first, as it replaces the whole struct.
VehicleHandling HandlingOf(int index) {
  const BodyShape shape = LookOf(index).shape;
  VehicleHandling h;
  switch (shape) {
    case BodyShape::Hatch:
      h = VehicleHandling::Sedan();
      h.mass = 1000.f;
      h.wheelBase = 2.4f;
      h.trackWidth = 1.55f;
      h.wheelRadius = 0.32f;
      h.drive = kel::vehicle::Drive::Front;
      break;
    case BodyShape::Sedan: h = VehicleHandling::Sedan(); break;
    case BodyShape::Coupe: h = VehicleHandling::Sports(); break;
    case BodyShape::Super:
      h = VehicleHandling::Sports();
      h.mass = 1250.f;
      h.trackWidth = 1.8f;
      h.wheelBase = 2.65f;
      h.frictionSlip = 2.3f;
      break;
    case BodyShape::Muscle:
      h = VehicleHandling::Sports();
      h.mass = 1500.f;
      h.drive = kel::vehicle::Drive::Rear;
      h.maxEngineForce = 9500.f;
      h.wheelBase = 2.8f;
      h.frictionSlip = 1.55f;  // loose at the back
      h.wheelRadius = 0.36f;
      break;
    case BodyShape::Pickup:
      h = VehicleHandling::Truck();
      h.mass = 2000.f;
      h.wheelBase = 3.1f;
      h.wheelRadius = 0.42f;
      break;
    case BodyShape::Van:
      h = VehicleHandling::Truck();
      h.mass = 2200.f;
      h.wheelBase = 3.0f;
      h.wheelRadius = 0.38f;
      h.trackWidth = 1.8f;
      break;
    case BodyShape::Suv:
      h = VehicleHandling::Truck();
      h.mass = 1900.f;
      h.drive = kel::vehicle::Drive::All;
      h.wheelBase = 2.8f;
      h.wheelRadius = 0.42f;
      h.frictionSlip = 1.5f;
      break;
    case BodyShape::BoxTruck: h = VehicleHandling::Truck(); break;
    case BodyShape::Buggy: h = VehicleHandling::Buggy(); break;
    case BodyShape::Monster:
      h = VehicleHandling::Truck();
      h.mass = 2400.f;
      h.drive = kel::vehicle::Drive::All;
      h.wheelRadius = 0.75f;
      h.wheelBase = 3.0f;
      h.trackWidth = 2.3f;
      // Longer, softer springs to go with the large wheels; RideHeight reads the rest length and
      // the stiffness, so changing them also moves the spawn height and the model.
      h.suspensionRestLength = 0.6f;
      h.maxSuspensionTravel = 0.5f;
      h.suspensionStiffness = 16.f;
      // The centre of mass is moved down to make the tall body harder to tip over.
      h.centerOfMass = {0.f, -0.7f, 0.f};
      h.frictionSlip = 1.7f;
      break;
  }
  const float pace = PaceOf(index);
  // The cheapest vehicles get 0.8 of the preset's top speed and the dearest 1.25; engine force
  // runs from 0.8 to 1.3. ThiefCarSpeedKmh takes its range from these speeds, so tuning them also
  // changes how fast the getaway cars flee.
  h.maxSpeedKmh *= 0.8f + 0.45f * pace;
  h.maxEngineForce *= 0.8f + 0.5f * pace;
  return h;
}

// Height of the vehicle's origin above the ground at rest on its springs. The stiffness is held to
// at least 1, which keeps a zero from dividing.
float RideHeight(const VehicleHandling& h) {
  // Bullet's springs carry the chassis' weight per kilogram: each of four compresses g / (4k).
  const float sag = 9.81f / (4.f * std::max(h.suspensionStiffness, 1.f));
  // For the monster, a stiffness of 16 sags 9.81 / 64, about 0.153, so the result is the axle
  // height plus 0.6 - 0.153 + 0.75 = 1.197.
  return h.axleHeight + h.suspensionRestLength - sag + h.wheelRadius;
}

kel::GameObject* BuildDrivableVehicle(int index, std::string name, Vector3 positionWS, kel::Quaternion rotationWS) {
  Dims d{};
  float modelY = 0.f, roof = 0.f;
  // The model comes without merged wheels, since this vehicle gets separate ones that can turn.
  kel::GameObject* go = MakeVehicle(index, std::move(name), positionWS, rotationWS, false, d, modelY, roof);
  // The wheels are objects of their own that follow the physics wheels; their tyres and hubs
  // are the shared cylinder, so all of them are drawn together.
  const LevelAssets& a = Assets();
  auto* follow = go->AddComponent<WheelVisuals>();
  constexpr const char* kWheelNames[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  for (int i = 0; i < 4; ++i) {
    kel::GameObject* wheel = kel::GameObject::Create(kWheelNames[i]);
    wheel->transform().SetParent(&go->transform(), false);
    // Even indices are on the left and the first two are in front, matching the order of the
    // names: index 1 gives +x and +z, the front right.
    const float x = (i % 2 == 0 ? -0.5f : 0.5f) * d.track, z = (i < 2 ? 0.5f : -0.5f) * d.base;
    // One wheel radius above the ground in the vehicle's space, the resting place of the axle.
    wheel->transform().SetLocalPosition({x, modelY + d.r, z});
    wheel->transform().SetLocalEulerAngles({0, 0, 90});
    Draw("Tyre", kel::Mesh::Cylinder(), a.rubber, wheel->transform())->transform().SetLocalScale({d.r * 2, 0.3f, d.r * 2});
    // The hub is 0.32 thick against the tyre's 0.3, so it shows on both sides.
    Draw("Hub", kel::Mesh::Cylinder(), a.hub, wheel->transform())->transform().SetLocalScale({d.r * 1.1f, 0.32f, d.r * 1.1f});
    follow->wheels.push_back(wheel);
  }
  AddEngineSound(*go);
  go->AddComponent<EnterExitCar>();
  // A sensor a little larger than the body: what it meets on a run (ramps, fall-outs) costs cash.
  if (kel::Transform* body = go->transform().Find("Body")) {
    // The sensor hangs under "Body" and so shares the collider's centre. Its size is read from the
    // box MakeVehicle has already fitted, with 0.1 added on each side and 0.2 above and below.
    kel::GameObject* sensor = kel::GameObject::Create("Stunt Sensor");
    sensor->transform().SetParent(body, false);
    auto* volume = sensor->AddComponent<kel::BoxCollider>();
    volume->isTrigger = true;
    if (auto* box = body->gameObject().GetComponent<kel::BoxCollider>()) volume->size = box->size.value() + Vector3{0.2f, 0.4f, 0.2f};
  }
  go->AddComponent<PlayerCarReverseFall>();
  return go;
}

// A vehicle's look with a solid box but no driving physics. Its origin is on the ground, not at
// ride height, so the model needs no offset. It shares its mesh, wheels included, with parked
// vehicles of the same shape.
kel::GameObject* BuildVehicleLook(int index, std::string name, Vector3 positionWS, kel::Quaternion rotationWS) {
  const VehicleHandling h = HandlingOf(index);
  const BodyShape shape = LookOf(index).shape;
  const Dims d = DimsOf(shape, h);
  const VehicleModel& model = ModelOf(shape, d, true);
  kel::GameObject* go = kel::GameObject::Create(std::move(name));
  go->transform().SetPositionAndRotation(positionWS, rotationWS);
  DrawModel(index, model, go->transform(), 0.f);
  // Carries the same name as the chassis child of a real vehicle, and BuildGetawayCar finds it by
  // that name to size its blast volume.
  kel::GameObject* body = kel::GameObject::Create("Body");
  body->transform().SetParent(&go->transform(), false);
  const float bottom = d.r * 0.7f;
  body->transform().SetLocalPosition({0.f, (bottom + model.roof) * 0.5f, 0.f});
  body->AddComponent<kel::BoxCollider>()->size = {d.w, model.roof - bottom, d.l};
  return go;
}

kel::GameObject* BuildParkedVehicle(int index, Vector3 positionWS, kel::Quaternion rotationWS) {
  Dims d{};
  float modelY = 0.f, roof = 0.f;
  // The wheels are merged into the body here, which saves separate wheel objects on each parked
  // vehicle. The object is named after its look, such as "C1".
  kel::GameObject* go = MakeVehicle(index, std::string(LookOf(index).name), positionWS, rotationWS, true, d, modelY, roof);
  // `roof` is already in the vehicle's own space, measured from the raised origin, so the sign can
  // use it directly.
  AddLockSign(*go, roof, index);
  go->AddComponent<EnterExitCar>();
  go->AddComponent<ParkedRest>();
  return go;
}

}  // namespace kelvora
