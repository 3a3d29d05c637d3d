/*
 * Checks the small shared values and object lifetimes that other game code builds on. Options and
 * references pick between a value of their own and one held in an asset, so the tests write
 * through one holder and read through another, or from the asset itself. The later tests cover a
 * set without duplicates, a singleton that turns away a second instance, and an object that
 * outlives its scene. Assets and objects come from the runtime of the headless fixture.
 */
#include "engine/core/AssetDatabase.h"
#include "game/core/RuntimeSet.h"
#include "game/core/Singleton.h"
#include "game/core/ValueObjects.h"
#include "game/core/Variables.h"
#include "tests/support/Headless.h"

namespace {

using testing_support::Headless;
using namespace Tamsel;

class ValueAssets : public Headless {};

TEST_F(ValueAssets, OptionsShareTheirAssetUnlessTheyHoldTheirOwnValue) {
  auto& shared = rt().assets().create<IntObject>("trophies");
  IntOption a, b, own;
  a.intObject = b.intObject = own.intObject = &shared;
  // The flag decides, not the pointer: own still points at the asset, yet its 3 stays private,
  // while the 12 written through a is read through b.
  own.isValue = true;
  a.setValue(12);
  EXPECT_EQ(b.value(), 12);
  own.setValue(3);
  EXPECT_EQ(shared.value, 12);
  EXPECT_EQ(own.value(), 3);
  IntOption fresh;
  EXPECT_FALSE(fresh.isValue);
  EXPECT_EQ(fresh.value(), 0);
  StringOption noAsset;
  EXPECT_EQ(noAsset.value(), "");
  TextureOption noTexture;
  EXPECT_EQ(noTexture.value(), nullptr);
}

TEST_F(ValueAssets, ReferencesStartWithTheirConstant) {
  auto& v = rt().assets().create<Kestrune::Attributes::IntVariable>("v");
  v.Value = 5;
  Kestrune::Attributes::IntReference ref;
  EXPECT_TRUE(ref.UseConstant);
  ref.Variable = &v;
  // With the constant in use the write goes to the reference's own number although Variable is
  // already set, so v keeps 5.
  ref.SetValue(2);
  EXPECT_EQ(ref.Value(), 2);
  EXPECT_EQ(v.Value, 5);
  ref.UseConstant = false;
  ref.SetValue(9);
  EXPECT_EQ(v.Value, 9);
}

TEST_F(ValueAssets, RangedFloatOptionHandsOutTheRecordItself) {
  auto& asset = rt().assets().create<RangedFloatObject>("range");
  RangedFloatOption option;
  option.rangedObject = &asset;
  option.value().maxValue = 4;
  EXPECT_EQ(asset.value.maxValue, 4);
}

TEST_F(ValueAssets, RuntimeSetKeepsEachItemOnce) {
  auto& set = rt().assets().create<Kestrune::Utility::SceneObjectRuntimeSet>("set");
  auto& o = object("o");
  set.Add(&o);
  set.Add(&o);
  EXPECT_EQ(set.Items.size(), 1u);
  set.Remove(&object("other"));
  EXPECT_EQ(set.Items.size(), 1u);
  set.Remove(&o);
  EXPECT_TRUE(set.Items.empty());
}

class Unique : public Tamsel::Collections::Singleton<Unique> {
 public:
  bool initialised = false;
  void onCreate() override {
    // A refused instance has to leave here; the flag then shows which instances got past the
    // check.
    if (!InitSingleton(this)) return;
    initialised = true;
  }
};

TEST_F(ValueAssets, ASecondSingletonRemovesItsWholeObject) {
  auto& first = add<Unique>("first");
  auto& second = add<Unique>("second");
  EXPECT_TRUE(first.initialised);
  EXPECT_FALSE(second.initialised);
  EXPECT_TRUE(second.sceneObject().isDestroyed());
  EXPECT_EQ(Unique::instance(), &first);
  // The slot has to read as empty again before the third is added, or it would be refused like the
  // second.
  rt().destroy(&first.sceneObject());
  EXPECT_EQ(Unique::instance(), nullptr) << "a destroyed instance counts as none";
  auto& third = add<Unique>("third");
  EXPECT_TRUE(third.initialised);
}

TEST_F(ValueAssets, DontDestroyOnLoadSurvivesASingleLoad) {
  auto& keeper = add<Tamsel::Collections::DontDestroyOnLoad>("keeper");
  // A Ref can be tested after its object is destroyed, which the plain reference cannot, so both
  // are taken before the unload.
  engine::Ref<engine::SceneObject> kept(&keeper.sceneObject());
  auto& lost = object("lost");
  engine::Ref<engine::SceneObject> gone(&lost);
  rt().scenes().unload(scene());
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  EXPECT_EQ(kept->scene(), &rt().persistentScene());
}

}  // namespace
