// The game's tweens: timed moves, turns, scales, punches, anchored slides, fades and values,
// with a delay, a Penner easing curve and a loop mode. Stepped once a frame by TweenSystem
// (after the behaviours' Update), on scaled time unless a tween asks for real time.
//
// How tweens on one object combine. Each tween drives channels: one per axis of position
// (an anchored position drives the position's x and y), of rotation and of scale, and the
// alpha of a graphic. When a tween starts (its delay over) it takes its channels from any
// older tween of the same object; a tween left with no channel ends without completing.
// Tweens on different channels run side by side (rotate to y and rotate to x at once). A
// punch is additive: it adds a decaying wobble on top of whatever sets the scale (another
// tween or game code) and leaves the scale exactly where that put it.
// To-tweens read their start value when they start; from-tweens jump to their start value at
// once (also during their delay) and end at the object's own value as it was when they were
// made (the end value of a running tween on the same channel, or the scale under a punch).
// A destroyed target ends its tweens without completing them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace kel {

class RectTransform;
class Graphic;

/// The standard Penner easing curves.
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The ease of a tween that names none: a gentle slow-down at the end.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The curve at progress `t` (clamped to 0 … 1): exactly 0 at 0 and 1 at 1; back and elastic
/// overshoot in between.
float Evaluate(Ease ease, float t);
/// "linear", "easeInQuad", "easeOutBack", "easeInOutBounce" … (case-insensitive); none for
/// an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

enum class LoopType {
  Once,      // run one time
  Restart,   // start again from the beginning after each run
  PingPong,  // run forward, then back, and so on
};

enum class Space { World, Local };

/// The axes a tween sets; unset axes are left as they are.
struct Axes {
  std::optional<float> x, y, z;
};

struct TweenDef {
  /// Seconds before it starts.
  float delay = 0;
  Ease ease = kDefaultEase;
  LoopType loop = LoopType::Once;
  /// Runs of a looping tween (each way of a ping-pong counts as one); negative: without end.
  int loops = -1;
  /// Advance on real time, so a time scale of 0 does not stop it.
  bool realTime = false;
  /// Position and rotation tweens: world (default) or local values.
  Space space = Space::World;
  /// Called once when the tween ends by itself (not when killed or its target goes).
  std::function<void()> onComplete;
};

/// A handle on a tween; reads inactive once the tween has ended.
class Tween {
 public:
  Tween() = default;
  explicit Tween(int id) : id_(id) {}
  bool IsActive() const;
  /// Ends the tween where it is, without completing it.
  void Kill();
  int Id() const { return id_; }

 private:
  int id_ = 0;
};

/// What a tween drives: a transform's position, rotation or scale, a punch on the scale, a UI
/// rect's anchored position, a graphic's alpha, or a plain value handed to a callback.
enum class TweenKind : std::uint8_t { Position, Rotation, Scale, Punch, Anchored, Alpha, Value };

/// The engine system that runs tweens. Add one: `engine.AddSystem(std::make_unique<TweenSystem>())`.
class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;

  /// The running engine's tween system, or null when none was added.
  static TweenSystem* Current();

  void Update(const FrameTime& frame) override;
  /// Advances every tween by these times (Update passes the frame's).
  void Advance(float scaledSeconds, float realSeconds);

  Tween MoveTo(GameObject& target, Axes to, float duration, TweenDef def = {});
  Tween MoveFrom(GameObject& target, Axes from, float duration, TweenDef def = {});
  /// Euler degrees per axis; turns the short way round.
  Tween RotateTo(GameObject& target, Axes eulerDeg, float duration, TweenDef def = {});
  /// Local scale.
  Tween ScaleTo(GameObject& target, Axes to, float duration, TweenDef def = {});
  Tween ScaleFrom(GameObject& target, Axes from, float duration, TweenDef def = {});
  /// A wobble of the local scale by up to `amount` that dies away and ends where it began.
  /// Eases do not apply; loops do.
  Tween PunchScale(GameObject& target, Vector3 amount, float duration, TweenDef def = {});
  /// Slides a rect's anchored position (x, y).
  Tween AnchoredTo(RectTransform& target, Axes to, float duration, TweenDef def = {});
  Tween AnchoredFrom(RectTransform& target, Axes from, float duration, TweenDef def = {});
  /// Fades a graphic's colour alpha.
  Tween AlphaTo(Graphic& target, float alpha, float duration, TweenDef def = {});
  /// Calls `onUpdate` with a value going from `from` to `to`; ends when `owner` is destroyed.
  Tween ValueTo(GameObject& owner, float from, float to, float duration, std::function<void(float)> onUpdate,
                TweenDef def = {});

  bool IsActive(int id) const;
  void Kill(int id);
  /// Ends every tween of `target` without completing them.
  void KillTweensOf(const GameObject& target);
  /// Tweens not yet ended (waiting in their delay or running).
  std::size_t ActiveCount() const;

 private:
  struct Entry;
  struct PunchLayer;
  static Entry Make(TweenKind kind, int baseBit, GameObject& target, float duration, TweenDef& def);
  Tween AddAxes(TweenKind kind, int baseBit, GameObject& target, const Axes& values, bool fromMode, float duration,
                TweenDef& def, Object* part = nullptr);
  Tween Add(Entry entry);
  void Start(Entry& e);
  void Step(Entry& e, float dt, std::vector<std::function<void()>>& completions);
  void Write(Entry& e, float t);
  Vector3 Read(const Entry& e) const;
  float OwnValue(const Entry& e, int axis, float current) const;
  void FinishStep(std::vector<std::function<void()>>& completions);

  std::vector<Entry> entries_, pending_;
  std::vector<PunchLayer> layers_;
  std::unordered_map<std::uint64_t, std::size_t> layerIndex_;
  std::size_t punches_ = 0;  // punch entries as of the last step
  int nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace kel
