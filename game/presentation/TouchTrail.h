// A trail that follows the finger: a trail-renderer template created where a touch begins,
// moved over a plane facing the camera while the touch drags, and destroyed when it ends. The
// operations are called by touch handling (TouchTrailFollower).
#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Material.h"
#include "game/core/ScriptableBases.h"

#include <optional>

namespace Kestrune::Visuals {

// A plane as a unit normal and a point on it.
struct TrailPlane {
  engine::Vec3 normal{0, 0, -1};
  engine::Vec3 point{};

  // The distance along `ray` to the plane, none when the ray runs parallel or points away.
  std::optional<float> Raycast(const engine::Ray& ray) const;
};

class TouchTrail : public EditableSO {
 public:
  engine::Ref<engine::Template> trailTemplate;  // carries an engine.TrailRenderer
  engine::Ref<engine::SceneObject> trail;       // the instance while a touch lasts
  engine::Ref<engine::Material> trailMaterial;
  TrailPlane raycastPlane;
  engine::Ray ray;
  engine::Vec3 trailSpawnPoint{};
  float raycastDistance = 0;
  bool mouseDown = false;

  // The plane through `objectPos` facing the main camera.
  void Initialize(engine::Vec3 objectPos);
  // Creates the trail where the touch meets the plane (at the touch's world point if it misses).
  void BeginTrail(engine::Vec3 startTouchPos);
  // While a touch lasts: moves the trail to where the touch meets the plane.
  void DragTrail(engine::Vec3 touchPos);
  void EndTrail();

  static void reflect(engine::TypeRegistry& r);
};

}  // namespace Kestrune::Visuals
