/*
 * Checks how game events become analytics and social calls. An entry ties a speaker's named event
 * to a handler on EventAnalyticsController; raising the event makes the controller read the listed
 * members, log to analytics and raise its own event, which SocialEventBridge passes on to the
 * social service. Both services record their calls in a store, and the tests read them back from
 * there. Links are made when a component is enabled, so entries are filled in while it is off.
 * Service start-up finishes on other threads, so tests that need it step frames until it has
 * arrived.
 */
#include "engine/core/TypeBuilder.h"
#include "engine/services/ServiceStore.h"
#include "engine/services/SocialSdk.h"
#include "game/core/EventObject.h"
#include "game/services/EventAnalyticsController.h"
#include "game/services/ServiceStartup.h"
#include "game/services/SocialAnalytics.h"
#include "tests/support/Headless.h"

#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::services::RecordedCall;
using engine::services::ServiceValue;
using testing_support::Headless;

// A speaker with a named event and members of the kinds analytics reads.
class MatchProbe : public engine::Component {
 public:
  // Found by its registered name: an entry that says "OnMatchEnd" is linked to this event.
  Tamsel::Events::EventAction OnMatchEnd;
  float ratio = 0.1f;
  std::int32_t trophies = 7;
  engine::Ref<engine::Object> opponent;  // left empty
  std::string arena() const { return "Arena2"; }
};

class Analytics : public Headless {
 protected:
  Analytics() {
    engine::registry()
        .type<MatchProbe, engine::Component>("Test.MatchProbe")
        .event<&MatchProbe::OnMatchEnd>("OnMatchEnd")
        .field<&MatchProbe::ratio>("ratio")
        .field<&MatchProbe::trophies>("trophies")
        .field<&MatchProbe::opponent>("opponent")
        .property<&MatchProbe::arena>("arena");
  }
  // The store is reached through a free function and not through the fixture, so it is closed here
  // instead of staying open into the next test.
  ~Analytics() override { engine::services::closeStore(); }

  static LogParameter member(engine::Object* c, std::string field, std::string display) {
    LogParameter p;
    p.component = c;
    p.fieldName = std::move(field);
    p.displayName = std::move(display);
    return p;
  }
  static EventAnalyticsData logEntry(engine::Object* speaker, std::string event, std::string name,
                                     std::vector<LogParameter> parameters) {
    // Type and listener keep their defaults, which gives an entry that logs through the controller
    // itself. An entry that calls a handler sets both.
    EventAnalyticsData d;
    d.eventData.speaker = speaker;
    d.eventData.eventName = std::move(event);
    d.eventData.eventHandler = "DoLogEvent";
    d.log.name = std::move(name);
    d.log.parameters = std::move(parameters);
    return d;
  }
  // A controller on an inactive object, configured, then switched on.
  EventAnalyticsController& controller(std::vector<EventAnalyticsData> entries) {
    engine::SceneObject& o = object("Analytics");
    o.setActive(false);
    auto& c = o.addComponent<EventAnalyticsController>();
    c.events.data = std::move(entries);
    o.setActive(true);
    return c;
  }
  std::vector<RecordedCall> calls(const std::string& service) {
    auto* s = engine::services::store();
    // A missing store and a failed read both come back as an empty list, just like a service
    // without calls.
    if (!s) return {};
    auto r = s->calls(service, 0);
    return r ? r.value() : std::vector<RecordedCall>{};
  }
  static ServiceValue valueOf(const RecordedCall& call, const std::string& name) {
    for (const auto& p : call.parameters) {
      if (p.name == name) return p.value;
    }
    // A value that no test expects, so an absent parameter fails the comparison and is named in
    // its message.
    return std::string("<missing>");
  }
  // Steps frames until `done` holds (the services complete on threads of their own).
  template <class P>
  bool until(P done) {
    // The condition is tested before each frame, so one that already holds costs nothing.
    // Otherwise the loop gives up after 500 rounds of at least 2 ms sleep, about a second or more,
    // and the last check decides the result.
    for (int i = 0; i < 500 && !done(); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static bool socialReady() { return engine::services::SocialSdk::isInitialized(); }
};

TEST_F(Analytics, ParametersReachBothServicesWithTheirTypes) {
  auto& probe = add<MatchProbe>("Probe");
  LogParameter manual;
  // A manual parameter names no component; its text is sent as it stands, so "42" arrives as a
  // string and not as a number.
  manual.type = AnalyticalFieldType::Manual;
  manual.value = "42";
  manual.displayName = "mode";
  auto& c = controller(
      {logEntry(&probe, "OnMatchEnd", "match_end",
                {member(&probe, "ratio", "ratio"), member(&probe, "trophies", "trophies"),
                 member(&probe, "opponent", "rival"), member(&probe, "arena", "arena"), manual})});
  add<SocialEventBridge>("Bridge").DoLogCustomEvent.list.push_back([] {
    Tamsel::Events::EventData e;
    e.eventName = "OnCustomLog";
    return e;
  }());
  // The bridge's speaker is the controller's class-wide event.
  auto& bridge = *rt().findFirst<SocialEventBridge>();
  // The bridge was enabled before its entry had a speaker. Setting the speaker between a disable
  // and an enable makes the link anew with the controller as its source.
  bridge.onDisable();
  bridge.DoLogCustomEvent.list[0].speaker = &c;
  bridge.onEnable();
  engine::services::SocialSdk::init(rt(), {});
  // Without this wait the bridge would drop the event, since it sends nothing before the SDK is
  // ready.
  ASSERT_TRUE(until(socialReady));

  // One raise has to produce both calls: the controller logs first-hand, and the bridge hears the
  // controller.
  probe.OnMatchEnd.raise(Objs{});

  const auto analytics = calls("analytics");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0].event, "match_end");
  const auto social = calls("social");
  ASSERT_EQ(social.size(), 1u);
  EXPECT_EQ(social[0].event, "match_end");
  struct Case {
    const char* name;
    ServiceValue analytics, social;
  };
  // The services take different number types. Analytics gets a 64-bit integer and a double, social
  // the member's own 32-bit integer and float. The double must be exactly 0.1, whereas a plain
  // widening of 0.1f would give about 0.100000001.
  for (const Case& k : {
           Case{"ratio", 0.1, 0.1f},
           Case{"trophies", std::int64_t(7), std::int32_t(7)},
           Case{"arena", std::string("Arena2"), std::string("Arena2")},
           Case{"mode", std::string("42"), std::string("42")},
       }) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(valueOf(analytics[0], k.name), k.analytics);
    EXPECT_EQ(valueOf(social[0], k.name), k.social);
  }
  // An empty member goes to analytics as "null" under the member's name.
  EXPECT_EQ(valueOf(analytics[0], "opponent"), ServiceValue(std::string("null")));
  // The text that was read is also written back into the entry; index 2 is the opponent parameter.
  EXPECT_EQ(c.events.data[0].log.parameters[2].value, "null");
}

TEST_F(Analytics, ReEnablingLeavesOneLoggerPerEntry) {
  auto& probe = add<MatchProbe>("Probe");
  auto& c = controller(
      {logEntry(&probe, "OnMatchEnd", "a", {}), logEntry(&probe, "OnMatchEnd", "b", {})});
  // With the first activation this makes three enables. If disabling left its links behind, two
  // entries would amount to 6 handlers and 6 calls instead of 2 and 2.
  for (int i = 0; i < 2; ++i) {
    c.setEnabled(false);
    c.setEnabled(true);
  }
  probe.OnMatchEnd.raise(Objs{});
  EXPECT_EQ(probe.OnMatchEnd.size(), 2u);
  EXPECT_EQ(calls("analytics").size(), 2u);
  c.setEnabled(false);
  EXPECT_TRUE(probe.OnMatchEnd.empty());
}

// Entry 0 is good, entry 1 names an event the probe does not have, entry 2 a handler the
// controller does not have, and entry 3 a member that does not exist.
TEST_F(Analytics, AttachingStopsAtABadEntryAndTheCheckNamesIt) {
  auto& probe = add<MatchProbe>("Probe");
  auto badHandler = logEntry(&probe, "OnMatchEnd", "c", {});
  badHandler.eventData.eventHandler = "DoLog";
  auto& c = controller({logEntry(&probe, "OnMatchEnd", "a", {}),
                        logEntry(&probe, "OnMatchStart", "b", {}), badHandler,
                        logEntry(&probe, "OnMatchEnd", "d", {member(&probe, "score", "score")})});
  // Only "a" is logged: linking ends at entry 1, so entry 3 is not linked either, although its
  // event and handler both exist.
  probe.OnMatchEnd.raise(Objs{});
  const auto logged = calls("analytics");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].event, "a");
  // The check, unlike the linking, goes on past a bad entry and reports all three. Entries are
  // counted from 0, so "entry 1" is the second.
  const auto problems = c.Problems();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("entry 1"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("OnMatchStart"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("'DoLog'"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("'score'"), std::string::npos) << problems[2];
}

// A name that matches no member holds back the whole event. That differs from a member that exists
// but is empty, which is sent as "null".
TEST_F(Analytics, AParameterNamingNoMemberKeepsTheEventFromBeingLogged) {
  auto& probe = add<MatchProbe>("Probe");
  controller({logEntry(&probe, "OnMatchEnd", "a", {member(&probe, "score", "score")})});
  probe.OnMatchEnd.raise(Objs{});
  EXPECT_TRUE(calls("analytics").empty());
}

TEST_F(Analytics, EventEntriesCallTheListenersHandlerWhateverItsCase) {
  auto& probe = add<MatchProbe>("Probe");
  // Starts without entries because the entry needs the controller's own address as its listener.
  // The data is then exchanged while the controller is off, and enabling it makes the link.
  auto& c = controller({});
  EventAnalyticsData e;
  e.type = AnalyticalDataType::Event;
  e.eventData.speaker = &probe;
  e.eventData.eventName = "OnMatchEnd";
  e.eventData.listener = &c;
  e.eventData.eventHandler = "douserid";
  c.setEnabled(false);
  c.events.data = {e};
  c.setEnabled(true);
  // A segment change is raised as (sender, id); a bare id works as well.
  probe.OnMatchEnd.raise(Objs{engine::Value(&probe), "AdWhaleUser"});
  probe.OnMatchEnd.raise(Objs{"PaidUser"});
  const auto settings = calls("analytics_settings");
  std::vector<ServiceValue> ids, properties;
  // Each raise sets the user id and also a user property holding the same id, so the two lists
  // must match. Other settings calls are passed over.
  for (const RecordedCall& call : settings) {
    if (call.event == "setUserId") ids.push_back(valueOf(call, "id"));
    if (call.event == "setUserProperty" &&
        valueOf(call, "name") == ServiceValue(std::string("DevUserID")))
      properties.push_back(valueOf(call, "value"));
  }
  const std::vector<ServiceValue> expected = {std::string("AdWhaleUser"), std::string("PaidUser")};
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(properties, expected);
}

TEST_F(Analytics, TheDependencyCheckCompletesOnTheMainThread) {
  auto& ready = rt().assets().create<Tamsel::Events::EventObject>("OnAnalyticsInit");
  // A default thread id stands for no thread, so it serves as the "not raised yet" mark that the
  // wait below looks for.
  std::thread::id raisedOn;
  struct Listener {
    // The event calls a plain function with the registered target as its first argument; here that
    // is the address of raisedOn.
    static void on(void* t, const Objs&) {
      *static_cast<std::thread::id*>(t) = std::this_thread::get_id();
    }
  };
  ready.OnResponse.add({&raisedOn, &Listener::on, {}});
  engine::SceneObject& o = object("Analytics");
  o.setActive(false);
  o.addComponent<EventAnalyticsController>().OnAnalyticsInit = &ready;
  o.setActive(true);
  ASSERT_TRUE(until([&] { return raisedOn != std::thread::id(); }));
  // The frames are stepped on this thread, so equality shows that the result was handed over to a
  // frame and not raised from the checking thread.
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
  const auto settings = calls("analytics_settings");
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0].event, "setAnalyticsCollectionEnabled");
}

TEST_F(Analytics, SocialEventsAreDroppedBeforeTheSdkIsReadyAndTheLaunchIsAlwaysSent) {
  auto& bridge = add<SocialEventBridge>("Bridge");
  auto list = std::make_shared<std::vector<LogParameter>>(2);
  (*list)[0].type = (*list)[1].type = AnalyticalFieldType::Manual;
  (*list)[0].displayName = (*list)[1].displayName = "same";
  (*list)[0].value = "first";
  (*list)[1].value = "second";
  // The second element is an empty set of service parameters, so the one parameter that social
  // receives below comes from the list in the third.
  const Objs logged{"e",
                    engine::SharedRef::of(std::make_shared<engine::services::ServiceParameters>()),
                    engine::SharedRef::of(list)};
  bridge.LogCustomEvent(logged);
  add<SocialAnalyticsController>("Launch").LogCompleteEvent(Objs{});
  // The bridge's event is missing, while the launch event got through before any initialization.
  EXPECT_EQ(calls("social").size(), 1u) << "the launch event, sent without the SDK";

  engine::services::SocialSdk::init(rt(), {});
  ASSERT_TRUE(until(socialReady));
  bridge.LogCustomEvent(logged);
  const auto social = calls("social");
  // Two calls and not three: the event logged before the SDK was ready is dropped for good, not
  // kept and sent later.
  ASSERT_EQ(social.size(), 2u);
  EXPECT_EQ(social[0].event, "CustomAppLaunched");
  ASSERT_EQ(social[1].parameters.size(), 1u) << "a repeated display name is sent once";
  EXPECT_EQ(social[1].parameters[0].value, ServiceValue(std::string("first")));
}

TEST(DecimalDouble, KeepsSevenSignificantDigits) {
  EXPECT_EQ(decimalDouble(0.1f), 0.1);
  EXPECT_EQ(decimalDouble(0.123456789f), 0.1234568);
  EXPECT_EQ(decimalDouble(3.f), 3.0);
}

}  // namespace
