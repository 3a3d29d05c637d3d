// A world built in a few lines for the physics tests: named colliders (the name is the user
// data) and notices recorded as readable lines such as "TriggerEnter zone ball".
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace engine::physics::testing {

inline bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline const char* typeName(NoticeType t) {
  switch (t) {
    case NoticeType::TriggerEnter:
      return "TriggerEnter";
    case NoticeType::TriggerStay:
      return "TriggerStay";
    case NoticeType::TriggerExit:
      return "TriggerExit";
    case NoticeType::CollisionEnter:
      return "CollisionEnter";
    case NoticeType::CollisionStay:
      return "CollisionStay";
    case NoticeType::CollisionExit:
      return "CollisionExit";
  }
  return "?";
}

struct Made {
  BodyId body;
  ColliderId collider;
};

class TestScene {
 public:
  explicit TestScene(const WorldSettings& settings = {}) : world(settings) {}

  static constexpr float kStep = 1.f / 60.f;

  ColliderId staticBox(const std::string& name, Vec3 center, Vec3 size, bool trigger = false,
                       int layer = 0) {
    ColliderDef def;
    def.shape = Shape::box(size);
    def.pose.position = center;
    def.isTrigger = trigger;
    def.layer = layer;
    def.userData = tag(name);
    return world.createCollider(def);
  }

  // A body with one collider named name. The body's user data is the same name.
  Made body(const std::string& name, Vec3 center, const Shape& shape, BodyDef def = {},
            ColliderDef collider = {}) {
    def.pose.position = center;
    def.userData = tag(name);
    Made made;
    made.body = world.createBody(def);
    collider.shape = shape;
    collider.userData = def.userData;
    made.collider = world.createCollider(collider, made.body);
    return made;
  }

  Made ball(const std::string& name, Vec3 center, float radius = 0.5f, BodyDef def = {}) {
    return body(name, center, Shape::sphere(radius), def);
  }

  // A ball that floats: no gravity, so tests can move it at a steady speed.
  Made floatingBall(const std::string& name, Vec3 center, Vec3 velocity = {}, float radius = 0.5f) {
    BodyDef def;
    def.useGravity = false;
    def.drag = 0;
    def.allowSleep = false;
    def.velocity = velocity;
    return ball(name, center, radius, def);
  }

  UserData tag(const std::string& name) {
    names_.push_back(name);
    return UserData{names_.size()};  // 0 stays "untagged"
  }

  std::string nameOf(UserData data) const {
    if (data.value == 0 || data.value > names_.size()) return "?";
    return names_[data.value - 1];
  }

  std::string line(const Notice& n) const {
    return std::string(typeName(n.type)) + " " + nameOf(n.a.colliderData) + " " +
           nameOf(n.b.colliderData);
  }

  // Steps count times; returns every notice of those steps in order.
  std::vector<std::string> step(int count = 1, float dt = kStep) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      world.step(dt);
      for (const Notice& n : world.notices())
        lines.push_back(line(n));
    }
    return lines;
  }

  // Steps until the line appears (at most maxSteps); returns the number of steps taken, or -1.
  int stepUntil(const std::string& wanted, int maxSteps = 600, float dt = kStep) {
    for (int i = 1; i <= maxSteps; ++i) {
      world.step(dt);
      for (const Notice& n : world.notices())
        if (line(n) == wanted) return i;
    }
    return -1;
  }

  PhysicsWorld world;

 private:
  std::vector<std::string> names_;
};

}  // namespace engine::physics::testing
