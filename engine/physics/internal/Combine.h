// Material combine rules. Internal to engine/physics; free of Bullet so tests can use it.
#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics::detail {

// The rule of higher priority (later in CombineRule) wins when the two sides differ.
float combine(float a, CombineRule ruleA, float b, CombineRule ruleB);

}  // namespace engine::physics::detail
