#pragma once

namespace engine {

// Moves `current` towards `target` like a critically damped spring that takes about
// `smoothTime` seconds, over `dt` seconds; `velocity` carries the spring's speed between calls.
// It never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine
