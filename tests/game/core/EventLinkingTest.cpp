/*
 * Checks how speakers and handlers are joined by name, and what a handler receives when an event
 * is raised. EventController makes and removes single joins, while RegisterEvent does the same for
 * a list of EventData entries and later undoes its own work. The fixture registers Recorder and
 * its handler names first, because joins look both up by string. Tests then join recorders to a
 * speaker, raise it, and read back the calls and argument lists the recorders stored. The closing
 * test does this with a GameEvent, which also keeps a list of listeners of its own.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/core/EventListener.h"
#include "game/core/EventObject.h"
#include "game/core/GameEvent.h"
#include "game/core/RegisterEvent.h"
#include "tests/support/Headless.h"

#include <string>
#include <vector>

namespace {

using namespace Tamsel::Events;
using testing_support::Headless;

// A listener that records what each handler received.
class Recorder : public engine::Component {
 public:
  std::vector<std::string> calls;
  std::vector<Objs> received;
  // Runs inside A, after the call has been recorded, so a test can change the joins in the middle
  // of a raise. It is empty by default, hence the check before calling it.
  std::function<void()> duringA;

  void A(const Objs& objs) {
    calls.push_back("A");
    received.push_back(objs);
    if (duringA) duringA();
  }
  void B(const Objs& objs) {
    calls.push_back("B");
    received.push_back(objs);
  }
  // Takes a plain string instead of Objs, so it is registered as an operation and is reached
  // through a listener's Response, not through an event join.
  void Mark(const std::string& what) { calls.push_back(what); }
};

class Linking : public Headless {
 public:
  Linking() {
    engine::registry()
        .type<Recorder, engine::Component>("Test.Recorder")
        .handler<&Recorder::A>("A")
        .handler<&Recorder::B>("B")
        .operation<&Recorder::Mark>("Mark");
  }
  EventObject& channel() { return rt().assets().create<EventObject>("channel"); }
  // Leaves the listener and handler unset. RegisterEvent::Register gets them as arguments; the
  // EventListener test has to fill them in itself.
  EventData entry(engine::Object* speaker, DataType type = DataType::RuntimeData) {
    EventData d;
    d.speaker = speaker;
    d.eventName = "OnResponse";
    d.dataType = type;
    return d;
  }
};

TEST_F(Linking, NamesResolveAgainstBothRegistries) {
  auto& r = add<Recorder>("r");
  auto& e = channel();
  EXPECT_TRUE(EventController::EventLinker(&r, &e, "OnResponse", "A"));
  EXPECT_FALSE(EventController::EventLinker(&r, &e, "OnRespons", "A"));
  EXPECT_FALSE(EventController::EventLinker(&r, &e, "OnResponse", "a"));
  EXPECT_FALSE(EventController::EventLinker(&r, nullptr, "OnResponse", "A"));
  EXPECT_FALSE(EventController::EventLinker(nullptr, &e, "OnResponse", "A"));
  // Only the first of the five attempts succeeded, so one raise must give exactly one "A". A
  // refused link that still left a join behind would show up here as a second entry.
  e.Invoke(Objs{1});
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A"}));
}

TEST_F(Linking, EachDataTypeDecidesWhatTheHandlerReceives) {
  struct Case {
    DataType type;
    engine::Value expected;  // empty: the handler gets an empty list
    // RuntimeData has no fixed value to compare with, since the handler gets the raise's own list.
    // This flag is tested before `expected`, whose empty value would otherwise ask for an empty
    // list.
    bool passthrough = false;
  };
  auto& target = object("target");
  const std::vector<Case> cases = {
      {DataType::RuntimeData, {}, true},
      {DataType::None, {}},
      {DataType::String, "go"},
      {DataType::Bool, true},
      {DataType::Int, std::int32_t(7)},
      {DataType::Float, 2.5f},
      {DataType::Object, engine::Value(&target)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    auto& r = add<Recorder>("r");
    auto& e = channel();
    RegisterEvent reg;
    EventData d = entry(&e, k.type);
    // All value fields are filled in for every case, so reading the wrong one gives a wrong value
    // and not a harmless default: the Int case must deliver 7 although "go", true and 2.5 are set
    // too.
    d.stringValue = "go";
    d.boolValue = true;
    d.intValue = 7;
    d.floatValue = 2.5f;
    d.objValue = &target;
    reg.list.push_back(d);
    reg.Register(&r, "A");
    // Only RuntimeData forwards these two values. The other types replace the list, so Int
    // delivers {7} and None delivers nothing.
    e.Invoke(Objs{"speaker", 99});
    ASSERT_EQ(r.received.size(), 1u);
    if (k.passthrough) {
      EXPECT_EQ(r.received[0].values(), (Objs{"speaker", 99}).values());
    } else if (k.expected.isEmpty()) {
      EXPECT_TRUE(r.received[0].empty());
    } else {
      ASSERT_EQ(r.received[0].size(), 1u);
      EXPECT_EQ(r.received[0][0], k.expected);
    }
    // Nothing joined here may outlive `reg`, because a data join reads its entry in `reg.list`
    // when the event is raised.
    reg.Unregister();
  }
}

TEST_F(Linking, CallWithDataResolvesTheHandlerAtCallTime) {
  auto& r = add<Recorder>("r");
  auto& e = channel();
  RegisterEvent reg;
  reg.list.push_back(entry(&e, DataType::Int));
  reg.Register(&r, "A");
  // The join looks at the entry during the raise, so the name set here wins over the "A" given to
  // Register, and the first raise reaches B.
  reg.list[0].eventHandler = "B";
  e.Invoke();
  // A name that matches no handler makes the raise do nothing for this entry; the calls stay at
  // one "B".
  reg.list[0].eventHandler = "nothing";
  e.Invoke();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"B"}));
}

TEST_F(Linking, GrowingARegisteredListKeepsItsDataEntriesJoined) {
  auto& r = add<Recorder>("r");
  auto& e = channel();
  RegisterEvent reg;
  reg.list.push_back(entry(&e, DataType::Int));
  reg.list[0].intValue = 7;
  reg.Register(&r, "A");
  // Enough appends that a contiguous list would have moved its first entry.
  for (int i = 0; i < 64; ++i)
    reg.list.push_back(entry(&e, DataType::None));
  // The appended entries came after Register and are not joined, so the handler runs once, not 65
  // times, and still gets the 7 held by the first entry.
  e.Invoke(Objs{"speaker"});
  ASSERT_EQ(r.received.size(), 1u);
  EXPECT_EQ(r.received[0].values(), (Objs{7}).values());
  // Has to remove the one real join although 64 entries in the list never had one.
  reg.Unregister();
  e.Invoke();
  EXPECT_EQ(r.received.size(), 1u);
}

TEST_F(Linking, RegisteringTwiceRunsTwiceAndOneUnregisterRemovesOneCopy) {
  auto& r = add<Recorder>("r");
  auto& e = channel();
  RegisterEvent reg;
  reg.list.push_back(entry(&e));
  reg.list.push_back(entry(&e, DataType::None));
  reg.Register(&r, "A");
  reg.Register(&r, "A");
  e.Invoke();
  // Two entries registered twice make four joins. Unregister takes out one per entry, which leaves
  // two for the next raise.
  EXPECT_EQ(r.calls.size(), 4u);
  reg.Unregister();
  r.calls.clear();
  e.Invoke();
  EXPECT_EQ(r.calls.size(), 2u);
  RegisterEvent never;
  never.list.push_back(entry(&e));
  never.Unregister();  // harmless
}

TEST_F(Linking, ARaiseUsesTheListAsItWasWhenItBegan) {
  auto& first = add<Recorder>("first");
  auto& second = add<Recorder>("second");
  auto& late = add<Recorder>("late");
  auto& e = channel();
  EventController::EventLinker(&first, &e, "OnResponse", "A");
  EventController::EventLinker(&second, &e, "OnResponse", "B");
  first.duringA = [&] {
    EventController::EventUnlinker(&first, &e, "OnResponse", "A");   // itself
    EventController::EventUnlinker(&second, &e, "OnResponse", "B");  // one still to run
    EventController::EventLinker(&late, &e, "OnResponse", "B");
  };
  e.Invoke();
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u) << "removed during the raise, still called in it";
  EXPECT_TRUE(late.calls.empty()) << "added during the raise, called from the next";
  // This raise starts from the changed list, where only `late` is left: the first two totals stay
  // at 1 and `late` reaches 1.
  e.Invoke();
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(late.calls.size(), 1u);
}

TEST_F(Linking, RemovingTakesOutTheLastEqualBinding) {
  auto& a = add<Recorder>("a");
  auto& b = add<Recorder>("b");
  auto& e = channel();
  // Shared by both recorders, because their own `calls` cannot show who ran before whom.
  std::vector<std::string> order;
  a.duringA = [&] { order.push_back("a"); };
  EventController::EventLinker(&a, &e, "OnResponse", "A");
  EventController::EventLinker(&b, &e, "OnResponse", "A");
  EventController::EventLinker(&a, &e, "OnResponse", "A");
  b.duringA = [&] { order.push_back("b"); };
  // The joins are a, b, a. Taking out the last equal one leaves a, b; taking out the first would
  // leave b, a.
  EventController::EventUnlinker(&a, &e, "OnResponse", "A");
  e.Invoke();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Linking, RuntimeSpeakersAreRecordedByKey) {
  auto& r = add<Recorder>("r");
  auto& e = channel();
  RegisterEvent reg;
  EXPECT_FALSE(reg.RemoveSpeaker(&e, "OnResponse"));
  reg.AddSpeaker(&e, "OnResponse", &r, "A");
  reg.AddSpeaker(&e, "OnResponse", &r, "B");  // same key: refused, the first stays
  // The key holds the speaker's instance id and the event name but not the handler, which is why
  // the second AddSpeaker above collided although it named "B".
  EXPECT_EQ(RegisterEvent::GenerateKey(&e, "OnResponse"),
            std::to_string(e.instanceId()) + " OnResponse");
  e.Invoke();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A"}));
  reg.Unregister();  // undoes the join but keeps the record
  e.Invoke();
  EXPECT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(reg.runtimeEventData.size(), 1u);
  reg.Register(&r, "A");  // list is empty; the runtime record is not joined again
  // Succeeds because the record outlived Unregister, even though its join was already gone.
  EXPECT_TRUE(reg.RemoveSpeaker(&e, "OnResponse"));
  e.Invoke();
  EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(Linking, ADisabledOrDestroyedListenerHearsNothing) {
  auto& holder = object("listener");
  auto& l = holder.addComponent<EventListener>();
  auto& r = holder.addComponent<Recorder>();
  auto& e = channel();
  // The listener makes its joins when it is enabled, so it is switched off until its entry is
  // complete and then switched on again.
  l.setEnabled(false);
  EventData d = entry(&e);
  d.listener = &r;
  d.eventHandler = "A";
  l.events.list.push_back(d);
  l.setEnabled(true);
  e.Invoke();
  l.setEnabled(false);
  e.Invoke();
  EXPECT_EQ(r.calls.size(), 1u);
  l.setEnabled(true);
  // A local counter, so that the final check need not read `r` once its object has been destroyed.
  int heardAfterDestroy = 0;
  r.duringA = [&] { ++heardAfterDestroy; };
  rt().destroy(&holder);
  e.Invoke();  // destroyed at once, unregistered at the end of the frame
  step();
  e.Invoke();
  EXPECT_EQ(heardAfterDestroy, 0);
  EXPECT_TRUE(e.OnResponse.empty()) << "unregistering at destruction removes the join";
}

TEST_F(Linking, GameEventRaisesOnResponseThenListenersLastToFirst) {
  auto& ge = rt().assets().create<Kestrune::Events::GameEvent>("ge");
  auto& r = add<Recorder>("r");
  EventController::EventLinker(&r, &ge, "OnResponse", "A");
  std::vector<Kestrune::Events::GameEventListener*> listeners;
  for (int i = 1; i <= 3; ++i) {
    auto& o = object("L" + std::to_string(i));
    auto& l = o.addComponent<Kestrune::Events::GameEventListener>();  // enabled before Event is set
    l.Event = &ge;
    // The responses write to the same recorder as the OnResponse handler, so a single list shows
    // the order between the two kinds of receiver.
    l.Response.calls.push_back({&r, "Mark", engine::Value("L" + std::to_string(i)), {}});
    // Needed by hand: enabling came before Event was set, so it could not register the listener
    // with `ge`.
    ge.RegisterListener(&l);
    ge.RegisterListener(&l);  // kept once
    listeners.push_back(&l);
  }
  ASSERT_EQ(ge.event_listeners.size(), 3u);
  ge.Raise();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "L3", "L2", "L1"}));
  ASSERT_FALSE(r.received.empty());
  // A raise without arguments hands over an absent list, which is not the same as an empty one.
  EXPECT_TRUE(r.received[0].isAbsent());
  r.calls.clear();
  // With arguments only the OnResponse joins are called; the three listeners stay silent.
  ge.Raise(Objs{1});
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A"}));
  // Disabling a listener takes it off the event's list, so three become two.
  listeners[1]->setEnabled(false);
  EXPECT_EQ(ge.event_listeners.size(), 2u);
}

}  // namespace
