// Position, rotation and scale of a scene object and its place in the hierarchy.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

#include <vector>

namespace engine {

class Transform : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose unless `keepWorld` is false.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform* find(std::string_view name) const;  // a direct child by name
  Transform* root();

  // Bumped whenever the pose of this transform is set; lets physics notice teleports.
  std::uint32_t poseVersion() const { return poseVersion_; }

  // The component told (onTransformChanged) whenever this transform's pose is set, also through
  // a parent, or it gains or loses a child; at most one, none unless set.
  void setObserver(Component* observer) { observer_ = observer; }

 private:
  friend class SceneObject;
  friend class Scene;
  void touch();
  void changed();

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint32_t poseVersion_ = 0;
  Ref<Component> observer_;
};

}  // namespace engine
