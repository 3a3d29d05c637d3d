#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

struct RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;
  Routine::Handle top;      // the started routine (owns the awaited ones through their frames)
  Routine::Handle current;  // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;  // for the timed waits, in the clock of the wait
  bool running = false;
  bool stopped = false;
};

// Runs every started routine. Owned by the runtime; components reach it through their own
// start/stop operations.
class RoutineScheduler {
 public:
  ~RoutineScheduler();

  RoutineId start(Component* owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  bool isRunning(RoutineId id) const;
  std::size_t count() const;

  // Resumes the routines whose wait of this kind is over. Routines started while a pass runs wait
  // for the next pass.
  void resume(WaitKind kind, double scaledTime, double realTime);

  // The clocks timed waits are measured in; set by the runtime before each pass.
  double scaledTime = 0;
  double realTime = 0;

 private:
  void run(RoutineEntry& entry);
  void collect();

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  RoutineId nextId_ = 1;
};

// The scheduler of the running runtime, used by the awaiters.
RoutineScheduler& currentScheduler();

}  // namespace engine
