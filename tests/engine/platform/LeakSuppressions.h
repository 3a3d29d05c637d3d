// Keeps the GL driver libraries loaded until the process ends, so LeakSanitizer can name them
// in its end-of-run report and the suppressions in LeakSuppressions.cpp apply.
#pragma once

namespace engine::render::testing {

void pinGraphicsDrivers();

}  // namespace engine::render::testing
