// Engine: owns the objects, the scenes, time, routines and the systems (physics, UI,
// rendering, audio …) and runs the frame.
//
// One frame, in order:
//   BeginFrame              clock and time advance
//   RunPlatformEvents       input, window events, pause/focus/quit, posted messages
//   RunStarts               Start of behaviours that have not started
//   StepFixed               per fixed step: FixedUpdate, then systems (physics and contacts)
//   RunUpdate               systems' PreUpdate (UI events), Update, systems' Update (tweens)
//   RunDueRoutinesAndInvokes
//   RunLateUpdate           LateUpdate, systems' LateUpdate
//   Render                  systems draw
//   RunEndOfFrameRoutines
//   ApplyDestroys           OnDisable, OnDestroy; handles read null from here on
//   ApplySceneLoad          old scene destroyed, unloaded event, builder, Awake/OnEnable, loaded event
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace kel {

class InputState;

/// The frame's time as systems are handed it: the values components read through `Time`,
/// fixed for the frame. Transient: read it in the call that receives it.
struct FrameTime {
  /// Scaled seconds since the previous frame; 0 while the time scale is 0.
  float deltaTime = 0;
  /// Real seconds since the previous frame, capped at the longest frame counted.
  float unscaledDeltaTime = 0;
  /// Scaled and unscaled seconds since start-up, as of this frame.
  double time = 0, unscaledTime = 0;
  /// Real seconds since the engine started, read when the frame began.
  double realtimeSinceStartup = 0;
  /// How far scaled time is past the last fixed step, in steps (0 to 1 once the fixed steps of
  /// the frame have run; drawing interpolates bodies by it).
  float fixedStepFraction = 0;
  /// Frames begun since start-up.
  long long frameCount = 0;
};

/// A part of the engine that takes part in the frame (physics world, UI event system, tween
/// runner, renderer, audio mixer). Each hook is optional; each is handed the frame's time
/// rather than reading a clock of its own.
class System {
 public:
  virtual ~System() = default;
  /// Platform phase: read the window and devices, feed input.
  virtual void PollEvents(const FrameTime& /*frame*/) {}
  /// After the behaviours' FixedUpdate of one fixed step of `dt` scaled seconds.
  virtual void FixedStep(float /*dt*/) {}
  /// Before the behaviours' Update (UI pointer events are delivered here).
  virtual void PreUpdate(const FrameTime& /*frame*/) {}
  /// After the behaviours' Update.
  virtual void Update(const FrameTime& /*frame*/) {}
  virtual void LateUpdate(const FrameTime& /*frame*/) {}
  virtual void Render(const FrameTime& /*frame*/) {}
  /// The active scene changed (after the new scene is built).
  virtual void OnSceneLoaded(const Scene&) {}
};

struct EngineDef {
  /// The real clock when null; tests and headless runs pass a VirtualClock.
  std::unique_ptr<Clock> clock;
  /// Longest frame time counted, in seconds; longer stalls are cut to this.
  float maxDeltaTime = 1.f / 3.f;
  /// Frames per second the loop is held to with a real clock; 0 for no cap.
  int targetFrameRate = 0;
};

class Engine {
 public:
  explicit Engine(EngineDef def = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; asserts when there is none.
  static Engine& Current();
  static bool HasCurrent();

  /// Loads a scene at once (start-up, tests). Prefer SceneManager::LoadScene in game code.
  void LoadSceneNow(std::string_view name);
  void LoadSceneNow(int buildIndex);

  /// Runs one frame.
  void RunFrame();
  /// Runs frames until Quit (or `maxFrames` frames, when not negative). Returns the frames run.
  long long Run(long long maxFrames = -1);
  /// Ends the loop after this frame; behaviours get OnApplicationQuit first.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    systemLookups_.clear();
    systemLists_.clear();
    return ref;
  }
  /// The first system of type T, or null. Remembered per type until a system is added.
  template <class T>
  T* GetSystem() const {
    const std::uint32_t k = detail::ClassNumberOf<T>();
    if (k < systemLookups_.size() && systemLookups_[k].known) return static_cast<T*>(systemLookups_[k].found);
    T* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (systemLookups_.size() <= k) systemLookups_.resize(k + 1);
    systemLookups_[k] = {true, found};
    return found;
  }
  /// Calls `fn` with every system of type T, in the order they were added. The systems of a
  /// type are remembered until a system is added.
  template <class T, class Fn>
  void ForEachSystem(Fn&& fn) const {
    const std::uint32_t k = detail::ClassNumberOf<T>();
    if (k >= systemLists_.size() || !systemLists_[k].known) {
      if (systemLists_.size() <= k) systemLists_.resize(k + 1);
      SystemList& list = systemLists_[k];
      list.found.clear();
      for (auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) list.found.push_back(t);
      list.known = true;
    }
    for (std::size_t i = 0; k < systemLists_.size() && i < systemLists_[k].found.size(); ++i)
      fn(*static_cast<T*>(systemLists_[k].found[i]));
  }

  // Platform events, safe from any thread; delivered at the start of the next frame.
  void PostApplicationPause(bool paused);
  void PostApplicationFocus(bool focused);
  void PostQuit();
  /// SendMessage to the object named `objectName`, on the main thread next frame.
  void PostMessage(std::string objectName, std::string method, std::string arg);

  /// What the modules keep while this engine runs (see context.h); destroyed with it.
  Context& GetContext() { return context_; }
  Clock& GetClock() { return *clock_; }
  WallClock& Wall() { return wall_; }
  InputState& Input() { return *input_; }
  RoutineScheduler& Routines() { return routines_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// Frames a second Run keeps to at most; 0 for no cap.
  int TargetFrameRate() const { return targetFrameRate_; }
  /// Whether a scene is to be loaded at the end of this frame (SceneManager::LoadScene).
  bool SceneLoadPending() const { return pendingScene_ >= 0; }
  /// Live game objects, in creation order.
  std::size_t ObjectCount() const { return objects_.size(); }
  /// Changes whenever an object or component is added, destroyed, activated or deactivated.
  std::uint64_t MakeUp() const { return makeUp_; }
  /// Changes whenever a behaviour is enabled or disabled, or an object is re-parented, moved
  /// among its siblings or put on another layer.
  std::uint64_t Arrangement() const { return arrangement_; }
  /// Changes whenever an object or component is marked for destruction.
  std::uint64_t Destructions() const { return destructions_; }

  /// While a BuildScope lives, new components wait for Awake/OnEnable until it ends, then get
  /// them in creation order (scene builders, Instantiate).
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    double lastClock = 0, startClock = 0;
    long long frameCount = 0;
    bool inFixedStep = false;
  };
  /// The engine's time, read-only; components read it through `Time`, systems are handed it.
  const TimeState& TimeNow() const { return time_; }
  /// The frame's time as systems are handed it, as of now in the frame.
  FrameTime Frame() const;

 private:
  friend class Time;  // the facade's setters: the time scale and the fixed step
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class SceneManager;
  friend void Destroy(GameObject*, float);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  struct InvokeEntry {
    ObjectId owner;
    std::string method;
    double due;
    float repeat;  // <= 0: once
    bool cancelled = false;
  };
  struct DelayedDestroy {
    ObjectId object;
    double due;
  };

  void BeginFrame();
  void RunPlatformEvents();
  void RunStarts();
  void StepFixed();
  void RunUpdate();
  void RunDueRoutinesAndInvokes();
  void RunLateUpdate();
  void Render();
  void RunEndOfFrameRoutines();
  void ApplyDestroys();
  void ApplySceneLoad();

  GameObject* NewObject(std::string name);
  void OnComponentAttached(Component& c);
  void EndBuild();
  void Wake(Component& c);
  void SetActiveTree(GameObject& go);
  void MarkDestroying(GameObject& go);
  void QueueDestroy(Component& c);
  static void MarkPersistent(GameObject& root);
  void DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components);
  using HookList = std::vector<Behaviour*>;
  template <class Fn>
  void ForEachBehaviour(HookList& list, std::uint8_t hook, Fn&& fn);
  void RebuildHookLists();
  template <class Fn>
  void ForEachAwakeBehaviour(Fn&& fn);
  void LoadSceneImmediately(int buildIndex);
  int FindScene(std::string_view name) const;

  Context context_;  // first made, last gone: objects and systems may use it while they go
  std::unique_ptr<Clock> clock_;
  WallClock wall_;
  std::unique_ptr<InputState> input_;
  float maxDeltaTime_;
  int targetFrameRate_;
  TimeState time_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // FindObjectsOfType's index: per type (by class number), the active components found by the
  // last scan. It holds while `makeUp_` (bumped by every added, destroyed, activated or
  // deactivated object or component) stays the same, and after that for as long as the
  // classes whose components came, went, woke or slept since (`classLog_`) are all known not
  // to be of the type.
  struct TypeIndexEntry {
    std::uint64_t makeUp = ~0ull;
    std::size_t logAt = 0;  // classLogBase_ + classLog_.size() when last found to hold
    std::vector<void*> found;
  };
  void NoteClassChange(const Component& c);
  std::uint64_t makeUp_ = 0;
  std::uint64_t arrangement_ = 0;
  std::uint64_t destructions_ = 0;
  std::vector<TypeIndexEntry> typeIndex_;
  std::vector<std::uint32_t> classLog_;  // class numbers, in order of change
  std::size_t classLogBase_ = 0;         // changes dropped from the front of the log
  std::size_t classLogSeen_ = 0;         // the log's end when an index entry was last checked

  std::vector<Behaviour*> behaviours_;  // attach order
  std::vector<Behaviour*> hookCandidates_;  // the same, less those known to have no frame hook
  std::uint64_t attachCount_ = 0;
  // The behaviours of each frame hook: those started, enabled and active, in attach order, less
  // those found not to have it. Made again before the next walk once `hooksDirty_` is set (a
  // behaviour started, enabled or disabled, an object activated or deactivated).
  HookList fixedUpdaters_, updaters_, lateUpdaters_;
  bool hooksDirty_ = false;
  std::vector<Behaviour*> unstarted_;
  bool startsDue_ = false;  // a behaviour woke, or one may have been enabled or activated
  std::vector<Component*> pendingAwake_;
  int buildDepth_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<InvokeEntry> invokes_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<System>> systems_;
  struct SystemLookup {
    bool known = false;
    void* found = nullptr;  // the T* GetSystem<T> found, by T's class number
  };
  mutable std::vector<SystemLookup> systemLookups_;
  struct SystemList {
    bool known = false;
    std::vector<void*> found;  // the T* of each system ForEachSystem<T> reaches
  };
  mutable std::vector<SystemList> systemLists_;

  std::vector<SceneEntry> buildList_;
  Scene activeScene_;
  int pendingScene_ = -1;
  Event<const Scene&> sceneLoaded_, sceneUnloaded_;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  bool quitPosted_ = false;
  bool quitRequested_ = false;
};

}  // namespace kel
