/*
 * Turns physics callbacks into game events. A callback enters through one of the two concrete
 * relays at the bottom, which picks the asset and the named event for that kind of contact and
 * hands them to the shared base. The base drops contacts whose other object is on a layer outside
 * the mask, then invokes the asset and after it raises the named event.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Collision.h"
#include "engine/physics/components2d/Collider2D.h"
#include "engine/physics/components2d/Collision2D.h"
#include "game/core/EventObject.h"

// Relays the physics contacts of the collider on its object to event assets and named events,
// for other objects on the layers of `colliderMask`. The 3D and 2D relays share these rules.
template <class ColliderT, class CollisionT>
class ContactRelay : public engine::Component {
 public:
  // All 32 bits set, so every layer passes until content narrows the mask.
  std::uint32_t colliderMask = ~0u;
  engine::Ref<Tamsel::Events::EventObject> TriggerEnter;
  engine::Ref<Tamsel::Events::EventObject> TriggerExit;
  engine::Ref<Tamsel::Events::EventObject> CollisionEnter;
  engine::Ref<Tamsel::Events::EventObject> CollisionExit;
  Tamsel::Events::EventAction TriggerEnterEvent;
  Tamsel::Events::EventAction TriggerExitEvent;
  Tamsel::Events::EventAction CollisionEnterEvent;
  Tamsel::Events::EventAction CollisionExitEvent;

  // Bit n of the mask stands for layer n: a mask of 5 (binary 101) accepts layers 0 and 2 and
  // rejects 1. The modulo keeps the shift below 32, where it is defined; layer 33 therefore tests
  // bit 1.
  bool HasLayerMask(int layer) const {
    return (colliderMask >> (static_cast<unsigned>(layer) % 32u)) & 1u;
  }

 protected:
  // The asset gets the other collider; so does the named event.
  void relayTrigger(ColliderT& other, engine::Ref<Tamsel::Events::EventObject>& asset,
                    Tamsel::Events::EventAction& event) {
    if (!HasLayerMask(other.sceneObject().layer())) return;
    // The asset is optional; the named event is raised with or without it.
    if (asset) asset->Invoke(&other);
    event.raise(Objs{engine::Value(&other)});
  }
  // The asset gets the other collider; the named event the whole contact record.
  void relayCollision(const CollisionT& collision, engine::Ref<Tamsel::Events::EventObject>& asset,
                      Tamsel::Events::EventAction& event) {
    // The null test must come first, as the layer is read through the collider. A contact without
    // one raises nothing.
    if (!collision.collider || !HasLayerMask(collision.collider->sceneObject().layer())) return;
    if (asset) asset->Invoke(collision.collider);
    // The event carries a shared copy of the record, so a listener can hold on to it after the
    // callback's own reference has ended.
    event.raise(Objs{engine::SharedRef::of(std::make_shared<CollisionT>(collision))});
  }
};

class OnColliderCallback : public ContactRelay<engine::Collider, engine::Collision> {
 public:
  void onTriggerEnter(engine::Collider& other) override {
    relayTrigger(other, TriggerEnter, TriggerEnterEvent);
  }
  void onTriggerExit(engine::Collider& other) override {
    relayTrigger(other, TriggerExit, TriggerExitEvent);
  }
  void onCollisionEnter(const engine::Collision& c) override {
    relayCollision(c, CollisionEnter, CollisionEnterEvent);
  }
  void onCollisionExit(const engine::Collision& c) override {
    relayCollision(c, CollisionExit, CollisionExitEvent);
  }

  static void reflect(engine::TypeRegistry& r);
};

class OnCollider2DCallback : public ContactRelay<engine::Collider2D, engine::Collision2D> {
 public:
  void onTriggerEnter2D(engine::Collider2D& other) override {
    relayTrigger(other, TriggerEnter, TriggerEnterEvent);
  }
  void onTriggerExit2D(engine::Collider2D& other) override {
    relayTrigger(other, TriggerExit, TriggerExitEvent);
  }
  void onCollisionEnter2D(const engine::Collision2D& c) override {
    relayCollision(c, CollisionEnter, CollisionEnterEvent);
  }
  void onCollisionExit2D(const engine::Collision2D& c) override {
    relayCollision(c, CollisionExit, CollisionExitEvent);
  }

  static void reflect(engine::TypeRegistry& r);
};
