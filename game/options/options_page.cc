// The options page's behaviour: stepping options, the controls card and key capture.
#include "game/options/options_page.h"

#include "engine/core/context.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/event_system.h"
#include "game/localization/language_handler.h"
#include "game/options/control_bindings.h"

namespace kelvora {
namespace {

// Runs a page with two cards, one stepping desktop options and one rebinding keys. OnEnable loads
// the options and pushes a back callback on StackManager; Step then changes, saves and applies one
// option at a time. BeginCapture arms a wait for a key, pushing a second back callback, and Update
// ends it with the first key it accepts. Refresh redraws the texts from options, the bindings and
// capturing_, so those are changed before it is called.
kel::Window* RunningWindow() {
  auto* platform = kel::Engine::Current().GetSystem<kel::PlatformSystem>();
  return platform ? &platform->GetWindow() : nullptr;
}

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

void OptionsPage::OnEnable() {
  Instance = this;
  ControlBindings::DefineActions(kel::Engine::Current().Input().Bindings());
  // Read before ShowOptions, whose Refresh words the rows from this copy.
  options = CurrentDesktopOptions();
  ShowOptions();
  callMethod_ = std::make_shared<CallMethod>();
  kel::Ref<OptionsPage> self = this;
  // Goes through the Ref on every call, so a callback run after the page is gone does nothing.
  callMethod_->fun = [self] {
    if (OptionsPage* page = self.Get()) page->Back();
  };
  if (StackManager* stack = StackManager::Registered.Get()) stack->Push(callMethod_);
}

void OptionsPage::OnDisable() {
  // Disabling the page in the middle of a wait would otherwise leave navigation events off and the
  // cancel callback on the stack.
  EndCapture();
  // Taken off wherever it stands: a page opened above this one may still be open.
  if (StackManager* stack = StackManager::Registered.Get(); stack && callMethod_) std::erase(stack->pages, callMethod_);
  callMethod_.reset();
}

void OptionsPage::Back() {
  if (controlsCard && controlsCard->ActiveSelf()) {
    ShowOptions();
    return;
  }
  OnCloseClick();
}

void OptionsPage::Step(OptionId id, int step) {
  // Stays {0, 0} when no platform system is there to give a window.
  std::array<int, 2> desktop{0, 0};
  if (kel::Window* window = RunningWindow()) {
    const kel::Window::Placement area = window->DesktopArea();
    desktop = {area.width, area.height};
  }
  StepOption(options, id, step, desktop);
  // With no preference store the step is still applied, just not stored.
  if (kel::PreferenceStore::HasCurrent()) SaveOption(kel::PreferenceStore::Current(), options, id);
  ApplyDesktopOptions(kel::Engine::Current(), options, id == OptionId::FullScreen || id == OptionId::WindowSize);
  Refresh();
}

void OptionsPage::ShowControls() {
  SetActive(optionsCard, false);
  SetActive(controlsCard, true);
  Refresh();
}

void OptionsPage::ShowOptions() {
  // Comes first so that a hidden controls card cannot go on waiting for a key.
  EndCapture();
  SetActive(controlsCard, false);
  SetActive(optionsCard, true);
  Refresh();
}

void OptionsPage::OnLanguageClick() { SetActive(languagePage, true); }

void OptionsPage::OnCloseClick() { gameObject().SetActive(false); }

void OptionsPage::BeginCapture(int index) {
  // Update and Refresh use capturing_ as an index into kControlActions, so nothing outside the
  // table may get in.
  if (index < 0 || index >= static_cast<int>(std::size(kControlActions))) return;
  // Choosing another action during a wait drops the earlier cancel callback here, before
  // captureMethod_ is overwritten and can no longer be used to find it.
  EndCapture();
  capturing_ = index;
  captureFrom_ = kel::Time::FrameCount() + 1;  // the press that chose the action is not the new key
  // Lets a key such as an arrow be chosen without also moving the selection.
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->sendNavigationEvents = false;
  captureMethod_ = std::make_shared<CallMethod>();
  kel::Ref<OptionsPage> self = this;
  captureMethod_->fun = [self] {
    if (OptionsPage* page = self.Get()) page->CancelCapture();
  };
  if (StackManager* stack = StackManager::Registered.Get()) stack->Push(captureMethod_);
  Refresh();
}

void OptionsPage::CancelCapture() {
  EndCapture();
  Refresh();
}

// Does nothing unless a wait is on, so callers need not check first. The redraw is left to them.
void OptionsPage::EndCapture() {
  if (capturing_ < 0) return;
  capturing_ = -1;
  if (kel::EventSystem* events = kel::EventSystem::Current()) events->sendNavigationEvents = true;
  if (StackManager* stack = StackManager::Registered.Get(); stack && captureMethod_) std::erase(stack->pages, captureMethod_);
  captureMethod_.reset();
}

void OptionsPage::Update() {
  // The window can change mode without Step, so its state is copied back; the next step then
  // starts from what is on screen.
  if (kel::Window* window = RunningWindow(); window && window->IsFullscreen() != options.fullScreen) {
    options.fullScreen = window->IsFullscreen();
    Refresh();
  }
  // A capture begun in frame 100 has captureFrom_ 101, so keys are ignored for the rest of frame
  // 100.
  if (capturing_ < 0 || kel::Time::FrameCount() < captureFrom_) return;
  kel::InputState& in = kel::Engine::Current().Input();
  // When two keys go down in the same frame, the one earlier in the enum is taken.
  for (int k = static_cast<int>(kel::Key::A); k < static_cast<int>(kel::Key::Count); ++k) {
    const auto key = static_cast<kel::Key>(k);
    // Escape is the back button's: it cancels the wait through the back stack.
    if (key == kel::Key::Escape || !in.GetKeyDown(key)) continue;
    in.UseKeyDown(key);
    // Copied because EndCapture resets capturing_ to -1, which would index before the table.
    const int index = capturing_;
    EndCapture();
    if (kel::PreferenceStore::HasCurrent())
      ControlBindings::Rebind(kel::PreferenceStore::Current(), in.Bindings(), kControlActions[index].action, key);
    LanguageHandler::UpdateLanguageText();  // the help and the hints name the keys anew
    Refresh();
    return;
  }
}

void OptionsPage::OnResetControls() {
  EndCapture();
  if (kel::PreferenceStore::HasCurrent())
    ControlBindings::ResetToDefaults(kel::PreferenceStore::Current(), kel::Engine::Current().Input().Bindings());
  LanguageHandler::UpdateLanguageText();
  Refresh();
}

void OptionsPage::Refresh() {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (kel::Text* t = values[i].Get()) t->text = Translated(OptionValueText(options, static_cast<OptionId>(i)));
  const kel::KeyBindings& bindings = kel::Engine::Current().Input().Bindings();
  // Stops at the shorter of the two lists; keyButtons is a separate vector and gets its own bound
  // check.
  for (std::size_t i = 0; i < keyTexts.size() && i < std::size(kControlActions); ++i) {
    // With capturing_ at -1 no row matches, so every row shows its key.
    const bool waiting = static_cast<int>(i) == capturing_;
    if (kel::Text* t = keyTexts[i].Get())
      t->text = waiting ? Translated("Press a key...") : ControlBindings::KeyText(bindings.KeyOf(kControlActions[i].action));
    if (i < keyButtons.size())
      if (kel::Image* image = keyButtons[i].Get()) image->sprite = waiting ? keyWaiting : keyNormal;
  }
}

void OptionValuesObserver::OnLanguageChanged(const std::string&) {
  if (OptionsPage* p = page.Get()) p->Refresh();
}

void KeyHintObserver::OnLanguageChanged(const std::string& value) {
  // An empty translation falls back to the table key, whose marks are filled in the same way.
  if (kel::Text* t = textHolder.Get()) t->text = FillKeyNames(value.empty() ? key : value);
}

std::string FillKeyNames(std::string text) {
  for (const ControlAction& a : kControlActions) {
    const std::string mark = "{" + std::string(a.action) + "}";
    // Without a running engine there are no current bindings to ask, so the default key is named.
    const std::string name = kel::Engine::HasCurrent() ? ControlBindings::KeyTextOf(a.action)
                                                       : ControlBindings::KeyText(a.defaultKey);
    // The search resumes after the inserted name, so a name is not searched again: "{Run}: run"
    // with the name "R" becomes "R: run" and goes on from position 1.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size())) text.replace(at, mark.size(), name);
  }
  return text;
}

}  // namespace kelvora
