// Plain value types of the physics module: handles, user data, shapes, materials and the
// definitions that create bodies and colliders. Nothing here knows Bullet or Box2D.
#pragma once

#include "engine/math/Vec.h"

#include <compare>
#include <cstdint>
#include <limits>

namespace engine::physics {

inline constexpr int kLayerCount = 32;

// Index plus generation. An all-zero handle is empty; a handle whose target was destroyed keeps
// its bits but the world no longer accepts it (PhysicsWorld::isValid says false), and a new
// object never reuses the same pair.
template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool empty() const { return generation == 0; }
  // One number per handle, for hashing and ordering.
  constexpr std::uint64_t key() const { return (std::uint64_t{index} << 32) | generation; }
  friend constexpr bool operator==(Handle, Handle) = default;
  friend constexpr auto operator<=>(Handle, Handle) = default;
};

using BodyId = Handle<struct BodyTag>;
using ColliderId = Handle<struct ColliderTag>;
using JointId = Handle<struct JointTag>;

// Opaque caller data carried on bodies and colliders and handed back in notices and hits: an id
// or a pointer. The world never dereferences it.
struct UserData {
  std::uint64_t value = 0;

  static UserData fromPointer(const void* p) {
    return {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))};
  }
  template <class T = void>
  T* pointer() const {
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(value));
  }
  friend constexpr bool operator==(UserData, UserData) = default;
};

struct Pose {
  Vec3 position;
  Quat rotation;
  friend constexpr bool operator==(const Pose&, const Pose&) = default;
};

struct AxisFlags {
  bool x = false, y = false, z = false;
  static constexpr AxisFlags all() { return {true, true, true}; }
  friend constexpr bool operator==(AxisFlags, AxisFlags) = default;
};

enum class Axis : std::uint8_t { X, Y, Z };

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Cylinder };

// Geometry of one collider in its own frame, in world units (scale already applied).
struct Shape {
  ShapeType type = ShapeType::Box;
  Vec3 size{1, 1, 1};   // box: full extents
  float radius = 0.5f;  // sphere, capsule, cylinder
  float height = 1.f;   // capsule (caps included) and cylinder: full length along axis
  Axis axis = Axis::Y;  // capsule, cylinder

  static constexpr Shape box(Vec3 size) { return {ShapeType::Box, size, 0.5f, 1.f, Axis::Y}; }
  static constexpr Shape sphere(float radius) {
    return {ShapeType::Sphere, {1, 1, 1}, radius, 1.f, Axis::Y};
  }
  static constexpr Shape capsule(float radius, float height, Axis axis = Axis::Y) {
    return {ShapeType::Capsule, {1, 1, 1}, radius, height, axis};
  }
  static constexpr Shape cylinder(float radius, float height, Axis axis = Axis::Y) {
    return {ShapeType::Cylinder, {1, 1, 1}, radius, height, axis};
  }
  friend constexpr bool operator==(const Shape&, const Shape&) = default;
};

// Values the world takes as they are; others are replaced, with a warning, when a body or
// collider is made, and `gapshot check` reports them in content.
inline constexpr float kMinShapeDimension = 1e-3f;  // metres
inline constexpr float kMaxShapeDimension = 1e4f;
inline bool isUsableMass(float mass) {
  return mass > 0 && mass <= std::numeric_limits<float>::max();
}
// Finite dimensions within the limits above, a known type and axis.
bool isUsableShape(const Shape& shape);

// How two materials' values combine. When the two sides ask for different rules, the later one
// in this list wins (average < minimum < multiply < maximum).
enum class CombineRule : std::uint8_t { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.f;  // 0 no bounce .. 1 keeps all normal speed
  CombineRule frictionCombine = CombineRule::Average;
  CombineRule bounceCombine = CombineRule::Average;
};

enum class BodyType : std::uint8_t {
  Dynamic,    // moved by forces and contacts
  Kinematic,  // moved by the caller (moveKinematic); pushes dynamic bodies, is never pushed
};

// A rigid body. Colliders are added separately; a body without solid colliders still moves but
// touches nothing. Its centre of mass is its origin.
struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Pose pose;
  float mass = 1.f;
  float drag = 0.f;           // per second: free velocity decays as exp(-drag * t)
  float angularDrag = 0.05f;  // the same for angular velocity
  bool useGravity = true;
  AxisFlags freezePosition;  // world axes along which the body does not move
  AxisFlags freezeRotation;  // world axes about which it does not turn
  bool allowSleep = true;
  bool continuousCollision = false;  // swept tests against fast tunnelling, at a price
  Vec3 velocity;
  Vec3 angularVelocity;  // radians per second
  bool enabled = true;
  UserData userData;
};

// A collider: on a body (several on one body make a compound) or standalone, which makes it
// static. Its pose is relative to the body, or the world pose when it has no body.
struct ColliderDef {
  Shape shape;
  Pose pose;
  PhysicsMaterial material;
  int layer = 0;           // 0..31
  bool isTrigger = false;  // reports overlaps, never pushes
  bool enabled = true;
  UserData userData;
};

enum class ForceMode : std::uint8_t {
  Force,           // newtons, over the next step: dv = f / m * dt
  Acceleration,    // over the next step, whatever the mass: dv = a * dt
  Impulse,         // at the next step: dv = j / m
  VelocityChange,  // at the next step, whatever the mass: dv = v
};

struct WorldSettings {
  Vec3 gravity{0, -9.81f, 0};
  int solverIterations = 10;
  // A body slower than both for two seconds may fall asleep.
  float sleepLinearSpeed = 0.05f;
  float sleepAngularSpeed = 0.1f;
  // Two solid colliders count as touching while their surfaces are closer than this.
  float contactOffset = 0.01f;
  // Extra perturbed contact queries per pair, so a shape lying flat on another (a cylinder on a
  // box) keeps several contact points while it slides. Without them a sliding cylinder that may
  // tip finds one point per step and sinks into the surface. About doubles the narrowphase
  // cost; bodies that never tip (rotation frozen about x and z) rest exactly without them.
  bool perturbedContacts = true;
};

}  // namespace engine::physics
