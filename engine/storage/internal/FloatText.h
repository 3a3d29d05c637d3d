// Floats in JSON: JSON numbers are doubles, and a float widened to double prints as
// 0.15000000596046448. These give the double of the float's shortest text instead (0.15), which
// still narrows back to exactly the same float.
#pragma once

namespace engine::storage::internal {

double floatForJson(float value);

}  // namespace engine::storage::internal
