// The scene controller on the engine's real loads: requests through event assets, records per
// scene, parents and children, the queue and swap slot, the curtain driven by an Animator.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventController.h"
#include "game/scenes/EngineScenes.h"
#include "game/scenes/SceneController.h"
#include "game/scenes/SceneQueue.h"
#include "game/scenes/SceneSwap.h"
#include "game/scenes/SceneTypes.h"
#include "tests/support/Headless.h"

namespace {

using namespace Tamsel::SceneManagement;
using Tamsel::Events::EventObject;

// Hears the controller's animation-complete notice.
class CompletionProbe : public engine::Component {
 public:
  // Copies of the argument lists in order of arrival, so a test can check both how often the
  // notice came and who sent it.
  std::vector<Objs> heard;
  void Heard(const Objs& objs) { heard.push_back(objs); }
};

// The curtain's picture: what the interface layer's image will be.
class CurtainImage : public engine::Component {
 public:
  // Follows the opacity tracks of the curtain's clips: 0 shows the scene, 1 covers it. It starts
  // at 0, so the screen counts as uncovered before the first transition.
  float alpha = 0;
};

// Fixture that writes a small content tree, boots a scene holding the controller and its curtain,
// and lets tests speak to the controller through the same event assets that its links listen to.
class Scenes : public testing_support::HeadlessWithContent {
 public:
  // The order matters: types are registered and content is written first, because the load of Boot
  // at the end resolves classes, assets and events by the names in the JSON.
  Scenes() {
    engine::registerAnimationTypes(engine::registry());
    registerSceneTypes(engine::registry());
    engine::registry()
        .type<CompletionProbe, engine::Component>("Test.CompletionProbe")
        .handler<&CompletionProbe::Heard>("Heard");
    engine::registry()
        .type<CurtainImage, engine::Component>("Test.CurtainImage")
        .field<&CurtainImage::alpha>("alpha");
    // The curtain moves with this subsystem; one that the runtime already has is kept instead of
    // adding a second.
    if (!rt().subsystem<engine::AnimationSystem>())
      rt().addSubsystem(std::make_unique<engine::AnimationSystem>(rt()));

    // Stage2 exists in two folders, so its bare name is ambiguous and the path tells them apart;
    // Stage1 exists in one folder.
    for (const char* name : {"Menu", "Gameplay", "Shop", "Popup", "Game/Forest/Stage1",
                             "Game/Forest/Stage2", "Levels/Forest/Stage2"}) {
      content().write(std::string("scenes/") + name + ".json",
                      R"({"objects": [{"name": "Root"}]})");
    }
    // The file names are the keys: raise() looks the assets up under events/, and the controller's
    // links in Boot name the same files.
    for (const char* e : {"LoadScene", "LoadSceneAsync", "UnloadSceneAsync", "AnimationComplete"}) {
      content().write(std::string("assets/events/") + e + ".json",
                      R"({"class": "Tamsel.Events.EventObject"})");
    }
    // Shop is the one known scene that asks for the curtain, which is why the curtain tests load
    // it. Scenes missing here get a record when they are first requested.
    content().write("assets/scenes/Known.json",
                    R"({"class": "Tamsel.SceneManagement.SceneObject", "fields": {
      "data": [{"name": "Shop", "mode": "Additive", "doTransitionAnim": true}, {"name": "Menu"}]}})");
    // The curtain: covers in 0.5 s, loads, waits for "Open" to drop, uncovers in 0.5 s.
    content().write("assets/animation/CurtainCover.json",
                    R"({"class": "engine.AnimationClip", "fields": {
      "duration": 0.5, "opacity": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}],
      "events": [{"time": 0.5, "operation": "LoadSceneByAnimator"}]}})");
    // The event sits on the last key, so the completion notice goes out when the opacity is back
    // at 0 and not when the scene arrives.
    content().write("assets/animation/CurtainUncover.json",
                    R"({"class": "engine.AnimationClip", "fields": {
      "duration": 0.5, "opacity": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}],
      "events": [{"time": 0.5, "operation": "DoAnimationComplete"}]}})");
    // Cover needs both its exit time and a dropped "Open", so a slow load keeps the screen
    // covered. Uncover leaves on its exit time alone.
    content().write("assets/animation/Curtain.json",
                    R"({"class": "engine.AnimatorController", "fields": {
      "parameters": [{"name": "Open", "type": "Bool"}],
      "states": [{"name": "Hidden"}, {"name": "Cover", "clip": "asset:animation/CurtainCover"},
                 {"name": "Uncover", "clip": "asset:animation/CurtainUncover"}],
      "transitions": [
        {"from": "Hidden", "to": "Cover", "conditions": [{"parameter": "Open", "mode": "If"}]},
        {"from": "Cover", "to": "Uncover", "hasExitTime": true, "conditions": [{"parameter": "Open", "mode": "IfNot"}]},
        {"from": "Uncover", "to": "Hidden", "hasExitTime": true}]}})");
    // DontDestroyOnLoad keeps this object through single-mode loads, which replace Boot itself;
    // without it the fixture's raw pointers would dangle. The animator runs on unscaled time, so
    // the curtain does not depend on the game's time scale.
    content().write("scenes/Boot.json",
                    R"({"objects": [{"id": "controller", "name": "SceneController", "components": [
      {"class": "Tamsel.Collections.DontDestroyOnLoad"},
      {"class": "Test.CurtainImage"},
      {"class": "engine.Animator", "fields": {"controller": "asset:animation/Curtain", "unscaledTime": true}},
      {"class": "Tamsel.SceneManagement.SceneController", "fields": {
        "scenes": "asset:scenes/Known",
        "OnAnimationComplete": "asset:events/AnimationComplete",
        "OnLoadScene": {"list": [{"speaker": "asset:events/LoadScene", "eventName": "OnResponse"}]},
        "OnLoadSceneAsync": {"list": [{"speaker": "asset:events/LoadSceneAsync", "eventName": "OnResponse"}]},
        "OnUnloadSceneAsync": {"list": [{"speaker": "asset:events/UnloadSceneAsync", "eventName": "OnResponse"}]},
        "_animator": "#controller:engine.Animator"}}]}]})");

    auto boot = rt().scenes().load("Boot");
    EXPECT_TRUE(boot) << boot.error();
    engine::SceneObject* o = rt().findObject("SceneController");
    controller_ = o->getComponent<SceneController>();
    curtain_ = o->getComponent<CurtainImage>();
  }

  SceneController& controller() { return *controller_; }
  float curtain() const { return curtain_->alpha; }
  // Goes through the event asset instead of calling the controller, so the links made when the
  // controller is enabled are under test too.
  void raise(const char* request, const Objs& objs) {
    rt().assets().get<EventObject>(std::string("events/") + request)->Invoke(objs);
  }
  void load(const Objs& objs) { raise("LoadScene", objs); }
  void loadAsync(const Objs& objs) { raise("LoadSceneAsync", objs); }
  void unload(const std::string& name) { raise("UnloadSceneAsync", Objs{name}); }
  // A count and not a yes or no, because the same scene can be loaded additively more than once.
  // The name compared is the whole relative one, such as "Game/Forest/Stage1", not its last part.
  int copies(const std::string& name) {
    int n = 0;
    for (engine::Scene* s : rt().scenes().loaded())
      n += s->name() == name;
    return n;
  }
  // Looks up with find, so asking for an unknown scene returns null and adds no entry to the map.
  // The key is the name as requested: "Stage1" and "Game/Forest/Stage1" are separate records.
  std::shared_ptr<SceneData> record(const std::string& name) {
    auto it = controller().sceneMap.find(name);
    return it == controller().sceneMap.end() ? nullptr : it->second;
  }

  // Load mode, the second value of a request.
  static constexpr std::int32_t kSingle = 0, kAdditive = 1;
  // How the scene is held, the fourth value of a request. Both sets are 32-bit integers because a
  // request with another type in these places is refused.
  static constexpr std::int32_t kDefault = 0, kQueue = 1, kSwap = 2;

 private:
  SceneController* controller_ = nullptr;
  CurtainImage* curtain_ = nullptr;
};

TEST_F(Scenes, DefaultScenesLoadAtOnceOrOverAFrame) {
  // A load request lists name, mode, parent and kind; a fifth value, used for queues, is the
  // limit.
  load(Objs{"Menu", kAdditive, "", kDefault});
  EXPECT_EQ(copies("Menu"), 1);
  EXPECT_TRUE(record("Menu")->isLoaded);

  // An empty value in the parent's place counts as no parent, just like the empty string; a number
  // there would be refused.
  loadAsync(Objs{"Gameplay", kAdditive, engine::Value(), kDefault});
  EXPECT_EQ(copies("Gameplay"), 0);
  EXPECT_FALSE(record("Gameplay")->isLoaded);
  step();
  EXPECT_EQ(copies("Gameplay"), 1);
  EXPECT_TRUE(record("Gameplay")->isLoaded);

  // A synchronous scene is only marked not loaded; an asynchronous one goes a frame later.
  unload("Menu");
  unload("Gameplay");
  EXPECT_FALSE(record("Menu")->isLoaded);
  step();
  EXPECT_EQ(copies("Menu"), 1);
  EXPECT_EQ(copies("Gameplay"), 0);
  EXPECT_FALSE(record("Gameplay")->isLoaded);

  // The answer tells whether the scene has a record, not whether it was loaded: Menu is already
  // marked not loaded here and still gives true.
  EXPECT_FALSE(controller().UnloadSceneAsync("Nowhere"));
  EXPECT_TRUE(controller().UnloadSceneAsync("Menu"));
}

TEST_F(Scenes, QueueScenesEvictTheOldestOnlyUnderALimit) {
  // Four elements: no limit, nothing is evicted.
  for (const char* s : {"Menu", "Gameplay", "Game/Forest/Stage1"})
    loadAsync(Objs{s, kAdditive, "", kQueue});
  step();
  EXPECT_EQ(copies("Menu") + copies("Gameplay") + copies("Game/Forest/Stage1"), 3);
  EXPECT_EQ(SceneQueue::scenes().size(), 3u);

  // Limit 3 with three queued: the fourth scene's load starts, then the oldest goes.
  loadAsync(Objs{"Popup", kAdditive, "", kQueue, 3});
  // The unload is asynchronous as well, so the oldest scene is still present in the frame of the
  // request.
  EXPECT_EQ(copies("Menu"), 1);
  step();
  EXPECT_EQ(copies("Popup"), 1);
  EXPECT_EQ(copies("Menu"), 0);
  EXPECT_FALSE(record("Menu")->isLoaded);
  // Three queued, one added, one evicted: the size is back at the limit of 3, with the second
  // oldest now in front.
  ASSERT_EQ(SceneQueue::scenes().size(), 3u);
  EXPECT_EQ(SceneQueue::scenes().front()->name, "Gameplay");

  // Unloading a queued scene unloads the oldest queued one, whichever that is.
  unload("Popup");
  // Popup was named, but Gameplay is at the front of the queue and is the one that goes.
  step();
  EXPECT_EQ(copies("Gameplay"), 0);
  EXPECT_EQ(copies("Popup"), 1);
}

TEST_F(Scenes, AQueueThatEvictsASceneStillLoadingUnloadsItWhenItArrives) {
  // A limit of 1 makes the next queued request evict this scene while its load is still under way.
  loadAsync(Objs{"Menu", kAdditive, "", kQueue, 1});
  loadAsync(Objs{"Gameplay", kAdditive, "", kQueue, 1});  // evicts Menu before it exists
  // One frame lets the loads arrive, a second lets the unload started for the evicted scene
  // finish.
  step();
  step();
  EXPECT_EQ(copies("Menu"), 0);
  EXPECT_EQ(copies("Gameplay"), 1);
  EXPECT_FALSE(record("Menu")->isLoaded);
  // Further frames would expose a leftover waiting entry that loads or unloads something late.
  step(3);
  EXPECT_EQ(copies("Menu"), 0) << "nothing is left waiting";
}

TEST_F(Scenes, TheSwapSlotHoldsOneSceneAndReloadsTheCurrentOne) {
  loadAsync(Objs{"Menu", kAdditive, "", kSwap});
  step();
  EXPECT_EQ(copies("Menu"), 1);
  loadAsync(Objs{"Menu", kAdditive, "", kSwap});  // again: a second load, nothing unloaded
  step();
  // Requesting the current scene again adds a copy: 1 + 1 = 2.
  EXPECT_EQ(copies("Menu"), 2);
  loadAsync(Objs{"Gameplay", kAdditive, "", kSwap});
  step();
  EXPECT_EQ(copies("Gameplay"), 1);
  // Changing the slot unloads one copy of the old scene, not all of them: 2 - 1 = 1.
  EXPECT_EQ(copies("Menu"), 1);
  EXPECT_EQ(SceneSwap::current(), record("Gameplay"));
  unload("Gameplay");
  step();
  EXPECT_EQ(copies("Gameplay"), 0);
  // Unloading the scene in the slot empties the slot too, so the next swap has nothing to evict.
  EXPECT_EQ(SceneSwap::current(), nullptr);
}

TEST_F(Scenes, AChildWaitsForItsParentAndLeavesWithIt) {
  loadAsync(Objs{"Gameplay", kAdditive, "", kDefault});
  loadAsync(Objs{"Game/Forest/Stage1", kAdditive, "Gameplay", kDefault});
  // The record and its parent link exist from the moment of the request, before either scene is
  // loaded.
  auto stage = record("Game/Forest/Stage1");
  EXPECT_EQ(stage->Parent(), record("Gameplay"));
  step();  // the parent arrives and starts the child's load
  EXPECT_EQ(copies("Gameplay"), 1);
  EXPECT_EQ(copies("Game/Forest/Stage1"), 0);
  step();
  EXPECT_EQ(copies("Game/Forest/Stage1"), 1);
  EXPECT_TRUE(stage->isLoaded) << "found through its path";

  unload("Gameplay");
  step();  // the parent goes, and its child's unload starts
  EXPECT_EQ(copies("Gameplay"), 0);
  EXPECT_EQ(copies("Game/Forest/Stage1"), 1);
  step();
  EXPECT_EQ(copies("Game/Forest/Stage1"), 0);
  // The link is cut on both sides, so a later load of Gameplay would not bring the stage back.
  EXPECT_EQ(stage->Parent(), nullptr);
  EXPECT_TRUE(record("Gameplay")->children.empty());

  // A parent without a record is no parent.
  load(Objs{"Menu", kAdditive, "Nobody", kDefault});
  // Loaded within the call: an unknown parent is dropped instead of being waited for.
  EXPECT_EQ(copies("Menu"), 1);
}

TEST_F(Scenes, ScenesAreMatchedByNameOrByPath) {
  loadAsync(Objs{"Levels/Forest/Stage2", kAdditive, "", kDefault});
  step();
  engine::Scene* scene = rt().scenes().find("Levels/Forest/Stage2");
  ASSERT_NE(scene, nullptr);
  // The engine finds the scene by its relative path, while NameOf gives the last part without
  // folder or extension; a record may match either.
  EXPECT_EQ(EngineScenes::NameOf(*scene), "Stage2");
  EXPECT_EQ(EngineScenes::PathOf(*scene), "scenes/Levels/Forest/Stage2.json");
  EXPECT_TRUE(record("Levels/Forest/Stage2")->isLoaded);

  // By its own name: the first scene file of that name, found again by that name.
  loadAsync(Objs{"Stage1", kAdditive, "", kDefault});
  step();
  EXPECT_EQ(copies("Game/Forest/Stage1"), 1);
  // The record stays under the requested short name although the engine's scene carries the full
  // one, so the unload below must use the short name as well.
  EXPECT_TRUE(record("Stage1")->isLoaded);
  unload("Stage1");
  step();
  EXPECT_EQ(copies("Game/Forest/Stage1"), 0);
  EXPECT_FALSE(record("Stage1")->isLoaded);

  load(Objs{"Stage9", kAdditive, "", kDefault});  // no such scene: logged, stays not loaded
  EXPECT_FALSE(record("Stage9")->isLoaded);
}

TEST_F(Scenes, CurtainScenesWaitForTheCoveredScreen) {
  auto* animator = controller()._animator.get();
  ASSERT_NE(animator, nullptr);
  // Sits on the controller's own object, so it lives as long as the controller does.
  auto& probe = controller().sceneObject().addComponent<CompletionProbe>();
  Tamsel::Events::EventController::EventLinker(
      &probe, rt().assets().get<EventObject>("events/AnimationComplete"), "OnResponse", "Heard");

  loadAsync(Objs{"Shop", kAdditive, "", kDefault});
  // The request raises the flag and parks the scene; the load waits for the clip's event at 0.5 s.
  EXPECT_TRUE(animator->GetBool("Open"));
  advance(0.25f);
  EXPECT_EQ(copies("Shop"), 0);
  // Halfway through the 0.5 s clip a straight rise would give about 0.5; the loose bound allows
  // for the time spent leaving Hidden.
  EXPECT_GT(curtain(), 0.2f);
  advance(0.25f);  // covered: the clip's event asks for the load, which arrives a frame later
  EXPECT_EQ(curtain(), 1.f);
  step();
  EXPECT_EQ(copies("Shop"), 1);
  // The arrival drops "Open", which is the condition that lets Cover go on to Uncover.
  EXPECT_FALSE(animator->GetBool("Open"));
  EXPECT_TRUE(controller().transitionScenes.empty());
  EXPECT_TRUE(probe.heard.empty());

  // The uncovering clip takes 0.5 s; the extra 0.1 s covers the state changes around it.
  advance(0.6f);
  EXPECT_EQ(curtain(), 0.f);
  EXPECT_EQ(animator->currentState(), "Hidden");
  ASSERT_EQ(probe.heard.size(), 1u);
  EXPECT_EQ(probe.heard[0].object<SceneController>(0), &controller());
}

TEST_F(Scenes, ARestartingParentHoldsItsChildrenUntilItHasLoadedAgain) {
  loadAsync(Objs{"Shop", kSingle, "", kDefault});
  // Long enough for the whole curtain: 0.5 s to cover, a frame for the load, 0.5 s to uncover.
  advance(1.5f);
  loadAsync(Objs{"Popup", kAdditive, "Shop", kDefault});
  step();
  ASSERT_EQ(copies("Popup"), 1);
  auto shop = record("Shop");
  auto popup = record("Popup");

  loadAsync(Objs{"Shop", kSingle, "", kDefault});  // again, while loaded
  EXPECT_TRUE(shop->isRestarting);
  // Asked while the parent is parked behind the curtain, so the request is turned down and the
  // parent link survives for the reload.
  unload("Popup");
  step();
  EXPECT_EQ(copies("Popup"), 1) << "a child of a restarting scene does not unload";
  EXPECT_EQ(popup->Parent(), shop);

  // The single-mode load replaces every scene; the child comes back once its parent is in.
  advance(0.6f);
  EXPECT_FALSE(shop->isRestarting);
  EXPECT_EQ(copies("Shop"), 1);
  // One and not two: the single-mode load removed the old copy, and the parent's arrival brought a
  // new one.
  EXPECT_EQ(copies("Popup"), 1);
  EXPECT_TRUE(popup->isLoaded);
}

TEST_F(Scenes, WithoutACurtainCurtainScenesLoadAtOnce) {
  // Shop's record still asks for the transition; with no animator to send the clip's event,
  // waiting for it would never end, so the load skips the parking list.
  controller()._animator = nullptr;
  loadAsync(Objs{"Shop", kAdditive, "", kDefault});
  step();
  EXPECT_EQ(copies("Shop"), 1);
  EXPECT_TRUE(controller().transitionScenes.empty());
}

TEST_F(Scenes, ADisabledControllerHearsNothingAndEnablingAgainJoinsOnce) {
  controller().setEnabled(false);
  load(Objs{"Menu", kAdditive, "", kDefault});
  EXPECT_EQ(copies("Menu"), 0);
  controller().setEnabled(true);
  load(Objs{"Menu", kAdditive, "", kDefault});
  // Each default load adds a copy, so a controller linked twice after enabling would show 2 here.
  EXPECT_EQ(copies("Menu"), 1);
}

TEST_F(Scenes, MalformedRequestsChangeNothing) {
  // These lists are too short, hold a wrong type (text or a float for a number, a number for the
  // parent, a bool for the name), go out of range (mode 2, kind 7) or have an empty name.
  const std::vector<Objs> requests = {
      Objs{},
      Objs{"Menu"},
      Objs{"Menu", kAdditive, ""},
      Objs{"Menu", "1", "", kDefault},
      Objs{"Menu", kAdditive, 5, kDefault},
      Objs{"Menu", kAdditive, "", 7},
      Objs{"Menu", 2, "", kDefault},
      Objs{"Menu", kAdditive, "", 1.f},
      Objs{"", kAdditive, "", kDefault},
      Objs{true, kAdditive, "", kDefault},
  };
  const auto known = controller().sceneMap.size();
  for (const Objs& r : requests) {
    load(r);
    loadAsync(r);
    // An unload reads just the name, so some of these lists are valid for it; Menu is not loaded,
    // and nothing changes.
    raise("UnloadSceneAsync", r);
  }
  step();
  EXPECT_EQ(copies("Menu"), 0);
  // Menu already has a record, so growth here would mean that the empty or the boolean name had
  // been given one.
  EXPECT_EQ(controller().sceneMap.size(), known);

  // A scene that does not exist is logged by the engine's answer; its record stays not loaded.
  load(Objs{"Missing", kAdditive, "", kDefault});
  loadAsync(Objs{"Missing", kAdditive, "", kQueue});
  step();
  EXPECT_FALSE(record("Missing")->isLoaded);
}

TEST_F(Scenes, AParentThatDependsOnItsChildIsRefused) {
  // Loading a scene under itself, or under its own child, would wait for ever and reload itself
  // on every arrival.
  load(Objs{"Menu", kAdditive, "Menu", kDefault});
  EXPECT_EQ(copies("Menu"), 1);
  // The link is refused but the load is not: the scene comes in as if it had been requested
  // without a parent.
  EXPECT_EQ(record("Menu")->Parent(), nullptr);

  loadAsync(Objs{"Gameplay", kAdditive, "", kDefault});
  loadAsync(Objs{"Popup", kAdditive, "Gameplay", kDefault});
  // Popup already hangs under Gameplay, so this link would close a circle. It is dropped, and the
  // earlier link stays.
  loadAsync(Objs{"Gameplay", kAdditive, "Popup", kDefault});
  EXPECT_EQ(record("Gameplay")->Parent(), nullptr);
  EXPECT_EQ(record("Popup")->Parent(), record("Gameplay"));
  // Both requests for Gameplay load it; each arrival loads its child.
  step(3);
  EXPECT_EQ(copies("Gameplay"), 2);
  EXPECT_EQ(copies("Popup"), 2);
}

TEST_F(Scenes, KnownScenesStartFresh) {
  auto shop = record("Shop");
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->doTransitionAnim);
  EXPECT_EQ(shop->mode, engine::LoadMode::Additive);
  EXPECT_FALSE(shop->isLoaded);
  // The queue and the slot are reached through static calls and not through a controller, so state
  // left by an earlier one would show here.
  EXPECT_TRUE(SceneQueue::scenes().empty());
  EXPECT_EQ(SceneSwap::current(), nullptr);
}

}  // namespace
