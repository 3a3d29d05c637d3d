/*
 * Corrects shape descriptions, builds Bullet shapes from them and derives the volume and smallest
 * half extent that mass sharing and continuous collision use. sanitizeShape() has to come first,
 * since the other functions take the dimensions as they are. The capsule's core length is computed
 * alike for the shape and its volume, so the two agree.
 */
#include "engine/physics/internal/Shapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::physics::detail {
namespace {

// NaN fails both comparisons and infinity exceeds the maximum, so the result is finite. The flag
// is only ever set here, which lets one flag gather several dimensions.
float fixDimension(float v, bool& changed) {
  if (v >= kMinShapeDimension && v <= kMaxShapeDimension) return v;
  changed = true;
  return v > kMaxShapeDimension ? kMaxShapeDimension : kMinShapeDimension;  // NaN: the minimum
}

}  // namespace

Shape sanitizeShape(const Shape& shape, bool* changed) {
  bool bad = false;
  Shape s = shape;
  switch (s.type) {
    case ShapeType::Box:
      s.size = {fixDimension(s.size.x, bad), fixDimension(s.size.y, bad),
                fixDimension(s.size.z, bad)};
      break;
    case ShapeType::Sphere:
      s.radius = fixDimension(s.radius, bad);
      break;
    case ShapeType::Capsule:
    case ShapeType::Cylinder:
      s.radius = fixDimension(s.radius, bad);
      s.height = fixDimension(s.height, bad);
      break;
    default:
      bad = true;
      s = Shape::box({1, 1, 1});
  }
  // The axis is checked for each type, so a bad axis marks even a box or sphere as changed.
  if (s.axis != Axis::X && s.axis != Axis::Y && s.axis != Axis::Z) {
    bad = true;
    s.axis = Axis::Y;
  }
  // Written in both cases, so the caller need not clear it first.
  if (changed) *changed = bad;
  return s;
}

}  // namespace engine::physics::detail

namespace engine::physics {

// A shape is usable when sanitizing would leave it as it is.
bool isUsableShape(const Shape& shape) {
  bool changed = false;
  detail::sanitizeShape(shape, &changed);
  return !changed;
}

}  // namespace engine::physics

namespace engine::physics::detail {

std::unique_ptr<btCollisionShape> makeBulletShape(const Shape& s) {
  switch (s.type) {
    // Boxes and cylinders keep Bullet's margin, which their constructors already shrink to a
    // tenth of the smallest half extent for thin shapes such as pucks.
    case ShapeType::Box:
      // Bullet takes half extents: a size of (2, 4, 6) becomes (1, 2, 3).
      return std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f);
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    // The description's height includes both caps: height 2 with radius 0.5 leaves a core of 1. A
    // height below the diameter gives a core of 0, in effect a sphere.
    case ShapeType::Capsule: {
      // Bullet's capsule height is the distance between the cap centres.
      float core = std::max(0.f, s.height - 2 * s.radius);
      switch (s.axis) {
        case Axis::X:
          return std::make_unique<btCapsuleShapeX>(s.radius, core);
        case Axis::Z:
          return std::make_unique<btCapsuleShapeZ>(s.radius, core);
        default:
          return std::make_unique<btCapsuleShape>(s.radius, core);
      }
    }
    // The half height goes to the component of the cylinder's own axis and the radius to the other
    // two; Bullet's plain cylinder lies along y.
    case ShapeType::Cylinder: {
      float h = s.height * 0.5f, r = s.radius;
      switch (s.axis) {
        case Axis::X:
          return std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
        case Axis::Z:
          return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
        default:
          return std::make_unique<btCylinderShape>(btVector3(r, h, r));
      }
    }
  }
  // Reached only by a type outside the enum, which sanitizeShape() would have replaced by a box.
  return std::make_unique<btSphereShape>(0.5f);
}

float shapeVolume(const Shape& s) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (s.type) {
    case ShapeType::Box:
      return s.size.x * s.size.y * s.size.z;
    case ShapeType::Sphere:
      return 4.f / 3.f * pi * s.radius * s.radius * s.radius;
    // Cylinder part plus one full sphere for the two caps: radius 0.5 and height 2 give about
    // 0.785 + 0.524 = 1.309.
    case ShapeType::Capsule: {
      float core = std::max(0.f, s.height - 2 * s.radius);
      return pi * s.radius * s.radius * core + 4.f / 3.f * pi * s.radius * s.radius * s.radius;
    }
    case ShapeType::Cylinder:
      return pi * s.radius * s.radius * s.height;
  }
  return 1.f;
}

// A puck of radius 0.5 and height 0.1 gives 0.05. A capsule is never shorter than its diameter, so
// its radius is enough.
float shapeMinHalfExtent(const Shape& s) {
  switch (s.type) {
    case ShapeType::Box:
      return 0.5f * std::min({s.size.x, s.size.y, s.size.z});
    case ShapeType::Sphere:
      return s.radius;
    case ShapeType::Capsule:
      return s.radius;
    case ShapeType::Cylinder:
      return std::min(s.radius, 0.5f * s.height);
  }
  return 0.5f;
}

}  // namespace engine::physics::detail
