// A test engine on a virtual clock (1/60 s frames), with quiet stderr and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kel::test {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  /// Ends the engine before the test's own members go, so OnDestroy may still use them.
  void TearDown() override;

  /// Runs `n` frames.
  void Frames(int n);
  /// Runs frames until `seconds` of virtual time have passed.
  void RunFor(double seconds);
  /// Registers a scene with a builder and loads it at once.
  void LoadScene(const std::string& name, SceneBuilder builder = {});

  VirtualClock* clock = nullptr;
  std::unique_ptr<Engine> engine;
  LogCapture log;
};

}  // namespace kel::test
