// The frame loop and the object lifecycle.
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace kel {
namespace {
// Runs the frame loop and owns the game objects, whose creation, waking, activation and
// destruction all pass through here. Work that would upset a running walk is put off: Start waits
// for the next RunStarts, Destroy marks at once but frees in ApplyDestroys, and a scene asked for
// through SceneManager loads at the end of the frame. Behaviours' frame hooks are called from
// lists kept in attach order and rebuilt when hooksDirty_ is set. Searches by type use a cached
// index, kept valid by the makeUp_ counter and a log of the component classes that changed. The
// free functions and static methods reach the engine through this pointer, so they need one to be
// running.
Engine* current = nullptr;
}  // namespace

Engine::Engine(EngineDef def)
    : clock_(def.clock ? std::move(def.clock) : std::make_unique<RealClock>()),
      wall_(*clock_),
      input_(std::make_unique<InputState>()),
      maxDeltaTime_(def.maxDeltaTime),
      targetFrameRate_(def.targetFrameRate) {
  assert(!current && "only one engine runs at a time");
  context_.Swap(SetUpContext());  // what the executable set up before the engine is the engine's now
  current = this;
  // Both start from the same reading, so the first frame's delta is the time since construction,
  // whatever the clock's own zero is.
  time_.startClock = time_.lastClock = clock_->Now();
}

// The order matters: objects go while the systems still exist, the context's states go after both,
// and the pointer is cleared last because OnDestroy and the states' destructors may call
// Engine::Current().
Engine::~Engine() {
  // Every object gets OnDisable and OnDestroy, as on quit.
  std::vector<GameObject*> roots;
  for (auto& go : objects_)
    if (!go->transform().Parent()) roots.push_back(go.get());
  DestroyNow(std::move(roots), {});
  systems_.clear();
  context_.Clear();  // while this is still the current engine, so states may read each other going
  detail::RestoreRunStatics();
  current = nullptr;
}

Engine& Engine::Current() {
  assert(current && "no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame.

void Engine::RunFrame() {
  // The order is what behaviours rely on: Start runs before a behaviour's first Update, objects
  // passed to Destroy stay in memory until the end of the frame, and the scene changes last, when
  // no hook walk is under way.
  BeginFrame();
  RunPlatformEvents();
  RunStarts();
  StepFixed();
  RunUpdate();
  RunDueRoutinesAndInvokes();
  RunLateUpdate();
  Render();
  RunEndOfFrameRoutines();
  ApplyDestroys();
  ApplySceneLoad();
}

// A negative maxFrames means no limit. The quit flag is tested between frames, so the frame that
// raises it still runs to its end.
long long Engine::Run(long long maxFrames) {
  long long frames = 0;
  while (!quitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
    double frameStart = clock_->Now();
    RunFrame();
    ++frames;
    // The wait is measured from the frame's start, so the work counts toward it: at 50 frames a
    // second, a frame that took 12 ms leaves 8 ms to sleep.
    if (targetFrameRate_ > 0) clock_->SleepUntil(frameStart + 1.0 / targetFrameRate_);
  }
  return frames;
}

// Raises the flag alone; OnApplicationQuit is sent for a quit that comes through PostQuit.
void Engine::Quit() { quitRequested_ = true; }

// A snapshot for the systems. Its realtimeSinceStartup is the reading taken at the frame's start,
// and fixedStepFraction is how far the accumulator has got toward the next fixed step: 0.005 of a
// 0.02 step gives 0.25.
FrameTime Engine::Frame() const {
  return {.deltaTime = time_.deltaTime,
          .unscaledDeltaTime = time_.unscaledDeltaTime,
          .time = time_.time,
          .unscaledTime = time_.unscaledTime,
          .realtimeSinceStartup = time_.lastClock - time_.startClock,
          .fixedStepFraction = static_cast<float>(time_.fixedAccumulator / time_.fixedDeltaTime),
          .frameCount = time_.frameCount};
}

void Engine::BeginFrame() {
  clock_->BeginFrame();
  double now = clock_->Now();
  // A long stall is cut to maxDeltaTime_, and since lastClock still moves to now, the rest is
  // dropped and not carried over: with a limit of 0.1, a 2-second stall counts as 0.1.
  float unscaled = static_cast<float>(std::min<double>(now - time_.lastClock, maxDeltaTime_));
  time_.lastClock = now;
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  // The scaled delta feeds the fixed steps, so a time scale of 0 stops them as well, while
  // unscaledTime goes on.
  time_.fixedAccumulator += time_.deltaTime;
  ++time_.frameCount;
}

void Engine::RebuildHookLists() {
  hooksDirty_ = false;
  fixedUpdaters_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  constexpr std::uint8_t kNoHooks = Behaviour::kNoHooks;
  // Behaviours found to have none of the frame hooks (colliders, most of the UI) leave the walk
  // for good.
  std::size_t kept = 0;
  // Compacts in place: kept never passes the read position, so no unread entry is overwritten.
  // Attach order is preserved, which the binary search in ForEachBehaviour depends on.
  for (Behaviour* b : hookCandidates_) {
    if (b->unusedHooks_ == kNoHooks) continue;
    hookCandidates_[kept++] = b;
    // One that is not ready stays a candidate and is looked at again in the next rebuild; it is
    // left out of this one's lists.
    if (!b->started_ || !b->enabled_ || b->destroying_ || !b->gameObject_->activeInHierarchy_) continue;
    if (!(b->unusedHooks_ & Behaviour::kFixedUpdateHook)) fixedUpdaters_.push_back(b);
    if (!(b->unusedHooks_ & Behaviour::kUpdateHook)) updaters_.push_back(b);
    if (!(b->unusedHooks_ & Behaviour::kLateUpdateHook)) lateUpdaters_.push_back(b);
  }
  hookCandidates_.resize(kept);
}

template <class Fn>
void Engine::ForEachBehaviour(HookList& list, std::uint8_t hook, Fn&& fn) {
  // The list holds the behaviours that were started, enabled and active when it was made, in
  // attach order. When that may have changed (a call enabled, activated or started another)
  // it is made again and the walk goes on after the behaviour just called, so one that became
  // ready further on is still called in this walk, as are those it had. A behaviour that lacks
  // the hook (its base version ran) leaves the list after the walk.
  if (hooksDirty_) RebuildHookLists();
  bool dropped = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    // Left in place for now, since erasing here would shift the entries still to be visited.
    if (b->unusedHooks_ & hook) {
      dropped = true;
      continue;
    }
    // Checked again at the call, because an earlier behaviour in this walk may have disabled or
    // destroyed this one, and destroying does not set hooksDirty_.
    if (!b->started_ || !b->enabled_ || b->destroying_ || !b->gameObject_->activeInHierarchy_) continue;
    fn(*b);
    // The call itself may have shown that the behaviour lacks the hook, so the bit is read a
    // second time.
    if (b->unusedHooks_ & hook) dropped = true;
    if (hooksDirty_) {
      const std::uint64_t at = b->attachOrder_;
      RebuildHookLists();
      // The search is by attach order, not by pointer, so it works even if the behaviour just
      // called is no longer listed. With orders 3, 5, 8 and 5 just called, next is index 2, i
      // becomes 1 and the loop moves on to 8.
      const auto next = std::upper_bound(list.begin(), list.end(), at,
                                         [](std::uint64_t order, const Behaviour* x) { return order < x->attachOrder_; });
      i = static_cast<std::size_t>(next - list.begin()) - 1;  // wraps for 0: the loop's ++ brings it back
    }
  }
  if (dropped) std::erase_if(list, [hook](Behaviour* b) { return (b->unusedHooks_ & hook) != 0; });
}

template <class Fn>
void Engine::ForEachAwakeBehaviour(Fn&& fn) {
  // Platform events reach every behaviour that has woken, enabled or not.
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b->awoken_ && !b->destroying_) fn(*b);
}

void Engine::RunPlatformEvents() {
  // The window is read first so that what the player did since the last frame counts now.
  const FrameTime frame = Frame();
  for (auto& s : systems_) s->PollEvents(frame);
  input_->BeginFrame();
  std::vector<std::function<void()>> posted;
  bool quit;
  {
    std::lock_guard lock(postedMutex_);
    // Taken out under the lock and run after it is released, so a posted function may itself post
    // without blocking on the mutex; what it posts waits for the next frame.
    posted.swap(posted_);
    quit = quitPosted_;
    quitPosted_ = false;
  }
  for (auto& fn : posted) fn();
  // Handled after the posted calls, so those are delivered first. The rest of this frame still
  // runs.
  if (quit) {
    ForEachAwakeBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
    quitRequested_ = true;
  }
}

// Queues the call under the lock instead of making it, so behaviours hear of it inside
// RunPlatformEvents, in step with the frame, whichever thread posted it.
void Engine::PostApplicationPause(bool paused) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back([this, paused] { ForEachAwakeBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); }); });
}

void Engine::PostApplicationFocus(bool focused) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(
      [this, focused] { ForEachAwakeBehaviour([focused](Behaviour& b) { b.OnApplicationFocus(focused); }); });
}

void Engine::PostQuit() {
  std::lock_guard lock(postedMutex_);
  // A flag and not a queue entry, so several quits posted between two frames give one round of
  // OnApplicationQuit.
  quitPosted_ = true;
}

// The closure owns its strings, so the caller's may go at once. The object is looked up by name on
// delivery; if none is found then, the message is dropped.
void Engine::PostMessage(std::string objectName, std::string method, std::string arg) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back([objectName = std::move(objectName), method = std::move(method), arg = std::move(arg)] {
    SendMessage(objectName, method, arg);
  });
}

void Engine::RunStarts() {
  // Those left waiting last time wait on until something is woken, enabled or activated.
  if (!startsDue_) return;
  startsDue_ = false;
  std::vector<Behaviour*> pending;
  // Taking the list first means a behaviour woken by some Start lands in the new unstarted_, sets
  // startsDue_ again and starts in the next frame.
  pending.swap(unstarted_);
  for (Behaviour* b : pending) {
    if (!b || b->destroying_) continue;
    if (b->enabled_ && b->gameObject_->activeInHierarchy_ && b->awoken_) {
      // Set before the call, so the behaviour counts as started while Start runs, and its hooks
      // can be called later in this same frame.
      b->started_ = true;
      hooksDirty_ = true;
      b->Start();
    } else {
      unstarted_.push_back(b);  // starts once it is enabled and active
    }
  }
}

void Engine::StepFixed() {
  // Read once, so a new step set inside FixedUpdate counts from the next frame. With 0.05
  // accumulated and a step of 0.02, two steps run and about 0.01 is left for later.
  const double step = time_.fixedDeltaTime;
  while (time_.fixedAccumulator >= step) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    // While this is set, Time::DeltaTime gives the fixed step, so code shared by FixedUpdate and
    // Update gets the right length in both.
    time_.inFixedStep = true;
    ForEachBehaviour(fixedUpdaters_, Behaviour::kFixedUpdateHook, [](Behaviour& b) { b.FixedUpdate(); });
    // The systems step after the behaviours and so act on what FixedUpdate has just set.
    for (auto& s : systems_) s->FixedStep(static_cast<float>(step));
    time_.inFixedStep = false;
  }
}

void Engine::RunUpdate() {
  const FrameTime frame = Frame();
  for (auto& s : systems_) s->PreUpdate(frame);
  ForEachBehaviour(updaters_, Behaviour::kUpdateHook, [](Behaviour& b) { b.Update(); });
  for (auto& s : systems_) s->Update(frame);
}

void Engine::RunDueRoutinesAndInvokes() {
  routines_.RunDue();
  // The count is fixed at the start, so an invoke added by one of these calls waits for the next
  // frame. Entries are reached by index because the vector may grow meanwhile.
  for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
    if (invokes_[i].cancelled || time_.time < invokes_[i].due) continue;
    auto* owner = static_cast<Behaviour*>(Object::Lookup(invokes_[i].owner));
    if (!owner || owner->destroying_) {
      invokes_[i].cancelled = true;
      continue;
    }
    // Copied, because the call below may add invokes and move the entry that holds the string.
    std::string method = invokes_[i].method;
    // The next time is counted from the due time, not from now, so late frames cause no drift: due
    // at 1.0 with repeat 0.5 and run at 1.2, it is next due at 1.5. It runs at most once a frame,
    // however far behind it is.
    if (invokes_[i].repeat > 0)
      invokes_[i].due += invokes_[i].repeat;
    else
      invokes_[i].cancelled = true;
    owner->ReceiveMessage(method, {});  // may add or cancel invokes
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  for (auto& d : delayedDestroys_)
    if (time_.time >= d.due) {
      // The entry holds a handle, not a pointer, so an object that went in the meantime is found
      // to be null and the entry is simply dropped.
      if (auto* go = static_cast<GameObject*>(Object::Lookup(d.object))) Destroy(go);
      d.object = {};
    }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
}

void Engine::RunLateUpdate() {
  // Behaviours go before the systems, which therefore see what LateUpdate changed.
  ForEachBehaviour(lateUpdaters_, Behaviour::kLateUpdateHook, [](Behaviour& b) { b.LateUpdate(); });
  const FrameTime frame = Frame();
  for (auto& s : systems_) s->LateUpdate(frame);
}

void Engine::Render() {
  const FrameTime frame = Frame();
  for (auto& s : systems_) s->Render(frame);
}

void Engine::RunEndOfFrameRoutines() { routines_.RunEndOfFrame(); }

void Engine::ApplyDestroys() {
  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> roots;
    std::vector<Component*> components;
    // Both queues are emptied before DestroyNow runs, so what OnDestroy queues goes into fresh
    // lists and is picked up by the next turn of the loop.
    roots.swap(destroyQueue_);
    components.swap(componentDestroyQueue_);
    DestroyNow(std::move(roots), std::move(components));
  }
}

// ---------------------------------------------------------------------------------------------
// Objects and components.

void Engine::NoteClassChange(const Component& c) {
  // The log lets ActiveOfType tell whether a change could matter to a type. Positions in it count
  // from the engine's start: classLogBase_ is the number of entries already thrown away, added to
  // the index in classLog_.
  const std::uint32_t k = c.ClassNumber();
  // The same class again adds nothing, unless an index entry was checked since it was noted.
  if (!classLog_.empty() && classLog_.back() == k && classLogBase_ + classLog_.size() > classLogSeen_) return;
  // Kept short: an index entry older than the log's start is rebuilt on its next use.
  if (classLog_.size() >= 4096) {
    // After the first clearing the base is 4096: an index entry last checked at 4000 has lost 96
    // classes it had not seen and must be rebuilt, while one checked at 4096 has missed nothing.
    classLogBase_ += classLog_.size();
    classLog_.clear();
  }
  classLog_.push_back(k);
}

void Engine::QueueDestroy(Component& c) {
  ++makeUp_;
  ++destructions_;
  NoteClassChange(c);
  // Marked now, freed in ApplyDestroys. The mark makes the walks skip it and makes a second
  // Destroy return early, so a component is not queued twice that way.
  c.destroying_ = true;
  componentDestroyQueue_.push_back(&c);
}

void Engine::MarkPersistent(GameObject& root) { root.persistent_ = true; }

GameObject* Engine::NewObject(std::string name) {
  // Outdates the type index's entries, but no class is noted: an object without components adds
  // nothing to a search, so an entry can be confirmed without a rebuild.
  ++makeUp_;
  // Held by unique_ptr, so the pointer returned stays valid when objects_ grows; the engine
  // remains the owner.
  objects_.push_back(std::make_unique<GameObject>(GameObject::Key{}, std::move(name)));
  return objects_.back().get();
}

void Engine::OnComponentAttached(Component& c) {
  ++makeUp_;
  NoteClassChange(c);
  if (auto* b = ComponentCast<Behaviour>(&c)) {
    // The number rises with each attach and the behaviour goes to the back of hookCandidates_,
    // which keeps that list sorted by attachOrder_.
    b->attachOrder_ = ++attachCount_;
    behaviours_.push_back(b);
    hookCandidates_.push_back(b);
  }
  // Inside a build scope waking waits, so that an Awake finds the whole scene or copied tree in
  // place.
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(&c);
    return;
  }
  // On an inactive object the component stays unwoken until SetActiveTree first finds the object
  // active.
  if (c.gameObject_->activeInHierarchy_) Wake(c);
}

void Engine::Wake(Component& c) {
  if (c.awoken_ || c.destroying_) return;
  // Set before Awake, so that if Awake leads back here, for instance by switching its own object
  // off and on, it is not run twice.
  c.awoken_ = true;
  auto* b = ComponentCast<Behaviour>(&c);
  if (b) {
    unstarted_.push_back(b);
    startsDue_ = true;
  }
  c.Awake();
  // All of this is tested after Awake, which may have disabled, deactivated or destroyed the
  // behaviour. enableCalled_ pairs the calls: OnEnable is not repeated until an OnDisable has
  // cleared it.
  if (b && b->enabled_ && !b->enableCalled_ && !b->destroying_ && b->gameObject_->activeInHierarchy_) {
    b->enableCalled_ = true;
    b->OnEnable();
  }
}

void Engine::EndBuild() {
  // Scopes nest, and the outermost one wakes the components: an Instantiate inside a scene builder
  // takes the depth from 2 to 1 and returns here.
  if (--buildDepth_ > 0) return;
  std::vector<Component*> pending;
  // With the list empty and the depth 0, components attached by an Awake below wake straight away
  // if their object is active.
  pending.swap(pendingAwake_);
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  for (auto& ref : refs)  // an Awake may destroy a later component
    if (Component* c = ref.Get(); c && c->gameObject_->activeInHierarchy_) Wake(*c);
}

// Works in two passes: flags for the whole subtree first, callbacks after, so a callback sees the
// new state on parents and children alike.
void Engine::SetActiveTree(GameObject& root) {
  // Recompute the subtree's active-in-hierarchy; collect what changed, parents first.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    Transform* parent = go->transform_.Parent();
    // An object's own switch is not enough: with activeSelf_ true under an inactive parent it is
    // still inactive.
    bool active = go->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == go->activeInHierarchy_) continue;  // its children are unchanged too
    go->activeInHierarchy_ = active;
    ++makeUp_;
    startsDue_ = true;
    // The frame hooks' lists change only if a behaviour here may have a frame hook (a light
    // bar's lamps switched on and off have none).
    for (const auto& c : go->components_) {
      NoteClassChange(*c);
      if (auto* b = ComponentCast<Behaviour>(c.get()); b && b->unusedHooks_ != Behaviour::kNoHooks) hooksDirty_ = true;
    }
    changed.push_back(go);
    // Pushed in reverse so that the stack gives the children back in their own order.
    for (auto it = go->transform_.Children().rbegin(); it != go->transform_.Children().rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  // The callbacks below may destroy objects or components, so both are held by Ref and checked
  // before use.
  std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
  for (auto& ref : refs) {
    GameObject* go = ref.Get();
    if (!go || go->destroying_) continue;
    std::vector<Ref<Component>> components;
    // A copy of the list, since a callback may attach a component and so change components_ during
    // the walk.
    for (auto& c : go->components_) components.emplace_back(c.get());
    for (auto& cref : components) {
      Component* c = cref.Get();
      if (!c || c->destroying_) continue;
      auto* b = ComponentCast<Behaviour>(c);
      // Reads the flag as it is now, not as the first pass left it, so a callback that switched
      // the object again is respected.
      if (go->activeInHierarchy_) {
        if (!c->awoken_) {
          // A component still waiting in a build scope is left to EndBuild, so it does not wake
          // before the build is complete.
          bool pending = std::find(pendingAwake_.begin(), pendingAwake_.end(), c) != pendingAwake_.end();
          if (!pending) Wake(*c);
        } else if (b && b->enabled_ && !b->enableCalled_) {
          b->enableCalled_ = true;
          b->OnEnable();
        }
      } else if (b) {
        if (b->enableCalled_) {
          b->enableCalled_ = false;
          b->OnDisable();
        }
        // Routines stop with the object even if the behaviour was disabled already; activating it
        // again does not bring them back here.
        routines_.StopOwnedBy(b);
      }
    }
  }
}

// Marks the whole subtree at once, so that walks and searches skip it from this moment, though its
// memory stays until DestroyNow.
void Engine::MarkDestroying(GameObject& go) {
  ++makeUp_;
  ++destructions_;
  go.destroying_ = true;
  for (auto& c : go.components_) {
    c->destroying_ = true;
    NoteClassChange(*c);
  }
  for (Transform* child : go.transform_.Children()) MarkDestroying(child->gameObject());
}

// Works in stages over everything that goes: collect, OnDisable for all, OnDestroy for all, remove
// the engine's raw pointers, then free. Nothing is freed until the callbacks have run, so an
// OnDestroy can still read the other objects going with it.
void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> components) {
  ++makeUp_;
  // Whole subtrees, parents before children.
  std::vector<GameObject*> doomed;
  std::unordered_set<const void*> doomedSet;
  for (GameObject* root : roots) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      // A parent and its child may both be queued in one frame; the set keeps the child from being
      // collected a second time.
      if (!doomedSet.insert(go).second) continue;
      doomed.push_back(go);
      MarkDestroying(*go);
      for (auto it = go->transform_.Children().rbegin(); it != go->transform_.Children().rend(); ++it)
        stack.push_back(&(*it)->gameObject());
    }
  }
  std::vector<Component*> dying = components;
  for (GameObject* go : doomed)
    for (auto& c : go->components_) dying.push_back(c.get());

  for (Component* c : dying) {
    c->destroying_ = true;
    NoteClassChange(*c);
    if (auto* b = ComponentCast<Behaviour>(c)) {
      routines_.StopOwnedBy(b);
      if (b->enableCalled_) {
        // Cleared before the call, so that an OnDisable which deactivates its own object does not
        // get a second one from SetActiveTree.
        b->enableCalled_ = false;
        b->OnDisable();
      }
    }
  }
  // A component that has not woken, such as one on an object kept inactive, gets no OnDestroy.
  for (Component* c : dying)
    if (c->awoken_) c->OnDestroy();

  // A whole scene may go at once: the look-ups below are by address, not by search.
  const std::unordered_set<const void*> dyingSet(dying.begin(), dying.end());
  auto isDying = [&](const void* p) { return dyingSet.count(p) != 0; };
  // These lists hold plain pointers, so they must be purged before the components are freed below.
  std::erase_if(behaviours_, isDying);
  std::erase_if(hookCandidates_, isDying);
  for (HookList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) std::erase_if(*list, isDying);
  std::erase_if(unstarted_, [&](Behaviour* b) { return b && isDying(b); });
  std::erase_if(pendingAwake_, isDying);
  routines_.Sweep();

  for (Component* c : components) {
    // Components of doomed objects are freed with their object; the erase is for those whose
    // object lives on.
    if (doomedSet.count(c->gameObject_)) continue;
    auto& list = c->gameObject_->components_;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  // Takes each root out of a surviving parent's child list, which would otherwise point to a freed
  // transform.
  for (GameObject* root : roots) root->transform_.DetachFromParent();
  for (GameObject* go : doomed) go->transform_.children_.clear();
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& go) { return doomedSet.count(go.get()) != 0; });
}

// ---------------------------------------------------------------------------------------------
// Scenes.

int Engine::FindScene(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Replaces the scene during the call, unlike SceneManager::LoadScene, which waits for the end of
// the frame. An unknown name is logged and the present scene stays.
void Engine::LoadSceneNow(std::string_view name) {
  int index = FindScene(name);
  if (index < 0) {
    Log::Error("SCENE: Scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  LoadSceneImmediately(index);
}

void Engine::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("SCENE: No scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadSceneImmediately(buildIndex);
}

void Engine::ApplySceneLoad() {
  if (pendingScene_ < 0) return;
  int index = pendingScene_;
  // Cleared before loading, so a LoadScene made by the builder or an Awake is kept and applied at
  // the end of the next frame.
  pendingScene_ = -1;
  LoadSceneImmediately(index);
}

void Engine::LoadSceneImmediately(int buildIndex) {
  Scene old = activeScene_;
  std::vector<GameObject*> roots;
  // Collecting roots is enough, as DestroyNow takes their subtrees; by the same rule whatever sits
  // under a persistent root survives with it.
  for (auto& go : objects_)
    if (!go->transform().Parent() && !go->persistent_) roots.push_back(go.get());
  DestroyNow(std::move(roots), {});
  // Carries out destroys already queued, and those queued by the OnDestroy calls just made, before
  // the new scene is built.
  ApplyDestroys();
  if (old.IsValid()) sceneUnloaded_.Invoke(old);

  activeScene_ = {buildList_[static_cast<std::size_t>(buildIndex)].name, buildIndex};
  {
    // Components wake when this scope closes, so the systems and sceneLoaded_ hear of the scene
    // after its Awakes; the Starts wait for RunStarts.
    BuildScope scope(*this);
    // Copied, because a builder that calls AddToBuild may replace its own entry or make buildList_
    // grow while it runs.
    SceneBuilder builder = buildList_[static_cast<std::size_t>(buildIndex)].builder;
    if (builder) builder();
  }
  for (auto& s : systems_) s->OnSceneLoaded(activeScene_);
  sceneLoaded_.Invoke(activeScene_);
}

// A name already listed keeps its index and takes the new builder, so indices handed out earlier
// stay good.
int SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
  Engine& e = Engine::Current();
  int index = e.FindScene(name);
  if (index >= 0) {
    e.buildList_[static_cast<std::size_t>(index)].builder = std::move(builder);
    return index;
  }
  e.buildList_.push_back({std::move(name), std::move(builder)});
  return static_cast<int>(e.buildList_.size()) - 1;
}

void SceneManager::LoadScene(std::string_view name) {
  Engine& e = Engine::Current();
  int index = e.FindScene(name);
  if (index < 0) {
    Log::Error("SCENE: Scene '" + std::string(name) + "' is not in the build list");
    return;
  }
  // Just one request is held: of several valid ones in a frame the last wins, and an unknown name
  // leaves an earlier request standing.
  e.pendingScene_ = index;
}

void SceneManager::LoadScene(int buildIndex) {
  Engine& e = Engine::Current();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(e.buildList_.size())) {
    Log::Error("SCENE: No scene at build index " + std::to_string(buildIndex));
    return;
  }
  e.pendingScene_ = buildIndex;
}

Scene SceneManager::GetActiveScene() { return Engine::Current().activeScene_; }

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
  Engine& e = Engine::Current();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(e.buildList_.size())) return {};
  return {e.buildList_[static_cast<std::size_t>(buildIndex)].name, buildIndex};
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(Engine::Current().buildList_.size()); }
Event<const Scene&>& SceneManager::SceneLoaded() { return Engine::Current().sceneLoaded_; }
Event<const Scene&>& SceneManager::SceneUnloaded() { return Engine::Current().sceneUnloaded_; }

// ---------------------------------------------------------------------------------------------
// Free functions on objects.

GameObject* GameObject::Create(std::string name) { return Engine::Current().NewObject(std::move(name)); }

const std::vector<std::unique_ptr<GameObject>>& GameObject::AllObjects() { return Engine::Current().objects_; }

// Answers from a cached list in three steps: as it is if makeUp_ has not moved; confirmed if
// knownNot rules out every class logged since the entry was last checked; otherwise rebuilt from
// all objects. The reference is to the cached list itself, which a later call for the same type
// may refill.
const std::vector<void*>& GameObject::ActiveOfType(std::uint32_t type, void* (*cast)(Component&),
                                                   bool (*knownNot)(std::uint32_t classNumber)) {
  Engine& e = Engine::Current();
  if (e.typeIndex_.size() <= type) e.typeIndex_.resize(type + 1);
  Engine::TypeIndexEntry& entry = e.typeIndex_[type];
  if (entry.makeUp == e.makeUp_) return entry.found;
  const std::size_t logEnd = e.classLogBase_ + e.classLog_.size();
  // Tells NoteClassChange that the log has been read this far. The same class noted again must
  // then be logged anew, or this entry, checked past the earlier mention, would miss it.
  e.classLogSeen_ = logEnd;
  if (entry.makeUp != ~0ull && entry.logAt >= e.classLogBase_) {
    bool holds = true;
    // An entry checked at position 10 with the log now ending at 12 needs two classes tested; the
    // first that is not ruled out ends the loop and forces a rebuild.
    for (std::size_t i = entry.logAt - e.classLogBase_; i < e.classLog_.size() && holds; ++i)
      holds = knownNot(e.classLog_[i]);
    if (holds) {
      entry.makeUp = e.makeUp_;
      entry.logAt = logEnd;
      return entry.found;
    }
  }
  entry.makeUp = e.makeUp_;
  entry.logAt = logEnd;
  entry.found.clear();
  for (const auto& go : e.objects_) {
    if (!go->activeInHierarchy_ || go->destroying_) continue;
    for (const auto& c : go->components_)
      if (void* t = c->destroying_ ? nullptr : cast(*c)) entry.found.push_back(t);
  }
  return entry.found;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The owner is set and the component stored before the engine is told, since OnComponentAttached
  // reads gameObject_ and may run Awake at once.
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current().OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Engine::Current().SetActiveTree(*this);
}

// A new parent may be active where the old one was not, so the subtree's state is worked out
// again.
void GameObject::OnParentChanged() { Engine::Current().SetActiveTree(*this); }

bool GameObject::IsPersistent() const {
  // The flag is read from the present root, where DontDestroyOnLoad puts it; an object moved under
  // another root follows that root.
  return const_cast<GameObject*>(this)->transform_.Root().gameObject().persistent_;
}

void Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroying()) return;
  Engine& e = Engine::Current();
  if (delaySeconds > 0.f) {
    // Due by scaled time, so a time scale of 0 holds it back: asked for at 10 with a delay of 2,
    // it is carried out in the first frame that reaches 12.
    e.delayedDestroys_.push_back({object->Id(), e.time_.time + delaySeconds});
    return;
  }
  // Marking the subtree now means a later Destroy of one of its children in the same frame returns
  // early.
  e.MarkDestroying(*object);
  e.destroyQueue_.push_back(object);
}

void Destroy(Component* component) {
  if (!component || component->IsDestroying()) return;
  Engine::Current().QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::MarkPersistent(object->transform().Root().gameObject());
}

namespace {
GameObject* CopyTree(const GameObject& original, Transform* parent, ObjectRemap& remap,
                     std::vector<std::pair<Component*, const Component*>>& copies) {
  GameObject* copy = GameObject::Create(original.Name());
  remap.Add(original.Id(), copy->Id());
  copy->SetTag(original.Tag());
  copy->SetLayer(original.Layer());
  // Done before the local values are set, as those are relative to the parent.
  if (parent) copy->transform().SetParent(parent, false);
  copy->transform().SetLocalPosition(original.transform().LocalPosition());
  copy->transform().SetLocalRotation(original.transform().LocalRotation());
  copy->transform().SetLocalScale(original.transform().LocalScale());
  copy->SetActive(original.ActiveSelf());
  for (const auto& c : original.Components()) {
    // A component already marked to go is not copied, though it is still attached to the original.
    if (c->IsDestroying()) continue;
    Component* made = copy->CloneComponent(*c);
    if (made) {
      remap.Add(c->Id(), made->Id());
      copies.emplace_back(made, c.get());
    }
  }
  for (Transform* child : original.transform().Children())
    CopyTree(child->gameObject(), &copy->transform(), remap, copies);
  return copy;
}
}  // namespace

Component* GameObject::CloneComponent(const Component& c) {
  if (!c.cloner_) {
    Log::Error("OBJECT: A component of '" + c.Name() + "' cannot be copied; the copy lacks it");
    return nullptr;
  }
  std::unique_ptr<Component> made = c.cloner_(c);
  // Lets the copy be copied in turn. The class number must be in place before Attach, which writes
  // it to the class log.
  made->cloner_ = c.cloner_;
  made->classNumber_ = c.classNumber_;
  Component* raw = made.get();
  Attach(std::move(made));
  return raw;
}

namespace {
GameObject* InstantiateTree(const GameObject& original, Transform* parent, const Vector3* positionWS,
                            const Quaternion* rotationWS) {
  ObjectRemap remap;
  std::vector<std::pair<Component*, const Component*>> copies;
  Engine::BuildScope scope(Engine::Current());
  GameObject* copy = CopyTree(original, parent, remap, copies);
  if (positionWS) copy->transform().SetPositionAndRotation(*positionWS, *rotationWS);
  // Runs after the whole tree is copied, as a component may refer to one copied later, and before
  // the scope closes, so that Awake already sees references into the copy.
  for (auto& [made, from] : copies) made->RemapReferences(remap);
  return copy;  // the scope ends here: the copy's components wake
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Vector3 positionWS, Quaternion rotationWS,
                        Transform* parent) {
  return InstantiateTree(original, parent, &positionWS, &rotationWS);
}

// Without a given pose the copy keeps the original's local position, rotation and scale, now
// measured from the new parent.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateTree(original, parent, nullptr, nullptr);
}

void SendMessage(std::string_view objectName, std::string_view method, const std::string& arg) {
  if (GameObject* go = GameObject::Find(objectName)) go->SendMessage(method, arg);
}

// ---------------------------------------------------------------------------------------------
// Time.

float Time::DeltaTime() {
  const auto& t = Engine::Current().TimeNow();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current().TimeNow().unscaledDeltaTime; }
double Time::TimeSinceStart() { return Engine::Current().TimeNow().time; }
double Time::UnscaledTime() { return Engine::Current().TimeNow().unscaledTime; }
double Time::RealtimeSinceStartup() {
  Engine& e = Engine::Current();
  // Reads the clock at the call, so it moves on within a frame, while the other times here stand
  // still between updates.
  return e.GetClock().Now() - e.TimeNow().startClock;
}
long long Time::FrameCount() { return Engine::Current().TimeNow().frameCount; }
float Time::TimeScale() { return Engine::Current().TimeNow().timeScale; }
// A negative scale becomes 0. The new value counts from the next BeginFrame; this frame's delta is
// already worked out.
void Time::SetTimeScale(float scale) { Engine::Current().time_.timeScale = std::max(0.f, scale); }
float Time::FixedDeltaTime() { return Engine::Current().TimeNow().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero or less is ignored: with a step of 0 the loop in StepFixed would not end, and Frame
  // divides by it.
  if (seconds > 0.f) Engine::Current().time_.fixedDeltaTime = seconds;
}
float Time::FixedStepFraction() { return Engine::Current().Frame().fixedStepFraction; }

}  // namespace kel
