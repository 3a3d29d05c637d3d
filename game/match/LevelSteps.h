#pragma once

#include <array>

// Steps by the number of levels played, shared by the two things that grow harder with progress:
// the AI's shot strength and the shrinking of the AI's pucks.
inline constexpr std::array<float, 50> kLevelSteps = {
    1, 1, 1, 4, 2, 2, 3,  3, 3,  4,  4, 4, 5, 5,  4,  4,  6,  6, 4,  4, 5,  7,  7,  7,  8,
    8, 7, 6, 9, 9, 9, 10, 8, 10, 10, 9, 9, 7, 10, 11, 10, 10, 7, 10, 6, 10, 10, 12, 10, 10};
