// NetworkPacing: keeps a virtual clock from running ahead of the network. Frames on a virtual
// clock take no real time, so a wait of "10 s of frames" could end before a loopback answer
// has had a millisecond to arrive. Added to a headless engine, this system holds each frame
// while transfers are in flight, until one finishes or one frame step of real time passes.
#pragma once

#include "engine/core/engine.h"
#include "engine/net/net.h"

namespace kel {

class NetworkPacing final : public System {
 public:
  /// `maxWaitSeconds`: the longest real time one frame is held (the frame step suits).
  explicit NetworkPacing(double maxWaitSeconds) : maxWait_(maxWaitSeconds) {}
  void Render(const FrameTime&) override { WaitForNetworkActivity(maxWait_); }

 private:
  double maxWait_;
};

}  // namespace kel
