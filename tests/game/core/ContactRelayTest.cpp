// The contact relays, 3D and 2D: which contacts they pass on, and what the event assets and the
// named events receive.
#include "engine/core/SceneObject.h"
#include "game/core/OnColliderCallback.h"
#include "tests/support/Headless.h"

#include <cstdint>
#include <vector>

namespace {

using Tamsel::Events::EventAction;
using Tamsel::Events::EventObject;

// What one relay needs from its dimension: a collider class and the four notices.
struct Relay3D {
  using Relay = OnColliderCallback;
  using Collider = engine::BoxCollider;
  using Collision = engine::Collision;
  // The notices are called directly on the relay, so no physics step is needed to produce a
  // contact.
  static void triggerEnter(Relay& r, Collider& c) { r.onTriggerEnter(c); }
  static void triggerExit(Relay& r, Collider& c) { r.onTriggerExit(c); }
  static void collisionEnter(Relay& r, const Collision& c) { r.onCollisionEnter(c); }
  static void collisionExit(Relay& r, const Collision& c) { r.onCollisionExit(c); }
  // Builds a record with one contact point. A null `other` leaves both the collider and the object
  // null but keeps the point, which is the case the relay has to drop.
  static Collision contact(Collider* other) {
    Collision c;
    c.collider = other;
    c.gameObject = other ? &other->sceneObject() : nullptr;
    c.contacts.push_back({{1, 2, 3}, {0, 1, 0}, -0.01f});
    return c;
  }
};

// Offers the same names as Relay3D, so the fixture and the tests are written once against `D` and
// the differing 2D method names stay in here.
struct Relay2D {
  using Relay = OnCollider2DCallback;
  using Collider = engine::BoxCollider2D;
  using Collision = engine::Collision2D;
  static void triggerEnter(Relay& r, Collider& c) { r.onTriggerEnter2D(c); }
  static void triggerExit(Relay& r, Collider& c) { r.onTriggerExit2D(c); }
  static void collisionEnter(Relay& r, const Collision& c) { r.onCollisionEnter2D(c); }
  static void collisionExit(Relay& r, const Collision& c) { r.onCollisionExit2D(c); }
  static Collision contact(Collider* other) {
    Collision c;
    c.collider = other;
    c.gameObject = other ? &other->sceneObject() : nullptr;
    // The point's y is 2, as in the 3D record, so one expectation serves both dimensions.
    c.contacts.push_back({{1, 2}, {0, 1}});
    return c;
  }
};

// Every argument list one event delivered.
struct Received {
  std::vector<Objs> lists;
  void listen(EventAction& event) {
    // The event keeps the raw address of this Received, so the object must stay where it is for as
    // long as the event can be raised.
    event.add(
        {this,
         [](void* self, const Objs& objs) { static_cast<Received*>(self)->lists.push_back(objs); },
         {}});
  }
};

// Wires one relay to four event assets and listens to those and to the relay's own four events.
// Both arrays of receivers use the same order, so index i means the same notice in each.
template <class D>
class ContactRelay : public testing_support::Headless {
 public:
  using Relay = typename D::Relay;
  using Collider = typename D::Collider;

  ContactRelay() {
    // Inactive objects: the colliders stay out of the physics world; only the relay's rules run.
    auto& self = object("relay");
    // The relay is added while its object is inactive and then activated; it has no collider of
    // its own. The objects from otherOnLayer are the ones that stay inactive.
    self.setActive(false);
    relay = &self.addComponent<Relay>();
    self.setActive(true);
    // These event objects are plain members rather than entries created in the asset database, so
    // they get their name here.
    for (EventObject* e : {&triggerEnter, &triggerExit, &collisionEnter, &collisionExit})
      e->setName("asset");
    relay->TriggerEnter = &triggerEnter;
    relay->TriggerExit = &triggerExit;
    relay->CollisionEnter = &collisionEnter;
    relay->CollisionExit = &collisionExit;
    // Only the first entry spells out std::pair: the list's element type is deduced from it, and
    // the other braces convert to that type.
    for (auto [asset, got] : {std::pair{&triggerEnter, &assetGot[0]},
                              {&triggerExit, &assetGot[1]},
                              {&collisionEnter, &assetGot[2]},
                              {&collisionExit, &assetGot[3]}})
      got->listen(asset->OnResponse);
    eventGot[0].listen(relay->TriggerEnterEvent);
    eventGot[1].listen(relay->TriggerExitEvent);
    eventGot[2].listen(relay->CollisionEnterEvent);
    eventGot[3].listen(relay->CollisionExitEvent);
  }

  // The layer is set on the collider's object, which is where the relay's mask has to look it up.
  Collider& otherOnLayer(int layer) {
    auto& o = object("other");
    o.setActive(false);
    o.setLayer(layer);
    return o.addComponent<Collider>();
  }
  // Sends all four notices from `other`.
  void sendAll(Collider& other) {
    // Four notices, each going to one asset and one event, make eight deliveries when nothing is
    // filtered.
    D::triggerEnter(*relay, other);
    D::triggerExit(*relay, other);
    D::collisionEnter(*relay, D::contact(&other));
    D::collisionExit(*relay, D::contact(&other));
  }
  // Adds up both arrays, so a test can show that nothing arrived anywhere, not just at the
  // receivers it expects.
  std::size_t totalReceived() const {
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i)
      n += assetGot[i].lists.size() + eventGot[i].lists.size();
    return n;
  }

  Relay* relay = nullptr;
  EventObject triggerEnter, triggerExit, collisionEnter, collisionExit;
  Received assetGot[4],
      eventGot[4];  // trigger enter, trigger exit, collision enter, collision exit
};

using Dimensions = ::testing::Types<Relay3D, Relay2D>;
// Each test below runs once for each dimension. The base class depends on the type parameter, so
// its members need `this->` and its template calls need the `template` keyword.
TYPED_TEST_SUITE(ContactRelay, Dimensions);

// A trigger has no contact record, so the asset and the event both receive a list holding just the
// other collider.
TYPED_TEST(ContactRelay, TriggersPassTheOtherColliderToTheAssetAndTheEvent) {
  auto& other = this->otherOnLayer(9);
  TypeParam::triggerEnter(*this->relay, other);
  TypeParam::triggerExit(*this->relay, other);
  for (int i : {0, 1}) {
    ASSERT_EQ(this->assetGot[i].lists.size(), 1u);
    ASSERT_EQ(this->eventGot[i].lists.size(), 1u);
    EXPECT_EQ(this->assetGot[i].lists[0].size(), 1u);
    EXPECT_EQ(this->assetGot[i].lists[0].template object<engine::Object>(0), &other);
    EXPECT_EQ(this->eventGot[i].lists[0].size(), 1u);
    EXPECT_EQ(this->eventGot[i].lists[0].template object<engine::Object>(0), &other);
  }
  // A trigger must not be passed on as a collision too.
  EXPECT_TRUE(this->assetGot[2].lists.empty());
  EXPECT_TRUE(this->assetGot[3].lists.empty());
}

TYPED_TEST(ContactRelay, CollisionsPassTheColliderToTheAssetAndTheWholeRecordToTheEvent) {
  using Collision = typename TypeParam::Collision;
  auto& other = this->otherOnLayer(9);
  TypeParam::collisionEnter(*this->relay, TypeParam::contact(&other));
  TypeParam::collisionExit(*this->relay, TypeParam::contact(&other));
  // Indices 2 and 3 are collision enter and collision exit.
  for (int i : {2, 3}) {
    ASSERT_EQ(this->assetGot[i].lists.size(), 1u);
    EXPECT_EQ(this->assetGot[i].lists[0].template object<engine::Object>(0), &other);
    ASSERT_EQ(this->eventGot[i].lists.size(), 1u);
    // The record passed to the relay was a temporary that is gone by now, so the event must have
    // delivered a shared copy that outlives the call.
    std::shared_ptr<Collision> record = this->eventGot[i].lists[0].template shared<Collision>(0);
    ASSERT_TRUE(record) << "the event carries the contact record itself";
    EXPECT_EQ(record->collider, &other);
    EXPECT_EQ(record->gameObject, &other.sceneObject());
    ASSERT_EQ(record->contacts.size(), 1u);
    EXPECT_EQ(record->contacts[0].point.y, 2.f);
  }
  EXPECT_TRUE(this->assetGot[0].lists.empty());
}

// A contact passes when the bit of the other object's layer is set in the mask. With mask 1 << 9,
// which is 512, layer 9 passes, while layer 8 has bit 256 and is dropped. Layer 0 needs bit 1, so
// an empty mask stops it as well, and layer 31 covers the top bit.
TYPED_TEST(ContactRelay, TheMaskPassesOnlyContactsFromItsLayers) {
  struct Case {
    const char* what;
    bool setMask;
    std::uint32_t mask;
    int layer;
    bool relayed;
  };
  for (const Case& c : {Case{"default: all layers", false, 0, 31, true},
                        Case{"the layer's bit", true, 1u << 9, 9, true},
                        Case{"another layer's bit", true, 1u << 9, 8, false},
                        Case{"layer 0 against an empty mask", true, 0, 0, false},
                        Case{"several bits", true, (1u << 3) | (1u << 31), 31, true}}) {
    SCOPED_TRACE(c.what);
    // The relay and its receivers are shared by all the cases, so what earlier ones delivered has
    // to be cleared before counting.
    for (auto& r : this->assetGot)
      r.lists.clear();
    for (auto& r : this->eventGot)
      r.lists.clear();
    // ~0u has all 32 bits set, one for each layer from 0 to 31.
    this->relay->colliderMask = c.setMask ? c.mask : ~0u;
    auto& other = this->otherOnLayer(c.layer);
    this->sendAll(other);
    // It is all or nothing: eight deliveries or none, so a notice that skipped the mask would show
    // up in the count.
    EXPECT_EQ(this->totalReceived(), c.relayed ? 8u : 0u);
  }
}

// Without a collider there is no layer to test and nothing to hand to the asset, so neither the
// asset nor the event may be raised.
TYPED_TEST(ContactRelay, ACollisionWithoutACollidersRecordIsDropped) {
  TypeParam::collisionEnter(*this->relay, TypeParam::contact(nullptr));
  EXPECT_EQ(this->totalReceived(), 0u);
}

// The event assets are optional: with a null asset the relay must still raise its own event.
TYPED_TEST(ContactRelay, WithoutAssetsOnlyTheEventsRaise) {
  this->relay->TriggerEnter = nullptr;
  this->relay->CollisionEnter = nullptr;
  auto& other = this->otherOnLayer(0);
  TypeParam::triggerEnter(*this->relay, other);
  TypeParam::collisionEnter(*this->relay, TypeParam::contact(&other));
  EXPECT_EQ(this->eventGot[0].lists.size(), 1u);
  EXPECT_EQ(this->eventGot[2].lists.size(), 1u);
  // The total equals the two event deliveries, so nothing went to the assets that were taken away.
  EXPECT_EQ(this->totalReceived(), 2u);
}

}  // namespace
