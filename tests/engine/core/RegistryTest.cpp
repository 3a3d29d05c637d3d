/*
 * Registers small component classes in the global type registry and reads their members back by
 * name. A member registered on Base must also be found through Derived's type, and calls and reads
 * get the instance as a target. The last test needs no runtime: it empties the registry and gives
 * a used name to another class.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::Headless;

class Base : public engine::Component {
 public:
  engine::NamedEvent OnThing;
  int hits = 0;
  float speed = 1.5f;
  void Hit(const engine::Args&) { ++hits; }
  int doubled() const { return hits * 2; }
};
class Derived : public Base {
 public:
  std::string label = "d";
};

class Registry : public Headless {
 public:
  Registry() {
    auto& r = engine::registry();
    r.type<Base, engine::Component>("Test.Base")
        .field<&Base::speed>("speed")
        .event<&Base::OnThing>("OnThing")
        .handler<&Base::Hit>("Hit")
        .property<&Base::doubled>("doubled");
    // Only the own field is registered here; the rest is reached through the base named as the
    // second argument.
    r.type<Derived, Base>("Test.Derived").field<&Derived::label>("label");
  }
};

TEST_F(Registry, LookupsWalkTheBaseClasses) {
  auto& d = add<Derived>("d");
  const engine::TypeInfo& t = d.type();
  EXPECT_EQ(t.name(), "Test.Derived");
  EXPECT_TRUE(t.isA(engine::registry().of<engine::Component>()));
  ASSERT_TRUE(t.event("OnThing"));
  ASSERT_TRUE(t.handler("Hit"));
  EXPECT_FALSE(t.handler("hit")) << "names are case-sensitive";
  // The handler belongs to Base, yet its target is a Derived instance, and that object's count
  // goes up.
  t.handler("Hit")->call(engine::targetOf(&d), {});
  EXPECT_EQ(d.hits, 1);
  EXPECT_EQ(engine::registry().find("Test.Derived"), &t);
  EXPECT_EQ(d.sceneObject().getComponent("Test.Base"), &d);
}

TEST_F(Registry, FieldsThenPropertiesReadByName) {
  auto& d = add<Derived>("d");
  d.hits = 2;
  const engine::TypeInfo& t = d.type();
  EXPECT_EQ(t.field("speed")->read(engine::targetOf(&d)), engine::Value(1.5f));
  EXPECT_EQ(t.field("label")->read(engine::targetOf(&d)), engine::Value("d"));
  EXPECT_EQ(t.property("doubled")->read(engine::targetOf(&d)), engine::Value(4));
  // A property is not a field: doubled reads 2 * 2 = 4 through property() and is null here.
  EXPECT_EQ(t.field("doubled"), nullptr);
  std::vector<std::string> names;
  for (const engine::FieldInfo* f : t.allFields())
    names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"speed", "label"})) << "bases first";
}

// Another test's class under the same name, as tests in one program register their own.
class OtherBase : public engine::Component {};

// No runtime here: a reset must find nothing registered in use.
TEST(RegistryReset, ForgetsEveryClassSoANameCanBeRegisteredAgain) {
  auto& r = engine::registry();
  // Classes registered by earlier tests in the same process go first.
  r.reset();
  r.type<Base, engine::Object>("Test.Base");
  ASSERT_NE(r.find("Test.Base"), nullptr);
  const unsigned before = r.generation();

  r.reset();
  // A changed generation lets callers notice that a type looked up earlier is out of date.
  EXPECT_NE(r.generation(), before);
  EXPECT_EQ(r.find("Test.Base"), nullptr);
  EXPECT_EQ(r.find(typeid(Base)), nullptr);
  EXPECT_EQ(r.find("Object"), &r.unregistered()) << "the root stays";

  r.type<OtherBase, engine::Object>("Test.Base");
  ASSERT_NE(r.find("Test.Base"), nullptr);
  EXPECT_EQ(r.find("Test.Base")->cppType(), std::type_index(typeid(OtherBase)));
  EXPECT_TRUE(r.find("Test.Base")->isA(r.unregistered()));
  r.reset();
}

}  // namespace
