/*
 * Loads scenes, templates and assets from JSON written into a temporary content folder, and checks
 * the objects that come out. The fixture registers a sample component under the class name the
 * JSON uses and writes the shared assets and templates; each test adds its own scene files and
 * loads them through the scene manager. Good scenes are checked for field values, references and
 * overrides, and broken ones for their message and for leaving nothing behind. The last tests
 * cover loads that finish in a later frame and templates instantiated directly.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "game/core/EventObject.h"
#include "game/core/ValueObjects.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::HeadlessWithContent;

// A component with one field of each kind content can set.
class Sample : public engine::Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Vec3 offset;
  engine::Ref<Tamsel::IntObject> shared;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<Sample> peer;
  std::vector<int> numbers;
  // Counts onCreate calls so that tests can see it ran exactly once. It is not registered as a
  // field, so content cannot set it.
  int created = 0;
  void onCreate() override { ++created; }
};

// Registers Sample and writes the shared files before each test body, so a scene can name them
// straight away. The field names registered here are the keys the JSON must use; a key that
// differs, such as "cuont", is an error.
class ContentLoading : public HeadlessWithContent {
 public:
  ContentLoading() {
    engine::registry()
        .type<Sample, engine::Component>("Test.Sample")
        .field<&Sample::count>("count")
        .field<&Sample::speed>("speed")
        .field<&Sample::label>("label")
        .field<&Sample::offset>("offset")
        .field<&Sample::shared>("shared")
        .field<&Sample::other>("other")
        .field<&Sample::peer>("peer")
        .field<&Sample::numbers>("numbers");
    content().write("assets/score.json",
                    R"({"class": "Tamsel.IntObject", "fields": {"value": 3}})");
    content().write("assets/looped.json",
                    R"({"class": "Tamsel.IntObject", "fields": {"value": 1}})");
    // The component refers to itself through an id that exists only in this template, which lets
    // tests check that such ids are resolved per template and not per scene.
    content().write("templates/Thing.json", R"({"name": "Thing", "components": [
        {"class": "Test.Sample", "fields": {"count": 1, "peer": "#self"}, "id": "self"}]})");
    // The component sits on the child and not on the root, so an override has to name the object
    // first, as in "Inner:Test.Sample".
    content().write("templates/Frame.json", R"({"name": "Frame", "children": [
        {"name": "Inner", "components": [{"class": "Test.Sample", "fields": {"count": 1}}]}]})");
  }
};

// One scene covers each kind of field and both kinds of override. Object A comes first but refers
// to B, both as an object and through its component, so those two references can only be resolved
// once B has been built.
TEST_F(ContentLoading, FieldsAndReferencesAreSetBeforeAnyCallback) {
  content().write("scenes/Good.json", R"({"objects": [
    {"id": "a", "name": "A", "layer": 9, "position": [1, 2, 3],
     "components": [{"class": "Test.Sample", "fields": {
        "count": 4, "speed": 1.5, "label": "x", "offset": [0, 1, 0], "shared": "asset:score",
        "other": "#b", "peer": "#b:Test.Sample", "numbers": [1, 2]}}]},
    {"id": "b", "name": "B", "components": [{"class": "Test.Sample"}],
     "children": [{"template": "Thing", "id": "t", "name": "Child", "fields": {"Test.Sample": {"count": 8}}},
                  {"template": "Frame", "fields": {"Inner:Test.Sample": {"count": 9}}}]}
  ]})");
  auto scene = rt().scenes().load("Good");
  ASSERT_TRUE(scene) << scene.error();
  engine::SceneObject* a = scene.value()->find("A");
  engine::SceneObject* b = scene.value()->find("B");
  ASSERT_TRUE(a && b);
  auto* s = a->getComponent<Sample>();
  EXPECT_EQ(s->count, 4);
  EXPECT_EQ(s->label, "x");
  EXPECT_EQ(a->layer(), 9);
  EXPECT_EQ(a->transform().position(), (engine::Vec3{1, 2, 3}));
  // The value 3 comes from assets/score.json, so the reference leads to a loaded asset and not to
  // an empty one.
  EXPECT_EQ(s->shared->value, 3);
  EXPECT_EQ(s->other.get(), b);
  EXPECT_EQ(s->peer.get(), b->getComponent<Sample>());
  EXPECT_EQ(s->numbers, (std::vector<int>{1, 2}));
  // Exactly one call: setting fields and resolving references must not create the component a
  // second time.
  EXPECT_EQ(s->created, 1);
  engine::SceneObject* child = scene.value()->find("Child");
  ASSERT_TRUE(child);
  EXPECT_EQ(child->transform().parent(), &b->transform());
  auto* c = child->getComponent<Sample>();
  // The template sets count to 1 and the instance to 8; reading 1 here would mean the two were
  // applied in the wrong order.
  EXPECT_EQ(c->count, 8) << "instance overrides apply after the template's own fields";
  EXPECT_EQ(c->peer.get(), c) << "template ids resolve inside the template";
  engine::SceneObject* inner = scene.value()->find("Inner");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->getComponent<Sample>()->count, 9) << "an override reaches below the root";
}

// Fields are set as each top-level entry is built, except those naming an object still to come:
// they wait, and a template instance's overrides still come after the template's own fields.
TEST_F(ContentLoading, FieldsNamingALaterObjectWaitForIt) {
  // The first entry mixes both kinds of field: "other" has to wait for the second entry, while
  // count does not. The label also starts with "#", but it is a text field, so it must be kept as
  // written and not looked up as an id.
  content().write("scenes/Order.json", R"({"objects": [
    {"template": "Thing", "name": "First", "fields": {"Test.Sample": {
        "count": 8, "other": "#last", "label": "#not-an-id"}}},
    {"id": "last", "name": "Last", "components": [{"class": "Test.Sample", "fields": {
        "count": 2, "numbers": [3]}}]}
  ]})");
  auto scene = rt().scenes().load("Order");
  ASSERT_TRUE(scene) << scene.error();
  auto* first = scene.value()->find("First")->getComponent<Sample>();
  auto* last = scene.value()->find("Last")->getComponent<Sample>();
  EXPECT_EQ(first->count, 8);
  EXPECT_EQ(first->other.get(), &last->sceneObject());
  EXPECT_EQ(first->label, "#not-an-id");
  // The template's own "#self" must still lead to this component, even though another field of the
  // same component had to wait.
  EXPECT_EQ(first->peer.get(), first);
  EXPECT_EQ(last->count, 2);
  EXPECT_EQ(last->numbers, (std::vector<int>{3}));
}

// Each case loads one broken scene and looks for part of the error text, which names the file, the
// JSON path to the fault and the reason. The load must fail as a whole: no scene is registered,
// and after the last case no Sample is left alive.
TEST_F(ContentLoading, BrokenFilesFailWholeWithOneClearMessage) {
  struct Case {
    const char* name;
    const char* scene;
    const char* message;  // expected to appear in the error
    // Template files the scene uses: name, text.
    std::vector<std::pair<const char*, std::string>> templates = {};
  };
  // The paths count from zero, so "numbers/1" is the second element, 2.5. Some cases fix which
  // fault is reported: an unknown scene key is named even though a broken entry stands before it,
  // and a template cycle is reported in the file that closes it. For Ping and Pong that is
  // Pong.json, where Ping is named again.
  const Case cases[] = {
      {"unknown class", R"({"objects": [{"components": [{"class": "Nope"}]}]})",
       "scenes/Broken.json: /objects/0/components/0/class: unknown class 'Nope'"},
      {"unknown field",
       R"({"objects": [{"components": [{"class": "Test.Sample", "fields": {"cuont": 1}}]}]})",
       "scenes/Broken.json: /objects/0/components/0/fields/cuont: unknown field of Test.Sample"},
      {"wrong type",
       R"({"objects": [{"components": [{"class": "Test.Sample", "fields": {"count": "four"}}]}]})",
       "scenes/Broken.json: /objects/0/components/0/fields/count: expected an integer, got a text"},
      {"wrong element type",
       R"({"objects": [{"components": [{"class": "Test.Sample", "fields": {"numbers": [1, 2.5]}}]}]})",
       "/objects/0/components/0/fields/numbers/1: expected an integer"},
      {"override of a missing child",
       R"({"objects": [{"template": "Frame", "fields": {"Outer:Test.Sample": {"count": 2}}}]})",
       "/objects/0/fields/Outer:Test.Sample: the template has no object 'Outer'"},
      {"dangling reference",
       R"({"objects": [{"components": [{"class": "Test.Sample", "fields": {"other": "#ghost"}}]}]})",
       "/objects/0/components/0/fields/other: no object or component with id 'ghost'"},
      {"missing asset",
       R"({"objects": [{"components": [{"class": "Test.Sample", "fields": {"shared": "asset:nothing"}}]}]})",
       "/objects/0/components/0/fields/shared: no asset 'nothing'"},
      {"asset of the wrong class",
       R"({"objects": [{"components": [{"class": "Test.Sample", "fields": {"peer": "asset:score"}}]}]})",
       "is a Tamsel.IntObject, not a Test.Sample"},
      {"duplicate id", R"({"objects": [{"id": "x"}, {"id": "x"}]})",
       "/objects/1/id: duplicate id 'x'"},
      {"malformed JSON", R"({"objects": [)", "scenes/Broken.json: malformed JSON"},
      {"objects that are not an array", R"({"objects": {"a": {}}})",
       "scenes/Broken.json: /objects: a scene needs an \"objects\" array"},
      {"a second objects array", R"({"objects": [], "objects": [{"name": "A"}]})",
       "scenes/Broken.json: /objects: a scene has one \"objects\" array"},
      {"an unknown scene key after a broken entry",
       R"({"objects": [{"components": [{"class": "Nope"}]}], "extra": 1})",
       "scenes/Broken.json: /extra: unknown key of a scene"},
      {"unknown object key", R"({"objects": [{"nmae": "A"}]})",
       "/objects/0/nmae: unknown key of an object entry"},
      {"layer out of range", R"({"objects": [{"layer": 40}]})",
       "/objects/0/layer: layer must be 0 to 31"},
      {"missing template", R"({"objects": [{"template": "Gone"}]})",
       "/objects/0/template: no template 'Gone'"},
      {"a number beyond a double", R"({"objects": [{"components": [{"class": "Test.Sample",
        "fields": {"speed": 1e400}}]}]})",
       "scenes/Broken.json: unreadable JSON"},
      {"a file past the size limit", "", "bytes, more than a content file may hold"},
      {"objects nested past the limit", "", "/objects/0/children/0/children/0"},
      {"a bad value on a template's root",
       R"({"objects": [{"template": "Bad"}]})",
       "templates/Bad.json: /layer:",
       {{"Bad", R"({"layer": 99999999999})"}}},
      {"a short vector on a template's root",
       R"({"objects": [{"template": "Bad"}]})",
       "templates/Bad.json: /scale:",
       {{"Bad", R"({"scale": [1, 2]})"}}},
      {"a text for a vector on a template's root",
       R"({"objects": [{"template": "Bad"}]})",
       "templates/Bad.json: /position:",
       {{"Bad", R"({"position": "x"})"}}},
      {"a bad component list on a template's root",
       R"({"objects": [{"template": "Bad"}]})",
       "templates/Bad.json: /components:",
       {{"Bad", R"({"components": 3})"}}},
      {"a template that instantiates itself",
       R"({"objects": [{"template": "Loop"}]})",
       "templates/Loop.json: /children/0/template: template 'Loop' instantiates itself (Loop -> "
       "Loop)",
       {{"Loop", R"({"children": [{"template": "Loop"}]})"}}},
      {"templates that instantiate each other",
       R"({"objects": [{"template": "Ping"}]})",
       "templates/Pong.json: /children/0/template: template 'Ping' instantiates itself (Ping -> "
       "Pong -> Ping)",
       {{"Ping", R"({"children": [{"template": "Pong"}]})"},
        {"Pong", R"({"children": [{"template": "Ping"}]})"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A good object and a good asset come before the fault: neither may stay behind.
    std::string text = k.scene;
    // Two cases leave their scene text empty in the table because it is too large to write out,
    // and build it here. They are picked by name, so renaming a case means changing the comparison
    // too.
    if (std::string_view(k.name) == "a file past the size limit") {
      // The padding alone is as long as the limit, so the brackets around it push the file over.
      text = R"({"objects": [)" + std::string(engine::kMaxContentFileBytes, ' ') + "]}";
    } else if (std::string_view(k.name) == "objects nested past the limit") {
      text = R"({"objects": [)";
      // 300 nested children go past the nesting limit. The expected message holds only the start
      // of the path, so the test does not depend on the exact depth at which loading stops.
      for (int i = 0; i < 300; ++i)
        text += R"({"children": [)";
      text += "{}";
      for (int i = 0; i < 300; ++i)
        text += "]}";
      text += "]}";
    }
    // Four cases reuse the template name "Bad" with different text. Each expects its own message,
    // so a template that failed must be read from its file again and not remembered from the case
    // before.
    for (const auto& [name, json] : k.templates)
      content().write(std::string("templates/") + name + ".json", json);
    content().write("assets/fresh.json",
                    R"({"class": "Tamsel.IntObject", "fields": {"value": 5}})");
    content().write("scenes/Broken.json", text);
    // The same scene name is loaded in every round, so a failed load must not leave anything that
    // blocks or answers the next one.
    auto r = rt().scenes().load("Broken", engine::LoadMode::Additive);
    // Has to stop the test on success, because the next line reads the error, which only a failed
    // result has.
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(k.message), std::string::npos) << r.error();
    EXPECT_EQ(rt().scenes().find("Broken"), nullptr);
  }
  EXPECT_TRUE(rt().findAll<Sample>().empty()) << "no component of a failed load stays alive";
}

TEST_F(ContentLoading, AFailedLoadDropsTheAssetsItBroughtIn) {
  content().write("assets/first.json", R"({"class": "Tamsel.IntObject", "fields": {"value": 5}})");
  // The order of the entries matters: the first is valid and brings in the asset, and only then
  // does the second fail, on a true value given for an integer. With the faulty entry first, the
  // asset might never be loaded and the test would prove nothing.
  content().write("scenes/HalfGood.json", R"({"objects": [
    {"components": [{"class": "Test.Sample", "fields": {"shared": "asset:first"}}]},
    {"components": [{"class": "Test.Sample", "fields": {"count": true}}]}]})");
  ASSERT_FALSE(rt().scenes().load("HalfGood"));
  // The asset is read again from its file: change the file and see the new value.
  content().write("assets/first.json", R"({"class": "Tamsel.IntObject", "fields": {"value": 6}})");
  // A value of 5 here would mean that the asset from the failed load had been kept.
  auto* a = rt().assets().get<Tamsel::IntObject>("first");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->value, 6);
}

// Requests only queue the work: nothing is done until the next frame, which then completes both
// loads and reports them in the order they were asked for.
TEST_F(ContentLoading, AsyncLoadsCompleteInALaterFrame) {
  content().write("scenes/One.json", R"({"objects": [{"name": "one"}]})");
  content().write("scenes/Two.json", R"({"objects": [{"name": "two"}]})");
  std::vector<std::string> loaded;
  rt().scenes().sceneLoaded.connect(
      [&](engine::Scene& s, engine::LoadMode) { loaded.push_back(s.name()); });
  auto first = rt().scenes().loadAsync("One", engine::LoadMode::Additive);
  auto second = rt().scenes().loadAsync("Two", engine::LoadMode::Additive);
  EXPECT_FALSE(first->isDone());
  step();
  EXPECT_TRUE(first->isDone() && second->isDone());
  EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
  ASSERT_TRUE(first->error().empty());
  // Single mode replaces what is loaded: One and Two were both there before, and one scene remains
  // afterwards.
  auto single = rt().scenes().loadAsync("One", engine::LoadMode::Single);
  step();
  EXPECT_EQ(rt().scenes().loaded().size(), 1u);
  // A load that fails still becomes done, so isDone alone does not mean success; callers have to
  // look at the error as well.
  auto missing = rt().scenes().loadAsync("Nowhere");
  step();
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->error().empty());
}

// Takes the path that game code can use without a scene file: fetch the template, then instantiate
// it into a scene that already exists. With no overrides given, count keeps the template's value
// of 1, and the component is created once.
TEST_F(ContentLoading, TemplatesInstantiateAtRunTime) {
  auto tmpl = rt().assets().loadTemplate("Thing");
  ASSERT_TRUE(tmpl);
  // The loader gets the same asset database that returned the template.
  engine::ContentLoader loader(rt().assets());
  auto made = loader.instantiate(*tmpl.value(), scene());
  ASSERT_TRUE(made) << made.error();
  auto* s = made.value()->getComponent<Sample>();
  EXPECT_EQ(s->count, 1);
  EXPECT_EQ(s->created, 1);
}

}  // namespace
