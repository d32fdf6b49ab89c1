// A test engine with the UI event system, a screen of a set size and helpers to build a page
// and tap it through the input queue.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    Screen::SetSize(800, 600);
    events = &engine->AddSystem(std::make_unique<EventSystem>());
    LoadScene("Page");
    GameObject* go = GameObject::Create("Canvas");
    canvas = go->AddComponent<Canvas>();
    scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {800, 600};
  }

  /// A rect under `parent` with a point anchor at the parent's centre.
  RectTransform& AddRect(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    RectTransform& rt = CreateUiObject(name, parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  /// A button with an image and a click counter.
  Button* MakeButton(const std::string& name, Transform& parent, Vector2 position, Vector2 size, int* clicks) {
    RectTransform& rt = AddRect(name, parent, position, size);
    rt.gameObject().AddComponent<Image>();
    Button* b = rt.gameObject().AddComponent<Button>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  /// Presses and releases the left mouse button at screen point `p`, one frame each.
  void Tap(Vector2 p) {
    engine->Input().QueueMouseMove(p);
    engine->Input().QueueMouseButton(0, true);
    Frames(1);
    engine->Input().QueueMouseButton(0, false);
    Frames(1);
  }

  EventSystem* events;
  Canvas* canvas;
  CanvasScaler* scaler;
};

}  // namespace kel::test
