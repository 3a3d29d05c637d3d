/*
 * Runs the frame loop and keeps the component lists it walks. goLive and goDormant enter
 * components into the lists and take them out, leaving empty slots so that passes can go on by
 * index. frame() runs physics steps, updates, routines and late updates in that order, with
 * pending starts before the steps and before the updates, and flushes destroyed objects before
 * drawing. destroy() only marks and queues an object, so its callbacks and the release of its
 * memory wait for that flush. One runtime exists at a time, reached through g_current.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Assert.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

RoutineScheduler& currentScheduler() {
  return Runtime::current().routines();
}

Runtime::Runtime(RuntimeSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {
  ENGINE_ASSERT(!g_current, "only one runtime may exist at a time");
  // Set before the assets and scenes are built, so that code run by their constructors can already
  // call current().
  g_current = this;
  time_.fixedDeltaTime = settings_.fixedDeltaTime;
  assets_ = std::make_unique<AssetDatabase>(settings_.contentDir);
  scenes_ = std::make_unique<SceneManager>(*this);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  subsystemsChanged();
}

// Scenes go first, then subsystems, then assets, so destroy callbacks run while the later ones
// still exist. g_current is cleared last because any of this code may call current().
Runtime::~Runtime() {
  scenes_->unloadEverything();
  for (SceneObject* root : persistent_->rootObjects()) {
    root->markDestroyed();
    root->runDestroyCallbacks();
  }
  persistent_.reset();
  // Last installed first: a subsystem may reach those installed before it while it goes, and
  // no longer finds itself.
  while (!subsystems_.empty()) {
    std::unique_ptr<Subsystem> last = std::move(subsystems_.back());
    subsystems_.pop_back();
    subsystemsChanged();
    last.reset();
  }
  assets_->shutdown();
  assets_.reset();
  g_current = nullptr;
}

// The counter is shared by all runtimes of the process, so a version is not repeated by a later
// runtime: if one ends at 7, the next begins at 8.
void Runtime::subsystemsChanged() {
  static std::uint64_t lastVersion = 0;
  subsystemsVersion_ = ++lastVersion;
}

Runtime& Runtime::current() {
  ENGINE_ASSERT(g_current, "no runtime exists");
  return *g_current;
}

bool Runtime::exists() {
  return g_current != nullptr;
}

// The lists are complete before onEnable runs, so a component that disables itself there is found
// and taken out by goDormant. onStart is only queued here and waits for runPendingStarts.
void Runtime::goLive(Component& c) {
  c.live_ = true;
  liveChanged(c);
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (c.isIdle(i)) continue;
    c.liveSlots_[i] = static_cast<std::uint32_t>(live_[i].items.size());
    live_[i].items.push_back(&c);
  }
  if (!c.started_) {
    c.pendingSlot_ = static_cast<std::uint32_t>(pendingStart_.size());
    pendingStart_.push_back(&c);
  }
  c.onEnable();
}

void Runtime::goDormant(Component& c) {
  c.live_ = false;
  liveChanged(c);
  for (std::size_t i = 0; i < live_.size(); ++i) {
    LiveList& list = live_[i];
    const std::uint32_t slot = c.liveSlots_[i];
    // The slot number can be stale, since goLive leaves it alone for lists it skips. Comparing the
    // entry keeps another component's slot from being cleared.
    if (slot < list.items.size() && list.items[slot] == &c) list.clearSlot(slot);
  }
  // Its memory may go before the starts run. (While a batch of starts runs, the batch checks
  // liveness itself.)
  if (c.pendingSlot_ < pendingStart_.size() && pendingStart_[c.pendingSlot_] == &c)
    pendingStart_[c.pendingSlot_] = nullptr;
  c.onDisable();
}

// The first request for a class adds an entry, and the changed map size is what makes liveChanged
// sort component classes anew.
Runtime::LiveOfClass& Runtime::liveEntryOf(std::type_index type, Cast cast) const {
  LiveOfClass& entry = liveByClass_[type];
  entry.cast = cast;
  return entry;
}

// Builds the list on demand from the live components, started or not; afterwards liveChanged keeps
// it up to date. The result is the kept vector itself, so it changes under a caller that enables
// or disables components while walking it.
const std::vector<void*>& Runtime::liveOfClass(std::type_index type, Cast cast) const {
  LiveOfClass& entry = liveEntryOf(type, cast);
  if (!entry.current) {
    entry.items.clear();
    for (Component* c : everyLive().items) {
      if (void* p = c ? cast(c) : nullptr) entry.items.push_back(p);
    }
    entry.current = true;
  }
  return entry.items;
}

void Runtime::liveChanged(Component& c) {
  // Which kept classes a component belongs to depends on its own class alone: found once per
  // class, and again when classes were added to the kept ones since.
  ClassesOf& classes = classesOf_[typeid(c)];
  // Comparing sizes notices added classes only, so entries must not be removed from the map while
  // these pointers are kept.
  if (classes.keptSeen != liveByClass_.size()) {
    classes.entries.clear();
    for (auto& [type, entry] : liveByClass_) {
      if (entry.cast(&c)) classes.entries.push_back(&entry);
    }
    classes.keptSeen = liveByClass_.size();
  }
  // A kept list follows the change in place: a component going live comes last, as it does in
  // the live order the lists are taken from.
  for (LiveOfClass* entry : classes.entries) {
    ++entry->version;
    if (!entry->current) continue;
    if (c.live_)
      entry->items.push_back(entry->cast(&c));
    else
      std::erase(entry->items, entry->cast(&c));
  }
}

void Runtime::runPendingStarts() {
  // A start may enable further components; they start in the same pass.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (c && c->live_ && !c->started_ && !c->isDestroyed()) {
        // Set before the call, so that a component switched off and on again inside its own
        // onStart is not queued a second time.
        c->started_ = true;
        c->onStart();
      }
    }
  }
}

template <class F>
void Runtime::forEachLive(F&& f) {
  // Components that go live during the pass wait for the next one; ones that leave are skipped.
  std::vector<Component*>& items = everyLive().items;
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->started_ && !c->isDestroyed()) f(*c);
  }
}

// Visits only the components listed for this call. isIdle is asked again after each call, and a
// component that has become idle loses its slot, so later passes no longer reach it.
template <class F>
void Runtime::forEachCalled(Component::FrameCall call, F&& f) {
  const auto index = static_cast<std::size_t>(call);
  LiveList& list = live_[index];
  const std::size_t n = list.items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->started_ || c->isDestroyed()) continue;
    f(*c);
    // Still in its slot means still live (one that left, or whose memory went, was taken out).
    if (list.items[i] == c && c->isIdle(index)) list.clearSlot(i);
  }
}

template <class F>
void Runtime::forEachSubsystem(F&& f) {
  // By index: a subsystem may be installed during the pass (audio on the first sound played).
  for (std::size_t i = 0; i < subsystems_.size(); ++i)
    f(*subsystems_[i]);
}

void Runtime::frame(float realDelta) {
  realDelta = std::max(realDelta, 0.f);
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDelta;
  // The cap applies to scaled time only. With a maximum of 0.25 and a time scale of 2, a real
  // delta of 1 advances game time by 0.5 and unscaled time by 1.
  const float capped = std::min(realDelta, time_.maximumDeltaTime);
  const float scaledDelta = capped * time_.timeScale;
  time_.unscaledTime += realDelta;
  clock_.frameElapsed(realDelta);

  input_.beginFrame();
  forEachSubsystem([&](Subsystem& s) { s.beginFrame(); });
  scenes_->deliverFinished();

  // Physics steps.
  runPendingStarts();
  physicsAccumulator_ += scaledDelta;
  const double step = time_.fixedDeltaTime;
  const double start = time_.time;
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 into the next frame.
  // The small tolerance keeps rounding from delaying a step that is due, and a step of 0 runs none
  // instead of looping forever.
  while (step > 0 && physicsAccumulator_ + 1e-9 >= step) {
    physicsAccumulator_ -= step;
    time_.inPhysicsStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += step;
    // During a step the clock shows the step's own time, but never runs past the time this frame
    // will end at.
    time_.time = std::min(start + scaledDelta, time_.fixedTime);
    forEachCalled(Component::FrameCall::PhysicsUpdate, [](Component& c) { c.onPhysicsUpdate(); });
    forEachSubsystem([&](Subsystem& s) { s.physicsStep(time_.fixedDeltaTime); });
    routines_.resume(WaitKind::PhysicsStep, time_.time, time_.unscaledTime);
    input_.physicsStepSawRelease();
    time_.inPhysicsStep = false;
  }
  time_.time = start + scaledDelta;
  time_.deltaTime = scaledDelta;

  // Updates.
  forEachSubsystem([&](Subsystem& s) { s.routePointer(); });
  // Catches components enabled during the physics steps, so they start before their first update.
  // Those enabled later in the frame are skipped by the passes until they have started.
  runPendingStarts();
  forEachCalled(Component::FrameCall::Update, [](Component& c) { c.onUpdate(); });
  routines_.resume(WaitKind::Frame, time_.time, time_.unscaledTime);
  forEachSubsystem([&](Subsystem& s) { s.animate(time_.deltaTime); });

  forEachCalled(Component::FrameCall::LateUpdate, [](Component& c) { c.onLateUpdate(); });
  flushDestroys();
  forEachSubsystem([&](Subsystem& s) { s.draw(); });
}

void Runtime::advance(float seconds, float frameTime) {
  // The tolerance absorbs the error of adding floats: 0.1 seconds in frames of 0.02 gives five
  // frames, not a sixth. A remainder gets a full frame, so 0.05 gives three. frameTime must be
  // above 0 for the loop to end.
  for (double t = 0; t + 1e-6 < seconds; t += frameTime)
    frame(frameTime);
}

// Null and already destroyed objects are ignored, so an object is queued, and its callbacks run,
// once.
void Runtime::destroy(Object* object) {
  if (!object || object->isDestroyed()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    o->markDestroyed();
  } else if (dynamic_cast<Transform*>(object)) {
    return;  // a transform goes with its object
  } else {
    object->destroyed_ = true;
  }
  pendingDestroy_.push_back(object);
}

void Runtime::flushDestroys() {
  // Destroy callbacks may destroy more objects; these collect in a fresh queue and are handled
  // before the flush ends.
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    // Each scene once, in the order first met: one pass frees all its destroyed objects.
    std::vector<Scene*> touched;
    const auto touch = [&](Scene* scene) {
      if (std::find(touched.begin(), touched.end(), scene) == touched.end()) {
        touched.push_back(scene);
      }
    };
    for (Object* object : batch) {
      if (auto* o = dynamic_cast<SceneObject*>(object)) {
        o->runDestroyCallbacks();
        touch(o->scene());
      } else if (auto* c = dynamic_cast<Component*>(object)) {
        // Order matters: the component is disabled first, then loses its routines, and only then
        // gets onDestroy, which is limited to created components and runs once.
        if (c->live_) goDormant(*c);
        routines_.stopAll(c);
        if (c->created_ && !c->destroyRan_) {
          c->destroyRan_ = true;
          c->onDestroy();
        }
        touch(c->sceneObject().scene());
      } else {
        assets_->forget(object);
      }
    }
    // Memory is freed only after the whole batch has had its callbacks, since those may still
    // reach other objects of the batch.
    for (Scene* s : touched) {
      if (s) s->freeDestroyed();
    }
  }
  for (std::size_t index = 0; index < live_.size(); ++index) {
    LiveList& list = live_[index];
    // Lists are compacted once a quarter of their slots are holes: of 100 slots, 24 holes stay and
    // 25 are removed. Compacting moves components, so each one's slot number is written again.
    if (list.holes * 4 < list.items.size() || list.holes == 0) continue;
    std::erase(list.items, nullptr);
    for (std::size_t i = 0; i < list.items.size(); ++i)
      list.items[i]->liveSlots_[index] = static_cast<std::uint32_t>(i);
    list.holes = 0;
  }
}

void Runtime::sceneUnloading(Scene& scene) {
  forEachSubsystem([&](Subsystem& s) { s.sceneUnloading(scene); });
}

// Drops queued objects that belong to the scene, so that a later flush does not touch them after
// their memory has gone. Objects that are neither scene objects nor components stay queued.
void Runtime::forgetScene(Scene& scene) {
  std::erase_if(pendingDestroy_, [&](Object* o) {
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so->scene() == &scene;
    if (auto* c = dynamic_cast<Component*>(o)) return c->sceneObject().scene() == &scene;
    return false;
  });
}

// Components that have not started yet are not told, as forEachLive passes over them.
void Runtime::notifyPause(bool paused) {
  forEachLive([&](Component& c) { c.onApplicationPause(paused); });
}

void Runtime::notifyQuit() {
  forEachLive([](Component& c) { c.onApplicationQuit(); });
}

std::vector<Scene*> Runtime::loadedScenes() const {
  std::vector<Scene*> out;
  forEachLoadedScene([&](Scene& s) { out.push_back(&s); });
  return out;
}

// The first match in the order of the loaded scenes wins when several scenes hold the name.
SceneObject* Runtime::findObject(std::string_view name) const {
  for (Scene* s : loadedScenes()) {
    if (SceneObject* o = s->find(name)) return o;
  }
  return nullptr;
}

SceneObject* Runtime::findObjectWithTag(std::string_view tag) const {
  for (Scene* s : loadedScenes()) {
    if (SceneObject* o = s->findWithTag(tag)) return o;
  }
  return nullptr;
}

void Runtime::keepAcrossScenes(SceneObject& object) {
  // The whole hierarchy moves, not just the given object, because a scene hands over its root
  // objects. A root already in the persistent scene stays where it is.
  SceneObject& root = object.transform().root()->sceneObject();
  root.survives_ = true;
  Scene* from = root.scene();
  if (!from || from == persistent_.get()) return;
  persistent_->adopt(from->release(root));
}

}  // namespace engine
