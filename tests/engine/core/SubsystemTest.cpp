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

struct BaseSlot : Subsystem {};
struct DerivedSlot : BaseSlot {};
// On its way out it looks for itself and for one installed before it.
struct LooksBack : Subsystem {
  explicit LooksBack(Runtime& runtime) : runtime(runtime) {}
  ~LooksBack() override {
    foundItself = runtime.subsystem<LooksBack>() != nullptr;
    foundEarlier = runtime.subsystem<BaseSlot>() != nullptr;
  }
  Runtime& runtime;
  static inline bool foundItself = true, foundEarlier = false;
};

// A look-up kept from before is answered again once the installed set changes: a subclass
// installed later answers for its base, and a subsystem going away no longer finds itself.
TEST(SubsystemSlots, LookUpsFollowWhatIsInstalled) {
  {
    Runtime rt;
    EXPECT_EQ(rt.subsystem<BaseSlot>(), nullptr);
    DerivedSlot& derived = rt.addSubsystem(std::make_unique<DerivedSlot>());
    EXPECT_EQ(rt.subsystem<BaseSlot>(), &derived);
    EXPECT_EQ(rt.subsystem<DerivedSlot>(), &derived);
    EXPECT_EQ(rt.subsystem<LooksBack>(), nullptr);
    rt.ensureSubsystem<LooksBack>();
  }
  EXPECT_FALSE(LooksBack::foundItself);
  EXPECT_TRUE(LooksBack::foundEarlier);
}

}  // namespace
}  // namespace engine
