// The implicit spring-damper behind drive joints. Internal to engine/physics.
#pragma once

namespace engine::physics::detail {

// One axis of a drive. error is target minus position, relativeVelocity the body's velocity
// minus the target's, inverseMass the summed inverse masses (or inverse inertias) of the two
// sides. Returns the impulse on the body, towards the target, for a step of dt.
//
// Backward Euler: the spring and damper act on the state at the end of the step,
//   u' = u + w * dt * (k * (e - dt * u') - c * u')
//   u' = (u + w * dt * k * e) / (1 + w * dt * c + w * dt^2 * k)
// which never overshoots on its own and stays bounded for any k, c, w and dt, unlike the
// explicit form that blows up once w * k * dt^2 passes a few units (a stiff spring on a light
// body). The impulse is (u' - u) / w, clamped to maxForce * dt.
float driveImpulse(float error, float relativeVelocity, float inverseMass, float dt, float spring,
                   float damper, float maxForce);

}  // namespace engine::physics::detail
