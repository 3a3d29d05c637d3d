/*
 * Drives coroutines through a scheduler entry that a started routine shares with the routines it
 * awaits. An awaiter records in the entry what to wait for and suspends; resume() later finds the
 * entries that are due and continues each at its innermost routine. When an awaited routine ends,
 * control passes straight back to the one awaiting it. Stopped entries stay in the list until
 * collect() runs at the end of a pass.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

std::coroutine_handle<> Routine::promise_type::Final::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  // Returning the awaiting routine's handle resumes it directly. The started routine has no
  // continuation, so current is cleared instead, which is how run() learns that it finished.
  if (p.continuation) {
    if (p.entry) p.entry->current = p.continuation;
    return p.continuation;
  }
  if (p.entry) p.entry->current = {};
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  // The child takes over the entry so that its own waits are recorded there, and becomes current
  // so that the next resume continues it and not the suspended parent.
  child.entry = awaiting.promise().entry;
  child.continuation = awaiting;
  if (child.entry) child.entry->current = handle_;
  return handle_;
}

namespace {
void waitFor(Routine::Handle h, WaitKind kind, double wakeAt) {
  RoutineEntry* e = h.promise().entry;
  if (!e) return;
  e->wait = kind;
  e->wakeAt = wakeAt;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  // With scaledTime at 2.0, a wait of 0.5 gives wakeAt 2.5; the first Frame pass at 2.5 or later
  // resumes the routine.
  waitFor(h, WaitKind::Seconds, currentScheduler().scaledTime + seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  waitFor(h, WaitKind::RealSeconds, currentScheduler().realTime + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  waitFor(h, WaitKind::Frame, 0);
}
void NextPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
  waitFor(h, WaitKind::PhysicsStep, 0);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    if (e->top) e->top.destroy();
  }
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->top = routine.release();
  entry->current = entry->top;
  // Must be linked before run(), because the routine's first wait is written through this pointer.
  entry->top.promise().entry = entry.get();
  RoutineEntry& e = *entry;
  entries_.push_back(std::move(entry));
  run(e);
  return e.id;
}

void RoutineScheduler::run(RoutineEntry& e) {
  // Cleared before resuming, since the routine sets its next wait while it runs.
  e.wait = WaitKind::None;
  e.running = true;
  e.current.resume();
  e.running = false;
  if (!e.current) e.stopped = true;  // finished
  if (e.stopped && e.top) {
    e.top.destroy();
    e.top = {};
    e.current = {};
  }
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e->id != id || e->stopped) continue;
    e->stopped = true;
    // A running routine cannot have its frame destroyed beneath it. It is only marked here, and
    // run() destroys it once it suspends.
    if (!e->running && e->top) {
      e->top.destroy();
      e->top = e->current = {};
    }
  }
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (auto& e : entries_) {
    if (e->owner == owner && !e->stopped) stop(e->id);
  }
}

bool RoutineScheduler::isRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->id == id && !e->stopped; });
}

std::size_t RoutineScheduler::count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
}

void RoutineScheduler::resume(WaitKind kind, double scaled, double real) {
  scaledTime = scaled;
  realTime = real;
  // Index loop over the entries present now: routines started during the pass are appended and
  // wait for the next pass.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *entries_[i];
    // A running entry is met when a routine itself causes a nested pass; resuming a coroutine that
    // is not suspended is undefined.
    if (e.stopped || e.running) continue;
    if (e.owner && e.owner->isDestroyed()) {  // destroyed this frame: its routines end now
      stop(e.id);
      continue;
    }
    bool due = false;
    switch (e.wait) {
      case WaitKind::Seconds:
        // Timed waits end in Frame passes only, so a physics pass never wakes them even when their
        // time has come.
        due = kind == WaitKind::Frame && scaled >= e.wakeAt;
        break;
      case WaitKind::RealSeconds:
        due = kind == WaitKind::Frame && real >= e.wakeAt;
        break;
      case WaitKind::Frame:
        due = kind == WaitKind::Frame;
        break;
      case WaitKind::PhysicsStep:
        due = kind == WaitKind::PhysicsStep;
        break;
      default:
        break;
    }
    if (due) run(e);
  }
  collect();
}

// Erasing shifts the entries, which would upset an outer pass that is still walking them by index.
void RoutineScheduler::collect() {
  bool anyRunning =
      std::any_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->running; });
  if (anyRunning) return;  // a nested pass; the outer one collects
  std::erase_if(entries_, [](const auto& e) { return e->stopped; });
}

}  // namespace engine
