// A content scene wiring speakers to listeners through every kind of link entry.
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventObject.h"
#include "game/core/GameEvent.h"
#include "game/core/RegisterEvent.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::HeadlessWithContent;

// A listening component in the game's style: a Do... request registered while enabled.
class Door : public engine::Component {
 public:
  // Filled from the scene file through the registered field. Its entries name no listener or
  // handler; onEnable supplies both when it registers them.
  Tamsel::Events::RegisterEvent DoOpen;
  std::vector<Objs> opened;
  std::vector<Objs> knocked;

  void onEnable() override { DoOpen.Register(this, "Open"); }
  void onDisable() override { DoOpen.Unregister(); }
  void Open(const Objs& objs) { opened.push_back(objs); }
  void Knock(const Objs& objs) { knocked.push_back(objs); }
};

class EventScene : public HeadlessWithContent {
 public:
  EventScene() {
    // Must come before the scene is loaded, because the file refers to the class and to Knock by
    // these strings.
    engine::registry()
        .type<Door, engine::Component>("Test.Door")
        .field<&Door::DoOpen>("DoOpen")
        .handler<&Door::Open>("Open")
        .handler<&Door::Knock>("Knock");
    // Two speaker classes that share the event name OnResponse, so the same kind of entry can join
    // either.
    content().write("assets/bell.json", R"({"class": "Tamsel.Events.EventObject"})");
    content().write("assets/horn.json", R"({"class": "Kestrune.Events.GameEvent"})");
    // The door's own entries rely on Door::onEnable for their listener. The Wiring entry names it:
    // "#door:Test.Door" picks the component, while "#door" alone is the scene object.
    content().write("scenes/Doors.json", R"({"objects": [
      {"id": "door", "name": "Door", "components": [{"class": "Test.Door", "fields": {"DoOpen": {"list": [
        {"speaker": "asset:bell", "eventName": "OnResponse"},
        {"speaker": "asset:bell", "eventName": "OnResponse", "dataType": "None"},
        {"speaker": "asset:bell", "eventName": "OnResponse", "dataType": "String", "stringValue": "hi"},
        {"speaker": "asset:bell", "eventName": "OnResponse", "dataType": "Bool", "boolValue": true},
        {"speaker": "asset:horn", "eventName": "OnResponse", "dataType": "Int", "intValue": 7},
        {"speaker": "asset:horn", "eventName": "OnResponse", "dataType": "Float", "floatValue": 0.5},
        {"speaker": "asset:horn", "eventName": "OnResponse", "dataType": "Object", "objValue": "#door"}]}}}]},
      {"id": "wiring", "name": "Wiring", "components": [{"class": "Tamsel.Events.EventListener", "fields": {
        "events": {"list": [{"speaker": "asset:bell", "eventName": "OnResponse", "listener": "#door:Test.Door",
                             "eventHandler": "Knock", "dataType": "Int", "intValue": 3}]}}}]}
    ]})");
  }
};

TEST_F(EventScene, EveryEntryDeliversWhatItsDataTypeSays) {
  auto scene = rt().scenes().load("Doors");
  ASSERT_TRUE(scene) << scene.error();
  auto* door = scene.value()->find("Door")->getComponent<Door>();
  auto* bell = rt().assets().get<Tamsel::Events::EventObject>("bell");
  auto* horn = rt().assets().get<Kestrune::Events::GameEvent>("horn");
  // The bell is raised first and joins run in list order, so its four entries fill opened[0] to
  // opened[3] and the horn's three fill [4] to [6]. The first entry gives no data type and passes
  // "ring" through.
  bell->Invoke(Objs{"ring"});
  horn->Raise();
  ASSERT_EQ(door->opened.size(), 7u);
  EXPECT_EQ(door->opened[0].get<std::string>(0), "ring");
  EXPECT_TRUE(door->opened[1].empty());
  EXPECT_EQ(door->opened[2].get<std::string>(0), "hi");
  EXPECT_EQ(door->opened[3].get<bool>(0), true);
  EXPECT_EQ(door->opened[4].get<std::int32_t>(0), 7);
  EXPECT_EQ(door->opened[5].get<float>(0), 0.5f);
  EXPECT_EQ(door->opened[6].object<engine::SceneObject>(0), &door->sceneObject());
  ASSERT_EQ(door->knocked.size(), 1u);
  EXPECT_EQ(door->knocked[0].get<std::int32_t>(0), 3);

  // Disabled, the door hears nothing; the EventMap entry follows its own component.
  door->setEnabled(false);
  // Disabling Door removes only the joins Door made. The Wiring listener is still enabled, so
  // Knock runs on the disabled component and its count goes from 1 to 2.
  bell->Invoke(Objs{"ring"});
  EXPECT_EQ(door->opened.size(), 7u);
  EXPECT_EQ(door->knocked.size(), 2u);
  // Deactivating the object that holds the EventListener takes that join away as well, so the next
  // raise adds no knock.
  scene.value()->find("Wiring")->setActive(false);
  bell->Invoke();
  EXPECT_EQ(door->knocked.size(), 2u);
}

}  // namespace
