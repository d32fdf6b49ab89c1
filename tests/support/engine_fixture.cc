// The shared test engine.
#include "tests/support/engine_fixture.h"

#include <cmath>

namespace kel::test {

EngineTest::EngineTest() {
  Log::SetStderr(false);
  // Whatever a test without an engine left behind is not this engine's.
  SetUpContext().Clear();
  auto vc = std::make_unique<VirtualClock>(1.0 / 60.0);
  clock = vc.get();
  engine = std::make_unique<Engine>(EngineDef{.clock = std::move(vc)});
}

void EngineTest::TearDown() { engine.reset(); }

EngineTest::~EngineTest() {
  engine.reset();
  Log::SetStderr(true);
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) engine->RunFrame();
}

void EngineTest::RunFor(double seconds) {
  int n = static_cast<int>(std::ceil(seconds / clock->FrameStep() - 1e-9));
  Frames(n);
}

void EngineTest::LoadScene(const std::string& name, SceneBuilder builder) {
  SceneManager::AddToBuild(name, std::move(builder));
  engine->LoadSceneNow(name);
}

}  // namespace kel::test
