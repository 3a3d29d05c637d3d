// Per-run state slots: one per runtime, made on first use, gone with the runtime.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Counted : Subsystem {
  static inline int alive = 0;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  int value = 0;
};

struct SeesTheRuntime : Subsystem {
  explicit SeesTheRuntime(Runtime& runtime) : runtime(runtime) {}
  Runtime& runtime;
};

TEST(SubsystemSlots, MadeOnFirstUseKeptForTheRunAndDestroyedWithIt) {
  {
    Runtime rt;
    EXPECT_EQ(rt.subsystem<Counted>(), nullptr);
    Counted& first = rt.ensureSubsystem<Counted>();
    first.value = 7;
    EXPECT_EQ(&rt.ensureSubsystem<Counted>(), &first);
    EXPECT_EQ(rt.subsystem<Counted>(), &first);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(&rt.ensureSubsystem<SeesTheRuntime>().runtime, &rt);
  }
  EXPECT_EQ(Counted::alive, 0);
  Runtime next;
  EXPECT_EQ(next.ensureSubsystem<Counted>().value, 0) << "a new run starts from a fresh slot";
}

}  // namespace
}  // namespace engine
