// The autoplay driver: runs the modes in turn, taps buttons at their place through the input
// queue (so the event system's hit-testing decides what is pressed, as for a person), and
// keeps the run report's "autoplay" entry current.
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/ui.h"
#include "game/autoplay/autoplay.h"
#include "game/services/run_report.h"

namespace kelvora {
namespace {

// The close button of the promotion picture "BaseScene" may show.
constexpr const char* kPromotionClose = "MenuAdCanvas/MenuAd/menuAd/Close";

// Where a tap on `go` lands and whether it would press it: the centre of its rect, and the
// click handler the event system finds there must be the object's own (or one above it).
bool TapTarget(kel::GameObject& go, kel::Vector2& centre, kel::Rect& rect) {
  auto* rt = go.GetComponent<kel::RectTransform>();
  kel::EventSystem* events = kel::EventSystem::Current();
  if (!rt || !events || !go.ActiveInHierarchy()) return false;
  rect = rt->ScreenRect();
  if (rect.width < 2 || rect.height < 2) return false;
  centre = rect.Center();
  kel::GameObject* hit = events->RaycastAt(centre);
  auto* handler = kel::FindHandlerUpwards<kel::PointerClickHandler>(hit);
  auto* own = kel::FindHandlerUpwards<kel::PointerClickHandler>(&go);
  return handler && handler == own;
}

}  // namespace

void AutoplayRegistry::Add(std::string name, std::string description, Factory make) {
  entries_.push_back({std::move(name), std::move(description), std::move(make)});
}

std::vector<std::string> AutoplayRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

std::string AutoplayRegistry::Description(const std::string& name) const {
  for (const auto& e : entries_)
    if (e.name == name) return e.description;
  return {};
}

std::unique_ptr<AutoplayMode> AutoplayRegistry::Make(const std::string& name) const {
  for (const auto& e : entries_)
    if (e.name == name) return e.make();
  return nullptr;
}

AutoplayDriver* AutoplayDriver::Create(std::vector<std::unique_ptr<AutoplayMode>> modes, AutoplayOutcome* outcome) {
  kel::GameObject* go = kel::GameObject::Create("Autoplay");
  kel::DontDestroyOnLoad(go);
  auto* d = go->AddComponent<AutoplayDriver>();
  for (auto& m : modes) d->modes_.push_back(std::move(m));
  d->outcome_ = outcome;
  return d;
}

void AutoplayDriver::Start() {
  startTime_ = kel::Time::UnscaledTime();
  entry_ = {{"modes", nlohmann::json::array()}, {"ok", false}, {"finished", false}};
  Publish();
  StartCoroutine(RunAll());
}

void AutoplayDriver::Update() {
  if (outcome_ && outcome_->finished) return;
  if (kel::Time::UnscaledTime() - startTime_ > runLimitSeconds) {
    Fail("the run took longer than " + std::to_string(static_cast<int>(runLimitSeconds)) + " s; given up");
    StopAllCoroutines();
    Finish();
  }
}

nlohmann::json& AutoplayDriver::ModeEntry() { return entry_["modes"].back(); }

void AutoplayDriver::Publish() { RunReport::Set("autoplay", entry_); }

kel::Routine AutoplayDriver::RunAll() {
  for (current_ = 0; current_ < modes_.size(); ++current_) {
    AutoplayMode* mode = modes_[current_].get();
    failedInMode_ = false;
    steps_ = 0;
    entry_["modes"].push_back(
        {{"name", mode->Name()}, {"ok", false}, {"steps", nlohmann::json::array()}, {"failures", nlohmann::json::array()}});
    kel::Log::Info("AUTOPLAY: mode '" + mode->Name() + "': " + mode->Description());
    if (mode->StartsFromMenu()) {
      co_await ReturnToMenu();
      co_await WaitForScene("Menu");
    }
    co_await mode->Play(this);
    ModeEntry()["ok"] = !failedInMode_;
    Publish();
    anyFailure_ = anyFailure_ || failedInMode_;
    if (outcome_)
      outcome_->summary.push_back(mode->Name() + ": " + (failedInMode_ ? "FAILED" : "ok") + ", " + std::to_string(steps_) +
                                  " steps");
  }
  Finish();
}

void AutoplayDriver::Finish() {
  if (outcome_ && outcome_->finished) return;
  entry_["ok"] = !anyFailure_;
  entry_["finished"] = true;
  Publish();
  if (outcome_) {
    outcome_->finished = true;
    outcome_->ok = !anyFailure_;
  }
  kel::Engine::Current().Quit();
}

kel::Routine AutoplayDriver::WaitForScene(std::string scene, float timeoutSeconds) {
  double until = kel::Time::UnscaledTime() + timeoutSeconds;
  while (kel::SceneManager::GetActiveScene().name != scene) {
    if (kel::Time::UnscaledTime() > until) {
      Fail("scene \"" + scene + "\" did not load within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s");
      co_return;
    }
    co_await kel::NextFrame{};
  }
  co_await kel::NextFrame{};
}

kel::Routine AutoplayDriver::Press(std::string path, float timeoutSeconds) {
  if (failedInMode_) co_return;
  double until = kel::Time::UnscaledTime() + timeoutSeconds;
  kel::Vector2 centre;
  kel::Rect rect, last;
  int still = 0;
  // Wait for it to be there and to stop moving about (entrance animations), as a person would;
  // a button that only pulses in place is tapped while it pulses.
  while (true) {
    kel::GameObject* go = Find(path);
    bool reachable = go && TapTarget(*go, centre, rect);
    still = reachable && (rect.Center() - last.Center()).Magnitude() < 1.f ? still + 1 : 0;
    last = rect;
    if (still >= 3) break;
    if (kel::Time::UnscaledTime() > until) {
      Fail("\"" + path + "\" was not there to press within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s");
      co_return;
    }
    co_await kel::NextFrame{};
  }
  kel::EventSystem* events = kel::EventSystem::Current();
  std::size_t clicks = events ? events->ClickLog().size() : 0;
  kel::InputState& input = kel::Engine::Current().Input();
  input.QueueMouseMove(centre);
  input.QueueMouseButton(0, true);
  co_await kel::NextFrame{};
  input.QueueMouseButton(0, false);
  co_await kel::NextFrame{};
  events = kel::EventSystem::Current();
  bool taken = events && events->ClickLog().size() > clicks && events->ClickLog()[clicks] == path;
  if (!taken) {
    Fail("a tap on \"" + path + "\" pressed nothing");
    co_return;
  }
  Step("pressed " + path);
}

kel::Routine AutoplayDriver::PressKey(kel::Key key) {
  kel::InputState& input = kel::Engine::Current().Input();
  input.QueueKey(key, true);
  co_await kel::NextFrame{};
  input.QueueKey(key, false);
  co_await kel::NextFrame{};
}

kel::Routine AutoplayDriver::Wait(float seconds) { co_await kel::WaitForSecondsRealtime(seconds); }

kel::Routine AutoplayDriver::ClaimDueBonus() {
  co_await Wait(0.5f);
  for (int day = 1; day <= 7 && IsShown("MenuCanvas/DailyBonus"); ++day) {
    const std::string claim = "MenuCanvas/DailyBonus/Fit/Panel/Day" + std::to_string(day) + "/Claim";
    if (IsShown(claim)) co_await Press(claim + "/ClaimButton");
  }
}

kel::Routine AutoplayDriver::StartMode(std::string card) {
  co_await Press("MenuCanvas/MainPage/StartGame");
  co_await Press("MenuCanvas/ModeSelectionBG/Fit/Panel/" + card);
}

kel::Routine AutoplayDriver::ReturnToMenu(float timeoutSeconds) {
  if (kel::SceneManager::GetActiveScene().name == "Menu") co_return;
  // Start-up still running: the menu comes by itself.
  std::string scene = kel::SceneManager::GetActiveScene().name;
  if (scene == "SampleScene" || scene == "BaseScene") {
    // The publisher's promotion picture over the base scene waits for its close button, which
    // the autoplay presses as a person would.
    double until = kel::Time::UnscaledTime() + timeoutSeconds;
    while (kel::SceneManager::GetActiveScene().name != "Menu" && kel::Time::UnscaledTime() < until && !failedInMode_) {
      if (IsShown(kPromotionClose)) {
        NoteAppend("promotionPictureClosed", kel::SceneManager::GetActiveScene().name);
        co_await Press(kPromotionClose);
      }
      co_await kel::NextFrame{};
    }
    co_await WaitForScene("Menu", timeoutSeconds);
    co_return;
  }
  // A Home button a tap reaches, given a moment to come up (a level's opening overlay covers it).
  // After a failure the mode presses nothing more: the menu is loaded below.
  std::string home;
  for (double until = kel::Time::UnscaledTime() + 3; !failedInMode_ && home.empty() && kel::Time::UnscaledTime() < until;) {
    if (kel::EventSystem* events = kel::EventSystem::Current())
      for (kel::Selectable* s : events->NavigableSelectables())
        if (s->Name().find("Home") != std::string::npos) {
          home = kel::EventSystem::PathOf(s->gameObject());
          break;
        }
    if (home.empty()) co_await kel::NextFrame{};
  }
  if (!home.empty()) {
    co_await Press(home);
    co_await WaitForScene("Menu", timeoutSeconds);
    co_return;
  }
  // A scene with no way home on screen (a placeholder level, or the run failed): the autoplay
  // loads the menu.
  Step(failedInMode_ ? "the mode failed in \"" + scene + "\"; the autoplay loads the menu"
                     : "no Home button in \"" + scene + "\"; the autoplay loads the menu");
  NoteAppend("menuLoadedByAutoplay", scene);
  kel::SceneManager::LoadScene("Menu");
  co_await WaitForScene("Menu", timeoutSeconds);
}

kel::GameObject* AutoplayDriver::Find(const std::string& path) { return kel::GameObject::Find(path); }

bool AutoplayDriver::IsShown(const std::string& path) {
  kel::GameObject* go = Find(path);
  return go && go->ActiveInHierarchy();
}

void AutoplayDriver::Step(const std::string& what) {
  ++steps_;
  kel::Log::Info("AUTOPLAY: " + what);
  if (!entry_["modes"].empty()) ModeEntry()["steps"].push_back(what);
  Publish();
}

void AutoplayDriver::Fail(const std::string& why) {
  failedInMode_ = true;
  anyFailure_ = true;
  kel::Log::Error("AUTOPLAY: " + why);
  if (!entry_["modes"].empty()) ModeEntry()["failures"].push_back(why);
  Publish();
}

void AutoplayDriver::Note(const std::string& key, nlohmann::json value) {
  if (!entry_["modes"].empty()) ModeEntry()[key] = std::move(value);
  Publish();
}

void AutoplayDriver::NoteAppend(const std::string& key, nlohmann::json value) {
  if (!entry_["modes"].empty()) ModeEntry()[key].push_back(std::move(value));
  Publish();
}

}  // namespace kelvora
