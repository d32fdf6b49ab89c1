// Time as game code reads it. Values are those of the current frame of the running engine.
#pragma once

namespace kel {

class Time {
 public:
  /// Scaled seconds since the previous frame (0 while the time scale is 0). Inside
  /// FixedUpdate and physics callbacks: the fixed step.
  static float DeltaTime();
  /// Real seconds since the previous frame, capped like DeltaTime at the longest frame.
  static float UnscaledDeltaTime();
  /// Scaled seconds since start-up, as of this frame.
  static double TimeSinceStart();
  /// Unscaled seconds since start-up, as of this frame.
  static double UnscaledTime();
  /// Real seconds since the engine started, read now (it moves within a frame in play).
  static double RealtimeSinceStartup();
  /// Frames begun since start-up; 0 before the first frame.
  static long long FrameCount();
  static float TimeScale();
  /// 0 pauses scaled waits, delayed calls, tweens and physics; negative values count as 0.
  static void SetTimeScale(float scale);
  /// The fixed step, 0.02 s unless changed.
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  /// How far scaled time has gone past the last fixed step, as a fraction of the step
  /// (for interpolating physics bodies when drawing).
  static float FixedStepFraction();
};

}  // namespace kel
