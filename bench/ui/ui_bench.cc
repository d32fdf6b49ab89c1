// Frame costs of the UI: advancing 2,000 live tweens, and hit-testing a page of 300 elements.
#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace kel {
namespace {

// Each benchmark builds its own engine and objects before the timed loop, so that the loop holds
// one repeated operation: advancing tweens, casting a point at a page, or laying a page out in
// full or after one move. The engine gets a virtual clock with a 1/60 s step and an empty scene,
// loaded before objects are created. It is held by the benchmark function itself, because the
// systems added to it are used by reference until the loop ends.
std::unique_ptr<Engine> MakeEngine() {
  Log::SetStderr(false);
  auto engine = std::make_unique<Engine>(EngineDef{.clock = std::make_unique<VirtualClock>(1.0 / 60.0)});
  SceneManager::AddToBuild("Bench", {});
  engine->LoadSceneNow("Bench");
  return engine;
}

// A mix like a busy menu: moves, scale-froms, rotations, punches and value tweens, looping so
// every one stays live.
void BM_Advance2000Tweens(benchmark::State& state) {
  auto engine = MakeEngine();
  TweenSystem& tweens = engine->AddSystem(std::make_unique<TweenSystem>());
  for (int i = 0; i < 2000; ++i) {
    GameObject* go = GameObject::Create("Tweened");
    // The remainders 31 and 5 share no factor, so a tween kind meets a new ease value at each
    // turn: kind 0 gets 0 at object 0, 5 at object 5, and 0 again only at object 155.
    TweenDef def{.ease = static_cast<Ease>(i % 31), .loop = LoopType::PingPong};
    switch (i % 5) {
      case 0: tweens.MoveTo(*go, {.x = 100, .y = 50}, 2.f, def); break;
      case 1: tweens.ScaleFrom(*go, {.x = 0, .y = 0}, 2.f, def); break;
      case 2: tweens.RotateTo(*go, {.y = -150}, 2.f, def); break;
      // Punches take their own definition, so the ease chosen above does not apply to them and
      // they restart instead of running back.
      case 3: tweens.PunchScale(*go, {0.35f, 0.35f, 0}, 2.f, {.loop = LoopType::Restart}); break;
      default: tweens.ValueTo(*go, 0, 1, 2.f, [](float v) { benchmark::DoNotOptimize(v); }, def); break;
    }
  }
  // A 2 s tween spans 120 of these 1/60 s steps; without looping, later iterations would time
  // finished tweens.
  for (auto _ : state) tweens.Advance(1.f / 60.f, 1.f / 60.f);
  state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_Advance2000Tweens)->Unit(benchmark::kMicrosecond);

// 300 elements: 30 panels of 9 buttons with labels, on a 1280 × 720 canvas.
void BM_HitTestPageOf300(benchmark::State& state) {
  auto engine = MakeEngine();
  EventSystem& events = engine->AddSystem(std::make_unique<EventSystem>());
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  int elements = 0;
  for (int p = 0; p < 30; ++p) {
    RectTransform& panel = CreateUiObject("Panel", root->transform());
    panel.SetSizeDelta({1280, 720});
    panel.SetAnchoredPosition({0, 0});
    // The panel is as large as the canvas, so as a raycast target it could take the hit and end
    // the walk early.
    panel.gameObject().AddComponent<Image>()->raycastTarget = false;
    ++elements;
    // 30 panels of 1 + 9 elements make exactly 300, so the cap is reached just as the last button
    // is added.
    for (int b = 0; b < 9 && elements < 300; ++b) {
      RectTransform& button = CreateUiObject("Button", panel.transform());
      button.SetSizeDelta({100, 40});
      button.SetAnchoredPosition({-500.f + 110.f * static_cast<float>(b), -300.f + 20.f * static_cast<float>(p)});
      button.gameObject().AddComponent<Image>();
      button.gameObject().AddComponent<Button>();
      ++elements;
    }
  }
  // Laid out once here, so that the first layout of the page is not part of the timing.
  events.RefreshLayout();
  // The point misses every button, so the whole page is walked.
  Vector2 p{1275, 715};
  for (auto _ : state) benchmark::DoNotOptimize(events.RaycastAt(p));
  state.counters["elements"] = static_cast<double>(events.DrawList().size());
}
BENCHMARK(BM_HitTestPageOf300)->Unit(benchmark::kMicrosecond);

void BM_LayoutPageOf300(benchmark::State& state) {
  auto engine = MakeEngine();
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  for (int i = 0; i < 300; ++i) {
    RectTransform& rt = CreateUiObject("Element", root->transform());
    rt.SetAnchoredPosition({static_cast<float>(i), 0});
    rt.gameObject().AddComponent<Image>();
  }
  UiLayout layout;
  std::vector<DrawItem> drawList;
  for (auto _ : state) {
    layout.Full(drawList);
    benchmark::DoNotOptimize(drawList.data());
  }
}
BENCHMARK(BM_LayoutPageOf300)->Unit(benchmark::kMicrosecond);

// The same page laid out again in a frame where one element of it moved.
void BM_LayoutPageOf300OneMoved(benchmark::State& state) {
  auto engine = MakeEngine();
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  RectTransform* moving = nullptr;
  for (int i = 0; i < 300; ++i) {
    RectTransform& rt = CreateUiObject("Element", root->transform());
    rt.SetAnchoredPosition({static_cast<float>(i), 0});
    rt.gameObject().AddComponent<Image>();
    // Ends up pointing at the last element created, the one the loop moves.
    moving = &rt;
  }
  UiLayout layout;
  std::vector<DrawItem> drawList;
  // The full pass comes first so that the timed updates start from a page already laid out.
  layout.Full(drawList);
  float x = 0;
  for (auto _ : state) {
    // x grows by 1 per iteration, so the element has a new position before each update.
    moving->SetAnchoredPosition({x += 1.f, 0});
    benchmark::DoNotOptimize(layout.Update());
  }
}
BENCHMARK(BM_LayoutPageOf300OneMoved)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kel
